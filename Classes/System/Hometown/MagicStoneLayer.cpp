#include "System/Hometown/MagicStoneLayer.h"

MagicStoneLayer* MagicStoneLayer::layer() { return engine::createAutoreleased<MagicStoneLayer>(); }
void MagicStoneLayer::updateLevelInfo() { refreshes.push_back("updateLevelInfo"); }
void MagicStoneLayer::display(bool show) { refreshes.push_back(show ? "display 1" : "display 0"); }
void MagicStoneLayer::updateInfoHeroSeats() { refreshes.push_back("updateInfoHeroSeats"); }
