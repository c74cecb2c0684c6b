/*
 * Stores a battle record and drives the screens that play it. A record is built by sizing the
 * sides with initWarrior and the fire list with initFireData, then adding fighters and fires,
 * which are refused beyond those sizes. Playback reads currFireData and steps with nextFire, both
 * working on the shared fireIndex. Battle::changeState is the one place here that moves between
 * screens: it records the new state, adjusts music, touches and frame rate, and then swaps the
 * scene or adds a layer to the current one.
 */
#include "System/Battle/Battle.h"

#include <algorithm>
#include <utility>

#include "Network/AppConnect.h"
#include "Platform/PlatformServices.h"
#include "Process/TransitionScene.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Battle/BattleScenes.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// Seconds per frame: 1 / 0.042 gives about 24 frames a second.
constexpr double kFrameInterval = 0.042;
constexpr int kStoryZ = 1;
constexpr int kStoryTag = 1003;
// Far above the story layer's 1, so the result covers it.
constexpr int kResultZ = 50;
constexpr int kResultTag = 1004;

}  // namespace

// ---- the record store ----

bool BattleBase::init() {
    state = kBattleStateLeave;
    stageId = kDefaultBattleStage;
    storyFile.clear();
    storyBefore = storyDuring = storyAfter = -1;
    fireIndex = 0;
    battleType = kBattleTypeReplay;
    ownWarriors.clear();
    enemyWarriors.clear();
    fires.clear();
    ownCapacity = ownCount = enemyCapacity = enemyCount = 0;
    fireCapacity = 0;
    fireCount = 0;
    rounds = 0;
    firstWon = 0;
    firstId = secondId = 0;
    battleMusic = kDefaultBattleMusic;
    storyMusic.clear();
    ownHealth = ownMaxHealth = enemyHealth = enemyMaxHealth = 0;
    ownPower = enemyPower = 0;
    ownName.clear();
    enemyName.clear();
    replay = observe = false;
    return true;
}

void BattleBase::reset() {
    // Lighter than init: the fighters, the fire list, stageId and battleType stay. With fireCount
    // at 0, currFireData returns an empty fire even though the list still holds entries.
    state = kBattleStateLeave;
    storyFile.clear();
    storyBefore = storyDuring = storyAfter = -1;
    fireIndex = 0;
    fireCount = 0;
    firstId = secondId = 0;
    battleMusic = kDefaultBattleMusic;
    storyMusic.clear();
    replay = observe = false;
}

void BattleBase::initWarrior(int own, int enemy) {
    // Negative sizes become 0 first, as the cast to size_t below would turn them into huge ones.
    own = std::max(own, 0);
    enemy = std::max(enemy, 0);
    // The slots are created up front with default fighters; addWarrior then overwrites them in
    // order, and unfilled ones keep the defaults.
    ownWarriors.assign(static_cast<size_t>(own), S_BattleWarrior{});
    enemyWarriors.assign(static_cast<size_t>(enemy), S_BattleWarrior{});
    ownCapacity = static_cast<int16_t>(std::min(own, 0x7fff));
    enemyCapacity = static_cast<int16_t>(std::min(enemy, 0x7fff));
    ownCount = enemyCount = 0;
    ownHealth = ownMaxHealth = enemyHealth = enemyMaxHealth = 0;
    ownPower = enemyPower = 0;
}

bool BattleBase::addWarrior(bool ownSide, const S_BattleWarrior& warrior) {
    std::vector<S_BattleWarrior>& side = ownSide ? ownWarriors : enemyWarriors;
    uint16_t& count = ownSide ? ownCount : enemyCount;
    // Two limits apply: the size given to initWarrior and the fixed room for seats. A side sized
    // for 12 still refuses its tenth fighter.
    if (count >= side.size() || count >= kSideSeatRoom) {
        engine::log("Battle: fighter %d refused, the %s side is full (%u)", warrior.heroId, ownSide ? "own" : "enemy",
                    static_cast<unsigned>(count));
        return false;
    }
    side[count++] = warrior;
    // The fighters' figures come from the server: the side's sums stop at the int limits.
    int32_t& health = ownSide ? ownHealth : enemyHealth;
    int32_t& most = ownSide ? ownMaxHealth : enemyMaxHealth;
    health = saturatingAdd(health, warrior.hp);
    // The fighter's maxHp is not used here: one with hp 1500 and maxHp 2000 adds 1500 to both
    // totals.
    most = saturatingAdd(most, warrior.hp);
    return true;
}

bool BattleBase::addWarrior(bool ownSide, short heroId, short level, int hp, int maxHp, short anger, short skillId,
                            short seat) {
    S_BattleWarrior w;
    w.heroId = heroId;
    w.level = level;
    w.hp = hp;
    w.maxHp = maxHp;
    w.anger = anger;
    w.skillId = skillId;
    w.seat = seat;
    return addWarrior(ownSide, w);
}

void BattleBase::initFireData(int count) {
    fires.clear();
    fires.reserve(static_cast<size_t>(std::max(count, 0)));
    // A count of 0 or less leaves no room, so each later fire is refused.
    fireCapacity = std::max(count, 0);
    fireCount = 0;
}

bool BattleBase::appendFire(S_BattleFire&& fire) {
    // The second test keeps the 16-bit fireCount from wrapping to 0 after 65535 fires.
    if (static_cast<int32_t>(fireCount) >= fireCapacity || fireCount == 0xffff) {
        engine::log("Battle: fire %u refused, the record holds %d", static_cast<unsigned>(fireCount) + 1,
                    fireCapacity);
        return false;
    }
    // Overlong lists are cut, not refused: the first entries stay and the rest are dropped, for
    // the fire's own buffs and for those of each target kept.
    if (fire.targets.size() > kFireTargetRoom) fire.targets.resize(kFireTargetRoom);
    if (fire.buffs.size() > kFireBuffRoom) fire.buffs.resize(kFireBuffRoom);
    for (S_FireTarget& t : fire.targets)
        if (t.buffs.size() > kFireBuffRoom) t.buffs.resize(kFireBuffRoom);
    fires.push_back(std::move(fire));
    ++fireCount;
    return true;
}

bool BattleBase::addFireData(const S_BattleFire& fire) { return appendFire(S_BattleFire(fire)); }

bool BattleBase::addFireData(bool ownSide, int hp, short seat, bool, short skillId, bool targetSide, short targetSeat,
                             bool marked, bool dodged, bool critical, int targetHp, int damage, short anger, short,
                             short) {
    S_BattleFire fire;
    fire.ownSide = ownSide;
    fire.hp = hp;
    fire.seat = seat;
    fire.skillId = skillId;
    S_FireTarget target;
    target.ownSide = targetSide;
    target.marked = marked;
    target.dodged = dodged;
    target.critical = critical;
    target.hp = targetHp;
    target.damage = damage;
    target.anger = anger;
    // A seat of 0 or more names one target. A negative seat copies the same hp, damage and flags
    // to each fighter slot of the target side.
    if (targetSeat >= 0) {
        target.seat = targetSeat;
        fire.targets.push_back(target);
    } else {
        const std::vector<S_BattleWarrior>& side = targetSide ? ownWarriors : enemyWarriors;
        // Goes by the slots created in initWarrior, not by the number filled, so the fighters
        // should be added before such a fire.
        const size_t n = std::min(side.size(), kFireTargetRoom);
        for (size_t i = 0; i < n; ++i) {
            target.seat = side[i].seat;
            fire.targets.push_back(target);
        }
    }
    return appendFire(std::move(fire));
}

bool BattleBase::addFireData(bool ownSide, int hp, short seat, bool, short skillId, short count,
                             const bool* targetSides, const short* targetSeats, const bool* marked, const bool* dodged,
                             const bool* critical, const int* targetHp, const int* damage, const short* anger,
                             const short*, const short*) {
    S_BattleFire fire;
    fire.ownSide = ownSide;
    fire.hp = hp;
    fire.seat = seat;
    fire.skillId = skillId;
    // Clamps before any array is read: -1 gives 0 targets and 20 gives 18. The arrays must hold at
    // least that many entries.
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), kFireTargetRoom);
    fire.targets.resize(n);
    for (size_t i = 0; i < n; ++i) {
        S_FireTarget& t = fire.targets[i];
        t.ownSide = targetSides[i];
        t.seat = targetSeats[i];
        t.marked = marked[i];
        t.dodged = dodged[i];
        t.critical = critical[i];
        t.hp = targetHp[i];
        t.damage = damage[i];
        t.anger = anger[i];
    }
    return appendFire(std::move(fire));
}

S_BattleFire BattleBase::currFireData() const {
    // Tested against both the counter and the list, since reset sets the counter to 0 without
    // emptying the list.
    if (fireIndex >= fireCount || fireIndex >= fires.size()) return S_BattleFire{};
    return fires[fireIndex];
}

void BattleBase::initOffline() {
    // The sizes match the four fighters added next, three own and one enemy; one more on either
    // side would be refused.
    initWarrior(3, 1);
    addWarrior(true, 10017, 10, 2000, 2000, 0, 0, 2);
    addWarrior(true, 10002, 10, 2000, 2000, 0, 0, 1);
    addWarrior(true, 10004, 10, 2000, 2000, 0, 0, 5);
    addWarrior(false, 10007, 10, 2000, 2000, 0, 0, 5);
    struct Step {
        bool own;
        short seat;
        short skill;
        bool targetOwn;
        short targetSeat;  // -1: every fighter of the side
        bool critical;
        short anger;
    };
    static const Step kSteps[10] = {
        {true, 2, 1, true, 2, true, 10},    {false, 5, 1, true, -1, false, 10}, {false, 5, 1, true, -1, false, 0},
        {true, 5, 1, true, 5, true, 10},    {false, 5, 1, true, -1, false, 0},  {true, 5, 1, false, 5, false, 0},
        {false, 5, 1, true, -1, false, 10}, {false, 5, 1, true, -1, false, 0},  {true, 5, -1, false, 5, false, 10},
        {false, 5, 1, true, -1, false, 10},
    };
    // Room for exactly the ten steps above. A step with target seat -1 becomes a fire with three
    // targets, on own seats 2, 1 and 5.
    initFireData(10);
    for (const Step& s : kSteps)
        addFireData(s.own, 2000, s.seat, false, s.skill, s.targetOwn, s.targetSeat, false, false, s.critical, 2000, 0,
                    s.anger, 0, 0);
    storyFile.clear();
    storyBefore = storyDuring = storyAfter = -1;
}

// ---- the playback model ----

bool Battle::init() {
    requiredFiles.clear();
    loadedDescriptions.clear();
    nextFireDelay = 0.1f;
    resultInfoReceived = false;
    background.clear();
    backgroundSheet.clear();
    playbackSpeed = 1;
    // The base part is reset last and its result is returned; awaitingRecord is not touched by
    // either part.
    return BattleBase::init();
}

bool Battle::nextFire() {
    // Steps first and tests afterwards: with 3 fires, calls from index 0 return true, true, false.
    // The index then stands at 3, where currFireData gives an empty fire.
    ++fireIndex;
    return fireIndex < fireCount;
}

int32_t Battle::loadingStage() const {
    const bool ownStage = battleType == kBattleTypeCampaign || battleType == kBattleTypeSFB;
    return ownStage && stageId >= 0 ? stageId : kDefaultBattleStage;
}

bool Battle::isBattleWin() const {
    const bool won = firstWon != 0;
    // firstWon speaks for the first side. If it is 1 and the player's id is secondId, the player
    // lost; if it is 0, the same player won.
    return secondId == Player::getInstance()->playerId ? !won : won;
}

void Battle::switchScene(E_BattleState s) {
    // Processing is halted around the scene change and resumed at the end, also when no scene was
    // chosen.
    AppConnect::stopProcess();
    engine::Scene* next = nullptr;
    switch (s) {
        case kBattleStateLeave:
        case kBattleStateClose: next = TransitionScene::scene(); break;
        case kBattleStateTestPicker: next = BattleLevel::scene(); break;
        case kBattleStateLoading: next = BattleLoading::scene(); break;
        case kBattleStateScene: next = BattleScene::scene(); break;
        // Other states have no scene of their own and keep the running one.
        default: break;
    }
    if (next) engine::Director::getInstance()->replaceScene(next);
    AppConnect::resumeProcess();
}

void Battle::changeState(E_BattleState next, BattleScene* scene) {
    // Repeating the current state does nothing. After init the state is already Leave, so asking
    // for Leave then changes no scene.
    if (next == state) return;
    // Stored before the work below, so that code run by the new scene or layer already sees the
    // new state.
    state = next;
    engine::log("Battle: state %d", static_cast<int>(next));
    engine::Director* director = engine::Director::getInstance();
    switch (next) {
        case kBattleStateLeave:
            // Leaving also ends the battle's faster frame, as closing does.
            director->setAnimationInterval(kFrameInterval);
            engine::AudioPlayer::getInstance()->stopBackgroundMusic();
            PlatformServices::ignorInteractionEvents(true, 0, false);
            switchScene(next);
            break;
        case kBattleStateTestPicker:
            // Campaign type makes loadingStage use the stageId instead of the default stage.
            battleType = kBattleTypeCampaign;
            switchScene(next);
            break;
        case kBattleStateLoading:
            // Emptied before the loading scene is made, so files and descriptions of an earlier
            // battle are not carried over.
            requiredFiles.clear();
            loadedDescriptions.clear();
            director->getTouchDispatcher()->removeAllHandlers();
            switchScene(next);
            break;
        case kBattleStateScene: switchScene(next); break;
        case kBattleStateStory:
            if (!storyMusic.empty()) engine::AudioPlayer::getInstance()->stopBackgroundMusic();
            if (scene) {
                // Skipping is off while the story is shown, even if the story layer cannot be
                // made.
                scene->setSkipEnable(false);
                if (BattleStory* story = BattleStory::layer()) scene->addChild(story, kStoryZ, kStoryTag);
            }
            break;
        case kBattleStateFight:
            if (!storyMusic.empty()) engine::AudioPlayer::getInstance()->stopBackgroundMusic();
            // Rewound before display(), so that playback begins at the first fire.
            fireIndex = 0;
            if (scene) scene->display();
            break;
        case kBattleStateIdle: break;
        case kBattleStateResult: {
            engine::Node* host = scene;
            // Callers may pass no scene; the first child of the running scene then carries the
            // result layer, if there is one.
            if (!host) {
                engine::Scene* running = director->getRunningScene();
                if (running && running->childrenCount() > 0) host = running->getChildren().front();
            }
            // The host may be another kind of node, so the skip button is touched only when it
            // really is a BattleScene.
            if (auto* playback = dynamic_cast<BattleScene*>(host)) playback->setSkipEnable(false);
            fireIndex = 0;
            if (host)
                if (BattleOverLayer* result = BattleOverLayer::layer()) host->addChild(result, kResultZ, kResultTag);
            break;
        }
        case kBattleStateClose:
            director->setAnimationInterval(kFrameInterval);
            engine::AudioPlayer::getInstance()->stopBackgroundMusic();
            // The one step that closing has beyond leaving: touch handlers are dropped before the
            // scene is replaced.
            director->getTouchDispatcher()->removeAllHandlers();
            PlatformServices::ignorInteractionEvents(true, 0, false);
            switchScene(next);
            break;
    }
}

void BattleLBInfo::reset() {
    items.clear();
    heroResults.clear();
    heroSnapshot.clear();
    resultKind = 0;
    for (int32_t& v : resultFigures) v = 0;
    pictureIndex = 0;
    firstStrength = secondStrength = 0;
    ownStrength = enemyStrength = 0;
    mineBeaten = 0;
    mineDefender.clear();
    // -1 stands for no chest, so 0 remains usable as an id. Fields not set in this method, such as
    // outcome, pendingClearReward and text, keep their values.
    rewardIndex = -1;
    packageFull = false;
}
