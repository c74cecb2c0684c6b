// Request senders of the invitation panel, the gift-code panels and the official activities.
#include "Network/AppServerPeriphery.h"
#include "Network/Outgoing.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

// The code is an int here, so a typed "0042" arrives as 42, whereas sendGetGiftCode takes a string
// and keeps leading zeros and letters. The two codes cannot be passed through the same type.
int PeripheryRequests::sendBindInvite(int code) {
    Outgoing<PacketBindInvite, 21608> message;
    if (!message) return 0;
    message->code = code;
    return message.send();
}

// Both arguments are ints: (88, 10) sets friendId 88 and level 10, and a swapped call would still
// compile.
int PeripheryRequests::sendBindGift(int friendId, int level) {
    Outgoing<PacketBindGift, 21610> message;
    if (!message) return 0;
    message->friendId = friendId;
    message->level = level;
    return message.send();
}

int PeripheryRequests::sendBindInfo() {
    Outgoing<PacketBindInfo, 21611> message;
    return message ? message.send() : 0;
}

// The text is copied as given, so spaces or letter case from an input box are kept unless the
// caller cleans them up first.
int PeripheryRequests::sendGetGiftCode(const std::string& code) {
    Outgoing<PacketGiftCodeGet, 21607> message;
    if (!message) return 0;
    message->code = code;
    return message.send();
}

// This query takes no argument, while sendGetActivityRecharge names one entry by id under 23505.
// The wonderful activities follow the same split, with 23502 for the query and 23506 for the
// single entry.
int PeripheryRequests::sendActivityRechargeCheck() {
    Outgoing<PacketActivityRechargeInfo, 23501> message;
    return message ? message.send() : 0;
}

int PeripheryRequests::sendActivityWonderfulCheck() {
    Outgoing<PacketActivityWonderfulInfo, 23502> message;
    return message ? message.send() : 0;
}

int PeripheryRequests::sendAnnouncementCheck() {
    Outgoing<PacketAnnouncementInfo, 23504> message;
    return message ? message.send() : 0;
}

int PeripheryRequests::sendGetActivityRecharge(int id) {
    Outgoing<PacketActivityRecharge, 23505> message;
    if (!message) return 0;
    message->id = id;
    return message.send();
}

int PeripheryRequests::sendGetActivityWonderful(int id) {
    Outgoing<PacketActivityWonderful, 23506> message;
    if (!message) return 0;
    message->id = id;
    return message.send();
}

