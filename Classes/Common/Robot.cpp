/*
 * Plays the game unattended as a set of step machines: a scheduler tick runs the current test's
 * step function, which checks the game state, finds the expected screen by tag and calls that
 * screen's own button handlers. m_kind selects the test and m_step the place in it; a step that
 * does not find what it needs returns without advancing, so the next tick tries again. Resource
 * checks stand before the costly actions and spend a carried item when the player is short. The
 * looping tests set m_step back to repeat, while stopTest ends a run. The strengthen and
 * technology tests can hand over to the city hall test, which starts them again through
 * m_resumeKind and m_nextKind.
 */
#include "Common/Robot.h"

#include <algorithm>

#include "Common/MainUINewLayer.h"
#include "Common/RobotLogins.h"
#include "Common/SetupLayer.h"
#include "Common/Tips.h"
#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Config/ItemTables.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerPackage.h"
#include "Network/AppServerTavern.h"
#include "Network/ResponseHelpers.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TextView.h"
#include "Process/ChooseZone.h"
#include "Process/LoginScene.h"
#include "Process/NewName.h"
#include "System/Area/AreaNewScene.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Chat/Announcements.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/LabLayer.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace {

constexpr engine::Color3B kCycleColour{255, 127, 0};
constexpr float kCycleSize = 20.f;
constexpr float kCycleDelay = 1.0f;
// Devices from 9 to 17 queue the cycle line on the marquee; the others show it as a floating tip.
constexpr int kFirstMarqueeDevice = 9;
// Both ends of the range are included.
constexpr int kLastMarqueeDevice = 17;
// Gold that must be in hand before a cooldown dialog is confirmed or a super strengthening is
// sent.
constexpr int kGoldReserve = 100;
constexpr int kCampaignPower = 5;
constexpr int kArenaPower = 15;
// Medicine that must be in hand before a campaign or arena fight is started.
constexpr int kBloodReserve = 10000;
// The arena step looks for opponent rows under the tags 0 to 9.
constexpr int kArenaRows = 10;

bool inState(E_GameState state) { return Player::getInstance()->gameState == state; }

template <class T>
T* searched(int tag) {
    return response::searched<T>(tag);
}

// The node as the player sees it: shown up the whole chain.
bool shown(engine::Node* node) { return node && NodeHelpers::isVisible(node, true); }

// Tests a single point, the node's anchor in world space, so a partly clipped button still counts
// as inside while that point lies in the view.
bool insideView(engine::ScrollView* view, engine::Node* node) {
    return view && node && view->viewRectInWorld().containsPoint(node->convertToWorldSpaceAR(engine::Point()));
}

// Tries the player's own item first, then the config table, then the bare number, so a message can
// be built even when neither source knows the id.
std::string itemName(int itemId) {
    if (const ItemBase* item = Player::getInstance()->getItemWithId(itemId); item && !item->name.empty())
        return item->name;
    if (ConfigItem* items = ConfigItem::getInstance())
        if (const CItem* row = items->getItem(itemId)) return row->name;
    return std::to_string(itemId);
}

// The strengthening row of the piece's next level when the table has it and the target allows it: a
// piece without one counts as done, so a table that ends below the target cannot hold the test.
const StrengthenItem* nextStrengthen(const Equipment* e, int target) {
    ConfigEqStrengthen* table = ConfigEqStrengthen::getInstance();
    // With a target of 20, a piece at level 19 asks for row 20, while a piece at 20 gives null
    // because 21 is past the target. A null piece is accepted and gives null too.
    if (!e || !table || e->strengthenLevel + 1 > target) return nullptr;
    return table->getItem(e->qualityType, e->strengthenLevel + 1, e->mainKind);
}

// The same for a technology's next level.
const TechItem* nextTechnology(const S_Technology& t, int target) {
    ConfigTechnology* table = ConfigTechnology::getInstance();
    if (!table || t.level + 1 > target) return nullptr;
    // Rows are keyed by technology id and then by level; null comes back when either key is
    // absent.
    const auto group = table->getItemMap().find(t.technologyId);
    if (group == table->getItemMap().end()) return nullptr;
    const auto row = group->second.find(t.level + 1);
    return row == group->second.end() ? nullptr : &row->second;
}

}  // namespace

// Counted up by judgeBattle on a lost campaign fight and set back to 0 there by a win.
int Robot::lossCount = 0;
// These three carry the choice made in steps 2 and 3 of the strengthen test to step 4: the hero's
// index, the part and the item id of the piece.
int Robot::strengthenHeroIndex = -1;
int Robot::strengthenPart = 0;
int Robot::strengthenItemId = 0;

// Built on the first call. If init failed, the object would be released and null returned, and the
// next call would try again.
Robot* Robot::getInstance() {
    static Robot* instance = nullptr;
    if (!instance) {
        instance = new Robot();
        if (!instance->init()) {
            instance->release();
            instance = nullptr;
        }
    }
    return instance;
}

// Starting with the stop kind puts the counters in a known state and returns before anything is
// scheduled, so a new robot stays idle until doTest gets a real test.
bool Robot::init() {
    m_targetLevel = kTargetLevel;
    m_itemNotice = false;
    doTest(kRobotTestStop);
    return true;
}

// The cast only fits the scheduler's non-const target parameter; the query changes nothing in the
// robot.
bool Robot::ticking() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(const_cast<Robot*>(this), &Robot::updateLogic);
}

// Starts a test from its first step with both counters at 0. The looping tests wait in step 0 for
// the home city, so a start from elsewhere also replaces the scene.
void Robot::doTest(E_RobotTest kind) {
    m_step = 0;
    m_cycles = 0;
    m_kind = kind;
    m_targetLevel = kTargetLevel;
    // The stop kind drops a pending resume and schedules nothing; taking an existing tick off is
    // left to stopTest.
    if (kind == kRobotTestStop) {
        m_resumeKind = kRobotTestStop;
        return;
    }
    // Clears the note once the waiting test is the one starting. After strengthen has detoured to
    // the city hall, the note survives the city hall start (the kinds differ) and is cleared when
    // strengthen starts again.
    if (m_resumeKind == kind) m_resumeKind = kRobotTestStop;
    engine::Director::getInstance()->getScheduler()->schedule(this, &Robot::updateLogic, kTick);
    if (Player::getInstance()->gameState != kGameStateHometown) response::replaceScene(HometownScene::scene());
}

// A step that calls this must return straight away: m_step is already back at 0, so a following
// next() or m_step assignment would disturb the reset state.
void Robot::stopTest() {
    engine::Director::getInstance()->getScheduler()->unscheduleAll(this);
    doTest(kRobotTestStop);
}

// m_nextKind must be set before the call. The old tick is taken off first, so the new test begins
// with a fresh interval.
void Robot::doNextTest(float) {
    engine::Director::getInstance()->getScheduler()->unscheduleAll(this);
    doTest(m_nextKind);
}

// One tick runs one step function once, so a screen opened by one step has until the next tick to
// appear before the following step looks for it.
void Robot::updateLogic(float) {
    switch (m_kind) {
        case kRobotTestCampaign: stepCampaign(); break;
        case kRobotTestArena: stepArena(); break;
        case kRobotTestRelogin: stepRelogin(); break;
        case kRobotTestZoneChange: stepZoneChange(); break;
        case kRobotTestStrengthen: stepStrengthen(); break;
        case kRobotTestCityHall: stepCityHall(); break;
        case kRobotTestTechnology: stepTechnology(); break;
        case kRobotTestStopMessage: stepStopMessage(); break;
        case kRobotTestStop: break;
    }
}

// ---- items

bool Robot::useItem(int itemId, bool wholeStack) {
    Player* p = Player::getInstance();
    const ItemBase* item = p->getItemWithId(itemId);
    // An item that is missing or has a count of 0 sends nothing, and false lets check() show the
    // reminder instead.
    if (!item || item->count <= 0) return false;
    if (wholeStack)
        PackageRequests::get()->sendUseItemWithNum(item->slot, item->itemId, p->currentHeroId, item->count);
    else
        PackageRequests::get()->sendUseItem(item->slot, item->itemId, p->currentHeroId);
    // True means that a request was sent, not that the resource has risen; the amount is read
    // again on a later tick.
    return true;
}

// Returns true only when the amount is already enough. Using an item still gives false, so the
// calling step waits and checks again: with 3 stamina and 5 needed, one item is requested now and
// the step passes on a tick that reads 5 or more.
bool Robot::check(int have, int n, int itemId, bool wholeStack) {
    if (have >= n) {
        m_itemNotice = false;
        return true;
    }
    // The notice flag is cleared after a successful use, so running out later can raise the
    // reminder again.
    if (useItem(itemId, wholeStack))
        m_itemNotice = false;
    else
        tipCard(itemId);
    return false;
}

// Medicine and stamina are refilled one item at a time; prestige, gold and silver use up the whole
// stack found.
bool Robot::checkBlood(int n) { return check(Player::getInstance()->medicine, n, kRobotItemBlood, false); }
bool Robot::checkPrestige(int n) { return check(Player::getInstance()->prestige, n, kRobotItemPrestige, true); }
bool Robot::checkGoldCoin(int n) { return check(Player::getInstance()->gold, n, kRobotItemGold, true); }
bool Robot::checkSilver(int n) { return check(Player::getInstance()->silver, n, kRobotItemSilver, true); }
bool Robot::checkPower(int n) { return check(Player::getInstance()->stamina, n, kRobotItemPower, false); }

// Shows one reminder and then stays silent until check() clears the flag. Steps call this on every
// waiting tick, so without the flag each tick would open another box.
void Robot::tipCard(int first, int second, int third) {
    if (m_itemNotice) return;
    std::string names;
    for (int id : {first, second, third}) {
        // Ids of 0 or below are unused arguments, and items already carried need no reminder. If
        // nothing is left to name, no box opens and the flag stays clear.
        if (id <= 0 || Player::getInstance()->getItemCountWithId(id) > 0) continue;
        names += "【" + itemName(id) + "】";
    }
    if (names.empty()) return;
    m_itemNotice = true;
    engine::messageBox("请准备物品供自动使用\n" + names, "温馨提示");
}

// ---- cycle text

std::string Robot::cycleText(bool arena, int cycle) {
    // For example, cycleText(false, 3) gives "自动闯关【第 3 轮】".
    return std::string(arena ? "自动对战【第 " : "自动闯关【第 ") + std::to_string(cycle) + " 轮】";
}

void Robot::showCycleText(bool arena) {
    const std::string text = cycleText(arena, m_cycles);
    const int device = PlatformServices::deviceType();
    if (device >= kFirstMarqueeDevice && device <= kLastMarqueeDevice) {
        announcementMarquee()->appendTip(text, 1);
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Placed at half the width and two thirds of the height: a 960 by 640 window gives about (480,
    // 427).
    FloatingTip::flyTip(scene, text, kCycleColour, engine::Point(win.width / 2, win.height * 2 / 3), kCycleSize,
                        kCycleDelay);
}

// ---- battles

bool Robot::judgeBattle() {
    // True means the test goes on, which includes a tolerable loss. False means stopTest has
    // already run, so the caller must return without closing the battle or advancing.
    Battle* b = Battle::getInstance();
    if (b->isBattleWin()) {
        lossCount = 0;
        return true;
    }
    // Checked before the loss is counted: one defeat by a far stronger enemy ends the test at once
    // and leaves lossCount as it was.
    if (b->enemyPower - b->ownPower > kPowerGapToStop) {
        engine::messageBox("实力悬殊！！！机器人看不下去了", "OMG");
        stopTest();
        return false;
    }
    // The count rises before the comparison, so with a limit of 3 the first two losses in a row
    // return true and the third stops the test.
    if (++lossCount >= kLossesToStop) {
        engine::messageBox("连败3次！！！机器人看不下去了", "OMG");
        stopTest();
        return false;
    }
    return true;
}

// ---- 1: campaign cycles

void Robot::stepCampaign() {
    switch (m_step) {
        case 0:
            tipCard(kRobotItemPower, kRobotItemBlood);
            if (!inState(kGameStateHometown)) return;
            if (auto* hud = searched<HomeUINewLayer>(kTagHomeUINewLayer)) {
                hud->onBattle();
                next();
            }
            return;
        case 1: {
            if (!inState(kGameStateCampaign)) return;
            CampaignScene* scene = response::running<CampaignScene>();
            CampaignMap* map = scene ? scene->getMap() : nullptr;
            if (!map) return;
            // Searches downwards from the highest campaign and takes the first button that is both
            // shown and within the scroll view. With 7 as the highest but scrolled out, 6 is tried
            // next; if none qualifies, the next tick searches again.
            for (int id = Campaign::getInstance()->highestCampaignId; id >= 1; --id) {
                engine::Node* button = map->getChildByTag(id);
                if (!shown(button) || !insideView(scene->getSvMap(), button)) continue;
                map->onCampaign(button, 0);
                next();
                return;
            }
            return;
        }
        case 2: {
            if (!inState(kGameStateCampaign)) return;
            auto* list = searched<LevelChoose>(kTagLevelChoose);
            if (!list) return;
            // Stamina is checked before the cycle is counted and announced, so ticks spent waiting
            // for a refill do not inflate the number.
            if (!checkPower(kCampaignPower)) return;
            ++m_cycles;
            showCycleText(false);
            // A negative result, meaning no highlighted stage, becomes stage 0.
            const int stage = std::max(0, list->highlightedStage());
            engine::Node* container = list->gridContainer();
            engine::Node* cell = container ? container->getChildByTag(stage) : nullptr;
            engine::Node* button = cell ? cell->getChildByTag(stage) : nullptr;
            if (button) {
                list->onLevel(button, 0);
            } else {
                // Without a button for the stage, a bare node with the same tag is passed as the
                // sender, so onLevel still receives the stage number.
                engine::Node* stand = engine::Node::create();
                stand->setTag(stage);
                list->onLevel(stand, 0);
            }
            next();
            return;
        }
        case 3: {
            if (!inState(kGameStateCampaign)) return;
            auto* list = searched<LevelChoose>(kTagLevelChoose);
            auto* detail = list ? dynamic_cast<LevelDetailNew*>(NodeHelpers::getChildByTag(list, kTagLevelDetailNew, true))
                                : nullptr;
            // The detail panel stays open while medicine is short, and the fight starts on a later
            // tick that finds enough.
            if (!detail || !checkBlood(kBloodReserve)) return;
            detail->onBattle(detail->btnBattle, 0);
            next();
            return;
        }
        case 4:
            if (!inState(kGameStateBattle)) return;
            if (auto* battle = response::running<BattleScene>()) {
                battle->onSpeed(battle->btnSpeed, 0);
                next();
            }
            return;
        case 5:
            // The speed button has been pressed by now; this step idles until the battle reaches
            // its result state.
            if (!inState(kGameStateBattle) || Battle::getInstance()->state != kBattleStateResult) return;
            if (!judgeBattle()) return;
            Battle::getInstance()->changeState(kBattleStateClose, response::running<BattleScene>());
            next();
            return;
        // Steps 6 and 7 each use up a tick in the campaign state before the stage list is looked
        // for. The loop returns to step 2, not 0, because the player is back in the campaign and
        // not in the home city.
        case 6:
            if (inState(kGameStateCampaign)) m_step = 7;
            return;
        case 7:
            if (inState(kGameStateCampaign)) m_step = 2;
            return;
        default:
            return;
    }
}

// ---- 2: arena cycles

void Robot::stepArena() {
    switch (m_step) {
        case 0:
            tipCard(kRobotItemPower, kRobotItemBlood);
            if (!inState(kGameStateHometown)) return;
            if (auto* hud = searched<HomeUINewLayer>(kTagHomeUINewLayer)) {
                hud->onPK();
                next();
            }
            return;
        case 1: {
            if (!inState(kGameStateArea)) return;
            auto* area = response::running<AreaNewScene>();
            // A stamina shortage holds the test here, before a cycle is counted or an opponent
            // drawn.
            if (!area || !checkPower(kArenaPower)) return;
            std::vector<engine::Node*> targets;
            for (int i = 0; i < kArenaRows; ++i) {
                engine::Node* row = area->getChildByTag(i);
                // Absent and hidden rows are left out, so the draw below covers only opponents
                // that are on display.
                if (!shown(row)) continue;
                if (engine::Node* button = row->childAt(AreaNewScene::kChildButton)) targets.push_back(button);
            }
            // Nothing to draw from: the next tick looks again.
            if (targets.empty()) return;
            ++m_cycles;
            showCycleText(true);
            // The upper bound is the size minus one: three targets give an index from 0 to 2. The
            // empty list has been ruled out above.
            engine::Node* target = targets[static_cast<size_t>(engine::Random::range(0, static_cast<int>(targets.size()) - 1))];
            area->onCityInfo(target, 0);
            next();
            return;
        }
        case 2: {
            if (!inState(kGameStateArea)) return;
            auto* tips = response::direct<Tips>(kTagTips);
            if (!tips || !checkBlood(kBloodReserve)) return;
            tips->onAgainst(nullptr, 0);
            next();
            return;
        }
        case 3:
            if (!inState(kGameStateBattle)) return;
            if (auto* battle = response::running<BattleScene>()) {
                battle->onSpeed(battle->btnSpeed, 0);
                next();
            }
            return;
        case 4:
            if (!inState(kGameStateBattle) || Battle::getInstance()->state != kBattleStateResult) return;
            // The result is closed without judgeBattle, so arena losses neither stop the test nor
            // change lossCount.
            Battle::getInstance()->changeState(kBattleStateClose, response::running<BattleScene>());
            next();
            return;
        // Two ticks in the arena state pass before step 1 draws the next opponent; the home city
        // is not visited between fights.
        case 5:
            if (inState(kGameStateArea)) m_step = 6;
            return;
        case 6:
            if (inState(kGameStateArea)) m_step = 1;
            return;
        default:
            return;
    }
}

// ---- 3: relogin

void Robot::stepRelogin() {
    switch (m_step) {
        case 0:
            if (!inState(kGameStateHometown)) return;
            if (auto* bar = searched<MainUINewLayer>(kTagMainUINewLayer)) {
                bar->onSet(nullptr, 0);
                next();
            }
            return;
        case 1:
            if (!inState(kGameStateHometown)) return;
            if (auto* setup = searched<SetupLayer>(kTagSetupLayer)) {
                setup->onLogOff(nullptr, 0);
                next();
            }
            return;
        case 2: {
            if (!inState(kGameStateHometown)) return;
            auto* setup = searched<SetupLayer>(kTagSetupLayer);
            // The log-off question is looked for among the setup panel's direct children, and the
            // step waits until it is there.
            auto* dialog = setup ? dynamic_cast<TipsSmall*>(setup->getChildByTag(kTagTipsSmall)) : nullptr;
            if (!dialog) return;
            dialog->onConfirm(nullptr, 0);
            next();
            return;
        }
        case 3: {
            if (!inState(kGameStateLogin)) return;
            auto* login = response::running<LoginScene>();
            if (!login || !login->getEbAccount() || !login->getEbPassword()) return;
            const std::vector<S_RobotLogin>& logins = RobotLogins::getInstance()->logins();
            // An empty list has no valid index to draw, so the test ends here with a log line.
            if (logins.empty()) {
                engine::log("Robot: no test login is configured, the relogin test stops");
                stopTest();
                return;
            }
            const S_RobotLogin& pick = logins[static_cast<size_t>(engine::Random::range(0, static_cast<int>(logins.size()) - 1))];
            // The fields are filled on this tick and the login is sent by step 4 on a later one.
            login->getEbAccount()->setText(pick.account);
            login->getEbPassword()->setText(pick.password);
            next();
            return;
        }
        case 4:
            if (!inState(kGameStateLogin)) return;
            if (auto* login = response::running<LoginScene>()) {
                login->onLogin(nullptr, 0);
                next();
            }
            return;
        // Steps 5, 6 and 7 each take a tick in the home city, so the new session has that long to
        // build its screens before the setup panel is opened again.
        case 5:
        case 6:
            if (inState(kGameStateHometown)) next();
            return;
        case 7:
            if (inState(kGameStateHometown)) m_step = 0;
            return;
        default:
            return;
    }
}

// ---- 4: zone change

void Robot::stepZoneChange() {
    switch (m_step) {
        case 0:
            if (!inState(kGameStateHometown)) return;
            if (auto* bar = searched<MainUINewLayer>(kTagMainUINewLayer)) {
                bar->onSet(nullptr, 0);
                // Advances only if the panel can be found right after the press; otherwise the
                // next tick presses the button again.
                if (searched<SetupLayer>(kTagSetupLayer)) next();
            }
            return;
        case 1:
            if (!inState(kGameStateHometown)) return;
            if (auto* setup = searched<SetupLayer>(kTagSetupLayer)) {
                setup->onChooseZone(nullptr, 0);
                next();
            }
            return;
        case 2: {
            if (!inState(kGameStateHometown)) return;
            auto* chooser = searched<ChooseZone>(kTagChooseZone);
            engine::ScrollView* view = chooser ? chooser->svList : nullptr;
            engine::Node* container = view ? view->getContainer() : nullptr;
            if (!container) return;
            User* user = User::getInstance();
            const std::vector<S_GameZone>& zones = user->zones();
            std::vector<engine::Node*> rows;
            for (engine::Node* row : container->getChildren()) {
                // The button is the row's first child. A row with a different or missing first
                // child casts to null and is skipped.
                auto* button = dynamic_cast<engine::Button*>(row->childAt(0));
                if (!button || !shown(button) || !insideView(view, button)) continue;
                const int index = button->getTag();
                // The button's tag serves as an index into the zone list, so it is checked against
                // both bounds before use.
                if (index < 0 || index >= static_cast<int>(zones.size())) continue;
                // The current zone is left out, so whatever row is drawn leads to a different one.
                if (zones[static_cast<size_t>(index)].zoneId == user->currentZoneId) continue;
                rows.push_back(button);
            }
            // When no other zone is visible in the list, the step waits; it does not scroll.
            if (rows.empty()) return;
            chooser->onServer(rows[static_cast<size_t>(engine::Random::range(0, static_cast<int>(rows.size()) - 1))], 0);
            next();
            return;
        }
        // Three ticks in the naming state pass before the confirm button is pressed in step 6.
        case 3:
        case 4:
        case 5:
            if (inState(kGameStateNewName)) next();
            return;
        case 6:
            if (!inState(kGameStateNewName)) return;
            if (auto* naming = response::running<NewName>()) {
                naming->onConfirm(naming->btnZone, 0);
                next();
            }
            return;
        // The round closes with three ticks in the home city, then starts over at step 0.
        case 7:
        case 8:
            if (inState(kGameStateHometown)) next();
            return;
        case 9:
            if (inState(kGameStateHometown)) m_step = 0;
            return;
        default:
            return;
    }
}

// ---- the building tests

bool Robot::confirmDialog(engine::Object* panel, int tipKind) {
    // Returns true whenever the expected dialog is open, even if it could not be confirmed for
    // lack of gold. Callers then return at once, so no upgrade or study request goes out while the
    // question is still on screen.
    auto* node = dynamic_cast<engine::Node*>(panel);
    auto* dialog = node ? dynamic_cast<TipsSmall*>(NodeHelpers::getChildByTag(node, kTagTipsSmall, true)) : nullptr;
    // Dialogs of this class share one tag, so the type decides whether this is the cooldown
    // question the caller expects.
    if (!dialog || dialog->tipType != tipKind) return false;
    if (checkGoldCoin(kGoldReserve)) dialog->onConfirm(nullptr, 0);
    return true;
}

void Robot::detourToCityHall() {
    // The current kind has to be saved first, because doNextTest overwrites m_kind.
    m_resumeKind = m_kind;
    m_nextKind = kRobotTestCityHall;
    doNextTest(0);
}

void Robot::stepStrengthen() {
    switch (m_step) {
        case 0:
            tipCard(kRobotItemSilver, kRobotItemGold);
            if (!inState(kGameStateHometown)) return;
            if (auto* map = searched<HometownLayer>(HometownLayer::kTag)) {
                map->onForging();
                next();
            }
            return;
        case 1: {
            if (!inState(kGameStateHometown)) return;
            auto* forge = searched<ForgeLayer>(kTagForgeLayer);
            if (!forge) return;
            ForgeInfo* info = ForgeInfo::getInstance();
            // Until the forge reaches the target, this step repeats and asks for one upgrade at a
            // time; only then does it turn to the equipment.
            if (info->level >= m_targetLevel) {
                forge->onStrengthen();
                next();
                return;
            }
            if (!checkSilver(info->upgradeCost)) return;
            if (confirmDialog(forge, kTipSmallBuildQueueCD)) return;
            // The forge is upgraded only while it is below the city hall. With both at 12 and a
            // target of 20, the panel closes and the city hall test runs up to 20 before this test
            // starts again.
            if (info->level < BuildingListInfo::getInstance()->cityLevel()) {
                forge->onUpgrade();
                return;
            }
            forge->onClose();
            detourToCityHall();
            return;
        }
        case 2: {
            if (!inState(kGameStateHometown)) return;
            auto* forge = searched<ForgeLayer>(kTagForgeLayer);
            if (!forge) return;
            Player* p = Player::getInstance();
            // Takes the first hero, by index, who wears a piece with a level still to gain; empty
            // places in the list are skipped.
            for (int i = 0; i < p->getWarriorMapSize(); ++i) {
                Warrior* w = p->getCurrWarriorWithIndex(i);
                if (!w) continue;
                for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
                    if (!nextStrengthen(w->getCurrEquipmentWithPart(part), m_targetLevel)) continue;
                    strengthenHeroIndex = i;
                    forge->resetEquiInfo();
                    forge->viewWarriorInfo(i);
                    next();
                    return;
                }
            }
            engine::log("Robot: no hero wears a piece below the target, the strengthen test stops");
            stopTest();
            return;
        }
        case 3: {
            if (!inState(kGameStateHometown)) return;
            auto* forge = searched<ForgeLayer>(kTagForgeLayer);
            if (!forge) return;
            Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(strengthenHeroIndex);
            for (int part = Warrior::kFirstPart; w && part <= Warrior::kLastPart; ++part) {
                const Equipment* e = w->getCurrEquipmentWithPart(part);
                if (!nextStrengthen(e, m_targetLevel)) continue;
                forge->selectEquipment(part);
                strengthenPart = part;
                strengthenItemId = e->itemId;
                next();
                return;
            }
            // Reached when this hero has no piece left to raise or can no longer be found; step 2
            // then picks a hero again.
            m_step = 2;
            return;
        }
        case 4: {
            if (!inState(kGameStateHometown)) return;
            auto* forge = searched<ForgeLayer>(kTagForgeLayer);
            if (!forge) return;
            if (confirmDialog(forge, kTipSmallStrengthenCD)) return;
            Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(strengthenHeroIndex);
            // The piece is looked up afresh on each tick, so the level used below is the current
            // one.
            const Equipment* e = w ? w->getCurrEquipmentWithID(strengthenItemId) : nullptr;
            const StrengthenItem* row = nextStrengthen(e, m_targetLevel);
            // A finished piece and a silver shortage both lead back to the choice of a piece. Past
            // this test e cannot be null, since nextStrengthen gives no row for a null piece.
            if (!row || !checkSilver(row->moneyNeed)) {
                m_step = 3;
                return;
            }
            const bool super = e->strengthenLevel > kSuperStrengthenAbove;
            if (super && !checkGoldCoin(kGoldReserve)) return;
            // The step does not advance after sending: the same piece is strengthened tick after
            // tick until its row runs out. The last argument is 1 for a super strengthening.
            TavernRequests::get()->sendStrengthenFromW(w->data.heroId, strengthenPart, strengthenItemId, super ? 1 : 0);
            return;
        }
        default:
            return;
    }
}

void Robot::stepCityHall() {
    switch (m_step) {
        case 0:
            tipCard(kRobotItemSilver, kRobotItemGold);
            if (!inState(kGameStateHometown)) return;
            if (auto* map = searched<HometownLayer>(HometownLayer::kTag)) {
                map->onCity();
                next();
            }
            return;
        case 1: {
            if (!inState(kGameStateHometown)) return;
            auto* city = searched<CityLayer>(kTagCityLayer);
            if (!city) return;
            CityInfo* info = CityInfo::getInstance();
            if (info->level >= m_targetLevel) {
                // No test is waiting for the city hall, so reaching the target ends the run.
                if (m_resumeKind == kRobotTestStop) {
                    stopTest();
                    return;
                }
                city->onClose();
                // Copied before the restart, because doTest clears m_resumeKind as the waiting
                // test begins.
                m_nextKind = m_resumeKind;
                doNextTest(0);
                return;
            }
            // Silver is settled before the dialog is answered, so gold is not spent on the queue
            // while the upgrade itself is unaffordable.
            if (!checkSilver(info->upgradeCost)) return;
            if (confirmDialog(city, kTipSmallBuildQueueCD)) return;
            city->upGrade();
            return;
        }
        default:
            return;
    }
}

void Robot::stepTechnology() {
    switch (m_step) {
        case 0:
            tipCard(kRobotItemSilver, kRobotItemGold);
            if (!inState(kGameStateHometown)) return;
            if (auto* map = searched<HometownLayer>(HometownLayer::kTag)) {
                map->onInstitute();
                next();
            }
            return;
        case 1: {
            if (!inState(kGameStateHometown)) return;
            auto* lab = searched<LabLayer>(kTagLabLayer);
            if (!lab) return;
            LabInfo* info = LabInfo::getInstance();
            if (info->level >= m_targetLevel) {
                lab->onLab();
                next();
                return;
            }
            if (!checkSilver(info->upgradeCost)) return;
            if (confirmDialog(lab, kTipSmallBuildQueueCD)) return;
            // The lab follows the forge's rule: at the city hall's level it cannot go on, so the
            // panel closes and the city hall is raised first.
            if (info->level < BuildingListInfo::getInstance()->cityLevel()) {
                lab->onUpgrade();
                return;
            }
            lab->onClose();
            detourToCityHall();
            return;
        }
        case 2: {
            if (!inState(kGameStateHometown)) return;
            auto* lab = searched<LabLayer>(kTagLabLayer);
            if (!lab) return;
            const LabInfo* info = LabInfo::getInstance();
            for (size_t i = 0; i < info->technologies.size(); ++i) {
                const S_Technology& t = info->technologies[i];
                const TechItem* row = nextTechnology(t, m_targetLevel);
                if (!row) continue;
                // The first technology below the target holds the test here until there is enough
                // prestige; later ones in the list are not tried instead.
                if (!checkPrestige(row->needPrestige)) return;
                // Step 3 finds the technology again by this id, while the panel is opened by its
                // position in the list.
                m_techId = t.technologyId;
                lab->setTechPanel(static_cast<int>(i));
                next();
                return;
            }
            engine::log("Robot: no technology left below the target, the technology test stops");
            stopTest();
            return;
        }
        case 3: {
            if (!inState(kGameStateHometown)) return;
            auto* lab = searched<LabLayer>(kTagLabLayer);
            if (!lab) return;
            if (confirmDialog(lab, kTipSmallTechCD)) return;
            for (const S_Technology& t : LabInfo::getInstance()->technologies) {
                if (t.technologyId != m_techId) continue;
                // While another level remains, the study request is repeated on each tick; once
                // there is none, the loop ends and step 2 looks for the next technology.
                if (nextTechnology(t, m_targetLevel)) {
                    HometownRequests::get()->sendBTechStudy(m_techId);
                    return;
                }
                break;
            }
            m_step = 2;
            return;
        }
        default:
            return;
    }
}

// Runs for a single tick: it shows the message and stops itself, so the box is not opened again.
void Robot::stepStopMessage() {
    engine::messageBox("这个。。只是停止机器人测试", "");
    stopTest();
}
