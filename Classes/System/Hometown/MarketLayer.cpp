#include "System/Hometown/MarketLayer.h"

MarketLayer* MarketLayer::layer() { return engine::createAutoreleased<MarketLayer>(); }
void MarketLayer::upDateInfo(int flag) { (void)flag; refreshes.push_back("upDateInfo"); }
