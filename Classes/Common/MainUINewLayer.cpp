#include "Common/MainUINewLayer.h"

MainUINewLayer* MainUINewLayer::layer() { return engine::createAutoreleased<MainUINewLayer>(); }
