/*
 * Runs the alliance-war screen: it shows the war clock, the rewards and the top three, and turns a
 * chosen mine into commands for the server. The state lives in the LeagueInfo and LeagueWarInfo
 * singletons, which the refresh methods read and which the nested WarSvLayer board shares through
 * selectedMine. The board records the choice, setCommandButton opens the command panel for a mine,
 * and the button handlers send requests carrying the selected number. While such a panel is open,
 * touches are switched off on the layer below it and have to be given back when it closes.
 */
#include "System/League/LeagueWarLayer.h"

#include "Common/CommonDefine.h"
#include "Common/Tips.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerLeagueWar.h"
#include "Network/ResponseHelpers.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/BattleFieldLayer.h"
#include "System/League/LeagueModels.h"
#include "System/League/WarSvLayer.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLoaderName = "LeagueWarLayer";
constexpr const char* kBoardLoaderName = "WarSvLayer";
constexpr const char* kLayoutFile = "Union-war.ccbi";

LeagueInfo* info() { return LeagueInfo::getInstance(); }
// Mine numbers start at 1, which leaves 0 free to mean no mine; it is refused here like any number
// above kMines.
bool validMine(int mine) { return mine >= 1 && mine <= WarSvLayer::kMines; }

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
bool shown(const engine::Node* node) { return node && node->isVisible(); }

}  // namespace

LeagueWarLayer* LeagueWarLayer::create() { return engine::createAutoreleased<LeagueWarLayer>(); }

LeagueWarLayer* LeagueWarLayer::layer() {
    // The board is a node of the screen's file: its loader must be known before the read.
    engine::LoaderLibrary::shared()->registerLoader<WarSvLayer>(kBoardLoaderName);
    return readPanel<LeagueWarLayer>(kLoaderName, kLayoutFile);
}

engine::Scene* LeagueWarLayer::scene() {
    // The action manager is shared, so this comes before the new layer is read; actions the new
    // screen starts afterwards are not paused by it.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    LeagueWarLayer* war = layer();
    // If the layout gives no layer, the caller receives an empty scene and not null.
    if (scene && war) {
        war->setKeypadEnabled(true);
        scene->addChild(war);
    }
    return scene;
}

bool LeagueWarLayer::init() {
    // A failed base init returns before the tag and the player's game state are touched.
    if (!PlatformLayer::init()) return false;
    setTag(kTagLeagueWarLayer);
    Player::getInstance()->setGameState(kGameStateLeagueWar);
    return true;
}

// Binds layout names to the addresses of the fields, so each string must match the name used in
// the layout file; renaming a field alone does not break the binding, renaming the string does.
std::vector<BuildingPanel::Member> LeagueWarLayer::members() {
    return {{"svMines", &svMines},
            {"nodeCommand", &nodeCommand},
            {"btnAttack", &btnAttack},
            {"btnCheck", &btnCheck},
            {"btnSummu", &btnSummu},
            {"btnOrder", &btnOrder},
            {"btnCancelOrder", &btnCancelOrder},
            {"btnMove", &btnMove},
            {"nodeSummu", &nodeSummu},
            {"ttfStartTime", &ttfStartTime},
            {"ttfState", &ttfState},
            {"nodeCDTime", &nodeCDTime},
            {"ttfVictory", &ttfVictory},
            {"ttfPropNum", &ttfPropNum},
            {"sprProp", &sprProp},
            {"btnGetProp", &btnGetProp},
            {"ttfGetSilver", &ttfGetSilver},
            {"btnGetSilver", &btnGetSilver},
            {"ttfFirstPName", &ttfFirstPName},
            {"ttfSecPName", &ttfSecPName},
            {"ttfThirdPName", &ttfThirdPName},
            {"firstWinCount", &firstWinCount},
            {"secWinCount", &secWinCount},
            {"thirdWinCount", &thirdWinCount},
            {"ttfOwnRank", &ttfOwnRank},
            {"nodeRankList", &nodeRankList},
            {"btnRankList", &btnRankList},
            {"nodeBuff", &nodeBuff}};
}

// The handlers capture this, so they may run only while the layer lives. The three onSelect
// entries share one method and differ in the option number, which is also the child tag of its
// mark in nodeSummu.
std::vector<std::pair<const char*, BuildingPanel::Selector>> LeagueWarLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onAttack", [this] { onAttack(); }},
            {"onCheck", [this] { onCheck(); }},
            {"onSummu", [this] { onSummu(); }},
            {"onOrder", [this] { onOrder(); }},
            {"onCancelOrder", [this] { onCancelOrder(); }},
            {"onMove", [this] { onMove(); }},
            {"onSelect01", [this] { switchSummuTip(1); }},
            {"onSelect02", [this] { switchSummuTip(2); }},
            {"onSelect03", [this] { switchSummuTip(3); }},
            {"onTipSummu", [this] { onTipSummu(); }},
            {"onCancel", [this] { onCancel(); }},
            {"onGetProp", [this] { onGetProp(); }},
            {"onGetSilver", [this] { onGetSilver(); }},
            {"onHelper", [this] { onHelper(); }},
            {"onRankList", [this] { onRankList(); }},
            {"onRankMore", [this] { onRankMore(); }},
            {"onChat", [this] { onChat(); }},
            {"onBuffTip", [this] { onBuffTip(); }}};
}

void LeagueWarLayer::setUp() {
    setTouchEnabled(true);
    setEnabled(btnGetProp, false);
    show(nodeRankList, false);
    setAwardCount();
    // The cooldown clock stays hidden until setCommandCDTime receives at least one second.
    show(nodeCDTime, false);
    initRewardStuff();
    initTop3Rank();
    setWarTime();
    PlatformServices::ignorInteractionEvents(false, kTouchIgnoreOff, false);
    // Runs once after kBuffDelay. updateFailedBuff consumes the count it shows, so a repeating
    // schedule would hide the buff again on its second run.
    scheduleOnce(&LeagueWarLayer::updateFailedBuff, kBuffDelay);
}

// ---------------------------------------------------------------- what the replies call

WarSvLayer* LeagueWarLayer::getSvContainer() {
    // svMines may be a scroll view, whose content sits in a container, or a plain node. The board
    // is accepted as the container itself or as its direct child; deeper levels are not searched.
    auto* view = dynamic_cast<engine::ScrollView*>(svMines);
    engine::Node* container = view ? view->getContainer() : svMines;
    if (!container) return nullptr;
    if (auto* board = dynamic_cast<WarSvLayer*>(container)) return board;
    for (engine::Node* child : container->getChildren())
        if (auto* board = dynamic_cast<WarSvLayer*>(child)) return board;
    return nullptr;
}

// Gives null when there is no board or when selectedMine is outside the valid range.
engine::Node* LeagueWarLayer::selectedButton() {
    WarSvLayer* board = getSvContainer();
    return board ? board->mineButton(info()->selectedMine) : nullptr;
}

void LeagueWarLayer::setAwardCount() {
    LeagueInfo* li = info();
    long long sum = 0;
    // The test for a positive owner matters when warLeagueId is 0: without it, unowned mines with
    // owner 0 would count as the player's.
    for (const auto& entry : li->mines)
        if (entry.second.ownerId > 0 && entry.second.ownerId == li->warLeagueId) sum += entry.second.silver;
    setNumber(ttfGetSilver, sum);
    setEnabled(btnGetSilver, sum > 0);
}

// Opens the panel for one mine and decides which commands it offers, from the order right, the
// player's position, the roads and the owner. An invalid number returns before the board loses its
// touches.
void LeagueWarLayer::setCommandButton(int mine) {
    if (!validMine(mine)) return;
    LeagueInfo* li = info();
    // The board ignores taps while the panel is open; toHideCommandNode switches them on again.
    if (WarSvLayer* board = getSvContainer()) switchTouches(board, false);
    show(nodeCommand, true);
    setEnabled(btnCheck, true);
    // Everything but the check button starts disabled, so each early return below leaves just the
    // commands granted up to that point.
    for (engine::Node* b : {btnAttack, btnSummu, btnOrder, btnMove, btnCancelOrder}) setEnabled(b, false);
    auto it = li->mines.find(mine);
    // Without an alliance in the war, or without data for this mine, checking remains the one
    // enabled command.
    if (li->warLeagueId < 1 || it == li->mines.end()) return;

    const bool mayOrder = li->orderRight == 1;
    setEnabled(btnOrder, mayOrder);
    setEnabled(btnCancelOrder, mayOrder);
    // One of the two order buttons is visible at a time: cancel on the mine that carries the
    // order, order on the others. The right to use them was settled separately above.
    const bool ordered = li->orderedMine == mine;
    show(btnOrder, !ordered);
    show(btnCancelOrder, ordered);

    ConfigLWRoad* roads = ConfigLWRoad::getInstance();
    const bool road = roads && roads->canBeMoved(li->currentMine, mine);
    // On the mine where the player stands, summoning becomes available, while the move button is
    // shown but stays disabled.
    if (li->currentMine > 0 && li->currentMine == mine) {
        setEnabled(btnSummu, true);
        show(btnMove, true);
        return;
    }
    // With no road from the current mine, attack, move and summon all stay disabled.
    if (!road) return;
    // The owner picks between move and attack: with warLeagueId 7, a mine of owner 7 offers the
    // move, and one of owner 9 or 0 offers the attack.
    if (it->second.ownerId == li->warLeagueId) {
        show(btnAttack, false);
        show(btnMove, true);
        setEnabled(btnMove, true);
    } else {
        show(btnAttack, true);
        setEnabled(btnAttack, true);
        show(btnMove, false);
    }
}

void LeagueWarLayer::toHideLoading() {
    hideLoading(0);
    engine::Node* field = getChildByTag(kTagBattleFieldLayer);
    // If the battlefield is open above this screen, it must be the one to take touches once
    // loading ends; otherwise taps would reach the mines beneath it.
    if (dynamic_cast<BattleFieldLayer*>(field)) {
        switchTouches(this, false);
        switchTouches(field, true);
    }
}

void LeagueWarLayer::setWarTime() {
    // Stopping the old tick first keeps a repeated call from leaving the previous countdown
    // running, also when the new time is below one second and nothing is scheduled.
    unschedule(&LeagueWarLayer::warTick);
    LeagueInfo* li = info();
    setText(ttfState, li->warState == 1 ? "后盟战结束" : "后盟战开启");
    if (li->warSeconds < 1 || !ttfStartTime) return;
    // The label's tag holds the remaining seconds, and warTick counts it down: 90 is stored here
    // and the first tick writes 89. The tag must therefore not be used for anything else.
    ttfStartTime->setTag(li->warSeconds);
    setText(ttfStartTime, ctimeString(li->warSeconds, true));
    schedule(&LeagueWarLayer::warTick, 1.f);
}

void LeagueWarLayer::warTick(float) {
    if (!ttfStartTime) return;
    const int left = ttfStartTime->getTag() - 1;
    ttfStartTime->setTag(left);
    setText(ttfStartTime, ctimeString(left > 0 ? left : 0, true));
    if (left <= 0) unschedule(&LeagueWarLayer::warTick);
}

// Starts, restarts or ends the cooldown display; zero or a negative value hides it.
void LeagueWarLayer::setCommandCDTime(int seconds) {
    unschedule(&LeagueWarLayer::cdTick);
    if (seconds < 1) {
        show(nodeCDTime, false);
        return;
    }
    show(nodeCDTime, true);
    engine::Node* clock = nodeCDTime ? nodeCDTime->getChildByTag(1) : nullptr;
    if (!clock) return;
    // The clock label keeps its tag so it can be found again; the seconds are kept here.
    cdSeconds = seconds;
    setText(clock, ctimeString(seconds, true));
    schedule(&LeagueWarLayer::cdTick, 1.f);
}

void LeagueWarLayer::cdTick(float) {
    engine::Node* clock = nodeCDTime ? nodeCDTime->getChildByTag(1) : nullptr;
    if (!clock) {
        unschedule(&LeagueWarLayer::cdTick);
        return;
    }
    // Starting from 3, the ticks show 2 and 1, and the third hides the clock instead of showing
    // zero.
    const int left = --cdSeconds;
    if (left <= 0) {
        show(nodeCDTime, false);
        unschedule(&LeagueWarLayer::cdTick);
        return;
    }
    setText(clock, ctimeString(left, true));
}

// Fills the victory and prop figures, for example 2 victories of 5 as "2/5"; the prop button is
// enabled for a count other than zero.
void LeagueWarLayer::initRewardStuff() {
    LeagueWarInfo* wi = LeagueWarInfo::getInstance();
    setText(ttfVictory, panelText("%d/%d", wi->victories, wi->victoriesMax));
    setNumber(ttfPropNum, wi->propCount);
    setEnabled(btnGetProp, wi->propCount != 0);
}

void LeagueWarLayer::initTop3Rank() {
    LeagueWarInfo* wi = LeagueWarInfo::getInstance();
    engine::Node* const names[] = {ttfFirstPName, ttfSecPName, ttfThirdPName};
    engine::Node* const wins[] = {firstWinCount, secWinCount, thirdWinCount};
    for (const auto& entry : wi->topLeagues) {
        const int place = entry.first;
        // Places count from 1 and the arrays from 0, so place 1 goes to index 0. Other places are
        // skipped to stay inside the arrays, and a place absent from the map leaves its labels as
        // they were.
        if (place < 1 || place > 3) continue;
        setText(names[place - 1], entry.second.name);
        setNumber(wins[place - 1], entry.second.wins);
    }
    setNumber(ttfOwnRank, wi->ownPlace);
}

void LeagueWarLayer::toHideCommandNode(engine::Node* button) {
    // onTouchEnded sets this flag when a touch ends inside the panel. It spares the panel for one
    // call and is then used up, so the next call can close it.
    if (keepCommandPanel) {
        keepCommandPanel = false;
        return;
    }
    // A panel that is already closed ends the call here, so neither the board's touches nor the
    // button change.
    if (!shown(nodeCommand)) return;
    show(nodeCommand, false);
    info()->commandPending = false;
    if (WarSvLayer* board = getSvContainer()) switchTouches(board, true);
    if (button) setEnabled(button, true);
}

void LeagueWarLayer::updateFailedBuff(float) {
    LeagueInfo* li = info();
    // The text is the count times kBuffStep, widened before the multiplication so that the product
    // does not overflow an int.
    if (li->failedCount > 0) {
        setText(nodeBuff ? nodeBuff->getChildByTag(1) : nullptr, panelText("全属性+%lld%%", static_cast<long long>(li->failedCount) * kBuffStep));
        show(nodeBuff, true);
        if (nodeBuff) {
            // The two hint children stay hidden until onBuffTip shows them.
            show(nodeBuff->getChildByTag(2), false);
            show(nodeBuff->getChildByTag(3), false);
        }
    } else {
        show(nodeBuff, false);
    }
    // The count is spent once displayed; a later call shows the buff only if the model has
    // received a new count.
    li->failedCount = 0;
}

// ---------------------------------------------------------------- commands

void LeagueWarLayer::beginCommand() {
    // The pending choice that switchMineFocus marked is now being carried out, so the mark is
    // dropped before the loading display appears.
    info()->commandPending = false;
    displayLoading(kLoadingSeconds, true, engine::Point());
}

void LeagueWarLayer::prepareBattle() {
    Battle* battle = Battle::getInstance();
    // The reset comes first, so it cannot undo the battle type written after it.
    battle->reset();
    battle->battleType = kBattleTypeLeagueWar;
    copyPVPBattleScene(kPVPRowLeagueWar);
}

void LeagueWarLayer::onAttack() {
    LeagueInfo* li = info();
    beginCommand();
    show(nodeCommand, false);
    // An attack is sent as a move to the mine. The battle is set up before the request leaves, so
    // it is ready when the reply comes, and it is skipped for a mine the model does not hold.
    if (li->mines.count(li->selectedMine)) prepareBattle();
    LeagueWarRequests::get()->sendLeagueWarMove(li->selectedMine);
}

void LeagueWarLayer::onMove() {
    beginCommand();
    LeagueWarRequests::get()->sendLeagueWarMove(info()->selectedMine);
}

void LeagueWarLayer::onOrder() {
    beginCommand();
    LeagueWarRequests::get()->sendLeagueWarOrder(info()->selectedMine);
}

void LeagueWarLayer::onCancelOrder() {
    beginCommand();
    // Mine 0 takes the order back, as no real mine has that number.
    LeagueWarRequests::get()->sendLeagueWarOrder(0);
}

void LeagueWarLayer::onCheck() {
    LeagueInfo* li = info();
    beginCommand();
    show(nodeCommand, false);
    // The board disabled this button when the mine was chosen; with the panel gone it has to be
    // tappable again.
    setEnabled(selectedButton(), true);
    LeagueWarRequests::get()->sendLeagueWarCheck(li->selectedMine, 1, BattleFieldLayer::kPageSize);
    LeagueWarRequests::get()->sendLeagueWarArmy(li->selectedMine, 1, BattleFieldLayer::kPageSize);
}

void LeagueWarLayer::onSummu() {
    switchTouches(this, false);
    showSummuTip();
}

void LeagueWarLayer::showSummuTip() {
    show(nodeSummu, true);
    // The choice replaces the command panel, so the mine's button is freed here as
    // toHideCommandNode would do.
    if (shown(nodeCommand)) {
        show(nodeCommand, false);
        setEnabled(selectedButton(), true);
    }
    // The choice can also be opened over the battlefield. It is then raised above that layer;
    // otherwise this screen's touches are switched off and the choice's own are switched on below.
    if (dynamic_cast<BattleFieldLayer*>(response::topLayer(false)) && nodeSummu) {
        nodeSummu->setZOrder(kZSummonOverField);
    } else {
        switchTouches(this, false);
    }
    if (nodeSummu) TouchSwitch::setAcceptTouch(nodeSummu, true, true);
    // Each opening starts at option 1, and the marks are set to agree with it.
    summonOption = 1;
    if (nodeSummu) {
        show(nodeSummu->getChildByTag(1), true);
        show(nodeSummu->getChildByTag(2), false);
        show(nodeSummu->getChildByTag(3), false);
    }
}

void LeagueWarLayer::switchSummuTip(int option) {
    if (!nodeSummu) return;
    // The old mark must be hidden while summonOption still names it.
    show(nodeSummu->getChildByTag(summonOption), false);
    summonOption = option;
    show(nodeSummu->getChildByTag(option), true);
}

void LeagueWarLayer::onTipSummu() {
    // Option 1 summons 1, option 2 summons 10, and any other value 50.
    const int amount = summonOption == 1 ? 1 : summonOption == 2 ? 10 : 50;
    LeagueWarRequests::get()->sendLeagueWarSummu(info()->selectedMine, amount);
}

void LeagueWarLayer::hideSummuTip() {
    show(nodeSummu, false);
    // Touches go back to whichever layer is on top, which can be the battlefield and not this
    // screen.
    switchTouches(response::topLayer(false), true);
}

void LeagueWarLayer::onCancel() { hideSummuTip(); }

void LeagueWarLayer::onGetProp() {
    LeagueWarRequests::get()->sendLeagueWarINRewardGet();
}

void LeagueWarLayer::onGetSilver() {
    LeagueWarRequests::get()->sendLeagueWarGetSilver();
}

void LeagueWarLayer::onHelper() {
    LeagueWarRequests::get()->sendLeagueWarHelpInfo();
}

// Slides the ranking drawer and its button together, down to open and up to close. The drawer is
// visible before it slides in and is hidden only after it has slid out, so both movements can be
// seen.
void LeagueWarLayer::onRankList() {
    if (!nodeRankList || !btnRankList) return;
    nodeRankList->stopAllActions();
    btnRankList->stopAllActions();
    const float d = PlatformServices::resourceRetina() ? kDrawerDistance / 2 : kDrawerDistance;
    if (nodeRankList->isVisible()) {
        engine::Node* drawer = nodeRankList;
        drawer->runAction(engine::Sequence::create(
            {engine::MoveBy::create(kDrawerTime, {0, d}), engine::CallFunc::create([drawer](engine::Node*) { drawer->setVisible(false); })}));
        btnRankList->runAction(engine::MoveBy::create(kDrawerTime, {0, d}));
    } else {
        nodeRankList->setVisible(true);
        nodeRankList->runAction(engine::MoveBy::create(kDrawerTime, {0, -d}));
        btnRankList->runAction(engine::MoveBy::create(kDrawerTime, {0, -d}));
    }
}

void LeagueWarLayer::onRankMore() {
    engine::log("onRankMore........");
    engine::Node* layer = response::runningLayer();
    // A charts panel that is already open makes a further tap do nothing.
    if (!layer || dynamic_cast<ChartsLayer*>(layer->getChildByTag(kTagChartsLayer))) return;
    switchTouches(layer, false);
    ChartsLayer* charts = ChartsLayer::layer();
    if (!charts) return;
    charts->switchPanel(kChartsWarBoard);
    layer->addChild(charts, kZCharts, kTagChartsLayer);
}

void LeagueWarLayer::onChat() {
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    switchTouches(layer, false);
    ChatLayer* chat = ChatLayer::layer();
    if (!chat) return;
    layer->addChild(chat, kZChat, kTagChatLayer);
    // While this is set, onTouchEnded leaves the buff hints and the command panel alone.
    chatOpen = true;
}

void LeagueWarLayer::onBuffTip() {
    if (!shown(nodeBuff)) return;
    show(nodeBuff->getChildByTag(2), true);
    show(nodeBuff->getChildByTag(3), true);
}

void LeagueWarLayer::onClose() {
    // Touches on the board and the screen end before the scene is replaced, so a tap during the
    // change starts no command.
    if (WarSvLayer* board = getSvContainer()) board->setTouchEnabled(false);
    setTouchEnabled(false);
    response::replaceScene(HometownScene::scene());
}

// ---------------------------------------------------------------- touches

void LeagueWarLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// Claiming the touch is what brings its end to onTouchEnded.
bool LeagueWarLayer::onTouchBegan(engine::Touch*) { return true; }

void LeagueWarLayer::onTouchEnded(engine::Touch* touch) {
    // A touch meant for the summon choice or the chat must not change what lies beneath.
    if (shown(nodeSummu) || chatOpen) return;
    if (shown(nodeBuff)) {
        show(nodeBuff->getChildByTag(2), false);
        show(nodeBuff->getChildByTag(3), false);
    }
    // Records that the touch belonged to the panel, so that the board's handling of a touch does
    // not close it through toHideCommandNode.
    if (shown(nodeCommand) && NodeHelpers::isTouchInside(nodeCommand, touch, true)) keepCommandPanel = true;
}
