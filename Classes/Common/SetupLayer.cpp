#include "Common/SetupLayer.h"

SetupLayer* SetupLayer::layer() { return engine::createAutoreleased<SetupLayer>(); }
