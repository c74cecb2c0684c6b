/*
 * Shows the player's VIP standing and a row of pages, one per level, that comes to rest on whole
 * pages. Loading builds the pages first and fills the labels second, because the second step may
 * scroll to a page and needs the container and width set by the first. Moving a finger starts a
 * repeating check, which updates the page dots while the view is still gliding, then stops itself
 * and snaps to the nearest page. Labels and bar read VipInfo, whereas the opening page comes from
 * Player.
 */
#include "System/VIP/VipLayer.h"

#include <algorithm>
#include <cmath>

#include "Common/TextPattern.h"
#include "Config/RewardTables.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/VIP/IAPLayer.h"
#include "System/VIP/VipInfo.h"
#include "System/VIP/VipOptionLayer.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kDotOn = "pic-pagenumber2.png";
constexpr const char* kDotOff = "pic-pagenumber1.png";
constexpr const char* kDotSheet = "current.plist";

std::string text(const char* t) { return PlatformServices::localizedString(t); }

void setLabel(engine::TextLabel* label, const std::string& value) {
    if (label) label->setString(value);
}

}  // namespace

VipLayer* VipLayer::create() { return engine::createAutoreleased<VipLayer>(); }

VipLayer* VipLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<VipLayer>(kLoaderName);
    return dynamic_cast<VipLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool VipLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<VipLayer> kMembers[] = {
    MEMBERS(VipLayer, svDescript, nodeTab, ttfisVip, ttfTips, ttfGold, spr9Pro, spr9Bg)
};

}  // namespace

bool VipLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler VipLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(VipLayer, onClose, onRecharge)});
}

void VipLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "VipLayer");
    setScrollView();
    setVipInfo();
}

void VipLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool VipLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void VipLayer::onTouchMoved(engine::Touch*) {
    if (!NodeHelpers::isVisible(this, true)) return;
    // Move events arrive in numbers; the test keeps one check running instead of scheduling it
    // anew each time.
    if (!isScheduled(&VipLayer::adjustScrollView)) schedule(&VipLayer::adjustScrollView, kCheckInterval);
}

// Pages count from 0 and levels from 1: level 3 gives page 2. Level 0 shares page 0 with level 1,
// and levels above the last page stay on it.
int VipLayer::pageOfLevel() { return std::clamp(Player::getInstance()->vip[0], 1, kPages) - 1; }

void VipLayer::showPageOfLevel() {
    const int page = pageOfLevel();
    if (svDescript && m_container) {
        const engine::Point offset = svDescript->getContentOffset();
        // Scrolling right means a negative offset: page 2 at a width of 600 lies at -1200.
        svDescript->setContentOffset(engine::Point(-static_cast<float>(page) * m_width, offset.y));
    }
    setTabSprite(page);
}

void VipLayer::setScrollView() {
    if (!svDescript) return;
    const engine::Size view = svDescript->getViewSize();
    m_width = static_cast<int>(view.width);
    const float height = view.height;
    engine::Layer* container = engine::Layer::create();
    container->setAnchorPoint(engine::Point(0, 0));
    container->setContentSize(engine::Size(static_cast<float>(std::max(kPages * m_width, m_width)), height));
    float pageWidth = 0;
    // One extra page is loaded just to learn its width, needed to centre the others.
    if (VipOptionLayer* measure = VipOptionLayer::layer()) pageWidth = measure->getContentSize().width;
    for (int level = 1; level <= kPages; ++level) {
        VipOptionLayer* page = VipOptionLayer::layer();
        if (!page) continue;
        page->setVipItemLabel(level);
        // Each page is centred in its own view-wide slot. With a view of 600 and pages of 500,
        // level 1 sits at 50 and level 2 at 650. As the place depends on the level, a page that
        // fails to load leaves its slot empty and moves no other.
        page->setPosition(m_width / 2.f - pageWidth / 2.f + static_cast<float>((level - 1) * m_width), 0);
        container->addChild(page, 1, level - 1);
    }
    svDescript->setContainer(container);
    m_container = container;
    showPageOfLevel();
}

void VipLayer::setVipInfo() {
    VipInfo* vip = VipInfo::getInstance();
    setLabel(ttfGold, std::to_string(Player::getInstance()->gold));
    ConfigVip* table = ConfigVip::getInstance();
    const int top = table ? table->getSupremeLv() : 0;
    // A top level of 0 means there is no table or no highest level in it; without this test a
    // level 0 player would be shown as having reached the top.
    if (top != 0 && top == vip->level) {
        setLabel(ttfisVip, fillIntPattern(text("VIP等级: %d"), {vip->level}));
        if (spr9Pro) spr9Pro->setScaleX(1.f);
        setLabel(ttfTips, text("目前已最高级"));
        return;
    }
    const VipItem* row = table ? table->getItem(vip->level + 1) : nullptr;
    // The row wanted is that of the next level, whose gold is the goal. If there is none, the
    // current level's row stands in.
    if (!row && table) row = table->getItem(vip->level);
    if (!row) return;
    // The bar shows the part already recharged: a need of 1000 with 250 still to go gives (1000 -
    // 250) / 1000 = 0.75.
    const int need = row->gold;
    // A level that needs nothing more is reached: a full bar, never a division by zero.
    const float progress = need > 0 ? static_cast<float>(need - vip->goldToNext) / static_cast<float>(need) : 1.f;
    if (spr9Pro) spr9Pro->setScaleX(progress);
    setLabel(ttfisVip, vip->level == 0 ? text("当前还不是VIP") : fillIntPattern(text("VIP等级: %d"), {vip->level}));
    setLabel(ttfTips, fillIntPattern(text("再充值%d即可升级"), {vip->goldToNext}));
    showPageOfLevel();
}

void VipLayer::setTabSprite(int page) {
    if (!nodeTab) return;
    // Takes the smaller of the two counts, so a layout with fewer dots is not read past its end.
    // Each dot is set anew, which also puts out the one lit before.
    const size_t dots = std::min<size_t>(nodeTab->childrenCount(), kPages);
    for (size_t i = 0; i < dots; ++i) {
        const bool lit = static_cast<int>(i) == page;
        if (auto* dot = dynamic_cast<SpriteFrameHelpers*>(nodeTab->childAt(i)))
            dot->setDisplayFrame(lit ? kDotOn : kDotOff, kDotSheet, false);
    }
    m_litDot = page;
}

int VipLayer::pageOfOffset(float x) const {
    // Pulled beyond the first page there is no page to name; setPageTab() then leaves the dots
    // alone.
    if (x > 0) return -1;
    const float w = static_cast<float>(m_width);
    if (x <= -8.5f * w) return 9;
    // Page changes lie halfway between pages and are tried from the far end. At a width of 600, an
    // offset of -950 is past -900 but not past -1500, so it is page 2.
    for (int page = 8; page >= 1; --page)
        if (x < -(page - 0.5f) * w) return page;
    return 0;
}

void VipLayer::setPageTab(float x) {
    const int page = pageOfOffset(x);
    if (page >= 0) setTabSprite(page);
}

void VipLayer::adjustScrollView(float) {
    // A width of 0 would make the remainder below a division by zero, so the check ends itself
    // here.
    if (!svDescript || m_width <= 0) {
        unschedule(&VipLayer::adjustScrollView);
        return;
    }
    const engine::Point offset = svDescript->getContentOffset();
    // Still moving fast: the dots follow, and the snap waits for a later run.
    if (std::fabs(svDescript->getFlingStep().x) > kMovingSpeed) {
        setPageTab(offset.x);
        return;
    }
    unschedule(&VipLayer::adjustScrollView);
    // The remaining fling and the container's own actions are stopped first, or they would pull
    // against the snap.
    svDescript->setFlingStep(engine::Point());
    if (engine::Node* container = svDescript->getContainer()) container->stopAllActions();
    // At a width of 600, -800 leaves the remainder -200 and goes back to -600. -950 leaves -350,
    // more than half a page, and goes on to -950 - (600 - 350) = -1200.
    const int x = static_cast<int>(offset.x);
    const int r = x % m_width;  // 0 or negative for a resting offset
    int target = x - r;          // back to the start of the current page
    if (r < -(m_width / 2)) target = x - (m_width + r);  // on to the next page
    const float distance = std::fabs(static_cast<float>(target - x));
    if (distance > 0)
        svDescript->setContentOffsetInDuration(engine::Point(static_cast<float>(target), offset.y), distance / kSnapSpeed);
    // Lights the dot of the target at once, without waiting for the glide to end.
    setPageTab(static_cast<float>(target));
}

void VipLayer::onClose(engine::Object*, unsigned) {
    // Undoes the switching off of the parent's touches; it must come before the removal, while the
    // parent is still known.
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}

// This layer becomes the opener: its touches go off until the panel or offer placed on it closes.
void VipLayer::onRecharge(engine::Object*, unsigned) { openRecharge(this); }
