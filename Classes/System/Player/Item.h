#pragma once
// Package items: the common item record and its two kinds, props and equipment pieces.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kItemTypeEquipment = 88;

class ItemBase {
public:
    ItemBase();  // empty item: id -1, empty texts
    // The server's four values, then init().
    ItemBase(int32_t slot, int32_t itemId, int32_t count, int32_t strengthenLevel);
    virtual ~ItemBase() = default;
    // Copies the static description from ConfigItem when the id is not negative and has a row.
    virtual bool init();

    int32_t itemId = -1;
    int32_t category = 0;
    int32_t career = 0;
    std::string name;
    std::string des;
    std::string plist;
    std::string icon;
    int32_t strengthenLevel = 0;
    int32_t level = 0;
    int32_t count = 0;
    int32_t slot = 0;
    int32_t price = 0;
    int32_t quality = 0;
    int32_t color = 0;
};

// A prop: the effect kind and amount come from its row.
class Item : public ItemBase {
public:
    Item() = default;
    Item(int32_t slot, int32_t itemId, int32_t count, int32_t strengthenLevel);
    bool init() override;

    int32_t attr = 0;
    int32_t value = 0;
};

class Equipment : public ItemBase {
public:
    static constexpr int kMaxGems = 6;
    Equipment();  // quality type 1, everything else 0, no gems
    // Gem ids beyond the sixth are dropped.
    Equipment(int32_t slot, int32_t itemId, int32_t count, int32_t strengthenLevel, int32_t gemCount,
              const std::vector<int32_t>& gemIds);
    bool init() override;

    // The value of an attribute kind (1 .. 9); with withStrengthen the strengthen level's increment is
    // added (the main increment when main is true, the auxiliary one otherwise).
    int32_t getAttribute(int32_t kind, bool main, bool withStrengthen) const;
    // Sell price of a strengthened piece; 0 when unstrengthened or without a strengthen row.
    int32_t getPrice() const;

    int32_t qualityType = 1;
    int32_t part = 0;
    int32_t mainKind = 0;
    int32_t mainValue = 0;
    int32_t auxiliaryKind = 0;
    int32_t auxiliaryValue = 0;
    int32_t holeCount = 0;
    // health, attack, defense, magic, ductility, crit, hit, dodge, speed (kinds 1 .. 9)
    std::array<int32_t, 9> attributes{};
    int32_t gemCount = 0;
    std::array<int32_t, kMaxGems> gemIds{};

private:
    void initEquipment();
};
