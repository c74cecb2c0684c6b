#include "System/Upgrade/PowerUpLayer.h"

PowerUpLayer* PowerUpLayer::layer() { return engine::createAutoreleased<PowerUpLayer>(); }
