/*
 * Plays the server end of a loopback TCP connection, one client at a time, and converts between
 * frames and bytes. start() opens the listener and launches run(), which accepts, receives,
 * records each complete frame and calls the responder set for its id. m_mutex guards the state
 * shared with the test's threads, and m_changed wakes those waiting for it to change. m_sendMutex
 * keeps the bytes of one send together; where both mutexes are held, it is taken first.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testpeer {

namespace {
// Writes the low byte first: 0x1234 in two bytes becomes 34 12.
void putLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t getLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    // Widened before the shift, so a high byte cannot overflow an int.
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}
}  // namespace

BodyBuilder& BodyBuilder::i32(int32_t v) { putLE(m_bytes, static_cast<uint32_t>(v), 4); return *this; }
BodyBuilder& BodyBuilder::u32(uint32_t v) { putLE(m_bytes, v, 4); return *this; }
BodyBuilder& BodyBuilder::i16(int16_t v) { putLE(m_bytes, static_cast<uint16_t>(v), 2); return *this; }
BodyBuilder& BodyBuilder::u16(uint16_t v) { putLE(m_bytes, v, 2); return *this; }
BodyBuilder& BodyBuilder::u8(uint8_t v) { m_bytes.push_back(v); return *this; }
BodyBuilder& BodyBuilder::f32(float v) {
    uint32_t bits;
    // Copies the float's bit pattern; a plain conversion would write its rounded value instead.
    std::memcpy(&bits, &v, 4);
    putLE(m_bytes, bits, 4);
    return *this;
}
// The 16-bit length counts the closing zero: "abc" becomes 04 00 61 62 63 00, and an empty text 01
// 00 00. The text must be shorter than 65535 bytes for the length to fit.
BodyBuilder& BodyBuilder::str(const std::string& text) {
    u16(static_cast<uint16_t>(text.size() + 1));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
}
BodyBuilder& BodyBuilder::raw(const std::vector<uint8_t>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}
BodyBuilder& BodyBuilder::raw(const std::string& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> encodeFrame(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, uint16_t result,
                                 int64_t lengthOverride, uint16_t flag, uint16_t check) {
    std::vector<uint8_t> out;
    // The length covers the 14 header bytes too, so a 3-byte body gives 17. An override of 0 or
    // more is written as it is, whether or not it matches the body.
    const uint64_t length = lengthOverride >= 0 ? static_cast<uint64_t>(lengthOverride) : 14 + body.size();
    // The order on the wire differs from the parameter order and must stay in step with the
    // offsets in decodeFrames.
    putLE(out, length, 4);
    putLE(out, id, 2);
    putLE(out, result, 2);
    putLE(out, check, 2);
    putLE(out, flag, 2);
    putLE(out, handle, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Moves the complete frames from the front of `bytes` to `out` and leaves a partial one for the
// next call, once more data has been appended.
bool decodeFrames(std::vector<uint8_t>& bytes, std::vector<ReceivedFrame>& out) {
    size_t at = 0;
    bool ok = true;
    while (bytes.size() - at >= 14) {
        const uint8_t* p = bytes.data() + at;
        ReceivedFrame f;
        f.header.length = static_cast<uint32_t>(getLE(p, 4));
        f.header.id = static_cast<uint16_t>(getLE(p + 4, 2));
        f.header.result = static_cast<uint16_t>(getLE(p + 6, 2));
        f.header.check = static_cast<uint16_t>(getLE(p + 8, 2));
        f.header.flag = static_cast<uint16_t>(getLE(p + 10, 2));
        f.header.handle = static_cast<uint16_t>(getLE(p + 12, 2));
        // A length below the header's own size gives no place where the next frame could start, so
        // the rest of the buffer is dropped. Frames already cut stay in `out`.
        if (f.header.length < 14) {
            ok = false;
            at = bytes.size();
            break;
        }
        // A frame announcing 20 bytes with 17 buffered waits here for the other 3.
        if (bytes.size() - at < f.header.length) break;
        f.body.assign(p + 14, p + f.header.length);
        out.push_back(std::move(f));
        // f has been moved away, so the length is read from the stored frame.
        at += out.back().header.length;
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return ok;
}

ScriptedPeer::ScriptedPeer() = default;

ScriptedPeer::~ScriptedPeer() { stop(); }

bool ScriptedPeer::start() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) return false;
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reports below.
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 4) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Cleared before the thread starts, since run() returns at once when it finds the flag set.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Must not be called from a responder, because the peer's thread would then join itself. A second
// call finds no thread and no descriptors, and does nothing.
void ScriptedPeer::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // Joined without holding m_mutex, which run() needs to see the flag; the descriptors are
    // closed only after the thread has ended.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_client >= 0) ::close(m_client);
    if (m_listen >= 0) ::close(m_listen);
    m_client = m_listen = -1;
}

void ScriptedPeer::run() {
    std::vector<uint8_t> pending;
    for (;;) {
        int client;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) return;
            client = m_client;
        }
        // With a client connected only its socket is polled, so a further connection waits in the
        // backlog until this one ends.
        pollfd p{client >= 0 ? client : m_listen, POLLIN, 0};
        // The 20 ms limit brings the loop back to look at m_stop even when nothing arrives.
        if (::poll(&p, 1, 20) <= 0) continue;
        if (client < 0) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd >= 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_client = fd;
                ++m_connections;
                // Half a frame left from the previous connection must not be joined to the new
                // one's bytes.
                pending.clear();
                m_changed.notify_all();
            }
            continue;
        }
        uint8_t buf[65536];
        const ssize_t got = ::recv(client, buf, sizeof buf, 0);
        // Zero means the client closed its side and a negative value an error; both end the
        // connection.
        if (got <= 0) {
            // Closing waits for a send in progress, so no send ever meets a reused descriptor.
            std::lock_guard<std::mutex> sending(m_sendMutex);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_client == client) {
                ::close(m_client);
                m_client = -1;
            }
            m_changed.notify_all();
            continue;
        }
        pending.insert(pending.end(), buf, buf + got);
        std::vector<ReceivedFrame> cut;
        decodeFrames(pending, cut);
        for (const ReceivedFrame& f : cut) {
            Responder responder;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_frames.push_back(f);
                auto it = m_responders.find(f.header.id);
                // The responder is copied under the lock and called after its release, so it may
                // itself call send() or onFrame(), which lock m_mutex. A silent peer still records
                // the frame.
                if (it != m_responders.end() && !m_silent) responder = it->second;
                m_changed.notify_all();
            }
            if (responder) responder(*this, f);
        }
    }
}

bool ScriptedPeer::waitForClient(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_client >= 0; });
}

unsigned ScriptedPeer::connections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

// Counts all frames held since the last clearFrames(), not just those arriving during the wait.
bool ScriptedPeer::waitForFrames(size_t n, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_frames.size() >= n; });
}

std::vector<ReceivedFrame> ScriptedPeer::frames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

void ScriptedPeer::clearFrames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

void ScriptedPeer::onFrame(uint16_t id, Responder responder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responders[id] = std::move(responder);
}

bool ScriptedPeer::send(uint16_t id, const BodyBuilder& body, uint16_t handle, uint16_t result) {
    return sendRaw(encodeFrame(id, body.bytes(), handle, result));
}

bool ScriptedPeer::sendRaw(const std::vector<uint8_t>& bytes) {
    int client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_silent || m_client < 0) return false;
        client = m_client;
    }
    std::lock_guard<std::mutex> sending(m_sendMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The client may have gone while this call waited for m_sendMutex, so the descriptor is
        // compared again before use.
        if (m_client != client) return false;
    }
    size_t at = 0;
    while (at < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
        // connection return an error instead of raising SIGPIPE.
        const ssize_t n = ::send(client, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

void ScriptedPeer::closeClient() {
    // Shut down here; the peer's thread sees the end, closes the descriptor and clears it, so no
    // descriptor is closed while that thread may still be waiting on it.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_client < 0) return;
    ::shutdown(m_client, SHUT_RDWR);
    // The wait releases m_mutex so that run() can clear m_client. Called from a responder it would
    // last the full ten seconds, as that same thread does the clearing.
    m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_client < 0; });
}

// Silence stops both the responders and sendRaw(), which then returns false; receiving goes on.
void ScriptedPeer::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

}  // namespace testpeer
