#include "System/Warrior/RebirthLayer.h"

RebirthLayer* RebirthLayer::layer() { return engine::createAutoreleased<RebirthLayer>(); }
void RebirthLayer::refreshBadgeCount() { ++badgeRefreshes; }
