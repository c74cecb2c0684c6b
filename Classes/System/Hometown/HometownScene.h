#pragma once
// The home screen, read from "HomeScene.ccbi": the city map in a scroll view ("svHometown") and the
// HUD (tag 1010) above it. It is the scene every feature returns to (game state 7). 0.3 s after it
// has loaded it runs its start-up jobs (unlock and tutorial checks, the pending home jump, the gift,
// mission and league-war queries); it keeps the home screen's request marks (awaiting a reply,
// ready), tells an unanswered tap after 10 s, and turns the server's queue-busy errors into the
// dialog that offers to clear the busy queue for gold.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

class HometownScene : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "HomeScene.ccbi";
    static constexpr const char* kLoaderName = "HometownScene";
    static constexpr float kStartDelay = 0.3f;
    static constexpr float kReadyDelay = 15.f;
    static constexpr float kLoadingSeconds = 10.f;

    // The home screen in a scene of its own; callers replace the running scene with it.
    static engine::Scene* scene();
    // The home screen read from its layout, without a scene.
    static HometownScene* layer();
    // The bare layer (no layout).
    static HometownScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void processDelay(float dt);
    void checkTutorial(float dt);
    void sendChildState(float dt);
    void goToBuilding(float dt);
    void resetDelay(float dt);
    void hideLoading(float elapsed) override;
    void onLoadingTimeout(float elapsed) override;

    // The queue-busy road after a refused request.
    void toGetCoolQueue(int errorCode);
    // The queue list arrived for the queue-busy road: offers to clear the remembered queue.
    void getCoolQueueId(int queueId);
    // Pays to clear the cool-down of the queue the queue-busy road remembered.
    virtual void clearCoolQueue();
    void moveSvPos(const engine::Point& position);
    // Starts the 10 s spinner with the waiting mark, as a building tap does; its time-out gives the
    // touches back.
    void awaitReply();
    // Before a scene change: the menu bar, the map and the scroll view stop taking touches.
    void removeTouchTarget();

    engine::ScrollView* svHometown = nullptr;
    int lastErrorCode = 0;
    int queueType = 1;
    int queueId = 0;
    int queueTipKind = -1;
    // Set while a request of the HUD or a building waits for its reply.
    bool awaitingReply = true;
    bool runChildState = false;
    bool runJump = false;
    bool runTutorialCheck = false;
    bool ready = false;

private:
    // The confirm dialog of that kind and figure on the top layer, the city beside the HUD blocked too.
    void askOnTopLayer(int kind, int value);
    bool m_didLoad = false;
};
