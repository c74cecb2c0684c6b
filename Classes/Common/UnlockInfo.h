#pragma once
// The queue of unlock notices (a building, a function, a military rank or a hero became available),
// shown one after the other by the unlock notice layer.
#include <cstdint>
#include <deque>
#include <vector>

#include "System/Player/ModelSingleton.h"

enum E_UnlockType {
    kUnlockWarrior = 0,
    kUnlockRank = 1,
    kUnlockBuilding = 2,
    kUnlockFunction = 3,
    kUnlockCampaign = 4,
};

struct S_UnlockNotice {
    E_UnlockType kind = kUnlockBuilding;
    int32_t id = 0;
};

class UnlockInfo : public ModelSingleton<UnlockInfo> {
public:
    UnlockInfo() = default;
    virtual ~UnlockInfo() = default;
    virtual bool init();

    // Frees every queued notice and clears the stored campaign pair.
    void resetData();
    // Queue a notice. Showing one at once (now true) is the unlock notice layer's part; until that
    // layer exists the notice is queued and remembered as the one to show.
    void unlockBuilding(int32_t buildId, bool now);
    void unlockFunction(int32_t functionId, bool now);
    void unlockRank(int32_t rank, bool now);
    void unlockWarrior(int32_t heroId, bool now);
    // Shows the first queued notice, if any (the unlock notice layer's part; until it exists the
    // calls are recorded).
    void checkForUnlock(int32_t delay);
    std::vector<int32_t> unlockChecks;
    // First form: an elite campaign opened by a stage update; remembers the campaign and stage pair
    // (the notice's showing comes with the unlock notice layer).
    void unlockCampaign(int32_t kind, int32_t campaign, int32_t stage, bool now);
    int32_t campaignKind = -1;
    int unlockCampaignCalls = 0;

    // Whether a notice of this kind and id is still queued (its button stays hidden until it shows).
    bool isWaitForUnlock(int kind, int32_t id) const;

    std::deque<S_UnlockNotice> notices;
    int32_t campaignFirst = 0;
    int32_t campaignSecond = 0;
    bool showPending = false;

private:
    void queue(E_UnlockType kind, int32_t id, bool now);
};
