#pragma once
// A bare viewer of the home city's layout: it reads "Hometown.ccbi" under a class of its own, so
// nothing in the file binds to it, and answers touches only with the tap test. Nothing in the game
// opens it; it is there to look at the layout by itself.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class DebugScene : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Hometown.ccbi";
    static constexpr const char* kLoaderName = "DebugScene";
    static constexpr int kTouchPriority = 2;

    static DebugScene* create();
    // The layout on this class, without a scene (null when it cannot be read).
    static DebugScene* layer();
    // Pauses every running action and wraps the layout, back key on, in a new scene.
    static engine::Scene* scene();
    bool init() override;

    // Every name is refused.
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Removes the second child (index 1) with its clean-up; nothing with fewer children.
    void toNext(float dt);

    // The last touch end's tap answer (kept for a look in a debugger; nothing acts on it).
    bool lastTouchWasTap = false;
};
