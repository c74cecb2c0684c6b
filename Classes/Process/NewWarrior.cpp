#include "Process/NewWarrior.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "System/Player/Player.h"

engine::Scene* NewWarrior::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NewWarrior* layer = NewWarrior::layer()) scene->addChild(layer);
    return scene;
}

NewWarrior* NewWarrior::layer() { return engine::createAutoreleased<NewWarrior>(); }

bool NewWarrior::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateNewWarrior);
    return true;
}

void NewWarrior::confirm(int heroId) {
    Player* player = Player::getInstance();
    player->headHeroId = heroId;
    AppConnect::server()->sendNewPWarrior(player->playerId, heroId);
}
