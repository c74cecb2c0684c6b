#include "System/League/LeagueLayer.h"

LeagueLayer* LeagueLayer::layer() { return engine::createAutoreleased<LeagueLayer>(); }
void LeagueLayer::hideAllTipsNode() { ++hideCount; }
