#include "System/Hometown/GemLayer.h"

GemLayer* GemLayer::layer() { return engine::createAutoreleased<GemLayer>(); }
