/*
 * Builds item objects by joining the values passed in with the static table row for the item id.
 * Each constructor stores its values before the init step runs, because the id picks the row. With
 * a negative id or no row, the described fields keep their defaults and init still returns true.
 * Equipment also keeps nine attributes, and getAttribute and getPrice consult the strengthen table
 * on every call.
 */
#include "System/Player/Item.h"

#include "Config/ItemTables.h"

namespace {
CItem* itemRow(int32_t id) {
    if (id < 0) return nullptr;
    ConfigItem* table = ConfigItem::getInstance();
    return table ? table->getItem(id) : nullptr;
}
}  // namespace

ItemBase::ItemBase() = default;

ItemBase::ItemBase(int32_t slot_, int32_t itemId_, int32_t count_, int32_t strengthenLevel_)
    : itemId(itemId_), strengthenLevel(strengthenLevel_), count(count_), slot(slot_) {
    ItemBase::init();
}

bool ItemBase::init() {
    if (const CItem* row = itemRow(itemId)) {
        category = row->type;
        career = row->career;
        name = row->name;
        des = row->des;
        plist = row->plist;
        icon = row->icon;
        level = row->level;
        price = row->price;
        quality = row->quality;
        color = row->color;
    }
    return true;
}

Item::Item(int32_t slot_, int32_t itemId_, int32_t count_, int32_t strengthenLevel_)
    : ItemBase(slot_, itemId_, count_, strengthenLevel_) {
    // The base constructor has already copied the common fields; this call adds the effect fields
    // and copies the common ones again with the same values.
    Item::init();
}

bool Item::init() {
    if (const CItem* row = itemRow(itemId)) {
        attr = row->attr;
        value = row->value;
    }
    return ItemBase::init();
}

Equipment::Equipment() = default;

Equipment::Equipment(int32_t slot_, int32_t itemId_, int32_t count_, int32_t strengthenLevel_, int32_t gemCount_,
                     const std::vector<int32_t>& gemIds_)
    : ItemBase(slot_, itemId_, count_, strengthenLevel_), gemCount(gemCount_) {
    // Missing gem ids stay 0. gemCount is stored as given and is not derived from this list.
    for (size_t i = 0; i < gemIds_.size() && i < gemIds.size(); ++i) gemIds[i] = gemIds_[i];
    initEquipment();
}

void Equipment::initEquipment() {
    if (const CItem* row = itemRow(itemId)) {
        category = kItemTypeEquipment;
        qualityType = row->quality;
        part = row->position;
        mainKind = row->strengAttr;
        auxiliaryKind = row->auxiliaryAttr;
        holeCount = row->holeCount;
        // The order is the contract with getAttribute: kind k reads index k - 1, so crit, at index
        // 5, is kind 6.
        attributes = {row->health, row->attack, row->defense, row->magic, row->ductility,
                      row->crit,   row->hit,    row->dodge,   row->speed};
        // Needs the kinds and the attributes set above; passing false for withStrengthen stores
        // the unstrengthened base.
        mainValue = getAttribute(mainKind, true, false);
        auxiliaryValue = getAttribute(auxiliaryKind, false, false);
    }
    ItemBase::init();
}

bool Equipment::init() {
    initEquipment();
    return true;
}

int32_t Equipment::getAttribute(int32_t kind, bool main, bool withStrengthen) const {
    const int32_t base = (kind >= 1 && kind <= 9) ? attributes[static_cast<size_t>(kind - 1)] : 0;
    if (!withStrengthen || strengthenLevel <= 0) return base;
    ConfigEqStrengthen* table = ConfigEqStrengthen::getInstance();
    const StrengthenItem* row = table ? table->getItem(qualityType, strengthenLevel, kind) : nullptr;
    if (!row) return base;
    // The strengthen table carries no auxiliary increment column; its value reads 0.
    const int32_t increment = main ? row->attrIncremental : row->reserved1;
    // The increment counts once per level: base 100, level 3 and increment 12 give 100 + 3 * 12 =
    // 136.
    return base + strengthenLevel * increment;
}

int32_t Equipment::getPrice() const {
    if (strengthenLevel <= 0) return 0;
    ConfigEqStrengthen* table = ConfigEqStrengthen::getInstance();
    // The row is keyed by the main attribute kind, so two pieces of equal quality and level can
    // sell for different prices.
    const StrengthenItem* row = table ? table->getItem(qualityType, strengthenLevel, mainKind) : nullptr;
    return row ? row->sellPrice : 0;
}
