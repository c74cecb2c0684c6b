#pragma once
// The hero screen's equipment body: name, level, potential, HP and experience bars, profession
// emblem, standing figure and the six worn-equipment slots with the worn piece's tooltip. A tap on a
// slot shows its tooltip after 0.3 s; a second tap on its icon within that time takes the piece off.
//
// The body keeps no pointer to a worn piece: a body-update push replaces (and frees) pieces, so
// every draw and tooltip reads them from the hero model.
#include <map>

#include "System/Hometown/BuildingPanel.h"

struct S_WarriorData;
class Equipment;

class WarriorInfo : public BuildingPanel {
public:
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr int kTakeOffTag = 9;

    static WarriorInfo* create();
    ~WarriorInfo() override;

    void loadWarriorInfo(const S_WarriorData& record);
    // The same for a record that may be missing (nothing then).
    void loadWarriorInfo(const S_WarriorData* record) {
        if (record) loadWarriorInfo(*record);
    }
    // Redraws the six slots from a part -> piece map (read at once, not kept).
    void loadWarriorEquipment(const std::map<int32_t, Equipment*>& equipment);
    // One slot after the server's body update; without a piece the part's slot is emptied and the
    // inventory's action button disabled. Parts outside 1 .. 6 are ignored.
    void updaBadyEquipment(const Equipment* piece, int part);
    // The tooltip of the piece worn on the part; hidden when the part is empty.
    void showEquiInfo(int part);
    // A slot (touch area 0, icon 1, selection 2, quality frame 3, level 4, sockets 5) drawn for a piece,
    // or emptied without one; other heroes' pop-ups draw their slots the same way.
    static void drawSlot(engine::Node* slot, const Equipment* piece);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int heroId = 0;
    int selectedSlot = -1;
    bool doubleTapWindow = false;

    engine::Node *ttfWarriorName = nullptr, *ttfWarriorLv = nullptr, *ttfWarriorPotential = nullptr,
                 *ttfWarriorHP = nullptr, *sprWarriorHP = nullptr, *ttfWarriorEXP = nullptr, *sprWarriorEXP = nullptr,
                 *sprWarriorType = nullptr, *sprHero = nullptr, *nodeEquiInfo = nullptr, *sprPIcon = nullptr,
                 *bmfMaxGem = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // The piece the shown hero wears on the part, read from the model.
    const Equipment* wornPiece(int part) const;
    void tooltipTimer(float);
};

// A bar's horizontal scale: min(value, maximum) / maximum, 0 for a value or maximum of 0 or less.
float barScale(long long value, long long maximum);
