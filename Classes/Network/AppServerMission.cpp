// Request senders of the task list and the VIP shop.
#include "Network/AppServerMission.h"
#include "Network/Outgoing.h"
#include "Protocol/Vip/VipMessages.h"

int MissionRequests::sendMissionCheck() {
    Outgoing<PacketMissionCheck, 21501> message;
    return message ? message.send() : 0;
}

// Three argument-free purchases share PacketVipShop and set no field on it, so the id alone says
// what is bought: 21402 here, 21403 in sendBuyBuilding and 21404 in sendAddWarriorSeat. Changing
// an id changes the purchase.
int MissionRequests::sendBuyTraining() {
    Outgoing<PacketVipShop, 21402> message;
    return message ? message.send() : 0;
}

int MissionRequests::sendBuyBuilding() {
    Outgoing<PacketVipShop, 21403> message;
    return message ? message.send() : 0;
}

int MissionRequests::sendVipCheck() {
    Outgoing<PacketVipCheck, 21401> message;
    return message ? message.send() : 0;
}

// The tab number is passed on as it is, so it must already be the value the shop request uses.
int MissionRequests::sendShopList(int shopTab) {
    Outgoing<PacketShopList, 22501> message;
    if (!message) return 0;
    message->shopTab = shopTab;
    return message.send();
}

int MissionRequests::sendAddWarriorSeat() {
    Outgoing<PacketVipShop, 21404> message;
    return message ? message.send() : 0;
}

// The VIP shop's stamina: 0 asks the price, 1 buys.
int MissionRequests::sendAddPower(int argument) {
    // The id comes from the message class's own constant, which keeps sender and class in step. It
    // is a template argument, so the constant must be known at compile time.
    Outgoing<PacketVipShop, PacketVipShop::kAddPowerId> message;
    if (!message) return 0;
    // Only this field separates a price query from a purchase, since both go out under the same
    // id: sendAddPower(0) asks and sendAddPower(1) buys.
    message->powerArgument = argument;
    return message.send();
}

int MissionRequests::sendGetTaskReward(int taskId) {
    Outgoing<PacketMissionReward, 21502> message;
    if (!message) return 0;
    message->taskId = taskId;
    return message.send();
}

int MissionRequests::sendDaylyMission() {
    Outgoing<PacketDaylyMission, 21503> message;
    return message ? message.send() : 0;
}

// Two ints in a fixed order: (12, 1) sets daylyId 12 and mode 1.
int MissionRequests::sendDaylyFinished(int daylyId, int mode) {
    Outgoing<PacketDaylyFinished, 21504> message;
    if (!message) return 0;
    message->daylyId = daylyId;
    message->mode = mode;
    return message.send();
}
