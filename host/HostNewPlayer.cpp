/*
 * Calls the first-hero layer's enter handler when that layer is in front, and remembers the layer
 * so that polling on every frame does not confirm it twice.
 */
#include "HostNewPlayer.h"

#include "Process/NewWarrior.h"
#include "engine/Director.h"
#include "engine/Log.h"

bool confirmFirstHeroIfShown() {
    static NewWarrior* s_confirmed = nullptr;
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    auto* first = s && s->childrenCount() ? dynamic_cast<NewWarrior*>(s->getChildren().front()) : nullptr;
    if (!first || first == s_confirmed) return false;
    s_confirmed = first;
    engine::log("road: confirming the first hero %d", first->chosenHeroId());
    first->onEnterGame(nullptr, 0);
    return true;
}
