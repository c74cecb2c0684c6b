/*
 * Loads the campaign, stage, team dungeon, arena and story tables from XML files and answers
 * lookups by id. The row specs in the unnamed namespace pair a field name in the file with the
 * struct member it fills, and the init methods hand them to the shared loaders. ConfigLevels and
 * ConfigSFB both go through ConfigStageList::loadStages, which fills a map of stages and a list of
 * stage ids per campaign. Stories work differently: loadStory holds one file at a time and drops
 * the previous one.
 */
#include "Config/CampaignTables.h"

using R = E_TextRule;

namespace {
const ConfigRowSpec<CampItem> kCampRow = {
    I("id", &CampItem::id),
    S("name", &CampItem::name),
};

// Serves both scenario_c.xml and aiscenario_c.xml, so a field changed here changes campaign and
// elite-dungeon stages together.
const ConfigRowSpec<LevelItem> kStageRow = {
    I("battleId", &LevelItem::battleId),
    I("scenarioId", &LevelItem::scenarioId),
    S("name", &LevelItem::name),
    I16("physical", &LevelItem::physical),
    I("prestige", &LevelItem::prestige),
    FU16("enemy", &LevelItem::enemy),
    FI("force", &LevelItem::force),
    S("story", &LevelItem::story, R::kStoryFile, R::kSound),
    I("dialogB", &LevelItem::dialogB),
    I("dialogM", &LevelItem::dialogM),
    I("dialogE", &LevelItem::dialogE),
    S("plistBg", &LevelItem::plistBg, R::kAtlas, R::kTallPlist),
    S("scene", &LevelItem::scene, R::kTallPng),
    S("plist", &LevelItem::plist, R::kAtlas),
    S("icon", &LevelItem::icon),
    S("battle_sound", &LevelItem::battle_sound, R::kSound),
    S("story_sound", &LevelItem::story_sound, R::kSound),
};

const ConfigRowSpec<SFBCampaign> kSFBCampaignRow = {
    I("id", &SFBCampaign::id),
    S("name", &SFBCampaign::name),
    S("des", &SFBCampaign::des),
    S("namePic", &SFBCampaign::namePic),
    S("thumbnail", &SFBCampaign::thumbnail),
    S("reward", &SFBCampaign::reward),
    S("condition", &SFBCampaign::condition),
    S("plist", &SFBCampaign::plist, R::kAtlas),
};

const ConfigRowSpec<MFBItem> kMFBRow = {
    I("id", &MFBItem::id),
    S("name", &MFBItem::name),
    S("condition", &MFBItem::condition),
    S("scene", &MFBItem::scene, R::kTallPng),
    S("icon", &MFBItem::icon),
    S("battle_sound", &MFBItem::battle_sound, R::kSound),
    I("warriorId", &MFBItem::warriorId),
    S("plistBg", &MFBItem::plistBg, R::kAtlas, R::kTallPlist),
    S("plist", &MFBItem::plist, R::kAtlas),
};

const ConfigRowSpec<PVPBattle> kPVPRow = {
    I("type", &PVPBattle::type),
    S("sound", &PVPBattle::sound),
    S("background", &PVPBattle::background, R::kTallPng),
    S("plist", &PVPBattle::plist, R::kAtlas, R::kTallPlist),
};

// The key field is spelled "Id" here, unlike the "id" of the other specs.
const ConfigRowSpec<BStoryItem> kStoryRow = {
    I("Id", &BStoryItem::Id),
    I("warriorId", &BStoryItem::warriorId),
    I("actorTag", &BStoryItem::actorTag),
    I("style", &BStoryItem::style),
    I("flip", &BStoryItem::flip),
    S("name", &BStoryItem::name),
    S("content", &BStoryItem::content),
    F("duration", &BStoryItem::duration),
    F("delay", &BStoryItem::delay),
    I("nextId", &BStoryItem::nextId),
};
}  // namespace

bool ConfigCamp::init() {
    return loadMap("battle_c.xml", "battle", kCampRow, [](const CampItem& r) { return r.id; });
}
std::string ConfigCamp::getCampName(int32_t id) {
    const CampItem* r = getItem(id);
    // An unknown id still gives a word to display, Chinese for "campaign", while
    // ConfigSFB::getCampName gives an empty string.
    return r ? r->name : std::string("战役");
}

bool ConfigStageList::loadStages(CLoadXml& loader, const char* file, const char* group) {
    return loadConfigRows(loader, file, group, kStageRow, [&](LevelItem& r) {
        // operator[] creates the campaign's list at its first stage, and appending keeps file
        // order: rows 101 then 102 of campaign 1 make levels(1) return {101, 102}.
        m_campaignStages[r.battleId].push_back(r.scenarioId);
        // try_emplace keeps the first row of a repeated scenarioId. On insertion the strings of r
        // are moved out, so do not read them after this line.
        m_stages.try_emplace(r.scenarioId, std::move(r));
    });
}
std::string ConfigStageList::getLevelName(int32_t stageId) {
    const LevelItem* r = getItem(stageId);
    return r ? r->name : std::string();
}
std::string ConfigStageList::getLevelBg(int32_t stageId) {
    const LevelItem* r = getItem(stageId);
    return r ? r->scene : std::string();
}
const std::vector<int32_t>* ConfigStageList::levels(int32_t battleId) const {
    auto it = m_campaignStages.find(battleId);
    // Points at the list inside the map, so nothing is copied and the pointer holds only while
    // that entry stays in m_campaignStages.
    return it == m_campaignStages.end() ? nullptr : &it->second;
}
int ConfigStageList::levelsAmount(int32_t battleId) const {
    const std::vector<int32_t>* ids = levels(battleId);
    return ids ? static_cast<int>(ids->size()) : 0;
}

bool ConfigLevels::init() { return loadStages(*this, "scenario_c.xml", "scenario"); }

bool ConfigSFB::init() {
    // Campaigns load first, and a failure here ends init before any stage is read. If only the
    // stage file fails, init returns false with the campaigns already filled in.
    if (!loadConfigRows(*this, "abilityinstance_c.xml", "abilityinstance", kSFBCampaignRow,
                        [&](SFBCampaign& r) { m_campaigns.try_emplace(r.id, std::move(r)); }))
        return false;
    return loadStages(*this, "aiscenario_c.xml", "aiscenario");
}
std::string ConfigSFB::getCampName(int32_t id) {
    const SFBCampaign* r = getCampaign(id);
    return r ? r->name : std::string();
}

bool ConfigMFB::init() {
    return loadMap("multiplayerinstance_c.xml", "multiplayerinstance", kMFBRow, [](const MFBItem& r) { return r.id; });
}
std::string ConfigMFB::getLevelName(int32_t id) {
    const MFBItem* r = getItem(id);
    return r ? r->name : std::string();
}

bool ConfigPVPBattle::init() {
    return loadMap("pvpbattle_c.xml", "pvpbattle", kPVPRow, [](const PVPBattle& r) { return r.type; });
}

void ConfigBStory::loadStory(int number) { loadStory("battle_story_" + std::to_string(number) + "_c.xml"); }

void ConfigBStory::loadStory(const std::string& name) {
    // Asking again for the story already held skips the parse and keeps pointers from
    // getDialogAtIndex valid.
    if (!m_loaded.empty() && name == m_loaded) return;
    // From here the previous story is gone even if the new one fails, and pointers to its lines
    // dangle. Clearing m_loaded too lets a failed name be tried again.
    m_items.clear();
    m_loaded.clear();
    // The name comes from downloaded stage data: never let it leave the writable directory.
    if (!isPlainFileName(name)) return;
    // The group name is the same for every story file; only the file name carries the number.
    // m_loaded is set after success only.
    if (loadMap(name.c_str(), "battle_story_", kStoryRow, [](const BStoryItem& r) { return r.Id; })) m_loaded = name;
}
