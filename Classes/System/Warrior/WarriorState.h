#pragma once
// The hero screen's attributes tab: power, the eight attributes with their bars and the skill.
// Every change of the shown hero's power rises as a tip; quick successive changes rise 0.5 s apart.
#include "System/Hometown/BuildingPanel.h"

struct S_WarriorData;

class WarriorState : public BuildingPanel {
public:
    static constexpr float kTipStep = 0.5f;
    static constexpr float kTipSize = 18.f;

    static WarriorState* create();
    ~WarriorState() override;

    void loadWarriorState(const S_WarriorData& record);
    // The same for a record that may be missing (nothing then).
    void loadWarriorState(const S_WarriorData* record) {
        if (record) loadWarriorState(*record);
    }
    // The skill panel for the chosen skill row; nothing without one.
    void showSkillInfo();

    // Buttons.
    void onPractice() {}
    void onRebirth() {}
    void onAssistant();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int heroId = 0;
    float lastPower = 0;
    float tipDelay = 0;
    // The chosen skill row's key (0, 0 when none was found).
    int skillId = 0;
    int skillLevel = 0;

    engine::Node *ttfWarriorStrength = nullptr, *ttfWarriorAttack = nullptr, *ttfWarriorSpell = nullptr,
                 *ttfWarriorDefense = nullptr, *ttfWarriorResistance = nullptr, *ttfWarriorHit = nullptr,
                 *ttfWarriorCrit = nullptr, *ttfWarriorDodge = nullptr, *ttfWarriorSpeed = nullptr,
                 *sprWarriorAttack = nullptr, *sprWarriorSpell = nullptr, *sprWarriorDefense = nullptr,
                 *sprWarriorResistance = nullptr, *sprWarriorHit = nullptr, *sprWarriorCrit = nullptr,
                 *sprWarriorDodge = nullptr, *sprWarriorSpeed = nullptr, *sprWarriorSkill = nullptr,
                 *ttfSikllLevel = nullptr, *nodeSkillInfo = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void resetTipDelay(float);
};
