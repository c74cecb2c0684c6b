#include "Process/LoginScene.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"

engine::Scene* LoginScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginScene* layer = LoginScene::layer()) scene->addChild(layer);
    return scene;
}

LoginScene* LoginScene::layer() { return engine::createAutoreleased<LoginScene>(); }

bool LoginScene::init() {
    if (!PlatformLayer::init()) return false;
    m_state = kLoginStateStart;
    Player::getInstance()->setGameState(kGameStateLogin);
    return true;
}

void LoginScene::checkPlayer(float) {
    const User* user = User::getInstance();
    AppConnect::server()->sendGetPlayer(user->accountId, user->currentZoneId, 30101);
}

void LoginScene::enterGame(float) { enterGameStep(); }

void LoginScene::saveUser() { User::getInstance()->saveRememberedAccount(); }

void enterGameStep() {
    Player* player = Player::getInstance();
    player->logInfo();
    AppConnect::server()->sendEnterGame(player->playerId, player->name);
}
