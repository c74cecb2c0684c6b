/*
 * Fills the reward and privilege tables from their XML files and answers lookups on them. The row
 * specs in the unnamed namespace tie names in the XML to struct fields. An init passes its spec to
 * loadMap together with a function that gives the row's key, or to loadConfigRows with a callback
 * that stores the row itself; the second way serves tables whose rows are nested in maps or
 * gathered in lists. Lookups read what init stored, so init has to run first. ConfigVip also
 * remembers the results of two searches.
 */
#include "Config/RewardTables.h"

namespace {
const ConfigRowSpec<VipItem> kVipRow = {
    I("vipLevel", &VipItem::vipLevel),
    I("gold", &VipItem::gold),
    I("metempsychosis", &VipItem::metempsychosis),
    I("practiceType", &VipItem::practiceType),
    I("architectureQueueNum", &VipItem::architectureQueueNum),
    I("trainType", &VipItem::trainType),
    I("trainNum", &VipItem::trainNum),
    I("dailyNum", &VipItem::dailyNum),
    I("compelAttack", &VipItem::compelAttack),
    I("reduceSweepingTime", &VipItem::reduceSweepingTime),
    I("heroPosition", &VipItem::heroPosition),
    I("canBuyPhysical", &VipItem::canBuyPhysical),
    I("increaseDailyRewardCount", &VipItem::increaseDailyRewardCount),
    I("increaseStrengthenProbability", &VipItem::increaseStrengthenProbability),
    I("immediateCompleteDaily", &VipItem::immediateCompleteDaily),
    I("expertTrainType", &VipItem::expertTrainType),
    I("speedup", &VipItem::speedup),
    S("des", &VipItem::des),
};
const ConfigRowSpec<VipPriceItem> kVipPriceRow = {
    I("type", &VipPriceItem::type),
    I("num", &VipPriceItem::num),
    I("price", &VipPriceItem::price),
};
const ConfigRowSpec<GiftStateItem> kGiftStateRow = {
    I("id", &GiftStateItem::id),
    I("giftType", &GiftStateItem::giftType),
    I("order", &GiftStateItem::order),
    S("giftName", &GiftStateItem::giftName),
    I("chargeGold", &GiftStateItem::chargeGold),
    S("describe", &GiftStateItem::describe),
};
const ConfigRowSpec<GiftTypeItem> kGiftTypeRow = {
    I("giftId", &GiftTypeItem::giftId),
    I("type", &GiftTypeItem::type),
    I("num", &GiftTypeItem::num),
    I("gainThing", &GiftTypeItem::gainThing),
};
const ConfigRowSpec<CodeRewardItem> kCodeRewardRow = {
    I("packID", &CodeRewardItem::packID),
    I("goodId", &CodeRewardItem::goodId),
    I("goodCount", &CodeRewardItem::goodCount),
};
const ConfigRowSpec<MissionItem> kMissionRow = {
    I("id", &MissionItem::id),     S("name", &MissionItem::name),     I("frontTask", &MissionItem::frontTask),
    I("level", &MissionItem::level), I("type", &MissionItem::type),   I("campId", &MissionItem::campId),
    I("mark", &MissionItem::mark), I("number", &MissionItem::number), I("open", &MissionItem::open),
    S("des", &MissionItem::des),
};
// One flat row of the file. Several rows share an id, and ConfigTaskReward::init folds them into
// one TaskRewardItem, so this type is not needed outside this source.
struct TaskRewardRow {
    int32_t id = 0, type = 0, number = 0;
};
// Bound to the helper row because TaskRewardItem holds a map, which has no single field for a spec
// entry to point at.
const ConfigRowSpec<TaskRewardRow> kTaskRewardRow = {
    I("id", &TaskRewardRow::id),
    I("type", &TaskRewardRow::type),
    I("number", &TaskRewardRow::number),
};
const ConfigRowSpec<DaylyItem> kDaylyRow = {
    I("id", &DaylyItem::id),       S("name", &DaylyItem::name),     I("type", &DaylyItem::type),
    I("campId", &DaylyItem::campId), I("mark", &DaylyItem::mark),   I("number", &DaylyItem::number),
    I("open", &DaylyItem::open),   S("des", &DaylyItem::des),
};
// Flat form of a daily reward row. Its level becomes a map key in ConfigDaylyReward::init and is
// dropped from the stored DaylyRewardInfo.
struct DaylyRewardRow {
    int32_t id = 0, level = 0, type = 0, number = 0;
};
const ConfigRowSpec<DaylyRewardRow> kDaylyRewardRow = {
    I("id", &DaylyRewardRow::id),
    I("level", &DaylyRewardRow::level),
    I("type", &DaylyRewardRow::type),
    I("number", &DaylyRewardRow::number),
};
const ConfigRowSpec<ShopItem> kShopRow = {
    I("type", &ShopItem::type),
    I("open", &ShopItem::open),
};
const ConfigRowSpec<ActivityItem> kActivityRow = {
    I("activityType", &ActivityItem::activityType),
    S("des", &ActivityItem::des),
    I("open", &ActivityItem::open),
};
const ConfigRowSpec<PowerUpItem> kPowerUpRow = {
    I("type", &PowerUpItem::type),       I("id", &PowerUpItem::id),       I("sceneId", &PowerUpItem::sceneId),
    S("tabName", &PowerUpItem::tabName), I("stars", &PowerUpItem::stars), S("title", &PowerUpItem::title),
    S("btnName", &PowerUpItem::btnName), S("des", &PowerUpItem::des),
};
}  // namespace

// ---- ConfigVip ----
bool ConfigVip::init() {
    // Keyed by level, because the searches below and getSupremeLv depend on walking the rows in
    // level order.
    return loadMap("vip_c.xml", "vip", kVipRow, [](const VipItem& r) { return r.vipLevel; });
}
// An absent level gives -1, which keeps it apart from a row whose speedup is 0.
int32_t ConfigVip::getSpeed(int32_t level) {
    const VipItem* r = getItem(level);
    return r ? r->speedup : -1;
}
int32_t ConfigVip::getCompelAttackLv() {
    if (m_compelAttackLv == -1) {
        // Walks up from the lowest level and stops at the first hit: with compelAttack 0, 0, 1 at
        // levels 0, 1, 2 the result is 2.
        for (const auto& [level, row] : m_items)
            if (row.compelAttack > 0) {
                m_compelAttackLv = level;
                break;
            }
    }
    return m_compelAttackLv;
}
int32_t ConfigVip::getCanSpeedLv() {
    if (m_canSpeedLv == -1) {
        // The test is > 1, so a speedup of 1 counts as none: values 1, 1, 2 at levels 0, 1, 2 give
        // level 2.
        for (const auto& [level, row] : m_items)
            if (row.speedup > 1) {
                m_canSpeedLv = level;
                break;
            }
    }
    return m_canSpeedLv;
}
// Shared by the four public searches, which differ only in the field and the comparison. With
// trainNum 2, 2, 3 at levels 0, 1, 2 and atLeast false, level 0 and n 2 skip the first two rows
// and give 2; starting from level 2 gives -1, as 3 > 2 already holds.
int32_t ConfigVip::seatSearch(int32_t level, int32_t n, int32_t VipItem::*field, bool atLeast) {
    auto offers = [&](const VipItem& r) { return atLeast ? r.*field >= n : r.*field > n; };
    auto it = m_items.find(level);
    // Testing the starting row first means that a level returned by the loop is never the starting
    // one.
    if (it == m_items.end() || offers(it->second)) return -1;
    for (; it != m_items.end(); ++it)
        if (offers(it->second)) return it->first;
    return -1;
}
// Strict comparison: a level offering exactly n seats is not enough, it has to offer at least n +
// 1.
int32_t ConfigVip::getTrainSeatLv(int32_t level, int32_t n) { return seatSearch(level, n, &VipItem::trainNum, false); }
int32_t ConfigVip::getAddSeatLv(int32_t level, int32_t n) { return seatSearch(level, n, &VipItem::heroPosition, false); }
// Training types are compared as ordered numbers, so a level whose trainType is 3 also satisfies a
// request for type 2.
int32_t ConfigVip::getCanTrainVipLv(int32_t level, int32_t t) { return seatSearch(level, t, &VipItem::trainType, true); }
int32_t ConfigVip::getCanSpecialTrainVipLv(int32_t level, int32_t t) {
    return seatSearch(level, t, &VipItem::expertTrainType, true);
}

// ---- ConfigVipPrice ----
bool ConfigVipPrice::init() {
    // Stored by type, then num. A later row with the same pair overwrites the earlier one.
    return loadConfigRows(*this, "vipfuntionprice_c.xml", "vipfuntionprice", kVipPriceRow,
                          [&](VipPriceItem& r) { m_items[r.type][r.num] = std::move(r); });
}
// Two steps, so an unknown kind ends in null before the inner map is consulted.
VipPriceItem* ConfigVipPrice::getItem(int32_t kind, int32_t number) {
    S_PriceGroup* group = configFind(m_items, kind);
    return group ? configFind(*group, number) : nullptr;
}

// ---- ConfigGiftState ----
bool ConfigGiftState::init() {
    // giftType and order form the key, and id is plain data. Two rows with the same giftType and
    // order leave only the later one.
    return loadConfigRows(*this, "gift_c.xml", "gift", kGiftStateRow,
                          [&](GiftStateItem& r) { m_items[r.giftType][r.order] = std::move(r); });
}
GiftStateItem* ConfigGiftState::getItem(int32_t kind, int32_t order) {
    GiftGroup* group = configFind(m_items, kind);
    return group ? configFind(*group, order) : nullptr;
}
// Counts distinct order values, as repeated ones share an entry. Uses find because operator[]
// would insert an empty group and is not available in a const method.
int ConfigGiftState::getItemCount(int32_t kind) const {
    auto it = m_items.find(kind);
    return it == m_items.end() ? 0 : static_cast<int>(it->second.size());
}

// ---- ConfigGiftType, ConfigCodeReward ----
bool ConfigGiftType::init() {
    // Rows with the same giftId are appended, so unlike the nested maps above, repeated rows are
    // all kept.
    return loadConfigRows(*this, "giftreward_c.xml", "giftreward", kGiftTypeRow,
                          [&](GiftTypeItem& r) { m_items[r.giftId].push_back(std::move(r)); });
}
bool ConfigCodeReward::init() {
    return loadConfigRows(*this, "codereward_c.xml", "codereward", kCodeRewardRow,
                          [&](CodeRewardItem& r) { m_items[r.packID].push_back(std::move(r)); });
}

// ---- Missions ----
bool ConfigMission::init() {
    return loadMap("task_c.xml", "task", kMissionRow, [](const MissionItem& r) { return r.id; });
}
bool ConfigTaskReward::init() {
    // operator[] creates the item on the first row of an id. Rows (5, 1, 100) and (5, 2, 30) give
    // item 5 the rewards {1: 100, 2: 30}; a further (5, 1, 50) would replace the 100, not add to
    // it.
    return loadConfigRows(*this, "taskreward_c.xml", "taskreward", kTaskRewardRow,
                          [&](TaskRewardRow& r) { m_items[r.id].rewards[r.type] = r.number; });
}
bool ConfigDaylyMission::init() {
    return loadMap("taskday_c.xml", "taskday", kDaylyRow, [](const DaylyItem& r) { return r.id; });
}
bool ConfigDaylyReward::init() {
    // Groups by id, then by level. Appending lets one level grant several rewards, even of the
    // same type.
    return loadConfigRows(*this, "taskdayreward_c.xml", "taskdayreward", kDaylyRewardRow, [&](DaylyRewardRow& r) {
        m_items[r.id].levels[r.level].push_back(DaylyRewardInfo{r.id, r.type, r.number});
    });
}
DaylyRewardItem* ConfigDaylyReward::getItem(int32_t, int32_t id) { return configFind(m_items, id); }
// Level keys act as lower bounds of bands. With keys 1, 10 and 20, level 15 and level 10 both give
// the list of 10, level 25 gives that of 20, and level 0 falls back to key 1.
std::vector<DaylyRewardInfo> ConfigDaylyReward::getDayRewardGroup(int32_t level, int32_t id) {
    const DaylyRewardItem* item = getItem(0, id);
    if (!item) return {};
    int32_t key = 1;
    auto it = item->levels.upper_bound(level);
    // upper_bound finds the first key above the level, so the entry before it is the wanted one.
    // At begin there is no such entry and std::prev would be undefined.
    if (it != item->levels.begin()) key = std::prev(it)->first;
    // Looked up again because the fallback key 1 may not exist: with keys 10 and 20, level 5 gives
    // an empty list.
    auto found = item->levels.find(key);
    return found == item->levels.end() ? std::vector<DaylyRewardInfo>() : found->second;
}

// ---- Shop, activities, guide ----
bool ConfigShopOpen::init() {
    return loadMap("shopopen_c.xml", "shopopen", kShopRow, [](const ShopItem& r) { return r.type; });
}
// An unlisted kind counts as closed, and so does an open value of 0 or below.
bool ConfigShopOpen::isItemOpen(int32_t kind) {
    const ShopItem* r = getItem(kind);
    return r && r->open > 0;
}
bool ConfigActivity::init() {
    return loadMap("activitytime_c.xml", "activitytime", kActivityRow, [](const ActivityItem& r) { return r.activityType; });
}
// Hands out the raw open value. A result of 0 can mean either a stored 0 or an unlisted activity.
int32_t ConfigActivity::getOpenState(int32_t kind) {
    const ActivityItem* r = getItem(kind);
    return r ? r->open : 0;
}
bool ConfigPowerUp::init() {
    // The key function also builds m_index, so it relies on being called once for each row.
    return loadMap("powerup_c.xml", "powerup", kPowerUpRow, [this](const PowerUpItem& r) {
        m_index[r.type].push_back(r.id);  // every row is listed, duplicates too
        return r.id;
    });
}
