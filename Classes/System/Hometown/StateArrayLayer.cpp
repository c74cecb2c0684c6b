#include "System/Hometown/StateArrayLayer.h"

StateArrayLayer* StateArrayLayer::layer() { return engine::createAutoreleased<StateArrayLayer>(); }
void StateArrayLayer::updateSelect() { refreshedRows.push_back(selectedRow); }
