#include "System/OfficalActivity/OfficalLayer.h"

OfficalLayer* OfficalLayer::layer() { return engine::createAutoreleased<OfficalLayer>(); }

