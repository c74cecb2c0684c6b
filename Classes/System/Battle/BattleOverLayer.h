#pragma once
// The panel that ends every played-back battle (tag 1004 over the playback layer): victory or
// defeat, the reward items and the heroes' experience the server reported, the spoils of an attack,
// a reward chest to tap, shortcuts to the buildings after a defeat, and the buttons that replay the
// battle or leave it through the transition scene.
#include <array>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class BattleScene;

class BattleOverLayer : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener {
public:
    static constexpr int kRows = 9;
    static constexpr int kSlots = 4;
    static constexpr int kFirstSlot = 101;
    static constexpr int kTagDim = 88, kTagChest = 89, kTagGlowLow = 87, kTagGlowHigh = 86;
    static constexpr int kTouchPriority = 2;
    static constexpr int kItemExp = 50;

    static BattleOverLayer* create();
    // Null when the layout cannot be read.
    static BattleOverLayer* layer();
    static engine::Scene* scene();
    // The result info's pre-battle snapshot: one entry per owned hero.
    static void getInfoHeros();
    ~BattleOverLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    virtual void onReplay(engine::Object* sender, unsigned event);
    virtual void onReplay2(engine::Object* sender, unsigned event);
    virtual void onClose(engine::Object* sender, unsigned event);
    virtual void onClose2(engine::Object* sender, unsigned event);
    virtual void onFormation(engine::Object* sender, unsigned event);
    virtual void onTraining(engine::Object* sender, unsigned event);
    virtual void onResearch(engine::Object* sender, unsigned event);
    virtual void onForge(engine::Object* sender, unsigned event);
    virtual void onSkill(engine::Object* sender, unsigned event);

    // The heroes' rows under layerHero, in the order they were built.
    const std::vector<engine::Node*>& heroRows() const { return m_rows; }
    bool sceneBuilt() const { return m_sceneBuilt; }
    engine::Sprite* gift() const { return m_gift; }

    engine::Node* nodeVictory = nullptr;
    engine::Node* nodeFailure = nullptr;
    engine::Node* sprWinType = nullptr;
    engine::Node* nodeProps = nullptr;
    engine::Node* nodeAward01 = nullptr;
    engine::Node* nodeAward02 = nullptr;
    engine::Node* nodeAward03 = nullptr;
    engine::Node* layerHero = nullptr;
    engine::Node* sprFailure = nullptr;
    engine::Node* btnFormation = nullptr;
    engine::Node* btnTraining = nullptr;
    engine::Node* btnResearch = nullptr;
    engine::Node* btnForge = nullptr;
    engine::Node* btnSkill = nullptr;
    engine::Node* ttfOwnStrength = nullptr;
    engine::Node* ttfEnemyStrength = nullptr;
    engine::Node* nodeFormation = nullptr;
    engine::Node* nodeTrain = nullptr;
    engine::Node* nodeResearch = nullptr;
    engine::Node* nodeForge = nullptr;
    engine::Node* nodeSkill = nullptr;

    // Shared with the older result panel.
    static BattleScene* playbackOf(engine::Node* panel, bool sceneBuilt);
    static void replay(engine::Node* panel, bool sceneBuilt);
    // Lays the offered containers out on one row round the window's centre.
    static void layOut(const std::vector<engine::Node*>& offered, float step);
    // The containers offered after a defeat, formation first when asked, then the buildings in the
    // building list's order.
    static std::vector<engine::Node*> offered(engine::Node* formation, bool withFormation, engine::Node* skill,
                                              engine::Node* forge, engine::Node* train, engine::Node* research);
    static void leaveTo(int jumpCode, bool workTab, bool resetInfo);

protected:
    bool m_sceneBuilt = false;

private:
    void victoryView();
    void defeatView();
    void rewardItems();
    void buildHeroRows();
    void spoils();
    void showChest();
    void onExperience();
    void levelUpBadge();
    void spoilsPop();
    engine::Point flyTarget() const;

    std::array<int, kRows> m_pendingExp{};
    std::array<int, kRows> m_pendingLevel{};
    std::array<int, 3> m_pendingPops{};
    std::vector<engine::Node*> m_rows;
    engine::Ref<engine::Sprite> m_gift;
    bool m_didLoad = false;
};
