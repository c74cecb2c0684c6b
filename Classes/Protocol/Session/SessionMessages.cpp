#include "Protocol/Session/SessionMessages.h"

#include "Network/MessageFrame.h"
#include <cmath>

#include "engine/Clock.h"

// The delay is measured on the monotonic frame clock, not the time of day: a clock change would
// otherwise refuse every request and log the player out.
int64_t heartbeatClockSeconds() { return static_cast<int64_t>(std::floor(engine::Clock::monotonic())) + 1; }

bool PacketHBeat::init() {
    firstUnanswered = 0;
    return Message::init();
}

int PacketHBeat::write(SocketOutputStream* out) {
    const int written = writeBody<Request>(out);
    const int64_t now = heartbeatClockSeconds();
    if (firstUnanswered == 0)
        firstUnanswered = now;
    else
        MessageFrame::getInstance()->heartbeatDelay = static_cast<int32_t>(now - firstUnanswered);
    return written;
}

int PacketHBeat::execute() {
    MessageFrame::getInstance()->heartbeatDelay = 0;
    firstUnanswered = 0;
    return 1;
}

PacketError* PacketError::createError(int code, const std::string& text) {
    PacketError* error = getInstance();
    if (!error) return nullptr;
    error->errorCode = code;
    error->receivedId = 49991;
    error->errorText = text;
    return error;
}

int PacketMD5Key::read(SocketInputStream* in) {
    S_Wire wire;
    const int consumed = body::read<WireBody>(wire, *in);
    if (!in->isShort()) MessageFrame::getInstance()->setCheckParams(wire.values.data());
    return consumed;
}
