#pragma once
// The request senders of the Package feature, which AppServer inherits; AppServerPackage.cpp
// defines them.

class PackageRequests {
public:
    // ---- the inventory: sell, use (one or several) on the current hero, expand, tidy, equip best
    virtual int sendSaleItem(int slot, int itemId, int count);
    virtual int sendUseItem(int slot, int itemId, int heroId);
    virtual int sendUseItemWithNum(int slot, int itemId, int heroId, int count);
    virtual int sendAddPack();
    virtual int sendQuickEquip(int heroId);
    virtual int sendPackReform();

    static PackageRequests* get();

protected:
    virtual ~PackageRequests() = default;
};
