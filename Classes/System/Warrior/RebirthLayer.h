#pragma once
// The hero screen's rebirth tab (child 1111, "option-warrior5.ccbi"): the shown hero's rebirth level,
// the next rebirth's costs, success rate and eight attribute gains, the demotion refunds, and the
// badge purchase. The server decides every outcome; its 40215 redraws the tab.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class EditBox;
}

inline constexpr int kTagRebirthLayer = 1111;

class RebirthLayer : public BuildingPanel {
public:
    static constexpr const char* kLayoutFile = "option-warrior5.ccbi";
    static constexpr int kCountLength = 3;
    static constexpr int kShopTab = 3;
    static constexpr int kPriceKind = 1;

    static RebirthLayer* create();
    static RebirthLayer* layer();
    ~RebirthLayer() override;

    // Redraws the tab for the hero (nothing when the player does not hold it).
    void displayInfo(int heroId);
    // The owned badges: the count of the item held in the badge label's tag, over every slot.
    void refreshBadgeCount();
    // A bar's share: value / compared, 0 .. 1; 0 for a compared value of 0 or less or a share that
    // is not above 0 (NaN included).
    static float barShare(double value, double compared);
    engine::ControlHandler resolveSelector(const std::string& name) override;

    void onUpgrade();
    void onUpgradeAuto();
    void onDemotion();
    void onDemotionConfirm();
    void onDemotionCancel();
    void onAdd(engine::Node* sender);
    void onAddConfirm();
    void onAddCancel();

    engine::EditBox* countBox() const { return m_countBox; }

    int heroId = 0;
    int buyItemId = 0;
    float fullRateScale = 1.f;

    engine::Node *ttfRebirthLV = nullptr, *ttfBadge = nullptr, *nodeInfo = nullptr, *ttfUpLevel = nullptr,
                 *ttfUpBadge = nullptr, *ttfUpPrestige = nullptr, *ttfUpRate = nullptr, *sprUpRate = nullptr,
                 *layerDemotionTip = nullptr, *ttfBackBadge = nullptr, *ttfBackPrestige = nullptr,
                 *layerBuyTip = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* screen() const;
    void closeBuyTip();
    engine::EditBox* m_countBox = nullptr;
};
