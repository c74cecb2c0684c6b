#include "Platform/BIZInterface.h"

#include "engine/Log.h"

void BIZInterface::initBIZ() { engine::log("-------> BIZInterface::initBIZ"); }
