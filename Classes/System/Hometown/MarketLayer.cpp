/*
 * Runs the market panel, where reiki and silver are exchanged through three sliders: buy, sell,
 * and a black-market buy priced by player level. A touch becomes a fraction of a track, the
 * fraction becomes a shaped amount within what the player and the market allow, and the amount is
 * stored and shown beside its value. The buttons send the stored amount and compute nothing
 * themselves, so each change of silver, reiki, price or volume needs a refresh before the next
 * press. A one-second countdown asks the server to check the building when the current price runs
 * out.
 */
#include "System/Hometown/MarketLayer.h"

#include <algorithm>
#include <cmath>

#include "Common/CommonDefine.h"
#include "Common/LackLayer.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
MarketInfo* market() { return MarketInfo::getInstance(); }
// Null when the table is not loaded or has no row for the level, so callers test the result before
// reading it.
const MarketItem* rowOf(int level) {
    ConfigMarket* t = ConfigMarket::getInstance();
    return t ? t->getItem(level) : nullptr;
}
}  // namespace

MarketLayer* MarketLayer::create() { return engine::createAutoreleased<MarketLayer>(); }

MarketLayer* MarketLayer::layer() { return readPanel<MarketLayer>("MarketLayer", "Build-market.ccbi"); }

engine::Scene* MarketLayer::scene() {
    engine::Scene* s = engine::Scene::create();
    if (MarketLayer* l = layer()) {
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

MarketLayer::~MarketLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> MarketLayer::members() {
    return {{"ttfLevel", &ttfLevel},         {"ttfbusiMax", &ttfbusiMax},     {"ttfcostSilver", &ttfcostSilver},
            {"ttfTime", &ttfTime},           {"ttfSilver", &ttfSilver},       {"ttfbusiMax2", &ttfbusiMax2},
            {"ttfnextMax", &ttfnextMax},     {"ttfLossTime", &ttfLossTime},   {"ttfunitPrice", &ttfunitPrice},
            {"ttfbusiNums", &ttfbusiNums},   {"ttfBusyMax", &ttfBusyMax},     {"ttfAsilver", &ttfAsilver},
            {"ttfAgetReiki", &ttfAgetReiki}, {"ttfBreiki", &ttfBreiki},       {"ttfBgetSilver", &ttfBgetSilver},
            {"ttfCsilver", &ttfCsilver},     {"ttfCgetReiki", &ttfCgetReiki}, {"sprBar01", &sprBar01},
            {"sprBar02", &sprBar02},         {"sprBar03", &sprBar03},         {"sprPro01", &sprPro01},
            {"sprPro02", &sprPro02},         {"sprPro03", &sprPro03},         {"sprBg01", &sprBg01},
            {"sprBg02", &sprBg02},           {"sprBg03", &sprBg03},           {"nodeRes", &nodeRes}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> MarketLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},     {"onUpgrade", [this] { onUpgrade(); }},
            {"onBusiness", [this] { onBusiness(); }}, {"onState", [this] { onState(); }},
            {"onBuy", [this] { onBuy(); }},         {"onSell", [this] { onSell(); }},
            {"onBlackBuy", [this] { onBlackBuy(); }}};
}

void MarketLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    // The range must be measured before the first refresh, because that refresh may already move
    // knobs, and changeProgress clamps them to it.
    setSlideRange();
    upDateInfo(0);
    if (nodeRes) nodeRes->setVisible(false);
    setLossTime();
    Player* p = Player::getInstance();
    p->checkForTutorial(this, {500});
    setTouchEnabled(true);
    // The flag is used up here, so a jump opens the trade page once and the next opening starts on
    // the state page.
    if (p->jumpFlag) {
        p->jumpFlag = 0;
        onBusiness();
    }
}

void MarketLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// Rejects NaN, infinity and negative prices but accepts zero, so a caller that divides by the
// price still needs its own check.
bool MarketLayer::usablePrice(float price) { return std::isfinite(price) && price >= 0.f; }

int MarketLayer::getMaxCounts() {
    if (!market()->ready()) return 0;
    const MarketItem* row = rowOf(market()->level);
    return row ? row->count : 0;
}

int MarketLayer::leftVolume() { return getMaxCounts() - market()->tradedVolume; }

int MarketLayer::getPlayerReiki() { return Player::getInstance()->medicine; }
int MarketLayer::getPlayerSilver() { return Player::getInstance()->silver; }

// Turns a slider fraction into an amount, rounding up to the next hundred. With max 1000 there are
// 10 steps, so 0.25 falls between 0.2 and 0.3 and gives 300. With max 1050 there are still 10
// steps, so the last 50 units are reached only at a fraction of 1 or more. A negative fraction
// matches no step and gives 0, which shapeAmount then lifts to the minimum.
int MarketLayer::getAverageValues(int max, float fraction) {
    if (fraction == 0.f) return kMinAmount;
    if (fraction >= 1.f) return max;
    const int n = max / 100;
    // Fewer than 100 units have no step to land on (and no step width to divide by).
    if (n <= 0) return 0;
    const float s = static_cast<float>(1.0 / n);
    for (int i = 0; i < n; ++i) {
        if (static_cast<float>(i) * s < fraction && fraction <= static_cast<float>(i + 1) * s) return (i + 1) * 100;
    }
    return 0;
}

// Keeps only the leading digit of amounts up to 99999: 2600 becomes 2000 and 12345 becomes 10000,
// even with the slider at its end. Exact powers of ten fall outside the ranges and stay as they
// are, as does anything from 100000 up. The cap comes after the minimum so that max wins: with a
// max of 0 the result is 0, not kMinAmount.
int MarketLayer::shapeAmount(int amount, int max) {
    amount = std::max(amount, kMinAmount);
    amount = std::min(amount, max);
    if (amount >= 101 && amount <= 999) return amount / 100 * 100;
    if (amount >= 1001 && amount <= 9999) return amount / 1000 * 1000;
    if (amount >= 10001 && amount <= 99999) return amount / 10000 * 10000;
    return amount;
}

// From a million on, the value is shown in units of ten thousand and the rest is cut off: 1239999
// reads 123万.
std::string MarketLayer::setMillionsData(int value) {
    if (value < 1000000) return panelText("%d", value);
    return panelText("%d万", value / 10000);
}

// The limit is the remaining volume, or what the silver can pay for if that is less. With 5000
// left, a price of 2.5 and 6200 silver, the full cost of 12500 is too much, so 6200 / 2.5 = 2480
// is cut to 2400. A full slider then shapes that to 2000, shown as costing 5000. Without market
// data or a table row, the previous amount and labels stay.
void MarketLayer::setBuyValue(float fraction) {
    if (!market()->ready() || !rowOf(market()->level)) return;
    const float price = market()->unitPrice;
    const int left = leftVolume();
    int max = 0;
    if (usablePrice(price)) {
        const int silver = getPlayerSilver();
        if (static_cast<uint32_t>(saturatingInt(static_cast<double>(left) * price)) > static_cast<uint32_t>(silver)) {
            max = price > 0.f ? saturatingInt(static_cast<double>(silver) / price) / 100 * 100 : left;
        } else {
            max = left;
        }
    }
    lastMax = max;
    buyAmount = shapeAmount(getAverageValues(max, fraction), max);
    const int cost = usablePrice(price) ? saturatingInt(static_cast<float>(buyAmount) * price) : 0;
    setText(ttfAsilver, setMillionsData(cost));
    setText(ttfAgetReiki, setMillionsData(buyAmount));
}

// Sales use up the same daily-independent volume as purchases, and the reiki held is a second
// limit. With 800 left and 450 reiki the max is 450, which a full slider shapes to 400.
void MarketLayer::setSellValue(float fraction) {
    if (!market()->ready() || !rowOf(market()->level)) return;
    const float price = market()->unitPrice;
    const int max = usablePrice(price) ? std::min(leftVolume(), getPlayerReiki()) : 0;
    lastMax = max;
    sellAmount = shapeAmount(getAverageValues(max, fraction), max);
    const int gain = usablePrice(price) ? saturatingInt(static_cast<float>(sellAmount) * price) : 0;
    setText(ttfBreiki, setMillionsData(sellAmount));
    setText(ttfBgetSilver, setMillionsData(gain));
}

// Each unit costs the player's level in silver; neither the market price nor the remaining volume
// counts here. At level 30 with 10000 silver the max is 333, shaped to 300 at full slide, for 9000
// silver.
void MarketLayer::setBlackValue(float fraction) {
    if (!market()->ready() || !rowOf(market()->level)) return;
    // The level is at least 1: a level of 0 would divide by zero.
    const uint32_t level = static_cast<uint32_t>(std::max<int>(Player::getInstance()->level, 1));
    const int max = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(getPlayerSilver()) / level, INT32_MAX));
    lastMax = max;
    blackAmount = shapeAmount(getAverageValues(max, fraction), max);
    setText(ttfCsilver, setMillionsData(saturatingInt(static_cast<double>(blackAmount) * level)));
    setText(ttfCgetReiki, setMillionsData(blackAmount));
}

void MarketLayer::setValue(float fraction) {
    switch (activeSlider) {
        case 1: setBuyValue(fraction); break;
        case 2: setSellValue(fraction); break;
        case 3: setBlackValue(fraction); break;
        default: break;
    }
}

// Only moves the sprites; the amount and its labels come from the set...Value methods, so callers
// that reset a slider must do both.
void MarketLayer::changeProgress(float fraction, engine::Node* knob, engine::Node* fill, engine::Node* track) {
    if (!knob || !fill || !track) return;
    const float f = std::clamp(fraction, 0.f, 1.f);
    fill->setScaleX(f);
    float x = fill->getPosition().x + f * track->getContentSize().width;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    x = std::clamp(x, slideMinX, std::max(slideMinX, slideMaxX));
    knob->setPosition(x, fill->getPosition().y + fill->getContentSize().height / 2);
}

// The first track's position is taken as its left end, and the resulting range limits all three
// knobs, so the tracks need to line up horizontally.
void MarketLayer::setSlideRange() {
    if (!sprBg01) return;
    slideMinX = sprBg01->getPosition().x;
    slideMaxX = slideMinX + sprBg01->getContentSize().width;
}

// Handles the two cases that leave no choice: with nothing left the buy and sell sliders go to the
// start, and with exactly kMinAmount left they go to the end. The black-market slider is left
// alone because it does not depend on the volume. Runs after the sliders are set, since it
// overrides them.
void MarketLayer::setMaxOrMinWidget() {
    const int left = leftVolume();
    if (left != 0 && left != kMinAmount) return;
    const float f = left == 0 ? 0.f : 1.f;
    setBuyValue(f);
    setSellValue(f);
    changeProgress(f, sprBar01, sprPro01, sprBg01);
    changeProgress(f, sprBar02, sprPro02, sprBg02);
}

void MarketLayer::showResources() {
    if (!nodeRes) return;
    if (engine::Node* reiki = nodeRes->getChildByTag(1)) setNumber(reiki, getPlayerReiki());
    if (engine::Node* silver = nodeRes->getChildByTag(3)) setNumber(silver, getPlayerSilver());
}

void MarketLayer::upDateInfo(float) {
    MarketInfo* m = market();
    const MarketItem* row = rowOf(m->level);
    // At the table's top level there is no next level: its cap is the one it keeps.
    const MarketItem* next = rowOf(m->level + 1);
    if (!next) next = row;
    if (!m->ready() || !row) return;
    setNumber(ttfLevel, m->level);
    setNumber(ttfbusiMax, row->count);
    setNumber(ttfbusiMax2, row->count);
    setNumber(ttfBusyMax, row->count);
    setNumber(ttfnextMax, next->count);
    setNumber(ttfcostSilver, m->upgradeCost);
    setText(ttfTime, ctimeString(m->upgradeTime, true));
    setNumber(ttfSilver, getPlayerSilver());
    setText(ttfunitPrice, panelText("%3.2f", static_cast<double>(m->unitPrice)));
    setNumber(ttfbusiNums, m->tradedVolume);
    showResources();
    // The fill's scale doubles as the stored slider position, so a refresh recalculates the
    // amounts for new limits without moving the player's choice.
    setBuyValue(sprPro01 ? sprPro01->getScaleX() : 1.f);
    setSellValue(sprPro02 ? sprPro02->getScaleX() : 1.f);
    setBlackValue(sprPro03 ? sprPro03->getScaleX() : 1.f);
    setMaxOrMinWidget();
}

void MarketLayer::upDateBuyInfo(float) {
    MarketInfo* m = market();
    const MarketItem* row = rowOf(m->level);
    // The trade page reads the cap of the level alone, at the top level as at any other.
    if (!m->ready() || !row) return;
    showResources();
    setText(ttfunitPrice, panelText("%3.2f", static_cast<double>(m->unitPrice)));
    setNumber(ttfBusyMax, row->count);
    setNumber(ttfbusiNums, m->tradedVolume);
    // Unlike upDateInfo, this drops the earlier slider positions and starts all three at full.
    setBuyValue(1);
    setSellValue(1);
    setBlackValue(1);
    changeProgress(1, sprBar01, sprPro01, sprBg01);
    changeProgress(1, sprBar02, sprPro02, sprBg02);
    changeProgress(1, sprBar03, sprPro03, sprBg03);
    setMaxOrMinWidget();
}

void MarketLayer::updateLevelInfo() {
    upDateInfo(0);
    Building::updateScaleAction(ttfLevel);
}

void MarketLayer::updateSilverCoin() { upDateInfo(0); }

// The label's tag stores the seconds left, and updateLossTime counts down from it. The old timer
// is removed first so that a repeated call restarts the countdown.
void MarketLayer::setLossTime() {
    MarketInfo* m = market();
    setText(ttfLossTime, ctimeString(m->secondsToNextPrice, true));
    if (ttfLossTime) ttfLossTime->setTag(m->secondsToNextPrice);
    unschedule(&MarketLayer::updateLossTime);
    schedule(&MarketLayer::updateLossTime, 1.0f);
    const int whole = usablePrice(m->unitPrice) ? saturatingInt(m->unitPrice) : 0;
    setText(ttfunitPrice, panelText("%d", whole));
}

// From a tag of 3 the ticks give 2, 1 and 0, and the third sends the check. The timer is stopped
// before sending, so there is one request per countdown; setLossTime has to run again to start
// another.
void MarketLayer::updateLossTime(float) {
    if (!ttfLossTime) {
        unschedule(&MarketLayer::updateLossTime);
        return;
    }
    // The tag holds the peer's seconds; the lowest int stays where it is instead of wrapping.
    const int r = saturatingInt(static_cast<double>(ttfLossTime->getTag()) - 1);
    ttfLossTime->setTag(r);
    setText(ttfLossTime, ctimeString(r, true));
    if (r <= 0) {
        unschedule(&MarketLayer::updateLossTime);
        HometownRequests::get()->sendBuildingCheck(Player::getInstance()->playerId, 15, kBuildingTypeMarket);
    }
}

void MarketLayer::onState() {
    showPage(1, false);
    showPage(0, true);
    upDateInfo(0);
    if (nodeRes) nodeRes->setVisible(false);
}

void MarketLayer::onBusiness() {
    showPage(0, false);
    showPage(1, true);
    upDateBuyInfo(0);
    if (nodeRes) nodeRes->setVisible(true);
}

void MarketLayer::onClose() {
    // The handler goes before the panel closes, so touches stop reaching it; the destructor
    // repeats the removal for panels that are destroyed another way.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void MarketLayer::onUpgrade() {
    MarketInfo* m = market();
    if (!m->ready()) return;
    HometownRequests::get()->sendBuildOrUp(m->ownerId, m->buildId, kBuildingTypeMarket);
}

// Sends the amount last computed by setBuyValue. The second argument tells the trades apart: 0
// buys, 1 buys on the black market and 2 sells.
void MarketLayer::onBuy() {
    if (market()->tradedVolume == getMaxCounts()) {
        FloatingTip::flyTip(this, "交易量已达上限!", kRed, 18);
        return;
    }
    HometownRequests::get()->sendBMarketBusy(market()->ownerId, 0, buyAmount);
}

void MarketLayer::onSell() {
    if (market()->tradedVolume == getMaxCounts()) {
        FloatingTip::flyTip(this, "交易量已达上限!", kRed, 18);
        return;
    }
    HometownRequests::get()->sendBMarketBusy(market()->ownerId, 2, sellAmount);
}

void MarketLayer::onBlackBuy() {
    // The amount is 0 when the silver does not cover a single unit, for example 20 silver at level
    // 30.
    if (blackAmount > 0) {
        HometownRequests::get()->sendBMarketBusy(market()->ownerId, 1, blackAmount);
        return;
    }
    FloatingTip::flyTip(this, "银币不足!", kRed, 18);
    PlatformLayer* scene = dynamic_cast<PlatformLayer*>(sceneLayer());
    engine::Node* top = scene ? static_cast<engine::Node*>(scene->getTopLayer(true)) : sceneLayer();
    if (!top) return;
    // Touch is switched off on the top layer before the new layer is added, so this call cannot
    // reach the new layer.
    TouchSwitch::setAcceptTouch(top, false, true);
    if (LackLayer* lack = LackLayer::layer()) top->addChild(lack, 10, kTagLackLayer);
}

// Needs activeSlider to be 1 to 3, as it indexes the arrays directly; onTouchBegan sets it first.
// A touch 75 into a track 300 wide gives 0.25. Dragging past either end gives a fraction outside 0
// to 1, which getAverageValues and changeProgress each handle.
void MarketLayer::slideTo(engine::Touch* touch) {
    engine::Node* tracks[3] = {sprBg01, sprBg02, sprBg03};
    engine::Node* knobs[3] = {sprBar01, sprBar02, sprBar03};
    engine::Node* fills[3] = {sprPro01, sprPro02, sprPro03};
    const int i = activeSlider - 1;
    engine::Node* track = tracks[i];
    if (!track || track->getContentSize().width <= 0) return;
    const float fraction = track->convertTouchToNodeSpace(touch).x / track->getContentSize().width;
    setValue(fraction);
    changeProgress(fraction, knobs[i], fills[i], track);
}

// Claims the touch even when it hits no track, as long as the panel is visible and accepts
// touches. Only a hit on a track starts a slide, and the value jumps to that point at once,
// without waiting for a move.
bool MarketLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    engine::Node* page = getChildByTag(1);
    if (!page) return true;
    engine::Node* tracks[3] = {sprBg01, sprBg02, sprBg03};
    for (int i = 0; i < 3; ++i) {
        if (tracks[i] && NodeHelpers::isTouchInside(tracks[i], touch, false)) {
            activeSlider = i + 1;
            sliding = true;
            slideTo(touch);
            break;
        }
    }
    return true;
}

void MarketLayer::onTouchMoved(engine::Touch* touch) {
    if (!sliding || !NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return;
    moved = true;
    slideTo(touch);
}

void MarketLayer::onTouchEnded(engine::Touch*) {
    // While dragging, the knob follows the finger freely; on release the buy and sell sliders
    // return to their forced end if the remaining volume leaves no choice.
    if (sliding) setMaxOrMinWidget();
    sliding = false;
    moved = false;
}
