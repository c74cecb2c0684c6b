#include "System/Package/PackageLayer.h"

#include "Platform/NodeHelpers.h"
#include "engine/Director.h"

PackageLayer* PackageLayer::create() { return engine::createAutoreleased<PackageLayer>(); }

PackageLayer::~PackageLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

void PackageLayer::updatePackage() { refreshes.push_back("updatePackage"); }

void PackageLayer::setCurrGridIndex(int index) {
    currGridIndex = index;
    refreshes.push_back("setCurrGridIndex");
}

void PackageLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

bool PackageLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }
