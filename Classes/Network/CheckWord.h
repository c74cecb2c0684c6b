#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The five 16-bit check parameters the server hands out (message 50007); all 1 until it does.
using CheckParams = std::array<uint16_t, 5>;

// The integrity word of an outgoing frame header, from the message id, the length first announced for
// the frame (declared body size + 14) and the server's five check parameters.
//
// The server's protocol owns the exact formula; this is the one place it lives. The parameters are
// divisors: a 0 is taken as 1 here, so no parameter set can make the writer divide by zero.
uint16_t checkWord(uint16_t msgId, uint32_t announcedLength, const CheckParams& params);
