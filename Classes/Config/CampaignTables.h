#pragma once
// Campaign names, stages, elite-dungeon campaigns and stages, team dungeons, arena battle scenes
// and the lines of battle stories.
#include <map>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"

struct CampItem {
    int32_t id = 0;
    std::string name;
};
class ConfigCamp : public ConfigMapTable<CampItem>, public ConfigSingleton<ConfigCamp> {
public:
    virtual bool init();
    std::string getCampName(int32_t id);
};

// One stage (campaign stages and elite-dungeon stages alike).
struct LevelItem {
    int32_t battleId = 0;
    int32_t scenarioId = 0;
    std::string name;
    int16_t physical = 0;
    int32_t prestige = 0;
    uint16_t enemy = 0;
    int32_t force = 0;
    std::string story;
    int32_t dialogB = 0, dialogM = 0, dialogE = 0;
    std::string plistBg;
    std::string scene;
    std::string plist;
    std::string icon;
    std::string battle_sound;
    std::string story_sound;
};
using SFBItem = LevelItem;

// Stages by id and, per campaign, the stage ids in file order.
class ConfigStageList {
public:
    LevelItem* getItem(int32_t stageId) { return configFind(m_stages, stageId); }
    std::string getLevelName(int32_t stageId);
    std::string getLevelBg(int32_t stageId);
    // The campaign's stage ids in file order; null when the campaign has no stage.
    const std::vector<int32_t>* levels(int32_t battleId) const;
    int levelsAmount(int32_t battleId) const;
    const std::map<int32_t, LevelItem>& getItemMap() const { return m_stages; }

protected:
    bool loadStages(CLoadXml& loader, const char* file, const char* group);
    std::map<int32_t, LevelItem> m_stages;
    std::map<int32_t, std::vector<int32_t>> m_campaignStages;
};

class ConfigLevels : public CLoadXml, public ConfigStageList, public ConfigSingleton<ConfigLevels> {
public:
    virtual bool init();
};

struct SFBCampaign {
    int32_t id = 0;
    std::string name, des, namePic, thumbnail, reward, condition, plist;
};
class ConfigSFB : public CLoadXml, public ConfigStageList, public ConfigSingleton<ConfigSFB> {
public:
    virtual bool init();
    SFBCampaign* getCampaign(int32_t id) { return configFind(m_campaigns, id); }
    std::string getCampName(int32_t id);
    int campaignAmount() const { return static_cast<int>(m_campaigns.size()); }
    const std::map<int32_t, SFBCampaign>& getCampMap() const { return m_campaigns; }

private:
    std::map<int32_t, SFBCampaign> m_campaigns;
};

struct MFBItem {
    int32_t id = 0;
    std::string name, condition, scene, icon, battle_sound;
    int32_t warriorId = 0;
    std::string plistBg, plist;
};
class ConfigMFB : public ConfigMapTable<MFBItem>, public ConfigSingleton<ConfigMFB> {
public:
    virtual bool init();
    std::string getLevelName(int32_t id);
};

struct PVPBattle {
    int32_t type = 0;
    std::string sound, background, plist;
};
class ConfigPVPBattle : public ConfigMapTable<PVPBattle>, public ConfigSingleton<ConfigPVPBattle> {
public:
    virtual bool init();
};

struct BStoryItem {
    virtual ~BStoryItem() = default;
    int32_t Id = 0, warriorId = 0, actorTag = 0, style = 0, flip = 0;
    std::string name, content;
    float duration = 0, delay = 0;
    int32_t nextId = 0;
};
// The lines of one battle story at a time.
class ConfigBStory : public ConfigMapTable<BStoryItem>, public ConfigSingleton<ConfigBStory> {
public:
    virtual bool init() { return true; }
    // "battle_story_<number>_c.xml".
    void loadStory(int number);
    // A file of the writable directory; only plain file names are read.
    void loadStory(const std::string& name);
    BStoryItem* getDialogAtIndex(int32_t id) { return getItem(id); }
    const std::string& loadedName() const { return m_loaded; }

private:
    std::string m_loaded;
};
