// Request senders of the gift panels and the welfare pages.
#include "Network/AppServerGifts.h"
#include "Network/Outgoing.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

int GiftsRequests::sendGetFRchGift(int kind) {
    Outgoing<PacketGiftGet, 21602> message;
    if (!message) return 0;
    message->kind = kind;
    return message.send();
}

int GiftsRequests::sendGiftConsumeCheck() { return Outgoing<PacketGiftConsumeInfo, 23507>().send(); }

int GiftsRequests::sendGetConsumeProfit(int tierId) {
    Outgoing<PacketGiftConsume, 23508> message;
    if (!message) return 0;
    message->tierId = tierId;
    return message.send();
}

int GiftsRequests::sendCheckWelfareInfo() { return Outgoing<PacketWelfareInfo, 23510>().send(); }

int GiftsRequests::sendGetWelfareReward(int entryId) {
    Outgoing<PacketWelfareReward, 23511> message;
    if (!message) return 0;
    message->entryId = entryId;
    return message.send();
}

int GiftsRequests::sendLoginGiftInfo() { return Outgoing<PacketLoginGift, 23520>().send(); }

int GiftsRequests::sendGetLoginGift(int activityId, int vipLevel) {
    Outgoing<PacketLoginGiftGet, 23521> message;
    if (!message) return 0;
    message->activityId = activityId;
    message->vipLevel = vipLevel;
    return message.send();
}

int GiftsRequests::sendRegisterCheck() { return Outgoing<PacketRegisterInfo, 23530>().send(); }

int GiftsRequests::sendDoRegister() { return Outgoing<PacketDoRegister, 23531>().send(); }

int GiftsRequests::sendGetRegisterReward(int daysRequired) {
    Outgoing<PacketRegisterReward, 23532> message;
    if (!message) return 0;
    message->daysRequired = daysRequired;
    return message.send();
}

int GiftsRequests::sendGiftPowerCheck() { return Outgoing<PacketGiftPowerInfo, 23540>().send(); }

int GiftsRequests::sendGiftPowerReward(int threshold) {
    Outgoing<PacketGiftPowerReward, 23541> message;
    if (!message) return 0;
    message->threshold = threshold;
    return message.send();
}

int GiftsRequests::sendDailyRewardCheck() { return Outgoing<PacketDailyRewardInfo, 23550>().send(); }

int GiftsRequests::sendGetDailyRewardVip() { return Outgoing<PacketDailyReward, 23551>().send(); }

int GiftsRequests::sendGetDailyRewardLeague() { return Outgoing<PacketDailyReward, 23552>().send(); }

int GiftsRequests::sendGetDailyRewardGuanqia() { return Outgoing<PacketDailyReward, 23553>().send(); }

int GiftsRequests::sendGetDailyRewardMouthCard() { return Outgoing<PacketDailyReward, 23554>().send(); }

int GiftsRequests::sendMouthCardCheck() { return Outgoing<PacketMouthCardInfo, 23560>().send(); }
