/*
 * Runs the client against three scripted servers on the local machine and gives tests the means to
 * send, wait and compare frames. SetUp() starts the peers and points the client at the login one;
 * connectToGame() points it at the game one instead. The peers answer in their own time, so
 * sent(), expectSenders() and deliver() finish with a marker message, whose arrival shows that
 * what went before it has arrived too.
 */
#include "LoginFixture.h"

#include <thread>

#include "Network/CheckWord.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Platform/BIZInterface.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Platform/FloatingTip.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/HomeCity.h"
#include "support/RunUntil.h"
#include "engine/FileUtils.h"

namespace logintest {

void zoneRecord(BodyBuilder& b, int32_t id, const std::string& text, const std::string& name, const std::string& host,
                int32_t port, int32_t state) {
    b.i32(id).str(text).str(name).str(host).i32(port).i32(state);
}

// Nearly every field gets a value of its own, so a reader that skips or swaps one shows up: v = 3
// writes 30, v = 7 writes 70, v = 9 writes 900 and v = 21 writes 2100.
BodyBuilder playerInfoBody(int32_t playerId, const std::string& name) {
    BodyBuilder b;
    b.i32(playerId).str(name);
    for (int32_t v = 3; v <= 7; ++v) b.i32(v * 10);  // figure A, country, world map, figures B, C
    b.i32(12);                                          // level
    for (int32_t v = 9; v <= 21; ++v) b.i32(v * 100);  // rank .. the VIP figures
    b.i16(1).i32(3600).i32(-7).i32(-8);                // avoid-war state, seconds, two dropped
    b.i16(-1).i32(10005).i32(600).i32(77).i32(4242).i32(31);
    return b;
}

void LoginTest::SetUp() {
    harness::EngineTest::SetUp();
#ifdef GAME_PICTURES_DIR
    homecity::resetGame(GAME_PICTURES_DIR);
#else
    homecity::resetGame(nullptr);
#endif
    // The game's own buttons, lists and labels, as the application installs them at start.
    installWidgetKindFactories();
    // The peers must be started before their ports are read, here and in connectToGame().
    for (ScriptedPeer* peer : {&m_login, &m_zone, &m_game}) ASSERT_TRUE(peer->start());
    const std::pair<ScriptedPeer*, std::atomic<uint16_t>*> shakes[] = {
        {&m_login, &m_loginHandle}, {&m_zone, &m_zoneHandle}, {&m_game, &m_gameHandle}};
    int sessions = 0;
    for (auto [peer, handle] : shakes) {
        // The stored values are kLoginHandle - 1, + 9 and + 19, each one below the handle that the
        // peer's first handshake gives; connectToLogin() waits for kLoginHandle itself.
        handle->store(static_cast<uint16_t>(kLoginHandle + 10 * sessions++ - 1));
        homecity::answerHandshakes(*peer, *handle);
    }
    m_client = AppConnect::client();
    m_client->host = "127.0.0.1";
    m_client->port = m_login.port();
}

void LoginTest::TearDown() {
    // The client's connection goes first, while the peers still run, and the engine is taken down
    // last.
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    Packet::setResponseHandler(nullptr);
    for (ScriptedPeer* peer : {&m_login, &m_zone, &m_game}) peer->stop();
    engine::FileUtils::getInstance()->clearSearchPaths();
    harness::EngineTest::TearDown();
}

// Each try steps one frame, so the client can handle replies, then sleeps to give the peers real
// time to answer.
bool LoginTest::pumpUntil(const std::function<bool()>& done, double seconds, std::chrono::microseconds pace) {
    return support::runUntil(done, seconds, [pace] {
        harness::step(1);
        std::this_thread::sleep_for(pace);
    });
}

// Steps no frames, so it suits only conditions that come true without the client's frame loop,
// such as a frame reaching a peer.
bool LoginTest::waitUntil(const std::function<bool()>& done, double seconds) {
    return support::runUntil(done, seconds, [] {});
}

void LoginTest::stepSeconds(double seconds) { harness::step(harness::framesFor(seconds)); }

void LoginTest::connectToLogin() {
    AppConnect::server();
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == kLoginHandle; })) << "no handshake with the login server";
}

std::vector<ReceivedFrame> LoginTest::framesOf(const ScriptedPeer& peer, uint16_t id) {
    std::vector<ReceivedFrame> out;
    for (const auto& f : peer.frames())
        if (f.header.id == id) out.push_back(f);
    return out;
}

std::vector<uint16_t> LoginTest::idsOf(const ScriptedPeer& peer) {
    std::vector<uint16_t> out;
    for (const auto& f : peer.frames()) out.push_back(f.header.id);
    return out;
}

void LoginTest::expectFrame(const ReceivedFrame& frame, uint16_t id, const Bytes& body) {
    EXPECT_EQ(frame.header.id, id);
    EXPECT_EQ(frame.body, body) << "body of " << id;
    EXPECT_EQ(frame.header.length, 14u + body.size());
    EXPECT_EQ(frame.header.result, 0);
    EXPECT_EQ(frame.header.flag, 1);
    EXPECT_EQ(frame.header.handle, MessageFrame::kSentSessionHandle);
    // The check word is computed from a fixed length, not the real one: a frame with a 4-byte body
    // has header length 18 but is still checked with 14. Only id 29999 uses 18.
    const uint32_t announced = id == 29999 ? 18u : 14u;
    EXPECT_EQ(frame.header.check, checkWord(id, announced, MessageFrame::getInstance()->checkParams));
}

// Needs the client to be connected to this very peer, otherwise the wait runs out. Frames on one
// connection arrive in order, so once the marker count has grown, all earlier frames are in the
// peer's list.
void LoginTest::sendMarker(ScriptedPeer& peer) {
    const size_t before = framesOf(peer, kMarkerId).size();
    ASSERT_EQ(AppConnect::server()->sendGZoneList(), 1);
    ASSERT_TRUE(waitUntil([&] { return framesOf(peer, kMarkerId).size() > before; }))
        << "the marker did not reach this peer";
}

void LoginTest::connectToGame() {
    m_client->port = m_game.port();
    AppConnect::server();
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); })) << "no handshake with the game server";
}

Sent LoginTest::sent() {
    sendMarker(m_game);
    Sent out;
    // Markers, handshakes (20012) and 29999 frames are left out, as they are not what a test asked
    // the client to send.
    for (const ReceivedFrame& f : m_game.frames())
        if (f.header.id != kMarkerId && f.header.id != 29999 && f.header.id != 20012)
            out.emplace_back(f.header.id, f.body);
    // Emptying the list makes the next call return only newer frames.
    m_game.clearFrames();
    return out;
}

void LoginTest::deliver(const std::function<void()>& pushes) {
    pushes();
    // The number makes each text new, so an activity text left by an earlier call cannot end the
    // wait early.
    const std::string marker = "marker " + std::to_string(++m_marker);
    push(m_game, 40012, BodyBuilder().i32(0).str(marker), gameHandle());
    ASSERT_TRUE(pumpUntil([&] { return Player::getInstance()->activityText == marker; }));
}

int LoginTest::sdkLoginsLogged() {
    int n = 0;
    for (const std::string& line : engine::LogRecorder::logLines()) n += line == "loginGameJNI......";
    return n;
}

std::vector<std::string> LoginTest::tipsOn(engine::Node* node) {
    std::vector<std::string> out;
    for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; })) {
        std::string t;
        if (n->nodeText(t)) out.push_back(t);
    }
    return out;
}

void LoginTest::push(ScriptedPeer& peer, uint16_t id, const BodyBuilder& body, uint16_t handle, uint16_t result) {
    ASSERT_TRUE(peer.send(id, body, handle, result)) << "push " << id;
}

}  // namespace logintest

namespace logintest {

// Sends every case before checking any, so one marker covers them all. The ids must differ from
// each other and from the marker's, and must not already be in the peer's list, because exactly
// one frame per id is accepted.
void LoginTest::expectSenders(const std::vector<SenderCase>& cases) {
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.send(), 1);
    }
    sendMarker(m_game);
    std::vector<uint16_t> expected;
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frames = framesOf(m_game, c.id);
        ASSERT_EQ(frames.size(), 1u);
        expectFrame(frames[0], c.id, c.body);
        expected.push_back(c.id);
    }
    // Keeps only the expected ids, in order of arrival: for cases A and B, a list of 20012, A, B,
    // marker becomes A, B and passes, while B before A fails.
    std::vector<uint16_t> sent;
    for (uint16_t id : idsOf(m_game))
        for (uint16_t want : expected)
            if (id == want) sent.push_back(id);
    EXPECT_EQ(sent, expected);
}

}  // namespace logintest
