/*
 * Runs the demo's game server and its HTTP server on the loopback address. start binds both ports,
 * then starts the HTTP thread and the accept thread, which gives each connection its own
 * serveClient thread. serveClient cuts the byte stream into frames, hands each to answer and sends
 * back the frames it returns. answer holds the state mutex while answerUnlocked offers the request
 * to the handler table and the feature modules in turn, and supplies a default or error reply if
 * they give none. stop ends and joins the threads in the order their shared descriptors and lists
 * need.
 */
#include "DemoServer.h"
#include "DemoServerHud.h"
#include "DemoTutorial.h"
#include "DemoArena.h"
#include "DemoEliteArena.h"
#include "DemoLoginRoad.h"
#include "DemoCity.h"
#include "DemoServerBattle.h"
#include "DemoServerCampaign.h"
#include "DemoLeague.h"
#include "DemoServerDungeon.h"
#include "DemoServerFormation.h"
#include "DemoServerHeroes.h"
#include "DemoServerPackage.h"
#include "DemoServerShop.h"
#include "DemoWorldMap.h"
#include "DemoBattleFiles.h"
#include "DemoAccount.h"
#include "DemoProtocol.h"
#include "DemoRequests.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

// Lowest byte first: 0x0102 written as two bytes comes out as 02 01. Bytes above the asked width
// are dropped.
void putLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads at most four bytes and checks no bounds; the caller makes sure they are there.
uint32_t getLE(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// Reads the strings of a request body in order; false once the body runs short.
class BodyReader {
public:
    // Keeps a reference, so the body must outlive the reader.
    explicit BodyReader(const std::vector<uint8_t>& body) : m_body(body) {}
    // The length before a string counts its closing zero: "abc" is sent as 4, the three letters
    // and a 0, and n - 1 of them are kept. A length of 0 is therefore malformed, as even an empty
    // string has its zero.
    bool str(std::string& out) {
        if (m_at + 2 > m_body.size()) return false;
        const size_t n = getLE(m_body.data() + m_at, 2);
        m_at += 2;
        if (n == 0 || m_at + n > m_body.size()) return false;
        out.assign(reinterpret_cast<const char*>(m_body.data() + m_at), n - 1);
        m_at += n;
        return true;
    }

private:
    const std::vector<uint8_t>& m_body;
    size_t m_at = 0;
};

// A length of four bytes followed by five fields of two bytes each, as encodeFrame writes them.
constexpr size_t kHeaderSize = 14;
constexpr uint32_t kMaxFrame = 64 * 1024;
constexpr int32_t kAccountId = 7001;
constexpr int32_t kZoneId = 1;
constexpr int32_t kRoleId = 80001;
constexpr const char* kRoleName = "演示玩家";
constexpr int32_t kHeroId = 10003;
constexpr const char* kLoginRefused = "账号或密码错误";
constexpr int kResourceNumber = 2;
constexpr const char* kPackagePath = "/pkg/update2.zip";

}  // namespace

BodyWriter& BodyWriter::i32(int32_t v) { putLE(m_bytes, static_cast<uint32_t>(v), 4); return *this; }
BodyWriter& BodyWriter::i16(int16_t v) { putLE(m_bytes, static_cast<uint16_t>(v), 2); return *this; }
BodyWriter& BodyWriter::u8(uint8_t v) { putLE(m_bytes, v, 1); return *this; }
BodyWriter& BodyWriter::u16(uint16_t v) { putLE(m_bytes, v, 2); return *this; }
BodyWriter& BodyWriter::f32(float v) {
    // The float's bit pattern is copied, not its value converted, so 1.0 goes out as 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putLE(m_bytes, bits, 4);
    return *this;
}
// Counterpart of BodyReader::str. The length field is 16 bits wide and counts the closing zero, so
// a text may be at most 65534 bytes.
BodyWriter& BodyWriter::str(const std::string& text) {
    u16(static_cast<uint16_t>(text.size() + 1));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
}

// The length field counts the header too, so a body of 3 bytes gives 17. The id lies at offset 4,
// the result at 6 and the handle at 12; answer and serveClient read finished frames back by the
// first two offsets.
std::vector<uint8_t> encodeFrame(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, uint16_t result) {
    std::vector<uint8_t> out;
    putLE(out, kHeaderSize + body.size(), 4);
    putLE(out, id, 2);
    putLE(out, result, 2);
    putLE(out, 0, 2);  // check word: only the client's frames carry one
    putLE(out, 0, 2);
    putLE(out, handle, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Builds a ZIP archive with one uncompressed file in memory: the local header with name and data,
// the central directory, then the end record.
std::vector<uint8_t> resourcePackage() {
    const std::string name = "update/notes.txt";
    const std::string data = "演示资源更新 2\n";
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    std::vector<uint8_t> z;
    // The local header and the central directory entry share this run of fields, so writing both
    // from one place keeps the checksum, sizes and name length equal.
    auto common = [&] {
        putLE(z, 20, 2);  // version needed
        putLE(z, 0, 2);   // flags
        putLE(z, 0, 2);   // stored
        putLE(z, 0, 2);   // time
        putLE(z, 0x21, 2);  // date 1980-01-01
        putLE(z, crc, 4);
        // The packed and the unpacked size, which are the same for a stored file.
        putLE(z, data.size(), 4);
        putLE(z, data.size(), 4);
        putLE(z, name.size(), 2);
        putLE(z, 0, 2);  // extra
    };
    putLE(z, 0x04034b50, 4);
    common();
    z.insert(z.end(), name.begin(), name.end());
    z.insert(z.end(), data.begin(), data.end());
    // The end record needs the directory's offset and size, so both are measured from the buffer
    // as it grows.
    const size_t central = z.size();
    putLE(z, 0x02014b50, 4);
    putLE(z, 20, 2);  // made by
    common();
    putLE(z, 0, 2);  // comment
    putLE(z, 0, 2);  // disk
    putLE(z, 0, 2);  // internal attributes
    putLE(z, 0, 4);  // external attributes
    // The one file starts the archive, so its offset is 0.
    putLE(z, 0, 4);  // local header offset
    z.insert(z.end(), name.begin(), name.end());
    const size_t centralSize = z.size() - central;
    putLE(z, 0x06054b50, 4);
    putLE(z, 0, 2);
    putLE(z, 0, 2);
    // The number of entries on this disk, then in the whole archive.
    putLE(z, 1, 2);
    putLE(z, 1, 2);
    putLE(z, centralSize, 4);
    putLE(z, central, 4);
    putLE(z, 0, 2);
    return z;
}

// Defined here, so the header needs no more than its declaration and doesn't pull in httplib.
struct DemoServer::Http {
    httplib::Server server;
    std::thread thread;
};

DemoServer::DemoServer(S_DemoSettings settings) : m_settings(std::move(settings)), m_package(resourcePackage()) {}

DemoServer::~DemoServer() { stop(); }

// One comma-separated line with the addresses to use. It contains both bound ports, so it is right
// only once start has found them.
std::string DemoServer::updateReply() const {
    const std::string base = "http://127.0.0.1:" + std::to_string(m_updatePort);
    // The package is far smaller than 1024 bytes, so the division gives 0 and the maximum lifts it
    // to 1.
    const std::string sizeKb = std::to_string(std::max<size_t>(1, m_package.size() / 1024));
    return "1.0.0,0," + base + "/store," + base + "/res," + base + "/notify," + base + "/log,2," + base +
           kPackagePath + "," + sizeKb + "," + std::to_string(kResourceNumber) + ",127.0.0.1," +
           std::to_string(m_gamePort) + "," + base + "/regist\n";
}

// Finds the account through the session's role and creates it from the seed on first use. Accounts
// are kept by role, not by session, so a role that connects again finds its earlier changes, and
// two sessions of one role share them. A session without a role uses kRoleId. Callers hold
// m_stateMutex.
S_DemoAccount& DemoServer::accountOf(uint16_t handle) {
    const auto role = m_sessionRoles.find(handle);
    const int32_t roleId = role != m_sessionRoles.end() ? role->second : kRoleId;
    std::unique_ptr<S_DemoAccount>& account = m_accounts[roleId];
    if (!account) {
        account = std::make_unique<S_DemoAccount>(S_DemoAccount::seed());
        account->roleId = roleId;
    }
    return *account;
}

std::vector<std::vector<uint8_t>> DemoServer::answer(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle) {
    std::lock_guard<std::recursive_mutex> lock(m_stateMutex);
    // The game entry (a new role's first hero) names the session's role, whose account the session's
    // further requests change.
    if ((id == 20003 || id == 20002) && body.size() >= 4) m_sessionRoles[handle] = static_cast<int32_t>(getLE(body.data(), 4));
    // Stays true unless the last group of modules in answerUnlocked all decline, so an empty
    // result from an earlier handler counts as taken.
    bool claimed = true;
    std::vector<std::vector<uint8_t>> out = answerUnlocked(id, body, handle, claimed);
    // A refusal is either no frame from a handler that took the request, or an error reply as the
    // first frame.
    const bool refused = out.empty() ? claimed : getLE(out.front().data() + 4, 2) == kErrorReplyId;
    // A refused entry must not leave the session tied to the role it asked for; without an entry
    // accountOf falls back to kRoleId.
    if ((id == 20003 || id == 20002) && refused) m_sessionRoles.erase(handle);
    // Ids from 40000 up get no default reply, so the result can be empty for them and serveClient
    // counts it as unanswered.
    if (!out.empty() || id >= 40000) return out;
    // One of the demo's own answers took the request and had nothing to give (another player's role,
    // a seat off the board): refused. None took it: the reply its message class declares, from the
    // class's defaults, or the error reply for a request the client never sends.
    const uint16_t replyId = claimed ? 0 : replyIdOf(id);
    std::vector<uint8_t> bytes;
    if (claimed) {
        out.push_back(errorReplyFrame(id, kErrorBadParameter, "", handle));
    } else if (replyId != 0) {
        declaredReplyBody(replyId, bytes);
        out.push_back(encodeFrame(replyId, bytes, handle));
    } else {
        out.push_back(errorReplyFrame(id, kErrorBadParameter, "演示服务器不认识这个请求", handle));
    }
    return out;
}

// Offers the request to one group after another, and the first that takes it ends the search: the
// handler table, the login road, the heroes, the cases below, then the other modules. An id added
// to an earlier group therefore hides a later one. Needs m_stateMutex, which answer holds.
std::vector<std::vector<uint8_t>> DemoServer::answerUnlocked(uint16_t id, const std::vector<uint8_t>& body,
                                                             uint16_t handle, bool& claimed) {
    std::vector<std::vector<uint8_t>> out;
    if (DemoHandler handler = demoHandlerOf(id)) {
        // The call refers to the body, the account and out without owning them, so it must not be
        // kept beyond the handler.
        DemoCall call(id, body, handle, accountOf(handle), out);
        handler(call);
        return out;
    }
    auto reply = [&](uint16_t replyId, const BodyWriter& b, uint16_t result = 0) {
        out.push_back(encodeFrame(replyId, b.bytes(), handle, result));
    };
    if (answerLoginRoad(*this, m_settings, id, body, handle, out)) return out;
    if (answerHeroes(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); })) return out;
    switch (id) {
    case 20012:  // handshake: the session handle
        reply(40015, BodyWriter().u16(handle));
        break;
    case 29999:  // heartbeat
        reply(49999, BodyWriter());
        break;
    case 30002: {  // own-account login: the account, then unasked the zone list
        std::string account, password;
        BodyReader r(body);
        // Both strings must be readable and the account must match. The password is compared only
        // if the settings name one.
        const bool ok = r.str(account) && r.str(password) && account == m_settings.account &&
                        (m_settings.password.empty() || password == m_settings.password);
        if (!ok) {
            std::printf("demo-server: login refused for %s\n", account.c_str());
            out.push_back(errorReplyFrame(id, kErrorBadParameter, kLoginRefused, handle));
            break;
        }
        reply(50002, BodyWriter().i32(kAccountId).str(account));
        BodyWriter zones;
        zones.i32(kZoneId).i32(kZoneId).i32(1);
        zones.i32(kZoneId).str("演示").str("演示一区").str("127.0.0.1").i32(m_gamePort).i32(1);
        reply(50004, zones);
        break;
    }
    case 30101:  // the role in the zone
        reply(50101, BodyWriter().i32(2).i32(kRoleId).str(kRoleName));
        break;
    case 30103:  // the game server's address
        reply(50103, BodyWriter().i32(1).i32(8).str("127.0.0.1").i32(m_gamePort).i32(99));
        break;
    case 20003:  // game entry, then the player's data
        // answer judges the entry by its first frame, so this plain reply in front keeps the
        // session's role; an error reply there would undo it.
        reply(40002, BodyWriter());
        out.push_back(encodeFrame(40001, playerInfoBody(accountOf(handle), kHeroId), handle));
        out.push_back(openedFunctionsFrame(handle));
        out.push_back(tutorialOffFrame(handle));
        out.push_back(arenaGroupsFrame(handle));
        break;
    case 20401: {  // a stage battle: a sample record
        BodyWriter record;
        writeSampleBattleRecord(record, kRoleId, kRoleName);
        reply(40401, record);
        break;
    }
    default:
        // A module here that returns true leaves claimed true, so answer adds no default from the
        // message declarations even if the module queued nothing.
        if (answerShop(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); })) break;
        if (answerFormation(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); })) break;
        if (answerPackage(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); })) break;
        if (answerArena(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); })) break;
        if (answerEliteArena(id, body, kRoleId, kRoleName, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); }))
            break;
        // Each module is asked only if those before it declined. If all five do, claimed becomes
        // false and answer turns to the declared reply.
        claimed = answerCity(id, body, handle, kRoleId, out) ||
                  answerWorldMap(id, body, kRoleId, kRoleName, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); }) ||
                  answerDungeon(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); }) ||
                  answerLeague(id, body, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); }) ||
                  answerCampaign(id, body, kRoleId, kRoleName, [&](uint16_t replyId, const BodyWriter& b) { reply(replyId, b); });
        break;
    }
    return out;
}

// Returns true once both servers are up. On each failed path what was opened is closed again.
bool DemoServer::start() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0) return false;
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Bound to loopback, so only programs on this machine can connect.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(m_settings.gamePort));
    socklen_t len = sizeof addr;
    // If the settings give port 0 the system picks a free one, and getsockname reads back which it
    // was.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 8) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_gamePort = ntohs(addr.sin_port);

    m_http = std::make_unique<Http>();
    httplib::Server& s = m_http->server;
    // The routes are added before the HTTP thread starts, so no request meets a half-filled table.
    s.Get("/update", [this](const httplib::Request& req, httplib::Response& res) {
        std::printf("demo-server: update check %s\n", req.target.c_str());
        std::fflush(stdout);
        res.set_content(updateReply(), "text/plain");
    });
    s.Get(kPackagePath, [this](const httplib::Request&, httplib::Response& res) {
        std::printf("demo-server: resource package %s\n", kPackagePath);
        std::fflush(stdout);
        res.set_content(std::string(m_package.begin(), m_package.end()), "application/zip");
    });
    addBattleFiles(s);
    s.Post("/log", [](const httplib::Request& req, httplib::Response& res) {
        std::printf("demo-server: log upload of %zu bytes\n", req.body.size());
        std::fflush(stdout);
        res.set_content("ok", "text/plain");
    });
    if (m_settings.updatePort == 0) {
        m_updatePort = s.bind_to_any_port("127.0.0.1");
    } else {
        // A failed bind becomes -1, so the check below covers both ways of binding.
        m_updatePort = s.bind_to_port("127.0.0.1", m_settings.updatePort) ? m_settings.updatePort : -1;
    }
    // m_running is still false here and stop would return at once, so this path cleans up by
    // itself.
    if (m_updatePort <= 0) {
        m_http.reset();
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // Set before the threads start: the accept loop runs only while it is true, and stop does
    // nothing without it.
    m_running = true;
    m_http->thread = std::thread([this] { m_http->server.listen_after_bind(); });
    // A stop before the listener runs would be lost: wait (bounded) until it is serving.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_http->server.is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_http->server.is_running()) {
        // The accept thread doesn't exist yet; stop copes with that through its joinable check.
        stop();
        return false;
    }
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void DemoServer::stop() {
    // The exchange lets one caller through. A second stop, the destructor after a stop, or a stop
    // after a failed start returns here.
    if (!m_running.exchange(false)) return;
    std::printf("demo-server: %lu requests, %lu without a reply\n", m_requests.load(), m_unanswered.load());
    std::fflush(stdout);
    m_http->server.stop();
    if (m_http->thread.joinable()) m_http->thread.join();
    // Joined before the listening socket is closed, so the loop never polls a closed descriptor.
    // After this no new client can be added, and the lists below are complete.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    ::close(m_listenFd);
    m_listenFd = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        // Wakes a client thread that waits on its socket or is sending. The descriptor is only
        // shut down here; the client thread closes it.
        for (int fd : m_clientFds) ::shutdown(fd, SHUT_RDWR);
        // Moved out under the lock and joined after it is released: serveClient takes the same
        // mutex when it ends, so joining while holding it would deadlock.
        threads.swap(m_clientThreads);
    }
    for (auto& t : threads) t.join();
    m_http.reset();
}

void DemoServer::acceptLoop() {
    while (m_running) {
        pollfd p{m_listenFd, POLLIN, 0};
        // Wakes every 100 ms at the latest, so that a stop is noticed without a new connection.
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        uint16_t handle = m_nextHandle.fetch_add(1);
        // When the counter comes round to 0 the next number is taken, so no session has handle 0.
        if (handle == 0) handle = m_nextHandle.fetch_add(1);
        // Held until the thread is stored too. A client that leaves at once waits for the lock in
        // its cleanup and so finds its descriptor in the list.
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        m_clientFds.push_back(fd);
        m_clientThreads.emplace_back([this, fd, handle] { serveClient(fd, handle); });
    }
}

// Serves one connection until the peer leaves, sends a malformed length, can't be written to, or
// the server stops. data keeps the bytes not yet used between reads.
void DemoServer::serveClient(int fd, uint16_t handle) {
    std::vector<uint8_t> data;
    uint8_t chunk[4096];
    bool open = true;
    while (open && m_running) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // 0 means the peer closed the connection, a negative count means an error.
        if (n <= 0) break;
        data.insert(data.end(), chunk, chunk + n);
        // One read may bring several frames or part of one. With 20 bytes holding a frame of 14,
        // that frame is answered and the other 6 wait for the next read.
        while (data.size() >= kHeaderSize) {
            const uint32_t length = getLE(data.data(), 4);
            // A length below the header's 14 bytes would make the body's range run backwards, and
            // the upper limit bounds what is buffered for one frame.
            if (length < kHeaderSize || length > kMaxFrame) {  // not our protocol: drop the peer
                open = false;
                break;
            }
            if (data.size() < length) break;
            const uint16_t id = static_cast<uint16_t>(getLE(data.data() + 4, 2));
            // Copied out before the frame is erased from the buffer. A frame of exactly 14 bytes
            // gives an empty body.
            std::vector<uint8_t> body(data.begin() + kHeaderSize, data.begin() + length);
            data.erase(data.begin(), data.begin() + length);
            // answer takes and releases the state mutex itself, so a peer that reads slowly holds
            // up its own session and not the others.
            const std::vector<std::vector<uint8_t>> frames = answer(id, body, handle);
            ++m_requests;
            if (frames.empty()) ++m_unanswered;
            std::string replies;
            for (const auto& frame : frames) {
                // The id and the result are read back from the encoded header for the log line.
                replies += " " + std::to_string(getLE(frame.data() + 4, 2));
                if (const uint32_t result = getLE(frame.data() + 6, 2)) replies += "(error " + std::to_string(result) + ")";
            }
            std::printf("demo-server: session %u request %u -> reply%s\n", handle, id,
                        replies.empty() ? " none" : replies.c_str());
            for (const auto& frame : frames) {
                size_t sent = 0;
                // send may accept only part of a frame, so the rest is sent from where it stopped.
                // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal that
                // would end the process.
                while (sent < frame.size()) {
                    const ssize_t w = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
                    if (w <= 0) {
                        open = false;
                        break;
                    }
                    sent += static_cast<size_t>(w);
                }
            }
            std::fflush(stdout);
        }
    }
    // The descriptor leaves the list and is closed under one lock. Otherwise stop could shut down
    // a number that the system has already given to another socket.
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    for (auto it = m_clientFds.begin(); it != m_clientFds.end(); ++it)
        if (*it == fd) {
            m_clientFds.erase(it);
            break;
        }
    ::close(fd);
}

}  // namespace demo
