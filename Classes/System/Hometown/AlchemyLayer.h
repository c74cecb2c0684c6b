#pragma once
// The alchemy building's second panel: reiki into HP with a slider, the free refill, the upgrade.
// The handlers refresh it when one sits under the smelting panel's tag.
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagAlchemyLayer = 1036;

class AlchemyLayer : public BuildingPanel {
public:
    static constexpr int kStep = 100;

    static AlchemyLayer* create();
    static AlchemyLayer* layer();
    static engine::Scene* scene();
    ~AlchemyLayer() override;

    void onClose();
    void onUpgrade();
    void toReiki();
    void onSwapRk();
    void onState();
    void onConfirm();
    void upDateInfo(float elapsed);
    void updateFreeInfo();
    void setValue(float ratio);
    // The reiki n HP cost; 0 without the city level's row.
    static int reikiCost(int hp);
    // The HP the slider can add at most (the previous maximum for a difference outside the ranges).
    int maximumHp();
    // The chosen amount for a raw slider value, rounded up to its step.
    static int roundUpChosen(float raw);
    void setBar(float ratio);
    void setLimits(int hp, int maxHp);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    float knobMinX = 0, knobMaxX = 0;
    int maxHp = 0;
    int chosenHp = 0;
    float rawValue = 0;
    bool sliding = false;
    float lastRatio = 0;
    int hpBefore = 0;

    engine::Node *ttfLevel = nullptr, *ttfBlood = nullptr, *ttfcurBlood = nullptr, *ttfnextBlood = nullptr,
                 *ttfSilver = nullptr, *ttfcostSilver = nullptr, *ttfTime = nullptr, *btnUpgrade = nullptr,
                 *bgSprite = nullptr, *proSprite = nullptr, *barSprite = nullptr, *nodeRes = nullptr,
                 *ttfcurrHp = nullptr, *ttfhpMax = nullptr, *ttfcostReiki = nullptr, *ttfaddHp = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void fillLabels();
    void showReiki();
    void slideTo(engine::Touch* touch);
};
