#include "Protocol/Battle/BattleMessages.h"

#include "System/Player/Player.h"

namespace {

constexpr size_t kRecordFireRoom = 120;
constexpr size_t kProcessFireRoom = 200;

}  // namespace

bool PacketPVESeat::init() {
    firstSide.reserve(kSideSeatRoom);
    fires.reserve(kRecordFireRoom);
    return Message::init();
}

int PacketPVESeat::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // Side flags are made to mean "the own (left) half": a record fought by the own player as its
    // second side has every flag inverted.
    seenFromSecond = secondId == Player::getInstance()->playerId;
    if (seenFromSecond) {
        for (S_BattleFire& fire : fires) {
            fire.ownSide = !fire.ownSide;
            for (S_FireTarget& target : fire.targets) target.ownSide = !target.ownSide;
        }
    }
    return consumed;
}

bool PacketPVEProcess::init() {
    fires.reserve(kProcessFireRoom);
    return Message::init();
}
