#pragma once
// The hero record carried by the hero messages, the tavern's dismissed-hero list and the hero model.
#include <array>
#include <cstdint>
#include <string>

// Attribute kinds shared by heroes, equipment and battle records.
enum E_MainAttribute {
    kMainAttributeNone = 0,
    kMainAttributeHealth = 1,
    kMainAttributeAttack = 2,
    kMainAttributeDefense = 3,
    kMainAttributeSpell = 4,
    kMainAttributeResistance = 5,
    kMainAttributeCrit = 6,
    kMainAttributeHit = 7,
    kMainAttributeDodge = 8,
    kMainAttributeSpeed = 9,
    kMainAttributeAnger = 10,
};

// Practice type 1 (battle) works on attack, defense, spell and resistance; 2 (skill) on hit points,
// hit, dodge and crit.
enum E_PracticeType {
    kPracticeTypeBattle = 1,
    kPracticeTypeSkill = 2,
};

// Eight per-attribute figures (practice values, maxima, rebirth gains), indexed by E_MainAttribute - 1:
// hit points, attack, defense, spell, resistance, crit, hit, dodge.
using S_PracticeSlots = std::array<int32_t, 8>;

// One hero. Fields in record order; the comments give the item numbers the messages refer to.
struct S_WarriorData {
    int32_t heroId = 0;          // 1: row of ConfigHeros, the hero's identity
    std::string name;            // 2
    int32_t level = 0;           // 3
    int32_t profession = 0;      // 4: career of the hero's row (derived)
    int32_t reserved5 = 6;       // 5: written by no message
    int32_t unreadValue = 0;     // 6: arrives in the hero block, read by nothing
    float power = 0;             // 7
    int32_t rebornNum = 0;       // 8: rebirth count
    float potential = 0;         // 9
    int32_t health = 0;          // 10: hit points
    int32_t reserved11 = 0;      // 11
    int32_t exp = 0;             // 12
    int32_t attack = 0;          // 13
    int32_t defense = 0;         // 14
    int32_t spell = 0;           // 15
    int32_t resistance = 0;      // 16
    int32_t crit = 0;            // 17
    int32_t hit = 0;             // 18
    int32_t dodge = 0;           // 19
    int32_t speed = 0;           // 20
    int32_t distance = 0;        // 21: 2 means ranged
    int32_t maxHealth = 0;       // 22
    int32_t reserved23 = 0;      // 23
    int32_t nextExp = 0;         // 24: experience for the next level
    // 25 .. 32: caps from the attribute-cap table (derived; there is no hit-point cap)
    int32_t capAttack = 0, capDefense = 0, capSpell = 0, capResistance = 0;
    int32_t capSpeed = 0, capCrit = 0, capHit = 0, capDodge = 0;
    int32_t skillId = 0;         // 33
    int32_t skillLevel = 0;      // 34
    S_PracticeSlots practice{};      // 35 .. 42, practice order
    S_PracticeSlots practiceMax{};   // 43 .. 50, practice order
    int32_t rebirthLevel = 0;        // 51
    int32_t rebirthNeedLevel = 0;    // 52: hero level required for the next rebirth
    int32_t rebirthBadgeCost = 0;    // 53
    int32_t rebirthPrestigeCost = 0; // 54
    float rebirthRate = 0;           // 55: percent
    int32_t demoteBadges = 0;        // 56
    int32_t demotePrestige = 0;      // 57
    S_PracticeSlots rebirthGains{};  // 58 .. 65: hit points, attack, defense, spell, resistance, crit, hit, dodge

    // Copies items 1 .. 34 (the id, the name and the hero-block part with its derived values).
    void assignBlockPart(const S_WarriorData& from);
    // Copies items 35 .. 50.
    void assignPractice(const S_WarriorData& from);
    // Copies items 51 .. 65.
    void assignRebirth(const S_WarriorData& from);
};

// One running training on the training ground (the training-ground reply's seat entry).
struct TrainGroup {
    int32_t queueId = 0;
    int32_t heroId = 0;
    int32_t seconds = 0;  // left
    bool operator==(const TrainGroup&) const = default;
};

// The steps after the hero block's fields: with levelFix a level of 0 becomes 1; the caps of the
// (rebirth count, level) row of ConfigMaxAttr, or 0 without a row; the profession of the hero's row
// of ConfigHeros, or 0 without a row.
void completeHeroRecord(S_WarriorData& hero, bool levelFix);

// Float figure from the wire as an int32, truncated toward zero (NaN gives 0, out-of-range values
// saturate).
int32_t truncateFigure(float value);

// The wire order of a practice vector (hit points, hit, dodge, crit, attack, defense, spell,
// resistance) as slots of the practice order.
inline constexpr std::array<int, 8> kPracticeWireSlots = {0, 6, 7, 5, 1, 2, 3, 4};
