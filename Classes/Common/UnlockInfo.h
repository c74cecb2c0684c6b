#pragma once
// The queue of unlock notices (a hero, a military rank, a building, a function or an elite-dungeon
// campaign became available). Screens show them one per checkForUnlock at calm moments: a campaign
// notice as a green floating tip, every other one in the unlock notice panel (tag 1069). Function
// buttons stay hidden while their notice waits.
#include <cstdint>
#include <deque>

#include "System/Player/ModelSingleton.h"

enum E_UnlockType {
    kUnlockWarrior = 0,
    kUnlockRank = 1,
    kUnlockBuilding = 2,
    kUnlockFunction = 3,
    kUnlockCampaign = 4,
};

struct S_UnlockData {
    E_UnlockType kind = kUnlockWarrior;
    int32_t id = 0;
};

class UnlockInfo : public ModelSingleton<UnlockInfo> {
public:
    UnlockInfo() = default;
    virtual ~UnlockInfo() = default;
    virtual bool init();

    // Frees every queued notice; campaign id and level 0.
    void resetData();
    // Queue a notice; with `show` the first queued one is shown at once.
    void unlockWarrior(int32_t heroId, bool show);
    void unlockRank(int32_t rank, bool show);
    void unlockBuilding(int32_t buildId, bool show);
    void unlockFunction(int32_t functionId, bool show);
    // An elite-dungeon campaign: id 0 asks for the mode text.
    void unlockCampaign(int32_t id, int32_t campaignId, int32_t level, bool show);
    // Shows the first queued notice and drops it from the queue. Without a screen to show it on, a
    // panel notice stays queued.
    void checkForUnlock(float delay);
    // Whether a notice of this kind and id is still queued.
    bool isWaitForUnlock(int kind, int32_t id) const;

    std::deque<S_UnlockData> notices;
    int32_t campaignId = 0;
    int32_t campaignLevel = 0;

private:
    void queue(E_UnlockType kind, int32_t id, bool show);
};
