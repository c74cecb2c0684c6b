// Every registered reply and push through the real frame parser and dispatcher while the home city
// is on screen. Once: the shipped layouts and tables, the player of the home screen connected to a
// scripted game server on 127.0.0.1 (it answers the handshake and takes every request), the home
// scene with its HUD and menu bar. Per input: its first two bytes pick the registered id (as the
// protocol target picks its reader), the rest is the body of one frame under the session's handle;
// on about one input in four (by the body's bytes) one of the panels the handlers refresh is open
// first; then a few frames of the clock run, the last ones a second long so countdowns and
// per-second timers tick. Afterwards the panels and dialogs are closed and the session and the home
// scene restored, so each input meets the same city.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "Common/LackLayer.h"
#include "Common/TipsSmall.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/MessageFrame.h"
#include "Network/SocketInputStream.h"
#include "Protocol/Session/SessionMessages.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/FriendInviteLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/Mission/MissionLayer.h"
#include "System/OfficalActivity/OfficalLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Player/User.h"
#include "System/Rank/RankLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "RegisteredIds.h"
#include "support/EngineHarness.h"
#include "support/HomeCity.h"
#include "support/ScriptedPeer.h"

namespace {

constexpr int32_t kPlayer = 4711;
constexpr uint16_t kFirstHandle = 31;

// The login reply naming the game servers moves the connection to the first address it names; a
// fuzzed one names any host of the world, so it stays out (the flood soak covers its session change
// against its own peer).
bool leftOut(uint16_t id) { return id == 50103; }

struct S_Panel {
    int tag;
    int z;
    std::function<engine::Node*()> make;
};

// Panels the handlers look for and refresh when they are open, made as the game makes them.
const std::vector<S_Panel>& panels() {
    static const std::vector<S_Panel> all = {
        {kTagMarketLayer, 10, [] { return MarketLayer::layer(); }},
        {kTagEmbattleLayer, EmbattleLayer::kZScreen, [] { return EmbattleLayer::layer(); }},
        {kTagCityLayer, 10, [] { return CityLayer::layer(); }},
        {kTagHouseLayer, 10, [] { return HouseLayer::layer(); }},
        {kTagMagicStoneLayer, 10, [] { return MagicStoneLayer::layer(); }},
        {kTagSmeltLayer, 10, [] { return SmeltLayer::layer(); }},
        {kTagForgeLayer, 10, [] { return ForgeLayer::layer(); }},
        {kTagCollegeLayer, 10, [] { return CollegeLayer::layer(); }},
        {kTagLabLayer, 10, [] { return LabLayer::layer(); }},
        {kTagPubLayer, 10, [] { return PubLayer::layer(); }},
        {kTagTrainingLayer, 10, [] { return TrainingLayer::layer(); }},
        {kTagStateArrayLayer, 10, [] { return StateArrayLayer::layer(); }},
        {kTagMissionLayer, 10, [] { return MissionLayer::layer(); }},
        {kTagEmailLayer, 10, [] { return EmailLayer::layer(); }},
        {kTagRankLayer, 10, [] { return RankLayer::layer(); }},
        {kTagFriendInviteLayer, 10, [] { return FriendInviteLayer::layer(); }},
        {kTagOfficalLayer, 10, [] { return OfficalLayer::layer(); }},
        {kTagPlayerInfoLayer, 10, [] { return PlayerInfoLayer::layer(); }},
        {kTagLackLayer, 10, [] { return LackLayer::layer(); }},
        {kTagTipsSmall, 10, [] { return TipsSmall::layer(); }},
    };
    return all;
}

// The panel an input opens first, if any: a sum of the body's bytes picks one on about one input in
// four, so a seed keeps its exact body and mutations of any byte reach every panel.
const S_Panel* panelOf(const uint8_t* body, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = sum * 31u + body[i];
    const size_t n = panels().size();
    const size_t pick = sum % (4 * n);
    return pick < n ? &panels()[pick] : nullptr;
}

class City {
public:
    City() {
        engine::LogRecorder::setEcho(false);
        m_ring.init();
        harness::resetEngine();
        homecity::resetGame(GAME_PICTURES_DIR);
        if (!m_game.start()) fail("the scripted game server did not start");
        m_handle = kFirstHandle - 1;
        homecity::answerHandshakes(m_game, m_handle);
        // Heartbeats stay answered, so no request is ever refused for a silent server.
        m_game.onFrame(29999, [](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame& f) {
            p.send(29999, testpeer::BodyBuilder(), f.header.handle);
        });
        enter();
    }

    void deliver(uint16_t id, const uint8_t* body, size_t size) {
        MessageFrame* frame = MessageFrame::getInstance();
        const std::vector<uint8_t> bytes = testpeer::encodeFrame(
            id, std::vector<uint8_t>(body, body + size), static_cast<uint16_t>(frame->sessionHandle));
        m_ring.reset();
        m_ring.store(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
        frame->processPacket(&m_ring, &AppConnect::processing);
    }

    void open(const S_Panel& panel) {
        if (m_home->getChildByTag(panel.tag)) return;
        if (engine::Node* made = panel.make()) m_home->addChild(made, panel.z, panel.tag);
    }

    // Two frames at the director's interval, then three of a second each.
    static void run() {
        harness::step(2);
        harness::stepDt(1.05, 3);
    }

    // Back to the city as the last input found it: dialogs and panels closed, the player in the home
    // city, the session on the scripted server.
    void reset() {
        AppConnect::resumeProcess();
        engine::Director* director = harness::director();
        director->setTimeScale(1.0f);
        director->setAnimationInterval(harness::kFrame);
        if (director->getPendingScene()) harness::step(1);
        const bool homeShown = harness::runningScene() == m_scene && m_home->getParent() == m_scene;
        if (homeShown) {
            closeAdded(m_scene, m_sceneChildren);
            closeAdded(m_home, m_homeChildren);
        }
        Player* player = Player::getInstance();
        player->gameState = m_state;
        player->playerId = kPlayer;
        User::getInstance()->setGameZones({}, 0);
        AppClient* client = AppConnect::client();
        client->online = 0;
        client->reconnectCount = 0;
        MessageFrame::getInstance()->heartbeatDelay = 0;
        ClientConnect* connection = ClientConnect::getInstance();
        const bool onServer = connection->connected() && !connection->lostNotified &&
                              connection->sessionHandle() != -1 && client->port == m_game.port() &&
                              client->host == "127.0.0.1";
        if (!onServer)
            enter();
        else if (!homeShown)
            showHome();
        m_game.clearFrames();
        PacketServerTip::getInstance()->tips.clear();
        engine::MainQueue::clear();
        engine::LogRecorder::clear();
    }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "handler_fuzz: %s\n", what);
        std::abort();
    }

    static void closeAdded(engine::Node* parent, const std::set<engine::Node*>& kept) {
        std::vector<engine::Node*> added;
        for (engine::Node* child : parent->getChildren())
            if (!kept.count(child)) added.push_back(child);
        for (engine::Node* child : added) child->removeFromParent();
    }

    static std::set<engine::Node*> childrenOf(engine::Node* node) {
        std::set<engine::Node*> out;
        for (engine::Node* child : node->getChildren()) out.insert(child);
        return out;
    }

    // The road into the home city on a fresh engine (the session is gone).
    void enter() {
        forgetHome();
        harness::resetEngine();
        homecity::S_HomeScreen screen;
        if (const char* failed = homecity::enterOnPeer(m_game, kPlayer, screen)) fail(failed);
        keepHome(screen);
    }

    // A new home scene on the session that is still up (a reply replaced the scene).
    void showHome() {
        forgetHome();
        homecity::S_HomeScreen screen;
        if (!homecity::openHome(screen)) fail("the home screen did not open again");
        homecity::settle(screen.home);
        keepHome(screen);
    }

    void forgetHome() {
        if (m_scene) m_scene->release();
        m_scene = nullptr;
        m_home = nullptr;
    }

    void keepHome(const homecity::S_HomeScreen& screen) {
        m_home = screen.home;
        m_scene = harness::runningScene();
        m_scene->retain();
        m_state = Player::getInstance()->gameState;
        m_sceneChildren = childrenOf(m_scene);
        m_homeChildren = childrenOf(m_home);
    }

    testpeer::ScriptedPeer m_game;
    std::atomic<uint16_t> m_handle{0};
    SocketInputStream m_ring;
    engine::Scene* m_scene = nullptr;
    HometownScene* m_home = nullptr;
    E_GameState m_state = kGameStateNone;
    std::set<engine::Node*> m_sceneChildren;
    std::set<engine::Node*> m_homeChildren;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static City* city = new City();
    if (size < 2 || size - 2 >= SocketInputStream::kDefaultCapacity - 64) return 0;
    const uint16_t id = fuzzids::chosenId(data);
    if (leftOut(id)) return 0;
    if (const S_Panel* panel = panelOf(data + 2, size - 2)) city->open(*panel);
    city->deliver(id, data + 2, size - 2);
    City::run();
    city->reset();
    return 0;
}
