#include "DemoCity.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "DemoProtocol.h"
#include "DemoRequests.h"
#include "Protocol/Building/BuildingMessages.h"

namespace demo {
namespace {

// Building kind by build id - 1 (the world boss and the underground city have none).
constexpr int32_t kTypes[24] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0};

int32_t readInt(const std::vector<uint8_t>& body, size_t at) {
    if (body.size() < at + 4) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(body[at + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(v);
}

bool isSite(int32_t buildId) { return buildId >= 1 && buildId <= 24; }

BodyWriter levyPage(int32_t ownerId) {
    BodyWriter b;
    b.i32(ownerId).i32(1200).i32(80).i32(150).i32(2).i32(10).i32(600).i32(5).i32(0).i32(30);
    return b;
}

}  // namespace

// The shipped sample tables describe three levels of each building (five of the city hall): the city
// hall stands at 3, the rest at 1, so that each panel shows its next level and an upgrade finds one.
int32_t cityLevel(int32_t buildId) { return isSite(buildId) ? (buildId == 1 ? 3 : 1) : 0; }

// The market's price in silver per reiki, its site and the levy's silver per gold.
constexpr float kMarketPrice = 1.5f;
constexpr int32_t kMarketSite = 15;
constexpr int32_t kSilverPerGold = 100;

// Upgrades cost 100 silver and take 60 s per level of the building.
constexpr int32_t kSilverPerLevel = 100;
constexpr int32_t kSecondsPerLevel = 60;

void answerBuildingList(DemoCall& call) {
    BodyWriter b;
    b.i32(call.account.roleId).i32(S_DemoAccount::kSites);
    for (int32_t site = 1; site <= S_DemoAccount::kSites; ++site) {
        const bool occupied = site == kCityOccupiedHouse;
        b.i32(site).i32(kTypes[site - 1]).i32(call.account.buildingLevel(site)).i32(occupied ? 1 : 0)
            .i32(occupied ? kCityOccupiedSeconds : 0).i32(occupied ? 500 : 0).str(occupied ? "山贼王" : "")
            .i32(occupied ? 12 : 0).i32(0);
    }
    call.reply(40101, b);
}

void answerBuildingCheck(DemoCall& call) {
    const int32_t buildId = call.intAt(4);
    const int32_t level = call.account.buildingLevel(buildId);
    if (level == 0) return call.refuse(kErrorBadParameter);
    call.reply(40102, BodyWriter().i32(call.account.roleId).i32(buildId).i32(0).i32(level)
                          .i32(level * kSilverPerLevel).i32(level * kSecondsPerLevel).i32(0).str("").i32(0));
}

// An upgrade spends the silver the building check named and raises the level by one.
void answerBuildingUpgrade(DemoCall& call) {
    const int32_t buildId = call.intAt(4);
    const int32_t level = call.account.buildingLevel(buildId);
    if (level == 0) return call.refuse(kErrorBadParameter);
    const int32_t cost = level * kSilverPerLevel;
    if (call.account.silver < cost) return call.refuse(kErrorNotEnoughSilver, "银币不足");
    call.account.silver -= cost;
    const int32_t next = ++call.account.buildingLevels[static_cast<size_t>(buildId - 1)];
    call.reply(40107, BodyWriter().i32(call.account.roleId).i32(buildId).i32(next).i32(next * kSilverPerLevel)
                          .i32(next * kSecondsPerLevel));
    call.pushFigures();
}

// A market trade (20110): 0 buys reiki with silver at the market's price, 2 sells reiki for silver, 1
// buys reiki at the black market (silver per reiki: the market's level). The reply names the purse.
void answerMarketTrade(DemoCall& call) {
    S_DemoAccount& a = call.account;
    PacketBMBusiness trade;
    trade.init();
    trade.ownerId = call.intAt(0);
    if (call.body.size() < 10) return call.refuse(kErrorBadParameter);
    trade.action = static_cast<int16_t>(call.body[4] | (call.body[5] << 8));
    const int32_t amount = call.intAt(6);
    if (amount <= 0 || amount > 1000000) return call.refuse(kErrorBadParameter);
    const int32_t silver = trade.action == 1 ? amount * std::max(a.buildingLevel(kMarketSite), 1)
                                             : static_cast<int32_t>(amount * kMarketPrice + 0.5f);
    if (trade.action == 2) {
        if (a.reikiStock < amount) return call.refuse(kErrorBadParameter, "灵气不足");
        a.reikiStock -= amount;
        a.silver += silver;
    } else {
        if (a.silver < silver) return call.refuse(kErrorNotEnoughSilver, "银币不足");
        a.silver -= silver;
        a.reikiStock += amount;
    }
    a.marketTraded += amount;
    trade.amount = a.marketTraded;
    trade.silver = a.silver;
    trade.reiki = a.reikiStock;
    call.reply(40110, replyBody(trade));
}

// The cool-down queues (20114): the building queue busy until its cool-down is bought off.
void answerQueueList(DemoCall& call) {
    const int32_t busy = call.account.buildingQueueSeconds > 0 ? 1 : 0;
    PacketGetArray queues;
    queues.init();
    queues.buildingQueueFigure = 2;
    queues.trainingQueueFigure = 1;
    queues.queues = {{1, 2, busy, busy ? kCityBusyQueueCost : 0, call.account.buildingQueueSeconds}, {2, 7, 0, 0, 0}};
    queues.count = static_cast<int32_t>(queues.queues.size());
    call.reply(40115, replyBody(queues));
}

// Buying off a queue's cool-down (20115) spends its gold; a free queue costs nothing.
void answerQueueClear(DemoCall& call) {
    S_DemoAccount& a = call.account;
    if (call.intAt(0) == 1 && a.buildingQueueSeconds > 0) {
        if (a.gold < kCityBusyQueueCost) return call.refuse(kErrorNotEnoughGold);
        a.gold -= kCityBusyQueueCost;
        a.buildingQueueSeconds = 0;
    }
    call.reply(40116, BodyWriter());
    call.pushFigures();
}

// Silver bought with gold (20118) at the levy's rate.
void answerBuySilver(DemoCall& call) {
    S_DemoAccount& a = call.account;
    const int32_t gold = call.intAt(0);
    if (gold <= 0 || gold > 100000) return call.refuse(kErrorBadParameter);
    if (a.gold < gold) return call.refuse(kErrorNotEnoughGold);
    a.gold -= gold;
    a.silver += gold * kSilverPerGold;
    PacketBuySilver bought;
    bought.init();
    bought.silver = a.silver;
    call.reply(40119, replyBody(bought));
    call.pushFigures();
}

// The income waiting in the houses (20119).
void answerHouseIncomeList(DemoCall& call) {
    PacketHouseEarnList list;
    list.init();
    list.entries.clear();
    for (int32_t slot = 0; slot < PacketHouseEarn::kSlots; ++slot)
        if (const int32_t silver = call.account.houseIncome[static_cast<size_t>(slot)]; silver > 0)
            list.entries.push_back({PacketHouseEarn::kFirstHouse + slot, silver, 0});
    list.count = static_cast<int32_t>(list.entries.size());
    call.reply(40120, replyBody(list));
}

// One house's income (20120) goes into the purse and the house is empty; another house answers 0.
void answerHouseIncome(DemoCall& call) {
    const int32_t house = call.intAt(0);
    if (!PacketHouseEarn::isHouse(house)) return call.refuse(kErrorBadParameter);
    PacketHouseEarn earned;
    earned.init();
    earned.slot = house - PacketHouseEarn::kFirstHouse;
    int32_t& waiting = call.account.houseIncome[static_cast<size_t>(earned.slot)];
    earned.collected[static_cast<size_t>(earned.slot)] = waiting;
    call.account.silver += waiting;
    waiting = 0;
    call.reply(40121, replyBody(earned));
    if (earned.collected[static_cast<size_t>(earned.slot)] > 0) call.pushFigures();
}

bool answerCity(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, int32_t ownerId,
                std::vector<std::vector<uint8_t>>& out) {
    auto reply = [&](uint16_t replyId, const BodyWriter& b) { out.push_back(encodeFrame(replyId, b.bytes(), handle)); };
    switch (id) {
    case 20103:
    case 20104:
        reply(static_cast<uint16_t>(id + 20000), levyPage(ownerId));
        return true;
    case 20105:
        reply(40105, BodyWriter().i32(0).i32(1).i32(100));
        return true;
    case 20106:
        reply(40106, BodyWriter().i32(0).i32(3600).i32(1));
        return true;
    case 20108:
        reply(40108, BodyWriter().i32(0).i32(0).i32(3).i32(100));
        return true;
    case 20109:
        reply(40109, BodyWriter().i32(ownerId).f32(kMarketPrice).i32(200).i32(300));
        return true;
    case 20111:  // two technologies, no study running
        reply(40111, BodyWriter().i32(0).u8(2).i32(1).i32(3).i32(0).i32(2).i32(1).i32(0));
        return true;
    case 20112:
        reply(40112, BodyWriter().i32(readInt(body, 0)).i32(4).i32(0).i32(0).i32(0).i32(0));
        return true;
    case 20113:  // the ransom is paid
        reply(40113, BodyWriter());
        return true;
    case 20117:
        reply(40118, BodyWriter().i32(kSilverPerGold));
        return true;
    default:
        return false;
    }
}

}  // namespace demo
