/*
 * Loads the item, strengthening, gem, recipe and magic-stone tables from XML and answers lookups
 * on them. A row spec ties element names to struct fields, an init() runs it over one or two
 * files, and a key function or callback decides where a row is stored. Getters turn a missing row
 * into null, 0, -1 or an empty value, depending on the method. The tables also lean on each other:
 * a gem bag entry copies its texts from ConfigGem, and ConfigAll asks the item, gem and
 * magic-stone tables in turn, so these must be loaded before such calls can find anything.
 */
#include "Config/ItemTables.h"

#include "engine/Log.h"

using R = E_TextRule;

namespace {
// There is no color element for props; ConfigItem::init() fills that field from quality. Combat
// values, position and holeCount are not read either and keep their defaults.
const ConfigRowSpec<CItem> kPropRow = {
    I("id", &CItem::id),       S("name", &CItem::name), I("career", &CItem::career),
    I("level", &CItem::level), I("price", &CItem::price), S("des", &CItem::des),
    S("plist", &CItem::plist, R::kAtlas), S("icon", &CItem::icon), I("type", &CItem::type),
    I("attr", &CItem::attr),   I("value", &CItem::value), I("quality", &CItem::quality),
    S("action", &CItem::action),
};

// No type element is listed, so an equipment row keeps the default type 88 of CItem, which is what
// marks it as equipment. Adding a type here would break that mark. The action text is not read
// either, so getActionName gives an empty string for equipment.
const ConfigRowSpec<CItem> kEquipmentRow = {
    I("id", &CItem::id),
    S("name", &CItem::name),
    I("career", &CItem::career),
    I("level", &CItem::level),
    I("price", &CItem::price),
    S("des", &CItem::des),
    S("plist", &CItem::plist, R::kAtlas),
    S("icon", &CItem::icon),
    I("quality", &CItem::quality),
    I("position", &CItem::position),
    I("strengAttr", &CItem::strengAttr),
    I("auxiliaryAttr", &CItem::auxiliaryAttr),
    I("holeCount", &CItem::holeCount),
    I("health", &CItem::health),
    I("attack", &CItem::attack),
    I("defense", &CItem::defense),
    I("magic", &CItem::magic),
    I("ductility", &CItem::ductility),
    I("crit", &CItem::crit),
    I("hit", &CItem::hit),
    I("dodge", &CItem::dodge),
    I("speed", &CItem::speed),
    I("color", &CItem::color),
};

const ConfigRowSpec<StrengthenItem> kStrengthenRow = {
    I("qualityType", &StrengthenItem::qualityType),         I("strengthenLevel", &StrengthenItem::strengthenLevel),
    I("strengAttr", &StrengthenItem::strengAttr),           I("attrIncremental", &StrengthenItem::attrIncremental),
    I("moneyNeed", &StrengthenItem::moneyNeed),             I("sellPrice", &StrengthenItem::sellPrice),
};

// Plain landing place for one XML row. GemItem is reference counted and lives on the heap, so
// ConfigGem::init() moves the values from here into a new object.
struct GemRow {
    int32_t id = 0, toid = 0, silver = 0;
    std::string name, lv, des, icon, plist;
};
const ConfigRowSpec<GemRow> kGemRow = {
    I("id", &GemRow::id),   I("toid", &GemRow::toid), I("silver", &GemRow::silver),
    S("name", &GemRow::name), S("lv", &GemRow::lv),   S("des", &GemRow::des),
    S("icon", &GemRow::icon), S("plist", &GemRow::plist, R::kAtlas),
};

// One flat attribute pair, which ConfigGemAttr::init() turns into a small map from kind to value.
struct GemAttrRow {
    int32_t id = 0, attr = 0, value = 0;
};
const ConfigRowSpec<GemAttrRow> kGemAttrRow = {
    I("id", &GemAttrRow::id), I("attr", &GemAttrRow::attr), I("value", &GemAttrRow::value),
};

struct GemEquipRow {
    int32_t quality = 0, number = 0;
};
const ConfigRowSpec<GemEquipRow> kGemEquipRow = {
    I("quality", &GemEquipRow::quality),
    I("number", &GemEquipRow::number),
};

const ConfigRowSpec<SmeltItem> kSmeltRow = {
    I("type", &SmeltItem::type),   I("id", &SmeltItem::id),   I("goodId", &SmeltItem::goodId),
    I("count", &SmeltItem::count), S("des", &SmeltItem::des),
};

// The id names the recipe the material belongs to, not the material; the material itself is
// goodId.
struct MaterialRow {
    int32_t id = 0;
    SmeltMaterial material;
};
// The targets lie inside the nested material struct, where a plain pointer to a MaterialRow member
// cannot reach, so small converters write them instead.
const ConfigRowSpec<MaterialRow> kMaterialRow = {
    I("id", &MaterialRow::id),
    C<MaterialRow>("goodId", [](MaterialRow& r, const char* t) { r.material.goodId = xmlconv::toInt(t); }),
    C<MaterialRow>("count", [](MaterialRow& r, const char* t) { r.material.count = xmlconv::toInt(t); }),
    C<MaterialRow>("des", [](MaterialRow& r, const char* t) { r.material.des = CLoadXml::textValue(t); }),
};

const ConfigRowSpec<MStoneAttrItem> kMagicAttrRow = {
    I("id", &MStoneAttrItem::id),
    S("name", &MStoneAttrItem::name),
    I("quality", &MStoneAttrItem::quality),
    I("attr", &MStoneAttrItem::attr),
    I("attrValue", &MStoneAttrItem::attrValue),
    I("useLevel", &MStoneAttrItem::useLevel),
    I("showLevel", &MStoneAttrItem::showLevel),
    S("icon", &MStoneAttrItem::icon),
    S("plist", &MStoneAttrItem::plist, R::kAtlas),
    S("des", &MStoneAttrItem::des),
};

const ConfigRowSpec<MSQualityItem> kMagicQualityRow = {
    I("quality", &MSQualityItem::quality),
    I("level", &MSQualityItem::level),
    I("price", &MSQualityItem::price),
    I("addExp", &MSQualityItem::addExp),
};

const ConfigRowSpec<MStoneSItem> kMagicStrengthenRow = {
    I("level", &MStoneSItem::level), I("quality", &MStoneSItem::quality), I("attr", &MStoneSItem::attr),
    I("add", &MStoneSItem::add),     I("exp", &MStoneSItem::exp),
};

const ConfigRowSpec<MSSmerItem> kSummonerRow = {
    I("id", &MSSmerItem::id),
    I("nextRate", &MSSmerItem::nextRate),
    I("showLevel", &MSSmerItem::showLevel),
    I("quality1", &MSSmerItem::quality1),
    I("quality2", &MSSmerItem::quality2),
    I("quality3", &MSSmerItem::quality3),
    I("quality4", &MSSmerItem::quality4),
    I("quality5", &MSSmerItem::quality5),
    I("quality6", &MSSmerItem::quality6),
};

// Loading and lookup both build their key here. Changing a factor in only one place would make
// stored groups impossible to find, so keep this the sole source of the key.
int32_t magicStoneGroupKey(int32_t quality, int32_t attr) { return configKey(quality, 100, attr, 1000); }
}  // namespace

// ---- CItem / ConfigItem ----
int32_t CItem::getAttribute(bool mainAttribute) const {
    // The flag picks which field holds the kind, and the kind picks the value. With strengAttr 3,
    // auxiliaryAttr 8, defense 40 and dodge 12, true gives 40 and false gives 12.
    switch (mainAttribute ? strengAttr : auxiliaryAttr) {
    case 1: return health;
    case 2: return attack;
    case 3: return defense;
    case 4: return magic;
    case 5: return ductility;
    case 6: return crit;
    case 7: return hit;
    case 8: return dodge;
    case 9: return speed;
    default: return 0;
    }
}

bool ConfigItem::init() {
    auto key = [](const CItem& r) { return r.id; };
    // The color copy is done for props only, as equipment rows bring their own color. If this file
    // fails, the equipment file is not tried.
    if (!loadMap("prop_c.xml", "prop", kPropRow, key, [](CItem& r) { r.color = r.quality; })) return false;
    // Fills the same id map as the props, so props and equipment share one range of ids and must
    // not overlap.
    return loadMap("equiment_c.xml", "equiment", kEquipmentRow, key);
}
std::string ConfigItem::getActionName(int32_t id) {
    const CItem* r = getItem(id);
    // The text 0.0 stands for no action. An unknown id gives the same empty string, so the caller
    // cannot tell the two apart.
    if (!r || r->action == "0.0") return std::string();
    return r->action;
}

// ---- ConfigEqStrengthen ----
bool ConfigEqStrengthen::init() {
    // Rows are appended in file order without a check for duplicates.
    return loadConfigRows(*this, "qualityrelationship_c.xml", "qualityrelationship", kStrengthenRow,
                          [&](StrengthenItem& r) { m_items.push_back(std::move(r)); });
}
StrengthenItem* ConfigEqStrengthen::getItem(int32_t qualityType, int32_t strengthenLevel, int32_t strengAttr) {
    // A linear scan over three fields, so the first matching row in file order wins. The pointer
    // leads into the vector and would dangle if rows were added later.
    for (StrengthenItem& r : m_items)
        if (r.qualityType == qualityType && r.strengthenLevel == strengthenLevel && r.strengAttr == strengAttr)
            return &r;
    return nullptr;
}

// ---- Gems ----
GemItem::GemItem(int32_t gemId, int32_t gemCount) : id(gemId), count(gemCount) {
    // The initialiser list has already set id and count, so an entry that stops here is still
    // usable. The limit itself is excluded: 500000 stops, 500001 goes on to the table.
    if (gemId <= 500000) return;
    ConfigGem* table = ConfigGem::getInstance();
    const GemItem* row = table ? table->getGemItem(gemId) : nullptr;
    // Without a table or a row, the texts stay empty and toid and silver stay 0.
    if (!row) return;
    // The values are copied, so the bag entry does not depend on the table row afterwards. The
    // row's count is left out, because the entry has its own.
    toid = row->toid;
    silver = row->silver;
    name = row->name;
    lv = row->lv;
    des = row->des;
    plist = row->plist;
    icon = row->icon;
}

GemItem* GemItem::create(int32_t gemId, int32_t gemCount) {
    GemItem* gem = new GemItem(gemId, gemCount);
    // The creating reference goes to the autorelease pool; a caller that wants to keep the gem
    // must retain it.
    gem->autorelease();
    return gem;
}

bool ConfigGem::init() {
    return loadConfigRows(*this, "gem_c.xml", "gem", kGemRow, [&](GemRow& r) {
        // The first row of an id wins, and testing before the allocation means a duplicate creates
        // no object.
        if (m_items.count(r.id)) return;
        // The default constructor matters here: the one taking id and count would ask ConfigGem
        // for a row while ConfigGem is still loading.
        auto gem = engine::Ref<GemItem>::adopt(new GemItem());
        gem->id = r.id, gem->toid = r.toid, gem->silver = r.silver;
        gem->name = std::move(r.name), gem->lv = std::move(r.lv), gem->des = std::move(r.des);
        gem->icon = std::move(r.icon), gem->plist = std::move(r.plist);
        // The strings in r have been moved out by now, but r.id is a plain integer and still valid
        // as the key.
        m_items.emplace(r.id, std::move(gem));
    });
}
GemItem* ConfigGem::getGemItem(int32_t id) {
    auto it = m_items.find(id);
    // The map keeps its reference, so the raw pointer is good only while the table holds the gem.
    return it == m_items.end() ? nullptr : it->second.get();
}

bool ConfigGemAttr::init() {
    return loadConfigRows(*this, "gemattr_c.xml", "gemattr", kGemAttrRow, [&](GemAttrRow& r) {
        // Builds a map with a single pair, and try_emplace ignores later rows of the same id. Rows
        // (7, 2, 30) and (7, 3, 10) leave gem 7 with kind 2 worth 30 only.
        m_items.try_emplace(r.id, GemAttr{{r.attr, r.value}});
    });
}
int32_t ConfigGemAttr::getGemAttrValue(int32_t id, int32_t attr) {
    GemAttr* a = getGemAttr(id);
    const int32_t* v = a ? configFind(*a, attr) : nullptr;
    // An unknown gem and a kind the gem lacks both give 0.
    return v ? *v : 0;
}

bool ConfigEquipGemCount::init() {
    // The first row of a quality stays; later ones are ignored.
    if (!loadConfigRows(*this, "gemequip_c.xml", "gemequip", kGemEquipRow,
                        [&](GemEquipRow& r) { m_items.try_emplace(r.quality, r.number); })) {
        engine::assertFailed("Classes/Config/ConfigEquipGemCount", "init", 24);
        return false;
    }
    return true;
}
int32_t ConfigEquipGemCount::getEquipGemCount(int32_t quality) {
    const int32_t* v = configFind(m_items, quality);
    return v ? *v : 0;
}

// ---- ConfigSmelt ----
bool ConfigSmelt::init() {
    // Recipes must be in place first, since the second file only attaches materials to recipes
    // that getItem can find.
    if (!loadMap("producegood_c.xml", "producegood", kSmeltRow, [](const SmeltItem& r) { return r.id; })) return false;
    return loadConfigRows(*this, "combinematerial_c.xml", "combinematerial", kMaterialRow, [&](MaterialRow& r) {
        SmeltItem* recipe = getItem(r.id);
        // Skips a material whose recipe is unknown and any beyond the fifth, as materials has five
        // slots. The return ends this row only; the load goes on.
        if (!recipe || recipe->materialCount >= 5) return;
        // The old count is the slot and the increment follows. With materialCount 4, the row lands
        // in slot 4 and the count becomes 5, so the next material is dropped.
        recipe->materials[recipe->materialCount++] = std::move(r.material);
    });
}
int32_t ConfigSmelt::getGoodsId(int32_t id) {
    const SmeltItem* r = getItem(id);
    // An unknown recipe gives -1, which stays distinct from a row whose goodId is 0.
    return r ? r->goodId : -1;
}

// ---- Magic stones ----
bool ConfigMagicAttr::init() {
    return loadMap("cryshalattr_c.xml", "cryshalattr", kMagicAttrRow, [](const MStoneAttrItem& r) { return r.id; });
}
int32_t ConfigMagicAttr::getStoneQuality(int32_t id) {
    const MStoneAttrItem* r = getItem(id);
    return r ? r->quality : 0;
}
std::string ConfigMagicAttr::getStoneIcon(int32_t id) {
    const MStoneAttrItem* r = getItem(id);
    return r ? r->icon : std::string();
}

bool ConfigMagicQuality::init() {
    // Nested by quality, then level. Plain assignment lets a later row with the same pair replace
    // the earlier one, unlike the gem tables. The move is only a cast until the assignment runs,
    // so the keys are read from an intact row.
    return loadConfigRows(*this, "cryshalquality_c.xml", "cryshalquality", kMagicQualityRow,
                          [&](MSQualityItem& r) { m_items[r.quality][r.level] = std::move(r); });
}
// The arguments come level first, while the map is nested quality first.
MSQualityItem* ConfigMagicQuality::getItem(int32_t level, int32_t quality) {
    MSQyGroup* group = configFind(m_items, quality);
    return group ? configFind(*group, level) : nullptr;
}

bool ConfigMagicStrengthen::init() {
    return loadConfigRows(*this, "cryshalstrengthen_c.xml", "cryshalstrengthen", kMagicStrengthenRow,
                          [&](MStoneSItem& r) { m_items[magicStoneGroupKey(r.quality, r.attr)][r.level] = std::move(r); });
}
// Relies on exp rising with level, because the map is ordered by level and the walk stops at the
// first larger threshold. For levels 1, 2, 3 at 100, 300, 600, an exp of 50 stops at level 1, 300
// stops at level 3, and 600 reaches end(). When the result is null, above has not been set and
// must not be used.
MSStrthGroup* ConfigMagicStrengthen::find(int32_t quality, int32_t attr, int32_t exp, MSStrthGroup::iterator& above) {
    MSStrthGroup* group = configFind(m_items, magicStoneGroupKey(quality, attr));
    if (!group) return nullptr;
    above = group->begin();
    while (above != group->end() && exp >= above->second.exp) ++above;
    return group;
}
// Gives the threshold still ahead. With steps 100, 300, 600, an exp of 300 returns 600. Once the
// top is reached there is no higher step, so 600 or more keeps returning 600, the last threshold.
int32_t ConfigMagicStrengthen::getNextExp(int32_t quality, int32_t attr, int32_t exp) {
    MSStrthGroup::iterator above;
    MSStrthGroup* g = find(quality, attr, exp, above);
    if (!g) return 0;
    if (above != g->end()) return above->second.exp;
    return g->size() == 1 ? 0 : g->rbegin()->second.exp;
}
int32_t ConfigMagicStrengthen::getCurrLv(int32_t quality, int32_t attr, int32_t exp) {
    // Zero experience is level 0 without a search, even if the first step had a threshold of 0.
    if (exp == 0) return 0;
    MStoneSItem* row = getItem(quality, attr, exp);
    // A null row means that no level was found, and it counts as level 0. With steps 100, 300,
    // 600, an exp of 50 gives 0 and 450 gives 2.
    return row ? row->level : 0;
}
MStoneSItem* ConfigMagicStrengthen::getItem(int32_t quality, int32_t attr, int32_t exp) {
    MSStrthGroup::iterator above;
    MSStrthGroup* g = find(quality, attr, exp, above);
    if (!g) return nullptr;
    if (g->size() == 1) return above == g->begin() ? &above->second : nullptr;
    // The lowest threshold is not reached yet. This test also protects the next line, since
    // stepping back from begin() is undefined.
    if (above == g->begin()) return nullptr;
    // The row before the first larger threshold is the highest one reached. It works for end()
    // too, where it yields the top row.
    return &std::prev(above)->second;
}

bool ConfigMagicSummoner::init() {
    return loadMap("cryshalcall_c.xml", "cryshalcall", kSummonerRow, [](const MSSmerItem& r) { return r.id; });
}
int32_t ConfigMagicSummoner::getShowLevel(int32_t id) {
    const MSSmerItem* r = getItem(id);
    // Returns -1 for an unknown id, so that a stored level of 0 can be told apart.
    return r ? r->showLevel : -1;
}

// ---- ConfigAll ----
S_ItemInfo ConfigAll::getItemInfo(int32_t id) {
    // valid starts at 0 and is set only on a hit, so callers should test it before using the other
    // fields.
    S_ItemInfo info;
    // The order decides when an id occurs in several tables: items come before gems, and gems
    // before magic stones. A table without an instance is passed over.
    if (ConfigItem* items = ConfigItem::getInstance()) {
        if (const CItem* r = items->getItem(id)) {
            info.valid = 1;
            info.name = r->name, info.icon = r->icon, info.plist = r->plist;
            info.type = r->type, info.color = r->color, info.attr = r->attr, info.quality = r->quality;
            return info;
        }
    }
    if (ConfigGem* gems = ConfigGem::getInstance()) {
        // Gems supply only texts and picture; type, color, attr and quality stay 0.
        if (const GemItem* r = gems->getGemItem(id)) {
            info.valid = 1;
            info.name = r->name, info.icon = r->icon, info.plist = r->plist;
            return info;
        }
    }
    if (ConfigMagicAttr* stones = ConfigMagicAttr::getInstance()) {
        // The stone's own attr and quality are not copied into the result; a caller needing the
        // quality can ask ConfigMagicAttr::getStoneQuality.
        if (const MStoneAttrItem* r = stones->getItem(id)) {
            info.valid = 1;
            info.name = r->name, info.icon = r->icon, info.plist = r->plist;
        }
    }
    return info;
}
