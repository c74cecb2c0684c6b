#include "DemoCity.h"

#include <cstdio>
#include <string>

#include "DemoRequests.h"

namespace demo {
namespace {

// Building kind by build id - 1 (the world boss and the underground city have none).
constexpr int32_t kTypes[24] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0};
// Income waiting in three free houses: (build id, silver).
constexpr int32_t kIncome[3][2] = {{2, 120}, {3, 80}, {5, 60}};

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
        reply(40109, BodyWriter().i32(ownerId).f32(1.5f).i32(200).i32(300));
        return true;
    case 20110:
        reply(40110, BodyWriter().i32(ownerId).i32(readInt(body, 6)).i32(10000).i32(50));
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
    case 20115:  // the queue is cleared
        reply(40116, BodyWriter());
        return true;
    case 20114:  // two queues, the building queue busy
        reply(40115, BodyWriter().i32(2).i32(1).i32(2).i32(1).i32(2).i32(1).i32(kCityBusyQueueCost).i32(300)
                         .i32(2).i32(7).i32(0).i32(0).i32(0));
        return true;
    case 20117:
        reply(40118, BodyWriter().i32(100));
        return true;
    case 20118:
        reply(40119, BodyWriter().i32(20000 + readInt(body, 0) * 100).i32(0));
        return true;
    case 20119: {
        BodyWriter b;
        b.i32(3);
        for (const auto& [house, silver] : kIncome) b.i32(house).i32(silver);
        reply(40120, b);
        return true;
    }
    case 20120: {  // one house's income: what waits there, else nothing
        const int32_t house = readInt(body, 0);
        int32_t silver = 0;
        for (const auto& [h, s] : kIncome)
            if (h == house) silver = s;
        reply(40121, BodyWriter().i32(silver));
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
