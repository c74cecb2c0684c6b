#include "System/Chat/ChatLayer.h"

ChatLayer* ChatLayer::layer() { return engine::createAutoreleased<ChatLayer>(); }
