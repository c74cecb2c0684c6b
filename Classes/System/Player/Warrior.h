#pragma once
// One own hero: its record and the equipment it wears.
#include <cstdint>
#include <map>
#include <memory>

#include "Protocol/Warrior/WarriorData.h"
#include "System/Player/Item.h"

class WarriorBase {
public:
    WarriorBase() = default;
    virtual ~WarriorBase() = default;
    virtual bool init() { return true; }

    S_WarriorData data;
};

class Warrior : public WarriorBase {
public:
    static constexpr int kFirstPart = 1;
    static constexpr int kLastPart = 6;
    using EquipmentMap = std::map<int32_t, Equipment*>;  // part -> worn piece (null: nothing)

    Warrior() = default;
    // Empties the equipment, enters parts 1 .. 6 with nothing worn, selected part 0.
    bool init() override;

    // Copies the id, the name and items 3 .. 34 always; the practice figures and the rebirth figures
    // only when asked.
    void setInfo(const S_WarriorData& record, bool withPractice, bool withRebirth);

    // A copy of the part -> piece map; the hero keeps owning the pieces.
    EquipmentMap getAllEquipment() const;
    Equipment* getCurrEquipmentWithPart(int32_t part) const;
    Equipment* getCurrEquipmentWithID(int32_t itemId) const;
    // Puts the piece on its part (taking ownership); a piece already there is destroyed. Null is ignored.
    void insertEquipment(Equipment* equipment);
    void insertEquipment(std::unique_ptr<Equipment> equipment);
    // Takes every piece with the id off parts 1 .. 6, destroying it.
    void takeCurrEquipmentWithID(int32_t itemId);
    // Takes everything off parts 1 .. 6.
    void clearEquipmentList();

    int32_t selectedPart = 0;

private:
    std::map<int32_t, std::unique_ptr<Equipment>> m_equipment;
};
