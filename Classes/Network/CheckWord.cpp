#include "Network/CheckWord.h"

uint16_t checkWord(uint16_t msgId, uint32_t announcedLength, const CheckParams& params) {
    // Mix id and length with fixed odd multipliers, then fold in one quotient and one remainder per
    // parameter so that every parameter changes the result.
    uint32_t v = static_cast<uint32_t>(msgId) * 0x9E37u + announcedLength * 0x85EBu + 0x5A17u;
    for (size_t i = 0; i < params.size(); ++i) {
        const uint32_t d = params[i] ? params[i] : 1u;
        v = (v ^ (v >> 7)) + (v / d) * (2u * static_cast<uint32_t>(i) + 3u) + (v % d);
    }
    return static_cast<uint16_t>(v ^ (v >> 16));
}
