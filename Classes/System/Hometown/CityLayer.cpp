#include "System/Hometown/CityLayer.h"

CityLayer* CityLayer::layer() { return engine::createAutoreleased<CityLayer>(); }
void CityLayer::upDateLevyData() { refreshes.push_back("upDateLevyData"); }
void CityLayer::upDateRankData() { refreshes.push_back("upDateRankData"); }
