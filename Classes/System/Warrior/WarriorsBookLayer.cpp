#include "System/Warrior/WarriorsBookLayer.h"

WarriorsBookLayer* WarriorsBookLayer::layer() { return engine::createAutoreleased<WarriorsBookLayer>(); }
