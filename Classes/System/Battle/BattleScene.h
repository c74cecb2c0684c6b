#pragma once
// The playback layer: both sides on two 3 x 3 grids of placeholders, one actor per fighter, and the
// record's fires played one after another, each starting only when the previous one has reported
// its end. Shows the side totals, the round, the speed and skip controls and a hero card on a tap.
#include "Platform/PlatformLayer.h"
#include "System/Battle/JActor.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Button;
class TextLabel;
class BitmapLabel;
}
class SpriteFrameHelpers;

class BattleScene : public PlatformLayer,
                    public JCombat,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr int kOwnTagBase = 20;
    static constexpr int kEnemyTagBase = 50;
    static constexpr int kSpeedZ = 88;
    static constexpr int kInfoZ = 99;
    static constexpr double kBattleFrame = 0.065;
    static constexpr double kNormalFrame = 0.042;

    static engine::Scene* scene();
    static BattleScene* create() { return engine::createAutoreleased<BattleScene>(); }
    static BattleScene* layer();
    static int nodeIndexBySeat(int seat);
    // The draw order (and z-order) of an actor at that node index.
    static int savedOrderByIndex(int index);
    static bool cheatPlayer();

    bool init() override;
    void onExit() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // JCombat
    void sceneScale(const engine::Point& point, float scale) override;
    void sceneShake() override {}
    void sceneShakeAndScale(const engine::Point& point, float scale) override { (void)point, (void)scale; }
    void onFireFinish() override;
    void setSkipEnable(bool enable) override;
    void updateTotalHp(float unused) override;

    // Builds the actors and starts the playback.
    virtual void display();
    virtual void setWarriorVisible(bool visible);
    virtual void nextFire(float dt);
    virtual void onFireOver(float dt);
    virtual void displaySkip(float dt);
    virtual bool displayWarriorInfo(int index);
    virtual void showSkillInfo(int skillId, int level);
    // Frees what the battle loaded (the result panel calls it when the player leaves).
    virtual void cleanup() override;

    void onSpeed(engine::Object* sender, unsigned event);
    void onSkipFire(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    JActor* actorAt(bool ownSide, int index);
    int highestSpeed() const { return m_highestSpeed; }
    bool freeTrial() const { return m_freeTrial; }
    bool skipAllowed() const { return m_skipAllowed; }
    bool controlsShown() const { return m_controlsShown; }
    bool sceneBuilt() const { return m_sceneBuilt; }

    engine::Sprite* sprBg = nullptr;
    engine::Node* nodeHero = nullptr;
    engine::Node* nodeEnemy = nullptr;
    engine::Button* btnSpeed = nullptr;
    engine::Button* btnSkip = nullptr;
    engine::Node* nodeInfo = nullptr;
    engine::Node* nodeLeft = nullptr;
    engine::Node* sprLHp = nullptr;
    engine::Node* ttfLForce = nullptr;
    engine::Node* ttfLName = nullptr;
    engine::Node* ttfLCHp = nullptr;
    engine::Node* ttfLMHp = nullptr;
    engine::Node* nodeRight = nullptr;
    engine::Node* sprRHp = nullptr;
    engine::Node* ttfRForce = nullptr;
    engine::Node* ttfRName = nullptr;
    engine::Node* ttfRCHp = nullptr;
    engine::Node* ttfRMHp = nullptr;
    engine::Node* ttfSpeed = nullptr;
    engine::Node* nodeSpeed = nullptr;
    engine::Node* nodeRound = nullptr;

    int displayCount = 0;

private:
    void failPlayback();
    // What the attack of an actor that cannot play it would have done, at the time it would be over.
    void landUnplayedFire(JActor* attacker);
    void buildSide(bool ownSide);
    void startFire(const S_BattleFire& fire);
    void applySpeed(int speed);
    void setSpeedTag(int tag);
    int speedTag() const;

    bool m_didLoad = false;
    bool m_cleanedUp = false;
    bool m_sceneBuilt = false;
    bool m_playing = false;
    bool m_fireOpen = false;  // a fire has started and has not ended yet
    int m_highestSpeed = 1;
    bool m_freeTrial = false;
    bool m_skipAllowed = false;
    bool m_controlsShown = true;
    int m_speedTag = -1;
    engine::Point m_touchStart;
};
