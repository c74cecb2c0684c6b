#include "System/Warrior/PracticeLayer.h"

PracticeLayer* PracticeLayer::create() { return engine::createAutoreleased<PracticeLayer>(); }
