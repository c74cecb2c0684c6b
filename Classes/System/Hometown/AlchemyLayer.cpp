/*
 * Runs the panel that turns reiki into HP, either by a free request or by an amount chosen on a
 * slider. A slider ratio goes through setValue, which takes the ceiling from maximumHp, rounds the
 * amount and updates labels and bar; setLimits then overrides that when the HP is almost or quite
 * full. Before a request the current HP is kept in hpBefore, and updateFreeInfo later shows the
 * difference as the gain. Level and free count come from AlchemyInfo, HP and reiki from the
 * player.
 */
#include "System/Hometown/AlchemyLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
constexpr engine::Color3B kBlue{0, 0, 255};
AlchemyInfo* alchemy() { return AlchemyInfo::getInstance(); }
const AlchemyItem* rowOf(int level) {
    ConfigAlchemy* t = ConfigAlchemy::getInstance();
    return t ? t->getItem(level) : nullptr;
}
// Reiki per 100 HP at the city's level; 0 without the row.
int useReiki() {
    ConfigMainCity* t = ConfigMainCity::getInstance();
    const MainCityItem* row = t ? t->getItem(BuildingListInfo::getInstance()->cityLevel()) : nullptr;
    return row ? row->useReiki : 0;
}
int playerHp() { return Player::getInstance()->medicine; }
int playerReiki() { return Player::getInstance()->reikiStock; }
// Rounded up to 100, 1000 or 10000 by range; 0 outside 101 to 99,999.
int roundUpRange(int m) {
    // Adding one less than the unit before the whole-number division rounds up: 250 gives 300,
    // 1234 gives 2000 and 12345 gives 20000.
    if (m >= 101 && m <= 999) return (m + 99) / 100 * 100;
    if (m >= 1001 && m <= 9999) return (m + 999) / 1000 * 1000;
    if (m >= 10001 && m <= 99999) return (m + 9999) / 10000 * 10000;
    return 0;
}
}  // namespace

AlchemyLayer* AlchemyLayer::create() { return engine::createAutoreleased<AlchemyLayer>(); }

AlchemyLayer* AlchemyLayer::layer() { return readPanel<AlchemyLayer>("AlchemyLayer", "Build-smelt.ccbi"); }

// If the panel cannot be read, the scene is still returned, but empty.
engine::Scene* AlchemyLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    if (AlchemyLayer* l = layer()) {
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// Covers a panel destroyed without onClose, so the dispatcher keeps no pointer to it.
AlchemyLayer::~AlchemyLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> AlchemyLayer::members() {
    return {{"ttfLevel", &ttfLevel},         {"ttfBlood", &ttfBlood},       {"ttfcurBlood", &ttfcurBlood},
            {"ttfnextBlood", &ttfnextBlood}, {"ttfSilver", &ttfSilver},     {"ttfcostSilver", &ttfcostSilver},
            {"ttfTime", &ttfTime},           {"btnUpgrade", &btnUpgrade},   {"bgSprite", &bgSprite},
            {"proSprite", &proSprite},       {"barSprite", &barSprite},     {"nodeRes", &nodeRes},
            {"ttfcurrHp", &ttfcurrHp},       {"ttfhpMax", &ttfhpMax},       {"ttfcostReiki", &ttfcostReiki},
            {"ttfaddHp", &ttfaddHp}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> AlchemyLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},   {"onUpgrade", [this] { onUpgrade(); }},
            {"onReiki", [this] { toReiki(); }},   {"onSwapRk", [this] { onSwapRk(); }},
            {"onState", [this] { onState(); }},   {"onConfirm", [this] { onConfirm(); }}};
}

// Counts whole hundreds: at a rate of 3, 300 HP cost 9 and 250 HP cost 6. Without a city row the
// cost is 0.
int AlchemyLayer::reikiCost(int hp) { return hp / 100 * useReiki(); }

// The most HP that can be chosen now, limited by the missing HP and by the reiki in stock. With
// 1200 HP missing the rounded maximum is 2000; at a rate of 3 that costs 60, so a stock of 40 pays
// for 13 steps of kStep. maxHp keeps the rounded value, not the reiki limit, and keeps its last
// value when the rounding gives 0.
int AlchemyLayer::maximumHp() {
    const AlchemyItem* row = rowOf(alchemy()->level);
    const int m = row ? row->maxHP - playerHp() : 0;
    if (const int rounded = roundUpRange(m)) maxHp = rounded;
    if (playerReiki() >= reikiCost(maxHp)) return maxHp;
    const int per = useReiki();
    // Without a reiki price the maximum stays as it is.
    if (per <= 0) return maxHp;
    return playerReiki() / per * kStep;
}

// The larger the amount, the coarser the step: 450 becomes 500 and 1170 becomes 2000. Exactly 100,
// 1000 and 10000 stay as they are.
int AlchemyLayer::roundUpChosen(float raw) {
    const int v = saturatingInt(raw);
    if (raw > 10000 && raw < 100000) return (v + 9999) / 10000 * 10000;
    if (raw > 1000 && raw < 10000) return (v + 999) / 1000 * 1000;
    if (raw > 100 && raw < 1000) return (v + 99) / 100 * 100;
    return v;
}

void AlchemyLayer::setValue(float ratio) {
    const float r = std::clamp(ratio, 0.f, 1.f);
    const int max = maximumHp();
    // At least one step is chosen, even at the far left of the slider. The bar below follows the
    // finger's ratio and not the rounded amount.
    rawValue = std::max(static_cast<float>(max) * r, static_cast<float>(kStep));
    chosenHp = roundUpChosen(rawValue);
    setNumber(ttfcostReiki, reikiCost(chosenHp));
    setNumber(ttfaddHp, chosenHp);
    setBar(r);
}

void AlchemyLayer::setBar(float ratio) {
    if (!proSprite || !barSprite || !bgSprite) return;
    const float r = std::clamp(ratio, 0.f, 1.f);
    proSprite->setScaleX(r);
    float x = proSprite->getPosition().x + r * bgSprite->getContentSize().width;
    // std::clamp needs its upper bound not to be below the lower one; the inner max ensures this
    // for any pair of limits.
    x = std::clamp(x, knobMinX, std::max(knobMinX, knobMaxX));
    barSprite->setPosition(x, proSprite->getPosition().y + proSprite->getContentSize().height / 2);
}

// Call it after setValue, whose choice it corrects. With a maximum of 5000, HP of 5000 sets
// amount, cost and bar to 0, while a gap no larger than kStep offers one step with a full bar. A
// larger gap leaves the choice alone, provided maxHp is set.
void AlchemyLayer::setLimits(int hp, int maxHpOfRow) {
    const int d = maxHpOfRow - hp;
    if (d > 0 && d <= kStep) {
        chosenHp = kStep;
        setNumber(ttfaddHp, kStep);
        setNumber(ttfcostReiki, reikiCost(kStep));
        setBar(1);
        return;
    }
    if (d > kStep && maxHp > 0) return;
    chosenHp = 0;
    setText(ttfaddHp, "0");
    setText(ttfcostReiki, "0");
    setBar(0);
}

void AlchemyLayer::showReiki() {
    if (nodeRes)
        if (engine::Node* reiki = nodeRes->getChildByTag(1)) setNumber(reiki, playerReiki());
}

void AlchemyLayer::fillLabels() {
    const AlchemyItem* row = rowOf(alchemy()->level);
    if (!row) return;
    const Player* p = Player::getInstance();
    showReiki();
    setNumber(ttfLevel, alchemy()->level);
    setNumber(ttfBlood, playerHp());
    setNumber(ttfcurBlood, row->maxHP);
    setNumber(ttfSilver, p->silver);
    setNumber(ttfcostSilver, row->silver);
    setText(ttfTime, ctimeString(row->time, true));
    setNumber(ttfcurrHp, playerHp());
    setNumber(ttfhpMax, row->maxHP);
}

// Puts the slider back to full, so an amount chosen earlier is lost on each refresh. At the
// highest level there is no next row, and a text replaces the number.
void AlchemyLayer::upDateInfo(float) {
    const AlchemyItem* row = rowOf(alchemy()->level);
    const AlchemyItem* next = rowOf(alchemy()->level + 1);
    if (next) setNumber(ttfnextBlood, next->maxHP);
    else setText(ttfnextBlood, "已达最高级!");
    if (row) {
        fillLabels();
        setValue(1);
        setLimits(playerHp(), row->maxHP);
    }
    Building::updateScaleAction(ttfLevel);
}

void AlchemyLayer::setUp() {
    isScene = false;
    placeAbove();
    if (proSprite) {
        // The knob's limits must be known before setValue(1) below, since setBar holds the knob
        // between them.
        knobMinX = proSprite->getPosition().x;
        knobMaxX = knobMinX + proSprite->getContentSize().width;
    }
    const AlchemyItem* row = rowOf(alchemy()->level);
    const AlchemyItem* next = rowOf(alchemy()->level + 1);
    if (row && next) {
        fillLabels();
        setNumber(ttfnextBlood, next->maxHP);
        maxHp = roundUpRange(row->maxHP - playerHp());
        setNumber(ttfcostReiki, reikiCost(maxHp));
        setNumber(ttfaddHp, maxHp);
    }
    setValue(1);
    if (row) setLimits(playerHp(), row->maxHP);
    Player::getInstance()->checkForTutorial(this, {480});
    setTouchEnabled(true);
}

void AlchemyLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// The gain is measured against hpBefore, which onSwapRk and onConfirm set; no gain means no tip.
// The remaining free count is added while page 0, the free one, is showing.
void AlchemyLayer::updateFreeInfo() {
    const int gained = playerHp() - hpBefore;
    if (gained > 0) {
        engine::Node* page = getChildByTag(0);
        if (page && page->isVisible())
            FloatingTip::flyTip(this, panelText("获得气血: %d (剩余次数: %d)", gained, alchemy()->freeLeft), kBlue, 18);
        else
            FloatingTip::flyTip(this, panelText("获得气血: %d", gained), kBlue, 18);
    }
    setNumber(ttfBlood, playerHp());
    setNumber(ttfcurrHp, playerHp());
    showReiki();
    upDateInfo(0);
}

void AlchemyLayer::onState() {
    showPage(1, false);
    showPage(0, true);
    if (nodeRes) nodeRes->setVisible(false);
}

void AlchemyLayer::toReiki() {
    showPage(0, false);
    showPage(1, true);
    if (nodeRes) nodeRes->setVisible(true);
    showReiki();
}

void AlchemyLayer::onUpgrade() {
    HometownRequests::get()->sendBuildOrUp(alchemy()->ownerId, alchemy()->buildId, kBuildingTypeAlchemy);
}

void AlchemyLayer::onSwapRk() {
    AlchemyInfo* m = alchemy();
    m->requestKind = 0;
    m->requestCount = 1;
    // Taken before the request, so that updateFreeInfo can tell the gain from the new HP.
    hpBefore = playerHp();
    const AlchemyItem* row = rowOf(m->level);
    if (!row) return;
    if (row->maxHP == playerHp()) {
        FloatingTip::flyTip(this, "气血值已满!", kBlue, 18);
        return;
    }
    HometownRequests::get()->sendBAlchemyFree(m->ownerId, 0, 1);
}

void AlchemyLayer::onConfirm() {
    AlchemyInfo* m = alchemy();
    m->requestKind = 1;
    // The request counts hundreds of HP, so 300 chosen HP are sent as 3.
    m->requestCount = chosenHp / 100;
    hpBefore = playerHp();
    const AlchemyItem* row = rowOf(m->level);
    if (!row) return;
    if (row->maxHP == playerHp()) {
        FloatingTip::flyTip(this, "气血值已满!", kBlue, 18);
        return;
    }
    // The stock is checked again here, as rounding the amount up can push its cost above what
    // maximumHp allowed for.
    if (playerReiki() < reikiCost(chosenHp)) {
        FloatingTip::flyTip(this, "灵气不足!", kBlue, 18);
        return;
    }
    HometownRequests::get()->sendBAlchemyFree(m->ownerId, 1, m->requestCount);
    m->requestCount = 0;
}

void AlchemyLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

// A bar without width is skipped, since the ratio divides by it. The ratio may fall outside 0 to 1
// when the finger leaves the bar; setValue clamps it, but lastRatio keeps it as measured.
void AlchemyLayer::slideTo(engine::Touch* touch) {
    if (!bgSprite || bgSprite->getContentSize().width <= 0) return;
    const float r = bgSprite->convertTouchToNodeSpace(touch).x / bgSprite->getContentSize().width;
    setValue(r);
    lastRatio = r;
}

bool AlchemyLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    // The slide has to begin on the bar, but then follows the finger anywhere until the touch
    // ends.
    if (getChildByTag(1) && bgSprite && NodeHelpers::isTouchInside(bgSprite, touch, false)) {
        sliding = true;
        slideTo(touch);
    }
    return true;
}

void AlchemyLayer::onTouchMoved(engine::Touch* touch) {
    if (sliding) slideTo(touch);
}

void AlchemyLayer::onTouchEnded(engine::Touch*) {
    sliding = false;
    // Sliding may have chosen an amount although the HP is nearly full, so the limits are applied
    // again on release.
    maximumHp();
    if (const AlchemyItem* row = rowOf(alchemy()->level)) setLimits(playerHp(), row->maxHP);
}
