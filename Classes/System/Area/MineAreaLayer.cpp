#include "System/Area/MineAreaLayer.h"

MineAreaLayer* MineAreaLayer::layer() { return engine::createAutoreleased<MineAreaLayer>(); }
