#include "System/Hometown/GemWarriorInfoLayer.h"

GemWarriorInfoLayer* GemWarriorInfoLayer::create() { return engine::createAutoreleased<GemWarriorInfoLayer>(); }
void GemWarriorInfoLayer::updaBodyEquipment(const Equipment*, int part) { redrawnParts.push_back(part); }
