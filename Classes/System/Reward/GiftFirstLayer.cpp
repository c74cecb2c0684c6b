/*
 * Shows the gift for a first payment and leads the player either to the recharge screen or to the
 * claim request. The panel comes from its layout, setUp() fills the hero and the item slots from
 * the reward table, and the config ids are kept in node tags, from which onTouchEnded() later
 * learns what was tapped. The player's rechargedTotal is the switch between paying and claiming:
 * below 1 onTake() refuses, from 1 up onRecharge() refuses. Sending a claim changes nothing on the
 * panel itself; updateInfo() has to be called for the recharge button to follow.
 */
#include "System/Reward/GiftFirstLayer.h"

#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerGifts.h"
#include "Network/AppServerHomeRequests.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/Reward/Reward.h"
#include "System/Reward/GiftCells.h"
#include "System/VIP/IAPLayer.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Gift-First.ccbi";
constexpr const char* kLoaderName = "GiftFirstLayer";
constexpr const char* kTakeTitle = "领取";

enum E_HeroNodeChild { kHeroPicture = 0, kHeroName = 1, kHeroSkillName = 2, kHeroSkillDes = 3 };

int rechargedTotal() { return Player::getInstance()->rechargedTotal; }

}  // namespace

GiftFirstLayer* GiftFirstLayer::create() { return engine::createAutoreleased<GiftFirstLayer>(); }

GiftFirstLayer* GiftFirstLayer::layer() { return readPanel<GiftFirstLayer>(kLoaderName, kLayoutFile); }

bool GiftFirstLayer::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

// onClose() drops the touch handler as well; doing it here covers a panel that is destroyed
// without being closed by its button.
GiftFirstLayer::~GiftFirstLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GiftFirstLayer::members() {
    return {{"btnRecharge", &btnRecharge}, {"btnTake", &btnTake},   {"heroNode", &heroNode},
            {"itemsNode", &itemsNode},     {"ttfMoney", &ttfMoney}, {"heroDetail", &heroDetail},
            {"itemNode", &itemNode}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GiftFirstLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onRecharge", [this] { onRecharge(); }}, {"onTake", [this] { onTake(); }}};
}

void GiftFirstLayer::setUp() {
    if (rechargedTotal() < 1) {
        setEnabled(btnTake, false);
        // The title is set for the disabled state because that is the state the button has just
        // been put in.
        if (auto* b = dynamic_cast<engine::Button*>(btnTake))
            b->setTitleForState(PlatformServices::localizedString(kTakeTitle), engine::kControlStateDisabled);
    }
    const rewardGroup* rewards = giftcells::rewardsOf(kGiftKindFirstRecharge, 1);
    if (!rewards) return;
    giftcells::S_CellLook look;
    // The id goes on the icon and not on the cell, since onTouchEnded() hit-tests the icon and
    // reads the tag from it.
    look.tagCell = false;
    look.tagIcon = true;
    size_t slot = 0;
    for (const GiftTypeItem& entry : *rewards) {
        // slot counts from zero, so indexes 0 to 6 pass and up to seven items can be laid out.
        if (slot > static_cast<size_t>(kMaxSlot)) break;
        engine::Node* cell = itemsNode ? itemsNode->childAt(slot) : nullptr;
        if (!cell) continue;
        cell->setVisible(true);
        // A hero is drawn in heroNode and does not advance slot, so the next item takes the same
        // cell. With a hero first and two items after it, the items land in cells 0 and 1.
        if (entry.type == giftcells::kHeroRewardType) {
            fillHero(entry.gainThing);
            continue;
        }
        // An entry that fill() turns down leaves slot unchanged, so the row gets no gap.
        if (giftcells::fill(cell, entry, look)) ++slot;
    }
}

void GiftFirstLayer::fillHero(int heroId) {
    if (!heroNode) return;
    const HerosItem* hero = ConfigHeros::getInstance() ? ConfigHeros::getInstance()->getItem(heroId) : nullptr;
    if (!hero) return;
    if (engine::Node* picture = heroNode->childAt(kHeroPicture)) {
        // The tag carries the hero id to onTouchEnded(), which opens the hero card with it.
        picture->setTag(heroId);
        if (auto* s = dynamic_cast<SpriteFrameHelpers*>(picture)) s->setDisplayFrame(hero->head_small.c_str(), hero->plist.c_str(), false);
        else setFrame(picture, hero->head_small, hero->plist);
        if (!hero->head_small.empty()) picture->setVisible(true);
    }
    setText(heroNode->childAt(kHeroName), hero->name);
    ConfigSkills* skills = ConfigSkills::getInstance();
    const SkillsItem* skill = skills ? skills->getItemWithID(hero->skill, 1) : nullptr;
    // The picture and name are already set by now, so a missing skill row costs just the two skill
    // texts.
    if (!skill) return;
    setText(heroNode->childAt(kHeroSkillName), skill->name);
    setText(heroNode->childAt(kHeroSkillDes), skill->des);
}

void GiftFirstLayer::updateInfo(bool nothingLeft) {
    setTitle(btnRecharge, rechargedTotal() < 1 ? "充值" : kTakeTitle);
    setEnabled(btnRecharge, !nothingLeft);
}

void GiftFirstLayer::onRecharge() {
    if (rechargedTotal() > 0) {
        if (engine::Node* screen = sceneLayer())
            FloatingTip::flyTip(screen, "您已经进行过首充了", 20.f);
        return;
    }
    openRecharge(this);
}

void GiftFirstLayer::onTake() {
    if (rechargedTotal() <= 0) {
        if (engine::Node* screen = sceneLayer())
            FloatingTip::flyTip(screen, "首充后才能领取，请进行首充", 20.f);
        return;
    }
    GiftsRequests::get()->sendGetFRchGift(kGiftKindFirstRecharge);
}

void GiftFirstLayer::onClose() {
    HomeRequests::get()->sendGiftCheck(1, -1);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // The parent must be fetched while the panel is still attached, and removeFromParent() stays
    // last because it may destroy the panel.
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    removeFromParent();
}

void GiftFirstLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool GiftFirstLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void GiftFirstLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    engine::Node* picture = heroNode ? heroNode->childAt(kHeroPicture) : nullptr;
    if (picture && picture->isVisible() && NodeHelpers::isTouchInside(picture, touch, false)) {
        InfoTips::displayWarriorInfo(heroDetail, picture->getTag());
        return;
    }
    if (heroDetail) heroDetail->setVisible(false);
    if (!itemsNode) return;
    for (engine::Node* slot : itemsNode->getChildren()) {
        engine::Node* icon = slot->childAt(giftcells::kCellIcon);
        if (slot->isVisible() && icon && NodeHelpers::isTouchInside(icon, touch, false)) {
            InfoTips::showItemInfo(itemNode, icon->getTag());
            placeTooltip(slot);
            return;
        }
        // A slot passed without a hit hides the tooltip, so a tap that misses all the icons closes
        // it; a hit returns before reaching this line.
        if (itemNode) itemNode->setVisible(false);
    }
}

void GiftFirstLayer::placeTooltip(engine::Node* slot) {
    if (!itemNode || !slot) return;
    const bool retina = PlatformServices::resourceRetina();
    // Normal resources give a gap of 79 and a flip of 76, retina ones 41 and 38. The difference is
    // 3 in both cases, so a flipped tooltip ends 3 units right of the slot's position.
    const float gap = retina ? kTooltipGap - 38.f : kTooltipGap;
    const float flip = retina ? kTooltipFlip / 2 : kTooltipFlip;
    const engine::Point at = NodeHelpers::getPosition(slot, this);
    const float width = itemNode->getContentSize().width;
    float x = at.x + gap;
    // A tooltip that would cross the right edge moves to the slot's left. With the slot at 400, a
    // width of 150 and a window of 480, x is 479 and 629 is too far, so x becomes 400 + 79 - 76 -
    // 150 = 253.
    if (x + width > engine::Director::getInstance()->getWinSize().width)
        x = at.x + gap - flip - width;
    itemNode->setPosition(x, at.y);
}
