#pragma once
// The splash scene, the first scene the application runs (game state 1). On the first run, or
// after the application was replaced by another version or the phone's language changed, it has
// the Java side unpack the resources packed into the application into the writable directory,
// shows the progress, stamps the settings ("version", "language", "res" = 76, "join" = false) and
// then hands over to the update check.
//
//   splash (children hidden) -> onGetReady -> [0.5 s] onUnzipRes -> up to date: WelcomeScene
//                                                              \-> unpacking (0.04 s poll) -> WelcomeScene
//   Too little storage, or an unpacking the Java side reports as failed (a negative progress):
//   the message box, and the scene stays.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

namespace engine {
class TextLabel;
}

class LogoScene : public PlatformLayer {
public:
    static constexpr int kPackagedResourceNumber = 76;
    static constexpr int kTagPicture = 1;
    static constexpr int kTagStatus = 2;
    static constexpr int kTagHint = 3;
    static constexpr int kTagBacking = 4;

    static LogoScene* create();
    // A new scene holding one LogoScene.
    static engine::Scene* scene();
    bool init() override;

    void onGetReady(float dt);
    void onUnzipRes(float dt);
    void checkUnzip(float dt);
    void onNextScene(float dt);

    // The last unpacking progress shown (0..100).
    static int shownProgress() { return s_shownProgress; }

private:
    static void toWelcome();
    static void storageMessage();

    engine::TextLabel* m_status = nullptr;
    static int s_shownProgress;
};
