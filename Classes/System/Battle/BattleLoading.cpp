#include "System/Battle/BattleLoading.h"

#include "Config/HeroTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

engine::Scene* BattleLoading::scene() { return battleSceneWith<BattleLoading>(); }

bool BattleLoading::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    return true;
}

// First form of the loading: both sides' descriptions into the battle's loaded set, then the
// playback scene.
void BattleLoading::onEnter() {
    PlatformLayer::onEnter();
    scheduleOnce("loaded", [](float) {
        Battle* battle = Battle::getInstance();
        ConfigHeros* heroes = ConfigHeros::getInstance();
        for (const auto* side : {&battle->ownWarriors, &battle->enemyWarriors})
            for (const S_BattleWarrior& w : *side) {
                const std::string file = (heroes ? heroes->getResource(w.heroId) : std::string()) + ".xml";
                if (file.size() > 4 && !battle->loadedDescriptions.count(file)) {
                    AnimatePacker::getInstance()->loadAnimations(file.c_str());
                    battle->loadedDescriptions.insert(file);
                }
            }
        battle->changeState(kBattleStateScene, nullptr);
    }, 0.1f);
}
