#include "System/Hometown/ForgeLayer.h"

ForgeLayer* ForgeLayer::layer() { return engine::createAutoreleased<ForgeLayer>(); }
void ForgeLayer::updateStateData(int flag) { (void)flag; refreshes.push_back("updateStateData"); }
void ForgeLayer::updateSilverCoin() { refreshes.push_back("updateSilverCoin"); }
void ForgeLayer::display(bool show) { refreshes.push_back(show ? "display 1" : "display 0"); }
void ForgeLayer::getStrengthenCD(int seconds) { refreshes.push_back("getStrengthenCD " + std::to_string(seconds)); }
