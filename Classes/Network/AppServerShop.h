#pragma once
// The request senders of the Shop feature, which AppServer inherits; AppServerShop.cpp
// defines them.

class ShopRequests {
public:
    // ---- recharge switch, shop purchase (entry, count, tab, price kind) and black-market rotation
    virtual int sendRechargeEnable();
    virtual int sendShopBuy(int entryId, int count, int shopTab, int priceKind);
    virtual int sendShopBlack();

    static ShopRequests* get();

protected:
    virtual ~ShopRequests() = default;
};
