// The leaderboards' pushes and replies, the war-wins board shared with the alliance-war screen, and
// the other player's hero they open.
#include "Network/AppClient.h"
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

ChartsLayer* charts() { return response::direct<ChartsLayer>(kTagChartsLayer); }
PlayerWarriorInfoLayer* heroPopup() { return response::searched<PlayerWarriorInfoLayer>(kTagPlayerWarriorInfoLayer); }

template <class Board>
ChartsLayer* takeHeader(const Board& board) {
    ChartsLayer* panel = charts();
    if (!panel) return nullptr;
    panel->total = board.header.total;
    panel->setMyPlace(board.header.ownPlace);
    return panel;
}

}  // namespace

void registerChartsResponses(ResponseTable& t) {
    t.add<PacketResWarriorRanking, 41901, &AppClient::onWarriorRankingResponse>();
    t.add<PacketResBattleRanking, 41902, &AppClient::onBattleRankingResponse>();
    t.add<PacketResLastWeekRanking, 41903, &AppClient::onLastWeekRankingResponse>();
    t.add<PacketGetRankingGift, 41904, &AppClient::onGetRankingGiftResponse>();
    t.add<PacketStrengthRanking, 41905, &AppClient::onStrengthRankingResponse>();
    t.add<PacketLeagueWarWinCountRank, 42609, &AppClient::onLeagueWarWinCountRankResponse>();
    t.add<PacketLeagueWarWCRewardGet, 42615, &AppClient::onLeagueWarWCRewardGetResponse>();
    t.add<PacketPlayerWarriorInfo, 40212, &AppClient::onPlayerWarriorInfoResponse>();
    t.add<PacketPlayerWarriorEqui, 40606, &AppClient::onPlayerWarriorEquiResponse>();
}

void AppClient::onWarriorRankingResponse(PacketResWarriorRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->showWarriorChartsData(m->board.rows, m->board.header.page);
}

void AppClient::onBattleRankingResponse(PacketResBattleRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->showBattleChartsData(m->board.rows, m->board.header.page);
}

void AppClient::onStrengthRankingResponse(PacketStrengthRanking* m) {
    if (ChartsLayer* panel = takeHeader(m->board)) panel->setStrengthItem(m->board.rows, m->board.header.page);
}

void AppClient::onLastWeekRankingResponse(PacketResLastWeekRanking* m) {
    if (ChartsLayer* panel = charts()) panel->setLastWeekMyPlace(m->kept1, m->place, m->state, m->kept2, m->amount);
}

void AppClient::onGetRankingGiftResponse(PacketGetRankingGift* m) {
    if (ChartsLayer* panel = charts()) panel->updateGiftState(m->board, m->kept, m->amount);
}

void AppClient::onLeagueWarWinCountRankResponse(PacketLeagueWarWinCountRank* m) {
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
    if (Player::getInstance()->gameState == kGameStateLeagueWar)
        if (auto* screen = response::running<LeagueWarLayer>()) screen->initTop3Rank();
}

void AppClient::onLeagueWarWCRewardGetResponse(PacketLeagueWarWCRewardGet*) {
    if (ChartsLayer* panel = charts()) panel->rewardClaimed();
}

void AppClient::onPlayerWarriorInfoResponse(PacketPlayerWarriorInfo* m) {
    if (PlayerWarriorInfoLayer* pop = heroPopup()) pop->setWarriorState(&m->warrior);
}

void AppClient::onPlayerWarriorEquiResponse(PacketPlayerWarriorEqui* m) {
    // Built either way; without the pop-up the pieces are released at once.
    PlayerWarriorInfoLayer::Pieces pieces = PlayerWarriorInfoLayer::buildPieces(m->pieces);
    if (PlayerWarriorInfoLayer* pop = heroPopup()) pop->setWarriorInfo(std::move(pieces));
}
