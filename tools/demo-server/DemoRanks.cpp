// Ranks: the military rank's reward (claimed once, then a day's cool-down) and the leaderboards (the
// hero, stage and battle-power boards with the player third, last week's place and its reward, taken
// once per board).
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Ranking/RankingMessages.h"

namespace demo {
namespace {

constexpr int32_t kRankRewardSilver = 2000;
// In seconds: 24 * 3600 = 86400, one day.
constexpr int32_t kRankCooldown = 24 * 3600;
constexpr int32_t kBoardRewardGold = 50;
// Has to match the place of the player's own row in the sample boards below, which is the third in
// each.
constexpr int32_t kOwnPlace = 3;
// Must not exceed the size of boardRewards, since the gift request is checked against it before
// indexing.
constexpr int32_t kBoards = 3;

// A board's header and rows, written through the board's declaration.
template <class Board>
std::vector<uint8_t> boardBody(Board& board, int32_t page) {
    // The header carries the player's place, the number of rows and the page asked for. The page
    // is only echoed; the rows are the same for every page.
    board.header = {kOwnPlace, static_cast<int32_t>(board.arrived.size()), page};
    return DeclaredBody().put<typename Board::Reply>(board).bytes();
}

}  // namespace

void answerRankReward(DemoCall& call) {
    auto& menu = call.account.menu;
    // Refuses before anything changes, so a repeated claim adds no silver and leaves the cool-down
    // as it was.
    if (!menu.rankRewardClaimable) return call.refuse(kErrorBadParameter, "奖励已领取");
    menu.rankRewardClaimable = 0;
    menu.rankRewardSeconds = kRankCooldown;
    call.account.silver += kRankRewardSilver;
    PacketGetReward claimed;
    claimed.init();
    call.reply(41101, replyBody(claimed));
    call.pushFigures();
}

void answerRankState(DemoCall& call) {
    PacketRankState state;
    state.init();
    state.claimable = call.account.menu.rankRewardClaimable;
    state.seconds = call.account.menu.rankRewardSeconds;
    call.reply(41102, replyBody(state));
}

// The request holds the board at byte 0 and the page at byte 4. A known board gets two replies,
// first its rows and then last week's place with the reward state.
void answerLeaderboard(DemoCall& call) {
    const int32_t board = call.intAt(0);
    const int32_t page = call.intAt(4);
    const std::string& me = call.account.roleName;
    const int32_t id = call.account.roleId;
    switch (board) {
    case 1: {
        PacketResWarriorRanking heroes;
        heroes.init();
        heroes.board.arrived = {{1, 90014, "诸葛亮", 10017, "诸葛亮", 60, 9800},
                                {2, 90013, "黄忠", 10007, "黄忠", 55, 8700},
                                {3, id, me, 10003, "刘备", 40, 5200}};
        call.reply(41901, boardBody(heroes.board, page));
        break;
    }
    case 2: {
        PacketResBattleRanking stages;
        stages.init();
        stages.board.arrived = {{1, 90014, "诸葛亮", 2, 203}, {2, 90013, "黄忠", 2, 201}, {3, id, me, 1, 102}};
        call.reply(41902, boardBody(stages.board, page));
        break;
    }
    case 3: {
        PacketStrengthRanking power;
        power.init();
        // The player's row takes name and level from the account, while the rivals' rows are
        // fixed.
        power.board.arrived = {{1, 0, 10017, "诸葛亮", "演示联盟1", 35, 120000},
                               {2, 0, 10007, "黄忠", "演示联盟2", 30, 98000},
                               {3, 0, 10003, me, "", call.account.level, 52000}};
        call.reply(41905, boardBody(power.board, page));
        break;
    }
    default:
        // Leaving here also keeps the index below in range: only boards 1 to 3 get past the
        // switch, giving 0 to 2.
        return call.refuse(kErrorBadParameter);
    }
    PacketResLastWeekRanking lastWeek;
    lastWeek.init();
    lastWeek.place = kOwnPlace;
    lastWeek.state = call.account.menu.boardRewards[static_cast<size_t>(board - 1)];
    lastWeek.amount = kBoardRewardGold;
    call.reply(41903, replyBody(lastWeek));
}

void answerLeaderboardGift(DemoCall& call) {
    const int32_t board = call.intAt(0);
    // Must come before the indexing: board 0 would turn into a huge unsigned index.
    if (board < 1 || board > kBoards) return call.refuse(kErrorBadParameter);
    // A reference, so setting it to 2 changes the account itself; a second claim is then refused,
    // and the leaderboard reports the reward as claimed.
    int32_t& state = call.account.menu.boardRewards[static_cast<size_t>(board - 1)];
    if (state != 1) return call.refuse(kErrorBadParameter, "奖励已领取");
    state = 2;
    call.account.gold += kBoardRewardGold;
    PacketGetRankingGift gift;
    gift.init();
    gift.board = board;
    gift.amount = kBoardRewardGold;
    call.reply(41904, replyBody(gift));
    call.pushFigures();
}

}  // namespace demo
