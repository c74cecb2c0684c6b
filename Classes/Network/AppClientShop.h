#pragma once
// The reply handlers of the Shop feature, which AppClient inherits; AppClientShop.cpp defines
// them and lists their rows.

class PacketRecharge;
class PacketShopBlack;
class PacketShopBuy;
class PacketShopList;
class PacketVipCheck;
class PacketVipLvNeed;

class ShopResponses {
public:
    // ---- the VIP check, the VIP-level refusal, the recharge switch and the shop
    virtual void onVipCheckResponse(PacketVipCheck* message);
    virtual void onVipLvNeedResponse(PacketVipLvNeed* message);
    virtual void onRechargeEnableResponse(PacketRecharge* message);
    virtual void onShopListResponse(PacketShopList* message);
    virtual void onShopBuyResponse(PacketShopBuy* message);
    virtual void onShopBlackResponse(PacketShopBlack* message);

protected:
    virtual ~ShopResponses() = default;
};
