#include "System/League/LeagueWarLayer.h"

#include "System/Player/Player.h"

engine::Scene* LeagueWarLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LeagueWarLayer* layer = engine::createAutoreleased<LeagueWarLayer>()) scene->addChild(layer);
    return scene;
}

bool LeagueWarLayer::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateLeagueWar);
    return true;
}
