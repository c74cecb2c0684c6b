#include "System/Area/MineScene.h"

MineScene* MineScene::layer() { return engine::createAutoreleased<MineScene>(); }
