#include "DemoServerDungeon.h"

#include <iterator>

namespace demo {

namespace {

// The shipped team-dungeon table: dungeon 1 open, dungeon 2 closed.
constexpr int32_t kDungeons[][2] = {{1, 1}, {2, 0}};

}  // namespace

bool answerDungeon(uint16_t id, const std::vector<uint8_t>&, const DungeonReply& reply) {
    switch (id) {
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
