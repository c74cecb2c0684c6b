// The alliance-war replies: what they write into the alliance models, then what the war screen, its
// board, the battlefield, the rules panel or the home city's hall panel does with them. Models are
// written first; a screen or panel that is not open is skipped.
#include <cstdio>
#include <string>

#include "Config/ItemTables.h"
#include "Network/AppClientLeagueWar.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerLeagueWar.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/BuildingPanel.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/BattleFieldLayer.h"
#include "System/League/LeagueBuildingLayer.h"
#include "System/League/LeagueModels.h"
#include "System/League/LeagueWarLayer.h"
#include "System/League/LeagueWarRuleLayer.h"
#include "System/League/WarSvLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

// Green goes with a success or a gain, red with a failed move or an eviction.
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 20.f;

LeagueInfo* info() { return LeagueInfo::getInstance(); }
bool inWar() { return Player::getInstance()->gameState == kGameStateLeagueWar; }
// Mines are numbered from 1 to kMines inclusive; 0 and below mean no mine.
bool validMine(int mine) { return mine >= 1 && mine <= WarSvLayer::kMines; }

// The war screen, only while the game is in it.
LeagueWarLayer* warScreen() { return inWar() ? response::running<LeagueWarLayer>() : nullptr; }

// A null node drops the text, so callers may pass a lookup's result as it is.
void tip(engine::Node* node, const std::string& text, const engine::Color3B& color) {
    if (node) FloatingTip::flyTip(node, text, color, kTipSize);
}
void tipOnTop(const std::string& text, const engine::Color3B& color) { tip(response::topLayer(false), text, color); }

// Null when the hall panel is not open; callers then either open one or give up.
LeagueBuildingLayer* hallPanel() { return response::direct<LeagueBuildingLayer>(kTagLeagueBuildingLayer); }

// A new hall panel on the scene layer, slid in; the home screen is no longer waiting.
LeagueBuildingLayer* openHallPanel() {
    engine::Node* layer = response::runningLayer();
    // A panel is created only when there is a layer to put it on.
    LeagueBuildingLayer* panel = layer ? LeagueBuildingLayer::layer() : nullptr;
    if (!panel) return nullptr;
    // Added before it is displayed, and under the tag hallPanel looks for, so later replies find
    // this panel instead of opening another.
    layer->addChild(panel, LeagueBuildingLayer::kZPanel, kTagLeagueBuildingLayer);
    panel->display(true);
    // The running layer need not be the home scene; only that scene has a waiting flag and a
    // loading sign to end.
    if (auto* home = dynamic_cast<HometownScene*>(layer)) {
        home->awaitingReply = false;
        home->hideLoading(0);
    }
    return panel;
}

}  // namespace

// A row's packet type must match the parameter of the handler it names.
void registerLeagueWarResponses(ResponseTable& t) {
    t.add<PacketLeagueWarInfo, 42601, &LeagueWarResponses::onLeagueWarInfoResponse>();
    t.add<PacketLWMines, 42602, &LeagueWarResponses::onLeagueWarMineInfoResponse>();
    t.add<PacketLeagueWarINReward, 42603, &LeagueWarResponses::onLeagueWarINRewardResponse>();
    t.add<PacketLeagueWarGetINReward, 42604, &LeagueWarResponses::onLeagueWarINRewardGetResponse>();
    t.add<PacketLWMove, 42605, &LeagueWarResponses::onLeagueWarMoveResponse>();
    t.add<PacketLWCheck, 42606, &LeagueWarResponses::onLeagueWarCheckResponse>();
    t.add<PacketLWArmy, 42607, &LeagueWarResponses::onLeagueWarArmyResponse>();
    t.add<PacketLeagueWarRank, 42608, &LeagueWarResponses::onLeagueWarRankResponse>();
    t.add<PacketLeagueWarRankRewardGet, 42610, &LeagueWarResponses::onLeagueWarRankRewardGetResponse>();
    t.add<PacketLeagueWarGetSilver, 42611, &LeagueWarResponses::onLeagueWarSilverGetResponse>();
    t.add<PacketLWSummu, 42612, &LeagueWarResponses::onLeagueWarSummuResponse>();
    t.add<PacketLWOrder, 42613, &LeagueWarResponses::onLeagueWarOrderResponse>();
    t.add<PacketLeagueWarHelpInfo, 42614, &LeagueWarResponses::onLeagueWarHelpResponse>();
    t.add<PacketLeagueFailed, 42616, &LeagueWarResponses::onLeagueFailCountResponse>();
}

// One reply serves three places. In the war it resets the screen's clock; in the home city it
// opens or refreshes the hall panel if the player asked for it, and otherwise updates the badge
// and the countdown. In any other state only the models change.
void LeagueWarResponses::onLeagueWarInfoResponse(PacketLeagueWarInfo* m) {
    LeagueBuildingInfo* lbi = LeagueBuildingInfo::getInstance();
    lbi->hasWinner = m->hasWinner;
    lbi->winnerBadgeLevel = m->winnerBadgeLevel;
    lbi->winnerName = m->winnerName;
    lbi->winnerBadgeText = m->winnerBadgeText;
    lbi->rewardReady = m->rewardReady;
    LeagueInfo* li = info();
    li->warState = m->warState;
    li->warSeconds = m->warSeconds;

    const E_GameState state = Player::getInstance()->gameState;
    if (state == kGameStateLeagueWar) {
        if (LeagueWarLayer* war = response::running<LeagueWarLayer>()) war->setWarTime();
        return;
    }
    if (state != kGameStateHometown) return;
    if (auto* home = response::running<HometownScene>()) home->resetDelay(0);
    auto* map = response::searched<HometownLayer>(HometownLayer::kTag);
    // The flag separates a reply the player asked for from one that merely refreshes. It is
    // cleared at once, so the next reply does not open the panel again.
    if (map && map->leagueWarRequested) {
        map->leagueWarRequested = false;
        if (LeagueBuildingLayer* panel = hallPanel()) {
            panel->showWinner();
        } else {
            openHallPanel();
        }
        return;
    }
    // Not asked for by the player: no panel opens, only the map's badge and the HUD's timer are
    // brought up to date.
    if (map) map->setLeagueBadge();
    if (auto* hud = response::direct<HomeUINewLayer>(kTagHomeUINewLayer)) hud->startLWStartTimer();
}

// Outside the war this reply is the way in: the mines are stored and the scene is replaced. Inside
// the war it refreshes the running screen and starts the requests that depend on it.
void LeagueWarResponses::onLeagueWarMineInfoResponse(PacketLWMines* m) {
    LeagueInfo* li = info();
    li->mines = m->mines;
    li->orderRight = m->orderRight;
    li->orderedMine = m->orderedMine;
    li->warLeagueId = m->warLeagueId;
    li->moveCooldown = m->moveCooldown;
    // The old mine is kept before it is overwritten, as the eviction test below compares the two.
    const int32_t before = li->currentMine;
    li->currentMine = m->currentMine;

    if (!inWar()) {
        // Entering the war: nothing of the old screen may take the next touches.
        if (Player::getInstance()->gameState == kGameStateHometown) {
            if (auto* home = response::running<HometownScene>()) home->removeTouchTarget();
        } else {
            engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
        }
        // The models are already filled at this point, so the new scene can start from them.
        response::replaceScene(LeagueWarLayer::scene());
        return;
    }
    LeagueWarLayer* war = response::running<LeagueWarLayer>();
    if (!war) return;
    war->setAwardCount();
    // A pending command waited for these fresh mines: its button is set up now, and the flag is
    // cleared so that this happens once. Without one, an open command node is hidden, since its
    // data may be outdated.
    if (li->commandPending) {
        li->commandPending = false;
        war->setCommandButton(li->selectedMine);
    } else if (war->nodeCommand) {
        war->nodeCommand->setVisible(false);
    }
    if (WarSvLayer* board = war->getSvContainer()) {
        board->setMinesInfo();
        // The effect is set only when the ordered mine differs from the marked one, so an
        // unchanged order is not started again on each refresh.
        if (li->orderedMine != board->markedMine) board->setOrderEffect(li->orderedMine);
    }
    // Going from mine 3 to 0 is an eviction and gives the tip. Staying at 0 gives none, nor does a
    // change from 3 to 5.
    if (li->currentMine < 1 && li->currentMine != before) tip(war, "你已被其他玩家驱逐出矿区！", kRed);
    // Every refresh in the war also asks for the reward state, which onLeagueWarINRewardResponse
    // stores, and for the win ranking.
    HudRequests::get()->sendLeagueWarINReward();
    HudRequests::get()->sendLeagueWarWinCountRank(0, 3);
    war->toHideLoading();
}

// The figures are stored in any state; only the war screen draws them. Here victoriesMax takes the
// packet's battles.
void LeagueWarResponses::onLeagueWarINRewardResponse(PacketLeagueWarINReward* m) {
    LeagueWarInfo* wi = LeagueWarInfo::getInstance();
    wi->victories = m->victories;
    wi->victoriesMax = m->battles;
    wi->propCount = m->props;
    if (LeagueWarLayer* war = warScreen()) war->initRewardStuff();
}

void LeagueWarResponses::onLeagueWarINRewardGetResponse(PacketLeagueWarGetINReward* m) {
    LeagueWarLayer* war = warScreen();
    if (!war) return;
    // The screen's members have a more general node type, hence the cast; if it fails, the label
    // is skipped and the rest goes on.
    if (auto* label = dynamic_cast<engine::TextLabel*>(war->ttfPropNum)) label->setString(std::to_string(m->propsLeft));
    const S_ItemInfo item = ConfigAll::getItemInfo(m->itemId);
    // An item id without a table entry loses only its tip; the count and the button are still
    // updated.
    if (item.valid) tip(war, panelText("获得%d x %s", m->count, item.name.c_str()), kGreen);
    // With the last prop taken there is nothing more to claim, so the button goes off.
    if (m->propsLeft == 0)
        if (auto* b = dynamic_cast<engine::Control*>(war->btnGetProp)) b->setEnabled(false);
}

// The new cooldown is stored first, as it counts whether the move succeeded, failed or led into a
// battle.
void LeagueWarResponses::onLeagueWarMoveResponse(PacketLWMove* m) {
    LeagueInfo* li = info();
    li->moveCooldown = m->moveCooldown;
    if (!inWar()) {
        // The reply of an attack that reached the battle first.
        Battle* battle = Battle::getInstance();
        if (battle->battleType != kBattleTypeLeagueWar) battle->battleType = kBattleTypeLeagueWar;
        return;
    }
    LeagueWarLayer* war = response::running<LeagueWarLayer>();
    if (!war) return;
    WarSvLayer* board = war->getSvContainer();
    // The reply has no success flag: the move failed if the mine after it is the one the player
    // was already in. From mine 2, a reply of 2 is a failure and 5 a success. This needs
    // currentMine to hold the old mine still, so it must not be updated before the test.
    if (m->mineAfter == li->currentMine) {
        tipOnTop(panelText("失败！消耗体力 %d ", m->stamina), kRed);
    } else {
        if (board) board->updateMovedSuccess(m->mineAfter);
        tipOnTop(panelText("成功！消耗体力 %d ", m->stamina), kGreen);
    }
    war->hideLoading(0);
    // Without a valid selection there is no button to ask the board for. With a selection but no
    // board, null is passed.
    if (validMine(li->selectedMine)) war->toHideCommandNode(board ? board->mineButton(li->selectedMine) : nullptr);
}

// The battles are stored even outside the war. On the war screen the reply then refreshes the open
// battlefield or opens a new one.
void LeagueWarResponses::onLeagueWarCheckResponse(PacketLWCheck* m) {
    LeagueInfo* li = info();
    li->battleTotal = m->battleTotal;
    li->battles = m->battles;
    LeagueWarLayer* war = warScreen();
    if (!war) return;
    war->hideLoading(0);
    // The screen under the battlefield takes no touches; the battlefield itself (a page of it
    // refreshed) keeps taking them.
    TouchSwitch::setAcceptTouch(war, false, true);
    if (auto* open = dynamic_cast<BattleFieldLayer*>(war->getChildByTag(kTagBattleFieldLayer))) {
        // Must follow the switch-off of the whole screen, so that the battlefield ends up taking
        // touches.
        TouchSwitch::setAcceptTouch(open, true, true);
        open->loadSrollView();
        return;
    }
    if (BattleFieldLayer* field = BattleFieldLayer::layer()) war->addChild(field, LeagueWarLayer::kZChat, kTagBattleFieldLayer);
}

// The armies are replaced with the received page before the open battlefield reloads; without one
// they just stay in the model.
void LeagueWarResponses::onLeagueWarArmyResponse(PacketLWArmy* m) {
    LeagueInfo* li = info();
    li->armyCount = m->armyCount;
    li->armyTotal = m->armyTotal;
    li->armies = m->armies;
    if (auto* field = response::direct<BattleFieldLayer>(kTagBattleFieldLayer)) {
        field->loadSvArmy();
        field->updateHuanArmy();
    }
}

// An open hall panel only takes the new ranking. Otherwise a panel is made for it and the home
// scene stops waiting, as in openHallPanel.
void LeagueWarResponses::onLeagueWarRankResponse(PacketLeagueWarRank* m) {
    if (LeagueBuildingLayer* panel = hallPanel()) {
        panel->initRankList(m->ranking);
        return;
    }
    engine::Node* layer = response::runningLayer();
    LeagueBuildingLayer* panel = layer ? LeagueBuildingLayer::layer() : nullptr;
    if (!panel) return;
    // The ranking goes in before the panel is added and slid in, so the panel never shows without
    // it.
    panel->initRankList(m->ranking);
    layer->addChild(panel, LeagueBuildingLayer::kZPanel, kTagLeagueBuildingLayer);
    panel->display(true);
    if (auto* home = dynamic_cast<HometownScene*>(layer)) {
        home->awaitingReply = false;
        home->hideLoading(0);
    }
}

void LeagueWarResponses::onLeagueWarRankRewardGetResponse(PacketLeagueWarRankRewardGet* m) {
    LeagueBuildingLayer* panel = hallPanel();
    if (!panel) return;
    // Claimed: only now does the button say so.
    if (auto* b = dynamic_cast<engine::Button*>(panel->btnGetReward))
        b->setTitleForState("已领取", engine::kControlStateDisabled);
    const S_ItemInfo item = ConfigAll::getItemInfo(m->itemId);
    // An unknown item leaves out the tip only; the button has already changed.
    if (item.valid) tip(panel, panelText("获得%s", item.name.c_str()), kGreen);
}

void LeagueWarResponses::onLeagueWarSilverGetResponse(PacketLeagueWarGetSilver* m) {
    LeagueWarLayer* war = warScreen();
    if (!war) return;
    // The claimed silver is set to 0 and its button disabled at once, without waiting for the mine
    // reply requested at the end.
    if (auto* label = dynamic_cast<engine::TextLabel*>(war->ttfGetSilver)) label->setString("0");
    tip(war, panelText("获得银币%d", m->silver), kGreen);
    if (auto* b = dynamic_cast<engine::Control*>(war->btnGetSilver)) b->setEnabled(false);
    // The answer goes through onLeagueWarMineInfoResponse, which brings the award count and the
    // mines up to date.
    BattleRequests::get()->sendLeagueWarMineInfo();
}

void LeagueWarResponses::onLeagueWarSummuResponse(PacketLWSummu* m) {
    LeagueWarLayer* war = warScreen();
    if (!war) return;
    war->hideSummuTip();
    // A call that cost no gold gives no tip, as there is no price to name.
    if (m->gold > 0) tipOnTop(panelText("召唤成功！消耗金币 %d", m->gold), kGreen);
    LeagueInfo* li = info();
    // The troops called up change the army list, so an open battlefield asks for its current page
    // again. The request counts pages one higher than armyPage: 0 there asks for page 1.
    if (auto* field = response::direct<BattleFieldLayer>(kTagBattleFieldLayer))
        LeagueWarRequests::get()->sendLeagueWarArmy(li->selectedMine, field->armyPage + 1, BattleFieldLayer::kPageSize);
    if (WarSvLayer* board = war->getSvContainer()) board->updateSummuAdded(m->troops);
}

// A mine above 0 is a rally order, 0 or less its cancellation. The tip appears on any screen; the
// rest needs the war screen.
void LeagueWarResponses::onLeagueWarOrderResponse(PacketLWOrder* m) {
    tipOnTop(m->orderedMine > 0 ? "集结命令已发出！" : "集结命令已取消！", kGreen);
    LeagueWarLayer* war = warScreen();
    if (!war) return;
    LeagueInfo* li = info();
    if (war->nodeCommand) war->nodeCommand->setVisible(false);
    // The command is done. Left set, the flag would make the next mine reply set up the command
    // button again instead of hiding the node.
    li->commandPending = false;
    war->hideLoading(0);
    WarSvLayer* board = war->getSvContainer();
    if (!board) return;
    // The selected mine's button and the board's parent take input again now that the order is
    // settled.
    if (auto* b = dynamic_cast<engine::Control*>(board->mineButton(li->selectedMine))) b->setEnabled(true);
    if (board->getParent()) TouchSwitch::setAcceptTouch(board->getParent(), true, true);
    // Marks the mine from the message itself, so the board need not wait for the next mine reply.
    board->setOrderEffect(m->orderedMine);
}

void LeagueWarResponses::onLeagueWarHelpResponse(PacketLeagueWarHelpInfo* m) {
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    // Switched off before the rules panel is added, so the panel is not among the children at that
    // moment and keeps its touches.
    TouchSwitch::setAcceptTouch(layer, false, true);
    LeagueWarRuleLayer* panel = LeagueWarRuleLayer::layer();
    if (!panel) return;
    layer->addChild(panel);
    // The silver figures are set before the panel is displayed, so it opens with the right
    // numbers.
    panel->setSilverFigures(m->smallSilver, m->midSilver, m->bigSilver);
    panel->display(true);
}

// Model only: no screen is told here, so a view reads the count when it next draws.
void LeagueWarResponses::onLeagueFailCountResponse(PacketLeagueFailed* m) { info()->failedCount = m->failedCount; }
