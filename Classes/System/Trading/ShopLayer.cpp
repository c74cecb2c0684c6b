#include "System/Trading/ShopLayer.h"

ShopLayer* ShopLayer::layer() { return engine::createAutoreleased<ShopLayer>(); }
void ShopLayer::updatePlayerInfo() { refreshes.push_back("updatePlayerInfo"); }
