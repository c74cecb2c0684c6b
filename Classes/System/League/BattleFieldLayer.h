#pragma once
// The battlefield of one war mine: the battles fought on it (each can be played back) and the
// armies stationed there, with the summon button when the player stands on the mine. Both lists
// come 20 entries a page and are paged by dragging past their ends. The page counters count from 0;
// the requests carry counter + 1, as the first request of the check command asks for page 1.
#include <string>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}  // namespace engine

inline constexpr int kTagBattleFieldLayer = 1104;

class BattleFieldLayer : public BuildingPanel {
public:
    static constexpr int kPageSize = 20;
    static constexpr float kBattleRow = 156.f;
    static constexpr float kArmyRow = 72.f;
    static constexpr float kDragMargin = 10.f;
    static constexpr int kTouchPriority = 2;
    static constexpr int kPlayTag = 100;

    static BattleFieldLayer* create();
    static BattleFieldLayer* layer();
    static engine::Scene* scene();

    void loadSrollView();
    void loadSvArmy();
    void updateHuanArmy();
    // Plays back the battle with that id (nothing when the list has none).
    void playTheBattle(int battleId);

    void onClose();
    void onBattle();
    void onArmy();
    void onSummu();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int battlePage = 0;
    int armyPage = 0;
    bool battlePageWanted = false;
    bool armyPageWanted = false;

    engine::Node* nodeBattle = nullptr;
    engine::Node* nodeArmy = nullptr;
    engine::Node* svBattle = nullptr;
    engine::Node* svArmy = nullptr;
    engine::Node* btnBattle = nullptr;
    engine::Node* btnArmy = nullptr;
    engine::Node* btnSummu = nullptr;
    engine::Node* ttfArmyCount = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // One side of a battle row: badge (child 1) and three labels (2, 3, 4).
    static void fillSide(engine::Node* side, int badgeLevel, const std::string& a, const std::string& b,
                         const std::string& c);
    // Whether the next or the previous page may be asked for, given the list's position.
    void pageChances(engine::Node* view, int page, int total, bool& next, bool& previous);
};
