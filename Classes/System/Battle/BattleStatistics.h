#pragma once
// An earlier form of the result panel, kept as a class that nothing opens: its set-up shows nothing
// of the battle; callers fill it through the count, spoils, mine-result and shortcut operations.
// Its buttons replay, or leave without resetting the result info.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class BattleStatistics : public PlatformLayer,
                         public engine::MemberBinder,
                         public engine::SelectorResolver,
                         public engine::LoadListener {
public:
    static constexpr int kCaption = 9;
    static constexpr int kFirstCount = 6;

    static BattleStatistics* create();
    // Null when the layout cannot be read.
    static BattleStatistics* layer();
    static engine::Scene* scene();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Count label `index`: a value of 2 or more shows "%i"; smaller values change nothing.
    virtual void showCount(int index, int value);
    // The spoils of an attack; mode 1: the player attacked.
    virtual void showSpoils(int mode);
    // A mine battle's result: the mine is the player's now when its new owner is the player.
    virtual void showMineResult(int mode, int newOwnerId);
    // The shortcut buttons: formation always, then the buildings in the building list's order.
    virtual void showShortcuts();

    virtual void onReplay(engine::Object* sender, unsigned event);
    virtual void onReplay2(engine::Object* sender, unsigned event);
    virtual void onConfirm(engine::Object* sender, unsigned event);
    virtual void onConfirm2(engine::Object* sender, unsigned event);
    virtual void onFormation(engine::Object* sender, unsigned event);
    virtual void onTraining(engine::Object* sender, unsigned event);
    virtual void onResearch(engine::Object* sender, unsigned event);
    virtual void onForge(engine::Object* sender, unsigned event);
    virtual void onSkill(engine::Object* sender, unsigned event);

    bool sceneBuilt() const { return m_sceneBuilt; }

    engine::Node* nodeStars = nullptr;
    engine::Node* nodeReized = nullptr;
    engine::Node* ttfLossOwn = nullptr;
    engine::Node* ttfLossEnemy = nullptr;
    engine::Node* ttfDeadOwn = nullptr;
    engine::Node* ttfDeadEnemy = nullptr;
    engine::Node* ttfRewardPres = nullptr;
    engine::Node* ttfRewardType = nullptr;
    engine::Node* ttfLossOwn2 = nullptr;
    engine::Node* ttfLossEnemy2 = nullptr;
    engine::Node* ttfDeadOwn2 = nullptr;
    engine::Node* ttfDeadEnemy2 = nullptr;
    engine::Node* btnFormation = nullptr;
    engine::Node* btnTraining = nullptr;
    engine::Node* btnResearch = nullptr;
    engine::Node* btnForge = nullptr;
    engine::Node* btnSkill = nullptr;
    engine::Node* typeIcon = nullptr;

private:
    engine::Node* part(int index);
    void hideParts(std::initializer_list<int> indices);
    bool m_sceneBuilt = false;
    bool m_didLoad = false;
};
