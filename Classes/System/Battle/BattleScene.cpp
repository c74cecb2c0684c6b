/*
 * Plays back a battle whose course is already held in the Battle singleton. layoutDidLoad picks
 * the background, the top speed and the first state; display then seats the fighters' actors and
 * starts a chain of timers. nextFire copies the current fire, startFire applies its figures and
 * sets the attacker going, and onFireFinish schedules the following fire or, after the last,
 * onFireOver, which passes Battle on to its story or result state. m_playing and m_fireOpen guard
 * that chain against late or repeated reports. Health totals and the fire index live in Battle,
 * while actors are found by tag: a side's base plus a grid index.
 */
#include "System/Battle/BattleScene.h"
#include "Platform/MemberTable.h"
#include "Platform/SelectorTable.h"
#include "System/Warrior/InfoTips.h"

#include <algorithm>
#include <cstdio>

#include "Config/CampaignTables.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/ScrollViewTouchRule.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Battle/Battle.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "System/Battle/BattleTables.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapLabel.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "battle.ccbi";
constexpr const char* kLoaderName = "BattleScene";
constexpr const char* kDataError = "战斗数据错误";
constexpr float kTipSize = 20.f;
constexpr int kTouchPriority = 2;
constexpr int kSpeedFunction = 6;
constexpr int kSpeedFreeLevel = 40;
constexpr const char* kSceneEndsFire = "sceneEndsFire";
constexpr float kFireWithoutTargets = 0.5f;
// How long an attack lasts when not even the stand-in hero can tell.
constexpr float kStandInAttack = 1.0f;

Battle* battle() { return Battle::getInstance(); }

// Accepts either label class. A null node or one of another class is left alone, so callers can
// pass layout nodes and getChildByTag results unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(node))
        l->setString(text);
    else if (auto* b = dynamic_cast<engine::BitmapLabel*>(node))
        b->setString(text);
}
std::string number(long long v) { return std::to_string(v); }
// A side without any maximum health gives an empty bar instead of a division by zero.
float ratio(int value, int most) { return most > 0 ? static_cast<float>(value) / static_cast<float>(most) : 0.f; }

void clipBar(engine::Node* bar, float r) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(bar)) s->setClipScale(1, r, true);
}
}  // namespace

engine::Scene* BattleScene::scene() {
    // Pausing comes before the new scene is built, so it catches the actions already running and
    // not those the new layer starts.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (BattleScene* content = layer()) {
        // Set after layer() has returned, because layoutDidLoad clears this flag while the layout
        // is being read.
        content->m_sceneBuilt = true;
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

// The fallback layer has had no layout nodes bound to it, which is one reason the methods below
// test their nodes for null before using them.
BattleScene* BattleScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<BattleScene>(kLoaderName);
    if (auto* read = dynamic_cast<BattleScene*>(engine::LayoutReader::read(kLayoutFile))) return read;
    // Without its layout the layer still takes the state machine's calls; nothing is played.
    engine::log("BattleScene: %s unreadable", kLayoutFile);
    return engine::createAutoreleased<BattleScene>();
}

bool BattleScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattle);
    return true;
}

void BattleScene::onExit() { PlatformLayer::onExit(); }

// Swaps rows and columns of the 3 by 3 grid: seats count along one axis, the layout's places along
// the other. Seat 2 gives 0 + 1 * 3 = 3 and seat 6 gives 1 + 2 * 3 = 7. A seat outside 1 to 9
// gives -1, which actorAt turns into null and buildSide treats as broken data.
int BattleScene::nodeIndexBySeat(int seat) {
    if (seat < 1 || seat > 9) return -1;
    return (seat - 1) / 3 + ((seat - 1) % 3) * 3;
}

// Draw order of a standing actor. Indexes 0, 1, 2 give 7, 4, 1; 3, 4, 5 give 16, 13, 10; and 6, 7,
// 8 give 25, 22, 19. Within a group of three the lower index is drawn in front, and order / 9
// yields the group 0, 1 or 2. startFire relies on that division and on the multiples of 9 staying
// free for moving attackers.
int BattleScene::savedOrderByIndex(int index) {
    int order = 3 * index + 1;
    if (index % 3 == 0) order += 6;
    if (index % 3 == 2) order -= 6;
    return order;
}

bool BattleScene::cheatPlayer() { return Player::getInstance()->vip[0] > 3; }

namespace {

// The names the layout may bind. The same table feeds the missing-member report in layoutDidLoad,
// so a node added to the class has to be listed here to be bound and checked.
const S_Member<BattleScene> kMembers[] = {
    MEMBERS(BattleScene, sprBg, nodeHero, nodeEnemy, btnSpeed, btnSkip, nodeInfo, nodeLeft, sprLHp, ttfLForce,
        ttfLName, ttfLCHp, ttfLMHp, nodeRight, sprRHp, ttfRForce, ttfRName, ttfRCHp, ttfRMHp, ttfSpeed, nodeSpeed,
        nodeRound)
};

}  // namespace

bool BattleScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler BattleScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(BattleScene, onSpeed, onSkipFire)});
}

void BattleScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The setup below runs once per layer; a second call would load the animations again and
    // restart the battle's state.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "BattleScene");
    // The button's tag holds the speed the next press will apply, so its layout value is the
    // starting choice. m_speedTag keeps a copy for a layer without the button.
    if (btnSpeed) m_speedTag = btnSpeed->getTag();

    engine::Director::getInstance()->setAnimationInterval(kBattleFrame);
    m_sceneBuilt = false;
    AnimatePacker::getInstance()->loadAnimations("d_skill_res.xml");
    AnimatePacker::getInstance()->loadAnimations("power.xml");

    Battle* b = battle();
    // A battle that names no background borrows row 1's scene, sheet and music together.
    if (b->background.empty()) {
        if (LevelItem* row = battletables::sfbRow(1)) {
            b->battleMusic = row->battle_sound;
            b->background = row->scene;
            b->backgroundSheet = row->plistBg;
        } else {
            engine::log("BattleScene: no elite dungeon row 1 for the background");
        }
    }
    // A helper sprite looks its frame up itself; a plain sprite needs the frame fetched first and
    // keeps its layout picture when none is found.
    if (auto* bg = dynamic_cast<SpriteFrameHelpers*>(sprBg))
        bg->setDisplayFrame(b->background.c_str(), b->backgroundSheet.c_str(), true);
    else if (sprBg && !b->background.empty())
        if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(b->background, b->backgroundSheet))
            sprBg->setDisplayFrame(f);

    setText(ttfLForce, number(b->ownPower));
    setText(ttfLCHp, number(b->ownHealth));
    setText(ttfLMHp, number(b->ownMaxHealth));
    setText(ttfLName, b->ownName);
    setText(ttfRForce, number(b->enemyPower));
    setText(ttfRCHp, number(b->enemyHealth));
    setText(ttfRMHp, number(b->enemyMaxHealth));
    setText(ttfRName, b->enemyName);

    Player* player = Player::getInstance();
    // The VIP level decides first. A result of 1 or less is raised to 2 for a player of level 40
    // or above, or as a free trial while the speed function is still closed. A lower-level player
    // with the function open stays at 1 or less and gets a tip from onSpeed instead.
    m_highestSpeed = battletables::vipSpeed(player->vip[0]);
    if (m_highestSpeed <= 1) {
        if (player->level >= kSpeedFreeLevel) {
            m_highestSpeed = 2;
        } else if (!player->isFuncOpened(kSpeedFunction)) {
            m_highestSpeed = 2;
            m_freeTrial = true;
        }
    }
    // reorderChild needs a direct child, and the layout may have nested this node deeper.
    if (nodeSpeed && nodeSpeed->getParent() == this) reorderChild(nodeSpeed, kSpeedZ);
    if (nodeRound) nodeRound->setVisible(false);

    // A negative storyBefore means no story precedes the fight, even when a story file is named.
    const bool storyFirst = !b->storyFile.empty() && b->storyBefore >= 0;
    // Comes last because the state change is handed this layer, which must be fully set up by
    // then.
    b->changeState(storyFirst ? kBattleStateStory : kBattleStateFight, this);
}

void BattleScene::registerWithTouchDispatcher() {
    // The handler does not swallow touches, so a touch this layer claims still reaches handlers
    // behind it.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

JActor* BattleScene::actorAt(bool ownSide, int index) {
    // Without the range check a bad index could hit a tag belonging to something else on the
    // layer. The cast likewise yields null for a child that is no actor.
    if (index < 0 || index > 8) return nullptr;
    return dynamic_cast<JActor*>(getChildByTag((ownSide ? kOwnTagBase : kEnemyTagBase) + index));
}

// Gives up on the playback but still reaches the result: onFireOver runs half a second later,
// leaving the tip time to appear. Callers must return straight after it and schedule no further
// fire.
void BattleScene::failPlayback() {
    FloatingTip::flyTip(this, kDataError, kTipSize);
    scheduleOnce(&BattleScene::onFireOver, 0.5f);
}

void BattleScene::buildSide(bool ownSide) {
    Battle* b = battle();
    const std::vector<S_BattleWarrior>& fighters = ownSide ? b->ownWarriors : b->enemyWarriors;
    // Takes the smaller of the declared capacity and the records present, so the loop never reads
    // past the vector.
    const int capacity = std::min<int>(ownSide ? b->ownCapacity : b->enemyCapacity, static_cast<int>(fighters.size()));
    engine::Node* places = ownSide ? nodeHero : nodeEnemy;
    int32_t& total = ownSide ? b->ownMaxHealth : b->enemyMaxHealth;
    for (int i = 0; i < capacity; ++i) {
        const S_BattleWarrior& w = fighters[static_cast<size_t>(i)];
        const int index = nodeIndexBySeat(w.seat);
        if (index < 0) {
            failPlayback();
            // display checks this flag after each side and stops there, so no fire is scheduled on
            // a half-built field.
            m_playing = false;
            return;
        }
        engine::Node* place = places ? places->childAt(static_cast<size_t>(index)) : nullptr;
        engine::Point position = place ? place->getPosition() : engine::Point();
        // The place remembers which fighter record stands on it; displayWarriorInfo reads the tag
        // back as an index into the same vector.
        if (place) place->setTag(i);
        // Battle's loadedDescriptions is passed along here, and cleanup later frees the animation
        // files listed in it.
        JActor* actor = JActor::create(this, battletables::heroResource(w.heroId), true, true, false,
                                       &b->loadedDescriptions);
        // Unlike a bad seat, a missing actor leaves m_playing true: the playback goes on with the
        // actors built so far, and startFire copes with absent targets.
        if (!actor) {
            engine::log("BattleScene: no actor for hero %d, that side stops here", w.heroId);
            return;
        }
        if (!ownSide) actor->setNeedFlipX(true);
        std::string name = w.name.empty() ? battletables::heroName(w.heroId) : w.name;
        actor->setNickName("Lv" + std::to_string(w.level) + name);
        actor->setNameColor(w.nameColor);
        // Current and pending values start equal, because a fire first writes the pending ones of
        // its targets.
        actor->hp = actor->pendingHp = w.hp;
        actor->maxHp = w.maxHp;
        actor->anger = actor->pendingAnger = w.anger;
        actor->setMaxAnger(w.maxAnger);
        actor->updateUI(true);
        actor->runAnimation("stand");
        actor->setPosition(position);
        const int order = savedOrderByIndex(index);
        actor->setSavedOrder(order);
        addChild(actor, order, (ownSide ? kOwnTagBase : kEnemyTagBase) + index);
        total = saturatingAdd(total, w.maxHp);
    }
}

// Can run again on the same layer: the old actors are removed and the totals rebuilt before the
// first fire is scheduled.
void BattleScene::display() {
    ++displayCount;
    Battle* b = battle();
    // Only the actors' own tags: whatever else sits on the layer between the two ranges stays.
    for (int index = 0; index < 9; ++index) {
        removeChildByTag(kOwnTagBase + index);
        removeChildByTag(kEnemyTagBase + index);
    }
    // buildSide adds to these totals, so they must start at zero or a second run would count the
    // fighters twice.
    b->ownMaxHealth = b->enemyMaxHealth = 0;
    m_playing = true;
    buildSide(true);
    if (!m_playing) return;
    buildSide(false);
    if (!m_playing) return;
    b->ownHealth = b->ownMaxHealth;
    b->enemyHealth = b->enemyMaxHealth;
    updateTotalHp(0);
    if (nodeRound) {
        setText(nodeRound->getChildByTag(0), "1");
        setText(nodeRound->getChildByTag(1), number(b->rounds));
        nodeRound->setVisible(true);
    }
    // Must precede the speed test at the end of this method, since allowing the skip can raise
    // m_highestSpeed to 2.
    setSkipEnable(true);
    if (nodeInfo && nodeInfo->getParent() == this) reorderChild(nodeInfo, kInfoZ);
    scheduleOnce(&BattleScene::nextFire, 0.5f);
    TouchSwitch::setAcceptTouch(this, true, false);
    setTouchEnabled(true);

    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    audio->stopBackgroundMusic();
    if (User::getInstance()->gameSet().musicOn && !b->battleMusic.empty())
        audio->playBackgroundMusic(PlatformServices::appResourcePath(b->battleMusic), true);
    // Carries an earlier choice of speed into this playback by acting as a press of the button,
    // which applies the speed held in its tag.
    if (b->playbackSpeed != 1 && m_highestSpeed > 1) onSpeed(btnSpeed, 0);
}

void BattleScene::setWarriorVisible(bool visible) {
    for (int i = 0; i < 9; ++i)
        for (bool own : {true, false})
            if (JActor* a = actorAt(own, i)) a->setVisible(visible);
}

void BattleScene::nextFire(float) {
    Battle* b = battle();
    if (b->fireIndex >= b->fireCount) {
        // No fire was started here, yet onFireFinish returns at once unless one is open. Opening
        // it lets a battle with nothing left to play still reach its end.
        m_fireOpen = true;
        onFireFinish();
        return;
    }
    // A copy, so the fire stays unchanged while Battle's own data moves on.
    const S_BattleFire fire = b->currFireData();
    startFire(fire);
}

void BattleScene::startFire(const S_BattleFire& fire) {
    Battle* b = battle();
    JActor* attacker = actorAt(fire.ownSide, nodeIndexBySeat(fire.seat));
    if (!attacker) {
        engine::log("BattleScene: fire %d names a missing attacker (side %d, seat %d)", b->fireIndex, fire.ownSide,
                    fire.seat);
        failPlayback();
        return;
    }
    const int targetCount = std::min<int>(static_cast<int>(fire.targets.size()), JActor::kMaxTargets);
    std::string targets;
    for (int i = 0; i < targetCount; ++i) {
        const S_FireTarget& t = fire.targets[static_cast<size_t>(i)];
        targets += (targets.empty() ? "" : " ") + std::string(t.ownSide ? "own" : "enemy") + ":" + std::to_string(t.seat);
    }
    engine::log("BattleScene: fire %d side %s seat %d skill %d targets [%s]", b->fireIndex,
                fire.ownSide ? "own" : "enemy", fire.seat, fire.skillId, targets.c_str());
    m_fireOpen = true;
    attacker->setTargetCount(targetCount);
    attacker->hitState = kHitPlain;
    int32_t& attackerTotal = fire.ownSide ? b->ownHealth : b->enemyHealth;
    int32_t& attackerMost = fire.ownSide ? b->ownMaxHealth : b->enemyMaxHealth;
    // Health figures are the server's: the sides' sums and losses are taken in 64 bits and stop at
    // the int limits.
    attackerTotal = saturatingAdd(static_cast<int64_t>(attackerTotal) - attacker->hp, fire.hp);
    attacker->hp = fire.hp;
    attacker->maxHp = std::max(attacker->maxHp, fire.hp);
    attacker->anger = fire.anger;
    attacker->clearBuff(false);
    attacker->clearBuff(true);
    for (const S_ServerBuff& buff : fire.buffs) attacker->appendBuff(buff, false);
    attacker->updateBuff();
    attackerMost = std::max(attackerMost, attackerTotal);
    updateTotalHp(0);

    int64_t ownLoss = 0, enemyLoss = 0;
    bool critical = false;
    int slot = 0;
    for (int i = 0; i < targetCount; ++i) {
        const S_FireTarget& t = fire.targets[static_cast<size_t>(i)];
        JActor* target = actorAt(t.ownSide, nodeIndexBySeat(t.seat));
        if (!target) continue;
        (t.ownSide ? ownLoss : enemyLoss) += static_cast<int64_t>(target->hp) - t.hp;
        target->pendingHp = t.hp;
        target->shownDamage = t.damage;
        target->pendingAnger = t.anger;
        const bool self = target == attacker;
        target->clearBuff(self);
        for (const S_ServerBuff& buff : t.buffs) target->appendBuff(buff, self);
        // The order sets the priority: a dodge outranks a mark, and a mark outranks a critical
        // hit. A critical on the attacker itself is shown as plain but still lengthens the pause
        // after the fire.
        if (t.dodged)
            target->hitState = kHitDodged;
        else if (t.marked)
            target->hitState = kHitMarked;
        else if (t.critical) {
            target->hitState = self ? kHitPlain : kHitCritical;
            critical = true;
        } else
            target->hitState = kHitPlain;
        attacker->setTarget(slot++, target);
    }
    // Missing targets are skipped: the slots hold only the actors found.
    attacker->setTargetCount(slot);

    const std::string attack = fire.skillId > 0 ? "skill_normal" : "attack_normal";
    b->nextFireDelay = critical ? 0.5f : 0.1f;
    JActor* first = attacker->getTarget(0);
    // With no target found the aim is the attacker's own position, which makes inPlace true. The
    // moving branch below can therefore use first without a null check.
    const engine::Point aim = first ? first->getPosition() : attacker->getPosition();
    const int heroId = std::atoi(attacker->getResourceName().c_str());
    const bool inPlace = aim == attacker->getPosition() || battletables::heroRemote(heroId);
    // An attacker that has to walk needs the move animation as well as the attack; lacking either,
    // the scene ends the fire by timer.
    const bool playable = attacker->canPlay(attack) && (inPlace || attacker->canPlay("move"));
    if (inPlace) {
        // Replaces the delay chosen above, critical or not.
        b->nextFireDelay = 0.6f;
        attacker->runAnimation(attacker->getTextDelay(), attack);
    } else {
        // Picks a draw order for the walk from the groups of savedOrderByIndex. Going from group 0
        // to group 2 gives 18, in front of groups 0 and 1 (at most 16) and behind group 2 (from
        // 19). Within group 1 it is also 18, in front of the whole group. Towards a lower group
        // the saved order already draws the attacker in front.
        const int column = attacker->getSavedOrder() / 9;
        const int targetColumn = first->getSavedOrder() / 9;
        if (column < targetColumn) {
            attacker->setMoveOrder(9 * targetColumn);
            reorderChild(attacker, attacker->getMoveOrder());
        } else if (column == targetColumn) {
            attacker->setMoveOrder(9 * (column + 1));
            reorderChild(attacker, attacker->getMoveOrder());
        } else {
            attacker->setMoveOrder(attacker->getSavedOrder());
        }
        // The attack is queued before the move starts, so it is in place when the walk ends.
        attacker->setQueuedAttack(attack);
        attacker->runAnimation(attacker->getTextDelay(), "move");
    }
    // The scene ends the fire itself when no target is hit or when the attacker cannot play its
    // attack; the attacker's own end of the attack then ends nothing, so the fire ends once.
    float sceneEnds = -1.f;
    if (slot == 0) {
        attacker->updateUI(true);
        if (attacker->hp < 1) attacker->runAnimation(attacker->getTextDelay(), "fall_dead");
        sceneEnds = kFireWithoutTargets;
    }
    if (!playable) {
        const float seconds = attacker->getTextDelay() + JActor::standInDuration(attack, kStandInAttack);
        engine::log("BattleScene: hero %d cannot play %s; fire %d ends after %.2f s", heroId, attack.c_str(),
                    b->fireIndex, seconds);
        // When both cases apply the longer wait wins: 0.5 s for no targets against 1.2 s for the
        // attack gives 1.2 s.
        sceneEnds = std::max(sceneEnds, seconds);
    }
    attacker->setReportsFire(sceneEnds < 0.f);
    if (sceneEnds >= 0.f) {
        // The timer keeps the tag, not the pointer, because the actor may have been removed by the
        // time it fires; the lookup then gives null and landUnplayedFire returns.
        const int tag = attacker->getTag();
        scheduleOnce(kSceneEndsFire, [this, tag, playable](float) {
            if (!playable) landUnplayedFire(dynamic_cast<JActor*>(getChildByTag(tag)));
            onFireFinish();
        }, sceneEnds);
    }
    // Totals drop now, while the actors keep their old hp until the hits land. The bars are not
    // redrawn here, so they do not run ahead of the animation.
    b->ownHealth = saturatingAdd(-ownLoss, b->ownHealth);
    b->enemyHealth = saturatingAdd(-enemyLoss, b->enemyHealth);
    b->ownMaxHealth = std::max(b->ownMaxHealth, b->ownHealth);
    b->enemyMaxHealth = std::max(b->enemyMaxHealth, b->enemyHealth);
    if (nodeRound) setText(nodeRound->getChildByTag(0), number(fire.round));
}

// Does at once what a played attack would have led to: the hits land, then whoever has no health
// left falls. The queued attack is cleared first so that it cannot start afterwards, and the
// target count last because the loop depends on it.
void BattleScene::landUnplayedFire(JActor* attacker) {
    if (!attacker) return;
    attacker->setQueuedAttack(std::string());
    attacker->landHits();
    for (int i = 0; i < attacker->getTargetCount(); ++i) {
        JActor* target = attacker->getTarget(i);
        if (target && target->hp < 1) target->runAnimation("fall_dead");
    }
    if (attacker->hp < 1) attacker->runAnimation("fall_dead");
    attacker->setTargetCount(0);
}

void BattleScene::onFireFinish() {
    Battle* b = battle();
    if (!m_playing) return;
    // Each fire ends once, whoever reports it.
    if (!m_fireOpen) return;
    m_fireOpen = false;
    // The fire may have been ended by the attacker's report; a timer left over from it would
    // otherwise end the next fire early.
    unschedule(kSceneEndsFire);
    if (b->nextFire())
        scheduleOnce(&BattleScene::nextFire, b->nextFireDelay);
    else {
        // Cleared during the one-second pause before the end, so a late report cannot schedule
        // anything more.
        m_playing = false;
        scheduleOnce(&BattleScene::onFireOver, 1.0f);
    }
}

// Reached by timer at the normal end or after failed data, and directly from onSkipFire.
void BattleScene::onFireOver(float) {
    m_playing = false;
    if (m_highestSpeed > 1) {
        DirectorSpeed::setSpeed(1.f);
        engine::Director::getInstance()->setAnimationInterval(kNormalFrame);
        // A negative tag makes the next onSpeed pick m_highestSpeed. Battle's playbackSpeed is not
        // reset here, so display can resume the faster speed on a replay.
        setSpeedTag(-1);
        setText(ttfSpeed, "1");
    }
    if (btnSpeed) btnSpeed->setEnabled(false);
    if (nodeRound) nodeRound->setVisible(false);
    Battle* b = battle();
    if (b->isBattleWin() && !b->storyFile.empty() && b->storyAfter >= 0) {
        setWarriorVisible(false);
        b->changeState(kBattleStateStory, this);
    } else {
        // Without a closing story the file name is dropped, so the story tests here and in
        // layoutDidLoad fail from now on.
        b->storyFile.clear();
        b->changeState(kBattleStateResult, this);
    }
}

void BattleScene::displaySkip(float) { setSkipEnable(true); }

void BattleScene::updateTotalHp(float) {
    Battle* b = battle();
    // The inner max keeps the upper bound at zero or above, as std::clamp requires the bounds in
    // order.
    b->ownHealth = std::clamp(b->ownHealth, 0, std::max(b->ownMaxHealth, 0));
    b->enemyHealth = std::clamp(b->enemyHealth, 0, std::max(b->enemyMaxHealth, 0));
    // A total at zero may be ahead of the picture, since startFire subtracts losses before the
    // hits land. The label then shows the sum of what the actors still hold.
    auto shown = [this](bool own, int total) {
        if ((own && total > 0) || (!own && total >= 1)) return total;
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            if (JActor* a = actorAt(own, i)) sum = saturatingAdd(sum, a->hp);
        return sum;
    };
    clipBar(sprLHp, ratio(b->ownHealth, b->ownMaxHealth));
    clipBar(sprRHp, ratio(b->enemyHealth, b->enemyMaxHealth));
    setText(ttfLCHp, number(shown(true, b->ownHealth)));
    setText(ttfRCHp, number(shown(false, b->enemyHealth)));
    setText(ttfLMHp, number(b->ownMaxHealth));
    setText(ttfRMHp, number(b->enemyMaxHealth));
}

// Moves the anchor to the given point so that the scaling is centred there: point (160, 480) in a
// 640 by 960 layer becomes anchor (0.25, 0.5). An empty layer keeps its anchor, as the division
// would fail.
void BattleScene::sceneScale(const engine::Point& point, float scale) {
    const engine::Size size = getContentSize();
    if (size.width > 0 && size.height > 0) setAnchorPoint(engine::Point(point.x / size.width, point.y / size.height));
    runAction(engine::ScaleTo::create(0.2f, scale));
}

int BattleScene::speedTag() const { return btnSpeed ? btnSpeed->getTag() : m_speedTag; }
void BattleScene::setSpeedTag(int tag) {
    m_speedTag = tag;
    if (btnSpeed) btnSpeed->setTag(tag);
}

void BattleScene::applySpeed(int speed) {
    DirectorSpeed::setSpeed(static_cast<float>(speed));
    // The frame interval shrinks as the speed grows, to half at speed 2.
    engine::Director::getInstance()->setAnimationInterval(kBattleFrame / speed);
    battle()->playbackSpeed = speed;
    setText(ttfSpeed, number(speed));
}

// Sender and event are ignored, which lets display call this directly.
void BattleScene::onSpeed(engine::Object*, unsigned) {
    if (m_highestSpeed <= 1) {
        char text[128];
        std::snprintf(text, sizeof text, "主城40级或%i级VIP开启战斗加速", battletables::vipCanSpeedLv());
        FloatingTip::flyTip(this, text, kTipSize);
        return;
    }
    int speed = speedTag();
    // Resolves the tag to a speed: negative means the highest, and zero becomes 1. With a highest
    // speed of 2, a tag of 2 applies 2 and stores 1; the next press applies 1 and stores 2.
    if (speed < 0) speed = m_highestSpeed;
    if (speed < 1) speed = 1;
    applySpeed(speed);
    setSpeedTag(speed == 1 ? m_highestSpeed : 1);
    if (speed > 1 && m_freeTrial) FloatingTip::flyTip(this, "加速功能免费试用", engine::Color3B{0, 255, 0}, kTipSize);
}

void BattleScene::setSkipEnable(bool enable) {
    m_controlsShown = enable;
    TouchSwitch::setAcceptTouch(this, enable, false);
    if (btnSpeed) btnSpeed->setEnabled(enable);
    for (engine::Node* n : {nodeSpeed, static_cast<engine::Node*>(btnSkip), nodeLeft, nodeRight})
        if (n) n->setVisible(enable);
    if (enable) {
        Battle* b = battle();
        // Skipping is open to replays, watched battles and VIP levels from 4 up. For others the
        // button stays visible, and onSkipFire answers with a tip.
        m_skipAllowed = b->replay || b->observe || cheatPlayer();
        if (m_skipAllowed) m_highestSpeed = 2;
    } else {
        if (nodeInfo) nodeInfo->setVisible(false);
        m_skipAllowed = false;
    }
}

void BattleScene::onSkipFire(engine::Object*, unsigned) {
    if (!m_skipAllowed) {
        FloatingTip::flyTip(this, "4级VIP开启战斗跳过", kTipSize);
        return;
    }
    Battle* b = battle();
    // Marks the fires as used up, so that a nextFire call would find nothing left to play.
    b->fireIndex = b->fireCount;
    // Drops the pending nextFire, fire-end and onFireOver timers; otherwise the end could run a
    // second time after the direct call below.
    unscheduleAllSelectors();
    m_playing = false;
    const bool ownWon = b->isBattleWin();
    for (int i = 0; i < 9; ++i) {
        if (JActor* winner = actorAt(ownWon, i)) {
            winner->setCombat(nullptr);
            if (winner->getCurrentAnimation() != "stand") {
                winner->unscheduleAllSelectors();
                winner->stopAnimation();
                // A start position at the origin counts as never set, and the actor stays where it
                // is.
                if (!(winner->getStartPos() == engine::Point())) winner->setPosition(winner->getStartPos());
                // unscheduleAllSelectors also removed the actor's per-frame update, so a survivor
                // needs it back.
                winner->scheduleUpdate();
                winner->changeToAnimation("stand");
            }
        }
        if (JActor* loser = actorAt(!ownWon, i)) {
            loser->setCombat(nullptr);
            loser->unscheduleAllSelectors();
            loser->stopAnimation();
            loser->removeFromParent();
        }
    }
    onFireOver(0);
}

bool BattleScene::onTouchBegan(engine::Touch*) {
    return isAcceptTouch() && NodeHelpers::isVisible(this, true);
}

void BattleScene::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // While the card is open, a tap closes it and does nothing else, even when it lands on a
    // fighter.
    if (nodeInfo && nodeInfo->isVisible()) {
        nodeInfo->setVisible(false);
        TapRule::clean(touch);
        return;
    }
    if (battle()->state != kBattleStateFight) return;
    // Where places overlap the higher index wins, and at the same index the own side is tested
    // first.
    for (int i = 8; i >= 0; --i) {
        engine::Node* own = nodeHero ? nodeHero->childAt(static_cast<size_t>(i)) : nullptr;
        engine::Node* enemy = nodeEnemy ? nodeEnemy->childAt(static_cast<size_t>(i)) : nullptr;
        if (own && NodeHelpers::isTouchInside(own, touch, true)) {
            displayWarriorInfo(i);
            return;
        }
        if (enemy && NodeHelpers::isTouchInside(enemy, touch, true)) {
            // Enemy places are passed as 10 to 18, own ones as 0 to 8; displayWarriorInfo splits
            // them again.
            displayWarriorInfo(i + 10);
            return;
        }
    }
}

bool BattleScene::displayWarriorInfo(int n) {
    const bool own = n <= 9;
    const int index = own ? n : n - 10;
    engine::Node* places = own ? nodeHero : nodeEnemy;
    engine::Node* place = places && index >= 0 && index < 9 ? places->childAt(static_cast<size_t>(index)) : nullptr;
    if (!place || place->getTag() < 0 || !nodeInfo) return false;
    JActor* actor = actorAt(own, index);
    Battle* b = battle();
    const std::vector<S_BattleWarrior>& fighters = own ? b->ownWarriors : b->enemyWarriors;
    const size_t record = static_cast<size_t>(place->getTag());
    if (!actor || actor->hp <= 0 || record >= fighters.size()) {
        // Clearing the tag makes later taps on a fallen fighter's place stop at the check above.
        // The next buildSide writes it anew for occupied places.
        place->setTag(-1);
        return false;
    }
    const S_BattleWarrior& w = fighters[record];
    HerosItem* hero = battletables::heroRow(w.heroId);
    if (hero) {
        if (BooksItem* book = battletables::bookRow(hero->career))
            if (auto* icon = dynamic_cast<engine::Sprite*>(nodeInfo->getChildByTag(0)))
                if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(book->pic, book->plistPro))
                    icon->setDisplayFrame(f);
    }
    engine::Node* name = nodeInfo->getChildByTag(1);
    setText(name, w.name.empty() ? battletables::heroName(w.heroId) : w.name);
    if (name) name->setColor(w.nameColor);
    setText(nodeInfo->getChildByTag(2), number(w.level));
    // The card shows the record's starting figures, not the actor's current health.
    setText(nodeInfo->getChildByTag(3), number(w.maxHp));
    setText(nodeInfo->getChildByTag(4), number(w.power));
    char potential[32];
    std::snprintf(potential, sizeof potential, "%.1f", static_cast<double>(w.quality));
    setText(nodeInfo->getChildByTag(5), potential);
    // The eight attributes fill tags 6 to 13, just below the skill part.
    for (int i = 0; i < 8; ++i) setText(nodeInfo->getChildByTag(6 + i), number(w.attributes[static_cast<size_t>(i)]));
    showSkillInfo(w.skillId, w.skillLevel);
    nodeInfo->setVisible(true);
    return true;
}

void BattleScene::showSkillInfo(int skillId, int level) {
    // The card's skill part is the shared skill pop-up (tags 14 to 20).
    InfoTips::showSkillInfo(nodeInfo, skillId, level);
}

void BattleScene::cleanup() {
    // The engine also cleans the layer when its scene is replaced: the battle's resources are freed
    // once, and the engine's actions are paused only while the playback itself is still on screen
    // (the next scene's own actions must go on).
    if (m_cleanedUp) {
        PlatformLayer::cleanup();
        return;
    }
    m_cleanedUp = true;
    if (isRunning()) engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    AnimatePacker* packer = AnimatePacker::getInstance();
    for (const std::string& file : battle()->loadedDescriptions) packer->freeAnimations(file.c_str());
    for (const char* file : {"d_skill_res.xml", "power.xml", "libao.xml"}) packer->freeAnimations(file);
    for (int i = 0; i < 9; ++i) {
        removeChildByTag(kOwnTagBase + i);
        removeChildByTag(kEnemyTagBase + i);
    }
    // Follows the removal of the actors, because a texture still in use by a sprite would stay in
    // the cache.
    engine::Director::getInstance()->purgeCachedData();
    PlatformLayer::cleanup();
}
