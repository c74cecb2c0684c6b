#include "Process/LogoScene.h"

LogoScene* LogoScene::create() { return engine::createAutoreleased<LogoScene>(); }

engine::Scene* LogoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}
