/*
 * Loads the building level tables, buildings, technologies, queue kinds and levy events, and
 * answers small questions about them. Each row spec pairs file fields with struct members, and the
 * matching init passes it to a loader with the file and group name. Building tables are keyed by
 * level through loadLevels, the others by id or type through loadMap, and technologies by id and
 * then level in a nested map. The getters read those maps and return a default when no row
 * matches, so callers need no null check for texts and outputs. The ones that return rows hand out
 * pointers into the maps instead.
 */
#include "Config/CityTables.h"

using R = E_TextRule;

namespace {
const ConfigRowSpec<MainCityItem> kMainCityRow = {
    I("level", &MainCityItem::level),
    I("output", &MainCityItem::output),
    I("time", &MainCityItem::time),
    I("silver", &MainCityItem::silver),
    I("useReiki", &MainCityItem::useReiki),
    I("heroTrainPrestige", &MainCityItem::heroTrainPrestige),
    I("heroTrainPrestige2", &MainCityItem::heroTrainPrestige2),
    I("skillLevelUpSilverNeed", &MainCityItem::skillLevelUpSilverNeed),
    I("inventionSilverNeed", &MainCityItem::inventionSilverNeed),
};
const ConfigRowSpec<MarketItem> kMarketRow = {
    I("level", &MarketItem::level), I("count", &MarketItem::count),
    I("time", &MarketItem::time),   I("silver", &MarketItem::silver),
};
const ConfigRowSpec<HouseItem> kHouseRow = {
    I("level", &HouseItem::level),   I("output", &HouseItem::output),         I("time", &HouseItem::time),
    I("silver", &HouseItem::silver), I("autoOutput", &HouseItem::autoOutput), I("maxAutoOutput", &HouseItem::maxAutoOutput),
};
const ConfigRowSpec<QuarryItem> kQuarryRow = {
    I("level", &QuarryItem::level), I("reiki", &QuarryItem::reiki),
    I("time", &QuarryItem::time),   I("silver", &QuarryItem::silver),
};
const ConfigRowSpec<BankItem> kBankRow = {
    I("level", &BankItem::level), I("storeSilver", &BankItem::storeSilver),
    I("time", &BankItem::time),   I("silver", &BankItem::silver),
};
const ConfigRowSpec<AlchemyItem> kAlchemyRow = {
    I("level", &AlchemyItem::level), I("maxHP", &AlchemyItem::maxHP),    I("addHP", &AlchemyItem::addHP),
    I("time", &AlchemyItem::time),   I("silver", &AlchemyItem::silver),
};
const ConfigRowSpec<CollegeItem> kCollegeRow = {
    I("level", &CollegeItem::level), I("time", &CollegeItem::time),
    I("silver", &CollegeItem::silver), S("des", &CollegeItem::des),
};
const ConfigRowSpec<ForgeItem> kForgeRow = {
    I("level", &ForgeItem::level), I("time", &ForgeItem::time),
    I("silver", &ForgeItem::silver), S("des", &ForgeItem::des),
};
const ConfigRowSpec<TrainingItem> kTrainingRow = {
    I("level", &TrainingItem::level), I("heroExp", &TrainingItem::heroExp), I("heroExp2", &TrainingItem::heroExp2),
    I("time", &TrainingItem::time),   I("silver", &TrainingItem::silver),
};
// level is an ordinary column here: buildings are keyed by id, so several rows may share a level.
const ConfigRowSpec<ArchItem> kArchRow = {
    I("id", &ArchItem::id),         I("type", &ArchItem::type),        I("level", &ArchItem::level),
    I("showup", &ArchItem::showup), I("scenarioId", &ArchItem::scenarioId), S("icon", &ArchItem::icon),
    S("name", &ArchItem::name),     S("des", &ArchItem::des),          S("plist", &ArchItem::plist, R::kAtlas),
};
// id and level together place a row in the nested map, so both must be filled for getItem to find
// it.
const ConfigRowSpec<TechItem> kTechRow = {
    I("id", &TechItem::id),
    S("name", &TechItem::name),
    I("type", &TechItem::type),
    I("propertyType", &TechItem::propertyType),
    I("level", &TechItem::level),
    I("gain", &TechItem::gain),
    I("needLevel", &TechItem::needLevel),
    I("needPrestige", &TechItem::needPrestige),
    S("techPic", &TechItem::techPic),
    I("coolingTime", &TechItem::coolingTime),
    S("des", &TechItem::des),
    S("plist", &TechItem::plist, R::kAtlas),
};
const ConfigRowSpec<ArrayItem> kArrayRow = {
    I("type", &ArrayItem::type), S("title", &ArrayItem::title), S("des", &ArrayItem::des),
    S("icon", &ArrayItem::icon), S("plist", &ArrayItem::plist, R::kAtlas),
};
const ConfigRowSpec<CityEventItem> kCityEventRow = {
    I("id", &CityEventItem::id),
    S("title", &CityEventItem::title),
    S("Ades", &CityEventItem::Ades),
    S("Bdes", &CityEventItem::Bdes),
};
}  // namespace

// File names do not always follow the class names: ConfigHouse reads residential_c.xml,
// ConfigQuarry reads reiki_c.xml and ConfigBank reads silver_c.xml. The row's own level becomes
// its key in all nine tables.
bool ConfigMainCity::init() { return loadLevels("maincity_c.xml", "maincity", kMainCityRow); }
bool ConfigMarket::init() { return loadLevels("market_c.xml", "market", kMarketRow); }
bool ConfigHouse::init() { return loadLevels("residential_c.xml", "residential", kHouseRow); }
bool ConfigQuarry::init() { return loadLevels("reiki_c.xml", "reiki", kQuarryRow); }
bool ConfigBank::init() { return loadLevels("silver_c.xml", "silver", kBankRow); }
bool ConfigAlchemy::init() { return loadLevels("alchemy_c.xml", "alchemy", kAlchemyRow); }
bool ConfigCollege::init() { return loadLevels("college_c.xml", "college", kCollegeRow); }
bool ConfigForge::init() { return loadLevels("forging_c.xml", "forging", kForgeRow); }
bool ConfigTraining::init() { return loadLevels("training_c.xml", "training", kTrainingRow); }

// Goes through the clamping getItem: with levels 1 to 10, level 12 gives the output of level 10.
// The result is 0 when no row is found, as in an empty table.
int32_t ConfigHouse::getOutput(int32_t level) {
    const HouseItem* r = getItem(level);
    return r ? r->output : 0;
}
// Goes through getExact, so with levels 1 to 10, level 12 gives 0 and not the value of level 10 as
// ConfigHouse would.
int32_t ConfigQuarry::getOutput(int32_t level) {
    const QuarryItem* r = getExact(level);
    return r ? r->reiki : 0;
}
// Compares the level stored in each row and does not clamp, so a level beyond the table gives null
// where getItemWithIndex gives the top row. The pointer refers to the row in m_items.
ForgeItem* ConfigForge::getItemWithID(int32_t level) {
    for (auto& [key, row] : m_items)
        if (row.level == level) return &row;
    return nullptr;
}

bool ConfigArchitecture::init() {
    return loadMap("architecture_c.xml", "architecture", kArchRow, [](const ArchItem& r) { return r.id; });
}
std::string ConfigArchitecture::getName(int32_t id) {
    const ArchItem* r = getItem(id);
    return r ? r->name : std::string();
}
// Scans the whole table and compares showup, not level. The pointers refer to rows owned by
// m_items, so they must not be deleted or kept past a change that removes those rows. No match
// gives an empty vector.
std::vector<ArchItem*> ConfigArchitecture::getshowUpItem(int32_t n) {
    std::vector<ArchItem*> rows;
    for (auto& [id, row] : m_items)
        if (row.showup == n) rows.push_back(&row);
    return rows;
}

bool ConfigTechnology::init() {
    // operator[] creates the technology's group at its first row. Assignment makes the last row
    // win when an id and level repeat, unlike the try_emplace used for stages.
    return loadConfigRows(*this, "technology_c.xml", "technology", kTechRow,
                          [&](TechItem& r) { m_items[r.id][r.level] = std::move(r); });
}
TechItem* ConfigTechnology::getItem(int32_t id, int32_t level) {
    TechItemGroup* group = configFind(m_items, id);
    // An unknown id gives null before any clamping. For a group with levels 1 to 5, level 9 reads
    // row 5, while level 0 is not raised and gives null.
    return group ? configFind(*group, clampConfigLevel(level, group->size())) : nullptr;
}

bool ConfigArray::init() {
    return loadMap("array_c.xml", "array", kArrayRow, [](const ArrayItem& r) { return r.type; });
}
std::string ConfigArray::getTitle(int32_t type) {
    const ArrayItem* r = getItem(type);
    // Chinese for "cool-down", shown as the title for a type without a row.
    return r ? r->title : std::string("冷却");
}
std::string ConfigArray::getIcon(int32_t type) {
    const ArrayItem* r = getItem(type);
    // The fallback is a file name and not an empty string, so the caller has a picture name for an
    // unknown type too.
    return r ? r->icon : std::string("nil.png");
}
std::string ConfigArray::getPlist(int32_t type) {
    const ArrayItem* r = getItem(type);
    // Unlike the icon, an unknown type has no atlas to name, so callers must be ready for an empty
    // string.
    return r ? r->plist : std::string();
}
std::string ConfigArray::getDescription(int32_t type) {
    const ArrayItem* r = getItem(type);
    // The fallback keeps the literal marker [G] in the text; this getter replaces nothing in it.
    return r ? r->des : std::string("花费[G]金币");
}

bool ConfigCityEvent::init() {
    // Events are keyed by id, and Ades and Bdes stay together in one row, so a single lookup
    // brings both texts.
    return loadMap("eventtask_c.xml", "eventtask", kCityEventRow, [](const CityEventItem& r) { return r.id; });
}
