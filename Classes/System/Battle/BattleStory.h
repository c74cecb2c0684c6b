#pragma once
// The battle story's dialogue layer over the playback scene (tag 1003): it plays a chain of lines
// from the stage's story file. A line brings an actor on, walks one, shows a spoken line with the
// speaker's portrait or a narration, or plays a movie; it then waits for a touch (negative delay),
// for its delay, or for the movie's end, or at once plays the next line (delay 0). At the chain's
// end the layer removes itself and asks for the fight (before the first fire) or the result.
#include <set>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Platform/VideoPlayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

enum E_StoryStyle {
    kStoryStyleSpawn = 1,
    kStoryStyleMove = 2,
    kStoryStyleTalk = 3,
    kStoryStyleMovie = 4,
};

class BattleStory : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener,
                    public VideoPlayerDelegate {
public:
    static constexpr int kTouchPriority = 4;

    static BattleStory* create();
    // Null when the layout cannot be read.
    static BattleStory* layer();
    static engine::Scene* scene();
    ~BattleStory() override;
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string&) override { return {}; }
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Plays the line with the current id, and every delay-0 line after it.
    virtual void updateStory(float dt);

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void movieStartsPlaying() override;
    void moviePlaybackFinished() override;

    int lastStyle() const { return m_lastStyle; }
    int currentId() const { return m_currentId; }

    engine::Node* nodeWarrior = nullptr;
    engine::Node* dialogBg = nullptr;
    engine::Node* ttfName = nullptr;
    engine::Node* ttfStory = nullptr;
    engine::Node* sprHeadL = nullptr;
    engine::Node* sprHeadR = nullptr;
    engine::Node* layerSceneStory = nullptr;
    engine::Node* ttfSceneStory = nullptr;

private:
    // Plays one line; false when the chain waits (touch, timer or movie).
    bool playLine(const struct BStoryItem& line);
    void endStory();
    engine::Point contentPoint(const std::string& text);
    void hideDialog();

    int m_lastStyle = 0;
    int m_currentId = -1;
    bool m_didLoad = false;
    bool m_started = false;
    bool m_ended = false;
};
