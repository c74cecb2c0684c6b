// Exploration and the underground city: a try (the free one, then a cool-down; paid ones for gold)
// adds its finds to the reward bag, whose pages list them and a take moves them into the package; the
// underground city's entries are spent on entering and bought for gold, and each throw walks the
// board and lands on an event: items that go into the package, or a city. A free city landed on is
// occupied; another player's is fought for (its battle, then it is the player's) or passed by paying
// its toll.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerBattle.h"
#include "Protocol/Adventure/AdventureMessages.h"

namespace demo {
namespace {

constexpr int32_t kExploreCooldown = 1800;
// Gold for one paid try at tier 1; the price grows with both the tier and the number of tries.
constexpr int32_t kGoldPerTry = 10;
// Base of the times shown in the bag: each find is dated this plus 60 seconds per entry id, so
// later finds have later times.
constexpr int32_t kFindTime = 1767225600;
constexpr int32_t kUgEntryGold = 20;
constexpr int32_t kUgCity = 1;
constexpr int32_t kUgCells = 12;
// Cells walked per throw. From node 1 on a board of 12 the stops are 4, 7 and 10; a fourth throw
// would reach 13 and is refused, so one visit has three throws.
constexpr int32_t kUgStep = 3;
constexpr int32_t kUgEventItems = 1;
constexpr int32_t kUgFindItem = 100001;
constexpr int32_t kUgEventCity = 2;
// The request id that means taking the city; answerUgCityEvent treats any other id it is called
// with as paying the toll.
constexpr int32_t kUgFight = 23306;

// Null means the node holds no city, which makes it an item cell for a throw.
S_DemoMenuState::S_UgCity* ugCityAt(S_DemoAccount& account, int32_t node) {
    return findBy(account.menu.ugCities, &S_DemoMenuState::S_UgCity::node, node);
}

void replyUgEntries(DemoCall& call, uint16_t replyId) {
    // The info reply also names the city, while the reply to a purchase carries only the entries
    // left and their price.
    if (replyId == 43301) {
        PacketUgCityInfo info;
        info.init();
        info.entriesLeft = call.account.menu.ugEntries;
        info.entryCost = kUgEntryGold;
        info.city = kUgCity;
        call.reply(replyId, replyBody(info));
        return;
    }
    PacketUgCityAdd added;
    added.init();
    added.entriesLeft = call.account.menu.ugEntries;
    added.entryCost = kUgEntryGold;
    call.reply(replyId, replyBody(added));
}

}  // namespace

void answerExploreRecord(DemoCall& call) {
    PacketAdventureRecord record;
    record.init();
    // The items of the latest exploration only; each new one replaces them.
    record.ids = call.account.menu.foundLately;
    call.reply(41801, replyBody(record));
}

void answerExploreBag(DemoCall& call) {
    const auto& finds = call.account.menu.finds;
    PacketAdventurePackage page;
    page.init();
    page.start = std::max(0, call.intAt(0));
    // A missing or non-positive page size falls back to 20.
    const int32_t wanted = call.intAt(4) > 0 ? call.intAt(4) : 20;
    // The total counts the whole bag, not this page. With 45 finds, start 40 and size 20, the page
    // lists the last 5 and still reports 45; a start beyond the end gives an empty page.
    page.total = static_cast<int32_t>(finds.size());
    for (int32_t i = page.start; i < page.total && i < page.start + wanted; ++i) {
        const S_DemoFind& f = finds[static_cast<size_t>(i)];
        page.entries.push_back({f.entryId, f.itemId, f.count, kFindTime + f.entryId * 60});
    }
    call.reply(41802, replyBody(page));
}

void answerExploreTake(DemoCall& call) {
    const int32_t entryId = call.intAt(0);  // 0: everything
    auto& finds = call.account.menu.finds;
    // Copies, because the originals are erased from the bag further down while this list is still
    // in use.
    std::vector<S_DemoFind> taking;
    for (const S_DemoFind& f : finds)
        if (entryId == 0 || f.entryId == entryId) taking.push_back(f);
    if (taking.empty()) return call.refuse(kErrorBadParameter, "没有可领取的物品");
    // Checked for every find before anything is removed, so a refusal leaves the reward bag as it
    // was.
    for (const S_DemoFind& f : taking)
        if (!bagHasRoomFor(call.account, f.itemId)) return call.refuse(kErrorBadParameter, "背包已满");
    PacketGetPackageItems taken;
    taken.init();
    // Counts the finds taken, not the pieces or the different items in them.
    taken.taken = static_cast<int32_t>(taking.size());
    call.reply(41803, replyBody(taken));
    // One push per item, its finds added together.
    std::vector<S_DemoFind> byItem;
    for (const S_DemoFind& f : taking) {
        std::erase_if(finds, [&](const S_DemoFind& g) { return g.entryId == f.entryId; });
        auto it = std::find_if(byItem.begin(), byItem.end(), [&](const S_DemoFind& g) { return g.itemId == f.itemId; });
        if (it == byItem.end()) {
            byItem.push_back(f);
        } else {
            it->count += f.count;
        }
    }
    for (const S_DemoFind& f : byItem) grantItem(call, f.itemId, f.count);
}

void answerExploreBegin(DemoCall& call) {
    auto& menu = call.account.menu;
    const int32_t tier = std::max(1, call.intAt(0));
    const int32_t mode = call.intAt(4);
    // 0 is the free try; 1 and 30 are paid and give the number of tries directly.
    if (mode != 0 && mode != 1 && mode != 30) return call.refuse(kErrorBadParameter);
    const int32_t tries = mode == 0 ? 1 : mode;
    if (mode == 0 && menu.exploreSeconds > 0) return call.refuse(kErrorBadParameter, "免费探索尚在冷却");
    // Example: 30 tries at tier 2 cost 10 * 2 * 30 = 600 gold.
    const int32_t gold = mode == 0 ? 0 : kGoldPerTry * tier * tries;
    if (call.account.gold < gold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= gold;
    // Only the free try starts the cool-down. Paid tries ignore it and leave the remaining time
    // alone.
    if (mode == 0) menu.exploreSeconds = kExploreCooldown;
    PacketAdventureBegin begun;
    begun.init();
    constexpr int32_t kFound[] = {100001, 100002, 100003};
    for (int32_t i = 0; i < tries; ++i) {
        // The running find number picks the item in rotation: number 5 gives 5 % 3 = 2, so 100003,
        // and number 6 starts again at 100001. The same number becomes the entry id.
        const int32_t itemId = kFound[static_cast<size_t>((menu.nextFind + i) % 3)];
        begun.ids.push_back(itemId);
        menu.finds.push_back({menu.nextFind + i, itemId, 1});
    }
    // Moves past all the numbers just used, so entry ids do not repeat; taking a find erases by
    // that id.
    menu.nextFind += tries;
    menu.foundLately = begun.ids;
    begun.seconds = menu.exploreSeconds;
    call.reply(41804, replyBody(begun));
    if (gold > 0) call.pushFigures();
}

void answerExploreTime(DemoCall& call) {
    PacketGetAdventureTime time;
    time.init();
    time.seconds = call.account.menu.exploreSeconds;
    call.reply(41805, replyBody(time));
}

void answerExploreTip(DemoCall& call) {
    PacketTipAdventure tip;
    tip.init();
    // The tip is on exactly when the free try is ready.
    tip.tipFlag = call.account.menu.exploreSeconds == 0 ? 1 : 0;
    call.reply(41806, replyBody(tip));
}

void answerUgInfo(DemoCall& call) { replyUgEntries(call, 43301); }

void answerUgAdd(DemoCall& call) {
    if (call.account.gold < kUgEntryGold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= kUgEntryGold;
    ++call.account.menu.ugEntries;
    replyUgEntries(call, 43302);
    call.pushFigures();
}

void answerUgEnter(DemoCall& call) {
    auto& menu = call.account.menu;
    if (menu.ugInside) return call.refuse(kErrorBadParameter, "你已在地下城中");
    if (menu.ugEntries <= 0) return call.refuse(kErrorBadParameter, "今日进入次数已用完");
    // The entry is spent on going in, and leaving early does not give it back.
    --menu.ugEntries;
    menu.ugInside = true;
    menu.ugNode = 1;
    // Leaving does not clear this flag, so a city left undecided on an earlier visit is dropped
    // here.
    menu.ugAwaitsCity = false;
    PacketUgCityEnter entered;
    entered.init();
    entered.city = kUgCity;
    entered.node = menu.ugNode;
    entered.facing = 1;
    entered.event = 0;
    entered.cellCount = kUgCells;
    // Cells are numbered from 1. The first four are flagged 1: the start and the three cells of
    // the first throw.
    for (int32_t i = 0; i < kUgCells; ++i) entered.cells[static_cast<size_t>(i)] = {i + 1, i < kUgStep + 1 ? 1 : 0};
    call.reply(43303, replyBody(entered));
}

void answerUgExit(DemoCall& call) {
    if (!call.account.menu.ugInside) return call.refuse(kErrorBadParameter, "你不在地下城中");
    call.account.menu.ugInside = false;
    call.reply(43304, BodyWriter());
}

void answerUgThrow(DemoCall& call) {
    auto& menu = call.account.menu;
    if (!menu.ugInside) return call.refuse(kErrorBadParameter, "你不在地下城中");
    if (menu.ugNode + kUgStep > kUgCells) return call.refuse(kErrorBadParameter, "已到达终点");
    const S_DemoMenuState::S_UgCity* city = ugCityAt(call.account, menu.ugNode + kUgStep);
    // Only an item cell needs room in the package. This is checked before the player moves, so
    // after a refusal they stand on the same node and can throw again.
    if (!city && !bagHasRoomFor(call.account, kUgFindItem)) return call.refuse(kErrorBadParameter, "背包已满");
    PacketUgCityStart thrown;
    thrown.init();
    // Lists the cells passed, counted from the old node, so it must run before the node is
    // advanced. From node 4 the steps are 5, 6 and 7.
    for (int32_t i = 1; i <= kUgStep; ++i) thrown.steps[static_cast<size_t>(thrown.stepCount++)] = {menu.ugNode + i, 1};
    menu.ugNode += kUgStep;
    if (city) {
        thrown.eventType = kUgEventCity;
        thrown.cityValue = city->toll;
        thrown.holderId = city->holderId;
        thrown.holderName = city->holderName;
        // Landing on a city the player already holds leaves nothing to decide; a free one or
        // another holder's waits for answerUgCityEvent.
        menu.ugAwaitsCity = city->holderId != call.account.roleId;
        // A city landing sends the head followed by the city part; an item landing below sends the
        // head alone.
        call.reply(43305, DeclaredBody().put<PacketUgCityStart::Head>(thrown).put<PacketUgCityStart::City>(thrown).bytes());
        return;
    }
    thrown.eventType = kUgEventItems;
    thrown.items[static_cast<size_t>(thrown.itemCount++)] = {kUgFindItem, 1};
    call.reply(43305, DeclaredBody().put<PacketUgCityStart::Head>(thrown).bytes());
    grantItem(call, kUgFindItem, 1);
}

void answerUgCityEvent(DemoCall& call) {
    auto& menu = call.account.menu;
    // A city can be decided only inside the underground city, while the last landing still awaits
    // it, and only at the player's current node.
    S_DemoMenuState::S_UgCity* city = menu.ugInside && menu.ugAwaitsCity ? ugCityAt(call.account, menu.ugNode) : nullptr;
    if (!city) return call.refuse(kErrorBadParameter, "这里没有城池");
    const bool fight = call.id == kUgFight;
    // A free city has no holder to pay, so it can only be taken.
    if (!fight && city->holderId == 0) return call.refuse(kErrorBadParameter);
    if (!fight && call.account.silver < city->toll) return call.refuse(kErrorNotEnoughSilver);
    // Cleared only once the checks have passed: a player short of silver can still choose to
    // fight, and a settled landing cannot be answered twice.
    menu.ugAwaitsCity = false;
    if (!fight) {
        // Paying lets the player pass; the city keeps its holder.
        call.account.silver -= city->toll;
        call.reply(43307, BodyWriter());
        call.pushFigures();
        return;
    }
    // A free city is taken at once; another player's after the battle for it.
    const bool held = city->holderId != 0;
    // This overwrites the old holder, which is why the line above notes first whether there was
    // one.
    city->holderId = call.account.roleId;
    city->holderName = call.account.roleName;
    call.reply(43306, BodyWriter());
    if (held) {
        BodyWriter record;
        writeSampleBattleRecord(record, call.account.roleId, call.account.roleName.c_str());
        call.reply(40401, record);
    }
}

}  // namespace demo
