#pragma once
// The welfare hub ("Welfare.ccbi"): a tab list leading to the welfare pages. A tab sends its page's
// check request; the reply opens the page over the hub. Two tabs are closed and only say so. Added
// by the HUD's welfare button under the home layer (tag 1130, z 12).
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}

inline constexpr int kTagWelfare = 1130;

enum E_WelfareTab {
    kWelfareTabLoginReward = 0,
    kWelfareTabNewWelfare = 1,
    kWelfareTabDailyReward = 2,
    kWelfareTabSignIn = 3,
    kWelfareTabBattleGift = 4,
    kWelfareTabConsumeProfit = 5,
    kWelfareTabNewServer = 6,
    kWelfareTabMouthCard = 7,
};

class Welfare : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr float kLoadingSeconds = 10.f;
    enum E_TabChild { kTabTouch = 0, kTabSelected1 = 1, kTabSelected2 = 2, kTabIdle = 3 };

    static Welfare* create();
    // The hub read from "Welfare.ccbi"; null when the layout cannot be read.
    static Welfare* layer();
    bool init() override;
    ~Welfare() override;

    // Opens the page of a tab (a tag outside 1 to 7 is tab 0).
    void displayItemSwitch(int tag);
    void displayLoginReward();
    void displayNewWelfare();
    void displayDailyReward();
    void displayBattleGift();
    void displayConsumeProfit();
    void displayMouthCard();

    void onClose();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* bgNode = nullptr;
    engine::Node* btnsNode = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // The page is asked for: the hub waits with the home layer's indicator.
    void awaitPage();
    void closedTab();
    engine::Node* backdrop() const;
};
