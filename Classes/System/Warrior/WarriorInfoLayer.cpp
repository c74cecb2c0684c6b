#include "System/Warrior/WarriorInfoLayer.h"

WarriorInfoLayer* WarriorInfoLayer::layer() { return engine::createAutoreleased<WarriorInfoLayer>(); }
