/*
 * Declares the city's data rows and the singleton tables that hold them. ConfigLevelTable is the
 * base of the building tables: init calls loadLevels to key rows by level, and getItem clamps the
 * asked level to the row count before the lookup while getExact does not. That clamp reaches the
 * top row only if levels run from 1 without gaps. Buildings, queue kinds and events use the plain
 * map table, and technologies keep a map of levels per id. Lookups return pointers into the
 * tables, so init has to run before them and the tables keep ownership.
 */
#pragma once
// Buildings, their level tables, technologies, cool-down queue kinds and levy events.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"

// Level clamping: a level that, taken as unsigned, is above the row count is looked up as the row
// count (so a negative level reads the top row when levels run 1..N).
inline int32_t clampConfigLevel(int32_t level, size_t rowCount) {
    // With 10 rows, 12 becomes 10, and -1 turns into 4294967295 as unsigned and also becomes 10.
    // Level 0 passes unchanged, so it finds a row only if the table has a level 0.
    if (static_cast<uint32_t>(level) > static_cast<uint32_t>(rowCount)) return static_cast<int32_t>(rowCount);
    return level;
}

// A table of one row per building level (map level -> row, the first row of a level kept).
template <class Row>
class ConfigLevelTable : public ConfigMapTable<Row> {
public:
    // The row of the clamped level, or null.
    Row* getItem(int32_t level) { return getExact(clampConfigLevel(level, this->m_items.size())); }
    // The qualified call reaches the base lookup; a plain getItem here would pick the clamping one
    // above and recurse without end.
    Row* getExact(int32_t level) { return ConfigMapTable<Row>::getItem(level); }
    // A count of rows, not the highest level: levels 1, 2 and 5 give 3 here and 5 from
    // largestLevel.
    int getRowCount() const { return static_cast<int>(this->m_items.size()); }

protected:
    // Takes the key from the row itself, so a spec that leaves out level would file its rows under
    // the default 0.
    bool loadLevels(const char* file, const char* group, const ConfigRowSpec<Row>& spec) {
        return this->loadMap(file, group, spec, [](const Row& r) { return r.level; });
    }
    // The map is ordered by key, so its last entry has the highest level. The empty check is
    // needed because rbegin of an empty map must not be dereferenced.
    int32_t largestLevel() const { return this->m_items.empty() ? 0 : this->m_items.rbegin()->first; }
    int32_t smallestLevel() const { return this->m_items.empty() ? 0 : this->m_items.begin()->first; }
};

struct MainCityItem {
    // Declaring the destructor stops the compiler from generating move operations, so std::move on
    // such a row copies it. The same holds for the other row structs here that declare one.
    virtual ~MainCityItem() = default;
    int32_t level = 0, output = 0, time = 0, silver = 0, useReiki = 0, heroTrainPrestige = 0,
            heroTrainPrestige2 = 0, skillLevelUpSilverNeed = 0, inventionSilverNeed = 0;
};
class ConfigMainCity : public ConfigLevelTable<MainCityItem>, public ConfigSingleton<ConfigMainCity> {
public:
    virtual bool init();
    // The highest level present in the file, or 0 while the table is empty.
    int32_t getSupremeLv() const { return largestLevel(); }
};

struct MarketItem {
    virtual ~MarketItem() = default;
    int32_t level = 0, count = 0, time = 0, silver = 0;
};
class ConfigMarket : public ConfigLevelTable<MarketItem>, public ConfigSingleton<ConfigMarket> {
public:
    virtual bool init();
    // Returns the lowest level in the table, or 0 when it is empty, since it reads the first key
    // of the ordered map.
    int32_t getLastItemLv() const { return smallestLevel(); }
};

struct HouseItem {
    virtual ~HouseItem() = default;
    int32_t level = 0, output = 0, time = 0, silver = 0, autoOutput = 0, maxAutoOutput = 0;
};
class ConfigHouse : public ConfigLevelTable<HouseItem>, public ConfigSingleton<ConfigHouse> {
public:
    virtual bool init();
    // Clamps the level, so one above the table gives the top row's output.
    int32_t getOutput(int32_t level);
};

struct QuarryItem {
    virtual ~QuarryItem() = default;
    int32_t level = 0, reiki = 0, time = 0, silver = 0;
};
class ConfigQuarry : public ConfigLevelTable<QuarryItem>, public ConfigSingleton<ConfigQuarry> {
public:
    virtual bool init();
    // Reiki of exactly that level (no clamping).
    int32_t getOutput(int32_t level);
};

struct BankItem {
    virtual ~BankItem() = default;
    int32_t level = 0, storeSilver = 0, time = 0, silver = 0;
};
class ConfigBank : public ConfigLevelTable<BankItem>, public ConfigSingleton<ConfigBank> {
public:
    virtual bool init();
};

struct AlchemyItem {
    virtual ~AlchemyItem() = default;
    int32_t level = 0, maxHP = 0, addHP = 0, time = 0, silver = 0;
};
class ConfigAlchemy : public ConfigLevelTable<AlchemyItem>, public ConfigSingleton<ConfigAlchemy> {
public:
    virtual bool init();
};

struct CollegeItem {
    virtual ~CollegeItem() = default;
    int32_t level = 0, time = 0, silver = 0;
    std::string des;
};
// getLastItme uses the row count as a level: 10 rows look up level 10. It therefore needs levels
// numbered from 1 without gaps, and an empty table looks up level 0 and gives null.
class ConfigCollege : public ConfigLevelTable<CollegeItem>, public ConfigSingleton<ConfigCollege> {
public:
    virtual bool init();
    // The row whose level equals the row count, or null.
    CollegeItem* getLastItme() { return getExact(getRowCount()); }
};

struct ForgeItem {
    virtual ~ForgeItem() = default;
    int32_t level = 0, time = 0, silver = 0;
    std::string des;
};
class ConfigForge : public ConfigLevelTable<ForgeItem>, public ConfigSingleton<ConfigForge> {
public:
    virtual bool init();
    // Despite the name, the argument is a level and not a position; it is clamped like any getItem
    // call.
    ForgeItem* getItemWithIndex(int32_t level) { return getItem(level); }
    // Matches the level exactly and gives null when no row has it.
    ForgeItem* getItemWithID(int32_t level);
};

struct TrainingItem {
    virtual ~TrainingItem() = default;
    int32_t level = 0, heroExp = 0, heroExp2 = 0, time = 0, silver = 0;
};
class ConfigTraining : public ConfigLevelTable<TrainingItem>, public ConfigSingleton<ConfigTraining> {
public:
    virtual bool init();
    // Same rule as ConfigMainCity::getSupremeLv: the highest key, or 0 for an empty table.
    int32_t getSupLv() const { return largestLevel(); }
};

struct ArchItem {
    virtual ~ArchItem() = default;
    int32_t id = 0, type = 0, level = 0, showup = 0, scenarioId = 0;
    std::string icon, name, des, plist;
};
// Keyed by building id with no clamping, so an unknown id finds no row and getName returns an
// empty string.
class ConfigArchitecture : public ConfigMapTable<ArchItem>, public ConfigSingleton<ConfigArchitecture> {
public:
    virtual bool init();
    std::string getName(int32_t id);
    // The rows that show up at level n, smallest id first.
    std::vector<ArchItem*> getshowUpItem(int32_t n);
};

struct TechItem {
    virtual ~TechItem() = default;
    int32_t id = 0;
    std::string name;
    int32_t type = 0, propertyType = 0, level = 0, gain = 0, needLevel = 0, needPrestige = 0;
    std::string techPic;
    int32_t coolingTime = 0;
    std::string des, plist;
};
using TechItemGroup = std::map<int32_t, TechItem>;
// Derives from CLoadXml directly because one key is not enough: the outer map is by technology id,
// the inner one by level.
class ConfigTechnology : public CLoadXml, public ConfigSingleton<ConfigTechnology> {
public:
    virtual bool init();
    // The level is clamped to the technology's own row count.
    TechItem* getItem(int32_t id, int32_t level);
    // Read-only view of all groups, for walking technologies in id order and their levels in
    // ascending order.
    const std::map<int32_t, TechItemGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, TechItemGroup> m_items;
};

struct ArrayItem {
    virtual ~ArrayItem() = default;
    int32_t type = 0;
    std::string title, des, icon, plist;
};
// Keyed by type. The four getters never fail: each returns a copy of the text or a default for an
// unknown type.
class ConfigArray : public ConfigMapTable<ArrayItem>, public ConfigSingleton<ConfigArray> {
public:
    virtual bool init();
    std::string getTitle(int32_t type);
    std::string getIcon(int32_t type);
    std::string getPlist(int32_t type);
    std::string getDescription(int32_t type);
};

struct CityEventItem {
    virtual ~CityEventItem() = default;
    int32_t id = 0;
    std::string title, Ades, Bdes;
};
// Adds no getter of its own; rows are read by id through the inherited getItem.
class ConfigCityEvent : public ConfigMapTable<CityEventItem>, public ConfigSingleton<ConfigCityEvent> {
public:
    virtual bool init();
};
