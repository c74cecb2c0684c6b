#include "Process/LoginScene.h"

#include "System/Player/Player.h"

engine::Scene* LoginScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginScene* layer = LoginScene::layer()) scene->addChild(layer);
    return scene;
}

LoginScene* LoginScene::layer() { return engine::createAutoreleased<LoginScene>(); }

bool LoginScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateLogin);
    return true;
}
