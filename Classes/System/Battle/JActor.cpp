/*
 * Drives one figure of the battle: a sprite whose pictures come from the AnimatePacker and whose
 * timing comes from the actor tables. startPlaying sets an animation up, and update then counts
 * its frames. While it runs, updateLogic compares the count with the frames for camera moves,
 * effects, damage and reactions; when it is over, updateAnimationOver picks what follows. An
 * attacker holds its targets and moves their pending health and anger into place at its damage
 * frame. The end of an attack goes to the combat through reportFireEnd, after the targets have
 * been cleared.
 */
#include "System/Battle/JActor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "Config/ConfigActor.h"
#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Player/User.h"
#include "System/Battle/BattleTables.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

// Read once by init, so a change reaches the actors set up afterwards and not those that already
// exist.
float JActor::s_actorScale = 1.f;

namespace {
constexpr const char* kBattleSheet = "battle.plist";
constexpr const char* kNil = "nil.png";
// The hero whose animations stand in for a resource that lacks one.
constexpr const char* kStandInHero = "10002";
// Shadow, bars and anger flame wait far away and hidden until the first animation gives the frame
// size that places them.
constexpr float kHiddenPlace = 5000.f;
// Buff texts follow each other 0.4 seconds apart up to the limit: the first six start at 0, 0.4,
// 0.8, 1.2, 1.6 and 2.0, and later ones at 2.0 too.
constexpr float kTextDelayStep = 0.4f;
constexpr float kTextDelayMost = 2.0f;
const engine::Point kDefaultAnchor(0.5f, 0.f);

// Seeded from the clock at first use and then shared by all calls, so the sequence differs from
// run to run.
std::mt19937& generator() {
    static std::mt19937 g(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}

// A null dictionary and an absent key both give the fallback, so callers can pass a failed lookup
// straight in.
int intOf(engine::Dictionary* d, const char* key, int fallback) {
    engine::String* s = d ? d->stringForKey(key) : nullptr;
    return s ? s->intValue() : fallback;
}
bool boolOf(engine::Dictionary* d, const char* key) {
    engine::String* s = d ? d->stringForKey(key) : nullptr;
    return s && s->boolValue();
}
std::string textOf(engine::Dictionary* d, const char* key) {
    engine::String* s = d ? d->stringForKey(key) : nullptr;
    return s ? s->getString() : std::string();
}
// Text that does not parse as a point gives the fallback too.
engine::Point pointOf(engine::Dictionary* d, const char* key, const engine::Point& fallback) {
    engine::Point p;
    engine::String* s = d ? d->stringForKey(key) : nullptr;
    return (s && engine::parsePoint(s->getString(), p)) ? p : fallback;
}

bool effectsOn() { return User::getInstance()->gameSet().effectOn != 0; }
void playSound(const std::string& name) {
    if (effectsOn()) engine::AudioPlayer::getInstance()->playEffect(PlatformServices::appResourcePath(name));
}

// A frame of the battle sheet, or the empty picture when it is missing.
engine::Sprite* battlePicture(const std::string& frame) {
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, kBattleSheet))
        return engine::Sprite::createWithSpriteFrame(f);
    return engine::Sprite::createWithFile(kNil);
}

int animationFrames(const std::string& key) {
    const Animate* a = AnimatePacker::getInstance()->animateByName(key);
    return a ? static_cast<int>(a->spriteFrames.size()) : 0;
}
// Seconds for one pass: a delay of 0.1 with 8 frames gives 0.8. An unknown key gives 0, which
// callers treat as no duration.
float animationDuration(const std::string& key) {
    const Animate* a = AnimatePacker::getInstance()->animateByName(key);
    return a ? a->delay * static_cast<float>(a->spriteFrames.size()) : 0.f;
}
// A maximum of 0 or less gives 0 instead of a division by zero. The result is not capped: 30 of
// 120 gives 0.25, and 150 of 120 gives 1.25.
float ratio(int value, int most) { return most > 0 ? static_cast<float>(value) / static_cast<float>(most) : 0.f; }
// Damages and buff amounts are the server's: the lowest int turned round is the highest.
int negated(int value) { return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value; }
int magnitude(int value) { return value < 0 ? negated(value) : value; }
}  // namespace

// The upper bound is left out: random(0, 2) gives 0 or 1. An empty range returns a, since the
// distribution must not get a top below its bottom.
int random(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(generator());
}

// The new actor is autoreleased, so the caller has to add it to a parent or retain it. The set of
// loaded names lets several actors share one record of the files already read; null means that the
// file is loaded for each actor.
JActor* JActor::create(JCombat* combat, const std::string& name, bool shadow, bool ui, bool preloadEffects,
                       std::set<std::string>* loaded) {
    auto* actor = new JActor();
    if (actor->init(combat, name, false, shadow, ui, preloadEffects, loaded)) {
        actor->autorelease();
        return actor;
    }
    actor->release();
    return nullptr;
}

JActor* JActor::create(JCombat* combat, const std::string& name) {
    return create(combat, name, false, false, false, nullptr);
}

JActor::JActor()
    : m_combat(nullptr), m_frameId(0), m_frameAmount(0), m_loop(1), m_sceneShake(-1), m_sceneScaleStart(-1),
      m_sceneScaleStop(-1), m_damageFrame(0), m_isAttack(true), m_effectEnable(false), m_arrEffect(nullptr),
      m_needFlipX(false), m_moveBack(false), m_needReorder(false), m_savedOrder(-1), m_moveOrder(0),
      m_shadow(false), m_sprShadow(nullptr), m_sprAngry(nullptr), m_enableUI(false), m_nodeUI(nullptr),
      m_ttfName(nullptr), m_sprHPBg(nullptr), m_sprUIHP(nullptr), m_sprAGBg(nullptr), m_sprUIAG(nullptr),
      m_nodeBuff(nullptr) {}

JActor::~JActor() = default;

bool JActor::init(JCombat* combat, const std::string& name) { return init(combat, name, false, false, false, false, nullptr); }
bool JActor::init(JCombat* combat, const std::string& name, bool flip) {
    (void)flip;
    return init(combat, name, false, false, false, false, nullptr);
}

// Fails when the hero has no name in the table, or when the base, shadow or bar pictures are
// missing; create then releases the actor. Nothing plays yet: the figure keeps an empty picture
// until startPlaying.
bool JActor::init(JCombat* combat, const std::string& name, bool flip, bool shadow, bool ui, bool preloadEffects,
                  std::set<std::string>* loaded) {
    m_combat = combat;
    m_resourceName = name;
    m_needFlipX = flip;
    m_shadow = shadow;
    m_enableUI = ui;
    m_currAnimation.clear();
    m_animationKey.clear();
    m_nextAnimation.clear();
    m_queuedAttack.clear();
    m_frameId = 0;
    m_damageFrame = 0;
    m_isAttack = true;
    m_sceneShake = m_sceneScaleStart = m_sceneScaleStop = -1;
    m_startPos = m_stopPos = engine::Point();
    m_targetCount = 0;
    m_moveBack = m_needReorder = false;
    m_savedOrder = -1;

    // The resource name is the hero's id written as text, so the number read from it finds the
    // row.
    m_nickName = battletables::heroName(std::atoi(name.c_str()));
    if (m_nickName.empty()) {
        engine::log("JActor: no hero %s", name.c_str());
        return false;
    }
    const std::string description = name + ".xml";
    if (!loaded || !loaded->count(description)) {
        AnimatePacker::getInstance()->loadAnimations(description.c_str(), PlatformServices::memoryLevel() > 1);
        if (loaded) loaded->insert(description);
    }
    if (!initWithFile(kNil)) return false;
    setAnchorPoint(battletables::actorAnchor(name));
    m_frameSize = getContentSize();

    if (shadow) {
        engine::Sprite* s = engine::Sprite::createWithFile("pic-shadow.png");
        if (!s) return false;
        s->setPosition(kHiddenPlace, kHiddenPlace);
        s->setVisible(false);
        addChild(s, -10, kTagShadow);
        m_sprShadow = s;
    }
    if (ui) {
        engine::Node* node = engine::Node::create();
        node->setAnchorPoint(engine::Point(0.5f, 0.f));
        m_ttfName = engine::TextLabel::create(m_nickName, "Helvetica-Bold", 18);
        engine::SpriteFrame* hpFrame = SpriteFrameHelpers::spriteFrameByName("pic-blood.png", kBattleSheet);
        engine::SpriteFrame* agFrame = SpriteFrameHelpers::spriteFrameByName("pic-fury.png", kBattleSheet);
        engine::SpriteFrame* bgFrame = SpriteFrameHelpers::spriteFrameByName("bg-blood.png", kBattleSheet);
        if (!m_ttfName || !hpFrame || !agFrame || !bgFrame) {
            engine::log("JActor: the bar pictures are missing");
            return false;
        }
        m_sprHPBg = engine::Sprite::createWithSpriteFrame(bgFrame);
        m_sprUIHP = engine::Sprite::createWithSpriteFrame(hpFrame);
        m_sprAGBg = engine::Sprite::createWithSpriteFrame(bgFrame);
        m_sprUIAG = engine::Sprite::createWithSpriteFrame(agFrame);
        m_ttfName->setAnchorPoint(engine::Point(0.5f, 0.5f));
        node->addChild(m_ttfName);
        const float barW = m_sprUIHP->getContentSize().width;
        const float barH = hpBarHeight();
        // The bars are anchored at their left end, so scaling by x empties them from the right. A
        // bar 100 wide starts at -50, and at a ratio of 0.25 it reaches to -25.
        for (engine::Sprite* s : {m_sprHPBg, m_sprUIHP}) {
            s->setAnchorPoint(engine::Point(0.f, 0.5f));
            s->setPosition(-barW / 2, -18.f);
            node->addChild(s);
        }
        for (engine::Sprite* s : {m_sprAGBg, m_sprUIAG}) {
            s->setAnchorPoint(engine::Point(0.f, 0.5f));
            s->setPosition(-barW / 2, -18.f - barH);
            node->addChild(s);
        }
        m_sprUIAG->setScaleX(0.f);
        m_nodeBuff = engine::Node::create();
        m_nodeBuff->setAnchorPoint(engine::Point(0.5f, 1.f));
        // The row of buff icons hangs below both bars, hence two bar heights.
        m_nodeBuff->setPosition(-barW / 2, -18.f - 2 * barH);
        node->addChild(m_nodeBuff, 2);
        node->setPosition(kHiddenPlace, kHiddenPlace);
        node->setVisible(false);
        addChild(node, 0, kTagUI);
        m_nodeUI = node;
        m_sprAngry = engine::Sprite::createWithFile(kNil);
        m_sprAngry->setAnchorPoint(engine::Point(0.5f, 0.2f));
        m_sprAngry->setPosition(kHiddenPlace, kHiddenPlace);
        m_sprAngry->setVisible(false);
        addChild(m_sprAngry, 0, kTagAngry);
    }
    // Starting values until the caller sets the real ones. The pending fields hold the result of a
    // hit, which landHits copies over when the blow is seen to land.
    hp = maxHp = pendingHp = maxAnger = 100;
    anger = pendingAnger = shownDamage = hitState = 0;
    m_textDelay = 0.f;
    m_buffs.clear();
    m_afterBuffs.clear();
    m_hitPairs.fill(HitPair{});
    if (preloadEffects) loadEffectFile(name, nullptr);
    // startPlaying changes only the sign of the x scale, so the size set here lasts through the
    // animations.
    setScale(s_actorScale);
    scheduleUpdate();
    return true;
}

float JActor::hpBarHeight() const { return m_sprUIHP ? m_sprUIHP->getContentSize().height : 0.f; }

// A count of -1 means that a delayed animation is being held, and nothing advances. The count goes
// up after the logic, so an animation started from within updateAnimate has its first logic at
// frame 1, while one started from outside begins at 0.
void JActor::update(float dt) {
    if (!m_currAnimation.empty() && m_frameId >= 0) {
        updateAnimate(dt);
        ++m_frameId;
    }
}

void JActor::updateAnimate(float dt) {
    (void)dt;
    if (isAnimationOver())
        updateAnimationOver();
    else
        updateLogic(m_frameId);
}

// The end comes two counts after the frame amount: with 10 frames the logic still runs at 11, and
// 12 is over.
bool JActor::isAnimationOver() const { return m_currAnimation.empty() || m_frameId > m_frameAmount + 1; }

void JActor::setTarget(int slot, JActor* target) {
    if (slot >= 0 && slot < kMaxTargets) m_targets[static_cast<size_t>(slot)] = target;
}
JActor* JActor::getTarget(int slot) const {
    return (slot >= 0 && slot < kMaxTargets) ? m_targets[static_cast<size_t>(slot)].get() : nullptr;
}
// Slots beyond the count are emptied, so that no target of an earlier attack is held or hit again.
void JActor::setTargetCount(int count) {
    m_targetCount = std::clamp(count, 0, kMaxTargets);
    for (int i = m_targetCount; i < kMaxTargets; ++i) m_targets[static_cast<size_t>(i)] = nullptr;
}

void JActor::runAnimation(const std::string& name) { startPlaying(name, 0.f, -1, true); }
// A delayed move drops the follow-up animation that startPlaying has just read from the data.
void JActor::runAnimation(float delay, const std::string& name) {
    startPlaying(name, delay, -1, true);
    if (name == "move") m_nextAnimation.clear();
}
// A count of 0 loops until another animation replaces it, and a negative count is treated as 0.
void JActor::runAnimation(const std::string& name, int repeats) { startPlaying(name, 0.f, std::max(repeats, 0), false); }

// With the name empty, update stops counting, so no frame event or follow-up comes until the next
// start.
void JActor::stopAnimation() {
    m_currAnimation.clear();
    stopAllActions();
}
void JActor::changeToAnimation(const std::string& name) {
    stopAnimation();
    runAnimation(name);
}
void JActor::changeToAnimation(const std::string& name, int repeats) {
    stopAnimation();
    runAnimation(name, repeats);
}

// Starts the count again and leaves running actions alone. Only after a held start, where the
// count is -1, does a remote hero get its animation run anew.
void JActor::resetAnimation() {
    if (m_frameId == -1 && battletables::heroRemote(std::atoi(m_resourceName.c_str()))) {
        stopAllActions();
        if (engine::FiniteTimeAction* a = AnimatePacker::getInstance()->getAnimate(m_animationKey.c_str())) runAction(a);
    }
    m_frameId = 0;
}

std::string JActor::animationKey(const std::string& resource, const std::string& name, engine::Dictionary** data) {
    engine::Dictionary* found = battletables::animateData(resource, name);
    if (data) *data = found;
    if (!found) return std::string();
    const std::string animateName = textOf(found, "animate_name");
    AnimatePacker* packer = AnimatePacker::getInstance();
    for (const std::string& key : {resource + "_" + animateName, kStandInHero + ("_" + animateName)})
        if (packer->animateByName(key)) return key;
    return std::string();
}

bool JActor::canPlay(const std::string& name) const {
    const std::string key = animationKey(m_resourceName, name);
    return !key.empty() && AnimatePacker::getInstance()->getAnimate(key.c_str()) != nullptr;
}

float JActor::standInDuration(const std::string& name, float fallback) {
    const std::string key = animationKey(kStandInHero, name);
    const float seconds = key.empty() ? 0.f : animationDuration(key);
    return seconds > 0.f ? seconds : fallback;
}

// With walking false, the repeats decide how long the animation runs; with walking true, its name
// decides: a move is joined with a change of place, an animation that follows itself loops, and
// others play once. The action draws the pictures while m_frameAmount and m_loop tell update when
// the end has come, so the two must be set together.
void JActor::startPlaying(const std::string& name, float delay, int repeats, bool walking) {
    engine::Dictionary* data = nullptr;
    const std::string key = animationKey(m_resourceName, name, &data);
    // Without an entry in the data, the animation now playing goes on untouched.
    if (!data) return;
    m_needReorder = true;
    if (key.empty()) return;
    AnimatePacker* packer = AnimatePacker::getInstance();
    m_currAnimation = name;
    m_animationKey = key;
    stopAllActions();
    const Animate* record = packer->animateByName(key);
    // The size comes from the first frame, because the sprite itself may still show the empty
    // picture.
    if (!record->spriteFrames.empty()) {
        if (engine::SpriteFrame* first = SpriteFrameHelpers::spriteFrameByName(record->spriteFrames.front(), ""))
            m_frameSize = first->getOriginalSize();
    }
    m_frameAmount = animationFrames(key);
    m_animationDuration = animationDuration(key);
    m_loop = 1;
    const int damage = intOf(data, "damage", 0);
    // The size of the number is the frame and its sign tells the kind: -12 lands at frame 12 and
    // does not count as an attack. 0 means no damage frame.
    m_damageFrame = std::abs(damage);
    m_isAttack = damage >= 0;
    m_sceneScaleStart = intOf(data, "start_scene_scale", -1);
    m_sceneScaleStop = intOf(data, "stop_scene_scale", -1);
    m_sceneShake = intOf(data, "scene_shake", -1);
    m_effectEnable = boolOf(data, "effect_enable");
    m_arrEffect = m_effectEnable ? dynamic_cast<engine::Array*>(data->objectForKey("effect_attribute")) : nullptr;
    m_hitPairs.fill(HitPair{});
    // A dead actor gets no follow-up, so that nothing makes it stand up again.
    m_nextAnimation = name == "fall_dead" ? std::string() : textOf(data, "next_animate");

    setAnchorPoint(battletables::actionAnchor(m_resourceName, name));
    // Children are placed from the corner of the frame, so this offset brings them to the actor's
    // own position: a frame of 200 by 160 with anchor 0.5, 0 gives 100, 0.
    m_posOffset = engine::Point(m_frameSize.width * getAnchorPoint().x, m_frameSize.height * getAnchorPoint().y);

    // Placed once, at the first animation; later ones with another frame size do not shift the
    // bars.
    if (m_nodeUI && !m_uiShown) {
        m_uiShown = true;
        m_nodeUI->setPosition(m_posOffset.x, m_posOffset.y + m_frameSize.height + 5 * hpBarHeight() + 18.f);
        m_nodeUI->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::Show::create()}));
        if (m_sprAngry) m_sprAngry->setPosition(m_posOffset);
    }
    if (m_sprShadow && !m_shadowShown) {
        m_shadowShown = true;
        m_sprShadow->setPosition(m_posOffset);
        m_sprShadow->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::Show::create()}));
    }
    // Turning back undoes the flip, so the figure is mirrored when just one of the two flags is
    // set. The bars get the same sign: their -1 times the actor's -1 is 1, which keeps the name
    // readable.
    const float sign = (m_needFlipX == m_moveBack) ? 1.f : -1.f;
    setScaleX(std::fabs(getScaleX()) * sign);
    if (m_nodeUI) m_nodeUI->setScaleX(std::fabs(m_nodeUI->getScaleX()) * sign);

    engine::FiniteTimeAction* play = nullptr;
    engine::FiniteTimeAction* once = packer->getAnimate(key.c_str());
    if (!once) return;
    if (!walking) {
        if (repeats > 0) {
            // The count must cover all the passes: 10 frames played 3 times make 30, or the end
            // would be taken after the first pass.
            m_frameAmount *= repeats;
            m_loop = repeats;
            play = engine::Repeat::create(once, static_cast<unsigned>(repeats));
        } else {
            m_loop = 0;
            play = nullptr;
        }
    } else if (name == "move") {
        // The count is never negative while the logic runs, so -1 keeps a walk from landing a hit.
        m_damageFrame = -1;
        // One pass more than fits, so that the legs move until the arrival: a walk of 1 second
        // with passes of 0.4 gives 2 + 1 = 3.
        const int times = m_animationDuration > 0.f ? static_cast<int>(m_walkDuration / m_animationDuration) + 1 : 1;
        if (!m_moveBack) {
            // The place where a walk forward begins is kept as home for the walk back.
            m_startPos = getPosition();
            JActor* first = getTarget(0);
            // A stop of 0, 0 counts as not set. The actor then halts kStandOff short of its first
            // target, on the side it comes from.
            if (first && m_stopPos == engine::Point()) {
                const engine::Point t = first->getPosition();
                m_stopPos = engine::Point(t.x > getPositionX() ? t.x - kStandOff : t.x + kStandOff, t.y);
            }
            m_frameAmount *= times;
            play = engine::Spawn::create({engine::Repeat::create(once, static_cast<unsigned>(times)),
                                          engine::MoveTo::create(m_walkDuration, m_stopPos)});
            // A walk counts as looping because its end is found by position, in walkChecks, and
            // not by the frame count.
            m_loop = 0;
        } else if (!(m_stopPos == engine::Point())) {
            // Clearing the stop makes the next walk forward work out its goal from its own target.
            // A walk back with no stop set only plays the animation once, in place.
            m_stopPos = engine::Point();
            m_frameAmount *= times;
            play = engine::Spawn::create({engine::Repeat::create(once, static_cast<unsigned>(times)),
                                          engine::MoveTo::create(m_walkDuration, m_startPos)});
            m_loop = 0;
        } else {
            play = once;
        }
    } else if (name == m_nextAnimation) {
        // An animation that names itself as the next one loops without end, through the empty play
        // below.
        m_loop = 0;
    } else {
        play = once;
    }
    // With no play chosen, the animation repeats forever. The counted reference is copied into the
    // callback below and keeps the action alive until the delay is over.
    engine::Ref<engine::Action> action(play ? static_cast<engine::Action*>(play)
                                            : static_cast<engine::Action*>(engine::RepeatForever::create(once)));
    if (delay >= 0.001f) {
        // Held until the delay is over, then counted from 0.
        m_frameId = -1;
        runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                            engine::CallFunc::create([this, action](engine::Node*) {
                                                m_frameId = 0;
                                                runAction(action.get());
                                            })}));
    } else {
        // The reset comes first, because it may stop all actions and would take the new one with
        // them.
        resetAnimation();
        runAction(action.get());
    }
}

// The order of the tests is the order of importance: death, the fall after a critical hit, the
// walk home, the end of an attack, and only then the follow-up. A looping animation skips them
// all, starts its count again and checks whether the walk has arrived.
void JActor::updateAnimationOver() {
    if (m_loop != 0) {
        if (hp <= 0) {
            // Death takes two passes: the first end starts the fall, and the end of the fall fades
            // the figure out. Clearing the name then stops the count, so the fade is not started
            // again.
            if (m_currAnimation == "fall_dead") {
                runAction(engine::FadeOut::create(0.3f));
                m_currAnimation.clear();
                if (m_nodeUI) m_nodeUI->setVisible(false);
                if (m_sprAngry) m_sprAngry->setVisible(false);
                if (m_sprShadow) m_sprShadow->runAction(engine::FadeOut::create(0.3f));
            } else {
                runAnimation("fall_dead");
            }
            return;
        }
        // Testing the current name keeps the fall from starting again at its own end; the
        // follow-up below then sets the hit state back to plain.
        if (hitState == kHitCritical && m_currAnimation != "fall_down") {
            runAnimation("fall_down");
            return;
        }
        // The attack played on arrival has ended. The end of the fire is not reported here but by
        // onBackHome, once the actor stands in its place again.
        if (!m_queuedAttack.empty()) {
            m_queuedAttack.clear();
            m_moveBack = true;
            runAnimation("move");
            return;
        }
        if (isAttacking()) {
            // The targets are cleared before the report, so that targets set during that call are
            // not wiped by it.
            setTargetCount(0);
            reportFireEnd();
        }
        if (!m_nextAnimation.empty()) {
            hitState = kHitPlain;
            changeToAnimation(m_nextAnimation);
        }
        return;
    }
    resetAnimation();
    walkChecks();
}

// Without a queued attack, an actor with a target plays one of two attacks with even odds, and one
// without a target just stands.
void JActor::onArrived() {
    // The queued attack stays queued while it plays: its end sends the actor home.
    if (!m_queuedAttack.empty())
        changeToAnimation(m_queuedAttack);
    else if (getTarget(0))
        changeToAnimation(random(0, 2) == 0 ? "attack_normal" : "skill_normal");
    else
        changeToAnimation("stand");
}

// Restores the drawing order and facing before the stand begins, since startPlaying reads
// m_moveBack for the mirroring. The report comes last, when the actor is ready for another turn.
void JActor::onBackHome() {
    reorderTo(m_savedOrder);
    m_moveBack = false;
    stopAnimation();
    runAnimation("stand", 0);
    setTargetCount(0);
    reportFireEnd();
}

void JActor::reportFireEnd() {
    if (m_combat && m_reportsFire) m_combat->onFireFinish();
}

// Arrival is judged by x alone, within 1 unit. A stop of 0, 0 is not a goal, so a walk forward
// without one never arrives here.
void JActor::walkChecks() {
    if (m_currAnimation != "move") return;
    if (!m_moveBack && !(m_stopPos == engine::Point()) && std::fabs(getPositionX() - m_stopPos.x) <= 1.f)
        onArrived();
    else if (m_moveBack && std::fabs(getPositionX() - m_startPos.x) <= 1.f)
        onBackHome();
}

void JActor::reorderTo(int z) {
    if (engine::Node* parent = getParent()) parent->reorderChild(this, z);
}

// The name sits inside nodes that may be mirrored and scaled, so its place goes through world
// space into the parent's space, where the floating texts live. Without bars, a point 100 above
// the actor is used.
engine::Point JActor::textPlace() const {
    if (m_nodeUI && m_ttfName && getParent()) {
        engine::Point world = m_nodeUI->convertToWorldSpace(m_ttfName->getPosition());
        engine::Point p = getParent()->convertToNodeSpace(world);
        return engine::Point(p.x, p.y + 4 * hpBarHeight());
    }
    return engine::Point(getPositionX(), getPositionY() + 100.f);
}

// The node joins the actor's parent, so it is neither mirrored nor faded with the actor. It grows
// for 0.2 seconds, rises 80 in 0.8, fades over the last 0.4 and then removes itself.
void JActor::floatNode(engine::Node* node, const engine::Point& place, float delay, float drift) {
    engine::Node* parent = getParent();
    if (!node || !parent) return;
    node->setAnchorPoint(engine::Point(0.5f, 0.5f));
    node->setScale(0.f);
    node->setPosition(place);
    parent->addChild(node, 99);
    auto* rise = engine::Spawn::create(
        {engine::ScaleTo::create(0.2f, 1.f), engine::MoveBy::create(0.8f, engine::Point(drift, 80.f)),
         engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeOut::create(0.4f)})});
    if (delay > 0.f) {
        node->setVisible(false);
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::Show::create(), rise, engine::RemoveSelf::create()}));
    } else {
        node->runAction(engine::Sequence::create({rise, engine::RemoveSelf::create()}));
    }
}

// The drift is an even number from -40 to 40, which keeps pictures shown close together from
// covering each other.
void JActor::floatPicture(const std::string& frame, const engine::Point& place, float delay, bool drift) {
    floatNode(battlePicture(frame), place, delay, drift ? static_cast<float>(random(-20, 21) * 2) : 0.f);
}

void JActor::floatNumber(int value, const std::string& font, const engine::Point& place, float delay) {
    // Enough for the longest int, -2147483648, which takes 11 characters and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    floatNode(engine::BitmapLabel::create(text, font), place, delay, 0.f);
}

// The hit state picks what is seen: a picture with a number for marked and critical hits, a
// picture alone for a dodge, and otherwise a number unless it is 0. A negative damage is a gain
// and is drawn in green without its sign.
void JActor::showDamageOn(JActor* target) {
    if (!m_combat || !m_enableUI || !target) return;
    const engine::Point place = target->textPlace();
    const int shown = magnitude(target->shownDamage);
    const char* font = target->shownDamage < 0 ? "num_green.fnt" : "num_red.fnt";
    switch (target->hitState) {
        case kHitMarked:
        case kHitCritical:
            target->floatPicture(target->hitState == kHitMarked ? "font-21.png" : "font-baoji.png",
                                 engine::Point(place.x, place.y + 40.f), 0.f, true);
            target->floatNumber(shown, font, place, 0.f);
            break;
        case kHitDodged:
        case kHitDodgeShown:
            target->floatPicture("font-52.png", place, 0.f, true);
            break;
        default:
            if (shown != 0) target->floatNumber(shown, font, place, 0.f);
            break;
    }
}

void JActor::playEffects(int frame) {
    if (!m_effectEnable || !m_arrEffect) return;
    const int count = std::min(static_cast<int>(m_arrEffect->count()), kMaxEffects);
    for (int i = count - 1; i >= 0; --i) {
        auto* effect = dynamic_cast<engine::Dictionary*>(m_arrEffect->objectAtIndex(static_cast<size_t>(i)));
        if (!effect || intOf(effect, "start_frame", -1) != frame) continue;
        engine::Point pair = pointOf(effect, "damage", engine::Point());
        // The pair is the frame at which the targets react and how often they repeat the hurt
        // animation: 12 and 2 play it twice from frame 12. It is stored before the memory check
        // below, so targets react even when the effect is not drawn.
        m_hitPairs[static_cast<size_t>(i)] = HitPair{static_cast<int>(pair.x), static_cast<int>(pair.y)};
        const std::string name = textOf(effect, "effect_name");
        if (PlatformServices::memoryLevel() >= 2 || !AnimatePacker::getInstance()->animateByName(name)) continue;
        const engine::Point anchor = pointOf(effect, "anchor", kDefaultAnchor);
        const engine::Point start = pointOf(effect, "start_position", engine::Point());
        engine::Point stop = pointOf(effect, "stop_position", engine::Point());
        const std::string sound = textOf(effect, "sound");
        const std::string next = textOf(effect, "next_animate");
        // An effect with no start position is played on the targets, and one with a start position
        // on the actor itself.
        const bool onTargets = start == engine::Point();
        JActor* first = getTarget(0);
        // With no stop given, the effect travels the distance to the first target. Inside a
        // flipped actor x runs the other way: from 700 to 300 the distance is -400, and it is
        // turned into 400.
        if (stop == engine::Point()) {
            if (!first) {
                stop = start;
            } else {
                engine::Point d = first->getPosition() - getPosition();
                if (m_needFlipX) d.x = -d.x;
                stop = start + d;
            }
        }
        const int stopFrame = intOf(effect, "stop_frame", 0);
        const float interval = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
        // Frames become seconds: starting at 10 and stopping at 40 with an interval of 1/60 gives
        // 0.5. An effect that does not move, or has no stop frame, gets 0.
        const float duration =
            (stopFrame >= 1 && !(start == stop)) ? static_cast<float>(stopFrame - frame) * interval : 0.f;
        const float csf = engine::Director::getInstance()->contentScaleFactor();
        // Positions from the data are divided by the content scale before the host's offset is
        // added. When the follow-up animation cannot be built, the sprite is taken off again and
        // nothing is shown.
        auto spawnOn = [&](JActor* host) {
            engine::Sprite* s = engine::Sprite::createWithFile(kNil);
            engine::FiniteTimeAction* anim = AnimatePacker::getInstance()->getAnimate(name.c_str());
            if (!s || !anim) return;
            s->setAnchorPoint(anchor);
            s->setPosition(start / csf + host->m_posOffset);
            host->addChild(s, 3, i);
            std::vector<engine::FiniteTimeAction*> steps{
                engine::Spawn::create({anim, engine::MoveTo::create(duration, stop / csf + host->m_posOffset)})};
            if (!next.empty()) {
                engine::FiniteTimeAction* after = AnimatePacker::getInstance()->getAnimate(next.c_str());
                if (!after) {
                    s->removeFromParent();
                    return;
                }
                steps.push_back(after);
            }
            steps.push_back(engine::RemoveSelf::create());
            s->runAction(engine::Sequence::create(steps));
        };
        bool anyShown = !onTargets;
        if (onTargets) {
            for (int t = 0; t < m_targetCount; ++t) {
                JActor* target = getTarget(t);
                if (!target || target->hitState == kHitDodged || target->hitState == kHitDodgeShown) continue;
                spawnOn(target);
                anyShown = true;
            }
            // With several targets the sound plays even if they all dodged; a single target that
            // dodged leaves it silent.
            if (m_targetCount > 1) anyShown = true;
        } else {
            spawnOn(this);
        }
        // The name needs a dot but must not contain ".0", so a number such as 1.0 in this field is
        // not taken for a sound file.
        if (anyShown && sound.find('.') != std::string::npos && sound.find(".0") == std::string::npos)
            playSound(sound);
    }
}

// Unused pairs have no repeats and are skipped. The actor itself is passed over even when it is
// among its own targets, so that its attack is not broken off by a hurt animation.
void JActor::reactToHits(int frame) {
    for (const HitPair& pair : m_hitPairs) {
        if (pair.frame != frame || pair.repeats <= 0) continue;
        for (int t = 0; t < m_targetCount; ++t) {
            JActor* target = getTarget(t);
            if (!target || target == this) continue;
            if (target->hitState == kHitDodged) {
                // The changed state makes the step aside happen once, even if a later pair comes
                // up in the same attack. The target moves 40 to the side and back, so its place is
                // the same afterwards.
                target->hitState = kHitDodgeShown;
                const float side = m_needFlipX ? -40.f : 40.f;
                target->runAction(engine::Sequence::create(
                    {engine::MoveBy::create(0.12f, engine::Point(side, 0.f)), engine::DelayTime::create(0.01f),
                     engine::MoveBy::create(0.12f, engine::Point(-side, 0.f))}));
                playSound("sound_mis.wav");
            } else if (target->hitState == kHitCritical) {
                target->changeToAnimation("hurt_critical", pair.repeats);
            } else if (target->hitState != kHitDodgeShown) {
                target->changeToAnimation("hurt_normal", pair.repeats);
            }
        }
    }
}

// The numbers are shown first, and then the pending values become the real ones. An actor that
// targets itself gets only the number here. The buffs that wait for the blow replace the current
// list before the actor's own row is drawn, and the combat's total is updated last.
void JActor::landHits() {
    for (int t = 0; t < m_targetCount; ++t) {
        JActor* target = getTarget(t);
        if (!target) continue;
        showDamageOn(target);
        if (target != this) {
            target->hp = target->pendingHp;
            // Health above the maximum raises the maximum: 120 of 100 becomes 120 of 120, so the
            // bar does not grow past its frame.
            target->maxHp = std::max(target->hp, target->maxHp);
            target->anger = target->pendingAnger;
            target->updateBuff();
            target->updateUI(true);
        }
    }
    if (!m_afterBuffs.empty()) transBuffAfterAtt();
    updateBuff();
    updateUI(true);
    if (m_combat) m_combat->updateTotalHp(0);
}

// The steps of one frame run in a fixed order: camera, effects, damage, reactions, then death or
// arrival. playEffects must come before reactToHits, because it stores the pairs that the latter
// reads, possibly for this very frame.
void JActor::updateLogic(int frame) {
    if (m_combat) {
        // An unset camera frame is -1 and never matches. When shake and zoom fall on the same
        // frame, one combined call replaces the two.
        if (frame == m_sceneShake) {
            if (frame == m_sceneScaleStart)
                m_combat->sceneShakeAndScale(getPosition(), 1.3f);
            else
                m_combat->sceneShake();
        } else if (frame == m_sceneScaleStart) {
            m_combat->sceneScale(getPosition(), 1.3f);
        } else if (frame == m_sceneScaleStop) {
            m_combat->sceneScale(getPosition(), 1.0f);
        }
    }
    playEffects(frame);
    const bool damageFrame = m_damageFrame != 0 && m_damageFrame == frame;
    if (damageFrame) landHits();
    reactToHits(frame);
    // An actor already falling does not start its fall again (its own animation may carry a
    // damage frame).
    if (damageFrame && hp < 1 && m_currAnimation != "fall_dead") {
        // An attacker that has no health left at its own damage frame will not reach the normal
        // end of its attack, so the targets are cleared and the end is reported here.
        changeToAnimation("fall_dead");
        setTargetCount(0);
        reportFireEnd();
        return;
    }
    if (m_currAnimation == "move") {
        if ((!m_moveBack && std::fabs(getPositionX() - m_stopPos.x) <= 1.f && !(m_stopPos == engine::Point())) ||
            (m_moveBack && std::fabs(getPositionX() - m_startPos.x) <= 1.f)) {
            // Arrival starts another animation, so the rest of this frame's walking logic must not
            // run.
            walkChecks();
            return;
        }
    }
    JActor* first = getTarget(0);
    if (m_savedOrder >= 0 && m_needReorder && first && m_currAnimation == "move") {
        const float middle = engine::Director::getInstance()->getWinSize().width / 2;
        // The margin of 40 lets the order change shortly before the middle: on a width of 960, an
        // unflipped actor changes past 440 and a flipped one below 520. Going out it is drawn
        // above its target, coming back it takes m_moveOrder, and the flag allows one change for
        // each start.
        const bool beyond = m_needFlipX ? getPositionX() < middle + 40.f : getPositionX() > middle - 40.f;
        if (!m_moveBack && beyond) {
            reorderTo(first->getSavedOrder() + 1);
            m_needReorder = false;
        } else if (m_moveBack && !beyond) {
            reorderTo(m_moveOrder);
            m_needReorder = false;
        }
    }
}

void JActor::setNickName(const std::string& text) {
    if (text.empty()) return;
    m_nickName = text;
    if (m_ttfName) m_ttfName->setString(text);
}

void JActor::setNameColor(const engine::Color3B& color) {
    if (m_ttfName) m_ttfName->setColor(color);
}

// An actor without anger loses its second bar and the flame, and the name and health bar move down
// by one bar height to fill the gap.
void JActor::setMaxAnger(int value) {
    maxAnger = value;
    if (!m_enableUI || value > 0) return;
    const float barH = hpBarHeight();
    for (engine::Node* n : {static_cast<engine::Node*>(m_sprUIAG), static_cast<engine::Node*>(m_sprAGBg),
                            static_cast<engine::Node*>(m_sprAngry)})
        if (n) n->setVisible(false);
    for (engine::Node* n : {static_cast<engine::Node*>(m_ttfName), static_cast<engine::Node*>(m_sprUIHP),
                            static_cast<engine::Node*>(m_sprHPBg)})
        if (n) n->setPositionY(n->getPositionY() - barH);
}

// Buffs beyond kMaxBuffs are dropped without notice, and each list has its own limit.
void JActor::appendBuff(const S_ServerBuff& buff, bool afterAttack) {
    std::vector<S_ServerBuff>& list = afterAttack ? m_afterBuffs : m_buffs;
    if (list.size() < static_cast<size_t>(kMaxBuffs)) list.push_back(buff);
}

void JActor::appendBuff(int id, int kind, int rounds, int attribute, int amount, bool icon) {
    appendBuff(S_ServerBuff{id, kind, icon, rounds, attribute, amount}, false);
}

void JActor::removeBuff(int index) {
    if (index >= 0 && index < static_cast<int>(m_buffs.size())) m_buffs.erase(m_buffs.begin() + index);
}

// Clearing the current list also starts the delay of the floating texts at 0 again; the list for
// after the attack does not touch it.
void JActor::clearBuff(bool afterAttack) {
    if (afterAttack) {
        m_afterBuffs.clear();
    } else {
        m_buffs.clear();
        m_textDelay = 0.f;
    }
}

void JActor::transBuffAfterAtt() {
    clearBuff(false);
    m_buffs = m_afterBuffs;
    m_afterBuffs.clear();
}

// Rebuilds the icon row from nothing while it updates the list. Ids outside 1 to 1000 stay in the
// list but have no effect here.
void JActor::updateBuff() {
    if (m_nodeBuff) m_nodeBuff->removeAllChildren();
    int icons = 0;
    for (int i = 0; i < static_cast<int>(m_buffs.size());) {
        // A copy, because the call below may erase this entry.
        const S_ServerBuff b = m_buffs[static_cast<size_t>(i)];
        if (b.buffId < 1 || b.buffId > 1000) {
            ++i;
            continue;
        }
        // True means that the entry was erased and the next one has moved to this index, so i must
        // not go up.
        if (updateBuff(i, b)) continue;
        if (m_nodeBuff && b.kind > 0 && b.shown && icons < 5) {
            BuffItem* row = battletables::buffRow(b.buffId);
            engine::SpriteFrame* frame = row ? SpriteFrameHelpers::spriteFrameByName(row->icon, row->plist) : nullptr;
            engine::Sprite* icon = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
            if (icon) {
                icon->setAnchorPoint(engine::Point(0.f, 1.f));
                icon->setScale(0.2f);
                // Only icons that were really made are counted, so a missing picture leaves no
                // gap; the five places are at 0, 16, 32, 48 and 64.
                icon->setPosition(16.f * static_cast<float>(icons), 0.f);
                m_nodeBuff->addChild(icon);
                if (row->bufType == b.kind && !row->effect.empty()) {
                    if (engine::FiniteTimeAction* a = AnimatePacker::getInstance()->getAnimate(row->effect.c_str())) {
                        // In the row, so the loop draws at its own size rather than the icon's fifth.
                        engine::Sprite* loop = engine::Sprite::createWithFile(kNil);
                        loop->setPosition(40.f, 0.f);
                        m_nodeBuff->addChild(loop);
                        loop->runAction(engine::RepeatForever::create(a));
                    }
                }
                ++icons;
            }
        }
        ++i;
    }
}

bool JActor::updateBuff(int index, const S_ServerBuff& buff) {
    return updateBuff(index, buff.buffId, buff.kind, buff.rounds, buff.attribute, buff.amount);
}

// Stores the new rounds and amount, or erases the entry when no rounds are left, and floats a text
// for it. Returns true only when the entry was erased; the loop in updateBuff relies on that.
bool JActor::updateBuff(int index, int id, int kind, int rounds, int attribute, int amount) {
    (void)id;
    const bool overTime = kind == 6 || kind == 8 || kind == 10;
    // While attacking, entries of attribute 1 wait unless they work over time; an actor that is
    // not attacking but still has targets holds back kinds 6 and 8 instead. Waiting entries keep
    // their rounds and are shown by a later call.
    if (isAttacking()) {
        if (attribute == 1 && !overTime) return false;
    } else if ((kind == 6 || kind == 8) && attribute == 1 && m_targetCount > 0) {
        return false;
    }
    bool removed = false;
    if (rounds > 0) {
        S_ServerBuff& b = m_buffs[static_cast<size_t>(index)];
        b.rounds = std::min(rounds, 99);
        b.amount = amount;
    } else {
        removeBuff(index);
        removed = true;
        // An expired entry of these kinds ends silently unless its attribute is 1. In that case
        // the amount is turned into damage: -50 becomes a shownDamage of 50.
        if (overTime) {
            if (attribute != 1) return true;
            shownDamage = negated(amount);
        }
    }
    const engine::Point place = textPlace();
    if (attribute != 1) {
        // The text is shown only for a raw count above 99. The stored count is capped at 99, so
        // 103 shows it on this call, and later calls with the stored value do not.
        if (rounds > 99) {
            std::string text = amount < 0 ? "-" : "+";
            // The attribute is written as a letter of the number font: 2 gives 66, which is B, so
            // an amount of 15 reads +B15.
            text += static_cast<char>(64 + attribute);
            text += std::to_string(magnitude(amount));
            if (engine::BitmapLabel* label = engine::BitmapLabel::create(text, "num_white.fnt")) {
                label->setColor(amount < 0 ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
                floatNode(label, place, m_textDelay, 0.f);
                m_textDelay = std::clamp(m_textDelay + kTextDelayStep, 0.f, kTextDelayMost);
            }
        }
        return removed;
    }
    if (amount != 0) {
        if (kind == 6 && amount > 0)
            floatPicture("font-72.png", engine::Point(place.x, place.y + 30.f), m_textDelay, false);
        floatNumber(magnitude(amount), amount < 0 ? "num_red.fnt" : "num_green.fnt", place, m_textDelay);
        m_textDelay = std::clamp(m_textDelay + kTextDelayStep, 0.f, kTextDelayMost);
        updateUI(false);
    }
    return removed;
}

// Only a ratio that changed by more than 0.001 starts a new scaling, so repeated calls do not
// restart a bar that is at rest. With withAnger false, the anger bar and the flame are left as
// they are.
void JActor::updateUI(bool withAnger) {
    if (!m_enableUI || !m_sprUIHP) return;
    const float hpRatio = ratio(hp, maxHp);
    if (std::fabs(m_sprUIHP->getScaleX() - hpRatio) > 0.001f) {
        m_sprUIHP->stopAllActions();
        m_sprUIHP->runAction(engine::ScaleTo::create(0.1f, hpRatio, m_sprUIHP->getScaleY()));
    }
    if (!withAnger || maxAnger <= 0 || !m_sprUIAG) return;
    const float agRatio = ratio(anger, maxAnger);
    if (std::fabs(m_sprUIAG->getScaleX() - agRatio) <= 0.001f) return;
    m_sprUIAG->stopAllActions();
    m_sprUIAG->runAction(engine::ScaleTo::create(0.1f, agRatio, m_sprUIAG->getScaleY()));
    if (!m_sprAngry) return;
    if (agRatio >= 1.f && hp > 0) {
        // The flame's loop starts only when it is not yet visible, so that a full bar does not
        // stack one loop on another.
        if (!m_sprAngry->isVisible()) {
            if (engine::FiniteTimeAction* a = AnimatePacker::getInstance()->getAnimate("power"))
                m_sprAngry->runAction(engine::RepeatForever::create(a));
            m_sprAngry->setVisible(true);
        }
    } else {
        m_sprAngry->stopAllActions();
        m_sprAngry->setVisible(false);
    }
}

// Reads the effect descriptions named in the actor's data ahead of the battle. At a memory level
// above 1 nothing is read, which agrees with playEffects drawing no effects from level 2 on.
void JActor::loadEffectFile(const std::string& resource, std::set<std::string>* loaded) {
    if (PlatformServices::memoryLevel() > 1) return;
    engine::Dictionary* actor = battletables::actorData(resource);
    auto* animations = actor ? dynamic_cast<engine::Dictionary*>(actor->objectForKey("animate_attribute")) : nullptr;
    if (!animations) return;
    for (const auto& [name, value] : animations->entries()) {
        auto* record = dynamic_cast<engine::Dictionary*>(value);
        if (!boolOf(record, "effect_enable")) continue;
        auto* effects = dynamic_cast<engine::Array*>(record->objectForKey("effect_attribute"));
        if (!effects) continue;
        for (size_t i = 0; i < effects->count(); ++i) {
            const std::string file = textOf(dynamic_cast<engine::Dictionary*>(effects->objectAtIndex(i)), "effect_file");
            if (file.empty()) continue;
            const std::string description = file + ".xml";
            if (loaded && loaded->count(description)) continue;
            AnimatePacker::getInstance()->loadAnimations(description.c_str());
            if (loaded) loaded->insert(description);
        }
    }
}

void JActor::setActorScale(float scale) { s_actorScale = scale; }

// Updates the given sprite, or makes a new one under parent when it is null. The picture of 10002
// is used when the hero has no row, no preview names or no preview file on disk. The hero's id is
// kept on the sprite as a text object.
engine::Sprite* JActor::addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag) {
    std::string picture = "pre_10002.png";
    std::string sheet = "pre_10002.plist";
    if (HerosItem* row = battletables::heroRow(heroId)) {
        if (!row->preview.empty() && !row->previewPlist.empty() &&
            PlatformServices::fileExist(row->previewPlist.c_str(), true)) {
            picture = row->preview;
            sheet = row->previewPlist;
        }
    }
    engine::SpriteFrame* frame = SpriteFrameHelpers::spriteFrameByName(picture, sheet);
    if (sprite) {
        sprite->stopAllActions();
        sprite->setVisible(false);
        if (frame) sprite->setDisplayFrame(frame);
        if (tag >= 0) sprite->setTag(tag);
        // Only a positive order moves a sprite that is already in place, and only a tag of 0 or
        // more replaces its tag.
        if (zOrder > 0 && sprite->getParent()) sprite->getParent()->reorderChild(sprite, zOrder);
    } else {
        sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
        if (!sprite) sprite = engine::Sprite::createWithFile(kNil);
        if (!sprite) return nullptr;
        sprite->setVisible(false);
        if (parent) parent->addChild(sprite, zOrder, tag);
    }
    sprite->setAnchorPoint(engine::Point(0.5f, 0.2f));
    sprite->setUserObject(engine::String::createWithFormat("%i", heroId));
    sprite->setVisible(true);
    return sprite;
}

// The callback runs after the flight and before the sprite is removed. When the parent, the
// animation or the sprite is missing, the call returns without running it, so callers must not
// depend on it for needed work.
void JActor::flyUIAnimation(engine::Node* parent, const std::string& name, const engine::Point& from,
                            const engine::Point& to, float duration, float delay, std::function<void()> callback) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    // Asked of the packer each time: a process-wide flag would go stale once the packer drops its
    // animations, and no fly would play again.
    if (!packer->isFileLoaded("effects.xml")) packer->loadAnimations("effects.xml");
    engine::FiniteTimeAction* anim = packer->getAnimate(name.c_str());
    if (!anim || !parent) return;
    engine::Sprite* s = engine::Sprite::createWithFile(kNil);
    if (!s) return;
    s->setPosition(from);
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.001f) {
        s->setVisible(false);
        steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(engine::Show::create());
    }
    steps.push_back(engine::Spawn::create({anim, engine::MoveTo::create(duration, to)}));
    steps.push_back(engine::CallFunc::create([callback](engine::Node*) {
        if (callback) callback();
    }));
    steps.push_back(engine::RemoveSelf::create());
    parent->addChild(s, 99);
    s->runAction(engine::Sequence::create(steps));
}

void JActor::flyUIAnimation(engine::Node* parent, E_UIAnimationType type, const engine::Point& from,
                            const engine::Point& to, float duration, float delay, std::function<void()> callback) {
    // The type is used as an index into these names, so their order has to match the enum; values
    // outside 0 to 4 do nothing and run no callback.
    static const char* const kNames[] = {"silver", "legacy", "blood", "prestige", "exp"};
    const int i = static_cast<int>(type);
    if (i < 0 || i > 4) return;
    flyUIAnimation(parent, kNames[i], from, to, duration, delay, std::move(callback));
}
