#include "Common/MainUINewLayer.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ResponseHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"

namespace {
constexpr int kTagWorldMapLayer = 1008;
constexpr float kWorldMapLoading = 10.f;
}  // namespace

MainUINewLayer* MainUINewLayer::layer() { return engine::createAutoreleased<MainUINewLayer>(); }
void MainUINewLayer::onWorldMap() {
    calls.push_back("onWorldMap");
    // Already on the world map: nothing to ask for.
    if (response::findSearched(kTagWorldMapLayer)) return;
    Campaign::getInstance()->reset();
    if (auto* screen = dynamic_cast<PlatformLayer*>(response::runningLayer())) {
        screen->displayLoading(kWorldMapLoading, true, engine::Point());
        TouchSwitch::setAcceptTouch(screen, false, true);
    }
    if (AppServer* s = AppConnect::server()) s->sendWorldMapList();
}
void MainUINewLayer::setOptionOpen(bool open, bool animate) {
    calls.push_back(std::string("setOptionOpen ") + (open ? "1" : "0") + (animate ? " 1" : " 0"));
}
void MainUINewLayer::setShineFunc(int id, float delay) {
    shineFunc = id;
    calls.push_back("setShineFunc " + std::to_string(id) + " " + std::to_string(delay));
}
void MainUINewLayer::scrollToMiddlePosition(int id) { calls.push_back("scrollToMiddlePosition " + std::to_string(id)); }
