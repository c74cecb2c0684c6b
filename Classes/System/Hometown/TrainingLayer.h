#pragma once
// The training ground: the building page, and the normal and special training pages where a hero is
// chosen and trained for experience in a chosen mode.
#include <string>

#include "System/Hometown/BuildingPanel.h"

class TrainingLayer : public BuildingPanel {
public:
    static constexpr int kStatePage = 0;
    static constexpr int kHeroPages = 1;
    static constexpr int kNormalPage = 3;
    static constexpr int kSpecialPage = 4;
    static constexpr int kCostIcon = 101;
    static constexpr int kMaxShownSeconds = 86400;

    static TrainingLayer* create();
    static TrainingLayer* layer();
    ~TrainingLayer() override;

    // A normal mode's duration in seconds: hours x 3600 x (1 + n x 0.05), the factor narrowed to float
    // before the float product, truncated (saturating).
    static int trainingSeconds(int hours, int n);
    // Special mode 1's renown cost: heroTrainPrestige2 x (1 + m x 0.05) in double, truncated (saturating).
    static int specialCost(int prestige2, int m);
    // Experience of a normal mode: float(heroExp) x coefficient, truncated (saturating).
    static int modeExp(int heroExp, float coefficient);

    void updateStateInfo();
    // The level refresh after an upgrade.
    void updateLevelInfo();
    void updateModeInfo();
    void setCoolTime();
    void updateWarriorInfo();
    void updateSeatInfo();
    // Ends the shown training queue's cool-down.
    void cancelQueueInfo();
    int getCurrQueueId();
    void loadWarriorData();
    void updateInfo(int index);
    void updateTrainCoolTime(int index);
    void countDownTime(float elapsed);
    void setNextCoolTime();
    void setResource();

    void onState();
    void onTraining();
    void onSpecial();
    void onTrainingMode();
    void onSpecialMode();
    void onBeginTraining();
    void onBeginSpecial();
    void onTrainingSeat();
    void onUpgrade();
    void onClose();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int currentPage = 0;
    int heroCount = 0;
    int selectedIndex = 0;
    // The state tab's button is enabled while a hero page is shown.
    bool stateTabEnabled = true;

    engine::Node *sprHero = nullptr, *sprProfession = nullptr, *sprWarriorExp = nullptr, *ttfWarriorName = nullptr,
                 *ttfLevel = nullptr, *ttfWarriorExp = nullptr, *ttfTrainingTime = nullptr, *ttfEfficiencyExp = nullptr,
                 *ttfTrainingCost = nullptr, *ttfSeat = nullptr, *svWarriorList = nullptr, *btnTraining = nullptr,
                 *btnSpecial = nullptr, *ttfbuildLv = nullptr, *ttfcostSilver = nullptr, *ttfSilver = nullptr,
                 *ttfTime = nullptr, *btnState = nullptr, *btnNormalMode = nullptr, *btnSpecialMode = nullptr,
                 *btnAddSeat = nullptr, *nodeRes = nullptr, *ttfcurExp = nullptr, *ttfnextExp = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* heroCell(int index);
    void openHeroPage(int page, bool normal);
    void openChooser(bool normal);
    void showSeats();
};
