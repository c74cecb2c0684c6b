// The world map and the mines: the maps with the player's castle, a migration and an investment,
// the castle's info, giving up and harvesting; the mine areas and their pages, occupying a mine (one
// of each kind, also through the mine and vein fights), doubling its output for gold, giving it up;
// the rivals to attack, whose defeat pays silver and merit; the harvest notices of the mines the
// player gave up, paid when a notice is acknowledged; and the battle a report question asks to watch.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerBattle.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace demo {
namespace {

constexpr int32_t kWorldMaps = 4;
constexpr int32_t kMineArea = 1;
constexpr int32_t kDoubleGold = 10;
constexpr int32_t kRivalRefreshGold = 5;
constexpr int32_t kMineSeconds = 3600;
constexpr std::array<int32_t, 3> kInvestCosts = {1000, 5000, 10000};
constexpr int32_t kAttackSilver = 800;
constexpr int32_t kAttackMerit = 20;
constexpr int32_t kSilverMine = 2;

bool holdsMineOfKind(const S_DemoAccount& account, int32_t kind) {
    return std::any_of(account.menu.mines.begin(), account.menu.mines.end(), [&](const S_DemoMine& m) {
        return m.kind == kind && m.occupantId == account.roleId;
    });
}

// The player's own mine at a place, or null (refused).
S_DemoMine* ownMine(DemoCall& call) {
    S_DemoMine* m = call.account.menu.mine(call.intAt(0));
    if (!m || m->occupantId != call.account.roleId) {
        call.refuse(kErrorBadParameter, "这不是你的矿场");
        return nullptr;
    }
    return m;
}

// The players an attack may strike: the rivals of the rival list and the attackers of the reports.
constexpr int32_t kRivalIds[] = {90001, 90002, 90003};

bool attackable(const S_DemoAccount& account, int32_t targetId) {
    if (std::find(std::begin(kRivalIds), std::end(kRivalIds), targetId) != std::end(kRivalIds)) return true;
    return std::any_of(account.menu.reports.begin(), account.menu.reports.end(),
                       [&](const S_DemoReport& r) { return r.attackerId == targetId; });
}

// A won fight for a mine place (the occupation and the mine and vein fights): the place becomes the
// player's; refused when it is theirs already or they hold one of its kind. The fight's reply form.
template <class M>
bool takeMine(DemoCall& call, int32_t placeId, M& fight) {
    S_DemoMine* m = call.account.menu.mine(placeId);
    if (!m || m->occupantId == call.account.roleId) {
        call.refuse(kErrorBadParameter);
        return false;
    }
    if (holdsMineOfKind(call.account, m->kind)) {
        call.refuse(kErrorBadParameter, "每种矿场只能占领一座");
        return false;
    }
    fight.init();
    fight.outcome = 1;
    fight.defenderId = m->occupantId;
    fight.defenderName = m->occupantName;
    m->occupantId = call.account.roleId;
    m->occupantName = call.account.roleName;
    m->countdown = kMineSeconds;
    m->state = 1;
    return true;
}

}  // namespace

void answerWorldMaps(DemoCall& call) {
    DeclaredBody b;
    b.count(kWorldMaps);
    for (int32_t map = 1; map <= kWorldMaps; ++map)
        b.put<PacketWorldMapList::EntryBody>(S_WorldMapEntry{map, map == call.account.menu.worldMap ? 1 : 0, 0});
    call.reply(40901, b.bytes());
}

void answerMigration(DemoCall& call) {
    const int32_t map = call.intAt(0);
    if (map < 1 || map > kWorldMaps || map == call.account.menu.worldMap)
        return call.refuse(kErrorBadParameter, "无法迁往该地图");
    call.account.menu.worldMap = map;
    call.account.menu.invested = 0;
    PacketMapRemoval moved;
    moved.init();
    moved.mapId = map;
    moved.castlePage = 1;
    call.reply(40903, replyBody(moved));
}

void answerInvestment(DemoCall& call) {
    const int32_t map = call.intAt(0);
    const int32_t amount = call.intAt(4);
    if (map != call.account.menu.worldMap || amount <= 0) return call.refuse(kErrorBadParameter);
    if (call.account.silver < amount) return call.refuse(kErrorNotEnoughSilver);
    call.account.silver -= amount;
    call.account.menu.invested += amount;
    PacketMapInvest invest;
    invest.init();
    invest.territoryMax = 8;
    invest.busyCount = 100 * map + call.account.menu.invested / 1000;
    invest.econo = kInvestCosts;
    call.reply(40904, replyBody(invest));
    call.pushFigures();
}

void answerCityInfo(DemoCall& call) {
    // The castle: its output waiting and its two figures (level, defence).
    BodyWriter b;
    b.i32(call.account.menu.castleOutput).i32(1).i32(call.account.level).i32(1200);
    call.reply(40906, b);
}

void answerGiveUpPlace(DemoCall& call) {
    call.account.menu.castleOutput = 0;
    call.reply(40908, BodyWriter());
}

void answerHarvest(DemoCall& call) {
    if (call.account.menu.castleOutput <= 0) return call.refuse(kErrorBadParameter, "没有可收获的产出");
    call.account.silver += call.account.menu.castleOutput;
    call.account.menu.castleOutput = 0;
    call.reply(40909, BodyWriter());
    call.pushFigures();
}

void answerRivals(DemoCall& call) {
    if (call.intAt(0) == 1) {  // the refresh button
        if (call.account.gold < kRivalRefreshGold) return call.refuse(kErrorNotEnoughGold);
        call.account.gold -= kRivalRefreshGold;
    }
    PacketAggressionList list;
    list.init();
    list.cost = kRivalRefreshGold;
    list.rivals = {{90001, 10004, "张角", 12, 30, 11, "演示联盟1"},
                   {90002, 10007, "董卓", 15, 10, 0, ""},
                   {90003, 10017, "吕布", 18, 55, 12, "演示联盟2"}};
    call.reply(40508, replyBody(list));
    if (call.intAt(0) == 1) call.pushFigures();
}

void answerMineAreas(DemoCall& call) {
    DeclaredBody b;
    b.count(2);
    b.put<minewire::Area>(S_MineItem{2, kMineArea, 0, 1, holdsMineOfKind(call.account, 2) ? 1 : 0});
    b.put<minewire::Area>(S_MineItem{3, kMineArea, 0, 1, holdsMineOfKind(call.account, 3) ? 1 : 0});
    call.reply(40510, b.bytes());
}

void answerMinePage(DemoCall& call) {
    PacketMineInfo page;
    page.init();
    page.kind = call.intAt(0);
    page.area = call.intAt(4);
    page.page = 1;
    page.pageCount = 1;
    std::vector<S_MineInfoItem> places;
    if (page.area == kMineArea)
        for (const S_DemoMine& m : call.account.menu.mines) {
            if (m.kind != page.kind) continue;
            const bool own = m.occupantId == call.account.roleId;
            places.push_back({m.placeId, m.rate, m.occupantId, m.countdown, m.state, m.occupantName,
                              m.occupantId ? (own ? call.account.level : 20) : 0, m.occupantId ? 10003 : 0});
        }
    page.count = static_cast<int32_t>(places.size());
    DeclaredBody b;
    b.put<PacketMineInfo::Header>(page);
    for (const S_MineInfoItem& p : places) b.put<minewire::Place>(p);
    call.reply(40511, b.bytes());
}

void answerMineOccupy(DemoCall& call) {
    PacketMineFighting fight;
    if (takeMine(call, call.intAt(0), fight)) call.reply(40512, replyBody(fight));
}

void answerMineWar(DemoCall& call) {
    PacketMineWar fight;
    if (takeMine(call, call.intAt(0), fight)) call.reply(40505, replyBody(fight));
}

void answerSpiritWar(DemoCall& call) {
    PacketSpiritWar fight;
    if (takeMine(call, call.intAt(0), fight)) call.reply(40506, replyBody(fight));
}

void answerAttack(DemoCall& call) {
    PacketAgainst attack;
    if (!readRequest(call, attack) || !attackable(call.account, attack.targetId))
        return call.refuse(kErrorBadParameter, "找不到该玩家");
    call.account.silver += kAttackSilver;
    call.account.prestige += kAttackMerit;
    attack.outcome = 1;
    attack.outcomeValue = 1;
    attack.silver = kAttackSilver;
    attack.merit = kAttackMerit;
    call.reply(40504, replyBody(attack));
    call.pushFigures();
}

void answerWatchBattle(DemoCall& call) {
    // The question's two values name a report and its battle record.
    const S_DemoReport* asked = findBy(call.account.menu.reports, &S_DemoReport::id, call.intAt(0));
    if (!asked || call.intAt(4) <= 0) return call.refuse(kErrorBadParameter, "战报不存在");
    BodyWriter record;
    writeSampleBattleRecord(record, call.account.roleId, call.account.roleName.c_str());
    call.reply(40401, record);
}

void answerMineNotices(DemoCall& call) {
    // One notice a frame; with none waiting one empty notice, which the client drops.
    PacketReceiveTip tip;
    tip.init();
    const auto& notices = call.account.menu.mineNotices;
    if (notices.empty()) tip.tips.push_back({});
    for (const auto& n : notices) tip.tips.push_back({n.key, n.kind, n.seconds, n.output, n.taker});
    for (const S_MineTip& t : tip.tips) call.reply(40515, DeclaredBody().put<minewire::Tip>(t).bytes());
}

void answerMineNoticeTaken(DemoCall& call) {
    auto& notices = call.account.menu.mineNotices;
    const auto n = std::find_if(notices.begin(), notices.end(), [&](const auto& m) { return m.key == call.intAt(0); });
    if (n == notices.end()) return call.refuse(kErrorBadParameter, "没有可领取的产出");
    // A harvest pays its output (silver mines silver, medicine fields reiki); a taken mine pays nothing.
    const bool harvest = n->taker.empty() && n->output > 0;
    if (harvest) (n->kind == kSilverMine ? call.account.silver : call.account.reikiStock) += n->output;
    PacketReceiveOutput taken;
    taken.init();
    taken.noticeId = n->key;
    notices.erase(n);
    call.reply(40516, replyBody(taken));
    if (harvest) call.pushFigures();
}

void answerMineDouble(DemoCall& call) {
    S_DemoMine* m = ownMine(call);
    if (!m) return;
    if (m->state == 2) return call.refuse(kErrorBadParameter, "产量已经翻倍");
    if (call.account.gold < kDoubleGold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= kDoubleGold;
    m->state = 2;
    call.reply(40513, BodyWriter());
    call.pushFigures();
}

void answerMineGiveUp(DemoCall& call) {
    S_DemoMine* m = ownMine(call);
    if (!m) return;
    // What it mined so far waits as a harvest notice: the rate a minute over the time held.
    const int32_t mined = std::max(0, kMineSeconds - m->countdown);
    auto& menu = call.account.menu;
    menu.mineNotices.push_back({menu.nextNoticeKey++, m->kind, mined, m->rate * (mined / 60), ""});
    *m = S_DemoMine{m->placeId, m->kind, m->rate, 0, "", 0, 1};
    call.reply(40514, BodyWriter());
}

}  // namespace demo
