#pragma once
// The test stage picker: a button per battle (its node tag names the battle; a negative tag the
// built-in demonstration battle) and a close button.
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class BattleLevel : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static engine::Scene* scene();
    static BattleLevel* create() { return engine::createAutoreleased<BattleLevel>(); }
    static BattleLevel* layer();
    bool init() override { return PlatformLayer::init(); }

    bool bindMember(const std::string&, engine::Node*) override { return false; }
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node*, engine::LayoutReader*) override {}

    virtual void onFire(engine::Object* sender, unsigned event);
    virtual void onClose(engine::Object* sender, unsigned event);
};

// A further layer of the picker's kind, without behaviour of its own.
class BattleReady : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static BattleReady* create() { return engine::createAutoreleased<BattleReady>(); }
    static BattleReady* layer();
    bool init() override { return PlatformLayer::init(); }
    bool bindMember(const std::string&, engine::Node*) override { return false; }
    engine::ControlHandler resolveSelector(const std::string&) override { return {}; }
    void layoutDidLoad(engine::Node*, engine::LayoutReader*) override {}
};
