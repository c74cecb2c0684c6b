#include "Process/NewName.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"

engine::Scene* NewName::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NewName* layer = NewName::layer()) scene->addChild(layer);
    return scene;
}

NewName* NewName::layer() { return engine::createAutoreleased<NewName>(); }

bool NewName::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateNewName);
    return true;
}

void NewName::createConfirm(float) {
    if (Player::getInstance()->hasRole) {
        AppConnect::server()->sendGSInfo();
        return;
    }
    const User* user = User::getInstance();
    AppConnect::server()->sendCreatePlayer(user->accountId, user->accountName, typedName, 0, user->currentZoneId);
}

void NewName::createNewPlayer(float) {
    const Player* player = Player::getInstance();
    AppConnect::server()->sendNewPName(player->playerId, player->name);
}

void NewName::enterGame(float) { enterGameStep(); }

void NewName::showPlayerInfo(int roleCount, const std::string& roleName, const std::vector<S_RoleInfo>& roles) {
    shownRoleCount = roleCount;
    if (roleCount > 1) {
        shownRoles = roles;
        return;
    }
    shownName = roleName;
    nameEditable = roleCount < 1;
}
