#include "System/Reward/GiftLayer.h"

GiftLayer* GiftLayer::layer() { return engine::createAutoreleased<GiftLayer>(); }
void GiftLayer::updateGiftFirst() { ++giftFirstUpdates; }
