#include "System/Warrior/WarriorInfoLayer.h"

WarriorInfoLayer* WarriorInfoLayer::layer() { return engine::createAutoreleased<WarriorInfoLayer>(); }
void WarriorInfoLayer::setState(int page) { shownPages.push_back(page); }
