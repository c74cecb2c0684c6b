#pragma once
// The loopback demo server: the HTTP update service (the update check, one resource package, the log
// upload) and a game server speaking the client's binary protocol with sample data, so that the
// client's main job runs from the first start to the home city on one machine.
//
// Both listen on 127.0.0.1 only. One game-server socket plays the account login server, the zone's
// server and the game server: the zone list and the game-server address point back at it.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace demo {

struct S_DemoAccount;

struct S_DemoSettings {
    int gamePort = 7000;    // 0: an ephemeral port
    int updatePort = 8080;  // 0: an ephemeral port
    std::string account = "demo";
    // The demo account's password; the server refuses every other one. Empty: any password passes.
    std::string password;
    // The channel SDK's user ids of the demo account and of an account without a role.
    int sdkUserId = 123456789;
    int newPlayerSdkUserId = 123456790;
};

// A little-endian message body as the client reads it (strings: u16 length with the NUL, the bytes, NUL).
class BodyWriter {
public:
    BodyWriter& i32(int32_t v);
    BodyWriter& i16(int16_t v);
    BodyWriter& u8(uint8_t v);
    BodyWriter& u16(uint16_t v);
    BodyWriter& f32(float v);
    BodyWriter& str(const std::string& text);
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// One frame: the 14-byte header (length, id, result, check word 0, flag 0, handle) and the body.
std::vector<uint8_t> encodeFrame(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, uint16_t result = 0);
// The resource package the update check offers: a zip with one stored file.
std::vector<uint8_t> resourcePackage();

class DemoServer {
public:
    explicit DemoServer(S_DemoSettings settings);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds both ports and starts serving; false (nothing left running) when a port cannot be bound.
    bool start();
    void stop();
    int gamePort() const { return m_gamePort; }
    int updatePort() const { return m_updatePort; }

    // The update check's reply line for this server's addresses.
    std::string updateReply() const;
    // The frames answering one received frame; every request gets at least one (a refused or unknown
    // one the error reply). `handle` is the connection's session handle; the state it changes is the
    // account of the role that session entered the game with (the demo role before any entry).
    std::vector<std::vector<uint8_t>> answer(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle);
    // Requests received on the game-server port, and those of them that got no reply frame.
    unsigned long requestCount() const { return m_requests; }
    unsigned long unansweredCount() const { return m_unanswered; }

private:
    // `claimed`: false when none of the demo's own answers knows the request.
    std::vector<std::vector<uint8_t>> answerUnlocked(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle,
                                                     bool& claimed);
    S_DemoAccount& accountOf(uint16_t handle);
    void acceptLoop();
    void serveClient(int fd, uint16_t handle);

    S_DemoSettings m_settings;
    int m_gamePort = 0;
    int m_updatePort = 0;
    int m_listenFd = -1;
    std::atomic<bool> m_running{false};
    std::atomic<uint16_t> m_nextHandle{100};
    std::thread m_acceptThread;
    std::mutex m_clientsMutex;
    std::vector<int> m_clientFds;
    std::vector<std::thread> m_clientThreads;
    struct Http;
    std::unique_ptr<Http> m_http;
    std::vector<uint8_t> m_package;
    // The accounts and the sessions' roles, for every serving thread; an answer may ask for another
    // (the SDK login answers as the own login does).
    std::recursive_mutex m_stateMutex;
    std::map<int32_t, std::unique_ptr<S_DemoAccount>> m_accounts;  // by role id
    std::map<uint16_t, int32_t> m_sessionRoles;
    std::atomic<unsigned long> m_requests{0};
    std::atomic<unsigned long> m_unanswered{0};
};

}  // namespace demo
