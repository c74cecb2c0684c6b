#pragma once
// The detail of one elite stage inside the stage list: name, stamina cost, up to six rewards with
// their item tip; fight the stage or buy stamina.
#include <array>
#include <cstdint>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class SFBDetailLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static SFBDetailLayer* create();
    static constexpr int kTouchPriority = 4;
    static constexpr int kRewardRoom = 6;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Only the stage, the reward count (0..6) and the pairs are used.
    void initWithLevel(int stage, int a, int b, int c, int d, int rewardCount, const std::array<int32_t, 2>* pairs,
                       bool flag);
    void showItem(int itemId);

    void onBattle(engine::Object* sender, unsigned event);
    void onAddPower(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Button* btnBattle = nullptr;
    engine::TextLabel* ttfPower = nullptr;
    engine::TextLabel* ttfName = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* nodeItem = nullptr;

    int stageId = -1;
    int shownItemId = -1;
    int staminaCost = 5;

private:
    int campaignId() const;
    bool m_didLoad = false;
};
