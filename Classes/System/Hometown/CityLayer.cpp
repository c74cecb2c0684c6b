#include "System/Hometown/CityLayer.h"

CityLayer* CityLayer::layer() { return engine::createAutoreleased<CityLayer>(); }
void CityLayer::upDateRankData() { refreshes.push_back("upDateRankData"); }
void CityLayer::sendCancelAvoid() { refreshes.push_back("sendCancelAvoid"); }
void CityLayer::sendAddTime() { refreshes.push_back("sendAddTime"); }
