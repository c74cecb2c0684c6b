#pragma once
// The monthly sign-in page ("DailySignIn.ccbi"): the month, the days signed, the sign button, the
// reward tiers by days signed in `countNode` and the chosen tier's rewards with its claim. Filled by
// the 43530 reply (tag 1134); the hub's sign-in tab is closed, so nothing opens it yet.
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagDailySignIn = 1134;

class DailySignIn : public WelfarePage {
public:
    static constexpr float kStripX = 15.f;
    static constexpr float kStripHeight = 85.f;
    enum E_TierChild { kTierTouch = 0, kTierLook = 1, kTierDays = 2 };

    static DailySignIn* create();
    static DailySignIn* layer();
    void updateData(PacketRegisterInfo* message, engine::Node* layer);
    // Chooses a tier of countNode.
    void displayItem(int tier);
    void onSignIn();
    void onTake();
    // The sign-in reply: signed today, one more day.
    void signedIn();
    // The claim reply: the button and the chosen tier show claimed.
    void tierClaimed();
    bool isClaimRequest(int requestId) const override { return requestId == 23532; }
    int selectedTier() const { return m_selected; }

    engine::Node* getBtnSignIn() const { return btnSignIn; }
    engine::Node* getTtfSignDay() const { return ttfSignDay; }
    engine::Node* getCountNode() const { return countNode; }

    engine::Node* btnSignIn = nullptr;
    engine::Node* btnTake = nullptr;
    engine::Node* countNode = nullptr;
    engine::Node* daysNode = nullptr;
    engine::Node* svItems = nullptr;
    engine::Node* ttfSignDay = nullptr;
    engine::Node* sprMonth = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;
    bool onPageTap(engine::Touch* touch) override;

private:
    void claimedLook(engine::Node* tier);

    std::vector<S_GiftState> m_tiers;  // one per shown tier
    int m_selected = -1;
};
