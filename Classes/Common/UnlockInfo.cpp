#include "Common/UnlockInfo.h"

bool UnlockInfo::init() {
    resetData();
    return true;
}

void UnlockInfo::resetData() {
    notices.clear();
    campaignFirst = campaignSecond = 0;
    showPending = false;
    unlockChecks.clear();
}

void UnlockInfo::queue(E_UnlockType kind, int32_t id, bool now) {
    notices.push_back({kind, id});
    if (now) showPending = true;
}

void UnlockInfo::unlockBuilding(int32_t buildId, bool now) { queue(kUnlockBuilding, buildId, now); }
void UnlockInfo::unlockFunction(int32_t functionId, bool now) { queue(kUnlockFunction, functionId, now); }
void UnlockInfo::unlockRank(int32_t rank, bool now) { queue(kUnlockRank, rank, now); }
void UnlockInfo::unlockWarrior(int32_t heroId, bool now) { queue(kUnlockWarrior, heroId, now); }
void UnlockInfo::checkForUnlock(int32_t delay) { unlockChecks.push_back(delay); }

void UnlockInfo::unlockCampaign(int32_t kind, int32_t campaign, int32_t stage, bool) {
    campaignKind = kind;
    campaignFirst = campaign;
    campaignSecond = stage;
    ++unlockCampaignCalls;
}

bool UnlockInfo::isWaitForUnlock(int kind, int32_t id) const {
    for (const S_UnlockNotice& n : notices)
        if (n.kind == kind && n.id == id) return true;
    return false;
}
