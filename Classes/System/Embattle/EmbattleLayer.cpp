#include "System/Embattle/EmbattleLayer.h"

EmbattleLayer* EmbattleLayer::layer() { return engine::createAutoreleased<EmbattleLayer>(); }
void EmbattleLayer::updateCurrEmbattle() { ++updateCount; }
