#pragma once
// The hero screen's inventory tab ("option-warrior3.ccbi").
//
// First form: the action button the hero body retitles, the touch registration the screen switches,
// and the refreshes it asks for (recorded); the grid comes with the inventory's own work.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

class PackageLayer : public BuildingPanel {
public:
    static PackageLayer* create();
    ~PackageLayer() override;

    void updatePackage();
    void setCurrGridIndex(int index);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    int currGridIndex = -1;
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;

    engine::Node* btnUse = nullptr;

protected:
    std::vector<Member> members() override { return {{"btnUse", &btnUse}}; }
    std::vector<std::pair<const char*, Selector>> selectors() override { return {}; }
};
