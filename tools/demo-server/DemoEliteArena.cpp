#include "DemoEliteArena.h"

#include <cstdio>
#include <string>

#include "DemoServerBattle.h"

namespace demo {
namespace {

// Logs the battle, then answers with the sample record under `recordId` and its results.
void replyBattle(const char* what, uint16_t recordId, int32_t roleId, const char* roleName, const EliteArenaReply& reply) {
    std::printf("demo-server: %s\n", what);
    std::fflush(stdout);
    BodyWriter record;
    writeSampleBattleRecord(record, roleId, roleName);
    reply(recordId, record);
    replySampleBattleResults(reply);
}

}  // namespace

bool answerEliteArena(uint16_t id, const std::vector<uint8_t>& body, int32_t roleId, const char* roleName,
                      const EliteArenaReply& reply) {
    switch (id) {
    case 22203:  // the elite stage battle: the record, then the results
        replyBattle(("elite stage battle " + std::to_string(requestInt(body, 1))).c_str(), 40401, roleId, roleName,
                    reply);
        return true;
    case 23003:  // the arena challenge: the record against the matched player, then the results
        replyBattle("arena challenge", 40501, roleId, roleName, reply);
        return true;
    default:
        return false;
    }
}

}  // namespace demo
