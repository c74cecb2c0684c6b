#include "System/Hometown/CollegeLayer.h"

CollegeLayer* CollegeLayer::layer() { return engine::createAutoreleased<CollegeLayer>(); }
void CollegeLayer::updateStateData(int flag) { (void)flag; refreshes.push_back("updateStateData"); }
void CollegeLayer::updateSilverCoin() { refreshes.push_back("updateSilverCoin"); }
void CollegeLayer::getInventCD(int endTime) { refreshes.push_back("getInventCD " + std::to_string(endTime)); }
