// Request senders of the gift panels and the welfare pages.
#include "Network/AppServerGifts.h"
#include "Network/Outgoing.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

// The kind selects the gift; HomeRequests::sendGiftCheck sends a field of the same name with the
// neighbouring id 21601.
int GiftsRequests::sendGetFRchGift(int kind) {
    Outgoing<PacketGiftGet, 21602> message;
    if (!message) return 0;
    message->kind = kind;
    return message.send();
}

// Asks without naming a tier; sendGetConsumeProfit, with the next id, then claims one tier by its
// id.
int GiftsRequests::sendGiftConsumeCheck() {
    Outgoing<PacketGiftConsumeInfo, 23507> message;
    return message ? message.send() : 0;
}

int GiftsRequests::sendGetConsumeProfit(int tierId) {
    Outgoing<PacketGiftConsume, 23508> message;
    if (!message) return 0;
    message->tierId = tierId;
    return message.send();
}

int GiftsRequests::sendCheckWelfareInfo() {
    Outgoing<PacketWelfareInfo, 23510> message;
    return message ? message.send() : 0;
}

// Claims one entry of the welfare page. The id goes out unchecked by this method, so the caller
// supplies one the server knows.
int GiftsRequests::sendGetWelfareReward(int entryId) {
    Outgoing<PacketWelfareReward, 23511> message;
    if (!message) return 0;
    message->entryId = entryId;
    return message.send();
}

int GiftsRequests::sendLoginGiftInfo() {
    Outgoing<PacketLoginGift, 23520> message;
    return message ? message.send() : 0;
}

// Needs the VIP level beside the activity id; both are ints, activity first.
int GiftsRequests::sendGetLoginGift(int activityId, int vipLevel) {
    Outgoing<PacketLoginGiftGet, 23521> message;
    if (!message) return 0;
    message->activityId = activityId;
    message->vipLevel = vipLevel;
    return message.send();
}

int GiftsRequests::sendRegisterCheck() {
    Outgoing<PacketRegisterInfo, 23530> message;
    return message ? message.send() : 0;
}

int GiftsRequests::sendDoRegister() {
    Outgoing<PacketDoRegister, 23531> message;
    return message ? message.send() : 0;
}

// The reward is named by its number of days, not by its position in a list: the one for 7 days is
// asked for with 7.
int GiftsRequests::sendGetRegisterReward(int daysRequired) {
    Outgoing<PacketRegisterReward, 23532> message;
    if (!message) return 0;
    message->daysRequired = daysRequired;
    return message.send();
}

int GiftsRequests::sendGiftPowerCheck() {
    Outgoing<PacketGiftPowerInfo, 23540> message;
    return message ? message.send() : 0;
}

// As with the register rewards, the threshold value itself names the reward, so pass that value
// and not a row index.
int GiftsRequests::sendGiftPowerReward(int threshold) {
    Outgoing<PacketGiftPowerReward, 23541> message;
    if (!message) return 0;
    message->threshold = threshold;
    return message.send();
}

int GiftsRequests::sendDailyRewardCheck() {
    Outgoing<PacketDailyRewardInfo, 23550> message;
    return message ? message.send() : 0;
}

// Four daily claims share the type PacketDailyReward and have no fields to fill, so the id alone
// tells them apart: 23551 here, then 23552, 23553 and 23554. Code that looks only at the packet
// type cannot tell which reward was claimed, and an exchanged id would claim another one.
int GiftsRequests::sendGetDailyRewardVip() {
    Outgoing<PacketDailyReward, 23551> message;
    return message ? message.send() : 0;
}

int GiftsRequests::sendGetDailyRewardLeague() {
    Outgoing<PacketDailyReward, 23552> message;
    return message ? message.send() : 0;
}

int GiftsRequests::sendGetDailyRewardGuanqia() {
    Outgoing<PacketDailyReward, 23553> message;
    return message ? message.send() : 0;
}

// The last of the four claims that share PacketDailyReward; the matching query,
// sendMouthCardCheck, has a packet type of its own.
int GiftsRequests::sendGetDailyRewardMouthCard() {
    Outgoing<PacketDailyReward, 23554> message;
    return message ? message.send() : 0;
}

int GiftsRequests::sendMouthCardCheck() {
    Outgoing<PacketMouthCardInfo, 23560> message;
    return message ? message.send() : 0;
}
