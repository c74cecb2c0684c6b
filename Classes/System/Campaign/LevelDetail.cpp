/*
 * Runs the detail panel of one stage: its numbers, three reward items, the battle button and the
 * repeated runs counted by mopupRuns and mopupSeconds. The initWithLevel forms go through fill,
 * which writes the nodes and puts the mop-up button in its running or idle state; they then decide
 * whether the panel drops in. Touches pass between the stage list, this panel and the run chooser
 * as each opens or closes. While the chooser is open, the storm, battle, mop-up and close buttons
 * hand the touches back to it instead of doing their usual work.
 */
#include "System/Campaign/LevelDetail.h"
#include "Network/AppServerCampaign.h"
#include "Platform/MemberTable.h"
#include "Platform/SelectorTable.h"
#include "System/Campaign/ItemTooltip.h"

#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/ItemTables.h"
#include "Config/RewardTables.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kEquipmentType = 88;
constexpr int kEndOfSteps = -1;
const engine::Color3B kLit{255, 255, 255};
const engine::Color3B kUnlit{201, 89, 90};

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// Starts at the parent; null when the panel is not under a LevelChoose, in which case campaignId
// answers -1 and the list's touches are not switched.
LevelChoose* hostList(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* list = dynamic_cast<LevelChoose*>(n)) return list;
    return nullptr;
}

}  // namespace

LevelDetail* LevelDetail::create() { return engine::createAutoreleased<LevelDetail>(); }

namespace {

const S_Member<LevelDetail> kMembers[] = {
    MEMBERS(LevelDetail, nodeVIPLucky, ttfName, nodeStar, ttfEnemy, ttfForce, ttfPrestige, ttfMopupTime, nodeReward,
        sprStorm, btnMopup, btnBattle, nodeItem, nodeMopup)
};

}  // namespace

bool LevelDetail::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler LevelDetail::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(LevelDetail, onStorm, onBattle, onMopup, onClose, onMopupConfirm,
        onMopupCancel, onMopupSelect, onShowItem)});
}

void LevelDetail::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LevelDetail");
    const VipItem* row = ConfigVip::getInstance() ? ConfigVip::getInstance()->getItem(Player::getInstance()->vip[0])
                                                  : nullptr;
    if (nodeVIPLucky) nodeVIPLucky->setVisible(row && row->compelAttack != 0);
    // The sprite's visibility in the layout sets the starting flag, so mark and flag agree before
    // onStorm first flips them.
    forcedAttack = sprStorm && sprStorm->isVisible();
}

int LevelDetail::campaignId() const {
    LevelChoose* list = hostList(const_cast<LevelDetail*>(this));
    return list ? list->campaignId() : -1;
}

bool LevelDetail::chooserOpen() const { return nodeMopup && nodeMopup->isVisible(); }

void LevelDetail::dropIn() {
    // An unfinished close or drop would go on moving the panel against the new motion.
    stopAllActions();
    runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Point(0, -20)),
                                        engine::MoveTo::create(0.1f, engine::Point(0, 10)),
                                        engine::MoveTo::create(0.05f, engine::Point(0, -5)),
                                        engine::MoveTo::create(0.05f, engine::Point(0, 0))}));
}

// Writes one stage's data into the panel and sets the mop-up button. mopupRuns and mopupSeconds
// are read but not set here, so they must hold the stage's values before the call. A panel it
// lifts stays up until an initWithLevel form brings it down.
void LevelDetail::fill(int stage, int stars, int enemy, int force, int renown, const std::array<int, 3>& items,
                       bool allowed) {
    // The countdown is started again below only while runs are pending, so an idle stage does not
    // keep an old timer.
    unschedule(&LevelDetail::updateMopupTime);
    // The tag still has its value from before this fill. With a tag above kTagMopupIdle or an open
    // chooser, the panel is refreshed in place: it is not lifted and the touches stay as they are.
    if (!chooserOpen() && (!btnMopup || btnMopup->getTag() <= kTagMopupIdle)) {
        setPosition(0, getContentSize().height);
        setVisible(true);
        if (LevelChoose* list = hostList(this)) TouchSwitch::setAcceptTouch(list, false, true);
        TouchSwitch::setAcceptTouch(this, true, true);
    }
    stageId = stage;
    mopupAllowed = allowed;
    if (ttfName && ConfigLevels::getInstance()) ttfName->setString(ConfigLevels::getInstance()->getLevelName(stage));
    if (nodeStar)
        for (size_t i = 0; i < nodeStar->childrenCount() && i < 3; ++i)
            nodeStar->childAt(i)->setColor(static_cast<int>(i) < stars ? kLit : kUnlit);
    setText(ttfEnemy, std::to_string(enemy));
    setText(ttfForce, std::to_string(force));
    setText(ttfPrestige, std::to_string(renown));
    if (mopupRuns + mopupSeconds != 0) {
        char title[32];
        std::snprintf(title, sizeof title, "取消[%i]", mopupRuns);
        if (btnMopup) {
            btnMopup->setTitleForState(title, engine::kControlStateNormal);
            btnMopup->setTag(kTagMopupRunning);
            btnMopup->setEnabled(true);
        }
        if (btnBattle) btnBattle->setEnabled(false);
        if (ttfMopupTime) {
            // Keeps what follows the first space: "a b" gives "b". Without a space, find gives
            // npos, npos + 1 wraps to 0 and the whole text stays.
            ttfMopupTime->setString(LevelDetailNew::mopupText(mopupRuns, mopupSeconds).substr(
                LevelDetailNew::mopupText(mopupRuns, mopupSeconds).find(' ') + 1));
            ttfMopupTime->setVisible(true);
        }
        schedule(&LevelDetail::updateMopupTime, 1.0f);
    } else {
        if (btnMopup) {
            btnMopup->setTitleForState("扫荡", engine::kControlStateNormal);
            btnMopup->setTag(kTagMopupIdle);
            btnMopup->setEnabled(allowed);
        }
        if (btnBattle) btnBattle->setEnabled(true);
        if (ttfMopupTime) ttfMopupTime->setVisible(false);
    }
    if (nodeReward) {
        for (int i = 0; i < 3; ++i) {
            // The children come in threes, cell, icon and frame: item 0 uses indexes 0 to 2, item
            // 1 uses 3 to 5 and item 2 uses 6 to 8.
            const size_t at = static_cast<size_t>(i * 3);
            if (at >= nodeReward->childrenCount()) break;
            engine::Node* cell = nodeReward->childAt(at);
            const S_ItemInfo info = ConfigAll::getItemInfo(items[static_cast<size_t>(i)]);
            cell->setVisible(info.valid != 0);
            if (!info.valid) continue;
            // onShowItem takes the item id from its sender's tag.
            cell->setTag(items[static_cast<size_t>(i)]);
            if (at + 1 < nodeReward->childrenCount())
                if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(nodeReward->childAt(at + 1)))
                    icon->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), false);
            if (at + 2 < nodeReward->childrenCount()) {
                engine::Node* frame = nodeReward->childAt(at + 2);
                // The colour indexes kQualityFrames, so it must stay below kQualityCount;
                // equipment of colour 0 or 1 and items of other types get no frame.
                const bool framed = info.type == kEquipmentType && info.color > 1 && info.color < kQualityCount;
                if (framed)
                    if (auto* f = dynamic_cast<SpriteFrameHelpers*>(frame))
                        f->setDisplayFrame(kQualityFrames[info.color], "current02.plist", false);
                frame->setVisible(framed);
            }
        }
    }
}

// Takes enemy, force and prestige from the stage table, or 0 without a row, and drops in from
// wherever the panel stands.
void LevelDetail::initWithLevel(int stage, int stars, int item1, int item2, int item3, bool allowed) {
    LevelItem* row = ConfigLevels::getInstance() ? ConfigLevels::getInstance()->getItem(stage) : nullptr;
    fill(stage, stars, row ? row->enemy : 0, row ? row->force : 0, row ? row->prestige : 0, {item1, item2, item3},
         allowed);
    dropIn();
}

// Takes the numbers from the caller. An open chooser is closed and the touches come back to the
// panel; otherwise the drop runs unless the panel already rests at (0, 0), as it can after a
// refresh in place.
void LevelDetail::initWithLevel(int stage, int stars, int enemy, int force, int renown, int item1, int item2,
                                int item3, bool allowed) {
    fill(stage, stars, enemy, force, renown, {item1, item2, item3}, allowed);
    if (chooserOpen()) {
        nodeMopup->setVisible(false);
        TouchSwitch::setAcceptTouch(this, true, true);
    } else if (getPosition() != engine::Point(0, 0)) {
        dropIn();
    }
    Player::getInstance()->checkForTutorial(this, {3, 9, 10, 13, 19, 25, 31, 36, kEndOfSteps});
}

void LevelDetail::initWithLevel(int stage, int stars, int enemy, int force, int renown, int n,
                                const std::array<int32_t, 2>* pairs, bool allowed) {
    std::array<int, 3> ids{};
    // Only the first number of each pair is used. Slots past n stay 0, so n = 2 gives {a, b, 0}; n
    // outside 1 to 3 or null pairs give three zeros.
    if (n >= 1 && n <= 3 && pairs)
        for (int i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = pairs[i][0];
    initWithLevel(stage, stars, enemy, force, renown, ids[0], ids[1], ids[2], allowed);
}

void LevelDetail::updateMopupTime(float) {
    if (ttfMopupTime) {
        const std::string text = LevelDetailNew::mopupText(0, mopupSeconds);
        ttfMopupTime->setString(text.substr(text.find(' ') + 1));
    }
    --mopupSeconds;
}

void LevelDetail::onStorm(engine::Object*, unsigned) {
    if (nodeItem) nodeItem->setVisible(false);
    if (chooserOpen()) {
        TouchSwitch::setAcceptTouch(nodeMopup, true, true);
        return;
    }
    forcedAttack = !forcedAttack;
    if (sprStorm) sprStorm->setVisible(forcedAttack);
}

void LevelDetail::onBattle(engine::Object*, unsigned) {
    BattleOverLayer::getInfoHeros();
    if (chooserOpen()) {
        TouchSwitch::setAcceptTouch(nodeMopup, true, true);
        return;
    }
    Battle* battle = Battle::getInstance();
    battle->battleType = kBattleTypeCampaign;
    battle->stageId = stageId;
    battle->ownName = Player::getInstance()->name;
    battle->enemyName = ttfName ? ttfName->getString() : std::string();
    // A negative stage id goes straight to the loading state: no request is sent and the table's
    // fields are not copied.
    if (stageId < 0) {
        battle->initOffline();
        battle->changeState(kBattleStateLoading, nullptr);
        return;
    }
    if (LevelItem* row = ConfigLevels::getInstance() ? ConfigLevels::getInstance()->getItem(stageId) : nullptr) {
        battle->battleMusic = row->battle_sound;
        battle->background = row->scene;
        battle->backgroundSheet = row->plistBg;
        // The story goes with a stage whose mop-up button is missing or disabled. Otherwise the
        // file names are emptied and the three dialogue ids become -1, which replaces values left
        // from an earlier battle.
        const bool story = !(btnMopup && btnMopup->isEnabled());
        battle->storyFile = story ? row->story : std::string();
        battle->storyMusic = story ? row->story_sound : std::string();
        battle->storyBefore = static_cast<int16_t>(story ? row->dialogB : -1);
        battle->storyDuring = static_cast<int16_t>(story ? row->dialogM : -1);
        battle->storyAfter = static_cast<int16_t>(story ? row->dialogE : -1);
    }
    // LevelChoose highlights storedLevel when it is above 0, so 0 clears that mark ahead of the
    // request.
    Campaign::getInstance()->storedLevel = 0;
    CampaignRequests::get()->sendLevelBattle(campaignId(), stageId, forcedAttack, false);
}

void LevelDetail::onMopup(engine::Object*, unsigned) {
    if (nodeItem) nodeItem->setVisible(false);
    if (chooserOpen()) {
        TouchSwitch::setAcceptTouch(nodeMopup, true, true);
        return;
    }
    // The same test as in fill, so a press on the button titled with the pending runs cancels them
    // instead of opening the chooser.
    if (mopupRuns + mopupSeconds != 0) {
        CampaignRequests::get()->sendCancelMopup(campaignId(), stageId);
        return;
    }
    if (nodeMopup) {
        nodeMopup->setVisible(true);
        // The chooser belongs to this panel's layout, so the panel goes off first; the other way
        // round, a switch that reaches descendants could turn the chooser off as well.
        TouchSwitch::setAcceptTouch(this, false, true);
        TouchSwitch::setAcceptTouch(nodeMopup, true, true);
    }
}

void LevelDetail::onClose(engine::Object*, unsigned) {
    if (nodeItem) nodeItem->setVisible(false);
    if (chooserOpen()) {
        TouchSwitch::setAcceptTouch(nodeMopup, true, true);
        return;
    }
    // Drops the running tag, which fill tests to tell a refresh in place from a new opening.
    if (btnMopup) btnMopup->setTag(-1);
    runAction(engine::Sequence::create({engine::MoveTo::create(0.05f, engine::Point(0, -10)),
                                        engine::MoveTo::create(0.2f, engine::Point(0, getContentSize().height))}));
    if (LevelChoose* list = hostList(this)) TouchSwitch::setAcceptTouch(list, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
}

// The chooser stays open here; the initWithLevel form that takes the caller's numbers closes it
// when the stage is filled again.
void LevelDetail::onMopupConfirm(engine::Object*, unsigned) {
    CampaignRequests::get()->sendLevelMopup(campaignId(), stageId, chosenCount);
}

void LevelDetail::onMopupCancel(engine::Object*, unsigned) {
    if (nodeMopup) nodeMopup->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

// An option's tag is its run count and its second child the selection mark: going from 5 to 10
// hides the mark under tag 5, shows the one under tag 10 and sets chosenCount to 10.
void LevelDetail::onMopupSelect(engine::Object* sender, unsigned) {
    auto* option = dynamic_cast<engine::Node*>(sender);
    if (!option || option->getTag() == chosenCount || !nodeMopup) return;
    if (engine::Node* old = nodeMopup->getChildByTag(chosenCount))
        if (old->childrenCount() > 1) old->childAt(1)->setVisible(false);
    if (option->childrenCount() > 1) option->childAt(1)->setVisible(true);
    chosenCount = option->getTag();
}

void LevelDetail::onShowItem(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !nodeItem) return;
    if (button->getTag() == shownItemId) {
        nodeItem->setVisible(false);
        shownItemId = -1;
        return;
    }
    // On failure the tip and shownItemId keep their former state, since the filler writes nothing
    // then.
    if (!item_tooltip::fill(nodeItem, button->getTag())) return;
    shownItemId = button->getTag();
    nodeItem->setVisible(true);
}
