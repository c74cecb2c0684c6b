// The leaderboards' pushes and replies, the war-wins board shared with the alliance-war screen, and
// the other player's hero they open.
#include "Network/AppClientCharts.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Ranking/RankingMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Charts/PlayerWarriorInfoLayer.h"
#include "System/League/LeagueModels.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"

namespace {

// Null when the board isn't open, so callers test it before use; a reply that comes after the
// panel has closed is then dropped.
ChartsLayer* charts() { return response::direct<ChartsLayer>(kTagChartsLayer); }
PlayerWarriorInfoLayer* heroPopup() { return response::searched<PlayerWarriorInfoLayer>(kTagPlayerWarriorInfoLayer); }

// Takes the part that the warrior, battle and strength boards share, total and own place, and
// hands the panel back so the caller can add its rows. It works for a board type whose header has
// total and ownPlace. Null means there is no panel, and nothing has been set.
template <class Board>
ChartsLayer* takeHeader(const Board& board) {
    ChartsLayer* panel = charts();
    if (!panel) return nullptr;
    panel->total = board.header.total;
    panel->setMyPlace(board.header.ownPlace);
    return panel;
}

}  // namespace

// Besides the 419xx boards, the table takes two league-war replies and two about another player's
// hero, since those are shown by the same panel or its pop-up.
void registerChartsResponses(ResponseTable& t) {
    t.add<PacketResWarriorRanking, 41901, &ChartsResponses::onWarriorRankingResponse>();
    t.add<PacketResBattleRanking, 41902, &ChartsResponses::onBattleRankingResponse>();
    t.add<PacketResLastWeekRanking, 41903, &ChartsResponses::onLastWeekRankingResponse>();
    t.add<PacketGetRankingGift, 41904, &ChartsResponses::onGetRankingGiftResponse>();
    t.add<PacketStrengthRanking, 41905, &ChartsResponses::onStrengthRankingResponse>();
    t.add<PacketLeagueWarWinCountRank, 42609, &ChartsResponses::onLeagueWarWinCountRankResponse>();
    t.add<PacketLeagueWarWCRewardGet, 42615, &ChartsResponses::onLeagueWarWCRewardGetResponse>();
    t.add<PacketPlayerWarriorInfo, 40212, &ChartsResponses::onPlayerWarriorInfoResponse>();
    t.add<PacketPlayerWarriorEqui, 40606, &ChartsResponses::onPlayerWarriorEquiResponse>();
}

// The header goes in before the rows, so total and own place are current when the page is drawn.
// The battle and strength boards follow the same two steps.
void ChartsResponses::onWarriorRankingResponse(PacketResWarriorRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->showWarriorChartsData(m->board.rows, m->board.header.page);
}

void ChartsResponses::onBattleRankingResponse(PacketResBattleRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->showBattleChartsData(m->board.rows, m->board.header.page);
}

void ChartsResponses::onStrengthRankingResponse(PacketStrengthRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->setStrengthItem(m->board.rows, m->board.header.page);
}

// This reply has no board header, so it bypasses takeHeader and leaves the panel's total and own
// place as they were.
void ChartsResponses::onLastWeekRankingResponse(PacketResLastWeekRanking* m) {
    if (ChartsLayer* panel = charts()) panel->setLastWeekMyPlace(m->kept1, m->place, m->state, m->kept2, m->amount);
}

void ChartsResponses::onGetRankingGiftResponse(PacketGetRankingGift* m) {
    if (ChartsLayer* panel = charts()) panel->updateGiftState(m->board, m->kept, m->amount);
}

// The league-war model is updated whether or not a screen is open. After that the leaderboard
// panel takes precedence, and its branch returns before the league-war screen is tried. Unlike the
// other boards, the page is shifted down by one: page 3 in the reply is shown as 2.
void ChartsResponses::onLeagueWarWinCountRankResponse(PacketLeagueWarWinCountRank* m) {
    LeagueWarInfo* war = LeagueWarInfo::getInstance();
    war->topLeagues = m->rows;
    war->ownPlace = m->ownPlace;
    if (ChartsLayer* panel = charts()) {
        panel->total = m->total;
        panel->setMyPlace(m->ownPlace);
        // The request's page went out counted from 1.
        panel->showLeagueWarChartsdata(m->rows, m->page - 1);
        panel->setWarReward(m->honourReward);
        return;
    }
    // Reached when no leaderboard panel is open. initTop3Rank is given no rows, so the model has
    // to be filled before this call.
    if (Player::getInstance()->gameState == kGameStateLeagueWar)
        if (auto* screen = response::running<LeagueWarLayer>()) screen->initTop3Rank();
}

// The message isn't read: its arrival is the confirmation, and the panel is told just that the
// reward was claimed.
void ChartsResponses::onLeagueWarWCRewardGetResponse(PacketLeagueWarWCRewardGet*) {
    if (ChartsLayer* panel = charts()) panel->rewardClaimed();
}

// The pop-up gets the address of data inside the message, so that pointer is good no longer than
// the message lives.
void ChartsResponses::onPlayerWarriorInfoResponse(PacketPlayerWarriorInfo* m) {
    if (PlayerWarriorInfoLayer* pop = heroPopup()) pop->setWarriorState(&m->warrior);
}

void ChartsResponses::onPlayerWarriorEquiResponse(PacketPlayerWarriorEqui* m) {
    // Built either way; without the pop-up the pieces are released at once.
    PlayerWarriorInfoLayer::Pieces pieces = PlayerWarriorInfoLayer::buildPieces(m->pieces);
    // The pieces are moved into the pop-up, so the local set must not be used after this line.
    if (PlayerWarriorInfoLayer* pop = heroPopup()) pop->setWarriorInfo(std::move(pieces));
}
