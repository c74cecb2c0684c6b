#include "Process/TransitionScene.h"

engine::Scene* TransitionScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<TransitionScene>()) scene->addChild(layer);
    return scene;
}
