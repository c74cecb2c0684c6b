#pragma once
// The set-up of the benchmarks that time a screen read from the shipped layouts. GAME_PICTURES_DIR
// is the bench target's own.
#include <functional>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"

namespace benchscreens {

// A fresh engine reading the shipped layouts (with `tables`, the shipped tables next) and the
// generated pictures, the log quiet.
inline void freshEngine(bool tables = false) {
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(GAME_RESOURCES_DIR);
    if (tables) files->addSearchPath(std::string(GAME_RESOURCES_DIR) + "/tables");
    files->addSearchPath(GAME_PICTURES_DIR);
}

// That engine with the tables, a fresh player out of the tutorial filled by the bench, and a scene
// layer running for the screen to open on.
inline PlatformLayer* playerScreen(const std::function<void(Player*)>& fill) {
    freshEngine(true);
    Player* p = Player::getInstance();
    p->reset();
    p->init();
    p->tutorialsOn = 0;
    fill(p);
    PlatformLayer* layer = PlatformLayer::create();
    harness::runScene(layer);
    return layer;
}

}  // namespace benchscreens
