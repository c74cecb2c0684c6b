#pragma once
// Message frames: the 14-byte header, the frame writer, the parser that cuts the received byte stream
// into messages, and the execution of the queued messages on the main thread.
//
// MessageFrame holds the receive-side state of the connection (session handle, previous handle, the
// queue of parsed messages, the history of executed fresh messages, the scratch body stream) and the
// session values that messages themselves update (check parameters, heartbeat delay). It also owns the
// connection mutex that guards the rings and the lists. The connection manager uses its one instance.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Network/CheckWord.h"
#include "Network/SocketInputStream.h"

class Packet;
class SocketOutputStream;

struct S_MessageHeader {
    uint32_t msgLength = 0;      // whole frame, header included
    uint16_t msgId = 0;
    uint16_t resultCode = 0;
    uint16_t checkWord = 0;
    uint16_t headerFlag = 0;
    uint16_t sessionHandle = 0;

    static constexpr uint32_t kSize = 14;
    void encode(unsigned char out[kSize]) const;
    static S_MessageHeader decode(const unsigned char in[kSize]);
};

class MessageFrame {
public:
    static constexpr uint16_t kHighestId = 65499;
    static constexpr uint16_t kHandshakeId = 20012;
    static constexpr uint16_t kSentSessionHandle = 12;
    static constexpr size_t kHistoryLimit = 20;
    // The most a frame may announce: everything the input ring can hold.
    static constexpr uint32_t kMaxFrameLength = SocketInputStream::kDefaultCapacity - 1;

    // The error text of a result code; it must not load anything (it runs under the mutex).
    using ErrorTextLookup = std::function<std::string(int resultCode)>;
    // Gives the lookup for one parse pass. It may load the error-text table from its file, so the
    // parser calls it without the connection mutex, once per pass and only when a complete frame
    // is there: a table that fails to load is tried again at most once per frame.
    using ErrorTextSource = ErrorTextLookup (*)();

    MessageFrame();
    ~MessageFrame();
    MessageFrame(const MessageFrame&) = delete;
    MessageFrame& operator=(const MessageFrame&) = delete;

    static MessageFrame* getInstance();
    // Start values: no handle, nothing queued, delay 0, check parameters 1; releases queued and
    // history fresh messages. Returns true.
    bool init();

    // Writes one frame (header then body) at the stream's tail. The caller holds mutex(). Returns the
    // frame's length, or 0 when it did not fit (the stream is then left as it was).
    uint32_t writeFrame(SocketOutputStream* out, Packet* message);

    // Cuts every complete frame out of the stream and queues the accepted messages. -1: no stream, or
    // a bad header discarded everything stored; 0: stopped at an incomplete frame; 1: all bytes used.
    int parsePacket(SocketInputStream* in);

    // Whether dispatching is switched on; asked before each message (a handler may switch it off).
    using DispatchSwitch = bool (*)();
    // Executes queued messages, oldest first, while dispatching is on (nullptr: always on). A message
    // leaves the queue before it executes, so a handler may close the connection. Returns 1.
    int executeQueued(DispatchSwitch dispatching);
    // Parses the stream, then executes (the main thread's 0.1 s tick). Returns 1.
    int processPacket(SocketInputStream* in, DispatchSwitch dispatching);

    // Closing: the handle moves to the previous handle, the queue is emptied (fresh ones released).
    void clearSession();
    // Closing everything: also the history of executed fresh messages.
    void clearHistory();

    // Updates from message 50007: a 0 keeps the parameter's previous value.
    void setCheckParams(const int16_t values[5]);

    std::mutex& mutex() { return m_mutex; }
    SocketInputStream& scratchStream() { return m_scratch; }

    // Where the error text of every received frame's result code comes from (also for code 0). The
    // source wins over a fixed lookup; with neither the text is empty.
    static void setErrorTextSource(ErrorTextSource source);
    static ErrorTextSource errorTextSource();
    static void setErrorTextLookup(ErrorTextLookup lookup);

    int32_t sessionHandle = -1;
    int32_t previousHandle = -1;
    // Atomic: read by the request path and written by the heartbeat and its reply.
    std::atomic<int32_t> heartbeatDelay{0};
    CheckParams checkParams{1, 1, 1, 1, 1};
    std::vector<Packet*> receivedPackets;   // oldest first
    std::deque<Packet*> executedPackets;    // oldest first, at most kHistoryLimit

private:
    void discardStream(SocketInputStream* in);

    std::mutex m_mutex;
    SocketInputStream m_scratch;
};
