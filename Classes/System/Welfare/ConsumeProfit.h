#pragma once
// The spending-rebate page ("ConsumeProfit.ccbi"): the time left (days, hours, minutes, seconds,
// counted down on the labels every second) and the amount spent in `leftNode`, one row per rebate
// tier, and the spending records. Filled by the 43507 reply (tag 1136).
#include <string>
#include <vector>

#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/WelfarePage.h"

inline constexpr int kTagConsumeProfit = 1136;

class ConsumeProfit : public WelfarePage {
public:
    static constexpr int kMaxSlots = 4;
    static constexpr float kRecordFontSize = 20.f;
    enum E_LeftChild { kLeftClock = 4, kLeftAmount = 6 };
    enum E_RowChild { kRowButton = 3, kRowThreshold = 4, kRowSlots = 5 };

    static ConsumeProfit* create();
    static ConsumeProfit* layer();
    ~ConsumeProfit() override;
    void updateData(PacketGiftConsumeInfo* message, engine::Node* layer);
    void updateRecordList(const std::vector<std::string>& records, int count, engine::Node* layer);
    bool isClaimRequest(int requestId) const override { return requestId == 23508; }
    // The four clock labels as numbers: days, hours, minutes, seconds.
    std::vector<int> clock() const;
    bool counting() const { return m_counting; }
    const std::vector<engine::Node*>& rows() const { return m_rows; }

    engine::Node* leftNode = nullptr;
    engine::Node* svItems = nullptr;
    engine::Node* recordList = nullptr;

protected:
    std::vector<Member> pageMembers() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    void tick(float elapsed);
    void setClock(int days, int hours, int minutes, int seconds);
    void stopClock();
    engine::Node* clockLabel(int i) const;

    std::vector<engine::Node*> m_rows;
    bool m_counting = false;
};
