#pragma once
// The online-time gift panel ("Gift-Online.ccbi"): the chain of gifts that come due after a wait,
// the countdown to the due one, browsing the steps and claiming. Opened by the gift-check reply for
// the online kind (tag 1061, z 12).
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}

inline constexpr int kTagGiftOnlineLayer = 1061;

class GiftOnlineLayer : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr int kMaxCells = 6;
    static constexpr int kStaminaReward = 11;
    static constexpr float kTooltipGap = 39.f;

    static GiftOnlineLayer* create();
    static GiftOnlineLayer* layer();
    bool init() override;
    ~GiftOnlineLayer() override;

    // The due step and the seconds before it may be claimed.
    void setRewardOrder(int step, long seconds);

    void onPre();
    void onNext();
    void onReward();
    void onClose();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int dueStep() const { return m_due; }
    int shownStep() const { return m_shown; }
    long secondsLeft() const { return m_seconds; }
    bool staminaReward() const { return m_stamina; }

    engine::Node* btnReward = nullptr;
    engine::Node* ttfTime = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* nodeItem = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void tick(float elapsed);
    void showStep(int step);
    void loadStep(int step);
    void layClaimButton();

    int m_due = -1;
    int m_shown = -1;
    long m_seconds = 0;
    bool m_stamina = false;
    int m_stepCount = 0;
};
