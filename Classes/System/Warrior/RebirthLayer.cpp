#include "System/Warrior/RebirthLayer.h"

RebirthLayer* RebirthLayer::create() { return engine::createAutoreleased<RebirthLayer>(); }
void RebirthLayer::refreshBadgeCount() { ++badgeRefreshes; }
