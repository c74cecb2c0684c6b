/*
 * Shows a layout on a plain layer that binds no members and resolves no selectors, records whether
 * the last touch was a tap, and can strip the layer's children through toNext.
 */
#include "Process/DebugScene.h"

#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "engine/Action.h"
#include "engine/Director.h"

DebugScene* DebugScene::create() { return engine::createAutoreleased<DebugScene>(); }

DebugScene* DebugScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<DebugScene>(kLoaderName);
    // readAs is given the loader name registered just above, so registration has to come first; a
    // root of another type makes the cast, and so the result, null.
    return dynamic_cast<DebugScene*>(engine::LayoutReader::readAs(kLayoutFile, kLoaderName));
}

engine::Scene* DebugScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (DebugScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool DebugScene::init() {
    if (!PlatformLayer::init()) return false;
    lastTouchWasTap = false;
    setTouchEnabled(true);
    return true;
}

bool DebugScene::bindMember(const std::string&, engine::Node*) { return false; }

engine::ControlHandler DebugScene::resolveSelector(const std::string&) { return {}; }

void DebugScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {}

void DebugScene::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool DebugScene::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void DebugScene::onTouchMoved(engine::Touch*) {}

void DebugScene::onTouchEnded(engine::Touch* touch) { lastTouchWasTap = TapRule::isTouchUpEnable(touch); }

void DebugScene::toNext(float) {
    // Later children move down after a removal, so repeated calls strip the layer until only child
    // 0 is left: three children take two calls.
    if (childrenCount() < 2) return;
    removeChild(childAt(1), true);
}
