#pragma once
// The guided-tour overlay ("teach.ccbi", tag 1053 at z 100 on the node a screen hands to
// Player::checkForTutorial). Each step is one row of the tutorial table: a dialog with the trainer,
// a speech bubble pointing at something, an animation or still picture, a walking hero, a video or a
// bare touch target. Everything but the step's rectangle is dimmed; a tap inside the rectangle runs
// the step's event (mostly pressing, on the player's behalf, the control the step points at) and
// moves on. Every step shown is recorded in the player model and reported to the server.
//
// Touch: targeted at priority 12, swallowing: while the overlay shows, nothing below it is reached.
#include <string>

#include "Config/TextTables.h"
#include "Platform/PlatformLayer.h"
#include "Platform/VideoPlayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine
class LabelEffects;

class TutorialLayer : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener,
                      public VideoPlayerDelegate {
public:
    static constexpr const char* kLayoutFile = "teach.ccbi";
    static constexpr const char* kLoaderName = "TutorialLayer";
    static constexpr const char* kFingerFile = "finger.xml";
    static constexpr const char* kFingerAnimation = "finger";
    static constexpr const char* kTrainerFile = "10041_stand.xml";
    static constexpr const char* kTrainerAnimation = "10041_stand";
    static constexpr int kTouchPriority = 12;
    static constexpr float kTypewriterStep = 0.02f;
    static constexpr float kBubbleCheck = 0.5f;
    // The step the skip button reports: the player left the tour.
    static constexpr short kSkipStep = 999;
    // Tag of the walking hero figure inside the overlay.
    static constexpr int kTagWalker = 77;

    static TutorialLayer* create();
    static TutorialLayer* layer();
    // The overlay inside a scene of its own (nothing in the game opens it this way).
    static engine::Scene* scene();
    // Called when the server's list of done steps arrives; nothing to do on this platform.
    static void debugTutorial();

    bool init() override;
    ~TutorialLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // The player model's tutorial-showing flag follows the overlay, also when it goes with its host.
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void draw(engine::DrawRecorder& recorder) override;

    // Shows the step; nothing when it is the current one. A step without a row closes the overlay.
    virtual void setTutorialId(short id);
    // Tour over (or step gone): flag cleared, bubble, frame and mask gone, overlay removed.
    virtual void onClose();
    void movieStartsPlaying() override;
    void moviePlaybackFinished() override;

    // With t = 0 on a tap: whether the dialog part consumed the tap (see the .cpp).
    bool dialogFinished(float t);
    // The end of a hero walk.
    void updateTutorial(float);
    void showFinger(const engine::Point& point, int type);

    // The node the overlay serves: its parent, or the parent's parent when built by scene().
    engine::Node* host() const;
    const ItemTutorial* row() const;

    short tutorialId = 0;
    engine::Point maskOrigin;
    engine::Point maskCorner;
    bool musicPaused = false;
    bool ownScene = false;

    engine::Node* nodeTip = nullptr;
    engine::Node* sprContentBg = nullptr;
    engine::Node* sprPointT = nullptr;
    engine::Node* sprPointB = nullptr;
    engine::Node* ttfContent = nullptr;
    engine::Node* ttfAny = nullptr;
    engine::Node* sprTouchRect = nullptr;
    engine::Node* sprAnim = nullptr;
    engine::Node* sprFinger = nullptr;
    engine::Node* sprSkip = nullptr;
    engine::Node* sprTrainer = nullptr;

private:
    void clearStep();
    void showDialog(const ItemTutorial& r);
    void showBubble(const ItemTutorial& r);
    void showAnimation(const ItemTutorial& r);
    void showPicture(const ItemTutorial& r);
    void startWalk(const ItemTutorial& r);
    void playVideo(const ItemTutorial& r);
    // The touch target of the row; `hint` is where the tap-anywhere hint goes (overlay space).
    void setUpTouchTarget(const ItemTutorial& r, const engine::Point& hint);
    void showTrainer(const ItemTutorial& r, bool animate);
    bool textComplete() const;
    void bubbleCheck(float elapsed);
    // A tap inside the rectangle: the event, then the next step unless the event ended the tap.
    void runEvent(const ItemTutorial& r);
    // nextId above 0 shows it, else the overlay closes.
    void advance(int nextId);
    void skip();
    // Where a speech bubble's tap-anywhere hint goes (overlay space).
    engine::Point bubbleHint() const;

    bool m_didLoad = false;
};
