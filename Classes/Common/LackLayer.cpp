#include "Common/LackLayer.h"

#include "System/Player/Player.h"

LackLayer* LackLayer::layer() { return engine::createAutoreleased<LackLayer>(); }

bool LackLayer::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->lackPanelOpen = 1;
    return true;
}

LackLayer::~LackLayer() { Player::getInstance()->lackPanelOpen = 0; }
