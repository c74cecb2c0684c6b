#pragma once
// The alliance war's board of nine mines: names, owners (badge and name), the player's hero on his
// mine, troops and silver of the own alliance's mines, the roads leading on from the player's mine
// and the bobbing rally marker. It lives inside the war screen's scroll view and reads only the
// alliance model and the road table. A mine button sends the mine request; its reply opens the
// command panel.
//
// Children of the board: 1..9 the mine nodes, 11..19 their buttons (mine + 10). Children of a mine
// node by index: 0 the enemy mark, 1 owner badge, 2 owner name, 3 hero portrait, 4..count-5 the own
// alliance's decorations (5 troops, 7 silver bar, 10 silver), 11 and 12 shown only on the player's
// mine; by tag: 1 the rally flag, 2 the rally arrow.
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}  // namespace engine
class LeagueWarLayer;

class WarSvLayer : public BuildingPanel {
public:
    static constexpr int kMines = 9;
    static constexpr int kButtonOffset = 10;
    static constexpr int kTouchPriority = 2;
    static constexpr float kArrowRise = 8.f;
    static constexpr float kArrowTime = 0.3f;

    static WarSvLayer* create();
    static WarSvLayer* layer();
    static engine::Scene* scene();

    // Redraws every mine and the roads.
    void setMinesInfo();
    void showUpRoadPic();
    // Moves the rally marker to the mine; 0 or less only hides the old one.
    void setOrderEffect(int mine);
    // After a successful move: the board's view takes touches again and the board is asked anew.
    void updateMovedSuccess(int mine);
    // After a summon: the troops of the selected mine grow by the amount.
    void updateSummuAdded(int amount);
    // The war screen the board sits in, or null.
    LeagueWarLayer* getMainLayer();
    // A tap on mine n (1..9): the loading indicator, the pending mark, the button focus, the request.
    void switchMineFocus(int mine);
    void onMine(int mine);

    engine::Node* mineNode(int mine);
    engine::Node* mineButton(int mine);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int markedMine = 0;

    engine::Node* nodeName = nullptr;
    engine::Node* nodeRoad = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void drawMine(int mine);
};
