// The alliance war: nine mines held by the sample alliances, moving between them, the battles and
// armies on a mine, troops summoned for gold, the leader's order, the war's rankings, and its
// rewards (props, the ranking reward, the mine's silver, the war-wins reward), each taken once.
// Looking on needs no alliance; taking part does.
#include <algorithm>

#include "DemoLeague.h"
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"

namespace demo {
namespace {

constexpr int32_t kWarMines = 9;
constexpr int32_t kMoveStamina = 2;
constexpr int32_t kMoveCooldown = 30;
constexpr int32_t kGoldPerTroop = 2;
constexpr int32_t kWarSilver = 500;
constexpr int32_t kPropItem = 100002;
constexpr int32_t kRankRewardItem = 100003;
// Indexed by the size group that mineOf computes; answerWarRules lists the values in this same
// order.
constexpr int32_t kMineSilver[] = {1000, 3000, 5000};  // small, middle and big mines

// Builds a mine from its id alone, so nothing about it is stored and every request gets the same
// picture. The id must be 1 to 9, or the size would index past kMineSilver. Mine 5, for example,
// is a middle mine of alliance 2 with badge level 1, 50 troops and 2500 of 5000 silver.
S_LeagueMine mineOf(int32_t id) {
    S_LeagueMine m;
    m.id = id;
    const int32_t size = (id - 1) / 3;  // mines 1-3 small, 4-6 middle, 7-9 big
    m.name = std::string(size == 0 ? "小" : size == 1 ? "中" : "大") + "矿" + std::to_string(id);
    // Every third mine is free: 1, 4 and 7 belong to alliance 1, 2, 5 and 8 to alliance 2, while
    // 3, 6 and 9 have owner 0 and therefore no name, badge level or troops.
    m.ownerId = id % 3 == 0 ? 0 : id % 3;
    m.ownerBadgeLevel = m.ownerId ? 1 + id % 5 : 0;
    m.ownerName = m.ownerId ? demoLeagueName(m.ownerId) : "";
    m.troops = m.ownerId ? 10 * id : 0;
    m.silverMax = kMineSilver[size];
    m.silver = m.silverMax / 2;
    return m;
}

// True for the player in an alliance; else refused.
bool inAlliance(DemoCall& call) {
    // The refusal is already made when this returns false, so callers just return.
    if (call.account.menu.league != 0) return true;
    call.refuse(kErrorBadParameter, "你还没有加入联盟");
    return false;
}

// Only answers the question and refuses nothing, which lets answerWarMines use it as a display
// flag for players without an alliance.
bool leads(const S_DemoAccount& account) {
    if (account.menu.league == 0) return false;
    for (const S_LeagueMember& m : account.menu.alliance.members)
        if (m.id == account.roleId) return m.job <= kLeagueJobLeader;
    return false;
}

// Mine 0 is not valid: in the menu state it stands for no mine, both for the player's position and
// for the order.
bool validMine(int32_t id) { return id >= 1 && id <= kWarMines; }

}  // namespace

void answerWarMines(DemoCall& call) {
    const auto& menu = call.account.menu;
    PacketLWMines mines;
    mines.init();
    mines.warLeagueId = menu.league;
    mines.orderRight = leads(call.account) ? 1 : 0;
    mines.orderedMine = menu.warOrderedMine;
    mines.currentMine = menu.warMine;
    // A fixed value once the player stands on a mine, and 0 before the first move.
    mines.moveCooldown = menu.warMine ? kMoveCooldown : 0;
    for (int32_t id = 1; id <= kWarMines; ++id) mines.entries.push_back(mineOf(id));
    call.reply(42602, replyBody(mines));
}

void answerWarRewardInfo(DemoCall& call) {
    PacketLeagueWarINReward info;
    info.init();
    // The battle record is fixed; only the number of props left follows the account and falls as
    // answerWarTakeProp hands them out.
    info.victories = 3;
    info.battles = 5;
    info.props = call.account.menu.warProps;
    call.reply(42603, replyBody(info));
}

void answerWarTakeProp(DemoCall& call) {
    auto& menu = call.account.menu;
    if (menu.warProps <= 0) return call.refuse(kErrorBadParameter, "没有可领取的道具");
    // Room is checked before the count goes down, so a full bag does not cost the player the prop.
    if (!bagHasRoomFor(call.account, kPropItem)) return call.refuse(kErrorBadParameter, "背包已满");
    --menu.warProps;
    PacketLeagueWarGetINReward taken;
    taken.init();
    taken.propsLeft = menu.warProps;
    taken.itemId = kPropItem;
    taken.count = 1;
    call.reply(42604, replyBody(taken));
    grantItem(call, kPropItem, 1);
}

void answerWarMove(DemoCall& call) {
    if (!inAlliance(call)) return;
    const int32_t target = call.intAt(0);
    auto& menu = call.account.menu;
    // Moving to the mine the player is already on is refused, so no stamina is spent on it.
    if (!validMine(target) || target == menu.warMine) return call.refuse(kErrorBadParameter, "无法前往该矿");
    if (call.account.stamina < kMoveStamina) return call.refuse(kErrorNotEnoughStamina);
    call.account.stamina -= kMoveStamina;
    menu.warMine = target;
    PacketLWMove moved;
    moved.init();
    // The answer carries the stamina after the cost: 80 becomes 78.
    moved.mineAfter = target;
    moved.stamina = call.account.stamina;
    moved.moveCooldown = kMoveCooldown;
    call.reply(42605, replyBody(moved));
    call.pushFigures();
}

// Every valid mine shows the same two sample battles; the mine number is only checked.
void answerWarBattles(DemoCall& call) {
    const int32_t mine = call.intAt(0);
    if (!validMine(mine)) return call.refuse(kErrorBadParameter);
    PacketLWCheck check;
    check.init();
    // The key also yields the battle's id and time: key 2 gives battle 7202 and 120 seconds.
    auto battle = [&](int32_t key, const std::string& left, const std::string& right, int32_t result) {
        S_LeagueBattleField b;
        b.leftText1 = left;
        b.leftBadgeLevel = 2;
        b.leftText2 = "演示联盟1";
        b.reportKey = key;
        b.rightText1 = right;
        b.rightBadgeLevel = 1;
        b.rightText2 = "演示联盟2";
        b.result = result;
        b.battleId = 7200 + key;
        b.seconds = 60 * key;
        check.entries.push_back(b);
    };
    battle(1, "赵云", "吕布", 1);
    battle(2, "马超", "貂蝉", 0);
    check.battleTotal = static_cast<int32_t>(check.entries.size());
    call.reply(42606, replyBody(check));
}

void answerWarArmies(DemoCall& call) {
    const int32_t mine = call.intAt(0);
    if (!validMine(mine)) return call.refuse(kErrorBadParameter);
    const auto& menu = call.account.menu;
    PacketLWArmy army;
    army.init();
    army.entries.push_back({0, "赵云", 12, 30});
    // The player's row appears only at the mine they stand on and only with summoned troops. Since
    // mine is at least 1 here, a player who has not moved yet, with warMine 0, matches none.
    if (mine == menu.warMine && menu.warTroops > 0) army.entries.push_back({0, call.account.roleName, menu.warTroops, 0});
    army.armyCount = menu.warTroops;
    army.armyTotal = static_cast<int32_t>(army.entries.size());
    call.reply(42607, replyBody(army));
}

void answerWarRanking(DemoCall& call) {
    PacketLeagueWarRank rank;
    rank.init();
    // Integer division gives the three places 10000, 5000 and 3333.
    for (int32_t place = 1; place <= 3; ++place) rank.entries.push_back({place, 0, 10000 / place, 0, demoLeagueName(place), ""});
    call.reply(42608, replyBody(rank));
}

void answerWarWinsRanking(DemoCall& call) {
    PacketLeagueWarWinCountRank rank;
    rank.init();
    rank.ownPlace = call.account.menu.league ? 2 : 0;
    // Shows the same 200 that answerWarWinsReward adds to the prestige, so the two numbers must
    // change together; it drops to 0 once claimed.
    rank.honourReward = call.account.menu.warWinsRewardTaken ? 0 : 200;
    rank.arrived = {{1, 12, 3000, 1, "赵云", 10007, "演示联盟1"},
                    {2, 9, 2400, 2, call.account.roleName, 10003, ""},
                    {3, 7, 1900, 3, "马超", 10004, "演示联盟2"}};
    rank.total = static_cast<int32_t>(rank.arrived.size());
    call.reply(42609, replyBody(rank));
}

void answerWarRankReward(DemoCall& call) {
    if (!inAlliance(call)) return;
    auto& menu = call.account.menu;
    if (menu.warRankRewardTaken) return call.refuse(kErrorBadParameter, "奖励已领取");
    // Tested before the flag is set, so a player with a full bag can make room and claim again.
    if (!bagHasRoomFor(call.account, kRankRewardItem)) return call.refuse(kErrorBadParameter, "背包已满");
    menu.warRankRewardTaken = true;
    PacketLeagueWarRankRewardGet got;
    got.init();
    got.itemId = kRankRewardItem;
    call.reply(42610, replyBody(got));
    grantItem(call, kRankRewardItem, 1);
}

void answerWarSilver(DemoCall& call) {
    if (!inAlliance(call)) return;
    auto& menu = call.account.menu;
    // The player has to stand on a mine, but the flag belongs to the account: moving to another
    // mine does not open a second claim.
    if (menu.warMine == 0 || menu.warSilverTaken) return call.refuse(kErrorBadParameter, "没有可领取的银币");
    menu.warSilverTaken = true;
    // The amount is the fixed kWarSilver, whichever mine the player holds.
    call.account.silver += kWarSilver;
    PacketLeagueWarGetSilver got;
    got.init();
    got.silver = kWarSilver;
    call.reply(42611, replyBody(got));
    call.pushFigures();
}

void answerWarSummon(DemoCall& call) {
    if (!inAlliance(call)) return;
    const int32_t mine = call.intAt(0);
    const int32_t troops = call.intAt(4);
    auto& menu = call.account.menu;
    // Troops can be summoned only to the mine the player stands on. A count of zero or less is
    // refused, since a negative one would pay gold out.
    if (!validMine(mine) || mine != menu.warMine || troops <= 0) return call.refuse(kErrorBadParameter, "请先前往该矿");
    // At 2 gold per troop, 15 troops cost 30 gold.
    const int32_t gold = kGoldPerTroop * troops;
    if (call.account.gold < gold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= gold;
    // Further summons add to the troops already there.
    menu.warTroops += troops;
    PacketLWSummu summoned;
    summoned.init();
    summoned.gold = gold;
    call.reply(42612, replyBody(summoned));
    call.pushFigures();
}

void answerWarOrder(DemoCall& call) {
    if (!inAlliance(call)) return;
    // Membership was tested first so that a player without an alliance gets that message rather
    // than the one about missing rights.
    if (!leads(call.account)) return call.refuse(kErrorBadParameter, "权限不足");
    const int32_t mine = call.intAt(0);
    // 0 is let through on purpose: it withdraws the order, and answerWarMines then reports no
    // ordered mine.
    if (mine != 0 && !validMine(mine)) return call.refuse(kErrorBadParameter);
    call.account.menu.warOrderedMine = mine;
    PacketLWOrder order;
    order.init();
    order.orderedMine = mine;
    call.reply(42613, replyBody(order));
}

void answerWarRules(DemoCall& call) {
    PacketLeagueWarHelpInfo help;
    help.init();
    // One pair per mine size, small to big, with the silver limit as the second value.
    for (int32_t silver : kMineSilver) help.pairs.push_back({0, silver});
    call.reply(42614, replyBody(help));
}

void answerWarWinsReward(DemoCall& call) {
    auto& menu = call.account.menu;
    // Having no alliance and having claimed already share one refusal, so inAlliance with its own
    // message is not used here.
    if (menu.league == 0 || menu.warWinsRewardTaken) return call.refuse(kErrorBadParameter, "没有可领取的奖励");
    menu.warWinsRewardTaken = true;
    call.account.prestige += 200;
    PacketLeagueWarWCRewardGet got;
    got.init();
    call.reply(42615, replyBody(got));
    call.pushFigures();
}

// A fixed answer that neither reads nor changes the account.
void answerWarFailed(DemoCall& call) {
    PacketLeagueFailed failed;
    failed.init();
    failed.failedCount = 1;
    call.reply(42616, replyBody(failed));
}

}  // namespace demo
