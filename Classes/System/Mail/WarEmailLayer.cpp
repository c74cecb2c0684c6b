#include "System/Mail/WarEmailLayer.h"

WarEmailLayer* WarEmailLayer::layer() { return engine::createAutoreleased<WarEmailLayer>(); }
