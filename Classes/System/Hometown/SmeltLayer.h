#pragma once
// The smelting panel of the alchemy building: the recipes the server allows, as items (tab 0) or
// heroes (tab 1), each with its product and its materials owned against needed; one request per
// synthesis.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagSmeltLayer = 1036;

enum E_SmeltTab { kSmeltTabNone = -1, kSmeltTabItems = 0, kSmeltTabHeroes = 1 };

class SmeltLayer : public BuildingPanel {
public:
    static constexpr float kRowPitch = 100.f;
    static constexpr int kMaterials = 5;
    static constexpr int kTagProductIcon = 10;
    static constexpr int kTagProductFrame = 11;

    static SmeltLayer* create() { return engine::createAutoreleased<SmeltLayer>(); }
    static SmeltLayer* layer();
    ~SmeltLayer() override;

    void setCurrTab(int tab);
    void refresh();
    void setSynthetic(int row, int recipeId);
    void setCurrMetarial(int k, int itemId, const std::string& text);

    void onClose();
    void onTable(engine::Node* sender);
    void onSynthetic();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;

    engine::Node* material(int k);
    engine::Node* row(int index);
    int rowCount() const { return static_cast<int>(recipes.size()); }

    int currentTab = kSmeltTabNone;
    int selectedRecipe = -1;
    int selectedRow = -1;
    int rememberedRow = -1;
    int shownMaterial = -1;
    std::vector<int> recipes;  // recipe id per row

    engine::Node *nodeTab = nullptr, *nodeSynthetic = nullptr, *btnSynthetic = nullptr, *svList = nullptr,
                 *nodeWarriorState = nullptr, *ttfWarriorStrength = nullptr, *ttfWarriorAttack = nullptr,
                 *ttfWarriorSpell = nullptr, *ttfWarriorDefense = nullptr, *ttfWarriorResistance = nullptr,
                 *ttfWarriorHit = nullptr, *ttfWarriorCrit = nullptr, *ttfWarriorDodge = nullptr,
                 *ttfWarriorSpeed = nullptr, *ttfSikllLevel = nullptr, *sprWarriorAttack = nullptr,
                 *sprWarriorSpell = nullptr, *sprWarriorDefense = nullptr, *sprWarriorResistance = nullptr,
                 *sprWarriorHit = nullptr, *sprWarriorCrit = nullptr, *sprWarriorDodge = nullptr,
                 *sprWarriorSpeed = nullptr, *sprWarriorSkill = nullptr, *nodeItem = nullptr,
                 *nodeSkillInfo = nullptr, *sprWPreview = nullptr;

    // min(value, cap) / cap for a positive value and cap, else 0.
    static float changeImageScale(float value, float cap);
    // The product power of a hero row, summed in single precision.
    static float heroPower(int quality, float health, float attack, float defense, float magic, float ductility,
                           float hit, float dodge, float crit);

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* content(int tab);
};
