/*
 * Runs the world boss panel and its list of rank rewards. setData copies the shared rank message
 * into labels, the claim countdown and the league list, whose row for the player's own league also
 * selects the boss shown. On the panel a touch is decided in two steps: onTouchBegan records what
 * was pressed in pending, and onTouchEnded acts on it if the touch was a tap. The two layers hand
 * the touches over: onRewardInfo switches the panel off before opening the list, and the list's
 * onBack switches it on again.
 */
#include "System/Hometown/BossWorldLayer.h"

#include <climits>
#include <cstdlib>

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/ItemTables.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerArena.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "System/Battle/Battle.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {

constexpr float kChallengeSeconds = 10.f;
constexpr int kEquipmentType = 88;
constexpr int kPvpKindWorldBoss = 4;

engine::Node* nth(engine::Node* node, size_t i) { return node && i < node->childrenCount() ? node->childAt(i) : nullptr; }
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
void picture(engine::Node* sprite, const std::string& name, const std::string& sheet, bool ownSize) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(name.c_str(), sheet.c_str(), ownSize);
}
void bordered(engine::Node* label) {
    if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
}
// Text and bitmap-font labels alike.
void setLabel(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(text);
    else if (auto* b = dynamic_cast<engine::BitmapLabel*>(label)) b->setString(text);
}
// The health share of a bar: 0 to 1 whatever the server says.
float healthScale(int32_t percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.f; }
PacketBossWorldRank* rank() { return PacketBossWorldRank::getInstance(); }

}  // namespace

// The leading :: is needed: inside the struct the plain name finds the member show(int32_t) and
// never looks as far as the helper above.
void BossRewardPopups::hide() {
    ::show(item, false);
    ::show(equip, false);
}

// Hiding first means that an earlier pop-up does not stay open beside the new one, and that an id
// without an item row leaves both closed.
void BossRewardPopups::show(int32_t itemId) {
    hide();
    ConfigItem* items = ConfigItem::getInstance();
    const CItem* row = items ? items->getItem(itemId) : nullptr;
    if (!row) return;
    if (row->type == kEquipmentType) {
        InfoTips::showEquipmentInfo(equip, itemId);
        picture(icon, row->icon, row->plist, false);
        setLabel(holes, std::to_string(row->holeCount));
        return;
    }
    if (!item) return;
    engine::Node* name = item->getChildByTag(0);
    setLabel(name, row->name);
    if (name && row->color >= 0 && row->color < kQualityCount) name->setColor(kQualityColors[row->color]);
    picture(item->getChildByTag(1), row->icon, row->plist, false);
    setLabel(item->getChildByTag(2), std::to_string(row->price));
    setLabel(nth(item->getChildByTag(4), 1), std::to_string(row->level));
    setLabel(item->getChildByTag(5), row->des);
    item->setVisible(true);
}

// ---- the panel

BossWorldLayer* BossWorldLayer::create() { return engine::createAutoreleased<BossWorldLayer>(); }

BossWorldLayer* BossWorldLayer::layer() {
    // The reward list is a node of the same file.
    engine::LoaderLibrary::shared()->registerLoader<BossWorldRewardLayer>("BossWorldRewardLayer");
    // The loader has to be registered before this read, because the nested layer is created while
    // the file is being read.
    return readPanel<BossWorldLayer>("BossWorldLayer", "Boss-World.ccbi");
}

BossWorldLayer::~BossWorldLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> BossWorldLayer::members() {
    return {{"leagueCurrRank", &leagueCurrRank}, {"ttfResrCount", &ttfResrCount},   {"ttfResrTotal", &ttfResrTotal},
            {"btnGetReward", &btnGetReward},     {"ttfRewardTime", &ttfRewardTime}, {"svList", &svList},
            {"ttfCurrLevel", &ttfCurrLevel},     {"ttfBossName", &ttfBossName},     {"spr9BossHp", &spr9BossHp},
            {"ttfBossHp", &ttfBossHp},           {"sprBossHead", &sprBossHead},     {"btnStartChallege", &btnStartChallege},
            {"ttfChalCount", &ttfChalCount},     {"ttfChalTotal", &ttfChalTotal},   {"nodeItem", &nodeItem},
            {"nodeEquip", &nodeEquip},           {"nodeInfo", &nodeInfo},           {"nodeBossInfo", &nodeBossInfo},
            {"nodeSubLayer", &nodeSubLayer},     {"sprPIcon", &sprPIcon},           {"bmfMaxGem", &bmfMaxGem},
            {"backBtn", &backBtn},               {"ttfSilverConsume", &ttfSilverConsume},
            {"btnConfirmBuy", &btnConfirmBuy},   {"btnCancelBuy", &btnCancelBuy},   {"nodeConfirmBuy", &nodeConfirmBuy}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> BossWorldLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},           {"onAddResurrection", [this] { onAddResurrection(); }},
            {"onChallenge", [this] { onChallenge(); }},   {"onGetReward", [this] { onGetReward(); }},
            {"onRewardInfo", [this] { onRewardInfo(); }}, {"onStartChallege", [this] { onStartChallege(); }},
            {"onBack", [this] { onBack(); }}};
}

void BossWorldLayer::setUp() {
    placeAbove();
    setTouchEnabled(true);
}

// Looked up by tag on each call rather than kept in a field. The result is null if there is no
// such child or it has another type, so the callers test it.
BossWorldRewardLayer* BossWorldLayer::rewardList() {
    return dynamic_cast<BossWorldRewardLayer*>(getChildByTag(kTagBossWorldRewardLayer));
}

BossRewardPopups BossWorldLayer::popups() { return {nodeItem, nodeEquip, sprPIcon, bmfMaxGem}; }

// The attack count and total each go to two labels. Calling this again is a full refresh: the
// running timer is dropped before a new one starts, and both lists are rebuilt.
void BossWorldLayer::setData() {
    PacketBossWorldRank* m = rank();
    ConfigBossWorldInfo* info = ConfigBossWorldInfo::getInstance();
    setNumber(ttfSilverConsume, info ? info->attackGold : 0);
    setNumber(ttfResrCount, m->attackCount);
    setNumber(ttfChalCount, m->attackCount);
    setNumber(ttfResrTotal, m->attackTotal);
    setNumber(ttfChalTotal, m->attackTotal);
    rewardSeconds = m->rewardSeconds;
    unschedule(&BossWorldLayer::rewardTick);
    if (rewardSeconds > 0) schedule(&BossWorldLayer::rewardTick, 1.0f);
    // Countdown label and claim button exclude each other here: flag 0 shows the time and disables
    // the button, any other value hides the time and enables it.
    show(ttfRewardTime, m->rewardFlag == 0);
    setEnabled(btnGetReward, m->rewardFlag != 0);
    setRankScrollView();
    if (BossWorldRewardLayer* list = rewardList()) list->setRewardList();
}

// From 2 the label goes to 1, then to 0, at which point the timer stops and the label is hidden.
// The claim button is left alone; setData enables it when the reward flag is set.
void BossWorldLayer::rewardTick(float) {
    --rewardSeconds;
    setText(ttfRewardTime, ctimeString(std::max(rewardSeconds, 0), true));
    if (rewardSeconds <= 0) {
        unschedule(&BossWorldLayer::rewardTick);
        show(ttfRewardTime, false);
    }
}

// Both the boss row and the rewards row must exist; otherwise nothing is changed and false is
// returned. With withFrames the quality frames are updated too, without it they stay as they are.
// bossId and rewardIds are kept for the taps: onTouchEnded opens the pop-ups from them.
bool BossWorldLayer::showLayer(int32_t layer, bool withFrames) {
    ConfigBossLevelInfo* infos = ConfigBossLevelInfo::getInstance();
    ConfigBossReward* rewards = ConfigBossReward::getInstance();
    const BossLevelInfo* info = infos ? infos->getBossLevelInfoWithId(layer) : nullptr;
    const BossLevelRewards* group = rewards ? rewards->getBossRewardWithLevel(layer) : nullptr;
    if (!info || !group) return false;
    bossId = info->bossId;
    int i = 0;
    // Cells are filled in sequence and the configured position is ignored: rewards at positions 0
    // and 2 land in cells 0 and 1. Filling stops after kCells, which rewardIds must have room for,
    // or at the first missing cell.
    for (const auto& [position, reward] : group->rewards) {
        (void)position;
        if (i >= kCells) break;
        engine::Node* cell = nodeBossInfo ? nodeBossInfo->getChildByTag(i) : nullptr;
        if (!cell) break;
        rewardIds[static_cast<size_t>(i)] = reward.itemId;
        engine::Node* count = nth(cell, 3);
        setNumber(count, reward.itemNumber);
        bordered(count);
        const S_ItemInfo item = ConfigAll::getItemInfo(reward.itemId);
        engine::Node* frame = nth(cell, 2);
        if (item.valid) {
            picture(nth(cell, 1), item.icon, item.plist, false);
            if (withFrames && item.color >= 0 && item.color < kQualityCount) {
                picture(frame, kQualityFrames[item.color], "current02.plist", false);
                show(frame, true);
            }
        } else if (withFrames) {
            show(frame, false);
        }
        ++i;
    }
    setNumber(ttfCurrLevel, layer);
    setText(ttfBossName, info->layerName);
    picture(sprBossHead, info->icon, info->plist, false);
    return true;
}

void BossWorldLayer::setRankScrollView() {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    const std::vector<S_BossRank>& rows = rank()->rows;
    const float step = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    const float height = step * static_cast<float>(rows.size());
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(sv ? sv->getViewSize().width : 0, height));
    ConfigBossLevelInfo* infos = ConfigBossLevelInfo::getInstance();
    ConfigBossReward* rewards = ConfigBossReward::getInstance();
    // Doubles as the record of whether the own league was found: hidden here, shown by the
    // matching row, and tested after the loop.
    show(leagueCurrRank, false);
    const int32_t own = Player::getInstance()->allianceId;
    for (size_t i = 0; i < rows.size(); ++i) {
        const S_BossRank& e = rows[i];
        const BossLevelInfo* info = infos ? infos->getBossLevelInfoWithId(e.layer) : nullptr;
        // A layer without its configuration is left out, but its slot is still counted through i,
        // so the other rows keep their places and a gap remains.
        if (!info || !rewards || !rewards->getBossRewardWithLevel(e.layer)) continue;
        engine::Node* row = engine::LayoutReader::read("option-boss.ccbi");
        if (!row) continue;
        row->setPosition(0, height - step * static_cast<float>(i + 1));
        // One child stands for each of the first three places: 5 for place 1, 4 for place 2 and 3
        // for place 3. Every other place uses child 2, with the number as text. Changing the child
        // order in the layout means changing these indices.
        switch (e.place) {
            case 1: show(nth(row, 5), true); break;
            case 2:
                show(nth(row, 5), false);
                show(nth(row, 4), true);
                break;
            case 3:
                show(nth(row, 5), false);
                show(nth(row, 3), true);
                break;
            default:
                show(nth(row, 3), false);
                show(nth(row, 2), true);
                setLabel(nth(row, 2), std::to_string(e.place));
                break;
        }
        setText(nth(row, 6), e.leagueName);
        setNumber(nth(row, 7), e.layer);
        setNumber(nth(row, 9), e.figure);
        setText(nth(row, 10), info->layerName);
        picture(nth(row, 11), info->icon, info->plist, false);
        // The text prints the value as received, while the bar is clamped: 45 gives 45% and a
        // scale of 0.45, 120 gives 120% and a scale of 1.
        setText(nth(row, 14), panelText("%d%%", e.health));
        if (engine::Node* bar = nth(row, 13)) bar->setScaleX(healthScale(e.health));
        container->addChild(row);
        // An id of 0 or less is never matched, even if a row carries the same value. A match puts
        // this league's boss, place and health into the panel's own labels.
        if (own > 0 && e.leagueId == own) {
            showLayer(e.layer, true);
            setLabel(leagueCurrRank, std::to_string(e.place));
            show(leagueCurrRank, true);
            setText(ttfBossHp, panelText("%d%%", e.health));
            if (spr9BossHp) spr9BossHp->setScaleX(healthScale(e.health));
        }
    }
    if (sv) {
        sv->setContainer(container);
        container->setPosition(0, sv->getViewSize().height - height);
        sv->updateInset();
    }
    // Not ranked: the first layer's boss, without a place.
    if (!leagueCurrRank || !leagueCurrRank->isVisible()) {
        // The frames keep their present state, and the health text and bar are not touched, since
        // there is no league row to take them from.
        if (showLayer(1, false)) show(leagueCurrRank, false);
    }
}

void BossWorldLayer::addResr() {
    auto* label = dynamic_cast<engine::TextLabel*>(ttfResrCount);
    if (!label) return;
    // The count shown came from the server: one more than the highest int is still one more.
    long long count = std::strtoll(label->getString().c_str(), nullptr, 10);
    // Counts up the label's own text: 7 becomes 8, and text without a number parses as 0 and
    // becomes 1. strtoll stops at LLONG_MAX for larger input, and adding to that would overflow,
    // so the value then stays.
    if (count < LLONG_MAX) ++count;
    label->setString(std::to_string(count));
}

void BossWorldLayer::onGetReward() {
    if (!isEnabled(btnGetReward)) return;
    // Disabling before sending keeps a second press from sending the claim again; claimRefused
    // gives the button back.
    setEnabled(btnGetReward, false);
    ArenaRequests::get()->sendGetBossRankReward();
    show(ttfRewardTime, true);
}

void BossWorldLayer::claimRefused() { setEnabled(btnGetReward, true); }

// Only opens the question. Its two buttons are not among the selectors; onTouchBegan and
// onTouchEnded handle them, and the request goes out on the confirm button.
void BossWorldLayer::onAddResurrection() { show(nodeConfirmBuy, true); }

// Both nodes are needed: onTouchBegan looks at the boss buttons and reward cells only while the
// two are visible.
void BossWorldLayer::onChallenge() {
    show(nodeSubLayer, true);
    show(nodeBossInfo, true);
}

void BossWorldLayer::onBack() {
    show(nodeSubLayer, false);
    show(nodeBossInfo, false);
}

void BossWorldLayer::onStartChallege() {
    Battle* battle = Battle::getInstance();
    // Runs before the fields are set so that it cannot undo them; without a table row, music and
    // background stay as it left them.
    battle->reset();
    battle->battleType = kBattleTypeWorldBoss;
    ConfigPVPBattle* table = ConfigPVPBattle::getInstance();
    if (const PVPBattle* row = table ? table->getItem(kPvpKindWorldBoss) : nullptr) {
        battle->battleMusic = row->sound;
        battle->background = row->background;
        battle->backgroundSheet = row->plist;
    }
    displayLoading(kChallengeSeconds, true, engine::Point());
    ArenaRequests::get()->sendAttactLeagueBoss();
}

void BossWorldLayer::onRewardInfo() {
    // Tested first, so the panel does not give up its touches when there is no list to open. The
    // switch-off also comes before open(), which turns the list, a child of this panel, on again.
    if (BossWorldRewardLayer* list = rewardList()) {
        TouchSwitch::setAcceptTouch(this, false, true);
        list->open();
    }
}

void BossWorldLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // The list registers its own handler in open(), so closing the panel with the list still open
    // would leave that handler behind.
    if (BossWorldRewardLayer* list = rewardList())
        engine::Director::getInstance()->getTouchDispatcher()->removeHandler(list);
    display(false);
}

void BossWorldLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, true);
}

bool BossWorldLayer::hit(engine::Node* node, engine::Touch* touch) const {
    return node && NodeHelpers::isTouchInside(node, touch, true);
}

bool BossWorldLayer::onTouchBegan(engine::Touch* touch) {
    // Cleared first so that a touch that is refused or hits nothing leaves no action from an
    // earlier one.
    pending = kActionNone;
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    // The challenge view takes precedence over the purchase question. While either is visible a
    // touch is claimed even if it hits nothing, and onTouchEnded then closes a pop-up; with
    // neither open the touch is declined.
    if (nodeSubLayer && nodeSubLayer->isVisible()) {
        if (nodeBossInfo && nodeBossInfo->isVisible()) {
            if (hit(backBtn, touch)) pending = kActionBack;
            else if (hit(btnStartChallege, touch)) pending = kActionStart;
            else if (hit(sprBossHead, touch)) pending = kActionBossCard;
            else
                for (int i = 0; i < kCells; ++i)
                    if (hit(nth(nodeBossInfo->getChildByTag(i), 0), touch)) {
                        // A reward cell is stored as its plain index, so the kAction constants
                        // have to lie outside 0 to kCells - 1.
                        pending = i;
                        break;
                    }
        }
        return true;
    }
    if (nodeConfirmBuy && nodeConfirmBuy->isVisible()) {
        if (hit(btnConfirmBuy, touch)) pending = kActionConfirmBuy;
        else if (hit(btnCancelBuy, touch)) pending = kActionCancelBuy;
        return true;
    }
    return false;
}

void BossWorldLayer::onTouchEnded(engine::Touch* touch) {
    // Taken and cleared before the tap test, so a drag also ends with nothing pending.
    const int action = pending;
    pending = kActionNone;
    if (!TapRule::isTouchUpEnable(touch)) return;
    switch (action) {
        case kActionStart: onStartChallege(); break;
        case kActionBack: onBack(); break;
        case kActionConfirmBuy:
            ArenaRequests::get()->sendBuyBossAttackRes();
            show(nodeConfirmBuy, false);
            break;
        case kActionCancelBuy: show(nodeConfirmBuy, false); break;
        case kActionBossCard: InfoTips::displayWarriorInfo(nodeInfo, bossId); break;
        case 0:
        case 1:
        case 2:
            // Cells also require the touch to end on the cell it began on; the buttons above go by
            // the start alone. nodeBossInfo needs no null test, because a cell index is stored
            // only when it exists.
            if (hit(nth(nodeBossInfo->getChildByTag(action), 0), touch))
                popups().show(rewardIds[static_cast<size_t>(action)]);
            break;
        default:
            // Closes one pop-up per tap, in this order: equipment, item, then hero card.
            if (nodeEquip && nodeEquip->isVisible()) nodeEquip->setVisible(false);
            else if (nodeItem && nodeItem->isVisible()) nodeItem->setVisible(false);
            else if (nodeInfo && nodeInfo->isVisible()) nodeInfo->setVisible(false);
            break;
    }
}

// ---- the rank reward list

BossWorldRewardLayer* BossWorldRewardLayer::create() { return engine::createAutoreleased<BossWorldRewardLayer>(); }

BossWorldRewardLayer::~BossWorldRewardLayer() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
}

std::vector<BuildingPanel::Member> BossWorldRewardLayer::members() {
    return {{"svList", &svList},     {"nodeItem", &nodeItem},   {"nodeEquip", &nodeEquip},
            {"sprPIcon", &sprPIcon}, {"bmfMaxGem", &bmfMaxGem}, {"backBtn", &backBtn}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> BossWorldRewardLayer::selectors() {
    return {{"onBack", [this] { onBack(); }}};
}

void BossWorldRewardLayer::setUp() { setVisible(false); }

void BossWorldRewardLayer::setRewardList() {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    if (!sv) return;
    ConfigBossRankReward* table = ConfigBossRankReward::getInstance();
    // Without the table an empty map is used, which replaces the old rows with an empty list.
    const std::map<int32_t, BossRankRewardList> tops = table ? table->getMapRankReward() : std::map<int32_t, BossRankRewardList>();
    const float step = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    const float height = step * static_cast<float>(tops.size());
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(sv->getViewSize().width, height));
    int i = 0;
    for (const auto& [top, list] : tops) {
        engine::Node* row = engine::LayoutReader::read("option-boss2.ccbi");
        if (!row) continue;
        row->setPosition(0, height - step * static_cast<float>(i + 1));
        setLabel(nth(row, 2), std::to_string(top));
        size_t at = kFirstCell;
        for (const auto& [position, reward] : list) {
            (void)position;
            engine::Node* cell = nth(row, at++);
            if (!cell) break;
            cell->setVisible(true);
            engine::Node* count = nth(cell, 3);
            setLabel(count, std::to_string(reward.itemNumber));
            bordered(count);
            const S_ItemInfo item = ConfigAll::getItemInfo(reward.itemId);
            engine::Node* frame = nth(cell, 2);
            if (item.valid) {
                picture(nth(cell, 1), item.icon, item.plist, true);
                if (item.color >= 0 && item.color < kQualityCount) {
                    picture(frame, kQualityFrames[item.color], "current02.plist", false);
                    show(frame, true);
                }
            } else {
                show(frame, false);
            }
        }
        // The tag carries the row's index; cellAt subtracts kFirstRowTag to get it back, so the
        // third row gives 2.
        container->addChild(row, 10, kFirstRowTag + i);
        ++i;
    }
    sv->setContainer(container);
    container->setPosition(0, sv->getViewSize().height - height);
    sv->updateInset();
}

void BossWorldRewardLayer::open() {
    setVisible(true);
    TouchSwitch::setAcceptTouch(this, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 1, false);
}

// Reverses open() and then gives the parent its touches back, which onRewardInfo had switched off;
// without that the panel would stay unresponsive.
void BossWorldRewardLayer::onBack() {
    setVisible(false);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (getParent()) TouchSwitch::setAcceptTouch(getParent(), true, true);
}

// The list registers its handler itself when it opens.
void BossWorldRewardLayer::registerWithTouchDispatcher() {}

// Tests child 1 of the cells tagged 0 to 2 in each row and returns at the first hit. rowIndex and
// cellTag are written only on a hit, so the callers start them at -1.
bool BossWorldRewardLayer::cellAt(engine::Touch* touch, int& rowIndex, int& cellTag) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* container = sv ? sv->getContainer() : nullptr;
    if (!container) return false;
    for (engine::Node* row : container->getChildren()) {
        for (int tag = 0; tag <= 2; ++tag) {
            engine::Node* cell = row->getChildByTag(tag);
            if (cell && NodeHelpers::isTouchInside(nth(cell, 1), touch, true)) {
                rowIndex = row->getTag() - kFirstRowTag;
                cellTag = tag;
                return true;
            }
        }
    }
    return false;
}

bool BossWorldRewardLayer::onTouchBegan(engine::Touch* touch) {
    if (!isVisible()) return false;
    touchedRow = touchedCell = -1;
    int row = -1, cell = -1;
    if (cellAt(touch, row, cell)) {
        touchedRow = row;
        touchedCell = cell;
    }
    // Claims the touch even away from the cells, so that onTouchEnded is reached and can close an
    // open pop-up.
    return true;
}

void BossWorldRewardLayer::onTouchEnded(engine::Touch* touch) {
    BossRewardPopups pops{nodeItem, nodeEquip, sprPIcon, bmfMaxGem};
    int row = -1, cell = -1;
    if (!cellAt(touch, row, cell)) {
        touchedRow = touchedCell = -1;
        pops.hide();
        return;
    }
    // Only the cell the touch ended on counts.
    touchedRow = touchedCell = -1;
    ConfigBossRankReward* table = ConfigBossRankReward::getInstance();
    // Rows count from 0 and the table's numbers from 1: the top row asks for number 1.
    const BossRankRewardList* list = table ? table->getRankRewardListWithNumber(row + 1) : nullptr;
    if (!list) return;
    // The cell's tag serves as the position key in the reward list; a position without an entry
    // opens nothing.
    auto it = list->find(cell);
    if (it == list->end()) return;
    pops.show(it->second.itemId);
}
