#include "System/Player/PlayerInfoLayer.h"

PlayerInfoLayer* PlayerInfoLayer::layer() { return engine::createAutoreleased<PlayerInfoLayer>(); }
void PlayerInfoLayer::updateDatas() { ++updateCount; }
void PlayerInfoLayer::updateNextTime(int seconds) { nextTime = seconds; }
void PlayerInfoLayer::display(bool in) { displays.push_back(in); }
