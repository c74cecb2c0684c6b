/*
 * Handles taps for the welfare pages and matches claim replies to the buttons pressed.
 * onTouchEnded offers a tap to the page's own onPageTap, then to the reward pictures, then to the
 * claim buttons, and the first taker ends the search. A claim tap puts its button in m_waiting and
 * then sends; markClaimed and claimRefused both take from the front, so the matching rests on
 * replies coming in the order of the presses. The lists hold plain node pointers, so a page that
 * rebuilds its rows must empty them first with clearClaims and clearTaps.
 */
#include "System/Welfare/WelfarePage.h"

#include <algorithm>

#include "Config/ConfigTable.h"
#include "Network/ResponseHelpers.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Warrior/InfoTips.h"
#include "System/Welfare/Welfare.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kTakeTitle = "领取";
constexpr const char* kClaimedTitle = "已领取";
// The pages the claim refusals are routed to, by tag.
constexpr int kPageTags[] = {1131, 1132, 1133, 1134, 1135, 1136, 1138};

// Changes only the title of the disabled state, so callers pair it with setEnabled(button, false)
// to make it show. A node that is not a Button is left alone.
void disabledTitle(engine::Node* button, const char* title) {
    if (auto* b = dynamic_cast<engine::Button*>(button))
        b->setTitleForState(PlatformServices::localizedString(title), engine::kControlStateDisabled);
}

}  // namespace

bool WelfarePage::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

WelfarePage::~WelfarePage() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

// Adds the two shared pop-ups to the page's list, which is why pages override pageMembers and not
// this.
std::vector<BuildingPanel::Member> WelfarePage::members() {
    std::vector<Member> all = pageMembers();
    all.push_back({"nodeItem", &nodeItem});
    all.push_back({"heroDetail", &heroDetail});
    return all;
}

engine::Node* WelfarePage::getBtnTmp() const { return m_waiting.empty() ? nullptr : m_waiting.front().button; }

void WelfarePage::setBtnTmp(engine::Node* button, engine::Node* mark) { m_waiting.push_back({button, mark}); }

engine::Node* WelfarePage::markClaimed() {
    if (m_waiting.empty()) return nullptr;
    // Taken as a copy because pop_front destroys the queue's own entry.
    const S_Waiting w = m_waiting.front();
    m_waiting.pop_front();
    setEnabled(w.button, false);
    disabledTitle(w.button, kClaimedTitle);
    if (w.mark) w.mark->setVisible(true);
    return w.button;
}

// welfareClaimRefused offers the id to the pages it finds, so the id check keeps one page's
// refusal from dropping another's button: 23511 is taken by NewWelfare and ignored by MouthCard.
void WelfarePage::claimRefused(int requestId) {
    if (isClaimRequest(requestId) && !m_waiting.empty()) m_waiting.pop_front();
}

// States 0 and 1 share a title and differ in whether the button can be pressed; 2 is the look
// markClaimed also gives. Any other value leaves the button as it was.
void WelfarePage::setClaimState(engine::Node* button, int state) {
    switch (state) {
        case 0:
            setEnabled(button, false);
            disabledTitle(button, kTakeTitle);
            break;
        case 1:
            setEnabled(button, true);
            setTitle(button, kTakeTitle);
            break;
        case 2:
            setEnabled(button, false);
            disabledTitle(button, kClaimedTitle);
            break;
        default:
            break;
    }
}

// Leaves the waiting buttons in place; clearClaims empties those, so a refill calls both.
void WelfarePage::clearTaps() {
    m_claims.clear();
    m_pictures.clear();
}

void WelfarePage::addClaim(engine::Node* button, std::function<void()> send) {
    if (button) m_claims.emplace_back(button, std::move(send));
}

void WelfarePage::addPicture(engine::Node* picture) {
    if (picture) m_pictures.push_back(picture);
}

void WelfarePage::showThingsInfo(engine::Node* anchor, int id) {
    InfoTips::showThingsInfo(this, heroDetail ? heroDetail : getChildByTag(kTagHeroDetail), nodeItem, anchor, id);
}

void WelfarePage::onClose() {
    clearTaps();
    m_waiting.clear();
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // Read before the removal, after which the page has no parent and may be gone. The hub is then
    // searched for among the parent's children, using only this local pointer.
    engine::Node* parent = getParent();
    removeFromParent();
    // The hub and its own buttons: its close button lost its touches with the home layer's when the
    // page was asked for.
    if (engine::Node* hub = parent ? parent->getChildByTag(kTagWelfare) : nullptr) TouchSwitch::setAcceptTouch(hub, true, true);
}

void WelfarePage::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool WelfarePage::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void WelfarePage::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (onPageTap(touch)) return;
    for (engine::Node* picture : m_pictures) {
        if (picture->isVisible() && NodeHelpers::isVisible(picture, true) && NodeHelpers::isTouchInside(picture, touch, false)) {
            // The tag is the id that reward_slot::fill stored, and the slot around the picture
            // serves as the anchor.
            showThingsInfo(picture->getParent(), picture->getTag());
            return;
        }
    }
    // Reached when no picture was hit, so a tap elsewhere puts the pop-ups away, and a tap on a
    // claim button does so as well as claiming.
    if (nodeItem) nodeItem->setVisible(false);
    if (heroDetail) heroDetail->setVisible(false);
    // Copied: a send may refill the page.
    const auto claims = m_claims;
    for (const auto& claim : claims) {
        engine::Node* button = claim.first;
        if (!isEnabled(button) || !NodeHelpers::isVisible(button, true) || !NodeHelpers::isTouchInside(button, touch, false))
            continue;
        const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(), [b = button](const S_Waiting& w) { return w.button == b; });
        if (waiting) return;
        // Queued before the send so that the button is already waiting when its reply is handled.
        setBtnTmp(button);
        claim.second();
        return;
    }
}

// Rows 60 and 80 high with a gap of 5 go to y 0 and 65, and the container is 150 high, the gap
// after the last row included. In a view 400 high it is placed at 250, which puts its top at the
// view's top.
void WelfarePage::stackRows(engine::Node* view, const std::vector<engine::Node*>& rows, float gap) {
    auto* sv = dynamic_cast<engine::ScrollView*>(view);
    if (!sv) return;
    const engine::Size size = sv->getViewSize();
    engine::Node* container = engine::Layer::create();
    float y = 0;
    for (engine::Node* row : rows) {
        row->setPosition(row->getPositionX(), y);
        container->addChild(row);
        y += row->getContentSize().height + gap;
    }
    container->setContentSize(engine::Size(size.width, y));
    sv->setContainer(container);
    container->setPosition(0, size.height - y);
}

// Items 90 wide from x0 15 stand at 15, 105 and 195 and keep their own y. The container is never
// narrower than the view.
void WelfarePage::lineUp(engine::Node* view, const std::vector<engine::Node*>& items, float x0, float height) {
    auto* sv = dynamic_cast<engine::ScrollView*>(view);
    if (!sv) return;
    const engine::Size size = sv->getViewSize();
    engine::Node* container = engine::Layer::create();
    float x = x0;
    float width = 0;
    for (engine::Node* item : items) {
        item->setPosition(x, item->getPositionY());
        container->addChild(item);
        x += item->getContentSize().width;
        width += item->getContentSize().width;
    }
    container->setContentSize(engine::Size(std::max(size.width, width), height));
    container->setAnchorPoint(engine::Point(0, 0));
    sv->setContainer(container);
    container->setPosition(0, 0);
}

void WelfarePage::setServerPicture(engine::Node* sprite, const std::string& frame, const std::string& sheet) {
    // The names come from the server and become file reads: only plain file names are loaded.
    if (!isPlainFileName(frame) || !isPlainFileName(sheet)) return;
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    if (!s) return;
    // When the frame is not found the sprite keeps the picture it had.
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, sheet)) s->setDisplayFrame(f);
}

void welfareClaimRefused(int requestId) {
    for (int tag : kPageTags)
        if (auto* page = response::direct<WelfarePage>(tag)) page->claimRefused(requestId);
}
