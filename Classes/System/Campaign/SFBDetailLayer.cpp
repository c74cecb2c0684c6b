/*
 * Shows one stage with its stamina cost and rewards, and starts its battle. initWithLevel fills
 * the panel, registers it for touches and drops it in; onClose slides it out, unregisters it and
 * gives the touches back to the list. onBattle prepares the shared Battle object and then asks the
 * server for the fight. The campaign id is not kept here but read from the SFBListLayer found
 * among the parents, while shownItemId remembers which item's tip is open, with -1 for none.
 */
#include "System/Campaign/SFBDetailLayer.h"

#include "Config/CampaignTables.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerMission.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/SFBListLayer.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

constexpr float kLoadingTimeout = 10.f;
const engine::Color3B kBlue{0, 0, 255};

// The search starts at the parent, so the node itself is not considered; null means it does not
// sit inside a list.
SFBListLayer* owningList(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* list = dynamic_cast<SFBListLayer*>(n)) return list;
    return nullptr;
}

}  // namespace

namespace {

const S_Member<SFBDetailLayer> kMembers[] = {
    MEMBERS(SFBDetailLayer, btnBattle, ttfPower, ttfName, nodeReward, nodeItem)
};

}  // namespace

bool SFBDetailLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler SFBDetailLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(SFBDetailLayer, onBattle, onAddPower, onClose)});
}

void SFBDetailLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "SFBDetailLayer");
    if (nodeReward)
        for (engine::Node* slot : nodeReward->getChildren())
            for (size_t k : {size_t{3}, size_t{5}})
                if (auto* label = dynamic_cast<LabelEffects*>(slot->childrenCount() > k ? slot->childAt(k) : nullptr))
                    label->setBorder(true);
}

int SFBDetailLayer::campaignId() const {
    SFBListLayer* list = owningList(const_cast<SFBDetailLayer*>(this));
    // Without an owning list the id is -1.
    return list ? list->campaignId() : -1;
}

// The unnamed parameters are ignored; in particular, the cost shown comes from staminaCost and not
// from an argument.
void SFBDetailLayer::initWithLevel(int stage, int, int, int, int, int rewardCount, const std::array<int32_t, 2>* pairs,
                                   bool) {
    // One panel height up is also where the slide in onClose ends, so the panel enters from the
    // place it left to.
    setPosition(0, getContentSize().height);
    setVisible(true);
    if (SFBListLayer* list = owningList(this)) list->hideLoading(0);
    TouchSwitch::setAcceptTouch(this, true, true);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // The panel may be opened again without having been closed; removing first avoids a second
    // registration.
    touches->removeHandler(this);
    touches->addTargetedHandler(this, kTouchPriority, false);
    stageId = stage;
    ConfigSFB* table = ConfigSFB::getInstance();
    if (ttfName && table) ttfName->setString(table->getLevelName(stage));
    if (ttfPower) ttfPower->setString(std::to_string(staminaCost));
    // Keeps the count between 0 and kRewardRoom: -1 becomes 0, and anything above the room is cut
    // to it.
    const int count = rewardCount < 0 ? 0 : (rewardCount > kRewardRoom ? kRewardRoom : rewardCount);
    dungeon_panels::fillRewardSlots(nodeReward, count, pairs);
    dungeon_panels::dropIn(this);
}

void SFBDetailLayer::showItem(int itemId) { dungeon_panels::showItemTip(nodeItem, itemId, shownItemId); }

void SFBDetailLayer::onBattle(engine::Object*, unsigned) {
    BattleOverLayer::getInfoHeros();
    Battle* battle = Battle::getInstance();
    battle->battleType = kBattleTypeSFB;
    battle->stageId = stageId;
    // A negative stage is fought offline: no table row is looked up and no request is sent, the
    // battle goes straight to loading.
    if (stageId < 0) {
        battle->initOffline();
        battle->changeState(kBattleStateLoading, nullptr);
        return;
    }
    ConfigSFB* table = ConfigSFB::getInstance();
    // The scene, music and story are set before the request goes out, so they are in place when
    // the answer arrives.
    if (const SFBItem* row = table ? table->getItem(stageId) : nullptr) {
        battle->battleMusic = row->battle_sound;
        battle->storyMusic = row->story_sound;
        battle->background = row->scene;
        battle->backgroundSheet = row->plistBg;
        battle->storyFile = row->story;
        // The dialog numbers are narrowed to 16 bits, so the table's values have to fit that
        // range.
        battle->storyBefore = static_cast<int16_t>(row->dialogB);
        battle->storyDuring = static_cast<int16_t>(row->dialogM);
        battle->storyAfter = static_cast<int16_t>(row->dialogE);
    }
    // MFBList::initWithData requests a stored level above 0 by itself; clearing it here prevents
    // that after this battle.
    Campaign::getInstance()->storedLevel = 0;
    displayLoading(kLoadingTimeout, true, btnBattle ? btnBattle->getPosition() : engine::Point());
    DungeonRequests::get()->sendSFBBattle(campaignId(), stageId, false);
}

void SFBDetailLayer::onAddPower(engine::Object*, unsigned) {
    Player* p = Player::getInstance();
    // Reaching the cap counts as full: 100 of 100 only shows the tip, 99 of 100 sends the purchase
    // request.
    if (p->stamina >= p->staminaCap) {
        FloatingTip::flyTip(this, "体力值已满!", kBlue, 20.f);
        return;
    }
    p->staminaPurchaseArgument = 0;
    MissionRequests::get()->sendAddPower(p->staminaPurchaseArgument);
}

void SFBDetailLayer::onClose(engine::Object*, unsigned) {
    if (nodeItem) nodeItem->setVisible(false);
    shownItemId = -1;
    // Ends a drop-in that may still be running, which would otherwise move the panel along with
    // the slide; the slide then starts from the resting place.
    stopAllActions();
    setPosition(0, 0);
    // Dips 10 down for 0.05 seconds, then rises by the panel's height in 0.2.
    runAction(engine::Sequence::create({engine::MoveTo::create(0.05f, engine::Point(0, -10)),
                                        engine::MoveTo::create(0.2f, engine::Point(0, getContentSize().height))}));
    // Done at once and not after the slide, so taps during the movement no longer reach the panel.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (SFBListLayer* list = owningList(this)) TouchSwitch::setAcceptTouch(list, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
}

bool SFBDetailLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void SFBDetailLayer::onTouchEnded(engine::Touch* touch) {
    // A tap on a reward slot passes the item id kept in its tag; a tap elsewhere resets the tip if
    // one is open.
    if (engine::Node* slot = dungeon_panels::rewardSlotAt(nodeReward, touch)) {
        showItem(slot->getTag());
        return;
    }
    if (shownItemId >= 0) showItem(-1);
}

SFBDetailLayer* SFBDetailLayer::create() { return engine::createAutoreleased<SFBDetailLayer>(); }
