#pragma once
// The quarry's second panel: level, reiki output now and next, upgrade cost and time, the player's
// silver, refreshed every 0.2 s. Its upgrade button does nothing.
#include "System/Hometown/BuildingPanel.h"

class QuarryLayer : public BuildingPanel {
public:
    static QuarryLayer* create();
    static QuarryLayer* layer();
    static engine::Scene* scene();

    void upDateInfo(float elapsed);
    void onUpgrade() {}
    void onClose();

    engine::Node* ttfLevel = nullptr;
    engine::Node* ttfOutput = nullptr;
    engine::Node* ttfNowOp = nullptr;
    engine::Node* ttfNextOp = nullptr;
    engine::Node* ttfCostSilver = nullptr;
    engine::Node* ttfSilver = nullptr;
    engine::Node* ttfTime = nullptr;
    engine::Node* btnUpgrade = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;
};
