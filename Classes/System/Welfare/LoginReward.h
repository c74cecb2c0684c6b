#pragma once
// The login-reward page ("LoginReward.ccbi"): seven day cards in `days`, the chosen day's rewards in
// `svItems` and the claim button. Filled by the 43520 reply (tag 1131).
#include <array>
#include <vector>

#include "System/Reward/Reward.h"
#include "System/Welfare/WelfarePage.h"

class PacketLoginGift;

inline constexpr int kTagLoginReward = 1131;

class LoginReward : public WelfarePage {
public:
    static constexpr int kCards = 7;
    static constexpr float kItemsX = 5.f;
    enum E_CardChild { kCardDim = 0, kCardLit = 1, kCardFrame = 2, kCardTitle = 3, kCardPicture = 6, kCardStamp = 8, kCardVip = 9 };
    enum E_ItemChild { kItemSlot = 1, kItemName = 9, kItemCount = 10 };

    static LoginReward* create();
    static LoginReward* layer();

    void updateData(PacketLoginGift* message, engine::Node* layer);
    // Chooses a day card.
    void displayItem(int card);
    void onReward();

    engine::Node* getSprTmp() const { return m_sprTmp; }
    int activityId() const { return m_activityId; }
    int vipLevel() const { return m_vipLevel; }
    bool isClaimRequest(int requestId) const override { return requestId == 23521; }

    engine::Node* btnReward = nullptr;
    engine::Node* svItems = nullptr;
    engine::Node* days = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    bool onPageTap(engine::Touch* touch) override;

private:
    engine::Node* touchArea(engine::Node* card) const;

    std::vector<S_GiftState> m_records;  // one per filled card
    engine::Node* m_sprTmp = nullptr;
    int m_activityId = -1;
    int m_vipLevel = -1;
};
