#include "System/Rank/RankLayer.h"

RankLayer* RankLayer::layer() { return engine::createAutoreleased<RankLayer>(); }

