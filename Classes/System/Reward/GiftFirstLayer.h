#pragma once
// The first-recharge gift panel ("Gift-First.ccbi"): the gift after the first payment, its hero in
// heroNode and its items in the slots of itemsNode, the recharge and claim buttons, and the hero card
// and item tooltip of the tapped reward. Opened by the HUD's first-recharge button (tag 1060, z 13).
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}

inline constexpr int kTagGiftFirstLayer = 1060;

class GiftFirstLayer : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr int kMaxSlot = 6;
    // Gap between a tapped slot and its tooltip (half with retina resources) and the flip back.
    static constexpr float kTooltipGap = 79.f;
    static constexpr float kTooltipFlip = 76.f;

    static GiftFirstLayer* create();
    // The panel read from "Gift-First.ccbi"; null when the layout cannot be read.
    static GiftFirstLayer* layer();
    bool init() override;
    ~GiftFirstLayer() override;

    // Lays the recharge button out; nothingLeft: the gift has been claimed.
    void updateInfo(bool nothingLeft);

    void onClose();
    void onRecharge();
    void onTake();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* btnRecharge = nullptr;
    engine::Node* btnTake = nullptr;
    engine::Node* heroNode = nullptr;
    engine::Node* itemsNode = nullptr;
    engine::Node* ttfMoney = nullptr;
    engine::Node* heroDetail = nullptr;
    engine::Node* itemNode = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void fillHero(int heroId);
    void placeTooltip(engine::Node* slot);
};
