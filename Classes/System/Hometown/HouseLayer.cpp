#include "System/Hometown/HouseLayer.h"

HouseLayer* HouseLayer::layer() { return engine::createAutoreleased<HouseLayer>(); }
void HouseLayer::upDateInfo(int flag) { (void)flag; refreshes.push_back("upDateInfo"); }
