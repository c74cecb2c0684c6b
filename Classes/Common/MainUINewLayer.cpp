#include "Common/MainUINewLayer.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ResponseHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Mail/Email.h"
#include "engine/AudioPlayer.h"

namespace {
constexpr int kTagWorldMapLayer = 1008;
constexpr float kWorldMapLoading = 10.f;
}  // namespace

MainUINewLayer* MainUINewLayer::layer() {
    MainUINewLayer* hud = engine::createAutoreleased<MainUINewLayer>();
    if (hud) hud->shownUnreadEmails = Email::getInstance()->unreadCount();
    return hud;
}
void MainUINewLayer::setUnreadEmailCount(int count) {
    const int shown = count < 0 ? Email::getInstance()->unreadCount() : count;
    calls.push_back("setUnreadEmailCount " + std::to_string(shown));
    if (shown != shownUnreadEmails && newMailSound) {
        newMailSound = false;
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        if (audio->isEffectsOn()) audio->playEffect("new_mail.caf");
    }
    shownUnreadEmails = shown;
}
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

void MainUINewLayer::setTaskIconState() { calls.push_back("setTaskIconState"); }
