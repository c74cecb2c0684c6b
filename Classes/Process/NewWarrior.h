#pragma once
// The first-hero scene: the three professions side by side with a figure each; the selected one
// shows its attribute bars, description and name; the confirm button sends the choice.
#include "Common/CommonDefine.h"
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"


class NewWarrior : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr int kAttributeCount = 8;
    static constexpr int kLabelTagBase = 10;

    static engine::Scene* scene();
    static NewWarrior* create() { return engine::createAutoreleased<NewWarrior>(); }
    static NewWarrior* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    virtual void setCurrProf(int profession);
    void onEnterGame(engine::Object* sender, unsigned event);
    // The player's choice: the head hero id, then the first-hero request.
    void confirm(int heroId);

    int currentProfession() const { return m_profession; }
    int chosenHeroId() const { return m_heroId; }

    engine::Node* nodeProp = nullptr;
    engine::Node* ttfProf = nullptr;
    engine::Node* ttfDesc = nullptr;

private:
    bool m_didLoad = false;
    int m_profession = kProfessionalNone;
    int m_heroId = 0;
};
