#include "Common/MainUINewLayer.h"

#include "System/Mail/Email.h"
#include "engine/AudioPlayer.h"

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
void MainUINewLayer::onWorldMap() { calls.push_back("onWorldMap"); }
void MainUINewLayer::setOptionOpen(bool open, bool animate) {
    calls.push_back(std::string("setOptionOpen ") + (open ? "1" : "0") + (animate ? " 1" : " 0"));
}
void MainUINewLayer::setShineFunc(int id, float delay) {
    shineFunc = id;
    calls.push_back("setShineFunc " + std::to_string(id) + " " + std::to_string(delay));
}
void MainUINewLayer::scrollToMiddlePosition(int id) { calls.push_back("scrollToMiddlePosition " + std::to_string(id)); }
