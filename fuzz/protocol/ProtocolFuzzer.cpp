// Arbitrary bytes through the input ring and the frame parser (with execution of what it queued),
// then as a body through the reader of every registered id.
#include <cstddef>
#include <cstdint>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketInputStream.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Log.h"

namespace {

void handler(Packet* m) {
    // Stand in for the dispatcher: empty what accumulates.
    if (auto* tip = dynamic_cast<PacketServerTip*>(m)) tip->tips.clear();
}

bool dispatchingOn() { return true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SocketInputStream* ring = [] {
        engine::LogRecorder::setEcho(false);
        Packet::setResponseHandler(&handler);
        auto* s = new SocketInputStream();
        s->init();
        return s;
    }();
    static SocketInputStream* body = [] {
        auto* s = new SocketInputStream();
        s->init();
        return s;
    }();
    MessageFrame* frame = MessageFrame::getInstance();
    frame->init();
    // The first byte picks the session state the frames meet.
    if (size > 0) {
        frame->sessionHandle = (data[0] & 1) ? -1 : data[0];
        frame->previousHandle = (data[0] & 2) ? 7 : -1;
    }

    // 1. The ring and the parser, fed in two pieces so frames straddle ticks.
    ring->reset();
    const size_t half = size / 2;
    ring->store(reinterpret_cast<const char*>(data), static_cast<uint32_t>(half));
    frame->processPacket(ring, &dispatchingOn);
    ring->store(reinterpret_cast<const char*>(data + half), static_cast<uint32_t>(size - half));
    frame->processPacket(ring, &dispatchingOn);
    frame->clearSession();
    frame->clearHistory();

    // 2. The same bytes as a body for every registered reader.
    PacketManager* registry = PacketManager::getInstance();
    const uint32_t n = size < SocketInputStream::kDefaultCapacity - 1 ? static_cast<uint32_t>(size) : 0;
    for (size_t i = 0; i < PacketManager::idCount(); ++i) {
        Packet* m = registry->getPacket(PacketManager::idAt(i), false);
        if (!m) continue;
        body->reset();
        body->store(reinterpret_cast<const char*>(data), n);
        m->receivedId = PacketManager::idAt(i);
        m->read(body);
        if (!m->shared) m->release();
    }
    PacketServerTip::getInstance()->tips.clear();
    // The frames log what they drop. Lines kept in the recorder make every run allocate more than
    // it frees, so libFuzzer's leak check would scan the whole heap after each run (a twentieth of
    // the speed).
    engine::LogRecorder::clear();
    return 0;
}
