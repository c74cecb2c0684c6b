#include "System/Hometown/SmeltLayer.h"

SmeltLayer* SmeltLayer::layer() { return engine::createAutoreleased<SmeltLayer>(); }
void SmeltLayer::display(bool show) { refreshes.push_back(show ? "display 1" : "display 0"); }
