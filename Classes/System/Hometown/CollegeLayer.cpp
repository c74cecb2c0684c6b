#include "System/Hometown/CollegeLayer.h"

CollegeLayer* CollegeLayer::layer() { return engine::createAutoreleased<CollegeLayer>(); }
void CollegeLayer::updateStateData(int flag) { (void)flag; refreshes.push_back("updateStateData"); }
void CollegeLayer::updateSilverCoin() { refreshes.push_back("updateSilverCoin"); }
void CollegeLayer::display(bool show) { refreshes.push_back(show ? "display 1" : "display 0"); }
void CollegeLayer::getInventCD(int endTime) { refreshes.push_back("getInventCD " + std::to_string(endTime)); }
