/*
 * Loads the hero tables: hero definitions, per-career defaults, attribute limits, experience steps
 * and the bestiary. Each layout constant ties XML element names to row members, and each init()
 * feeds its file through the shared loader into that table's container. init() returns false only
 * when the file does not load, which makes the singleton discard the object and retry on the next
 * request; a file without rows gives a valid empty table. The tables differ in how they treat
 * duplicate keys, so check the sink before relying on row order.
 */
#include "Config/HeroTables.h"

using R = E_TextRule;

namespace {
const ConfigRowSpec<HerosItem> kHeroRow = {
    I("id", &HerosItem::id), S("name", &HerosItem::name), I("country", &HerosItem::country),
    I("career", &HerosItem::career), I("quality", &HerosItem::quality), F("heroQuality", &HerosItem::heroQuality),
    I("color", &HerosItem::color), F("health", &HerosItem::health), I("power", &HerosItem::power),
    I("price", &HerosItem::price), I("skill", &HerosItem::skill), S("des", &HerosItem::des),
    S("resource", &HerosItem::resource), S("head_big", &HerosItem::head_big),
    S("head_small", &HerosItem::head_small), S("preview", &HerosItem::preview),
    I("distance", &HerosItem::distance), I("attackType", &HerosItem::attackType),
    F("attack", &HerosItem::attack), F("magic", &HerosItem::magic), F("ductility", &HerosItem::ductility),
    F("defense", &HerosItem::defense), F("speed", &HerosItem::speed), F("crit", &HerosItem::crit),
    F("hit", &HerosItem::hit), F("dodge", &HerosItem::dodge), S("plist", &HerosItem::plist, R::kAtlas),
};

// Runs on each hero row after its fields are read and before it is stored. A preview of "p1" or
// "p1.png" gives the atlas "p1.plist".
void heroPictures(HerosItem& row) {
    // The standing picture's atlas is named after the picture.
    if (row.preview.find('.') == std::string::npos) row.previewPlist = row.preview + ".plist";
    else row.previewPlist = replace_all(row.preview, ".png", ".plist");
    // head_big alone decides for all three pictures, so a row must write all of them with the
    // extension or all without. With "h1", "s1" and "p1" they become "h1.png", "s1.png" and
    // "p1.png".
    if (row.head_big.find(".png") == std::string::npos) {
        row.head_big += ".png";
        row.head_small += ".png";
        row.preview += ".png";
    }
}

// The attributes are kept as text here, unlike the numeric ones of the hero rows.
const ConfigRowSpec<HeroDItem> kHeroDefaultRow = {
    I("id", &HeroDItem::id),           S("name", &HeroDItem::name),       I("country", &HeroDItem::country),
    I("career", &HeroDItem::career),   S("health", &HeroDItem::health),   S("attack", &HeroDItem::attack),
    S("defense", &HeroDItem::defense), S("magic", &HeroDItem::magic),     S("ductility", &HeroDItem::ductility),
    S("hit", &HeroDItem::hit),         S("dodge", &HeroDItem::dodge),     S("critical", &HeroDItem::critical),
    S("des", &HeroDItem::des),         S("resource", &HeroDItem::resource),
};

const ConfigRowSpec<AttrItem> kMaxAttrRow = {
    I("level", &AttrItem::level),   I("rebornNum", &AttrItem::rebornNum), I("health", &AttrItem::health),
    I("attack", &AttrItem::attack), I("defense", &AttrItem::defense),     I("magic", &AttrItem::magic),
    I("ductility", &AttrItem::ductility), I("crit", &AttrItem::crit),     I("hit", &AttrItem::hit),
    I("dodge", &AttrItem::dodge),   I("speed", &AttrItem::speed),
};

const ConfigRowSpec<HeroExpItem> kHeroExpRow = {
    I("rebornNum", &HeroExpItem::rebornNum), I("heroLevel", &HeroExpItem::heroLevel), I("exp", &HeroExpItem::exp),
};

using bestiarum::BtrHeroInfo;
// Both picture rules append without looking, so the file must hold bare names: "h1" becomes
// "h1.png", but "h1.png" would become "h1.png.png".
const ConfigRowSpec<BtrHeroInfo> kBtrHeroRow = {
    I("column", &BtrHeroInfo::column),
    I("heroId", &BtrHeroInfo::heroId),
    S("heroName", &BtrHeroInfo::heroName),
    F("quality", &BtrHeroInfo::quality),
    S("headImage", &BtrHeroInfo::headImage, R::kAlwaysPng),
    S("plist", &BtrHeroInfo::plist, R::kAlwaysPlist),
    I("skillId", &BtrHeroInfo::skillId),
    I("healthCoe", &BtrHeroInfo::healthCoe),
    I("attackCoe", &BtrHeroInfo::attackCoe),
    I("defenseCoe", &BtrHeroInfo::defenseCoe),
    I("magicCoe", &BtrHeroInfo::magicCoe),
    I("magicDefenseCoe", &BtrHeroInfo::magicDefenseCoe),
    I("hitCoe", &BtrHeroInfo::hitCoe),
    I("dodgeCoe", &BtrHeroInfo::dodgeCoe),
    I("critCoe", &BtrHeroInfo::critCoe),
    S("des", &BtrHeroInfo::des),
};

const ConfigRowSpec<BtrColumnItem> kBtrColumnRow = {
    I("column", &BtrColumnItem::column),
    S("name", &BtrColumnItem::name),
};
}  // namespace

// ---- ConfigHeros ----
bool ConfigHeros::init() {
    return loadMap("hero_c.xml", "hero", kHeroRow, [](const HerosItem& r) { return r.id; }, heroPictures);
}
// Returns a copy, and an empty string for an unknown id, so callers need no null check; the other
// text getters below do the same.
std::string ConfigHeros::getHeroName(int32_t id) {
    const HerosItem* r = getItem(id);
    return r ? r->name : std::string();
}
std::string ConfigHeros::getResource(int32_t id) {
    const HerosItem* r = getItem(id);
    return r ? r->resource : std::string();
}
std::string ConfigHeros::getHeroSmall(int32_t id) {
    const HerosItem* r = getItem(id);
    return r ? r->head_small : std::string();
}
std::string ConfigHeros::getHeroPreview(int32_t id) {
    const HerosItem* r = getItem(id);
    return r ? r->preview : std::string();
}
// Only a distance of exactly 2 counts as remote; an unknown id is not remote.
bool ConfigHeros::isRemote(int32_t id) {
    const HerosItem* r = getItem(id);
    return r && r->distance == 2;
}
// An unknown id gets the colour of grade 0.
engine::Color3B ConfigHeros::getHeroColor(int32_t id) {
    const HerosItem* r = getItem(id);
    return qualityColor(r ? r->color : 0);
}

// ---- ConfigHeroDefault ----
bool ConfigHeroDefault::init() {
    // Keyed by career, not by id: a second row for the same career is discarded.
    return loadMap("default_hero_c.xml", "default_hero", kHeroDefaultRow, [](const HeroDItem& r) { return r.career; });
}

// ---- ConfigMaxAttr ----
bool ConfigMaxAttr::init() {
    // Rows stay in file order in a plain list, duplicates included.
    return loadConfigRows(*this, "heromaxattr_c.xml", "heromaxattr", kMaxAttrRow,
                          [&](AttrItem& r) { m_items.push_back(std::move(r)); });
}
// Linear search on both values; the earliest matching row wins, and null means that the pair is
// not listed.
AttrItem* ConfigMaxAttr::getItem(int32_t rebornNum, int32_t level) {
    for (AttrItem& r : m_items)
        if (r.rebornNum == rebornNum && r.level == level) return &r;
    return nullptr;
}

// ---- ConfigHeroExp ----
bool ConfigHeroExp::init() {
    // Assignment through the two-level map makes the last row of a rebornNum and heroLevel pair
    // win, the opposite of the loadMap() tables. Groups are created as their first row arrives.
    return loadConfigRows(*this, "heroexp_c.xml", "heroexp", kHeroExpRow,
                          [&](HeroExpItem& r) { m_items[r.rebornNum][r.heroLevel] = std::move(r); });
}
HeroExpItem* ConfigHeroExp::getItem(int32_t rebornNum, int32_t heroLevel) {
    // configFind() never inserts, so asking for an unknown rebornNum does not leave an empty group
    // behind, as operator[] would.
    HeroItemGroup* group = configFind(m_items, rebornNum);
    return group ? configFind(*group, heroLevel) : nullptr;
}

// ---- ConfigBtrHeroInfo ----
bool ConfigBtrHeroInfo::init() {
    // Grouped by column, then by hero, so one hero can appear in several columns. Within a column
    // the first row of a hero stays.
    return loadConfigRows(*this, "bestiarumheroinfo_c.xml", "bestiarumheroinfo", kBtrHeroRow,
                          [&](BtrHeroInfo& r) { m_columns[r.column].try_emplace(r.heroId, std::move(r)); });
}
bestiarum::BtrColumnHeros* ConfigBtrHeroInfo::getBtrColumnHeros(int32_t column) { return configFind(m_columns, column); }
// The hero comes first in the arguments, but the lookup goes by column first. Both are int32_t, so
// swapped arguments would compile unnoticed.
bestiarum::BtrHeroInfo* ConfigBtrHeroInfo::getBtrHeroInfo(int32_t heroId, int32_t column) {
    bestiarum::BtrColumnHeros* heroes = getBtrColumnHeros(column);
    return heroes ? configFind(*heroes, heroId) : nullptr;
}

// ---- ConfigBtrColumn ----
bool ConfigBtrColumn::init() {
    // Only the name is stored, under its column number; the first name given for a column stays.
    return loadConfigRows(*this, "bestiarumcolumn_c.xml", "bestiarumcolumn", kBtrColumnRow,
                          [&](BtrColumnItem& r) { m_columns.try_emplace(r.column, std::move(r.name)); });
}
