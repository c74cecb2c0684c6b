#pragma once
// The stage detail inside the stage list: the stage's name, stamina cost, possible rewards and
// strategy replays; fight (optionally forced), mop up a chosen number of runs with a countdown,
// cancel a running mop-up, watch a replay, buy stamina.
#include <array>
#include <cstdint>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class Sprite;
class TextLabel;
}  // namespace engine

class LevelDetailNew : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "barrier-stage-x.ccbi";
    static constexpr int kTouchPriority = 4;

    static LevelDetailNew* create();
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // The four ignored values take the places of the older panel's stars, enemy, force and renown.
    void initWithLevel(int stage, int a, int b, int c, int d, int n, const std::array<int32_t, 2>* pairs,
                       bool mopupAllowed);
    void updateMopup(float dt);
    void showItem(int itemId);

    void onBattle(engine::Object* sender, unsigned event);
    void onAddPower(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    void onSwitchMopup(engine::Object* sender, unsigned event);
    void onStorm(engine::Object* sender, unsigned event);
    void onObserve(engine::Object* sender, unsigned event);
    void onStrategy(engine::Object* sender, unsigned event);
    void onMopup(engine::Object* sender, unsigned event);
    void onMopupConfirm(engine::Object* sender, unsigned event);
    void onMopupCancel(engine::Object* sender, unsigned event);
    void onMopupSelect(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // "[runs] mm:ss", hours dropped.
    static std::string mopupText(int runs, int seconds);

    engine::Button* btnBattle = nullptr;
    engine::Button* btnMopup = nullptr;
    engine::TextLabel* ttfPower = nullptr;
    engine::TextLabel* ttfName = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* sprMopupOn = nullptr;
    engine::TextLabel* ttfMopup = nullptr;
    engine::Node* ttfMopupCost = nullptr;
    engine::Node* nodeStorm = nullptr;
    engine::Node* sprStormOn = nullptr;
    engine::Node* ttfStormCost = nullptr;
    engine::Node* nodeItem = nullptr;
    engine::Node* nodeMopup = nullptr;
    engine::Node* nodeObserve = nullptr;

    bool forcedAttack = false;
    bool mopupMode = false;
    bool strategyShown = false;
    int stageId = -1;
    int mopupRuns = 0;
    int mopupSeconds = 0;
    bool mopupAllowed = false;
    int chosenCount = 5;
    int shownItemId = -1;
    int staminaCost = 0;

private:
    int campaignId() const;
    // The server's two figures, summed in 64 bits.
    bool mopupRunning() const { return static_cast<int64_t>(mopupRuns) + mopupSeconds != 0; }
    bool chooserOpen() const;
    void passTouchesToChooser();
    void hideTooltip();
    void startBattle();
    bool m_didLoad = false;
};
