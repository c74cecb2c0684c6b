#pragma once
// The registered message id an input's first two bytes name (little-endian, as the frame header's
// id): the id itself when it is registered, else the registered id at its remainder, so every input
// reaches a reader and every reader has a share of the time.
#include <cstddef>
#include <cstdint>

#include "Network/PacketManager.h"

namespace fuzzids {

inline uint16_t chosenId(const uint8_t* data) {
    const uint16_t wanted = static_cast<uint16_t>(data[0] | (data[1] << 8));
    const size_t n = PacketManager::idCount();
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (PacketManager::idAt(mid) < wanted)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < n && PacketManager::idAt(lo) == wanted) return wanted;
    return PacketManager::idAt(wanted % n);
}

}  // namespace fuzzids
