/*
 * Turns messages into framed bytes and received bytes back into messages. On the way out, a header
 * and a body go to the tail of an output stream, or nothing at all if the frame does not fit. On
 * the way in, parsing cuts complete frames from the ring, filters them by session handle and
 * queues the messages, and execution later takes them from the queue one at a time. The queue, the
 * history and the handles are changed under one non-recursive mutex, which is free while a handler
 * runs so that the handler may end the session. Messages marked shared are never released here;
 * fresh ones are, either from the queue or from the history.
 */
#include "Network/MessageFrame.h"

#include <algorithm>

#include "Network/NetworkLog.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Session/SessionMessages.h"

namespace {
MessageFrame::ErrorTextLookup g_errorText;
MessageFrame::ErrorTextSource g_errorSource = nullptr;

// Low byte first whatever the host's byte order: 20012 (0x4E2C) is stored as 2C 4E.
void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// The length takes bytes 0 to 3 and the five 16-bit fields follow at offsets 4, 6, 8, 10 and 12,
// which makes 14 bytes without padding. decode() must keep the same offsets.
void S_MessageHeader::encode(unsigned char out[kSize]) const {
    out[0] = static_cast<unsigned char>(msgLength);
    out[1] = static_cast<unsigned char>(msgLength >> 8);
    out[2] = static_cast<unsigned char>(msgLength >> 16);
    out[3] = static_cast<unsigned char>(msgLength >> 24);
    put16(out + 4, msgId);
    put16(out + 6, resultCode);
    put16(out + 8, checkWord);
    put16(out + 10, headerFlag);
    put16(out + 12, sessionHandle);
}

S_MessageHeader S_MessageHeader::decode(const unsigned char in[kSize]) {
    S_MessageHeader h;
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    h.msgLength = static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                  (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
    h.msgId = get16(in + 4);
    h.resultCode = get16(in + 6);
    h.checkWord = get16(in + 8);
    h.headerFlag = get16(in + 10);
    h.sessionHandle = get16(in + 12);
    return h;
}

MessageFrame::MessageFrame() { m_scratch.init(); }

MessageFrame::~MessageFrame() {
    for (Packet* p : receivedPackets)
        if (!p->shared) p->release();
    for (Packet* p : executedPackets) p->release();
}

MessageFrame* MessageFrame::getInstance() {
    static MessageFrame* instance = nullptr;
    if (!instance) {
        instance = new MessageFrame();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

// Takes the mutex itself, so the caller must not hold it. Unlike clearSession() it also forgets
// the previous handle, so the next session may begin with any handle.
bool MessageFrame::init() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Packet* p : receivedPackets)
        if (!p->shared) p->release();
    receivedPackets.clear();
    for (Packet* p : executedPackets) p->release();
    executedPackets.clear();
    sessionHandle = -1;
    previousHandle = -1;
    heartbeatDelay = 0;
    checkParams = CheckParams{1, 1, 1, 1, 1};
    m_scratch.reset();
    return true;
}

void MessageFrame::setErrorTextLookup(ErrorTextLookup lookup) { g_errorText = std::move(lookup); }
void MessageFrame::setErrorTextSource(ErrorTextSource source) { g_errorSource = source; }
MessageFrame::ErrorTextSource MessageFrame::errorTextSource() { return g_errorSource; }

void MessageFrame::setCheckParams(const int16_t values[5]) {
    // The values 5, 0, 0, 0, 0 applied to the start values give 5, 1, 1, 1, 1. A negative value is
    // kept as its 16-bit pattern, so -1 becomes 65535.
    for (size_t i = 0; i < checkParams.size(); ++i)
        if (values[i] != 0) checkParams[i] = static_cast<uint16_t>(values[i]);
}

uint32_t MessageFrame::writeFrame(SocketOutputStream* out, Packet* message) {
    if (!out || !message) return 0;
    // The start of the frame is remembered for two later uses: taking a refused frame back and
    // correcting its length field.
    const uint32_t start = out->tail();
    const uint32_t announced = static_cast<uint32_t>(message->getPacketSize()) + S_MessageHeader::kSize;
    S_MessageHeader h;
    h.msgLength = announced;
    h.msgId = message->outgoingId;
    h.resultCode = 0;
    h.checkWord = checkWord(message->outgoingId, announced, checkParams);
    h.headerFlag = 1;
    h.sessionHandle = kSentSessionHandle;
    unsigned char bytes[S_MessageHeader::kSize];
    h.encode(bytes);
    // An overflow left from an earlier write would otherwise make this frame look as if it did not
    // fit.
    out->clearOverflow();
    out->write(reinterpret_cast<const char*>(bytes), S_MessageHeader::kSize);
    const int body = out->write(message);
    if (body < 0 || out->overflowed()) {
        // Did not fit (or the writer failed): take the whole frame back.
        out->setTail(start);
        out->clearOverflow();
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(body) + S_MessageHeader::kSize;
    if (length != announced) {
        // The length field is corrected; the check word keeps the announced length.
        const uint32_t end = out->tail();
        // With 24 bytes announced and only 8 body bytes written, the length becomes 22. The tail
        // goes back to the frame's start for this one field and then to the end again; otherwise
        // the next frame would overwrite this body.
        out->setTail(start);
        out->writeUInt(length);
        out->setTail(end);
    }
    return length;
}

void MessageFrame::discardStream(SocketInputStream* in) { in->cleanUp(); }

int MessageFrame::parsePacket(SocketInputStream* in) {
    if (!in) return -1;
    ErrorTextLookup errorText = g_errorText;
    // Without a source there is nothing to ask, so the fixed lookup copied above serves the whole
    // pass.
    bool askedSource = g_errorSource == nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    PacketManager* registry = PacketManager::getInstance();
    for (;;) {
        if (in->isEmpty()) return 1;
        unsigned char bytes[S_MessageHeader::kSize];
        // The header is only peeked at, so an incomplete frame stays in the ring and the next call
        // starts on it again.
        if (!in->peek(reinterpret_cast<char*>(bytes), S_MessageHeader::kSize)) return 0;
        in->decrypt();
        const S_MessageHeader h = S_MessageHeader::decode(bytes);
        // A length the ring could never hold would wedge the link: refuse it at once.
        if (h.msgLength < S_MessageHeader::kSize || h.msgLength > kMaxFrameLength) {
            // Only the length fields mark where frames begin, so after a bad one there is no
            // position from which to resume.
            discardStream(in);
            return -1;
        }
        if (in->size() < h.msgLength) return 0;
        if (h.msgId > kHighestId) {
            discardStream(in);
            return -1;
        }
        if (!askedSource) {
            // The table may have to be read from its file: never with the mutex held. Only the
            // main thread consumes the ring, so the frame is still there afterwards.
            askedSource = true;
            lock.unlock();
            errorText = g_errorSource();
            lock.lock();
            // Nothing has been skipped yet, so the loop reads the same header again, now under the
            // new lock; the flag keeps this to one extra round per pass.
            continue;
        }
        in->skip(S_MessageHeader::kSize);
        // Cannot wrap below zero, since lengths under 14 were refused above.
        const uint32_t bodyLength = h.msgLength - S_MessageHeader::kSize;

        Packet* message = registry->getPacket(h.msgId, false);
        if (!message) {
            discardStream(in);
            return -1;
        }
        // A frame of another session is dropped before its body is read: the object of a shared
        // class may already stand queued with an accepted frame's contents.
        const bool handleAccepted = sessionHandle != -1 ? h.sessionHandle == sessionHandle
                                                        : h.sessionHandle != previousHandle || h.msgId == kHandshakeId;
        // After session 7 is closed, late frames with handle 7 are dropped, except the handshake
        // id, while a frame with handle 8 is accepted. Before any session the previous handle is
        // -1, which no 16-bit handle equals, so every handle passes.
        if (!handleAccepted) {
            in->skip(bodyLength);
            if (!message->shared) message->release();
            continue;
        }
        message->errorCode = h.resultCode;
        message->receivedId = h.msgId;
        if (errorText)
            message->errorText = errorText(h.resultCode);
        else
            message->errorText.clear();

        // The whole body leaves the ring before the message reads it, so a class that reads too
        // little or too much cannot shift the start of the next frame.
        m_scratch.reset();
        if (bodyLength) in->read(m_scratch.getBuffer(), bodyLength);
        m_scratch.setStored(bodyLength);
        const int consumed = message->read(&m_scratch);

        // With a 10-byte body, a message that reports 12 bytes consumed is refused, while one that
        // reports 8 is accepted and the 2 left over are ignored.
        const bool accept = !(consumed > static_cast<int64_t>(bodyLength) || m_scratch.isShort() || h.msgId == 0);
        if (!accept) {
            if (message->shared) {
                // The refused read has overwritten the shared object: an entry of it that stands
                // queued would run under the refused frame's id with its partly read contents.
                auto queued = std::find(receivedPackets.begin(), receivedPackets.end(), message);
                if (queued != receivedPackets.end()) receivedPackets.erase(queued);
            } else {
                message->release();
            }
            continue;
        }
        if (message->shared) {
            // A shared object holds only one set of contents, so it may stand in the queue only
            // once. The older entry goes, and the message takes its turn by its latest arrival.
            auto twin = std::find_if(receivedPackets.begin(), receivedPackets.end(), [&](Packet* q) {
                return q->shared && q->receivedId == message->receivedId;
            });
            if (twin != receivedPackets.end()) receivedPackets.erase(twin);
        }
        receivedPackets.push_back(message);
        // The first accepted frame decides the handle that later frames must carry until the
        // session is cleared.
        if (sessionHandle == -1) sessionHandle = h.sessionHandle;
        if (NetworkLog::enabled()) {
            NetworkLog::append("<< Recv message " + std::to_string(h.msgId) + " (" + std::to_string(consumed) +
                               ") from [" + std::to_string(h.sessionHandle) + "] >>");
        }
    }
}

int MessageFrame::executeQueued(DispatchSwitch dispatching) {
    for (;;) {
        Packet* message;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The switch is asked with the mutex held, so it must not lock it. Messages left when
            // it is off stay queued for a later call.
            if (receivedPackets.empty() || (dispatching && !dispatching())) break;
            message = receivedPackets.front();
            receivedPackets.erase(receivedPackets.begin());
        }
        // Taken before execution so that both log lines carry the same id whatever the handler
        // does to the message.
        const std::string id = NetworkLog::enabled() ? std::to_string(message->receivedId) : std::string();
        if (NetworkLog::enabled()) NetworkLog::append("<< Begin process message " + id + " [parseDuringRecv] >>");
        // The message is in neither list at this point, so a handler that calls clearSession() or
        // clearHistory() does not release the message it is working on.
        message->execute();
        if (NetworkLog::enabled()) NetworkLog::append("<< E_n_d process message " + id + " [parseDuringRecv] >>");
        if (!message->shared) {
            std::lock_guard<std::mutex> lock(m_mutex);
            executedPackets.push_back(message);
            // The 21st executed fresh message pushes out the first.
            while (executedPackets.size() > kHistoryLimit) {
                executedPackets.front()->release();
                executedPackets.pop_front();
            }
        }
    }
    return 1;
}

int MessageFrame::processPacket(SocketInputStream* in, DispatchSwitch dispatching) {
    // The result is not needed: messages queued earlier run even when this parse stops at an
    // incomplete frame or discards the stream.
    parsePacket(in);
    return executeQueued(dispatching);
}

void MessageFrame::clearSession() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The handle must be copied before it is reset, because parsePacket() uses it to recognise
    // late frames of the closed session.
    previousHandle = sessionHandle;
    sessionHandle = -1;
    heartbeatDelay = 0;
    if (PacketHBeat* beat = PacketHBeat::getInstance()) beat->firstUnanswered = 0;
    for (Packet* p : receivedPackets)
        if (!p->shared) p->release();
    receivedPackets.clear();
}

void MessageFrame::clearHistory() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Packet* p : executedPackets) p->release();
    executedPackets.clear();
}
