#pragma once
// A scripted game-server peer for connection tests: a TCP server on 127.0.0.1 (ephemeral port) with its
// own small frame codec, written from the 14-byte little-endian header layout (length, id, result code,
// check word, flag, session handle) and independent of the client's frame code.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testpeer {

// Little-endian body bytes, built field by field.
class BodyBuilder {
public:
    BodyBuilder& i32(int32_t v);
    BodyBuilder& u32(uint32_t v);
    BodyBuilder& i16(int16_t v);
    BodyBuilder& u16(uint16_t v);
    BodyBuilder& u8(uint8_t v);
    BodyBuilder& f32(float v);
    // count (length + 1), the bytes, a zero
    BodyBuilder& str(const std::string& text);
    BodyBuilder& raw(const std::vector<uint8_t>& bytes);
    BodyBuilder& raw(const std::string& bytes);
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

struct FrameHeader {
    uint32_t length = 0;
    uint16_t id = 0;
    uint16_t result = 0;
    uint16_t check = 0;
    uint16_t flag = 0;
    uint16_t handle = 0;
};

struct ReceivedFrame {
    FrameHeader header;
    std::vector<uint8_t> body;
};

// One frame: header (length = 14 + body unless given) then body.
std::vector<uint8_t> encodeFrame(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle = 0,
                                 uint16_t result = 0, int64_t lengthOverride = -1, uint16_t flag = 0,
                                 uint16_t check = 0);
// Cuts complete frames from the front of bytes (consumed ones are erased). False on a header whose
// length is below 14.
bool decodeFrames(std::vector<uint8_t>& bytes, std::vector<ReceivedFrame>& out);

class ScriptedPeer {
public:
    using Responder = std::function<void(ScriptedPeer&, const ReceivedFrame&)>;

    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // Listens on 127.0.0.1 at an ephemeral port and accepts one client at a time.
    bool start();
    void stop();
    uint16_t port() const { return m_port; }

    bool waitForClient(std::chrono::milliseconds limit);
    // The clients accepted so far (each connection counts once).
    unsigned connections() const;
    // Waits until at least n frames have been received in all; false at the wall-time limit.
    bool waitForFrames(size_t n, std::chrono::milliseconds limit);
    std::vector<ReceivedFrame> frames() const;
    void clearFrames();

    // Answers every later frame of an id (run on the peer's thread).
    void onFrame(uint16_t id, Responder responder);

    // Sends to the connected client; false without one, while silent, or when the write fails.
    bool send(uint16_t id, const BodyBuilder& body, uint16_t handle = 0, uint16_t result = 0);
    bool sendRaw(const std::vector<uint8_t>& bytes);

    // Closes the client's connection (the listener stays open for the next one). Not from a responder.
    void closeClient();
    // Silent: nothing is sent any more (no scripted answers either); frames are still recorded.
    void setSilent(bool silent);

private:
    void run();

    int m_listen = -1;
    int m_client = -1;
    uint16_t m_port = 0;
    bool m_stop = false;
    bool m_silent = false;
    unsigned m_connections = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ReceivedFrame> m_frames;
    std::map<uint16_t, Responder> m_responders;
    std::mutex m_sendMutex;
};

}  // namespace testpeer
