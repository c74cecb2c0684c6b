#include "HomeCity.h"

#include <memory>

#include "Common/MainUINewLayer.h"
#include "Common/UnlockInfo.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/ClientConnect.h"
#include "Network/Packet.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/FileUtils.h"
#include "support/EngineHarness.h"
#include "support/RunUntil.h"

namespace homecity {

void resetGame(const char* picturesDir) {
    // The screens and the dialogs the handlers open read the layouts and tables.
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    if (picturesDir) engine::FileUtils::getInstance()->addSearchPath(picturesDir);
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    Packet::setResponseHandler(nullptr);
    Player* player = Player::getInstance();
    player->reset();
    player->init();
    player->tutorialsOn = 0;
    User* user = User::getInstance();
    user->reset();
    user->setGameZones({}, 0);
    user->accountId = 0;
    user->accountName.clear();
    user->password.clear();
    // Shared messages that collect pushes start empty.
    PacketOpenedFunc::getInstance()->init();
    PacketServerTip::getInstance()->tips.clear();
    BIZInterface::getInstance()->logOffs = 0;
}

void answerHandshakes(testpeer::ScriptedPeer& peer, std::atomic<uint16_t>& handle) {
    // One handle per connection: a request made before the first reply asks for a second
    // handshake on the same connection, which names the same session.
    // (The peer runs a copy of the responder: the connection last given a handle is shared.)
    auto shaken = std::make_shared<unsigned>(0);
    peer.onFrame(20012, [&handle, shaken](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        if (p.connections() != *shaken) {
            *shaken = p.connections();
            handle.store(static_cast<uint16_t>(handle.load() + 1));
        }
        const uint16_t h = handle.load();
        p.send(40015, testpeer::BodyBuilder().u16(h), h);
    });
}

void preparePlayer(int32_t playerId) {
    BuildingListInfo::destroyInstance();
    UnlockInfo::getInstance()->resetData();
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    Player* p = Player::getInstance();
    p->playerId = playerId;
    p->missionCheckPending = 0;
    p->openedFunctions.clear();
    p->activityButtonFlag = 0;
}

bool openHome(S_HomeScreen& out) {
    out = S_HomeScreen{};
    out.home = HometownScene::layer();
    if (!out.home) return false;
    harness::runScene(out.home);
    out.hud = dynamic_cast<HomeUINewLayer*>(out.home->getChildByTag(kTagHomeUINewLayer));
    if (!out.hud) return false;
    out.bar = dynamic_cast<MainUINewLayer*>(out.hud->getChildByTag(kTagMainUINewLayer));
    if (!out.bar) return false;
    // A reply that arrives meanwhile may replace the scene (programs that flood the client).
    out.home->retain();
    harness::step(harness::framesFor(0.6));
    const bool shown = out.home->getParent() && out.home->getParent() == harness::runningScene();
    out.home->release();
    if (!shown) out = S_HomeScreen{};
    return shown;
}

void settle(HometownScene* home) {
    home->awaitingReply = false;
    home->hideLoading(0);
    home->ready = true;
}

const char* enterOnPeer(testpeer::ScriptedPeer& game, int32_t playerId, S_HomeScreen& out) {
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    BIZInterface::getInstance()->defaultLoginServer = AppClient::kDefaultLoginHost;
    preparePlayer(playerId);
    // The default login address stands for the detected one, here the scripted server.
    AppConnect::client()->setDetectioned("127.0.0.1", game.port());
    AppConnect::server();
    const bool shaken = support::runUntil([] { return ClientConnect::getInstance()->sessionHandle() != -1; }, 15.0,
                                          [] { harness::step(1); });
    if (!shaken) return "no handshake with the scripted game server";
    if (!openHome(out)) return "the home screen did not open";
    settle(out.home);
    return nullptr;
}

}  // namespace homecity
