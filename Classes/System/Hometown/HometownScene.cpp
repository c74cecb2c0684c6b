#include "System/Hometown/HometownScene.h"

#include "System/Player/Player.h"

engine::Scene* HometownScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HometownScene* layer = HometownScene::layer()) scene->addChild(layer);
    return scene;
}

HometownScene* HometownScene::layer() { return engine::createAutoreleased<HometownScene>(); }

bool HometownScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateHometown);
    return true;
}

void HometownScene::toGetCoolQueue(int errorCode) { lastErrorCode = errorCode; }
void HometownScene::clearCoolQueue() { ++clearCoolQueueCount; }
