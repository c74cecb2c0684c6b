/*
 * Declares the rows and table classes for alliances, alliance war, alliance bosses and
 * leaderboards. An init() fills its table, after which callers fetch rows through pointers into
 * the maps, copies, or simple values. Because std::map does not move its nodes, such a pointer
 * survives the insertion of other rows but not the removal of its own row or the end of the table.
 * The pointers are not const, so writing through one changes the table for every user.
 */
#pragma once
// Alliance technologies and levels, alliance-war roads and rule text, alliance boss floors and
// rewards, world-boss figures and leaderboard descriptions.
#include <map>
#include <string>

#include "Config/ConfigTable.h"

struct leagueTechItem {
    virtual ~leagueTechItem() = default;
    int32_t id = 0, level = 0, silver = 0, activateLevel = 0;
    float creater = 0, champions = 0, overseers = 0, sergeant = 0, guards = 0;
    int32_t flag = 0;
    std::string Des;
};
using tech_Group = std::map<int32_t, leagueTechItem>;
class ConfigLeagueTech : public CLoadXml, public ConfigSingleton<ConfigLeagueTech> {
public:
    virtual bool init();
    leagueTechItem* getItem(int32_t id, int32_t level);
    const std::map<int32_t, tech_Group>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, tech_Group> m_items;
};

struct leagueLevelItem {
    virtual ~leagueLevelItem() = default;
    // value is the member limit that getMemberMax returns for the level.
    int32_t level = 0, gold = 0, value = 0;
    std::string des, icon;
};
class ConfigLeagueLevel : public ConfigMapTable<leagueLevelItem>, public ConfigSingleton<ConfigLeagueLevel> {
public:
    virtual bool init();
    std::string getLeagueIcon(int32_t level);
    int32_t getMemberMax(int32_t level);
};

class ConfigLWRoad : public CLoadXml, public ConfigSingleton<ConfigLWRoad> {
public:
    virtual bool init();
    // One-way: the road from x 100 + to.
    bool canBeMoved(int32_t from, int32_t to) const;
    const std::map<int32_t, int32_t>& getItemMap() const { return m_roads; }

private:
    // The key joins both ends of a road and the mapped value is 1 for each loaded road, so only
    // the presence of a key has meaning.
    std::map<int32_t, int32_t> m_roads;
};

class ConfigLWRule : public CLoadXml, public ConfigSingleton<ConfigLWRule> {
public:
    virtual bool init();
    // Returns a copy, which is empty as long as no rule row has been loaded.
    std::string getRuleText() const { return m_rule; }

private:
    std::string m_rule;
};

struct BossLevelInfo {
    int32_t layer = 0;
    std::string layerName;
    int32_t bossId = 0;
    std::string icon, plist;
};
class ConfigBossLevelInfo : public CLoadXml, public ConfigSingleton<ConfigBossLevelInfo> {
public:
    virtual bool init();
    // Null when the floor has no row, so check the result before use.
    BossLevelInfo* getBossLevelInfoWithId(int32_t floor) { return configFind(m_items, floor); }

private:
    std::map<int32_t, BossLevelInfo> m_items;
};

struct BossReward {
    int32_t layer = 0, itemId = 0, itemNumber = 0;
    std::string itemName;
};
struct BossLevelRewards {
    // Repeats the map key, so code holding only this struct still knows the floor.
    int32_t layer = 0;
    std::map<int32_t, BossReward> rewards;  // position 0, 1, 2 ... in file order
};
class ConfigBossReward : public CLoadXml, public ConfigSingleton<ConfigBossReward> {
public:
    virtual bool init();
    BossLevelRewards* getBossRewardWithLevel(int32_t floor) { return configFind(m_items, floor); }

private:
    std::map<int32_t, BossLevelRewards> m_items;
};

struct BossRankReward {
    // top is the band key: all rows with the same top form one reward list.
    int32_t top = 0, itemId = 0, itemNumber = 0;
};
using BossRankRewardList = std::map<int32_t, BossRankReward>;  // position -> row
class ConfigBossRankReward : public CLoadXml, public ConfigSingleton<ConfigBossRankReward> {
public:
    virtual bool init();
    // Copies the outer map and every list in it. For a single band, getRankRewardListWithNumber
    // avoids that cost.
    std::map<int32_t, BossRankRewardList> getMapRankReward() const { return m_items; }
    BossRankRewardList* getRankRewardListWithNumber(int32_t band) { return configFind(m_items, band); }

private:
    // Outer key is the band, inner key the position counted from 0.
    std::map<int32_t, BossRankRewardList> m_items;
};

class ConfigBossWorldInfo : public CLoadXml, public ConfigSingleton<ConfigBossWorldInfo> {
public:
    virtual bool init();
    // Public and writable, with no getter in between; both figures are 0 until init() has read a
    // row.
    int32_t maxAttackCount = 0;
    int32_t attackGold = 0;
};

struct ChartsItem {
    int32_t Id = 0;
    std::string name, des;
};
class ConfigCharts : public ConfigMapTable<ChartsItem>, public ConfigSingleton<ConfigCharts> {
public:
    virtual bool init();
    std::string getChartDes(int32_t id);
};
