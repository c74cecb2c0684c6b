/*
 * Supplies the fixed values with which the shared MinePage code sets up, draws and opens a page of
 * medicine fields.
 */
#pragma once
// One page of 16 medicine fields ("MedicineTian.ccbi", mine kind 3, game state 16).
#include "System/Area/MinePage.h"

class MedicineTianLayer : public MinePage {
public:
    static constexpr const char* kLayoutFile = "MedicineTian.ccbi";
    static constexpr const char* kLoaderName = "MedicineTianLayer";

    static MedicineTianLayer* create();
    static MedicineTianLayer* layer();

    int mineKind() const override { return 3; }
    int gameState() const override;
    std::string freeFrame() const override { return "pic-field03.png"; }
    std::string occupiedFrame() const override { return "pic-field01.png"; }
    std::string occupiedSelectedFrame() const override { return "pic-field02.png"; }
    bool isOccupied(const S_MineInfoItem& place) const override { return place.occupantId != 0; }
    // Becomes the tag of the slot's name label, which MinePage::onMineInfo reads back as the
    // pop-up's target id.
    int nameTagOf(const S_MineInfoItem& place) const override { return place.occupantId; }
    int tipsNode() const override;
    int placeKind() const override { return 3; }
    // With a single entry MinePage checks just this step; a second entry would be passed to the
    // tutorial check as well.
    std::vector<int> tutorialSteps() const override { return {243}; }
};
