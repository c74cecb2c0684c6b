#pragma once
// The request senders of the Gifts feature, which AppServer inherits; AppServerGifts.cpp
// defines them.

class GiftsRequests {
public:
    // ---- the gift claims and the welfare pages (AppServerGifts.cpp)
    virtual int sendGetFRchGift(int kind);
    virtual int sendGiftConsumeCheck();
    virtual int sendGetConsumeProfit(int tierId);
    virtual int sendCheckWelfareInfo();
    virtual int sendGetWelfareReward(int entryId);
    virtual int sendLoginGiftInfo();
    virtual int sendGetLoginGift(int activityId, int vipLevel);
    virtual int sendRegisterCheck();
    virtual int sendDoRegister();
    virtual int sendGetRegisterReward(int daysRequired);
    virtual int sendGiftPowerCheck();
    virtual int sendGiftPowerReward(int threshold);
    virtual int sendDailyRewardCheck();
    virtual int sendGetDailyRewardVip();
    virtual int sendGetDailyRewardLeague();
    virtual int sendGetDailyRewardGuanqia();
    virtual int sendGetDailyRewardMouthCard();
    virtual int sendMouthCardCheck();

    static GiftsRequests* get();

protected:
    virtual ~GiftsRequests() = default;
};
