#pragma once
// The laboratory: the building page (level, upgrade cost and time, prestige and silver, upgrade) and
// the technology page (the list of the player's technologies, the selected one's figures, the
// remaining study time counting down, the research request).
#include "System/Hometown/BuildingPanel.h"

class LabInfo;

inline constexpr int kTagLabLayer = 1033;

class LabLayer : public BuildingPanel {
public:
    static LabLayer* create();
    static LabLayer* layer();
    static engine::Scene* scene();
    ~LabLayer() override;

    void onClose();
    void onUpgrade();
    void onState();
    void onLab();
    void onResearch();
    void upDateInfo(float elapsed);
    void updateLevelInfo();
    void setScrollView(LabInfo* model);
    void setTechPanel(int row);
    void setResInfo();
    void countDownTime(float elapsed);
    void updateSilverCoin();
    // The study time shown for a next level's cooling time: the stored time while k is below 1.
    static int studyTime(int storedSeconds, int coolingTime, int factor);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int selectedRow = 0;

    engine::Node *ttfTechName = nullptr, *ttfLevel = nullptr, *ttfcostSilver = nullptr, *ttfTime = nullptr,
                 *ttfSilver = nullptr, *sprTech = nullptr, *ttfneedLv = nullptr, *ttfneedPres = nullptr,
                 *ttfneedTime = nullptr, *ttfDescript = nullptr, *ttftotalTime = nullptr, *svSience = nullptr,
                 *sprSience = nullptr, *ttfTechLv = nullptr, *nodeRes = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* listContainer();
};
