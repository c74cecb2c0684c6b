#pragma once
// Shared set-up of the model tests: a fresh writable directory with table files, and body bytes in
// and out of message objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Network/Packet.h"
#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"
#include "tests/config/ConfigTestSupport.h"

namespace modeltest {

// The request body a message writes.
inline std::vector<uint8_t> requestBytes(Packet& message) {
    SocketOutputStream out;
    out.init();
    const int written = message.write(&out);
    std::vector<uint8_t> bytes = wirebytes::stored(out);
    EXPECT_EQ(static_cast<size_t>(written), bytes.size());
    return bytes;
}

// Reads a reply body into the message; expects every byte consumed and nothing missing.
inline void readReply(Packet& message, const testpeer::BodyBuilder& body) {
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, body.bytes());
    const int consumed = message.read(&in);
    EXPECT_EQ(static_cast<size_t>(consumed), body.size());
    EXPECT_TRUE(in.isEmpty());
    EXPECT_FALSE(in.isShort());
}

}  // namespace modeltest
