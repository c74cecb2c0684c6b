#include "System/Reward/GiftFirstLayer.h"

GiftFirstLayer* GiftFirstLayer::layer() { return engine::createAutoreleased<GiftFirstLayer>(); }
void GiftFirstLayer::updateInfo(bool noState) { updates.push_back(noState); }
