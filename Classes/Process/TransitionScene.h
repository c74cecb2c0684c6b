#pragma once
// The scene every battle leaves through: the battle's background under a spinner for 0.3 s, then
// the record is reset and the player goes back to the screen of the battle's type (a scene switch,
// or the request whose reply opens that screen).
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class TransitionScene : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener {
public:
    static constexpr float kWait = 0.3f;

    static engine::Scene* scene();
    static TransitionScene* create() { return engine::createAutoreleased<TransitionScene>(); }
    static TransitionScene* layer();
    bool init() override { return PlatformLayer::init(); }

    bool bindMember(const std::string&, engine::Node*) override { return false; }
    engine::ControlHandler resolveSelector(const std::string&) override { return {}; }
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    virtual void transToNext(float dt);

private:
    bool m_didLoad = false;
    bool m_sceneBuilt = false;
};
