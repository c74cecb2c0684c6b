/*
 * Declares a menu that takes its nodes and button handlers from a layout: the reader delivers
 * nodes through bindMember, asks resolveSelector for handlers, and layoutDidLoad then places the
 * arms. The virtual methods can be replaced by a subclass.
 */
#pragma once
// The older menu of function buttons ("ExpendNode.ccbi") on two arms, one rising upwards and one
// running to the left, that fold into a rotating control. Only the older home HUD embeds it.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

class MainUILayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "ExpendNode.ccbi";
    static constexpr const char* kLoaderName = "MainUILayer";
    static constexpr int kButtonMail = 11;
    // Seconds. An animated opening takes kUnfold plus kSettle, 0.35 in all; the 0.5 delay before
    // the tutorial check in openFunction has to stay longer than that.
    static constexpr float kUnfold = 0.3f;
    static constexpr float kSettle = 0.05f;
    static constexpr float kFoldedAngle = -45.f;

    static MainUILayer* create() { return engine::createAutoreleased<MainUILayer>(); }
    static MainUILayer* layer();
    static float pitch();
    static float overshoot();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onSwitchOption(engine::Object*, unsigned);
    void onWarrior(engine::Object*, unsigned);
    void onPackage(engine::Object*, unsigned);
    void onFormation(engine::Object*, unsigned);
    void onEmail(engine::Object*, unsigned);
    void onWorldMap(engine::Object*, unsigned);
    void onMainCity(engine::Object*, unsigned);
    void onArea(engine::Object*, unsigned);
    void onSpirit(engine::Object*, unsigned);
    void onLeague(engine::Object*, unsigned);
    void onAdventure(engine::Object*, unsigned);
    void onCharts(engine::Object*, unsigned);

    // The id is the tag of a button on one of the arms.
    virtual void openFunction(int id);
    virtual void checkTutorial(float);
    virtual void setUnreadEmailCount();

    bool isOpen() const { return m_open; }

    // Null until the layout is bound, so each use checks them.
    engine::Node* nodeOptionR = nullptr;
    engine::Node* nodeOptionB = nullptr;
    engine::Node* sprControl = nullptr;

private:
    void placeOpen(bool animate);
    void placeClosed(bool animate);
    // Changes when a movement starts, not when it ends, so isOpen() is already true while the
    // buttons are still unfolding.
    bool m_open = false;
    bool m_didLoad = false;
};
