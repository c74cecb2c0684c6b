// Response handlers of the battle record: they fill the battle model and ask for the loading state.
#include "Network/AppClientBattle.h"
#include "Network/ResponseTable.h"
#include "Protocol/Battle/BattleMessages.h"
#include "System/Battle/Battle.h"

void registerBattleResponses(ResponseTable& t) {
    t.add<PacketPVESeat, 40401, &BattleResponses::onPVESeatResponse>();
    t.add<PacketPVESeat, 40501, &BattleResponses::onPVESeatResponse>();
    t.add<PacketPVESeat, 41305, &BattleResponses::onPVESeatResponse>();
    t.add<PacketPVEProcess, 40402, &BattleResponses::onPVEProcessResponse>();
    t.add<PacketPVEProcess, 40502, &BattleResponses::onPVEProcessResponse>();
    t.add<PacketPVEResult, 40403, &BattleResponses::onPVEResultResponse>();
}

namespace {

void copyFires(Battle& battle, const std::vector<S_BattleFire>& fires) {
    battle.initFireData(static_cast<int>(fires.size()));
    for (const S_BattleFire& fire : fires) battle.addFireData(fire);
}

}  // namespace

void BattleResponses::onPVESeatResponse(PacketPVESeat* m) {
    Battle* battle = Battle::getInstance();
    battle->rounds = m->rounds;
    battle->firstId = m->firstId;
    battle->secondId = m->secondId;
    battle->firstWon = m->firstWon ? 1 : 0;
    battle->awaitingRecord = true;
    // The own side goes on the left half: the second side when the own player fought as it (the
    // reader has already turned the fires' side flags to match).
    const bool ownIsSecond = m->seenFromSecond;
    const std::vector<S_BattleWarrior>& own = ownIsSecond ? m->secondSide : m->firstSide;
    const std::vector<S_BattleWarrior>& enemy = ownIsSecond ? m->firstSide : m->secondSide;
    battle->initWarrior(static_cast<int>(own.size()), static_cast<int>(enemy.size()));
    battle->ownName = ownIsSecond ? m->secondName : m->firstName;
    battle->enemyName = ownIsSecond ? m->firstName : m->secondName;
    battle->ownPower = ownIsSecond ? m->secondPower : m->firstPower;
    battle->enemyPower = ownIsSecond ? m->firstPower : m->secondPower;
    for (const S_BattleWarrior& w : own) battle->addWarrior(true, w);
    for (const S_BattleWarrior& w : enemy) battle->addWarrior(false, w);
    copyFires(*battle, m->fires);
    battle->changeState(kBattleStateLoading, nullptr);
}

void BattleResponses::onPVEProcessResponse(PacketPVEProcess* m) {
    Battle* battle = Battle::getInstance();
    copyFires(*battle, m->fires);
    battle->changeState(kBattleStateLoading, nullptr);
}

void BattleResponses::onPVEResultResponse(PacketPVEResult*) {}
