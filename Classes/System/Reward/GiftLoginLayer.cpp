/*
 * Lets the player look through the login gifts day by day and claim the one that is due.
 * setGiftState() stores the due day in m_due, puts the taken marks on earlier days and selects a
 * day through switchPanel(), which the day buttons also use. The claim button depends on three
 * numbers: the selected day, m_due and the reward model's loginDays. setUp() must run before
 * setGiftState(), because m_dayCount decides whether the chain is finished. Reward cells carry ids
 * in their tags, and a tap turns such an id into a hero card or an item tooltip.
 */
#include "System/Reward/GiftLoginLayer.h"

#include "Config/ItemTables.h"
#include "Network/AppServerGifts.h"
#include "Network/AppServerHomeRequests.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Reward/GiftCells.h"
#include "System/Reward/Reward.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Gift-Login.ccbi";
constexpr const char* kLoaderName = "GiftLoginLayer";
constexpr const char* kGiftSheet = "gift.plist";
constexpr const char* kTakenFrame = "font-get.png";
constexpr int kPriceTag = 3;

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

GiftLoginLayer* GiftLoginLayer::create() { return engine::createAutoreleased<GiftLoginLayer>(); }

GiftLoginLayer* GiftLoginLayer::layer() { return readPanel<GiftLoginLayer>(kLoaderName, kLayoutFile); }

bool GiftLoginLayer::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

GiftLoginLayer::~GiftLoginLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GiftLoginLayer::members() {
    // Days count from 1 and the array from 0, so day 3 is btnDay[2]; dayButton() makes the same
    // shift.
    return {{"btnReward", &btnReward}, {"ttfLoginDay", &ttfLoginDay}, {"ttfNeedDay", &ttfNeedDay},
            {"nodeReward", &nodeReward}, {"nodeItem", &nodeItem},     {"nodeInfo", &nodeInfo},
            {"btnDay01", &btnDay[0]},    {"btnDay02", &btnDay[1]},    {"btnDay03", &btnDay[2]},
            {"btnDay04", &btnDay[3]},    {"btnDay05", &btnDay[4]},    {"btnDay06", &btnDay[5]},
            {"btnDay07", &btnDay[6]}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GiftLoginLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},      {"onReward", [this] { onReward(); }},
            {"onDay01", [this] { switchPanel(1); }}, {"onDay02", [this] { switchPanel(2); }},
            {"onDay03", [this] { switchPanel(3); }}, {"onDay04", [this] { switchPanel(4); }},
            {"onDay05", [this] { switchPanel(5); }}, {"onDay06", [this] { switchPanel(6); }},
            {"onDay07", [this] { switchPanel(7); }}};
}

void GiftLoginLayer::setUp() { m_dayCount = giftcells::stepCount(kGiftKindLogin); }

engine::Node* GiftLoginLayer::dayButton(int day) const {
    return day >= kBtnDay01 && day <= kBtnDay07 ? btnDay[static_cast<size_t>(day - 1)] : nullptr;
}

void GiftLoginLayer::setGiftState(int day, int value, int loginDays) {
    const int n = m_dayCount;
    const bool allTaken = day > n;
    if (allTaken) {
        // m_due keeps the day beyond the last one, which is how layClaimButton() later knows that
        // nothing is left. The local day is cut back to n so that a real day can be selected.
        m_due = day;
        HomeRequests::get()->sendGiftCheck(1, -1);
        day = n;
    }
    // Days before the due one get the taken picture: for day 4 these are the children tagged 101,
    // 102 and 103. The kDays limit keeps the tags within the seven marks.
    for (int d = 1; d < day && d <= kDays; ++d)
        setFrame(getChildByTag(kTakenMarkBase + d), kTakenFrame, kGiftSheet);
    if (allTaken) {
        switchPanel(n);
        show(btnReward, false);
        return;
    }
    m_due = day;
    switchPanel(day);
    if (btnReward) {
        // The tag packs day and state together: day 3 gives 3 with value 0 and 203 with value 2.
        // This block must follow switchPanel(), whose layClaimButton() sets the same button
        // without looking at value.
        btnReward->setTag(day + 100 * value);
        btnReward->setVisible(true);
        setEnabled(btnReward, value == 0);
    }
    setNumber(ttfLoginDay, loginDays);
}

void GiftLoginLayer::switchPanel(int day) {
    // The old button is enabled before the new one is disabled, because both can be the same. On a
    // first call with day 1, m_selected is already 1, and the reverse order would leave that
    // button enabled.
    setEnabled(dayButton(m_selected), true);
    setEnabled(dayButton(day), false);
    m_selected = day;
    loadDay(day);
    const int login = Reward::getInstance()->loginDays;
    // Days still missing, never negative: with 3 login days, day 5 shows 2 and day 2 shows 0.
    setNumber(ttfNeedDay, login < day ? day - login : 0);
    layClaimButton(day);
}

void GiftLoginLayer::loadDay(int day) {
    const rewardGroup* rewards = giftcells::rewardsOf(kGiftKindLogin, day);
    // Without rewards for the day, the cells keep what they showed before.
    if (!rewards || !nodeReward) return;
    giftcells::S_CellLook look;
    look.scaleSmall = true;
    look.frameEquipOnly = false;
    look.hideSingleCount = true;
    giftcells::fillRow(nodeReward, *rewards, look, kMaxCells);
}

void GiftLoginLayer::layClaimButton(int day) {
    if (!btnReward) return;
    if (m_due > m_dayCount) {
        btnReward->setVisible(false);
        return;
    }
    btnReward->setVisible(true);
    // With day 3 due and 4 login days, day 2 is taken and hides the button, days 3 and 4 enable
    // it, and day 5 shows it disabled.
    if (Reward::getInstance()->loginDays >= day) {
        if (day >= m_due) setEnabled(btnReward, true);
        else btnReward->setVisible(false);
    } else {
        setEnabled(btnReward, false);
    }
}

void GiftLoginLayer::onReward() {
    // The request names the gift kind alone; the selected day is not sent.
    GiftsRequests::get()->sendGetFRchGift(kGiftKindLogin);
}

void GiftLoginLayer::onClose() {
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // This stays last because it may destroy the panel; the parent and the handler are dealt with
    // while it is still attached.
    removeFromParent();
}

void GiftLoginLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool GiftLoginLayer::onTouchBegan(engine::Touch*) { return true; }

void GiftLoginLayer::onTouchEnded(engine::Touch* touch) {
    // An open tooltip or hero card uses up the tap: it is closed and nothing else opens until the
    // next tap.
    if (nodeItem && nodeItem->isVisible()) {
        nodeItem->setVisible(false);
        return;
    }
    if (nodeInfo && nodeInfo->isVisible()) {
        nodeInfo->setVisible(false);
        return;
    }
    if (!nodeReward || !NodeHelpers::isTouchInside(nodeReward, touch, false)) return;
    for (engine::Node* cell : nodeReward->getChildren()) {
        if (!cell->isVisible() || !NodeHelpers::isTouchInside(cell, touch, false)) continue;
        const int id = cell->getTag();
        // Heroes and items share the cell tag, so the id itself has to tell which popup fits.
        if (giftcells::isHero(id)) {
            InfoTips::displayWarriorInfo(nodeInfo, id);
        } else if (nodeItem) {
            InfoTips::showItemInfo(nodeItem, id);
            const float gap = PlatformServices::resourceRetina() ? kTooltipGap / 2 : kTooltipGap;
            const engine::Point at = NodeHelpers::getPosition(cell, this);
            nodeItem->setPosition(at.x + gap, at.y);
            const S_ItemInfo info = ConfigAll::getItemInfo(id);
            const CItem* row = ConfigItem::getInstance() ? ConfigItem::getInstance()->getItem(id) : nullptr;
            // The price part is hidden for an item without a positive price, and also when the id
            // has no item row.
            show(nodeItem->getChildByTag(kPriceTag), info.valid && row && row->price > 0);
        }
        return;
    }
}
