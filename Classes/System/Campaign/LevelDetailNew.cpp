/*
 * Fills and drives the stage panel that hangs inside the stage list. initWithLevel both opens the
 * panel and refreshes an open one: it picks the countdown or the idle look from mopupRuns and
 * mopupSeconds, so these and staminaCost must be set before the call. The buttons then switch
 * between a plain fight, a forced fight and mop-up mode, and onBattle acts on the mode it finds.
 * Touches are handed between the list, the panel and the run chooser nodeMopup, so a path that
 * opens or closes one of them also has to move the touches.
 */
#include "System/Campaign/LevelDetailNew.h"

#include <cstdint>
#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/ItemTables.h"
#include "Config/RewardTables.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerMission.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/ItemTooltip.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

constexpr float kLoadingTimeout = 10.f;
constexpr int kEndOfSteps = -1;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kBlue{0, 0, 255};

// The cast also covers a null node and a node that is not a label; both are ignored, so callers
// can pass a lookup result unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

engine::Node* child(engine::Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }

// A refusal shown on the button that was pressed (on the panel when the press came from code).
void tipOn(engine::Object* sender, engine::Node* panel, const std::string& text) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    FloatingTip::flyTip(node ? node : panel, text, kRed, 12.f);
}

// The stage row's music, background and story (none when `withStory` is false).
void stageSettings(Battle* battle, int stage, bool withStory) {
    LevelItem* row = ConfigLevels::getInstance() ? ConfigLevels::getInstance()->getItem(stage) : nullptr;
    // Without the table or the row the battle's fields stay as they are.
    if (!row) return;
    battle->battleMusic = row->battle_sound;
    battle->background = row->scene;
    battle->backgroundSheet = row->plistBg;
    if (withStory) {
        battle->storyFile = row->story;
        battle->storyMusic = row->story_sound;
        battle->storyBefore = static_cast<int16_t>(row->dialogB);
        battle->storyDuring = static_cast<int16_t>(row->dialogM);
        battle->storyAfter = static_cast<int16_t>(row->dialogE);
    } else {
        // The battle object is shared between fights, so the story of an earlier stage has to be
        // cleared here or it would go with this one.
        battle->storyFile.clear();
        battle->storyMusic.clear();
        battle->storyBefore = battle->storyDuring = battle->storyAfter = -1;
    }
}

}  // namespace

LevelDetailNew* LevelDetailNew::create() { return engine::createAutoreleased<LevelDetailNew>(); }

// Negative seconds count as zero. For 3 runs and 3725 seconds, 3725 % 3600 leaves 125, which gives
// "[3] 02:05".
std::string LevelDetailNew::mopupText(int runs, int seconds) {
    const int s = seconds < 0 ? 0 : seconds % 3600;
    char text[64];
    std::snprintf(text, sizeof text, "[%i] %02d:%02d", runs, s / 60, s % 60);
    return text;
}

namespace {

// Both bindMember and the report of missing members in layoutDidLoad read this table, so a new
// layout field has to be added here as well as in the class.
const S_Member<LevelDetailNew> kMembers[] = {
    MEMBERS(LevelDetailNew, btnBattle, btnMopup, ttfPower, ttfName, nodeReward, sprMopupOn, ttfMopup, ttfMopupCost,
        nodeStorm, sprStormOn, ttfStormCost, nodeItem, nodeMopup, nodeObserve)
};

}  // namespace

bool LevelDetailNew::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler LevelDetailNew::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(LevelDetailNew, onBattle, onAddPower, onClose, onSwitchMopup, onStorm,
        onObserve, onStrategy, onMopup, onMopupConfirm, onMopupCancel, onMopupSelect)});
}

// A second load notice does nothing, so a forced attack chosen since the first one is not reset.
void LevelDetailNew::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LevelDetailNew");
    // The flag starts from the mark as the layout shows it, so that the two agree before the first
    // press.
    forcedAttack = sprStormOn && sprStormOn->isVisible();
    // The reward cells' count and quality labels are drawn outlined.
    if (nodeReward)
        for (engine::Node* cell : nodeReward->getChildren())
            for (size_t index : {size_t{3}, size_t{5}})
                if (auto* label = dynamic_cast<LabelEffects*>(index < cell->childrenCount() ? cell->childAt(index) : nullptr))
                    label->setBorder(true);
}

// Walks up the parents to the stage list that hosts the panel; gives -1 when there is none.
int LevelDetailNew::campaignId() const {
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* list = dynamic_cast<LevelChoose*>(n)) return list->campaignId();
    return -1;
}

bool LevelDetailNew::chooserOpen() const { return nodeMopup && nodeMopup->isVisible(); }

// The panel is switched off first and the chooser on second. In the other order, switching the
// panel could reach the chooser inside it and turn it off again.
void LevelDetailNew::passTouchesToChooser() {
    TouchSwitch::setAcceptTouch(this, false, true);
    if (nodeMopup) TouchSwitch::setAcceptTouch(nodeMopup, true, true);
}

// The id is cleared together with the node, since showItem takes an equal id as a request to close
// and the next tap on the same item would show nothing.
void LevelDetailNew::hideTooltip() {
    if (nodeItem) nodeItem->setVisible(false);
    shownItemId = -1;
}

void LevelDetailNew::initWithLevel(int stage, int, int, int, int, int n, const std::array<int32_t, 2>* pairs,
                                   bool allowed) {
    // The old countdown stops first and is started again below when a mop-up is running, so a
    // refresh restarts the one-second rhythm.
    unschedule(&LevelDetailNew::updateMopup);
    // The label's tag doubles as a marker: initWithLevel stores the run count in it during a
    // mop-up and -1 otherwise, and onClose puts it back to -1. With the chooser open or a run
    // count in the tag, the call is a plain refresh and this opening block is skipped.
    if (!chooserOpen() && (!ttfMopup || ttfMopup->getTag() < 0)) {
        // One panel height above the resting place at (0, 0). The position test near the end of
        // this method relies on this to know that the panel must drop in.
        setPosition(0, getContentSize().height);
        setVisible(true);
        for (engine::Node* p = getParent(); p; p = p->getParent())
            if (auto* list = dynamic_cast<LevelChoose*>(p)) {
                list->hideLoading(0);
                break;
            }
        TouchSwitch::setAcceptTouch(this, true, true);
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
    }
    stageId = stage;
    if (ttfName && ConfigLevels::getInstance()) ttfName->setString(ConfigLevels::getInstance()->getLevelName(stage));
    setText(ttfPower, std::to_string(staminaCost));
    mopupAllowed = allowed;

    if (mopupRunning()) {
        if (btnBattle) btnBattle->setVisible(false);
        if (btnMopup) btnMopup->setVisible(true);
        setText(ttfMopup, mopupText(mopupRuns, mopupSeconds));
        // The text is drawn before the subtraction, so the first tick already shows the next
        // second: 65 is drawn as 01:05, 64 is kept, and one second later updateMopup draws 01:04.
        mopupSeconds = saturatingAdd(mopupSeconds, -1);
        if (ttfMopup) ttfMopup->setTag(mopupRuns);
        schedule(&LevelDetailNew::updateMopup, 1.0f);
        mopupMode = true;
    } else {
        setText(ttfMopup, "多次自动战斗");
        if (ttfMopup) ttfMopup->setTag(-1);
        if (btnMopup) btnMopup->setVisible(false);
        if (btnBattle) btnBattle->setVisible(true);
        mopupMode = false;
    }
    if (sprMopupOn) sprMopupOn->setVisible(mopupMode);

    // Rewards.
    dungeon_panels::fillRewardSlots(nodeReward, n, pairs);

    // Strategies.
    Campaign* model = Campaign::getInstance();
    if (nodeObserve) {
        nodeObserve->setTag(model->strategyCount);
        // Hidden first, because the stage shown before may have had more strategies than this one.
        for (int i = 0; i < 3; ++i)
            if (engine::Node* row = nodeObserve->getChildByTag(i)) row->setVisible(false);
        for (int i = 0; i < model->strategyCount; ++i) {
            engine::Node* row = nodeObserve->getChildByTag(i);
            if (!row) continue;
            const S_Strategy& s = model->strategies[static_cast<size_t>(i)];
            setText(row->childrenCount() > 1 ? row->childAt(1) : nullptr, std::to_string(s.figure));
            if (engine::Node* replay = row->childrenCount() > 0 ? row->childAt(0) : nullptr) {
                // The id travels as a number in the pointer-sized user data and the key in the
                // tag; onObserve reads both back. Nothing may follow this value as a pointer.
                replay->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(s.replayId)));
                replay->setTag(s.key);
            }
            row->setVisible(true);
        }
    }

    // onMopupConfirm leaves the chooser on screen, so the refresh that comes after it closes the
    // chooser here and gives the touches back to the panel.
    if (chooserOpen()) {
        nodeMopup->setVisible(false);
        TouchSwitch::setAcceptTouch(this, true, true);
    } else if (getPosition() != engine::Point(0, 0)) {
        forcedAttack = false;
        if (sprMopupOn) sprMopupOn->setVisible(mopupMode);
        if (sprStormOn) sprStormOn->setVisible(false);
        // A closing slide that is still under way would otherwise pull the panel up again while it
        // drops.
        stopAllActions();
        // Overshoots to -20, 10 and -5 before it settles. It must end at exactly (0, 0), since
        // that position is what marks the panel as open.
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Point(0, -20)),
                                            engine::MoveTo::create(0.1f, engine::Point(0, 10)),
                                            engine::MoveTo::create(0.05f, engine::Point(0, -5)),
                                            engine::MoveTo::create(0.05f, engine::Point(0, 0))}));
    }
    Player::getInstance()->checkForTutorial(this, {3, 9, 10, 13, 19, 25, 31, 36, kEndOfSteps});
}

// Draws first, then counts down. A stored 1 draws 00:01 and a stored 0 draws 00:00; the value then
// becomes -1 and the timer stops.
void LevelDetailNew::updateMopup(float) {
    setText(ttfMopup, mopupText(mopupRuns, mopupSeconds));
    // The seconds are the server's: the lowest int stays where it is instead of wrapping.
    mopupSeconds = saturatingAdd(mopupSeconds, -1);
    if (mopupSeconds < 0) unschedule(&LevelDetailNew::updateMopup);
}

void LevelDetailNew::startBattle() {
    Battle* battle = Battle::getInstance();
    battle->battleType = kBattleTypeCampaign;
    battle->stageId = stageId;
    // A negative stage goes straight to the loading state and sends no request.
    if (stageId < 0) {
        battle->initOffline();
        battle->changeState(kBattleStateLoading, nullptr);
        return;
    }
    // Mop-up opens once the stage has been passed, as the tip in onSwitchMopup tells the player,
    // so the story goes with stages where it is still locked.
    stageSettings(battle, stageId, !mopupAllowed);
    Campaign::getInstance()->storedLevel = 0;
    displayLoading(kLoadingTimeout, true, btnBattle ? btnBattle->getPosition() : engine::Point());
    CampaignRequests::get()->sendLevelBattle(campaignId(), stageId, forcedAttack, false);
}

// In mop-up mode the fight button opens the run chooser instead of starting a battle.
void LevelDetailNew::onBattle(engine::Object*, unsigned) {
    if (mopupMode) {
        hideTooltip();
        if (!chooserOpen() && nodeMopup) nodeMopup->setVisible(true);
        passTouchesToChooser();
        return;
    }
    BattleOverLayer::getInfoHeros();
    if (!chooserOpen())
        startBattle();
    else
        passTouchesToChooser();
}

void LevelDetailNew::onSwitchMopup(engine::Object* sender, unsigned) {
    // initWithLevel shows this button during a mop-up and hides it otherwise, so its visibility
    // stands for a running one.
    if (btnMopup && btnMopup->isVisible()) {
        tipOn(sender, this, "正在扫荡");
        return;
    }
    if (!mopupAllowed) {
        FloatingTip::flyTip(this, "通过关卡开启该功能", kRed, 20.f);
        return;
    }
    // Forced attack and mop-up mode exclude each other; onStorm clears the other side in the same
    // way.
    forcedAttack = false;
    if (sprStormOn) sprStormOn->setVisible(false);
    hideTooltip();
    if (chooserOpen()) {
        passTouchesToChooser();
        return;
    }
    mopupMode = !mopupMode;
    if (sprMopupOn) sprMopupOn->setVisible(mopupMode);
}

void LevelDetailNew::onStorm(engine::Object* sender, unsigned) {
    if (mopupRunning()) {
        tipOn(sender, this, "正在扫荡");
        return;
    }
    // Cleared before the VIP check, so a refused press also leaves mop-up mode.
    mopupMode = false;
    if (sprMopupOn) sprMopupOn->setVisible(false);
    hideTooltip();
    if (chooserOpen()) {
        passTouchesToChooser();
        return;
    }
    ConfigVip* vip = ConfigVip::getInstance();
    const VipItem* row = vip ? vip->getItem(Player::getInstance()->vip[0]) : nullptr;
    // No table, no row for the player's VIP level and a zero in the row all count as locked.
    if (!row || row->compelAttack == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%i级VIP开启该功能", vip ? vip->getCompelAttackLv() : 0);
        FloatingTip::flyTip(this, text, kRed, 20.f);
        return;
    }
    forcedAttack = !forcedAttack;
    if (sprStormOn) sprStormOn->setVisible(forcedAttack);
}

// An option's tag is its number of runs, sent unchanged by onMopupConfirm, and its second child is
// the mark. With 5 chosen, a press on the option tagged 10 hides the mark of the child tagged 5,
// shows its own and stores 10.
void LevelDetailNew::onMopupSelect(engine::Object* sender, unsigned) {
    auto* option = dynamic_cast<engine::Node*>(sender);
    if (!option || option->getTag() == chosenCount) return;
    auto marker = [](engine::Node* n) { return n && n->childrenCount() > 1 ? n->childAt(1) : nullptr; };
    if (engine::Node* old = marker(child(nodeMopup, chosenCount))) old->setVisible(false);
    if (engine::Node* now = marker(option)) now->setVisible(true);
    chosenCount = option->getTag();
}

void LevelDetailNew::onMopupConfirm(engine::Object*, unsigned) {
    CampaignRequests::get()->sendLevelMopup(campaignId(), stageId, chosenCount);
}

// Leaves mop-up mode too, so the next press of the fight button fights instead of opening the
// chooser again.
void LevelDetailNew::onMopupCancel(engine::Object*, unsigned) {
    if (nodeMopup) nodeMopup->setVisible(false);
    mopupMode = false;
    if (sprMopupOn) sprMopupOn->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

// The button has two uses: during a mop-up it asks the server to cancel and changes nothing on the
// panel itself, otherwise it opens the chooser.
void LevelDetailNew::onMopup(engine::Object*, unsigned) {
    hideTooltip();
    if (chooserOpen()) {
        passTouchesToChooser();
        return;
    }
    if (mopupRunning()) {
        CampaignRequests::get()->sendCancelMopup(campaignId(), stageId);
        return;
    }
    if (nodeMopup) nodeMopup->setVisible(true);
    passTouchesToChooser();
}

void LevelDetailNew::onStrategy(engine::Object* sender, unsigned) {
    if (Campaign::getInstance()->strategyCount < 1) {
        tipOn(sender, this, "暂无攻略");
        return;
    }
    strategyShown = !strategyShown;
    if (nodeObserve) nodeObserve->setVisible(strategyShown);
    // onTouchEnded asks nodeReward whether it accepts touches, so this keeps taps on the
    // strategies from opening the tooltip of a reward cell.
    if (nodeReward) TouchSwitch::setAcceptTouch(nodeReward, !strategyShown, true);
}

void LevelDetailNew::onObserve(engine::Object* sender, unsigned) {
    auto* replay = dynamic_cast<engine::Node*>(sender);
    if (!replay) return;
    displayLoading(kLoadingTimeout, true, engine::Point());
    Campaign::getInstance()->storeCampLevel(campaignId(), stageId, false, true);
    Battle* battle = Battle::getInstance();
    battle->observe = true;
    battle->battleType = kBattleTypeCampaign;
    battle->stageId = stageId;
    // A replay runs without the stage's story, whether or not the stage has been passed.
    stageSettings(battle, stageId, false);
    CampaignRequests::get()->sendBattleObserve(static_cast<int>(reinterpret_cast<intptr_t>(replay->getUserData())),
                                            replay->getTag());
}

void LevelDetailNew::onAddPower(engine::Object*, unsigned) {
    Player* p = Player::getInstance();
    if (p->stamina >= p->staminaCap) {
        FloatingTip::flyTip(this, "体力值已满!", kBlue, 20.f);
        return;
    }
    p->staminaPurchaseArgument = 0;
    MissionRequests::get()->sendAddPower(0);
}

void LevelDetailNew::onClose(engine::Object*, unsigned) {
    shownItemId = -1;
    strategyShown = false;
    if (nodeItem) nodeItem->setVisible(false);
    if (nodeObserve) nodeObserve->setVisible(false);
    // With the chooser open, the close button puts away the tooltip and the strategies but leaves
    // the panel where it is.
    if (chooserOpen()) {
        passTouchesToChooser();
        return;
    }
    // Without this, a mop-up still running would make the next initWithLevel look like a refresh,
    // and the panel would not come back.
    if (ttfMopup) ttfMopup->setTag(-1);
    setPosition(0, 0);
    runAction(engine::Sequence::create({engine::MoveTo::create(0.05f, engine::Point(0, -10)),
                                        engine::MoveTo::create(0.2f, engine::Point(0, getContentSize().height))}));
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    for (engine::Node* p = getParent(); p; p = p->getParent())
        if (auto* list = dynamic_cast<LevelChoose*>(p)) {
            // The list comes first and the panel, which sits inside it, is switched off last, so
            // that switching the list cannot leave the panel taking touches.
            TouchSwitch::setAcceptTouch(list, true, true);
            break;
        }
    TouchSwitch::setAcceptTouch(this, false, true);
}

// Ids below 100 and a second tap on the same item close the tooltip. When the item cannot be
// filled in, the previous tooltip and its id stay.
void LevelDetailNew::showItem(int itemId) {
    if (itemId < 100 || itemId == shownItemId) {
        hideTooltip();
        return;
    }
    if (!item_tooltip::fill(nodeItem, itemId)) return;
    shownItemId = itemId;
    nodeItem->setVisible(true);
}

bool LevelDetailNew::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// A cell's tag is its item id. A tap beside the cells closes an open tooltip.
void LevelDetailNew::onTouchEnded(engine::Touch* touch) {
    if (!nodeReward || !nodeReward->isAcceptTouch()) return;
    for (engine::Node* cell : nodeReward->getChildren()) {
        if (cell->isVisible() && NodeHelpers::isTouchInside(cell, touch, false)) {
            showItem(cell->getTag());
            return;
        }
    }
    if (shownItemId >= 0) hideTooltip();
}
