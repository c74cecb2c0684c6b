#pragma once
// The demo server's side of the client's message declarations: every request the client sends with
// the reply that answers it, reply bodies written through the message classes' own descriptions, and
// the error reply for a refused request.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Network/SocketOutputStream.h"
#include "Protocol/MessageBody.h"

namespace demo {

struct S_DemoRequest {
    uint16_t request;
    uint16_t reply;  // the reply (or push) that answers it
};
// Every request id the client's senders can send, ascending.
std::span<const S_DemoRequest> demoRequests();
// The reply that answers a request id; 0 for an id the client never sends.
uint16_t replyIdOf(uint16_t request);

// The body of the reply description of message M as M's values stand.
template <class M>
std::vector<uint8_t> replyBody(M& message) {
    SocketOutputStream out;
    out.init();
    body::write<typename M::Reply>(message, out);
    const char* bytes = out.getBuffer();
    return std::vector<uint8_t>(bytes, bytes + out.size());
}

// The body of a reply id written from its message class's defaults; false for an id that no class
// declares (such a reply goes out with an empty body, as the client reads it).
bool declaredReplyBody(uint16_t replyId, std::vector<uint8_t>& bodyOut);

// The error reply 49991: the header's result is the error code, the body the text (empty: the
// client's error table speaks) and the refused request's id.
constexpr uint16_t kErrorReplyId = 49991;
std::vector<uint8_t> errorReplyBody(uint16_t failedRequest, const std::string& text);
// The whole error frame for a session.
std::vector<uint8_t> errorReplyFrame(uint16_t failedRequest, uint16_t code, const std::string& text, uint16_t handle);

}  // namespace demo
