/*
 * Writes the arena's sample figures by hand, field by field. Group names go into a framed push,
 * and the ranking goes out through the caller's callback; other ids return false with nothing
 * sent.
 */
#include "DemoArena.h"

namespace demo {

std::vector<uint8_t> arenaGroupsFrame(uint16_t handle) {
    BodyWriter body;
    body.i32(2).i32(kDemoArenaGroup).str("青铜组").i32(kDemoArenaGroup + 1).str("白银组");
    return encodeFrame(43006, body.bytes(), handle);
}

bool answerArena(uint16_t id, const std::vector<uint8_t>&, const ArenaReply& reply) {
    switch (id) {
    case 23002: {  // the group's ranking: three players
        BodyWriter w;
        w.i32(kDemoArenaGroup).i32(3);
        w.i32(1).str("演示甲").i32(1200).i32(2).str("演示乙").i32(1000).i32(3).str("演示玩家").i32(860);
        reply(43003, w);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
