#pragma once
// World maps, countries, military ranks, hatred colour steps and exploration prizes.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"

struct CMap {
    virtual ~CMap() = default;
    int32_t id = 0;
    std::string type;  // the map's name
    int32_t status = 0, rank = 0, battle = 0, showLevel = 0, level = 0, maxLevel = 0, prosperity = 0,
            investSilver = 0, exploits = 0, defaultNumber = 0;
    std::string des, des1, des2;
    std::string headPic;
};
class ConfigMap : public ConfigMapTable<CMap>, public ConfigSingleton<ConfigMap> {
public:
    virtual bool init();
    CMap* getInfo(int32_t id) { return getItem(id); }
    std::string getMapName(int32_t id);
    int32_t getMapEnterLeve(int32_t id);
    // The first row, in ascending id order, whose "level" equals the argument.
    CMap* getDesInfo(int32_t level);
    int getCount() const { return m_count; }
    const Map& getMapInfo() const { return m_items; }

private:
    int m_count = 0;
};

struct CountryItem {
    virtual ~CountryItem() = default;
    int32_t id = 0;
    std::string name;
};
class ConfigCountry : public ConfigMapTable<CountryItem>, public ConfigSingleton<ConfigCountry> {
public:
    virtual bool init();
    std::string getName(int32_t id);
};

struct RankItem {
    virtual ~RankItem() = default;
    int32_t rankLevel = 0;
    std::string rankName;
    int32_t legionNeed = 0, reikiOreNum = 0, silverReward = 0, rankReduceDay = 0, heroNum = 0, unlockHero_1 = 0,
            unlockHero_2 = 0, unlockHero_3 = 0, mapid = 0;
};
class ConfigRank : public ConfigMapTable<RankItem>, public ConfigSingleton<ConfigRank> {
public:
    virtual bool init();
    int32_t getRankNeedValue(int32_t rank);
    int32_t getHeroSeat(int32_t rank);
    bool upRank(int32_t value, int32_t rank);
    // Progress towards the rank's need; a full bar and a rank without need read 0.
    float getNextRank(int32_t value, int32_t rank);
    int32_t getUnlockWarriorID(int32_t rank, int n);
};

struct HatredItem {
    virtual ~HatredItem() = default;
    int32_t count = 0;
    int32_t nameColor = 0;
};
class ConfigHatred : public CLoadXml, public ConfigSingleton<ConfigHatred> {
public:
    virtual bool init();
    // The colour of the last row in file order whose count is not above the given one.
    int32_t getNameColor(int32_t count);

private:
    std::vector<HatredItem> m_items;
};

struct ExploreItem {
    virtual ~ExploreItem() = default;
    int32_t id = 0, level = 0, count = 0, type = 0, number = 0;
    std::string info;
    int32_t gold = 0;
};
class ConfigExplore : public CLoadXml, public ConfigSingleton<ConfigExplore> {
public:
    virtual bool init();
    ExploreItem* getItem(int32_t id);
    int32_t getItemGold(int32_t level, int32_t count);
    int32_t getItemWithItemId(int32_t id);
    std::vector<ExploreItem*> getItemList(int32_t level);

private:
    std::vector<ExploreItem> m_items;
};
