#include "System/Campaign/MFBSet.h"

MFBSet* MFBSet::layer() { return engine::createAutoreleased<MFBSet>(); }

void MFBSet::setInvite(bool inviteMode, int dungeon, int team) {
    invite = inviteMode;
    dungeonId = dungeon;
    teamId = team;
    calls.push_back("setInvite");
}

void MFBSet::updateWarrior(int page) { calls.push_back("updateWarrior " + std::to_string(page)); }
