// What the player model calls in the request senders, the channel SDK bridge and the screens,
// installed once when the client side is created (the model starts with the connection and platform
// operations itself).
#include "Network/PlayerLinks.h"

#include "Network/AppServerLogin.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformServices.h"
#include "Process/LoginScene.h"
#include "Process/NewWarrior.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Player/Player.h"

// Writes into the table that Player::links() returns by reference. The lambdas capture nothing and
// fetch their singleton or scene when called, so installing them creates none of those objects.
void installPlayerLinks() {
    S_PlayerLinks& l = Player::links();
    l.sendWarriorList = [](int playerId) { LoginRequests::get()->sendWarriorList(playerId); };
    l.sendGetPack = [] { LoginRequests::get()->sendGetPack(); };
    l.sendWarriorEquiment = [] { LoginRequests::get()->sendWarriorEquiment(); };
    l.sendPVPEmailCount = [] { LoginRequests::get()->sendPVPEmailCount(); };
    l.sendTipAdventure = [] { LoginRequests::get()->sendTipAdventure(); };
    l.reconnect = [](const std::string& host, int port, bool forced) {
        AppConnect::session()->reconnect(host, port, forced);
    };
    l.logOffPlatform = [] { BIZInterface::getInstance()->logOffPlatform(); };
    l.defaultLoginServer = [] { return BIZInterface::getInstance()->defaultLoginServer; };
    l.newWarriorScene = [] { return NewWarrior::scene(); };
    l.hometownScene = [] { return HometownScene::scene(); };
    // A null layer or one of another class makes the cast null, and the call does nothing.
    l.getCoolQueueId = [](engine::Node* layer, int queueId) {
        if (auto* home = dynamic_cast<HometownScene*>(layer)) home->getCoolQueueId(queueId);
    };
    l.loginScene = [] { return LoginScene::scene(); };
    // Gets the same table, so any field it sets that is also set above takes its value from there.
    installWorldMapLinks(l);
    // Gives 0 when the panel is null or is not a TrainingLayer.
    l.trainingQueueId = [](engine::Node* panel) {
        auto* training = dynamic_cast<TrainingLayer*>(panel);
        return training ? training->getCurrQueueId() : 0;
    };
    // The return type is spelled out so the panel leaves as a plain Node*, the form
    // updateQueuePanel takes back and casts.
    l.createQueuePanel = []() -> engine::Node* { return StateArrayLayer::layer(); };
    l.updateQueuePanel = [](engine::Node* panel) {
        if (auto* list = dynamic_cast<StateArrayLayer*>(panel)) list->updatePanelInfo();
    };
}
