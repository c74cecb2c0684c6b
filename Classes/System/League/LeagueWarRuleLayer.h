#pragma once
// The alliance war's rules: the silver yield of small, middle and big mines (figures from the
// server) and the scrolling rule text of the rules table, opened by the war screen's help button.
#include "System/Hometown/BuildingPanel.h"

class LeagueWarRuleLayer : public BuildingPanel {
public:
    static constexpr float kMeasureSize = 24.f;
    static constexpr float kTextSize = 20.f;
    static constexpr float kSlideInTime = 0.4f;  // the slide-in's four steps together

    static LeagueWarRuleLayer* create();
    static LeagueWarRuleLayer* layer();
    static engine::Scene* scene();

    // Slides in and then lays out the rule text; sliding out removes the panel.
    void display(bool show) override;
    // The three figures, in the order small, middle, big.
    void setSilverFigures(int small, int middle, int big);
    void showRuleText();
    void onClose();

    engine::Node* smallMineSilverLabel = nullptr;
    engine::Node* midMineSilverLabel = nullptr;
    engine::Node* bigMineSilverLabel = nullptr;
    engine::Node* sprContent = nullptr;
    engine::Node* svDes = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;
};
