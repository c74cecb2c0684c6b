#pragma once
// The reply handlers of the Periphery feature, which AppClient inherits; AppClientPeriphery.cpp defines
// them and lists their rows.

class PacketActivityRecharge;
class PacketActivityRechargeInfo;
class PacketActivityWonderful;
class PacketActivityWonderfulInfo;
class PacketAnnouncementInfo;
class PacketBindGift;
class PacketBindInfo;
class PacketBindInvite;
class PacketBindList;
class PacketGiftCode;
class PacketGiftCodeGet;
class PacketVipShop;

class PeripheryResponses {
public:
    // ---- the player's heroes and the hero screen
    // The stamina purchase: the offer (asked with step 0) or the purchase done.
    virtual void onVipAddStrengthResponse(PacketVipShop* message);

    // ---- the invitation panel
    virtual void onBindInviteResponse(PacketBindInvite* message);
    virtual void onBindListResponse(PacketBindList* message);
    virtual void onBindGiftResponse(PacketBindGift* message);
    virtual void onBindInfoResponse(PacketBindInfo* message);

    // ---- the official activities and the gift codes
    virtual void onActivityRechargeCheckResponse(PacketActivityRechargeInfo* message);
    virtual void onActivityWonderfulCheckResponse(PacketActivityWonderfulInfo* message);
    virtual void onAnnouncementInfoResponse(PacketAnnouncementInfo* message);
    virtual void onActivityRechargeResponse(PacketActivityRecharge* message);
    virtual void onActivityWonderfulResponse(PacketActivityWonderful* message);
    virtual void onGiftCodeCheckResponse(PacketGiftCode* message);
    virtual void onGiftCodeRewardResponse(PacketGiftCodeGet* message);

protected:
    virtual ~PeripheryResponses() = default;
};

// What the server-error reaction tells the periphery panels.

// A refused claim or bag take: whoever queued it forgets its oldest waiting one of that request.
void dropRefusedClaim(int failedRequestId);
