#pragma once
// The combat-power gift page ("BattleGift.ccbi"): the reply's hero standing with the current power,
// and one row per power tier with its claim. Filled by the 43540 reply (tag 1135).
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagBattleGift = 1135;

class BattleGift : public WelfarePage {
public:
    static constexpr int kMaxSlots = 4;
    enum E_HeadChild { kHeadHero = 1, kHeadPower = 4 };
    enum E_RowChild { kRowButton = 3, kRowThreshold = 4, kRowSlots = 5 };

    static BattleGift* create();
    static BattleGift* layer();
    void updateData(PacketGiftPowerInfo* message, engine::Node* layer);
    bool isClaimRequest(int requestId) const override { return requestId == 23541; }
    const std::vector<engine::Node*>& rows() const { return m_rows; }

    engine::Node* headNode = nullptr;
    engine::Node* svItems = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    std::vector<engine::Node*> m_rows;
};
