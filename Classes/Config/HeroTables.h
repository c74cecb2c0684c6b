/*
 * Holds the in-memory shape of the hero tables: plain row structs, and table classes whose init()
 * fills them and whose getters search them. Tables searched by one number mostly sit on
 * ConfigMapTable, while those searched by a pair of numbers keep a vector or a nested map of their
 * own. The order of the two arguments is not the same in all pair lookups, and since both are
 * int32_t the compiler will not notice a swap.
 */
#pragma once
// Hero catalogue, starting heroes, attribute caps, experience and the hero-catalogue screen tables.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/CommonDefine.h"
#include "Config/ConfigTable.h"

struct HerosItem {
    virtual ~HerosItem() = default;
    int32_t id = 0;
    std::string name;
    int32_t country = 0;
    int32_t career = 0;
    int32_t quality = 0;
    float heroQuality = 0;
    int32_t color = 0;
    float health = 0;
    int32_t power = 0;
    int32_t price = 0;
    int32_t skill = 0;
    std::string des;
    std::string resource;
    std::string head_big;
    std::string head_small;
    std::string preview;
    int32_t distance = 0;
    int32_t attackType = 0;
    float attack = 0, magic = 0, ductility = 0, defense = 0, speed = 0, crit = 0, hit = 0, dodge = 0;
    std::string plist;
    std::string previewPlist;  // atlas of the standing picture
};

class ConfigHeros : public ConfigMapTable<HerosItem>, public ConfigSingleton<ConfigHeros> {
public:
    virtual bool init();
    std::string getHeroName(int32_t id);
    std::string getResource(int32_t id);
    std::string getHeroSmall(int32_t id);
    std::string getHeroPreview(int32_t id);
    bool isRemote(int32_t id);
    engine::Color3B getHeroColor(int32_t id);
    // Counts the catalogue rows now held, so it says nothing about heroes a player owns.
    int getHeroAmount() const { return static_cast<int>(m_items.size()); }
};

struct HeroDItem {
    int32_t id = 0;
    std::string name;
    int32_t country = 0;
    int32_t career = 0;
    // These figures are text here, unlike the numeric fields of HerosItem, so they must be
    // converted before any arithmetic.
    std::string health, attack, defense, magic, ductility, hit, dodge, critical;
    std::string des;
    std::string resource;
};

class ConfigHeroDefault : public ConfigMapTable<HeroDItem>, public ConfigSingleton<ConfigHeroDefault> {
public:
    virtual bool init();
    // The profession number is used directly as the row key.
    HeroDItem* getHeroDefault(int32_t profession) { return getItem(profession); }
};

struct AttrItem {
    virtual ~AttrItem() = default;
    int32_t level = 0, rebornNum = 0, health = 0, attack = 0, defense = 0, magic = 0, ductility = 0, crit = 0,
            hit = 0, dodge = 0, speed = 0;
};

class ConfigMaxAttr : public CLoadXml, public ConfigSingleton<ConfigMaxAttr> {
public:
    virtual bool init();
    // The first row in file order with both values (reborn count first).
    AttrItem* getItem(int32_t rebornNum, int32_t level);

private:
    // A vector keeps file order and lets the same pair of values occur twice; the first-match rule
    // of getItem depends on both.
    std::vector<AttrItem> m_items;
};

struct HeroExpItem {
    virtual ~HeroExpItem() = default;
    int32_t rebornNum = 0, heroLevel = 0, exp = 0;
};
using HeroItemGroup = std::map<int32_t, HeroExpItem>;

class ConfigHeroExp : public CLoadXml, public ConfigSingleton<ConfigHeroExp> {
public:
    virtual bool init();
    HeroExpItem* getItem(int32_t rebornNum, int32_t heroLevel);
    // Returned by reference, so no copy is made, but the result must not outlive the table.
    const std::map<int32_t, HeroItemGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, HeroItemGroup> m_items;
};

namespace bestiarum {
struct BtrHeroInfo {
    int32_t column = 0;
    int32_t heroId = 0;
    std::string heroName;
    float quality = 0;
    std::string headImage;
    std::string plist;
    int32_t skillId = 0;
    int32_t healthCoe = 0, attackCoe = 0, defenseCoe = 0, magicCoe = 0, magicDefenseCoe = 0, hitCoe = 0,
            dodgeCoe = 0, critCoe = 0;
    std::string des;
};
using BtrColumnHeros = std::map<int32_t, BtrHeroInfo>;
}  // namespace bestiarum

class ConfigBtrHeroInfo : public CLoadXml, public ConfigSingleton<ConfigBtrHeroInfo> {
public:
    virtual bool init();
    bestiarum::BtrColumnHeros* getBtrColumnHeros(int32_t column);
    // Hero id first, column second.
    bestiarum::BtrHeroInfo* getBtrHeroInfo(int32_t heroId, int32_t column);

private:
    // The column is the outer key, the reverse of the argument order of getBtrHeroInfo.
    std::map<int32_t, bestiarum::BtrColumnHeros> m_columns;
};

struct BtrColumnItem {
    int32_t column = 0;
    std::string name;
};

class ConfigBtrColumn : public CLoadXml, public ConfigSingleton<ConfigBtrColumn> {
public:
    virtual bool init();
    // Copies the whole map on every call. Keep the result in a variable when iterating, because
    // begin() and end() taken from two calls belong to two different maps.
    std::map<int32_t, std::string> getMapBtrColumn() const { return m_columns; }

private:
    std::map<int32_t, std::string> m_columns;
};
