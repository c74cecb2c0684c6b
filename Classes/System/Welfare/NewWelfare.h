#pragma once
// The newcomer-welfare page ("NewWelfare.ccbi"): a picture, a text and a grid of reward cells, three
// per row, each with its own claim button. Filled by the 43510 reply (tag 1132).
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagNewWelfare = 1132;

class NewWelfare : public WelfarePage {
public:
    static constexpr int kPerRow = 3;
    static constexpr float kCellGap = 10.f;
    static constexpr float kRowHeight = 174.f;
    enum E_CellChild { kCellSlot = 2, kCellCount = 4, kCellEntry = 12, kCellButton = 13 };

    static NewWelfare* create();
    static NewWelfare* layer();
    void updateData(PacketWelfareInfo* message, engine::Node* layer);
    bool isClaimRequest(int requestId) const override { return requestId == 23511; }
    // The cells in entry order.
    const std::vector<engine::Node*>& cells() const { return m_cells; }

    engine::Node* sprHero = nullptr;
    engine::Node* svItems = nullptr;
    engine::Node* ttfContent = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    std::vector<S_WelfareEntry> m_records;  // one per cell
    std::vector<engine::Node*> m_cells;
};
