// Arbitrary bytes through the input ring and the frame parser (with execution of what it queued),
// then as a body through one registered reader the input picks: its first two bytes, little-endian
// as the frame header's id, name the id, and what follows is the body. A value that is no registered
// id picks the registered id at its remainder, so every input reaches a reader and every reader has
// a share of the time (the seeds, one per body table row of the protocol tests, start with their id).
#include <cstddef>
#include <cstdint>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketInputStream.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Log.h"
#include "RegisteredIds.h"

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

    // 2. The rest as the body of the reader the first two bytes pick.
    if (size >= 2 && size - 2 < SocketInputStream::kDefaultCapacity - 1) {
        const uint16_t id = fuzzids::chosenId(data);
        if (Packet* m = PacketManager::getInstance()->getPacket(id, false)) {
            body->reset();
            body->store(reinterpret_cast<const char*>(data + 2), static_cast<uint32_t>(size - 2));
            m->receivedId = id;
            m->read(body);
            if (!m->shared) m->release();
        }
    }
    PacketServerTip::getInstance()->tips.clear();
    // The frames log what they drop. Lines kept in the recorder make every run allocate more than
    // it frees, so libFuzzer's leak check would scan the whole heap after each run (a twentieth of
    // the speed).
    engine::LogRecorder::clear();
    return 0;
}
