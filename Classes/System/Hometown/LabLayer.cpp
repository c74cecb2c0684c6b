#include "System/Hometown/LabLayer.h"

LabLayer* LabLayer::layer() { return engine::createAutoreleased<LabLayer>(); }
void LabLayer::setResInfo() { refreshes.push_back("setResInfo"); }
void LabLayer::upDateInfo(int flag) { (void)flag; refreshes.push_back("upDateInfo"); }
