/*
 * Loads the skill, book, level-up, buff, formation, training and practice-mode tables and answers
 * lookups on them. ConfigSkills keeps its rows in a list and scans it, since a skill is identified
 * by id and level together; the other tables are maps with a single number as key, which for
 * formations is built from id and level. Two inits pass loadMap an extra function that adjusts the
 * row: one scales success rates, the other builds a display text. Lookups by key mostly turn a
 * missing row into an empty string or a default value.
 */
#include "Config/SkillTables.h"

#include "engine/Log.h"

using R = E_TextRule;

namespace {
const ConfigRowSpec<SkillsItem> kSkillRow = {
    I("skillId", &SkillsItem::skillId), I("level", &SkillsItem::level),   S("des", &SkillsItem::des),
    S("name", &SkillsItem::name),       I("career", &SkillsItem::career), I("skillBook", &SkillsItem::skillBook),
    I("anger", &SkillsItem::anger),     S("icon", &SkillsItem::icon),     I("scope", &SkillsItem::scope),
    S("plist", &SkillsItem::plist, R::kAtlas),
};

const ConfigRowSpec<BooksItem> kBooksRow = {
    I("id", &BooksItem::id),
    S("type", &BooksItem::type),
    S("pic", &BooksItem::pic),
    S("head", &BooksItem::head),
    S("body", &BooksItem::body),
    S("foot", &BooksItem::foot),
    S("pro", &BooksItem::pro),
    S("plistBook", &BooksItem::plistBook, R::kAtlas),
    S("plistPaper", &BooksItem::plistPaper, R::kAtlas),
    S("plistPro", &BooksItem::plistPro, R::kAtlas),
};

const ConfigRowSpec<SkillUpgradeItem> kSkillUpgradeRow = {
    I("level", &SkillUpgradeItem::level),
    I("silverNeed", &SkillUpgradeItem::silverNeed),
    I("skillBookNeed", &SkillUpgradeItem::skillBookNeed),
    I("successRate", &SkillUpgradeItem::successRate),
};

// icon, effect and plist each carry a text rule, so the stored strings may differ from the raw
// text in the file.
const ConfigRowSpec<BuffItem> kBuffRow = {
    I("skillId", &BuffItem::skillId),
    I("bufType", &BuffItem::bufType),
    S("icon", &BuffItem::icon, R::kPngIfMissing),
    S("effect", &BuffItem::effect, R::kZeroEmpty),
    S("des", &BuffItem::des),
    S("plist", &BuffItem::plist, R::kAtlas),
};

const ConfigRowSpec<EmbattleItem> kEmbattleRow = {
    S("name", &EmbattleItem::name), I("id", &EmbattleItem::id),
    I("level", &EmbattleItem::level), S("des", &EmbattleItem::des),
    S("resource", &EmbattleItem::resource), S("plist", &EmbattleItem::plist, R::kAtlas),
};

const ConfigRowSpec<HeroTrainItem> kHeroTrainRow = {
    I("type", &HeroTrainItem::type),         I("number", &HeroTrainItem::number),
    F("coefficient", &HeroTrainItem::coefficient), I("time", &HeroTrainItem::time),
    I("openGold", &HeroTrainItem::openGold), I("vip", &HeroTrainItem::vip),
};

// limitText has no entry here, as it is derived from limit in ConfigPrctMode::init.
const ConfigRowSpec<PrctModeItem> kPrctModeRow = {
    I("mode", &PrctModeItem::mode),         S("title", &PrctModeItem::title),
    I("costType", &PrctModeItem::costType), I("costValue", &PrctModeItem::costValue),
    I("limit", &PrctModeItem::limit),       I("openVIP", &PrctModeItem::openVIP),
    I("openCost", &PrctModeItem::openCost), S("des", &PrctModeItem::des),
};
}  // namespace

// ---- ConfigSkills ----
bool ConfigSkills::init() {
    // Appended to a list, so the same skillId can occur once per level and rows keep the order in
    // which they arrive.
    const bool ok = loadConfigRows(*this, "skill_c.xml", "skill", kSkillRow,
                                   [&](SkillsItem& r) { m_items.push_back(std::move(r)); });
    // Taken before the result is returned, also after a failed load, so m_count agrees with the
    // list either way.
    m_count = static_cast<int>(m_items.size());
    return ok;
}
SkillsItem* ConfigSkills::getItemWithIndex(int i) {
    // Valid indexes are 0 to m_count - 1. The negative check has to come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (i < 0 || i >= m_count) return nullptr;
    return &m_items[static_cast<size_t>(i)];
}
// Linear scan for the first row matching both values; null when the skill has no row for that
// level.
SkillsItem* ConfigSkills::getItemWithID(int32_t skillId, int32_t level) {
    // Ids and levels start at 1, and smaller values are reported. There is no return here, so if
    // assertFailed comes back, the scan still runs.
    if (skillId <= 0 || level <= 0) engine::assertFailed("Classes/Config/ConfigSkills", "getItemWithID", 77);
    // Iterates by reference because the address of the element is returned; a loop copy would be
    // gone by then.
    for (SkillsItem& r : m_items)
        if (r.skillId == skillId && r.level == level) return &r;
    return nullptr;
}

// ---- ConfigSkillBooks ----
bool ConfigSkillBooks::init() {
    const bool ok = loadMap("skillbooks_c.xml", "skillbooks", kBooksRow, [](const BooksItem& r) { return r.id; });
    // Size of the map, so books sharing an id count once.
    m_count = static_cast<int>(m_items.size());
    return ok;
}
// An empty string means either an unknown book or one without a pic.
std::string ConfigSkillBooks::getSkillPic(int32_t id) {
    const BooksItem* r = getItem(id);
    return r ? r->pic : std::string();
}
std::string ConfigSkillBooks::getProPic(int32_t id) {
    const BooksItem* r = getItem(id);
    return r ? r->pro : std::string();
}
// The name shown comes from the type column, which is text in this table.
std::string ConfigSkillBooks::getProName(int32_t id) {
    const BooksItem* r = getItem(id);
    return r ? r->type : std::string();
}
std::string ConfigSkillBooks::getProNameWithPro(int) { return std::string(); }

// ---- ConfigSkillUpgrade ----
bool ConfigSkillUpgrade::init() {
    // The division is on integers and drops the remainder: 855 in the file becomes 85.
    const bool ok = loadMap(
        "skilllevelupinfo_c.xml", "skilllevelupinfo", kSkillUpgradeRow, [](const SkillUpgradeItem& r) { return r.level; },
        [](SkillUpgradeItem& r) { r.successRate /= 10; });  // the file holds tenths of a per cent
    m_count = static_cast<int>(m_items.size());
    return ok;
}
// A stored rate of 85 is returned as it is; a missing level or a rate of 0 is answered with 100.
int ConfigSkillUpgrade::getUpdateRate(int32_t level) {
    const SkillUpgradeItem* r = getItem(level);
    return (r && r->successRate != 0) ? r->successRate : 100;
}

// ---- ConfigBuff ----
bool ConfigBuff::init() {
    // Keyed by skillId, so a skill has a single buff row and bufType is plain data.
    return loadMap("buff_c.xml", "buff", kBuffRow, [](const BuffItem& r) { return r.skillId; });
}
std::string ConfigBuff::getBuffIcon(int32_t skillId) {
    const BuffItem* r = getItem(skillId);
    return r ? r->icon : std::string();
}
std::string ConfigBuff::getBuffEffect(int32_t skillId) {
    const BuffItem* r = getItem(skillId);
    return r ? r->effect : std::string();
}

// ---- ConfigEmbattle ----
namespace {
// Used for both storing and looking up, so the two cannot drift apart. Id 3 with level 7 gives
// 307; level 100 would give 400, which is the key of id 4 with level 0.
int32_t embattleKey(int32_t id, int32_t level) { return configKey(id, 100, level, 1); }
}  // namespace
bool ConfigEmbattle::init() {
    return loadMap("formation_c.xml", "formation", kEmbattleRow,
                   [](const EmbattleItem& r) { return embattleKey(r.id, r.level); });
}
EmbattleItem* ConfigEmbattle::getEmbattle(int32_t id, int32_t level) { return getItem(embattleKey(id, level)); }

// ---- ConfigHeroTrain ----
bool ConfigHeroTrain::init() {
    return loadMap("herotrain_c.xml", "herotrain", kHeroTrainRow, [](const HeroTrainItem& r) { return r.type; });
}

// ---- ConfigPrctMode ----
bool ConfigPrctMode::init() {
    // Runs on the row after its fields are read, since the text needs limit: 20 becomes "20%".
    return loadMap("heroprctmode_c.xml", "heroprctmode", kPrctModeRow, [](const PrctModeItem& r) { return r.mode; },
                   [](PrctModeItem& r) { r.limitText = std::to_string(r.limit) + "%"; });
}
