/*
 * Hands out an autoreleased layer, which the caller must attach or retain.
 */
#include "System/Warrior/ReplaceLayer.h"

ReplaceLayer* ReplaceLayer::create() { return engine::createAutoreleased<ReplaceLayer>(); }
