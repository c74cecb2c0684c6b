#include "DemoLoginRoad.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "DemoProtocol.h"
#include "DemoRequests.h"
#include "DemoServer.h"

namespace demo {

namespace {

constexpr int32_t kChannel = 12;
constexpr int32_t kNewAccountId = 7002;
constexpr const char* kNewAccountName = "newbie";
constexpr int32_t kNewRoleId = 80002;
constexpr int32_t kZoneId = 1;
// The zone the new account played in last; the list no longer offers it.
constexpr int32_t kOldZoneId = 2;
constexpr int32_t kNoRole = 1;

// The little-endian fields of a request body in order; false once the body runs short.
class FieldReader {
public:
    explicit FieldReader(const std::vector<uint8_t>& body) : m_body(body) {}
    bool i32(int32_t& out) {
        if (m_at + 4 > m_body.size()) return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_body[m_at + i]) << (8 * i);
        m_at += 4;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool str(std::string& out) {
        if (m_at + 2 > m_body.size()) return false;
        const size_t n = m_body[m_at] | (static_cast<size_t>(m_body[m_at + 1]) << 8);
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

void zoneRecord(BodyWriter& b, int32_t id, const std::string& name, int port) {
    b.i32(id).str("演示").str(name).str("127.0.0.1").i32(port).i32(1);
}

// The name the new role was given, for its later pushes (connections run on their own threads).
std::mutex g_nameMutex;
std::string g_newRoleName;

void rememberName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_nameMutex);
    g_newRoleName = name;
}

std::string rememberedName() {
    std::lock_guard<std::mutex> lock(g_nameMutex);
    return g_newRoleName;
}

// A fresh role's player-info push: level 1, the head hero once chosen (0 before).
BodyWriter newPlayerInfo(int32_t roleId, const std::string& name, int32_t headHeroId = 0) {
    BodyWriter b;
    b.i32(roleId).str(name);
    b.i32(1).i32(1).i32(1).i32(0).i32(0);  // figure A, country, world map, figures B and C
    b.i32(1);                              // level
    const int32_t figures[13] = {0, 0, 1000, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0};  // rank .. VIP figures
    for (int32_t v : figures) b.i32(v);
    b.i16(0).i32(0).i32(0).i32(0);  // avoid-war state and seconds, two unused
    b.i16(100).i32(headHeroId).i32(0).i32(0).i32(0).i32(0);
    return b;
}

BodyWriter ownLoginBody(const S_DemoSettings& settings) {
    return BodyWriter().str(settings.account).str(settings.password);
}

}  // namespace

bool answerLoginRoad(DemoServer& server, const S_DemoSettings& settings, uint16_t id,
                     const std::vector<uint8_t>& body, uint16_t handle, std::vector<std::vector<uint8_t>>& out) {
    auto reply = [&](uint16_t replyId, const BodyWriter& b, uint16_t result = 0) {
        out.push_back(encodeFrame(replyId, b.bytes(), handle, result));
    };
    FieldReader r(body);
    switch (id) {
    case 30007: {  // SDK check: the SDK's user id stands for the account (never printed)
        int32_t channel = 0, userId = 0;
        std::string text;
        if (!r.i32(channel) || !r.i32(userId) || !r.str(text) || channel != kChannel ||
            text != std::to_string(userId)) {
            std::printf("demo-server: malformed SDK login refused\n");
            out.push_back(errorReplyFrame(id, kErrorBadParameter, "登录验证失败", handle));
            return true;
        }
        if (userId == settings.sdkUserId) {
            // The demo account, answered as its own login would be.
            for (auto& frame : server.answer(30002, ownLoginBody(settings).bytes(), handle)) out.push_back(frame);
            return true;
        }
        if (userId == settings.newPlayerSdkUserId) {
            reply(50002, BodyWriter().i32(kNewAccountId).str(kNewAccountName));
            BodyWriter last;
            zoneRecord(last, kOldZoneId, "演示旧区", server.gamePort());
            reply(50006, last);
            BodyWriter zones;
            zones.i32(kZoneId).i32(kZoneId).i32(1);
            zoneRecord(zones, kZoneId, "演示一区", server.gamePort());
            reply(50004, zones);
            return true;
        }
        std::printf("demo-server: SDK login refused for an unknown user\n");
        out.push_back(errorReplyFrame(id, kErrorBadParameter, "登录验证失败", handle));
        return true;
    }
    case 30101: {  // the new account has no role in the zone
        int32_t accountId = 0;
        if (!r.i32(accountId) || accountId != kNewAccountId) return false;
        reply(50101, BodyWriter().i32(kNoRole));
        return true;
    }
    case 30004: {  // the zone the new role is made in, recorded; the short reply names it
        std::string account;
        int32_t zone = 0;
        if (!r.str(account) || !r.i32(zone) || account != kNewAccountName) return false;
        reply(50005, BodyWriter().i32(zone));
        return true;
    }
    case 30102: {  // role creation
        int32_t accountId = 0, flag = 0;
        std::string accountName, roleName;
        if (!r.i32(accountId) || !r.str(accountName) || !r.i32(flag) || !r.str(roleName) || accountId != kNewAccountId)
            return false;
        reply(50102, BodyWriter().i32(kNewRoleId).str("ok"));
        return true;
    }
    case 20001: {  // the new role's name: its player data, which opens the first-hero scene
        int32_t playerId = 0;
        std::string name;
        if (!r.i32(playerId) || !r.str(name) || playerId != kNewRoleId) {
            out.push_back(errorReplyFrame(id, kErrorBadParameter, "", handle));
            return true;
        }
        rememberName(name);
        reply(40001, newPlayerInfo(kNewRoleId, name));
        return true;
    }
    case 20002: {  // the new role's first hero: the game entry, then its data with that head hero
        int32_t playerId = 0, heroId = 0;
        if (!r.i32(playerId) || !r.i32(heroId) || playerId != kNewRoleId) {
            out.push_back(errorReplyFrame(id, kErrorBadParameter, "", handle));
            return true;
        }
        reply(40002, BodyWriter());
        reply(40001, newPlayerInfo(kNewRoleId, rememberedName(), heroId));
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
