/*
 * Sizes a scene to the director's window on construction; its init adds nothing and succeeds.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

bool Scene::init() { return true; }

}  // namespace engine
