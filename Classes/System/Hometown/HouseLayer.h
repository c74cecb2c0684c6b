#pragma once
// The house panel: the house's level, its stored and maximum output, the upgrade cost and time,
// the player's silver, and the upgrade request.
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagHouseLayer = 1040;

class HouseLayer : public BuildingPanel {
public:
    static HouseLayer* create();
    static HouseLayer* layer();
    static engine::Scene* scene();

    // Refills the labels and pulses the level.
    void upDateInfo(float elapsed);
    void onUpgrade();
    void onClose();
    void updateSilverCoin();

    engine::Node* ttfLevel = nullptr;
    engine::Node* ttfcurOutput = nullptr;
    engine::Node* ttfnowOutput = nullptr;
    engine::Node* ttfnextOutput = nullptr;
    engine::Node* ttfcostSilver = nullptr;
    engine::Node* ttfSilver = nullptr;
    engine::Node* ttfTime = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // False when nothing was written (no next row, a missing label).
    bool fillLabels();
};
