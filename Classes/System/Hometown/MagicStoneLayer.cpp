#include "System/Hometown/MagicStoneLayer.h"

MagicStoneLayer* MagicStoneLayer::layer() { return engine::createAutoreleased<MagicStoneLayer>(); }
void MagicStoneLayer::updateLevelInfo() { refreshes.push_back("updateLevelInfo"); }
