/*
 * Fills in the hooks of MinePage with the fixed values of one mine kind, and decides from a
 * place's ids whether it is taken and which tag its name gets.
 */
#pragma once
// One page of 16 silver mines ("SilverMine.ccbi", mine kind 2, game state 15).
#include "System/Area/MinePage.h"

class SilverMineLayer : public MinePage {
public:
    static constexpr const char* kLayoutFile = "SilverMine.ccbi";
    static constexpr const char* kLoaderName = "SilverMineLayer";

    static SilverMineLayer* create();
    static SilverMineLayer* layer();

    int mineKind() const override { return 2; }
    int gameState() const override;
    std::string freeFrame() const override { return "pic-mine03.png"; }
    std::string occupiedFrame() const override { return "pic-mine01.png"; }
    std::string occupiedSelectedFrame() const override { return "pic-mine02.png"; }
    // Ids from 1 up count as an occupant; 0 or a negative id leaves the place free.
    bool isOccupied(const S_MineInfoItem& place) const override { return place.occupantId > 0; }
    // Gives the id of the place, not of its occupant.
    int nameTagOf(const S_MineInfoItem& place) const override { return place.placeId; }
    int tipsNode() const override;
    int placeKind() const override { return 2; }
    std::vector<int> tutorialSteps() const override { return {242, 243}; }
};
