/*
 * Fills the alliance, alliance-war, boss and leaderboard tables from XML and looks rows up by
 * level, floor, rank band or id. A row spec reads the fields, and the callback in each init() sets
 * how repeated keys behave: some tables replace the row, one keeps the first, and the reward
 * tables collect all rows of a key into a numbered list. The single-value tables keep whatever the
 * last row gave.
 */
#include "Config/LeagueTables.h"

namespace {
// XML names are case sensitive: the text element is Des here but des in the badge table below.
// Spelt differently from the file, the field would stay empty.
const ConfigRowSpec<leagueTechItem> kLeagueTechRow = {
    I("id", &leagueTechItem::id),
    I("level", &leagueTechItem::level),
    I("silver", &leagueTechItem::silver),
    I("activateLevel", &leagueTechItem::activateLevel),
    F("creater", &leagueTechItem::creater),
    F("champions", &leagueTechItem::champions),
    F("overseers", &leagueTechItem::overseers),
    F("sergeant", &leagueTechItem::sergeant),
    F("guards", &leagueTechItem::guards),
    I("flag", &leagueTechItem::flag),
    S("Des", &leagueTechItem::Des),
};
const ConfigRowSpec<leagueLevelItem> kLeagueLevelRow = {
    I("level", &leagueLevelItem::level), I("gold", &leagueLevelItem::gold), I("value", &leagueLevelItem::value),
    S("des", &leagueLevelItem::des),     S("icon", &leagueLevelItem::icon),
};
// Exists only while loading; the table keeps just the key made from the two ids.
struct RoadRow {
    int32_t id = 0, toid = 0;
};
const ConfigRowSpec<RoadRow> kRoadRow = {
    I("id", &RoadRow::id),
    I("toid", &RoadRow::toid),
};
struct RuleRow {
    std::string rule;
};
const ConfigRowSpec<RuleRow> kRuleRow = {
    S("rule", &RuleRow::rule),
};
const ConfigRowSpec<BossLevelInfo> kBossLevelRow = {
    I("layer", &BossLevelInfo::layer), S("layerName", &BossLevelInfo::layerName), I("bossId", &BossLevelInfo::bossId),
    S("icon", &BossLevelInfo::icon),   S("plist", &BossLevelInfo::plist),
};
const ConfigRowSpec<BossReward> kBossRewardRow = {
    I("layer", &BossReward::layer),
    I("itemId", &BossReward::itemId),
    I("itemNumber", &BossReward::itemNumber),
    S("itemName", &BossReward::itemName),
};
const ConfigRowSpec<BossRankReward> kBossRankRow = {
    I("top", &BossRankReward::top),
    I("itemId", &BossRankReward::itemId),
    I("itemNumber", &BossRankReward::itemNumber),
};
struct BossWorldRow {
    int32_t maxAttackCount = 0, attackGold = 0;
};
const ConfigRowSpec<BossWorldRow> kBossWorldRow = {
    I("maxAttackCount", &BossWorldRow::maxAttackCount),
    I("attackGold", &BossWorldRow::attackGold),
};
const ConfigRowSpec<ChartsItem> kChartsRow = {
    I("Id", &ChartsItem::Id),
    S("name", &ChartsItem::name),
    S("des", &ChartsItem::des),
};
}  // namespace

bool ConfigLeagueTech::init() {
    // Grouped by technology id, then level; a repeated pair replaces the earlier row.
    return loadConfigRows(*this, "unionscience_c.xml", "unionscience", kLeagueTechRow,
                          [&](leagueTechItem& r) { m_items[r.id][r.level] = std::move(r); });
}
// Null when either the technology or the level is unknown.
leagueTechItem* ConfigLeagueTech::getItem(int32_t id, int32_t level) {
    tech_Group* group = configFind(m_items, id);
    return group ? configFind(*group, level) : nullptr;
}

bool ConfigLeagueLevel::init() {
    return loadMap("unionbadge_c.xml", "unionbadge", kLeagueLevelRow, [](const leagueLevelItem& r) { return r.level; });
}
std::string ConfigLeagueLevel::getLeagueIcon(int32_t level) {
    const leagueLevelItem* r = getItem(level);
    return r ? r->icon : std::string();
}
int32_t ConfigLeagueLevel::getMemberMax(int32_t level) {
    const leagueLevelItem* r = getItem(level);
    // The limit is the row's value field; an unknown level gives 0.
    return r ? r->value : 0;
}

bool ConfigLWRoad::init() {
    // The stored 1 is only a filler; canBeMoved tests whether the key exists.
    return loadConfigRows(*this, "unionfightareaenter_c.xml", "unionfightareaenter", kRoadRow,
                          [&](RoadRow& r) { m_roads[configKey(r.id, 100, r.toid, 1)] = 1; });
}
bool ConfigLWRoad::canBeMoved(int32_t from, int32_t to) const {
    // A road from 3 to 7 has key 307, and the way back would be 703, which needs a row of its own.
    // Target ids must stay below 100: 1 to 205 and 3 to 5 would both give 305.
    return m_roads.count(configKey(from, 100, to, 1)) != 0;
}

bool ConfigLWRule::init() {
    // Each row overwrites the text, so the last one remains.
    return loadConfigRows(*this, "leaguewarrule_c.xml", "leaguewarrule", kRuleRow,
                          [&](RuleRow& r) { m_rule = std::move(r.rule); });
}

bool ConfigBossLevelInfo::init() {
    // The first row of a layer stays and later ones are ignored.
    return loadConfigRows(*this, "unionbosslayerinfo_c.xml", "unionbosslayerinfo", kBossLevelRow,
                          [&](BossLevelInfo& r) { m_items.try_emplace(r.layer, std::move(r)); });
}

bool ConfigBossReward::init() {
    return loadConfigRows(*this, "unionbosslayerreward_c.xml", "unionbosslayerreward", kBossRewardRow,
                          [&](BossReward& r) {
                              // Indexing creates the floor at its first reward and finds it again
                              // for later ones.
                              BossLevelRewards& floor = m_items[r.layer];
                              floor.layer = r.layer;
                              // Read the size before inserting, because indexing rewards with a
                              // new position makes the map grow. A floor holding two rewards has
                              // positions 0 and 1, so the next one gets 2.
                              const int32_t position = static_cast<int32_t>(floor.rewards.size());
                              floor.rewards[position] = std::move(r);
                          });
}

bool ConfigBossRankReward::init() {
    return loadConfigRows(*this, "unionbosstopreward_c.xml", "unionbosstopreward", kBossRankRow,
                          [&](BossRankReward& r) {
                              BossRankRewardList& band = m_items[r.top];
                              // The size is taken before the new entry is created, so rows sharing
                              // one top value are numbered 0, 1, 2 in file order.
                              band[static_cast<int32_t>(band.size())] = r;
                          });
}

bool ConfigBossWorldInfo::init() {
    // There is no row store: the figures go straight into the public members, and the last row
    // wins.
    return loadConfigRows(*this, "unionbossinfo_c.xml", "unionbossinfo", kBossWorldRow, [&](BossWorldRow& r) {
        maxAttackCount = r.maxAttackCount;
        attackGold = r.attackGold;
    });
}

bool ConfigCharts::init() {
    return loadMap("charts_c.xml", "charts", kChartsRow, [](const ChartsItem& r) { return r.Id; });
}
std::string ConfigCharts::getChartDes(int32_t id) {
    const ChartsItem* r = getItem(id);
    // An unknown id gives an empty text.
    return r ? r->des : std::string();
}
