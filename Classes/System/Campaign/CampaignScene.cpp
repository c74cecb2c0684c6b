#include "System/Campaign/CampaignScene.h"

#include "System/Player/Player.h"

engine::Scene* CampaignScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CampaignScene* layer = engine::createAutoreleased<CampaignScene>()) scene->addChild(layer);
    return scene;
}

bool CampaignScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateCampaign);
    return true;
}
