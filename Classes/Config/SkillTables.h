/*
 * Describes the rows of the skill, book, formation and training tables and the classes that load
 * and search them. ConfigSkills owns a list of rows and its own count, while the others derive
 * from ConfigMapTable and add lookups where a plain getItem is not enough. An init fills the table
 * and, in three classes, also records the row count, so counts and lookups are meaningful only
 * after it.
 */
#pragma once
// Skills, skill books, skill level-up costs, buffs, formations, hero training and practice modes.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"

// One skill at one level. Neither skillId nor level identifies a row alone, which is why
// ConfigSkills::getItemWithID takes both.
struct SkillsItem {
    virtual ~SkillsItem() = default;
    int32_t skillId = 0;
    int32_t level = 0;
    std::string des;
    std::string name;
    int32_t career = 0;
    int32_t skillBook = 0;
    int32_t anger = 0;
    std::string icon;
    int32_t scope = 0;
    std::string plist;
};

class ConfigSkills : public CLoadXml, public ConfigSingleton<ConfigSkills> {
public:
    virtual bool init();
    const std::vector<SkillsItem>& getItemList() const { return m_items; }
    // Points into the vector, so the pointer must not be kept across another init, whose appends
    // may move the rows.
    SkillsItem* getItemWithIndex(int i);
    SkillsItem* getItemWithID(int32_t skillId, int32_t level);
    int getCount() const { return m_count; }

private:
    std::vector<SkillsItem> m_items;
    // Upper bound for getItemWithIndex; it has to equal m_items.size(), and init sets it.
    int m_count = 0;
};

// id is the key. type is a string here and is what getProName returns.
struct BooksItem {
    virtual ~BooksItem() = default;
    int32_t id = 0;
    std::string type, pic, head, body, foot, pro, plistBook, plistPaper, plistPro;
};

class ConfigSkillBooks : public ConfigMapTable<BooksItem>, public ConfigSingleton<ConfigSkillBooks> {
public:
    virtual bool init();
    std::string getSkillPic(int32_t id);
    std::string getProPic(int32_t id);
    std::string getProName(int32_t id);
    std::string getProNameWithPro(int n);
    int getCount() const { return m_count; }

private:
    int m_count = 0;
};

// One row per level, with the level as key; init has already scaled successRate when a row is
// read.
struct SkillUpgradeItem {
    int32_t level = 0;
    int32_t silverNeed = 0;
    int32_t skillBookNeed = 0;
    int32_t successRate = 0;  // per cent
};

class ConfigSkillUpgrade : public ConfigMapTable<SkillUpgradeItem>, public ConfigSingleton<ConfigSkillUpgrade> {
public:
    virtual bool init();
    // The rate in per cent, with 100 for a level that has no row or a rate of 0.
    int getUpdateRate(int32_t level);
    int getCount() const { return m_count; }

private:
    int m_count = 0;
};

struct BuffItem {
    int32_t skillId = 0;
    int32_t bufType = 0;
    std::string icon;
    std::string effect;
    std::string des;
    std::string plist;
};

// Both getters return copies, and an empty string for a skill without a buff row.
class ConfigBuff : public ConfigMapTable<BuffItem>, public ConfigSingleton<ConfigBuff> {
public:
    virtual bool init();
    std::string getBuffIcon(int32_t skillId);
    std::string getBuffEffect(int32_t skillId);
};

struct EmbattleItem {
    virtual ~EmbattleItem() = default;
    std::string name;
    int32_t id = 0;
    int32_t level = 0;
    std::string des;
    std::string resource;
    std::string plist;
};

// Rows are stored under a combined key, so use getEmbattle: a getItem call with a bare formation
// id would look up the wrong key.
class ConfigEmbattle : public ConfigMapTable<EmbattleItem>, public ConfigSingleton<ConfigEmbattle> {
public:
    virtual bool init();
    // Key id x 100 + level (levels 0..99).
    EmbattleItem* getEmbattle(int32_t id, int32_t level);
};

struct HeroTrainItem {
    virtual ~HeroTrainItem() = default;
    int32_t type = 0;
    int32_t number = 0;
    float coefficient = 0;
    int32_t time = 0;
    int32_t openGold = 0;
    int32_t vip = 0;
};

// Needs no lookup of its own; rows are keyed by type.
class ConfigHeroTrain : public ConfigMapTable<HeroTrainItem>, public ConfigSingleton<ConfigHeroTrain> {
public:
    virtual bool init();
};

// limitText is filled by init from limit and does not follow later changes to it.
struct PrctModeItem {
    int32_t mode = 0;
    std::string title;
    int32_t costType = 0;
    int32_t costValue = 0;
    int32_t limit = 0;
    std::string limitText;  // the limit with "%", e.g. "20%"
    int32_t openVIP = 0;
    int32_t openCost = 0;
    std::string des;
};

class ConfigPrctMode : public ConfigMapTable<PrctModeItem>, public ConfigSingleton<ConfigPrctMode> {
public:
    virtual bool init();
    // Reads the map size directly, so there is no separate count to keep in step.
    int getModeAmount() const { return static_cast<int>(m_items.size()); }
};
