#pragma once
// The seven-day login gift panel ("Gift-Login.ccbi"): a button per day (btnDay01 to btnDay07), the
// taken marks (the panel's children tagged 101 to 107), the selected day's rewards, the login days and
// the claim button. Opened by the gift-check reply for the login kind (tag 1100, z 11).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}

inline constexpr int kTagGiftLoginLayer = 1100;

enum E_BtnDayTag {
    kBtnDay01 = 1,
    kBtnDay02,
    kBtnDay03,
    kBtnDay04,
    kBtnDay05,
    kBtnDay06,
    kBtnDay07,
};

class GiftLoginLayer : public BuildingPanel {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr int kDays = 7;
    static constexpr int kMaxCells = 6;
    static constexpr int kTakenMarkBase = 100;
    static constexpr float kTooltipGap = 76.f;

    static GiftLoginLayer* create();
    static GiftLoginLayer* layer();
    bool init() override;
    ~GiftLoginLayer() override;

    // The due day, its claim state (0 claimable) and the player's login days.
    void setGiftState(int day, int value, int loginDays);
    // Selects a day: its button takes the selected look, its rewards and the claim button follow.
    void switchPanel(int day);

    void onClose();
    void onReward();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int selectedDay() const { return m_selected; }
    int dueDay() const { return m_due; }
    engine::Node* dayButton(int day) const;

    engine::Node* btnReward = nullptr;
    engine::Node* ttfLoginDay = nullptr;
    engine::Node* ttfNeedDay = nullptr;
    engine::Node* nodeReward = nullptr;
    engine::Node* nodeItem = nullptr;
    engine::Node* nodeInfo = nullptr;
    std::array<engine::Node*, kDays> btnDay{};

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void loadDay(int day);
    void layClaimButton(int day);

    int m_selected = 1;
    int m_due = 0;
    int m_dayCount = 0;
};
