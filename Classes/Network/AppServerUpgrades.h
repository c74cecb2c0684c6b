#pragma once
// The request senders of the Upgrades feature, which AppServer inherits; AppServerUpgrades.cpp
// defines them.

class UpgradesRequests {
public:
    // ---- magic stones, smelting and gems
    virtual int sendMagicStoneOutput();
    virtual int sendMagicStoneCall(int summoner);
    virtual int sendMagicStonePickup(int cell);
    virtual int sendMagicStoneSell(int cell, int source);
    virtual int sendMagicStonePackage(int place);
    virtual int sendMagicStoneEquip(int fromPlace, int fromCell, int toPlace, int toCell);
    // The count is cut to 6 (-1 stays: fuse all, no cells); only that many cells are read.
    virtual int sendMagicStoneFusion(int count, int mainCell, const int* cells);
    virtual int sendSmelt(int recipeId);
    virtual int sendProcessGem(int gemId, int mode);
    virtual int sendSettingGem(int gemId, int heroId, int part);
    virtual int sendRemoveGem(int heroId, int part);

    static UpgradesRequests* get();

protected:
    virtual ~UpgradesRequests() = default;
};
