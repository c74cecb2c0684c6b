#include "System/Hometown/TrainingLayer.h"

TrainingLayer* TrainingLayer::layer() { return engine::createAutoreleased<TrainingLayer>(); }
void TrainingLayer::cancelQueueInfo() { refreshes.push_back("cancelQueueInfo"); }
void TrainingLayer::updateStateInfo() { refreshes.push_back("updateStateInfo"); }
void TrainingLayer::updateLevelInfo() { refreshes.push_back("updateLevelInfo"); }
void TrainingLayer::updateSeatInfo() { refreshes.push_back("updateSeatInfo"); }
