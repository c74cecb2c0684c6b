#include "System/Mail/SendEmailLayer.h"

SendEmailLayer* SendEmailLayer::layer() { return engine::createAutoreleased<SendEmailLayer>(); }
