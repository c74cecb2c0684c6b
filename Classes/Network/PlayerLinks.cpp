// What the player model calls in the connection, the platform and the screens, installed once when
// the client side is created.
#include "Network/PlayerLinks.h"

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Platform/BIZInterface.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "Process/LoginScene.h"
#include "Process/NewWarrior.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"

void installPlayerLinks() {
    S_PlayerLinks& l = Player::links();
    l.sendWarriorList = [](int playerId) { AppConnect::server()->sendWarriorList(playerId); };
    l.sendGetPack = [] { AppConnect::server()->sendGetPack(); };
    l.sendWarriorEquiment = [] { AppConnect::server()->sendWarriorEquiment(); };
    l.sendPVPEmailCount = [] { AppConnect::server()->sendPVPEmailCount(); };
    l.sendTipAdventure = [] { AppConnect::server()->sendTipAdventure(); };
    l.stopProcess = [] { AppConnect::stopProcess(); };
    l.resumeProcess = [] { AppConnect::resumeProcess(); };
    l.setOnline = [](bool on) { AppConnect::client()->online = on ? 1 : 0; };
    l.reconnect = [](const std::string& host, int port, bool forced) {
        AppConnect::client()->reconnect(host, port, forced);
    };
    l.defaultLoginServer = [] { return std::string(AppClient::kDefaultLoginHost); };
    l.ignoreTouches = [](bool ignore, float seconds, bool flag) {
        PlatformServices::ignorInteractionEvents(ignore, seconds, flag);
    };
    l.logOffPlatform = [] { BIZInterface::getInstance()->logOffPlatform(); };
    l.writeLogFile = [](const std::string& line) { PlatformServices::logFile(line); };
    l.newWarriorScene = [] { return NewWarrior::scene(); };
    l.hometownScene = [] { return HometownScene::scene(); };
    l.loginScene = [] { return LoginScene::scene(); };
    l.hideLoading = [](engine::Node* layer) {
        if (auto* indicator = LoadingIndicator::of(layer)) indicator->hideLoading(0);
    };
    l.setAcceptTouch = [](engine::Node* layer, bool accept) { TouchSwitch::setAcceptTouch(layer, accept, true); };
}
