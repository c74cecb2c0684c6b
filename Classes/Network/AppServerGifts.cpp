// Request senders of the gift panels and the welfare pages.
#include "Network/AppServer.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

int AppServer::sendGetFRchGift(int kind) {
    Outgoing<PacketGiftGet, 21602> message;
    if (!message) return 0;
    message->kind = kind;
    return message.send(*this);
}

int AppServer::sendGiftConsumeCheck() {
    Outgoing<PacketGiftConsumeInfo, 23507> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetConsumeProfit(int tierId) {
    Outgoing<PacketGiftConsume, 23508> message;
    if (!message) return 0;
    message->tierId = tierId;
    return message.send(*this);
}

int AppServer::sendCheckWelfareInfo() {
    Outgoing<PacketWelfareInfo, 23510> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetWelfareReward(int entryId) {
    Outgoing<PacketWelfareReward, 23511> message;
    if (!message) return 0;
    message->entryId = entryId;
    return message.send(*this);
}

int AppServer::sendLoginGiftInfo() {
    Outgoing<PacketLoginGift, 23520> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetLoginGift(int activityId, int vipLevel) {
    Outgoing<PacketLoginGiftGet, 23521> message;
    if (!message) return 0;
    message->activityId = activityId;
    message->vipLevel = vipLevel;
    return message.send(*this);
}

int AppServer::sendRegisterCheck() {
    Outgoing<PacketRegisterInfo, 23530> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendDoRegister() {
    Outgoing<PacketDoRegister, 23531> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetRegisterReward(int daysRequired) {
    Outgoing<PacketRegisterReward, 23532> message;
    if (!message) return 0;
    message->daysRequired = daysRequired;
    return message.send(*this);
}

int AppServer::sendGiftPowerCheck() {
    Outgoing<PacketGiftPowerInfo, 23540> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGiftPowerReward(int threshold) {
    Outgoing<PacketGiftPowerReward, 23541> message;
    if (!message) return 0;
    message->threshold = threshold;
    return message.send(*this);
}

int AppServer::sendDailyRewardCheck() {
    Outgoing<PacketDailyRewardInfo, 23550> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetDailyRewardVip() {
    Outgoing<PacketDailyReward, 23551> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetDailyRewardLeague() {
    Outgoing<PacketDailyReward, 23552> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetDailyRewardGuanqia() {
    Outgoing<PacketDailyReward, 23553> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendGetDailyRewardMouthCard() {
    Outgoing<PacketDailyReward, 23554> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendMouthCardCheck() {
    Outgoing<PacketMouthCardInfo, 23560> message;
    return message ? message.send(*this) : 0;
}
