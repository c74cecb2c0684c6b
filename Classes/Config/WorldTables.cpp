/*
 * Loads map, country, rank, hatred and exploration tables and answers questions about their rows.
 * The first three keep their rows in a map with one integer key per row; the last two keep a
 * vector in file order and search it from the front. Lookups that miss return a neutral value such
 * as 0, null or an empty string, so callers can't tell a missing row from one that holds that
 * value. Pointers handed out lead into the tables themselves, so writing through them changes the
 * table.
 */
#include "Config/WorldTables.h"

namespace {
const ConfigRowSpec<CMap> kMapRow = {
    I("id", &CMap::id),
    S("type", &CMap::type),
    I("status", &CMap::status),
    I("rank", &CMap::rank),
    I("battle", &CMap::battle),
    I("showLevel", &CMap::showLevel),
    I("level", &CMap::level),
    I("maxLevel", &CMap::maxLevel),
    I("prosperity", &CMap::prosperity),
    I("investSilver", &CMap::investSilver),
    I("exploits", &CMap::exploits),
    I("defaultNumber", &CMap::defaultNumber),
    S("des", &CMap::des),
    S("des1", &CMap::des1),
    S("des2", &CMap::des2),
    S("headPic", &CMap::headPic),
};
const ConfigRowSpec<CountryItem> kCountryRow = {
    I("id", &CountryItem::id),
    S("name", &CountryItem::name),
};
const ConfigRowSpec<RankItem> kRankRow = {
    I("rankLevel", &RankItem::rankLevel),
    S("rankName", &RankItem::rankName),
    I("legionNeed", &RankItem::legionNeed),
    I("reikiOreNum", &RankItem::reikiOreNum),
    I("silverReward", &RankItem::silverReward),
    I("rankReduceDay", &RankItem::rankReduceDay),
    I("heroNum", &RankItem::heroNum),
    I("unlockHero_1", &RankItem::unlockHero_1),
    I("unlockHero_2", &RankItem::unlockHero_2),
    I("unlockHero_3", &RankItem::unlockHero_3),
    I("mapid", &RankItem::mapid),
};
const ConfigRowSpec<HatredItem> kHatredRow = {
    I("count", &HatredItem::count),
    I("nameColor", &HatredItem::nameColor),
};
const ConfigRowSpec<ExploreItem> kExploreRow = {
    I("id", &ExploreItem::id),         I("level", &ExploreItem::level), I("count", &ExploreItem::count),
    I("type", &ExploreItem::type),     I("number", &ExploreItem::number), S("info", &ExploreItem::info),
    I("gold", &ExploreItem::gold),
};
}  // namespace

bool ConfigMap::init() {
    // The key lambda doubles as the row counter, so getCount() can be larger than the size of
    // getMapInfo() when ids repeat.
    return loadMap("map_c.xml", "map", kMapRow, [this](const CMap& r) {
        ++m_count;  // every row counts, duplicates too
        return r.id;
    });
}
std::string ConfigMap::getMapName(int32_t id) {
    const CMap* r = getItem(id);
    return r ? r->type : std::string("未知大陆");
}
int32_t ConfigMap::getMapEnterLeve(int32_t id) {
    const CMap* r = getItem(id);
    return r ? r->level : 0;
}
CMap* ConfigMap::getDesInfo(int32_t level) {
    // A linear search, because the map is ordered by id and not by level.
    for (auto& [id, row] : m_items)
        if (row.level == level) return &row;
    return nullptr;
}

bool ConfigCountry::init() {
    return loadMap("country_c.xml", "country", kCountryRow, [](const CountryItem& r) { return r.id; });
}
std::string ConfigCountry::getName(int32_t id) {
    const CountryItem* r = getItem(id);
    return r ? r->name : std::string();
}

bool ConfigRank::init() {
    return loadMap("rankinfo_c.xml", "rankinfo", kRankRow, [](const RankItem& r) { return r.rankLevel; });
}
int32_t ConfigRank::getRankNeedValue(int32_t rank) {
    const RankItem* r = getItem(rank);
    // upRank and getNextRank both rely on 0 standing for "no need", whether the rank is absent or
    // its legionNeed is 0.
    return r ? r->legionNeed : 0;
}
int32_t ConfigRank::getHeroSeat(int32_t rank) {
    const RankItem* r = getItem(rank);
    return r ? r->heroNum : 0;
}
bool ConfigRank::upRank(int32_t value, int32_t rank) {
    const int32_t need = getRankNeedValue(rank);
    // Without the test for 0, an absent rank would count as reached by any value from 0 up. With a
    // need of 500, 499 gives false and 500 gives true.
    return need != 0 && value >= need;
}
float ConfigRank::getNextRank(int32_t value, int32_t rank) {
    int32_t need = getRankNeedValue(rank);
    // A rank without need takes the value itself as its need, which makes the progress exactly 1
    // and so the result 0.
    if (need == 0) need = value;
    // Must come before the division: with no need and a value of 0, need is 0 here as well.
    if (value <= 0) return 0.0f;
    // With a need of 200, a value of 50 gives 0.25. A value of 300 is cut to 200, giving 1, which
    // the next line turns into 0.
    const float progress = static_cast<float>(std::min(value, need)) / static_cast<float>(need);
    return progress == 1.0f ? 0.0f : progress;
}
// n counts from 1 to 3; any other n gives 0, as does an absent rank.
int32_t ConfigRank::getUnlockWarriorID(int32_t rank, int n) {
    const RankItem* r = getItem(rank);
    if (!r) return 0;
    switch (n) {
    case 1: return r->unlockHero_1;
    case 2: return r->unlockHero_2;
    case 3: return r->unlockHero_3;
    default: return 0;
    }
}

bool ConfigHatred::init() {
    // Rows are appended in file order, which getNameColor depends on; sorting them or keying them
    // by count could change its answers.
    return loadConfigRows(*this, "hatred_c.xml", "hatred", kHatredRow,
                          [&](HatredItem& r) { m_items.push_back(std::move(r)); });
}
int32_t ConfigHatred::getNameColor(int32_t count) {
    if (count < 0) return -1;
    int32_t color = 0;
    // No early exit, since a later matching row overrides an earlier one. With counts 0, 10, 50
    // and colours 1, 2, 3, a count of 20 ends with colour 2. If no row matches, the colour stays
    // 0, unlike the -1 for a negative count.
    for (const HatredItem& r : m_items)
        if (r.count <= count) color = r.nameColor;
    return color;
}

bool ConfigExplore::init() {
    // A vector keeps rows with repeated ids; getItem then returns the first of them, while
    // getItemList can return them all.
    return loadConfigRows(*this, "explore_c.xml", "explore", kExploreRow,
                          [&](ExploreItem& r) { m_items.push_back(std::move(r)); });
}
ExploreItem* ConfigExplore::getItem(int32_t id) {
    for (ExploreItem& r : m_items)
        if (r.id == id) return &r;
    return nullptr;
}
int32_t ConfigExplore::getItemGold(int32_t level, int32_t count) {
    for (const ExploreItem& r : m_items)
        if (r.level == level && r.count == count) return r.gold;
    return 0;
}
// Returns the row's type, not the row, and 0 for an unknown id.
int32_t ConfigExplore::getItemWithItemId(int32_t id) {
    const ExploreItem* r = getItem(id);
    return r ? r->type : 0;
}
// Collects matching rows in file order. The pointers stay valid only while m_items isn't added to,
// as growth can move the rows.
std::vector<ExploreItem*> ConfigExplore::getItemList(int32_t level) {
    std::vector<ExploreItem*> rows;
    for (ExploreItem& r : m_items)
        if (r.level == level) rows.push_back(&r);
    return rows;
}
