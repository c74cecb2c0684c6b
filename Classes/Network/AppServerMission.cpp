// Request senders of the task list and the VIP shop.
#include "Network/AppServerMission.h"
#include "Network/Outgoing.h"
#include "Protocol/Vip/VipMessages.h"

int MissionRequests::sendMissionCheck() { return Outgoing<PacketMissionCheck, 21501>().send(); }

int MissionRequests::sendBuyTraining() { return Outgoing<PacketVipShop, 21402>().send(); }

int MissionRequests::sendBuyBuilding() { return Outgoing<PacketVipShop, 21403>().send(); }

int MissionRequests::sendVipCheck() { return Outgoing<PacketVipCheck, 21401>().send(); }

int MissionRequests::sendShopList(int shopTab) {
    Outgoing<PacketShopList, 22501> message;
    if (!message) return 0;
    message->shopTab = shopTab;
    return message.send();
}

int MissionRequests::sendAddWarriorSeat() { return Outgoing<PacketVipShop, 21404>().send(); }

int MissionRequests::sendAddPower(int argument) {
    Outgoing<PacketVipShop, PacketVipShop::kAddPowerId> message;
    if (!message) return 0;
    message->powerArgument = argument;
    return message.send();
}

int MissionRequests::sendGetTaskReward(int taskId) {
    Outgoing<PacketMissionReward, 21502> message;
    if (!message) return 0;
    message->taskId = taskId;
    return message.send();
}

int MissionRequests::sendDaylyMission() { return Outgoing<PacketDaylyMission, 21503>().send(); }

int MissionRequests::sendDaylyFinished(int daylyId, int mode) {
    Outgoing<PacketDaylyFinished, 21504> message;
    if (!message) return 0;
    message->daylyId = daylyId;
    message->mode = mode;
    return message.send();
}
