/*
 * Turns a tap on a tab into a server request. setUp numbers the tabs, onTouchEnded finds the one
 * that was hit, and displayItemSwitch chooses the request for its number. awaitPage runs before
 * each request and switches the hub's touches off, so no second tab can be chosen during the wait;
 * WelfarePage::onClose switches them on again. A tap outside the backdrop closes the hub and gives
 * the touches back to the node beneath it.
 */
#include "System/Welfare/Welfare.h"

#include "Network/AppServerGifts.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Welfare.ccbi";
constexpr const char* kLoaderName = "Welfare";
const engine::Color3B kRed{255, 0, 0};

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

Welfare* Welfare::create() { return engine::createAutoreleased<Welfare>(); }

Welfare* Welfare::layer() { return readPanel<Welfare>(kLoaderName, kLayoutFile); }

bool Welfare::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

// Repeats the removal done in onClose, because the hub can also be destroyed together with its
// parent without being closed.
Welfare::~Welfare() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> Welfare::members() { return {{"bgNode", &bgNode}, {"btnsNode", &btnsNode}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> Welfare::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

void Welfare::setUp() {
    response::hideLoading(response::runningLayer(), 0);
    TouchSwitch::setAcceptTouch(this, true, false);
    if (!btnsNode) return;
    // The numbers follow child order, so the layout must list the tabs in the order of
    // E_WelfareTab: the fifth child gets 4 and opens the battle gift page.
    int tag = 0;
    for (engine::Node* tab : btnsNode->getChildren()) tab->setTag(tag++);
}

// Null when there is no bgNode or it has no such child; onTouchEnded then treats the tap as
// outside and closes the hub.
engine::Node* Welfare::backdrop() const { return bgNode ? bgNode->childAt(0) : nullptr; }

void Welfare::awaitPage() {
    TouchSwitch::setAcceptTouch(this, false, false);
    // On the home screen the page's request waits as the home screen's own do, so a reply that
    // never comes ends with its time-out giving the touches back, the hub's among them.
    if (auto* home = response::running<HometownScene>()) {
        home->awaitReply();
        return;
    }
    if (auto* indicator = LoadingIndicator::of(response::runningLayer()))
        indicator->displayLoading(kLoadingSeconds, true, engine::Point());
}

void Welfare::closedTab() {
    if (engine::Node* home = response::runningLayer()) FloatingTip::flyTip(home, "暂未开放，敬请期待", kRed, 20.f);
}

void Welfare::displayItemSwitch(int tag) {
    switch (tag) {
        case kWelfareTabNewWelfare: displayNewWelfare(); break;
        case kWelfareTabDailyReward: displayDailyReward(); break;
        case kWelfareTabSignIn:
        // The closed tabs skip awaitPage, since no reply would come to end the wait; the hub keeps
        // its touches.
        case kWelfareTabNewServer: closedTab(); break;
        case kWelfareTabBattleGift: displayBattleGift(); break;
        case kWelfareTabConsumeProfit: displayConsumeProfit(); break;
        case kWelfareTabMouthCard: displayMouthCard(); break;
        default: displayLoginReward(); break;
    }
}

void Welfare::displayLoginReward() {
    awaitPage();
    GiftsRequests::get()->sendLoginGiftInfo();
}

void Welfare::displayNewWelfare() {
    awaitPage();
    GiftsRequests::get()->sendCheckWelfareInfo();
}

void Welfare::displayDailyReward() {
    awaitPage();
    GiftsRequests::get()->sendDailyRewardCheck();
}

void Welfare::displayBattleGift() {
    awaitPage();
    GiftsRequests::get()->sendGiftPowerCheck();
}

void Welfare::displayConsumeProfit() {
    awaitPage();
    GiftsRequests::get()->sendGiftConsumeCheck();
}

void Welfare::displayMouthCard() {
    awaitPage();
    GiftsRequests::get()->sendMouthCardCheck();
}

void Welfare::onClose() {
    // The parent is looked up while the hub is still attached. When isScene is set, the node to
    // wake is one level further up.
    engine::Node* beneath = getParent();
    if (isScene && beneath) beneath = beneath->getParent();
    if (beneath) TouchSwitch::setAcceptTouch(beneath, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // Stays last, as leaving the parent may release the hub itself.
    removeFromParent();
}

void Welfare::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool Welfare::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void Welfare::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    engine::Node* bg = backdrop();
    if (!bg || !NodeHelpers::isTouchInside(bg, touch, false)) {
        onClose();
        return;
    }
    if (!btnsNode) return;
    // The tabs are collected first: opening a page may change the hub's children.
    std::vector<engine::Node*> tabs = btnsNode->getChildren();
    int chosen = -1;
    for (engine::Node* tab : tabs) {
        engine::Node* area = tab->childAt(kTabTouch);
        const bool hit = area && NodeHelpers::isTouchInside(area, touch, false);
        // Each tab's look is set on each tap, so a tap on the backdrop that hits no tab turns them
        // all back to idle and sends nothing.
        show(tab->childAt(kTabSelected1), hit);
        show(tab->childAt(kTabSelected2), hit);
        show(tab->childAt(kTabIdle), !hit);
        // Where touch areas overlap, the first tab in child order decides the page.
        if (hit && chosen < 0) chosen = tab->getTag();
    }
    if (chosen >= 0) displayItemSwitch(chosen);
}
