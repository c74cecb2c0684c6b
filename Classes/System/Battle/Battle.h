#pragma once
// The battle record and its playback state, and the battle-result info.
//
// `BattleBase` stores one record: both sides' fighters and the ordered fires. `Battle` adds the
// playback settings and drives the battle's screens through `changeState`. Records arrive from the
// record messages as whole records and are copied, so what the model holds stays valid while the
// shared message object reads the next record.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Protocol/Battle/BattleData.h"
#include "Protocol/Campaign/CampaignData.h"
#include "System/Player/ModelSingleton.h"

class BattleScene;

enum E_BattleState {
    kBattleStateLeave = 0,
    kBattleStateTestPicker = 1,
    kBattleStateLoading = 2,
    kBattleStateScene = 3,
    kBattleStateStory = 4,
    kBattleStateFight = 5,
    kBattleStateIdle = 6,
    kBattleStateResult = 7,
    kBattleStateClose = 8,
};

enum E_BattleType {
    kBattleTypeReplay = 0,
    kBattleTypeCampaign = 1,
    kBattleTypeAgainst = 2,
    kBattleTypeSpirit = 3,
    kBattleTypeMine = 4,
    kBattleTypeSFB = 5,
    kBattleTypeMFB = 6,
    kBattleTypeLeagueWar = 8,
    kBattleTypeArena = 9,
    kBattleTypeWorldBoss = 10,
    kBattleTypeUgCity = 11,
};

inline constexpr const char* kDefaultBattleMusic = "sound_10008.mp3";
// The stage a fresh record names: the demonstration stage, whose row every battle without a stage
// of its own loads.
inline constexpr int32_t kDefaultBattleStage = 1;

class BattleBase {
public:
    BattleBase() = default;
    virtual ~BattleBase() = default;

    virtual bool init();
    // The built-in demonstration battle (a negative stage id selects it).
    virtual void initOffline();
    // Empty fighter arrays for exactly that many fighters; counts, HP totals and powers 0.
    virtual void initWarrior(int ownCapacity, int enemyCapacity);
    // Copies a fighter into the side's next slot and adds its HP to both of the side's totals.
    // Refused (and logged) beyond the side's capacity or nine a side.
    virtual bool addWarrior(bool ownSide, const S_BattleWarrior& warrior);
    virtual bool addWarrior(bool ownSide, short heroId, short level, int hp, int maxHp, short anger, short skillId,
                            short seat);
    // An empty fire array for that many fires.
    virtual void initFireData(int count);
    // Appends a fire; refused (and logged) beyond `initFireData`'s count.
    virtual bool addFireData(const S_BattleFire& fire);
    // One target, or with a negative target seat every fighter of the target side (its capacity,
    // at most 18).
    virtual bool addFireData(bool ownSide, int hp, short seat, bool unused1, short skillId, bool targetSide,
                             short targetSeat, bool marked, bool dodged, bool critical, int targetHp, int damage,
                             short anger, short unused2, short unused3);
    // Count targets from the arrays: a negative count is 0, above 18 is 18.
    virtual bool addFireData(bool ownSide, int hp, short seat, bool unused1, short skillId, short count,
                             const bool* targetSides, const short* targetSeats, const bool* marked,
                             const bool* dodged, const bool* critical, const int* targetHp, const int* damage,
                             const short* anger, const short* unused2, const short* unused3);
    // A copy of the fire at the fire index; an empty fire past the end.
    virtual S_BattleFire currFireData() const;
    virtual void changeState(E_BattleState state, BattleScene* scene) = 0;
    virtual bool nextFire() = 0;
    virtual void reset();

    int32_t stageId = kDefaultBattleStage;
    std::vector<S_BattleWarrior> ownWarriors;
    std::vector<S_BattleWarrior> enemyWarriors;
    int16_t rounds = 0;
    int16_t ownCapacity = 0;
    uint16_t ownCount = 0;
    int16_t enemyCapacity = 0;
    uint16_t enemyCount = 0;
    std::vector<S_BattleFire> fires;  // room for fireCapacity fires
    int32_t fireCapacity = 0;
    uint16_t fireCount = 0;
    E_BattleState state = kBattleStateLeave;
    uint16_t fireIndex = 0;
    std::string storyFile;
    int16_t storyBefore = -1, storyDuring = -1, storyAfter = -1;
    uint8_t firstWon = 0;  // 1 when the record's first fighter list won
    int32_t battleType = kBattleTypeReplay;
    int32_t firstId = 0;
    int32_t secondId = 0;
    std::string battleMusic = kDefaultBattleMusic;
    std::string storyMusic;
    int32_t ownHealth = 0, ownMaxHealth = 0, enemyHealth = 0, enemyMaxHealth = 0;
    int32_t ownPower = 0, enemyPower = 0;
    std::string ownName, enemyName;
    bool replay = false;
    bool observe = false;

private:
    bool appendFire(S_BattleFire&& fire);
};

class Battle : public BattleBase, public ModelSingleton<Battle> {
public:
    Battle() = default;
    ~Battle() override = default;
    bool init() override;
    void changeState(E_BattleState state, BattleScene* scene) override;
    bool nextFire() override;
    // The result flag, inverted when the own player fought as the second side.
    virtual bool isBattleWin() const;
    // The stage whose row the loading reads: the stage a campaign or elite stage set for itself;
    // the demonstration stage for the built-in battle (a negative stage) and for every other kind,
    // which sets no stage, so that the stage of an earlier battle does not decide this one.
    int32_t loadingStage() const;

    std::set<std::string> requiredFiles;  // must be in the writable directory before the battle
    std::set<std::string> loadedDescriptions;  // animation descriptions loaded for this battle
    float nextFireDelay = 0.1f;
    bool resultInfoReceived = false;
    std::string background;       // frame name; empty: the elite dungeon's first background
    std::string backgroundSheet;
    int32_t playbackSpeed = 1;    // the speed the player last chose
    // A record is being played (set by the record handlers), or awaited (set by the battle starters).
    bool awaitingRecord = false;

private:
    void switchScene(E_BattleState state);
};

// The spoils of an attack on a player (or a mine).
struct S_AgainstRes {
    int32_t buildingId = 0;   // occupied building, 0 none
    int32_t skillBookId = 0;
    int32_t pieceKind = 0;    // 1, 2, 3; 0 none
    int32_t silver = 0;
    int32_t exploit = 0;
    int32_t itemId = 0;
    int32_t itemCount = 0;
    int32_t value = 0;        // the attack reply's sixth int, kept
};

class BattleLBInfo : public ModelSingleton<BattleLBInfo> {
public:
    BattleLBInfo() = default;
    virtual ~BattleLBInfo() = default;
    virtual bool init() { return true; }
    // Empties the result; the spoils kind and block stay.
    void reset();

    std::map<int32_t, S_BattleHeroInfo> heroResults;  // hero id -> experience change
    std::map<int32_t, int32_t> items;                 // item id -> count
    // Pre-battle snapshot: hero id -> (level, experience, next-level experience).
    std::map<int32_t, std::array<int32_t, 3>> heroSnapshot;
    int32_t firstFigure = 1;
    int32_t resultBlockKind = 0;  // 0 campaign, 1 player battle, 2 mine or spirit battle
    int32_t resultKind = 0;
    int32_t rewardIndex = -1;     // chest id, -1 when none
    int32_t resultFigures[4] = {0, 0, 0, 0};
    int32_t pictureIndex = 0;     // win grade 0..3
    int32_t firstStrength = 0;
    int32_t secondStrength = 0;
    int32_t ownStrength = 0;      // shown own power
    int32_t enemyStrength = 0;    // shown enemy power
    int32_t mineBeaten = 0;
    std::string mineDefender;
    // The outcome of the last attack or mine fight and its second value.
    int32_t outcome = 0;
    int32_t outcomeValue = 0;
    int32_t pendingClearReward = -1;  // campaign id, -1 when none
    // A reward was lost to a full package while the battle loaded; the result screen reports it.
    bool packageFull = false;
    std::string text;
    S_AgainstRes againstRes;
};
