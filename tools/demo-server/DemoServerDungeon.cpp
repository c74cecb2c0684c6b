#include "DemoServerDungeon.h"

#include <iterator>

namespace demo {

namespace {

// The shipped elite table has one stage per campaign (campaign c: stage 1000 + c): campaign 1
// cleared, 2 and 3 open, 4 open with its stage still locked.
struct SampleElite {
    int32_t id;
    int32_t state;
    int32_t stageState;
};
constexpr SampleElite kElite[] = {{1, 1, 2}, {2, 1, 1}, {3, 1, 1}, {4, 1, 0}};

// The shipped team-dungeon table: dungeon 1 open, dungeon 2 closed.
constexpr int32_t kDungeons[][2] = {{1, 1}, {2, 0}};

}  // namespace

bool answerDungeon(uint16_t id, const std::vector<uint8_t>&, const DungeonReply& reply) {
    switch (id) {
    case 22205: {  // every elite campaign with its stages
        BodyWriter b;
        b.i32(static_cast<int32_t>(std::size(kElite)));
        for (const SampleElite& c : kElite) b.i32(c.id).i32(c.state).i32(1).i32(1000 + c.id).i32(c.stageState);
        reply(42206, b);
        return true;
    }
    case 22001: {  // the team dungeons: two counts shown, one unused, then the dungeons
        BodyWriter b;
        b.i32(1).i32(3).i32(0).i32(static_cast<int32_t>(std::size(kDungeons)));
        for (const auto& d : kDungeons) b.i32(d[0]).i32(d[1]).i32(0);
        reply(42001, b);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
