#pragma once
// The month-card page ("MouthCard.ccbi"): the card's description, its rewards in a strip and the buy
// button, which asks for confirmation first. Filled by the 43560 reply (tag 1138).
#include <string>
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagMouthCard = 1138;

class MouthCard : public WelfarePage {
public:
    static constexpr int kTagConfirm = 1051;
    static constexpr float kStripX = 15.f;
    static constexpr float kStripHeight = 85.f;
    static constexpr float kTextWidth = 200.f;

    static MouthCard* create();
    static MouthCard* layer();
    void updateData(PacketMouthCardInfo* message);
    void onBuy();
    // The month card has no claim: its purchase reply changes nothing here.
    bool isClaimRequest(int) const override { return false; }
    const std::string& purchaseText() const { return m_purchaseText; }

    engine::Node* itemsNode = nullptr;
    engine::Node* svItems = nullptr;
    engine::Node* ttfDescr = nullptr;
    engine::Node* btnBuy = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    std::string m_title = "购买提示";
    std::string m_purchaseText;
};
