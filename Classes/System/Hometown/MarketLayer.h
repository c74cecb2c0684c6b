#pragma once
// The market: reiki against silver at the server's unit price within a volume cap that grows with
// the market's level, and a black market at the player's level in silver per unit outside the cap.
// Each amount is chosen with a slider and snapped to steps of 100, 1000 or 10000.
//
// The unit price comes from the peer: a price that is not finite or is below 0 counts as no price
// (maxima and costs 0), and every float-to-int conversion saturates.
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagMarketLayer = 1037;

class MarketLayer : public BuildingPanel {
public:
    static constexpr int kMinAmount = 100;

    static MarketLayer* create();
    static MarketLayer* layer();
    static engine::Scene* scene();
    ~MarketLayer() override;

    void onClose();
    void onUpgrade();
    void onState();
    void onBusiness();
    void onBuy();
    void onSell();
    void onBlackBuy();

    void upDateInfo(float elapsed);
    void upDateBuyInfo(float elapsed);
    void updateLevelInfo();
    void setLossTime();
    void updateLossTime(float elapsed);
    void setBuyValue(float fraction);
    void setSellValue(float fraction);
    void setBlackValue(float fraction);
    void setValue(float fraction);
    // The slider's amount for a fraction of the maximum, before the minimum and the steps.
    static int getAverageValues(int max, float fraction);
    // The minimum, the maximum and the steps applied to an amount.
    static int shapeAmount(int amount, int max);
    static std::string setMillionsData(int value);
    void changeProgress(float fraction, engine::Node* knob, engine::Node* fill, engine::Node* track);
    void setMaxOrMinWidget();
    void setSlideRange();
    int getMaxCounts();
    int getPlayerReiki();
    int getPlayerSilver();
    // The unit price when it is usable (finite, not below 0); otherwise none.
    static bool usablePrice(float price);
    void updateSilverCoin();

    // Touches.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int buyAmount = 0;
    int sellAmount = 0;
    int blackAmount = 0;
    int lastMax = 0;
    int activeSlider = 1;  // 1 buy, 2 sell, 3 black market
    float slideMinX = 0;
    float slideMaxX = 0;
    bool sliding = false;
    bool moved = false;

    engine::Node *ttfLevel = nullptr, *ttfbusiMax = nullptr, *ttfcostSilver = nullptr, *ttfTime = nullptr,
                 *ttfSilver = nullptr, *ttfbusiMax2 = nullptr, *ttfnextMax = nullptr, *ttfLossTime = nullptr,
                 *ttfunitPrice = nullptr, *ttfbusiNums = nullptr, *ttfBusyMax = nullptr, *ttfAsilver = nullptr,
                 *ttfAgetReiki = nullptr, *ttfBreiki = nullptr, *ttfBgetSilver = nullptr, *ttfCsilver = nullptr,
                 *ttfCgetReiki = nullptr, *sprBar01 = nullptr, *sprBar02 = nullptr, *sprBar03 = nullptr,
                 *sprPro01 = nullptr, *sprPro02 = nullptr, *sprPro03 = nullptr, *sprBg01 = nullptr,
                 *sprBg02 = nullptr, *sprBg03 = nullptr, *nodeRes = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // The volume left under the cap; 0 without a model or row.
    int leftVolume();
    void showResources();
    void slideTo(engine::Touch* touch);
};
