#pragma once
// Props and equipment, strengthening steps, gems, synthesis recipes and magic stones.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "engine/Object.h"

struct CItem {
    int32_t id = 0;
    std::string name;
    int32_t career = 0;
    int32_t level = 0;
    int32_t price = 0;
    std::string des;
    std::string plist;
    std::string icon;
    int32_t type = 88;  // 88 marks equipment
    int32_t attr = 0;
    int32_t value = 0;
    int32_t quality = 1;
    int32_t position = 0;
    int32_t strengAttr = 0;
    int32_t auxiliaryAttr = 0;
    int32_t holeCount = 0;
    int32_t color = 0;
    int32_t health = 0, attack = 0, defense = 0, magic = 0, ductility = 0, crit = 0, hit = 0, dodge = 0, speed = 0;
    std::string action;

    // The value of the main (true) or auxiliary (false) attribute kind; kinds 1..9 are health ..
    // speed, any other kind gives 0.
    int32_t getAttribute(bool mainAttribute) const;
};

class ConfigItem : public ConfigMapTable<CItem>, public ConfigSingleton<ConfigItem> {
public:
    virtual bool init();
    std::string getActionName(int32_t id);
};

struct StrengthenItem {
    virtual ~StrengthenItem() = default;
    int32_t qualityType = 0, strengthenLevel = 0, strengAttr = 0, attrIncremental = 0;
    int32_t reserved1 = 0, reserved2 = 0;  // no element fills them
    int32_t moneyNeed = 0, sellPrice = 0;
};

class ConfigEqStrengthen : public CLoadXml, public ConfigSingleton<ConfigEqStrengthen> {
public:
    virtual bool init();
    StrengthenItem* getItem(int32_t qualityType, int32_t strengthenLevel, int32_t strengAttr);

private:
    std::vector<StrengthenItem> m_items;
};

// A gem: the gem table's row and the entry of the player's gem bag alike (reference counted).
class GemItem : public engine::Object {
public:
    GemItem() = default;
    // A bag entry: ids above 500000 copy their table row (when present). The count starts at 1.
    GemItem(int32_t id, int32_t count);
    // The same, autoreleased.
    static GemItem* create(int32_t id, int32_t count);

    int32_t id = 0;
    int32_t count = 0;
    int32_t toid = 0;
    int32_t silver = 0;
    std::string name;
    std::string lv;
    std::string des;
    std::string plist;
    std::string icon;
};

class ConfigGem : public CLoadXml, public ConfigSingleton<ConfigGem> {
public:
    virtual bool init();
    GemItem* getGemItem(int32_t id);
    const std::map<int32_t, engine::Ref<GemItem>>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, engine::Ref<GemItem>> m_items;
};

using GemAttr = std::map<int32_t, int32_t>;  // attribute kind -> value

class ConfigGemAttr : public CLoadXml, public ConfigSingleton<ConfigGemAttr> {
public:
    virtual bool init();
    GemAttr* getGemAttr(int32_t id) { return configFind(m_items, id); }
    int32_t getGemAttrValue(int32_t id, int32_t attr);

private:
    std::map<int32_t, GemAttr> m_items;
};

// Gem sockets per quality. Nothing in the client creates this table, so it has no accessor.
class ConfigEquipGemCount : public CLoadXml {
public:
    virtual bool init();
    int32_t getEquipGemCount(int32_t quality);

private:
    std::map<int32_t, int32_t> m_items;
};

struct SmeltMaterial {
    int32_t goodId = 0;
    int32_t count = 0;
    std::string des;
};

struct SmeltItem {
    int32_t type = 0;
    int32_t id = 0;
    int32_t goodId = 0;
    int32_t count = 0;
    std::string des;
    int32_t materialCount = 0;
    SmeltMaterial materials[5];
};

class ConfigSmelt : public ConfigMapTable<SmeltItem>, public ConfigSingleton<ConfigSmelt> {
public:
    virtual bool init();
    int32_t getGoodsId(int32_t id);
};

struct MStoneAttrItem {
    virtual ~MStoneAttrItem() = default;
    int32_t id = 0;
    std::string name;
    int32_t quality = 0, attr = 0, attrValue = 0, useLevel = 0, showLevel = 0;
    std::string icon;
    std::string plist;
    std::string des;
};

class ConfigMagicAttr : public ConfigMapTable<MStoneAttrItem>, public ConfigSingleton<ConfigMagicAttr> {
public:
    virtual bool init();
    int32_t getStoneQuality(int32_t id);
    std::string getStoneIcon(int32_t id);
};

struct MSQualityItem {
    virtual ~MSQualityItem() = default;
    int32_t quality = 0, level = 0, price = 0, addExp = 0;
};
using MSQyGroup = std::map<int32_t, MSQualityItem>;

class ConfigMagicQuality : public CLoadXml, public ConfigSingleton<ConfigMagicQuality> {
public:
    virtual bool init();
    // Level first, quality second.
    MSQualityItem* getItem(int32_t level, int32_t quality);
    const std::map<int32_t, MSQyGroup>& getItemMap() const { return m_items; }

private:
    std::map<int32_t, MSQyGroup> m_items;
};

struct MStoneSItem {
    virtual ~MStoneSItem() = default;
    int32_t level = 0, quality = 0, attr = 0, add = 0, exp = 0;
};
using MSStrthGroup = std::map<int32_t, MStoneSItem>;

class ConfigMagicStrengthen : public CLoadXml, public ConfigSingleton<ConfigMagicStrengthen> {
public:
    virtual bool init();
    int32_t getNextExp(int32_t quality, int32_t attr, int32_t exp);
    int32_t getCurrLv(int32_t quality, int32_t attr, int32_t exp);
    MStoneSItem* getItem(int32_t quality, int32_t attr, int32_t exp);
    const std::map<int32_t, MSStrthGroup>& getItemMap() const { return m_items; }

private:
    // The group of (quality, attr) and the position of the first row whose exp is above the given
    // one (end() when none).
    MSStrthGroup* find(int32_t quality, int32_t attr, int32_t exp, MSStrthGroup::iterator& above);
    std::map<int32_t, MSStrthGroup> m_items;
};

struct MSSmerItem {
    int32_t id = 0, nextRate = 0, showLevel = 0, quality1 = 0, quality2 = 0, quality3 = 0, quality4 = 0,
            quality5 = 0, quality6 = 0;
};

class ConfigMagicSummoner : public ConfigMapTable<MSSmerItem>, public ConfigSingleton<ConfigMagicSummoner> {
public:
    virtual bool init();
    int32_t getShowLevel(int32_t id);
};

struct S_ItemInfo {
    int32_t valid = 0;
    std::string name;
    std::string icon;
    std::string plist;
    int32_t type = 0;
    int32_t color = 0;
    int32_t attr = 0;
    int32_t quality = 0;
};

// What an id is across the item, gem and magic-stone tables.
class ConfigAll {
public:
    static S_ItemInfo getItemInfo(int32_t id);
};
