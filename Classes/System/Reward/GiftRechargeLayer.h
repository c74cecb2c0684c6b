#pragma once
// The cumulative-recharge gift panel ("Gift-Recharge.ccbi"): tiers by recharge total, each a child of
// the panel tagged 1 to the tier count holding up to ten reward cells; what is still to recharge for
// the shown tier and the claim (or recharge) button. Opened by the gift-check reply for the
// cumulative-recharge kind (tag 1049, z 11).
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}

inline constexpr int kTagGiftRechargeLayer = 1049;

class GiftRechargeLayer : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr int kCellsPerTier = 10;
    static constexpr int kLastTier = 5;
    static constexpr float kTooltipGap = 39.f;

    static GiftRechargeLayer* create();
    static GiftRechargeLayer* layer();
    bool init() override;
    ~GiftRechargeLayer() override;

    // The due tier from the gift-state model.
    void setGiftState();
    // After a claim: a background check, then the next tier.
    void updateState();

    void onClose();
    void onReceive();
    void onPre();
    void onNext();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int shownTier() const { return m_tier; }

    engine::Node* nodeItem = nullptr;
    engine::Node* nodeInfo = nullptr;
    engine::Node* nodeMyItem = nullptr;
    engine::Node* sprPIcon = nullptr;
    engine::Node* btnReceive = nullptr;
    engine::Node* bmfGold = nullptr;
    engine::Node* bmfCost = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void fillTier(int tier);
    void showTier(int tier);
    // What is still to recharge for a step (0 when reached).
    static int need(int tier);
    void showReceive(int32_t value);
    void browse(int delta);

    int m_tier = 1;
};
