#pragma once
// Test helpers: the bytes stored in a stream, and a stream filled with given bytes.
#include <cstdint>
#include <vector>

#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"

namespace wirebytes {

// The stored bytes from head to tail, without consuming them.
inline std::vector<uint8_t> stored(SocketOutputStream& out) {
    std::vector<uint8_t> bytes;
    const uint32_t cap = out.getBufferLength();
    const uint32_t head = out.getHead(0);
    const char* ring = out.getBuffer();
    for (uint32_t i = 0; i < out.size(); ++i) bytes.push_back(static_cast<uint8_t>(ring[(head + i) % cap]));
    return bytes;
}

inline void fill(SocketInputStream& in, const std::vector<uint8_t>& bytes) {
    in.fill(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

}  // namespace wirebytes
