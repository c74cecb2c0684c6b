#pragma once
// Another player's hero, opened from a hero row of the leaderboards: the hero card with power, the
// eight attributes, skill, standing figure, HP and experience, and the six worn pieces with their
// tooltip. Read-only; filled by the hero reply and the equipment reply in either order.
#include <map>
#include <memory>
#include <vector>

#include "Protocol/Package/PlayerWarriorEquiData.h"
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagPlayerWarriorInfoLayer = 1064;

struct S_WarriorData;
struct SkillsItem;
class Equipment;

class PlayerWarriorInfoLayer : public BuildingPanel {
public:
    using Pieces = std::map<int32_t, std::unique_ptr<Equipment>>;

    static PlayerWarriorInfoLayer* create();
    static PlayerWarriorInfoLayer* layer();
    ~PlayerWarriorInfoLayer() override;

    // The hero card; nothing without a record.
    void setWarriorState(const S_WarriorData* record);
    // The six slots from the part map, which the pop-up keeps until it closes.
    void setWarriorInfo(Pieces pieces);
    // The part map of an equipment reply: parts 1 to 6, pieces with a count and a table row; a later
    // piece on a part replaces an earlier one.
    static Pieces buildPieces(const std::vector<S_PlayerWarriorPiece>& pieces);
    void showSkillInfo();
    void showEquiInfo(int part);
    // A bar's horizontal scale; an empty bar for a cap of 0 or less.
    static float changeImageScale(long long value, long long cap);
    void onClose();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    const Pieces& pieces() const { return m_pieces; }

    int selectedSlot = -1;
    const SkillsItem* skill = nullptr;

    engine::Node *nodeWarriorInfo = nullptr, *nodeWarriorState = nullptr, *ttfWarriorStrength = nullptr,
                 *ttfWarriorAttack = nullptr, *ttfWarriorSpell = nullptr, *ttfWarriorDefense = nullptr,
                 *ttfWarriorResistance = nullptr, *ttfWarriorHit = nullptr, *ttfWarriorCrit = nullptr,
                 *ttfWarriorDodge = nullptr, *ttfWarriorSpeed = nullptr, *sprWarriorAttack = nullptr,
                 *sprWarriorSpell = nullptr, *sprWarriorDefense = nullptr, *sprWarriorResistance = nullptr,
                 *sprWarriorHit = nullptr, *sprWarriorCrit = nullptr, *sprWarriorDodge = nullptr,
                 *sprWarriorSpeed = nullptr, *sprWarriorSkill = nullptr, *ttfSikllLevel = nullptr,
                 *nodeSkillInfo = nullptr, *ttfWarriorName = nullptr, *ttfWarriorLv = nullptr,
                 *ttfWarriorPotential = nullptr, *ttfWarriorHP = nullptr, *sprWarriorHP = nullptr,
                 *ttfWarriorEXP = nullptr, *sprWarriorEXP = nullptr, *sprWarriorType = nullptr, *sprHero = nullptr,
                 *nodeEquiInfo = nullptr, *sprPIcon = nullptr, *bmfMaxGem = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    Pieces m_pieces;
};
