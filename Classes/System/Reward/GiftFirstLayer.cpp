#include "System/Reward/GiftFirstLayer.h"

GiftFirstLayer* GiftFirstLayer::layer() { return engine::createAutoreleased<GiftFirstLayer>(); }

