#pragma once
// The battle record and its playback state, and the battle-result info.
#include <cstdint>
#include <map>
#include <string>

#include "Protocol/Campaign/CampaignData.h"
#include "System/Player/ModelSingleton.h"

// The battle's playback state; only the states other parts test so far.
enum E_BattleState {
    kBattleStateNone = 0,
    kBattleStateLoading = 2,
};

// Where a battle returns; only the kinds other parts set so far.
enum E_BattleType {
    kBattleTypeReplay = 0,  // a stored battle: back to the home town
};

class Battle : public ModelSingleton<Battle> {
public:
    Battle() = default;
    virtual ~Battle() = default;
    virtual bool init() { return true; }

    int32_t battleType = 0;
    E_BattleState state = kBattleStateNone;
    bool replay = false;
    // Set by the battle starters before they request a battle record.
    bool awaitingRecord = false;
    int32_t playbackSpeed = 1;  // the chosen playback speed
    int32_t ownCount = 0;
    int32_t enemyCount = 0;
    int32_t fireCount = 0;
    int32_t ownHealth = 0, ownMaxHealth = 0, enemyHealth = 0, enemyMaxHealth = 0;
    std::string battleMusic;
    std::string background;
};

class BattleLBInfo : public ModelSingleton<BattleLBInfo> {
public:
    BattleLBInfo() = default;
    virtual ~BattleLBInfo() = default;
    virtual bool init() { return true; }

    std::map<int32_t, S_BattleHeroInfo> heroResults;  // hero id -> experience change
    std::map<int32_t, int32_t> items;                 // item id -> count
    int32_t firstFigure = 1;
    int32_t resultBlockKind = 0;  // 0 campaign, 1 player battle, 2 mine or spirit battle
    int32_t resultKind = 0;
    int32_t rewardIndex = -1;     // none
    int32_t resultFigures[4] = {0, 0, 0, 0};
    int32_t pictureIndex = 0;
    int32_t firstStrength = 0;
    int32_t secondStrength = 0;
    int32_t ownStrength = 0;
    int32_t pendingClearReward = -1;  // campaign id, -1 when none
    // A reward was lost to a full package while the battle loaded; the result screen reports it.
    bool packageFull = false;
    std::string text;
};
