#include "System/Hometown/PubLayer.h"

PubLayer* PubLayer::layer() { return engine::createAutoreleased<PubLayer>(); }
void PubLayer::updateSilverCoin() { refreshes.push_back("updateSilverCoin"); }
