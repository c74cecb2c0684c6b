/*
 * Hands out an autoreleased layer without reading any layout.
 */
#include "System/Warrior/SmeltLayer.h"

SmeltLayer* SmeltLayer::layer() { return engine::createAutoreleased<SmeltLayer>(); }
