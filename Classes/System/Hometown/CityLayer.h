#pragma once
// The city hall panel: the state page (level, upgrade cost and time, the upgrade, the war-avoidance
// shield) and the levy page (residents, support, taxes, levies, the countdown to the next levy, the
// normal and forced levy and the levy events with their two choices).
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagCityLayer = 1031;

class CityLayer : public BuildingPanel {
public:
    static constexpr int kTagForcePulse = 77;

    static CityLayer* create();
    static CityLayer* layer();

    // Buttons.
    void onClose();
    void toStateUI();
    void toLevyUI();
    virtual void upGrade();
    void onAvoid();
    void onLevy();
    void onForce();
    void onAselect();
    void onBselect();

    // Refreshes the replies call.
    void upDateLevyData(float elapsed);
    void upDateRankData();
    void setEventView();
    void setRewardTip();
    void setAvoidState();
    void setEventBtnState(bool on);
    // The confirm actions of the shield dialogs.
    void sendCancelAvoid();
    void sendAddTime();
    void updateSilverCoin();

    // Timers.
    void updateLevyTime(float elapsed);
    void updateAvoidTime(float elapsed);

    int avoidButtonState = 1;

    engine::Node* ttfLevel = nullptr;
    engine::Node* ttfcostSilver = nullptr;
    engine::Node* ttfbuildTime = nullptr;
    engine::Node* ttfSilver = nullptr;
    engine::Node* ttfResident = nullptr;
    engine::Node* ttfSupport = nullptr;
    engine::Node* ttfTax = nullptr;
    engine::Node* ttfTax2 = nullptr;
    engine::Node* ttfLevyCount = nullptr;
    engine::Node* ttfLevyMax = nullptr;
    engine::Node* ttfNextTime = nullptr;
    engine::Node* ttfForceCost = nullptr;
    engine::Node* ttfEvent = nullptr;
    engine::Node* ttfAdes = nullptr;
    engine::Node* ttfBdes = nullptr;
    engine::Node* btnA = nullptr;
    engine::Node* btnB = nullptr;
    engine::Node* btnAvoid = nullptr;
    engine::Node* btnUpgrade = nullptr;
    engine::Node* btnLevy = nullptr;
    engine::Node* ttfpSilver = nullptr;
    engine::Node* ttfGold = nullptr;
    engine::Node* btnForce = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void fillStatePage();
    void startForcePulse();
    void openShieldDialog(int kind);
};
