#pragma once
// The older stage detail: stars, enemy, force and renown of the stage, a mop-up button with its
// countdown, no strategy replays, stamina purchase or mode switch. No screen creates it; a stage
// list could host it in place of the newer detail.
#include <array>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class LevelDetail : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "barrier-stage.ccbi";
    static constexpr int kTagMopupIdle = 99;
    static constexpr int kTagMopupRunning = 100;

    static LevelDetail* create();
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Enemy, force and renown from the stage's table row; always drops in.
    void initWithLevel(int stage, int stars, int item1, int item2, int item3, bool mopupAllowed);
    void initWithLevel(int stage, int stars, int enemy, int force, int renown, int item1, int item2, int item3,
                       bool mopupAllowed);
    void initWithLevel(int stage, int stars, int enemy, int force, int renown, int n,
                       const std::array<int32_t, 2>* pairs, bool mopupAllowed);
    void updateMopupTime(float dt);

    void onStorm(engine::Object* sender, unsigned event);
    void onBattle(engine::Object* sender, unsigned event);
    void onMopup(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    void onMopupConfirm(engine::Object* sender, unsigned event);
    void onMopupCancel(engine::Object* sender, unsigned event);
    void onMopupSelect(engine::Object* sender, unsigned event);
    void onShowItem(engine::Object* sender, unsigned event);

    engine::Node* nodeVIPLucky = nullptr;
    engine::TextLabel* ttfName = nullptr;
    engine::Node* nodeStar = nullptr;
    engine::TextLabel* ttfEnemy = nullptr;
    engine::TextLabel* ttfForce = nullptr;
    engine::TextLabel* ttfPrestige = nullptr;
    engine::TextLabel* ttfMopupTime = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* sprStorm = nullptr;
    engine::Button* btnMopup = nullptr;
    engine::Button* btnBattle = nullptr;
    engine::Node* nodeItem = nullptr;
    engine::Node* nodeMopup = nullptr;

    int stageId = -1;
    int mopupRuns = 0;
    int mopupSeconds = 0;
    bool mopupAllowed = false;
    int chosenCount = 5;
    int shownItemId = -1;
    bool forcedAttack = false;

private:
    void fill(int stage, int stars, int enemy, int force, int renown, const std::array<int, 3>& items,
              bool mopupAllowed);
    void dropIn();
    bool chooserOpen() const;
    int campaignId() const;
    bool m_didLoad = false;
};
