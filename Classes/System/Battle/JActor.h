#pragma once
// The animated hero of a battle, and the two picture helpers many screens use.
//
// The actor counts its animation frames itself (one per frame update) and keys every effect to that
// count: damage numbers on the animation's damage frame, targets' reactions on the effect records'
// hit frames, scene zoom on the zoom frames. The owning scene (`JCombat`) learns that a fire is over
// from `onFireFinish`.
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Protocol/Battle/BattleData.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"

namespace engine {
class Array;
class Dictionary;
class TextLabel;
}

// What the battle scene offers its actors.
class JCombat {
public:
    virtual ~JCombat() = default;
    virtual void sceneScale(const engine::Point& point, float scale) = 0;
    virtual void sceneShake() = 0;
    virtual void sceneShakeAndScale(const engine::Point& point, float scale) = 0;
    virtual void onFireFinish() = 0;
    virtual void setSkipEnable(bool enable) = 0;
    virtual void updateTotalHp(float unused) = 0;
};

enum E_UIAnimationType {
    kUIAnimationSilver = 0,
    kUIAnimationLegacy = 1,
    kUIAnimationBlood = 2,
    kUIAnimationPrestige = 3,
    kUIAnimationExp = 4,
};

enum E_HitState {
    kHitPlain = 0,
    kHitMarked = 1,
    kHitDodged = 2,
    kHitCritical = 3,
    kHitDodgeShown = 4,
};

// A pseudo-random integer from a to b - 1 (a when b equals a); seeded from the clock on first use.
int random(int a, int b);

#define JACTOR_FIELD(type, field, Name)                  \
public:                                                  \
    virtual type get##Name() const { return field; }     \
    virtual void set##Name(type value) { field = value; } \
                                                         \
protected:                                               \
    type field

class JActor : public engine::Sprite {
public:
    static constexpr int kMaxTargets = 18;
    static constexpr int kMaxBuffs = 50;
    static constexpr int kMaxEffects = 16;
    static constexpr int kTagShadow = 80;
    static constexpr int kTagAngry = 90;
    static constexpr int kTagUI = 98;
    static constexpr float kStandOff = 80.f;
    static constexpr float kWalkDuration = 0.2f;

    static JActor* create(JCombat* combat, const std::string& name, bool shadow, bool ui, bool preloadEffects,
                          std::set<std::string>* loaded);
    static JActor* create(JCombat* combat, const std::string& name);

    JActor();
    ~JActor() override;

    JACTOR_FIELD(JCombat*, m_combat, Combat);
    JACTOR_FIELD(engine::Point, m_startPos, StartPos);
    JACTOR_FIELD(engine::Point, m_stopPos, StopPos);
    JACTOR_FIELD(int, m_frameId, CurrFrameId);
    JACTOR_FIELD(int, m_frameAmount, FrameAmount);
    JACTOR_FIELD(int, m_loop, Loop);
    JACTOR_FIELD(int, m_sceneShake, SceneShake);
    JACTOR_FIELD(int, m_sceneScaleStart, SceneScaleStart);
    JACTOR_FIELD(int, m_sceneScaleStop, SceneScaleStop);
    JACTOR_FIELD(int, m_damageFrame, Damage);
    JACTOR_FIELD(bool, m_isAttack, IsAttack);
    JACTOR_FIELD(bool, m_effectEnable, EffectEnable);
    JACTOR_FIELD(engine::Array*, m_arrEffect, ArrEffect);
    JACTOR_FIELD(engine::Size, m_frameSize, FrameSize);
    JACTOR_FIELD(engine::Point, m_posOffset, PosOffset);
    JACTOR_FIELD(bool, m_needFlipX, NeedFlipX);
    JACTOR_FIELD(bool, m_moveBack, MoveBack);
    // How long a walk out or back takes (the battle's 0.2 s; a story move gives its own).
    JACTOR_FIELD(float, m_walkDuration, WalkDuration) = kWalkDuration;
    JACTOR_FIELD(bool, m_needReorder, NeedReorder);
    JACTOR_FIELD(int, m_savedOrder, SavedOrder);
    JACTOR_FIELD(int, m_moveOrder, MoveOrder);
    JACTOR_FIELD(bool, m_shadow, Shadow);
    JACTOR_FIELD(engine::Sprite*, m_sprShadow, SprShadow);
    JACTOR_FIELD(engine::Sprite*, m_sprAngry, SprAngry);
    JACTOR_FIELD(bool, m_enableUI, EnableUI);
    JACTOR_FIELD(engine::Node*, m_nodeUI, NodeUI);
    JACTOR_FIELD(engine::TextLabel*, m_ttfName, TtfName);
    JACTOR_FIELD(engine::Sprite*, m_sprHPBg, SprHPBg);
    JACTOR_FIELD(engine::Sprite*, m_sprUIHP, SprUIHP);
    JACTOR_FIELD(engine::Sprite*, m_sprAGBg, SprAGBg);
    JACTOR_FIELD(engine::Sprite*, m_sprUIAG, SprUIAG);
    JACTOR_FIELD(engine::Node*, m_nodeBuff, NodeBuff);

public:
    using engine::Sprite::init;  // the sprite's own forms stay callable beside the fighter's
    virtual bool init(JCombat* combat, const std::string& name);
    virtual bool init(JCombat* combat, const std::string& name, bool flip);
    virtual bool init(JCombat* combat, const std::string& name, bool flip, bool shadow, bool ui, bool preloadEffects,
                      std::set<std::string>* loaded);
    virtual void updateAnimate(float dt);
    virtual void updateLogic(int frame);
    virtual void updateAnimationOver();
    virtual void updateUI(bool withAnger);
    virtual void updateBuff();
    virtual void runAnimation(const std::string& name);
    virtual void runAnimation(float delay, const std::string& name);
    virtual void runAnimation(const std::string& name, int repeats);
    virtual void stopAnimation();
    virtual void changeToAnimation(const std::string& name);
    virtual void changeToAnimation(const std::string& name, int repeats);
    virtual bool isAnimationOver() const;

    void update(float dt) override;

    void setNickName(const std::string& text);
    const std::string& getNickName() const { return m_nickName; }
    void setNameColor(const engine::Color3B& color);
    void setMaxAnger(int value);
    void appendBuff(const S_ServerBuff& buff, bool afterAttack);
    void appendBuff(int id, int kind, int rounds, int attribute, int amount, bool icon);
    void removeBuff(int index);
    void clearBuff(bool afterAttack);
    void transBuffAfterAtt();
    // Processes one entry of the current list; true when it removed the entry.
    bool updateBuff(int index, int id, int kind, int rounds, int attribute, int amount);
    bool updateBuff(int index, const S_ServerBuff& buff);
    void resetAnimation();

    // Targets of the running fire.
    void setTarget(int slot, JActor* target);
    JActor* getTarget(int slot) const;
    int getTargetCount() const { return m_targetCount; }
    void setTargetCount(int count);
    void setQueuedAttack(const std::string& name) { m_queuedAttack = name; }
    // Whether the actor has the data and the frames to play the action (its own or the stand-in hero's).
    bool canPlay(const std::string& name) const;
    // Seconds the stand-in hero's form of the action lasts; `fallback` when the stand-in cannot play it.
    static float standInDuration(const std::string& name, float fallback);
    // What the attack's damage frame does: the targets take their pending results, the numbers float.
    void landHits();
    // Whether the end of this actor's attack ends the fire (off while the scene ends the fire itself).
    void setReportsFire(bool reports) { m_reportsFire = reports; }
    const std::string& getQueuedAttack() const { return m_queuedAttack; }
    const std::string& getCurrentAnimation() const { return m_currAnimation; }
    const std::string& getResourceName() const { return m_resourceName; }
    float getTextDelay() const { return m_textDelay; }
    const std::vector<S_ServerBuff>& currentBuffs() const { return m_buffs; }
    const std::vector<S_ServerBuff>& afterAttackBuffs() const { return m_afterBuffs; }

    int hp = 100, maxHp = 100, pendingHp = 100;
    int anger = 0, maxAnger = 100, pendingAnger = 0;
    int shownDamage = 0;  // negative = healing
    int hitState = kHitPlain;

    static void loadEffectFile(const std::string& resource, std::set<std::string>* loaded);
    static void setActorScale(float scale);
    static int resourceDownload(int value) { return value; }
    static engine::Sprite* addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag);
    static void flyUIAnimation(engine::Node* parent, const std::string& name, const engine::Point& from,
                               const engine::Point& to, float duration, float delay, std::function<void()> callback);
    static void flyUIAnimation(engine::Node* parent, E_UIAnimationType type, const engine::Point& from,
                               const engine::Point& to, float duration, float delay, std::function<void()> callback);

private:
    struct HitPair {
        int frame = -1;
        int repeats = 0;
    };
    void startPlaying(const std::string& name, float delay, int repeats, bool walking);
    // The packed animation an action plays for a resource (its own, else the stand-in hero's); empty
    // when the resource's data has no such action or neither has its frames.
    static std::string animationKey(const std::string& resource, const std::string& name,
                                    engine::Dictionary** data = nullptr);
    void reportFireEnd();
    void onArrived();
    void onBackHome();
    void reorderTo(int z);
    engine::Point textPlace() const;
    // A floating number or picture at `place` in the actor's parent, after `delay`.
    void floatNode(engine::Node* node, const engine::Point& place, float delay, float drift);
    void floatPicture(const std::string& frame, const engine::Point& place, float delay, bool drift);
    void floatNumber(int value, const std::string& font, const engine::Point& place, float delay);
    void showDamageOn(JActor* target);
    void playEffects(int frame);
    void reactToHits(int frame);
    void walkChecks();
    bool isAttacking() const { return m_currAnimation == "attack_normal" || m_currAnimation == "skill_normal"; }
    float hpBarHeight() const;

    std::string m_resourceName;
    std::string m_nickName;
    std::string m_currAnimation;
    std::string m_animationKey;
    std::string m_nextAnimation;
    std::string m_queuedAttack;
    float m_textDelay = 0.f;
    float m_animationDuration = 0.f;
    int m_targetCount = 0;
    std::array<engine::Ref<JActor>, kMaxTargets> m_targets{};
    std::vector<S_ServerBuff> m_buffs;
    std::vector<S_ServerBuff> m_afterBuffs;
    std::array<HitPair, kMaxEffects> m_hitPairs{};
    bool m_uiShown = false;
    bool m_shadowShown = false;
    bool m_reportsFire = true;

    static float s_actorScale;
};

#undef JACTOR_FIELD
