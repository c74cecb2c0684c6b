#include "System/Charts/ChartsLayer.h"

ChartsLayer* ChartsLayer::layer() { return engine::createAutoreleased<ChartsLayer>(); }
void ChartsLayer::switchPanel(int board) { shownBoards.push_back(board); }
