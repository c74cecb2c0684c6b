#include "System/Hometown/GemPacketLayer.h"

GemPacketLayer* GemPacketLayer::create() { return engine::createAutoreleased<GemPacketLayer>(); }
void GemPacketLayer::updatePackage() { ++updateCount; }
