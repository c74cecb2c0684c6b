#include "HostCallTap.h"

#include "Common/MainUINewLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Log.h"

namespace {

MainUINewLayer* menuBar(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* bar = dynamic_cast<MainUINewLayer*>(node)) return bar;
    for (engine::Node* child : node->getChildren())
        if (MainUINewLayer* bar = menuBar(child)) return bar;
    return nullptr;
}

}  // namespace

bool isHostCall(const std::string& name) { return name == "onWorldMap"; }

void runHostCall(const std::string& name) {
    engine::log("tap: call %s", name.c_str());
    if (name != "onWorldMap") return;
    MainUINewLayer* bar = menuBar(engine::Director::getInstance()->getRunningScene());
    // The operation reads only the running screen, so a bar of its own does when the screen has none.
    engine::Ref<MainUINewLayer> own;
    if (!bar) {
        own = MainUINewLayer::layer();
        bar = own.get();
    }
    // No layout gives the menu bar a world-map button to press (the tutorial's event calls this).
    if (bar) bar->onWorldMap();
}
