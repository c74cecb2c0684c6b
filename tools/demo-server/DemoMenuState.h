#pragma once
// The part of a demo account that the menu-bar functions change: campaign progress, the dungeons,
// the arena, the world map's holdings, chat, friends, the alliance, tasks, the shops and the gifts.
// Its default values are the seed: every function opens with something to show.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Protocol/Chat/ChatContent.h"
#include "Protocol/League/LeagueData.h"

namespace demo {

// The row of `rows` whose `field` holds `key`, or null.
template <class T, class K>
T* findBy(std::vector<T>& rows, K T::*field, K key) {
    for (T& row : rows)
        if (row.*field == key) return &row;
    return nullptr;
}

// Fills a record's fixed room of pairs from (first, second) pairs, as many as it holds; `used` counts them.
template <class Room, class Pairs>
void fillPairs(Room& room, int32_t& used, const Pairs& pairs) {
    for (const auto& [first, second] : pairs)
        if (used < static_cast<int32_t>(room.size())) room[static_cast<size_t>(used++)] = {first, second};
}

// Stage and campaign states as the client reads them: a stage <= 0 locked, 1 open, 2 cleared; a
// campaign's reward state < 0 while stages are left, 0 when all are cleared and the reward waits,
// 1 once taken (the open state is then 2).
struct S_DemoStage {
    int32_t id = 0;
    int32_t state = 0;
};
struct S_DemoCampaign {
    int32_t id = 0;
    int32_t openState = 0;
    int32_t rewardState = -1;
    std::vector<S_DemoStage> stages;
};

// An elite campaign of the shipped elite table, whose one stage is 1000 + the campaign's id; the stage
// states as a campaign's.
struct S_DemoElite {
    int32_t id = 0;
    int32_t openState = 0;
    int32_t stageState = 0;
    int32_t stageId() const { return 1000 + id; }
};

// A team of a team dungeon's lobby.
struct S_DemoTeam {
    int32_t id = 0;
    int32_t dungeonId = 0;
    int32_t leaderId = 0;
    std::string leaderName;
    int32_t members = 1;
};

// The arena's figures of the demo player, and the world boss's attacks.
struct S_DemoArena {
    int32_t score = 860;
    int32_t wins = 12;
    int32_t rank = 3;
    int32_t challenges = 5;  // left today
    int32_t rewardState = 1;  // 1 claimable, 2 claimed
    int32_t bossAttacks = 3;
    int32_t bossAttackTotal = 5;
    int32_t bossRewardFlag = 1;  // the rank reward can be claimed
};

// A place of a mine area (kind 2 silver mines, 3 medicine fields); occupant 0: free.
struct S_DemoMine {
    int32_t placeId = 0;
    int32_t kind = 0;
    int32_t rate = 0;
    int32_t occupantId = 0;
    std::string occupantName;
    int32_t countdown = 0;
    int32_t state = 1;  // 1 normal, 2 doubled
};

// Another player the demo knows: a friend, or one of the players online.
struct S_DemoPlayer {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    int32_t lastSeen = 0;  // seconds since last seen; 0 online
};

// A find of the exploration waiting in its reward bag.
struct S_DemoFind {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t count = 0;
};

// The alliance the player is in: a sample one joined or one founded.
struct S_DemoLeague {
    int32_t id = 0;
    std::string name;
    std::string description;
    std::string badgeText;
    int32_t level = 1;
    int32_t badgeLevel = 0;
    int32_t defaultTech = 1;
    std::vector<S_LeagueMember> members;
    std::vector<S_LeagueApplyer> applicants;
    std::vector<S_LeagueTechInfo> techs;
};

// A task: its id, progress and target.
struct S_DemoTask {
    int32_t id = 0;
    int32_t progress = 0;
    int32_t target = 1;
};

// A claimable row of the gift and welfare panels: its key (entry, day, threshold or index), its state
// (0 not reached, 1 claimable, 2 claimed) and the package items it grants.
struct S_DemoReward {
    int32_t key = 0;
    int32_t state = 0;
    std::vector<std::pair<int32_t, int32_t>> items;  // (item id, count)
};

// A gift of the home screen's gift buttons: the step due and its value (the online gift: seconds to
// wait; the others: 0 claimable), and the login gift's login days.
struct S_DemoGift {
    int32_t kind = 0;
    int32_t order = 0;
    int32_t value = 0;
    int32_t extra = 0;
};

// A gift code of the gift-code page: its row (id, title, text), the code that redeems it, whether it
// was redeemed, and the package items it grants.
struct S_DemoGiftCode {
    int32_t id = 0;
    std::string code;
    std::string title;
    std::string text;
    bool redeemed = false;
    std::vector<std::pair<int32_t, int32_t>> items;  // (item id, count)
};

// A friend bound to the player's promotion code and the level gifts the player gets for them:
// (level, state) with the state -1 locked, 0 claimed, 1 claimable.
struct S_DemoInvitee {
    int32_t id = 0;
    std::string name;
    int32_t headHeroId = 0;
    std::vector<std::pair<int32_t, int32_t>> gifts;
};

// A battle report of the war-report list: another player attacked the player's city or mine.
struct S_DemoReport {
    int32_t id = 0;
    int32_t attackerId = 0;
    std::string attackerName;
    int32_t kind = 1;  // 1 main city, 2 silver mine, 3 medicine field, 4 revenge
    int32_t attackCount = 1;
    int32_t revengeCount = 0;  // a city report with 0 here is unread
    int32_t time = 0;
    int32_t result = 2;  // 2 a win for the player
    int32_t silver = 0;
    int32_t mineId = 0;  // the mine the attacker took; 0 none
};

// A formation of the team dungeon's team: its id, level, power and the members on it by slot (1..9).
struct S_DemoTeamSeat {
    int32_t slot = 0;
    int32_t memberId = 0;
    int32_t heroId = 0;
    std::string memberName;
};
struct S_DemoTeamFormation {
    int32_t id = 0;
    int32_t level = 1;
    int32_t power = 0;
    std::vector<S_DemoTeamSeat> seats;
};

struct S_DemoMenuState {
    // Rows of the shipped stage table: campaign 1 with 101 cleared, 102 open and 103 locked; campaign 2
    // locked until campaign 1 is cleared.
    std::vector<S_DemoCampaign> campaigns = {
        {1, 1, -1, {{101, 2}, {102, 1}, {103, 0}}},
        {2, 0, -1, {{201, 0}, {202, 0}, {203, 0}}},
    };
    // The mop-up running on a stage (its runs; 0: none), until it is cancelled.
    struct S_Mopup {
        int32_t campaignId = 0;
        int32_t stageId = 0;
        int32_t runs = 0;
    } mopup;

    // Campaign 1 cleared, 2 and 3 open, 4 open with its stage still locked.
    std::vector<S_DemoElite> elites = {{1, 1, 2}, {2, 1, 1}, {3, 1, 1}, {4, 1, 0}};
    // The team dungeons of the shipped table, by id: 1 open, 2 closed; two teams wait in dungeon 1.
    std::vector<int32_t> openDungeons = {1};
    std::vector<S_DemoTeam> teams = {{501, 1, 90011, "赵云", 2}, {502, 1, 90012, "马超", 1}};
    int32_t ownTeam = 0;  // the team the player is in; 0: none
    S_DemoArena arena;
    // The world map the player's castle stands on (of four), and the silver invested there.
    int32_t worldMap = 2;
    int32_t invested = 0;
    int32_t castleOutput = 500;  // silver waiting at the castle
    // Area 1 of each mine kind: the player holds one silver mine; rivals and free places around it.
    std::vector<S_DemoMine> mines = {
        {101, 2, 30, 0, "", 0, 1},      {102, 2, 40, 90003, "吕布", 1800, 2}, {103, 2, 50, 90004, "貂蝉", 900, 1},
        {104, 2, 40, 80001, "演示玩家", 1800, 1}, {201, 3, 20, 0, "", 0, 1}, {202, 3, 25, 90005, "孙策", 600, 1},
    };

    // Two friends; four players online (two of them friends already).
    std::vector<S_DemoPlayer> friends = {{90011, "赵云", 25, 0}, {90012, "马超", 22, 3600}};
    std::vector<S_DemoPlayer> online = {
        {90011, "赵云", 25, 0}, {90013, "黄忠", 30, 0}, {90014, "诸葛亮", 35, 0}, {90015, "张飞", 28, 0}};
    std::vector<S_ChatContent> chat;  // the lines said, every channel
    int32_t league = 0;  // the alliance the player is in; 0: none
    S_DemoLeague alliance;  // its state while `league` is set
    // The alliance war: where the player stands, the mine the alliance is ordered to, the troops
    // summoned, the rewards still to take.
    // Tasks of the shipped task tables: main task 1 done and its reward waiting, task 2 to follow;
    // daily 1 done, daily 2 under way, the day's closing bonus (-1) after two.
    std::vector<S_DemoTask> tasks = {{1, 1, 1}};
    int32_t dailyCompletions = 0;
    std::vector<S_DemoTask> dailies = {{1, 5, 5}, {2, 1, 3}, {-1, 0, 2}};
    // The shops: what was bought by entry, whether the black market was rotated; the VIP seats.
    std::map<int32_t, int32_t> shopBought;
    bool blackMarketRotated = false;
    int32_t trainingSeats = 2;
    int32_t buildingQueues = 2;
    // Gifts: first recharge and recharge not reached (the demo takes no payment), the online gift's
    // first step ready, the login gift's second day due after three login days.
    std::vector<S_DemoGift> gifts = {{1, 1, 1, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 2, 0, 3}};
    // Welfare: two entries to claim and a hero not reached; the login days (day 1 taken, day 2 due);
    // the month's sign-in (three days signed, the 3-day tier waiting); the combat-power tiers; the
    // daily rewards by index.
    std::vector<S_DemoReward> welfare = {{1, 1, {{100001, 2}}}, {2, 1, {{100002, 1}}}, {3, 0, {{100003, 1}}}};
    std::vector<S_DemoReward> loginDays = {{1, 2, {{100001, 1}}}, {2, 1, {{100001, 1}}}, {3, 0, {{100002, 1}}}};
    std::vector<int32_t> signedDays = {1, 2, 3};
    bool signedToday = false;
    std::vector<S_DemoReward> signTiers = {{3, 1, {{100001, 2}}}, {7, 0, {{100002, 2}}}, {15, 0, {{100003, 2}}}};
    std::vector<S_DemoReward> powerTiers = {{3000, 1, {{100002, 1}}}, {6000, 0, {{100002, 2}}}, {10000, 0, {{100003, 3}}}};
    std::vector<S_DemoReward> dailyRewards = {
        {0, 1, {{100001, 1}}}, {1, 1, {{100002, 1}}}, {2, 2, {{100003, 1}}}, {3, 0, {{100001, 3}}}};
    // Activities: the notices (notice 1's reward waiting), the spending activity's tiers (100 gold
    // reached), the wonderful activities (activity 1 claimable), the recharge activities (not reached).
    std::vector<S_DemoReward> notices = {{1, 1, {{100001, 2}}}, {2, 0, {{100002, 1}}}};
    std::vector<S_DemoReward> spendTiers = {{1, 1, {{100002, 1}}}, {2, 0, {{100003, 2}}}};
    std::vector<S_DemoReward> wonderful = {{1, 1, {{100001, 1}}}, {2, 0, {{100003, 1}}}};
    std::vector<std::string> spendRecords = {"赵云 领取了消费礼包"};
    int32_t warMine = 0;
    int32_t warOrderedMine = 0;
    int32_t warTroops = 0;
    int32_t warProps = 2;
    bool warRankRewardTaken = false;
    bool warWinsRewardTaken = false;
    bool warSilverTaken = false;
    // The military rank's reward (claimable, then a day's cool-down) and last week's leaderboard
    // rewards of boards 1 to 3 (1 claimable, 2 claimed).
    int32_t rankRewardClaimable = 1;
    int32_t rankRewardSeconds = 0;
    std::array<int32_t, 3> boardRewards = {1, 1, 1};
    // Exploration: the free try ready (no cool-down), three finds waiting, the item ids found lately.
    int32_t exploreSeconds = 0;
    int32_t nextFind = 4;
    std::vector<S_DemoFind> finds = {{1, 100001, 2}, {2, 100002, 1}, {3, 100003, 1}};
    std::vector<int32_t> foundLately = {100001, 100002, 100003};
    // The underground city: entries left today and the price of one more, and the walk inside.
    int32_t ugEntries = 3;
    bool ugInside = false;
    int32_t ugNode = 0;
    // The cities of the underground board by node: their holder (0 free) and the toll a passer pays.
    struct S_UgCity {
        int32_t node = 0;
        int32_t holderId = 0;
        std::string holderName;
        int32_t toll = 0;
    };
    std::vector<S_UgCity> ugCities = {{10, 90014, "诸葛亮", 300}};
    bool ugAwaitsCity = false;  // the last throw landed on a city that waits for an answer

    // Gift codes: two to redeem, one redeemed already.
    std::vector<S_DemoGiftCode> giftCodes = {
        {1, "DEMO2026", "新手礼包", "输入礼包码 DEMO2026 领取", false, {{100001, 2}}},
        {2, "VIP888", "贵宾礼包", "输入礼包码 VIP888 领取", false, {{100002, 1}, {100003, 1}}},
        {3, "OPEN1", "开服礼包", "已领取", true, {{100001, 1}}},
    };
    // The invitation: the player's own promotion code, the friends bound to it, and the player's own
    // binding (not yet bound; 赵云's code binds, and the binding gifts go into the package).
    int32_t promotionCode = 180001;
    std::vector<S_DemoInvitee> invitees = {
        {90013, "黄忠", 10002, {{10, 0}, {20, 1}, {30, -1}}},
        {90014, "诸葛亮", 10001, {{10, 1}, {20, -1}, {30, -1}}},
    };
    bool boundToPromoter = false;
    int32_t promoterCode = 190011;
    std::string promoterName = "赵云";
    std::vector<std::pair<int32_t, int32_t>> bindingGifts = {{100001, 3}, {100002, 1}};

    // The war reports: a city attack not yet read, a mine taken, and a revenge won.
    std::vector<S_DemoReport> reports = {
        {1, 90003, "吕布", 1, 1, 0, 1767229200, 1, 300, 0},
        {2, 90005, "孙策", 3, 1, 0, 1767232800, 1, 0, 202},
        {3, 90004, "貂蝉", 4, 0, 1, 1767236400, 2, 500, 0},
    };
    int32_t unseenReports = 2;  // reports come in since the list was last seen
    // The world map's notices of the player's own mines (key, kind, seconds mined, output, the
    // taker's name, empty for a harvest): a mine given up leaves its harvest waiting. None at first,
    // so the game's entry opens no notice.
    struct S_MineNotice {
        int32_t key = 0;
        int32_t kind = 0;
        int32_t seconds = 0;
        int32_t output = 0;
        std::string taker;
    };
    std::vector<S_MineNotice> mineNotices;
    int32_t nextNoticeKey = 1;

    // The team dungeon's formations of the player's team, the active one, and an invitation waiting
    // (dungeon, team; 0 none).
    std::vector<S_DemoTeamFormation> teamFormations = {
        {1, 1, 3200, {{1, 80001, 10003, "演示玩家"}, {5, 90011, 10001, "赵云"}}},
        {2, 1, 2800, {{2, 80001, 10003, "演示玩家"}}},
    };
    int32_t activeTeamFormation = 1;

    // The gem bag: nine gems of the first kind (two compounds of four) and one of the next.
    std::vector<std::pair<int32_t, int32_t>> gems = {{500001, 9}, {500002, 1}};
    int32_t invitedDungeon = 1;
    int32_t invitedTeam = 502;

    S_DemoCampaign* campaign(int32_t id);
    S_DemoElite* elite(int32_t id);
    S_DemoTeam* team(int32_t id);
    S_DemoMine* mine(int32_t placeId);
    S_DemoStage* stage(int32_t campaignId, int32_t stageId);
};

}  // namespace demo
