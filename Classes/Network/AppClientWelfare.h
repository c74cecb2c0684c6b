/*
 * Gives AppClient the welfare handlers as a base class, while the table rows in the source file
 * decide which reply number reaches which of them. Handlers come mostly in pairs, one that opens
 * or refills a page and one that marks a claim on it. Packets are declared by name only, so a
 * change to the message header does not reach the users of this one.
 */
#pragma once
// The reply handlers of the Welfare feature, which AppClient inherits; AppClientWelfare.cpp defines
// them and lists their rows.

class PacketDailyReward;
class PacketDailyRewardInfo;
class PacketDoRegister;
class PacketGetMouthCard;
class PacketGiftConsume;
class PacketGiftConsumeInfo;
class PacketGiftPowerInfo;
class PacketGiftPowerReward;
class PacketLoginGift;
class PacketLoginGiftGet;
class PacketMouthCardInfo;
class PacketRegisterInfo;
class PacketRegisterReward;
class PacketWelfareInfo;
class PacketWelfareReward;

class WelfareResponses {
public:
    // ---- the welfare pages (AppClientWelfare.cpp)
    virtual void onGiftConsumeInfoResponse(PacketGiftConsumeInfo* message);
    // Besides marking the claim, this handler passes the page a new record list.
    virtual void onGetGiftConsumeResponse(PacketGiftConsume* message);
    virtual void onWelfareInfoResponse(PacketWelfareInfo* message);
    virtual void onWelfareRewardResponse(PacketWelfareReward* message);
    virtual void onLoginGiftInfoResponse(PacketLoginGift* message);
    virtual void onLoginGiftRewardResponse(PacketLoginGiftGet* message);
    virtual void onRegisterInfoResponse(PacketRegisterInfo* message);
    virtual void onDoRegisterResponse(PacketDoRegister* message);
    virtual void onGetRegisterRewardResponse(PacketRegisterReward* message);
    virtual void onGiftPowerInfoResponse(PacketGiftPowerInfo* message);
    virtual void onGetGiftPowerResponse(PacketGiftPowerReward* message);
    virtual void onDailyRewardResponse(PacketDailyRewardInfo* message);
    // Serves four reply numbers, so a change here affects all of them.
    virtual void onGetDailyRewardResponse(PacketDailyReward* message);
    virtual void onMouthCardResponse(PacketMouthCardInfo* message);
    virtual void onGetMouthCardResponse(PacketGetMouthCard* message);

protected:
    // Protected, so the object is destroyed as the derived class and not through this base from
    // outside.
    virtual ~WelfareResponses() = default;
};
