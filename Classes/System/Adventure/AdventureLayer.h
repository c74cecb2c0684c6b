#pragma once
// The exploration screen (tag 1059): the prize ring of the player's tier, the paid tries and the
// free try on a cool-down, the highlight run that stops on the won prize, the result text, and the
// reward bag (tag 1058) inside its layout.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class Sprite;
class TextLabel;
}  // namespace engine
struct ExploreItem;

class AdventureLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Exploration.ccbi";
    static constexpr const char* kLoaderName = "AdventureLayer";
    static constexpr int kTag = 1059;
    static constexpr int kTagBag = 1058;
    static constexpr int kTagFree = 0, kTagOne = 1, kTagThirty = 30;
    static constexpr int kTouchPriority = -2147483646;
    static constexpr float kRunInterval = 0.001f;
    static constexpr float kRunStart = 0.005f;

    // Builds the screen from its layout (also registering the bag's loader).
    static AdventureLayer* layer();
    static AdventureLayer* create();
    bool init() override;
    ~AdventureLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    engine::TextLabel* getTtfGold() const { return ttfGold; }

    // Starts a run for the newest draw.
    void adventureAnimation();
    // The free try's state: below 1 a pulsing button, else a countdown.
    void changeBtnState(int seconds);
    void switchPanel(int tier);
    void viewExplorePanelData(const std::vector<ExploreItem*>& rows);
    void printAdvResult(const std::vector<int32_t>& ids);
    void runStep(float dt);
    void updateAdvTime(float dt);
    void hideInfo();
    void displayInfoPos(const engine::Point& p, const engine::Size& s, engine::Node* node, int offset);

    void onSwitchLv(engine::Object* sender, unsigned event);
    void onAdventure(engine::Object* sender, unsigned event);
    void onPackage(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender = nullptr, unsigned event = 0);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    // The tier a level plays: 15, 35, 65, 85, or 0 below 15.
    static int tierOf(int level);
    // The stop step of a ring of `cells` for the won cell (−1: no cell holds the prize).
    static int stopStepFor(int wonCell, int cells);

    engine::TextLabel* ttfGold = nullptr;
    engine::TextLabel* ttfLevel = nullptr;
    engine::Sprite* sprLvBg = nullptr;
    engine::Node* nodeItems = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::Node* nodeEquiInfo = nullptr;
    engine::Node* nodeItemInfo = nullptr;
    engine::Node* nodeWarriorInfo = nullptr;
    engine::Sprite* sprPackage = nullptr;

    // State.
    int tier = 0;
    int priceOne = 0;
    int priceThirty = 0;
    int selectedCell = -1;
    int freeSeconds = 0;
    int runCell = 0;
    int runLap = 0;
    int stopStep = 0;
    bool nearStop = false;
    float runWait = kRunStart;
    float runPace = kRunStart;
    bool running = false;
    int runMoves = 0;      // moves of the current run
    int runSteps = 0;      // run steps taken by the current run
    int firstMoveStep = 0; // the run step of its first move
    engine::Point heroCardPosition;

    engine::Button* freeButton() const;
    engine::Node* cellAt(int index) const;
    int cellCount() const;

private:
    void endRun();
    void enableTries();
    bool m_didLoad = false;
};
