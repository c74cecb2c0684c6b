#pragma once
// The gem bag of the gem workshop: 90 cells of the player's gem bag, the gem tooltip, and in set mode
// the buttons that set the selected gem into the chosen piece of the shown hero or take gems out.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

class GemPacketLayer : public BuildingPanel {
public:
    static constexpr int kCells = 90;
    static constexpr int kPerRow = 6;
    static constexpr float kPitch = 80.f;
    static constexpr float kContentHeight = 1200.f;
    static constexpr float kSetModeShift = 100.f;
    static constexpr float kDoubleTapSeconds = 0.3f;

    static GemPacketLayer* create() { return engine::createAutoreleased<GemPacketLayer>(); }
    ~GemPacketLayer() override;

    void updatePackage();
    void updatePackage(int cell);
    void updateGemPackData();
    void switchPanel();
    void setCurrGridIndex(int cell);
    void setCurrWarrior(int heroId);
    void setCurrEqPart(int part);

    void onSet();
    void onRemove();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* cell(int index);
    void showTooltip(float dt);

    bool setMode = false;
    int heroId = -1;
    int part = 0;
    int currentCell = -1;
    bool doubleTapPending = false;
    int windowCell = -1;

    engine::Node *svList = nullptr, *btnSet = nullptr, *btnRemove = nullptr, *nodeCompare = nullptr,
                 *nodeItem = nullptr, *sprPIcon = nullptr, *ttfCostGold = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void buildGrid();
    void placeTop();
    void drawCell(engine::Node* c, int index);
    engine::Node* workshop();
};
