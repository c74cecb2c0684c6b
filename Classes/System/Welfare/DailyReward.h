#pragma once
// The daily-reward page ("DailyReward.ccbi"): one row per daily reward, claimed by the row's index
// (0 month card, 1 stage, 2 league, 3 VIP). Filled by the 43550 reply (tag 1133).
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagDailyReward = 1133;

class DailyReward : public WelfarePage {
public:
    static constexpr int kMaxSlots = 5;
    enum E_RowChild { kRowButton = 2, kRowTitle = 5, kRowText = 6, kRowSlots = 7 };

    static DailyReward* create();
    static DailyReward* layer();
    void updateData(PacketDailyRewardInfo* message, engine::Node* layer);
    // Sends the claim of a row index; false (nothing sent) for an index without a claim.
    static bool claim(int index);
    bool isClaimRequest(int requestId) const override { return requestId >= 23551 && requestId <= 23554; }
    // The rows in stored order (the first stored row lowest).
    const std::vector<engine::Node*>& rows() const { return m_rows; }

    engine::Node* svItems = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    std::vector<engine::Node*> m_rows;
};
