/*
 * Holds a warrior's data record and its equipment, one slot per body part. The slots own their
 * pieces and the getters hand out plain pointers, which last only until the piece is replaced,
 * taken or cleared.
 */
#include "System/Player/Warrior.h"

bool Warrior::init() {
    m_equipment.clear();
    // Each part gets an entry at once, so an empty slot is a null piece and getAllEquipment lists
    // it too.
    for (int part = kFirstPart; part <= kLastPart; ++part) m_equipment[part] = nullptr;
    selectedPart = 0;
    return WarriorBase::init();
}

void Warrior::setInfo(const S_WarriorData& record, bool withPractice, bool withRebirth) {
    data.assignBlockPart(record);
    // Without the flag the practice values are not assigned from this record; rebirth works the
    // same way.
    if (withPractice) data.assignPractice(record);
    if (withRebirth) data.assignRebirth(record);
}

Warrior::EquipmentMap Warrior::getAllEquipment() const {
    EquipmentMap copy;
    for (const auto& [part, piece] : m_equipment) copy[part] = piece.get();
    return copy;
}

Equipment* Warrior::getCurrEquipmentWithPart(int32_t part) const {
    auto it = m_equipment.find(part);
    return it == m_equipment.end() ? nullptr : it->second.get();
}

Equipment* Warrior::getCurrEquipmentWithID(int32_t itemId) const {
    for (int part = kFirstPart; part <= kLastPart; ++part) {
        Equipment* piece = getCurrEquipmentWithPart(part);
        if (piece && piece->itemId == itemId) return piece;
    }
    return nullptr;
}

// Takes ownership, so the caller must not delete the piece afterwards.
void Warrior::insertEquipment(Equipment* equipment) { insertEquipment(std::unique_ptr<Equipment>(equipment)); }

void Warrior::insertEquipment(std::unique_ptr<Equipment> equipment) {
    if (!equipment) return;
    // Read before the move, which leaves the pointer null. The assignment then releases any piece
    // previously in that slot.
    const int32_t part = equipment->part;
    m_equipment[part] = std::move(equipment);
}

void Warrior::takeCurrEquipmentWithID(int32_t itemId) {
    for (int part = kFirstPart; part <= kLastPart; ++part) {
        auto it = m_equipment.find(part);
        // Empties the slot but keeps its entry, and goes on through the remaining parts.
        if (it != m_equipment.end() && it->second && it->second->itemId == itemId) it->second.reset();
    }
}

void Warrior::clearEquipmentList() {
    for (int part = kFirstPart; part <= kLastPart; ++part) m_equipment[part].reset();
}
