/*
 * Keeps the loaded rows of the reward and privilege tables and offers typed lookups on them.
 * Tables that need one row per key build on ConfigMapTable, while those that nest or gather rows
 * derive from CLoadXml directly and own a private m_items map. Each concrete table is a
 * ConfigSingleton of itself and has its own init, which fills it before lookups make sense.
 * Lookups give a pointer to a stored row or group, a plain value with a fallback, or a copy.
 */
#pragma once
// VIP privileges and prices, gifts, gift-code packs, missions and daily tasks with their rewards,
// shop switches, activities and the become-stronger guide.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"

// trainNum, heroPosition, trainType and expertTrainType are passed as member pointers to
// ConfigVip::seatSearch, so they have to stay int32_t.
struct VipItem {
    virtual ~VipItem() = default;
    int32_t vipLevel = 0, gold = 0, metempsychosis = 0, practiceType = 0, architectureQueueNum = 0, trainType = 0,
            trainNum = 0, dailyNum = 0, compelAttack = 0, reduceSweepingTime = 0, heroPosition = 0,
            canBuyPhysical = 0, increaseDailyRewardCount = 0, increaseStrengthenProbability = 0,
            immediateCompleteDaily = 0, expertTrainType = 0, speedup = 0;
    std::string des;
};
// Depends on m_items being ordered by VIP level: the last key is the highest level, and a forward
// walk meets the lowest matching level first.
class ConfigVip : public ConfigMapTable<VipItem>, public ConfigSingleton<ConfigVip> {
public:
    virtual bool init();
    // An empty table gives 0, the same as a table whose only level is 0.
    int32_t getSupremeLv() const { return m_items.empty() ? 0 : m_items.rbegin()->first; }
    int32_t getSpeed(int32_t level);
    // The lowest VIP level with a positive compelAttack, or -1 when no row has one.
    int32_t getCompelAttackLv();
    // The lowest VIP level with a speedup above 1, or -1 when no row has one.
    int32_t getCanSpeedLv();
    // The VIP level needed for more than n training seats / hero seats; -1 when the given level
    // already offers it, its row is absent, or no level does.
    int32_t getTrainSeatLv(int32_t level, int32_t n);
    int32_t getAddSeatLv(int32_t level, int32_t n);
    // The VIP level needed for (special) training type t; -1 as above.
    int32_t getCanTrainVipLv(int32_t level, int32_t t);
    int32_t getCanSpecialTrainVipLv(int32_t level, int32_t t);

private:
    // field selects the column to compare; atLeast changes the test from value > n to value >= n.
    int32_t seatSearch(int32_t level, int32_t n, int32_t VipItem::*field, bool atLeast);
    // -1 means no level found yet. A search without a hit leaves it at -1, so the next call walks
    // the table again; a found level is returned from then on without a search.
    int32_t m_compelAttackLv = -1;
    int32_t m_canSpeedLv = -1;
};

struct VipPriceItem {
    virtual ~VipPriceItem() = default;
    int32_t type = 0, num = 0, price = 0;
};
using S_PriceGroup = std::map<int32_t, VipPriceItem>;
// Prices need two keys, type and then num, so the rows sit in a map of maps instead of a
// ConfigMapTable.
class ConfigVipPrice : public CLoadXml, public ConfigSingleton<ConfigVipPrice> {
public:
    virtual bool init();
    // Null when the kind is unknown or has no entry for the number.
    VipPriceItem* getItem(int32_t kind, int32_t number);
    const std::map<int32_t, S_PriceGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, S_PriceGroup> m_items;
};

// Declaring the destructor suppresses the implicit move operations, so the std::move in
// ConfigGiftState::init copies the two strings.
struct GiftStateItem {
    virtual ~GiftStateItem() = default;
    int32_t id = 0, giftType = 0, order = 0;
    std::string giftName;
    int32_t chargeGold = 0;
    std::string describe;
};
using GiftGroup = std::map<int32_t, GiftStateItem>;
// Outer key giftType, inner key order; walking a group therefore visits its gifts by ascending
// order.
class ConfigGiftState : public CLoadXml, public ConfigSingleton<ConfigGiftState> {
public:
    virtual bool init();
    GiftStateItem* getItem(int32_t kind, int32_t order);
    int getItemCount(int32_t kind) const;
    const std::map<int32_t, GiftGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, GiftGroup> m_items;
};

// One line of a gift's content. giftId repeats across rows, and the rows sharing it form one
// rewardGroup.
struct GiftTypeItem {
    virtual ~GiftTypeItem() = default;
    int32_t giftId = 0, type = 0, num = 0, gainThing = 0;
};
using rewardGroup = std::vector<GiftTypeItem>;
class ConfigGiftType : public CLoadXml, public ConfigSingleton<ConfigGiftType> {
public:
    virtual bool init();
    // Points at the stored list, not a copy: changes made through it stay in the table.
    rewardGroup* getItem(int32_t giftId) { return configFind(m_items, giftId); }
    const std::map<int32_t, rewardGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, rewardGroup> m_items;
};

struct CodeRewardItem {
    virtual ~CodeRewardItem() = default;
    int32_t packID = 0, goodId = 0, goodCount = 0;
};
using codeRewardGroup = std::vector<CodeRewardItem>;
// Same shape as ConfigGiftType, with packID as the key that gathers the rows.
class ConfigCodeReward : public CLoadXml, public ConfigSingleton<ConfigCodeReward> {
public:
    virtual bool init();
    codeRewardGroup* getItem(int32_t packId) { return configFind(m_items, packId); }
    const std::map<int32_t, codeRewardGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, codeRewardGroup> m_items;
};

// Missions and daily tasks answer the same four questions.
template <class Row>
class ConfigTaskTable : public ConfigMapTable<Row> {
public:
    // this-> is required: getItem comes from a base that depends on Row, and an unqualified call
    // would not be looked up there. Any open value other than 0 counts as open, negative ones
    // included, whereas ConfigShopOpen asks for a positive one.
    bool taskIsOpen(int32_t id) {
        const Row* r = this->getItem(id);
        return r && r->open != 0;
    }
    // 0 also stands for an unknown id, so it does not prove that the row exists.
    int32_t getTaskType(int32_t id) {
        const Row* r = this->getItem(id);
        return r ? r->type : 0;
    }
    std::string getTaskName(int32_t id) {
        const Row* r = this->getItem(id);
        return r ? r->name : std::string();
    }
};

// The fields open, type and name are read by ConfigTaskTable, so they have to keep these names and
// suit its return types.
struct MissionItem {
    virtual ~MissionItem() = default;
    int32_t id = 0;
    std::string name;
    int32_t frontTask = 0, level = 0, type = 0, campId = 0, mark = 0, number = 0, open = 0;
    std::string des;
};
class ConfigMission : public ConfigTaskTable<MissionItem>, public ConfigSingleton<ConfigMission> {
public:
    virtual bool init();
};

// All rewards of one mission. As the kind is the key, a mission has at most one amount per kind.
struct TaskRewardItem {
    virtual ~TaskRewardItem() = default;
    std::map<int32_t, int32_t> rewards;  // reward kind -> amount
};
class ConfigTaskReward : public CLoadXml, public ConfigSingleton<ConfigTaskReward> {
public:
    virtual bool init();
    TaskRewardItem* getItem(int32_t id) { return configFind(m_items, id); }
    const std::map<int32_t, TaskRewardItem>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, TaskRewardItem> m_items;
};

// Like MissionItem, has to provide open, type and name for ConfigTaskTable.
struct DaylyItem {
    virtual ~DaylyItem() = default;
    int32_t id = 0;
    std::string name;
    int32_t type = 0, campId = 0, mark = 0, number = 0, open = 0;
    std::string des;
};
class ConfigDaylyMission : public ConfigTaskTable<DaylyItem>, public ConfigSingleton<ConfigDaylyMission> {
public:
    virtual bool init();
};

// Carries no level, because the map key in DaylyRewardItem::levels already tells it.
struct DaylyRewardInfo {
    int32_t id = 0, type = 0, number = 0;
};
// A level key applies up to the next one, so the file need not list every level; getDayRewardGroup
// picks the band.
struct DaylyRewardItem {
    virtual ~DaylyRewardItem() = default;
    std::map<int32_t, std::vector<DaylyRewardInfo>> levels;  // level -> rewards in file order
};
class ConfigDaylyReward : public CLoadXml, public ConfigSingleton<ConfigDaylyReward> {
public:
    virtual bool init();
    // The first argument is not used.
    DaylyRewardItem* getItem(int32_t any, int32_t id);
    // A copy of the list of the largest level key not above the level (key 1 when none is).
    std::vector<DaylyRewardInfo> getDayRewardGroup(int32_t level, int32_t id);
    const std::map<int32_t, DaylyRewardItem>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, DaylyRewardItem> m_items;
};

struct ShopItem {
    int32_t type = 0, open = 0;
};
class ConfigShopOpen : public ConfigMapTable<ShopItem>, public ConfigSingleton<ConfigShopOpen> {
public:
    virtual bool init();
    bool isItemOpen(int32_t kind);
};

struct ActivityItem {
    int32_t activityType = 0;
    std::string des;
    int32_t open = 0;
};
class ConfigActivity : public ConfigMapTable<ActivityItem>, public ConfigSingleton<ConfigActivity> {
public:
    virtual bool init();
    int32_t getOpenState(int32_t kind);
};

struct PowerUpItem {
    int32_t type = 0, id = 0, sceneId = 0;
    std::string tabName;
    int32_t stars = 0;
    std::string title, btnName, des;
};
using PowerUpIndex = std::vector<int32_t>;
// Besides the rows by id, keeps the ids by type, so that a caller can list one type and fetch its
// rows with getItem.
class ConfigPowerUp : public ConfigMapTable<PowerUpItem>, public ConfigSingleton<ConfigPowerUp> {
public:
    virtual bool init();
    const std::map<int32_t, PowerUpIndex>& getIndexMap() const { return m_index; }

private:
    // Type to row ids. A repeated id appears here repeatedly, so the entries can outnumber the
    // stored rows.
    std::map<int32_t, PowerUpIndex> m_index;
};
