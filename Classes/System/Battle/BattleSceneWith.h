#pragma once
// A scene holding one new layer of the given class: how the battle's screens are opened.
#include "engine/Scene.h"

template <class T>
engine::Scene* battleSceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = engine::createAutoreleased<T>()) scene->addChild(layer);
    return scene;
}
