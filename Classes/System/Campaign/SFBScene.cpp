#include "System/Campaign/SFBScene.h"

#include "System/Player/Player.h"

engine::Scene* SFBScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SFBScene* layer = engine::createAutoreleased<SFBScene>()) scene->addChild(layer);
    return scene;
}

bool SFBScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateSFB);
    return true;
}
