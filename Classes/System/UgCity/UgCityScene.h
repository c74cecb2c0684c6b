#pragma once
// The underground-city board (game state 20): the wheel, the start button, the city title, the
// tips, and the map in a scroll view the player cannot scroll. A turn: start, the server's walk and
// landing event, the wheel, the walk, the event; then the start button works again.
#include <string>

#include "Platform/PlatformLayer.h"
#include "System/UgCity/UgCityDelegate.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine
class UgCityMap;

class UgCityScene : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener,
                    public UgCityDelegate {
public:
    static constexpr const char* kLayoutFile = "DNF2.ccbi";
    static constexpr const char* kLoaderName = "UgCityScene";
    static constexpr float kWheelTime = 5.f;
    static constexpr float kEventDelay = 1.f;

    static engine::Scene* scene();
    static UgCityScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void startAction() override;
    void doRotary(int steps) override;
    void doMove() override;
    void doEvent(int type) override;
    void actionFinished() override;

    // The 43307 answer: the city notice goes and the board takes touches again.
    void closeEventTip();
    // The wheel's target for a walk of n steps with a random draw r (0 .. 39 used).
    static float wheelTarget(int steps, unsigned random);

    void onReturn(engine::Object* sender = nullptr, unsigned event = 0);
    using PlatformLayer::onExit;  // the scene-exit hook, beside the button's action of the same name
    void onExit(engine::Object* sender, unsigned event = 0);
    void onExitConfirm(engine::Object* sender = nullptr, unsigned event = 0);
    void onExitCancel(engine::Object* sender = nullptr, unsigned event = 0);
    void onStart(engine::Object* sender = nullptr, unsigned event = 0);
    void onEvent(engine::Object* sender, unsigned event = 0);

    engine::ScrollView* mapView = nullptr;
    engine::Node* nodeTitle = nullptr;
    engine::Button* btnStart = nullptr;
    engine::Sprite* sprRotary = nullptr;
    engine::Node* nodeEventTip = nullptr;
    engine::Node* nodeExitTip = nullptr;
    UgCityMap* map = nullptr;

private:
    void tip(const std::string& text, const engine::Color3B& color, float size, float delay = 0);
    bool m_didLoad = false;
};
