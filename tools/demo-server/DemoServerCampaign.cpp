#include "DemoServerCampaign.h"

#include <cstdio>
#include <string>

#include "DemoServerBattle.h"

namespace demo {

namespace {

// The int32 at index i of a request body; 0 past its end.
int32_t intAt(const std::vector<uint8_t>& body, size_t i) {
    if (body.size() < (i + 1) * 4) return 0;
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | body[i * 4 + static_cast<size_t>(b)];
    return static_cast<int32_t>(v);
}

void warrior(BodyWriter& b, int16_t seat, int32_t heroId, const std::string& name, int32_t hp) {
    b.i16(seat).i16(0).i32(heroId).str(name).i32(hp).i32(hp).i32(100).i32(5).f32(1.0f);
    for (int i = 0; i < 8; ++i) b.i32(10 + i);
    b.i32(800).i32(0).i32(1).i32(2);
}

// A one-round record: the own hero strikes the stage's guard once and wins.
BodyWriter stageRecord(int32_t playerId, const std::string& playerName, int32_t stage) {
    BodyWriter b;
    b.i32(playerId).i32(0).str(playerName).str("关卡" + std::to_string(stage)).i32(800).i32(300);
    b.i16(1);
    warrior(b, 1, 10004, "关羽", 500);
    b.i16(1);
    warrior(b, 1, 10007, "黄巾兵", 120);
    b.i16(1).i16(1);  // first side won, one round
    b.i16(1);         // one fire
    b.i16(1).i16(1).i16(1).i32(0).i32(500).i32(20).i16(0);
    b.i16(1).i16(0).i16(1).i16(1).i16(0).i32(0).i32(120).i32(0).i16(0);
    return b;
}

}  // namespace

bool answerCampaign(uint16_t id, const std::vector<uint8_t>& body, int32_t playerId, const std::string& playerName,
                    const CampaignReply& reply) {
    switch (id) {
    case 22401: {  // the stage's strategy replays: one
        const int32_t stage = intAt(body, 1);
        BodyWriter b;
        b.i32(stage).i32(1);
        b.i32(7001).str("演示攻略").i32(3).i32(stage);
        b.i32(0).str("").i32(0).i32(0);
        b.i32(0).str("").i32(0).i32(0);
        reply(42401, b);
        return true;
    }
    case 21003: {  // the stage battle: the record, then the results
        const int32_t stage = intAt(body, 1);
        std::printf("demo-server: stage battle %d\n", stage);
        std::fflush(stdout);
        reply(40401, stageRecord(playerId, playerName, stage));
        replySampleBattleResults(reply);
        return true;
    }
    case 21006: {  // a mop-up: the results of every chosen run at once
        const int32_t stage = intAt(body, 1);
        int32_t runs = intAt(body, 2);
        if (runs <= 0 || runs > 150) runs = 5;
        BodyWriter b;
        b.i32(runs).i32(1).i32(stage).i32(0).i32(0).i32(0).i32(0);
        for (int32_t s = 1; s <= runs; ++s) b.i32(s).i32(1).i32(100001).i32(1);
        reply(41012, b);
        return true;
    }
    case 22402:  // a strategy replay: the stage's record
        reply(40401, stageRecord(playerId, playerName, intAt(body, 1)));
        return true;
    default:
        return false;
    }
}

}  // namespace demo
