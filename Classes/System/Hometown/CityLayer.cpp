/*
 * Drives the city hall panel, with one page for the building's state and one for levies and their
 * events. Button handlers do little themselves: they note the choice in CityInfo where needed and
 * send a request through HometownRequests, while separate refresh methods redraw the labels from
 * CityInfo and Player. Two one-second timers run beside this, one for the wait until the next levy
 * and one for the war protection, and each stops itself at zero. setUp draws the state page and
 * starts the timers before any refresh is needed.
 */
#include "System/Hometown/CityLayer.h"

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "Platform/FloatingTip.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Action.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kBlue{0, 0, 255};
CityInfo* city() { return CityInfo::getInstance(); }
}  // namespace

CityLayer* CityLayer::create() { return engine::createAutoreleased<CityLayer>(); }

CityLayer* CityLayer::layer() { return readPanel<CityLayer>("CityLayer", "city.ccbi"); }

std::vector<BuildingPanel::Member> CityLayer::members() {
    return {{"ttfLevel", &ttfLevel},         {"ttfcostSilver", &ttfcostSilver}, {"ttfbuildTime", &ttfbuildTime},
            {"ttfSilver", &ttfSilver},       {"ttfResident", &ttfResident},     {"ttfSupport", &ttfSupport},
            {"ttfTax", &ttfTax},             {"ttfTax2", &ttfTax2},             {"ttfLevyCount", &ttfLevyCount},
            {"ttfLevyMax", &ttfLevyMax},     {"ttfNextTime", &ttfNextTime},     {"ttfForceCost", &ttfForceCost},
            {"ttfEvent", &ttfEvent},         {"ttfAdes", &ttfAdes},             {"ttfBdes", &ttfBdes},
            {"btnA", &btnA},                 {"btnB", &btnB},                   {"btnAvoid", &btnAvoid},
            {"btnUpgrade", &btnUpgrade},     {"btnLevy", &btnLevy},             {"ttfpSilver", &ttfpSilver},
            {"ttfGold", &ttfGold},           {"btnForce", &btnForce}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> CityLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},     {"toStateUI", [this] { toStateUI(); }},
            {"toLevyUI", [this] { toLevyUI(); }},   {"onUpGrade", [this] { upGrade(); }},
            {"onAvoid", [this] { onAvoid(); }},     {"onLevy", [this] { onLevy(); }},
            {"onForce", [this] { onForce(); }},     {"onAselect", [this] { onAselect(); }},
            {"onBselect", [this] { onBselect(); }}};
}

void CityLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    fillStatePage();
    setEventBtnState(false);
    setAvoidState();
    Player* p = Player::getInstance();
    p->checkForTutorial(this, {402});
    ConfigMainCity* table = ConfigMainCity::getInstance();
    // The upgrade button works only below the highest level in the table; without a table it stays
    // off. upDateRankData repeats the check because the level may have risen since.
    setEnabled(btnUpgrade, table && city()->level < table->getSupremeLv());
    schedule(&CityLayer::updateLevyTime, 1.0f);
    if (p->jumpFlag) {
        // The flag is cleared before the jump, so opening the panel again later starts on the
        // state page.
        p->jumpFlag = 0;
        toLevyUI();
    }
}

void CityLayer::fillStatePage() {
    CityInfo* m = city();
    setNumber(ttfLevel, m->level);
    setNumber(ttfcostSilver, m->upgradeCost);
    setText(ttfbuildTime, panelText("升级所需时间 : %s", ctimeString(m->upgradeTime, true).c_str()));
    setNumber(ttfSilver, Player::getInstance()->silver);
}

void CityLayer::onClose() { closePanel(); }

void CityLayer::toStateUI() {
    showPage(0, true);
    showPage(1, false);
    upDateRankData();
    setAvoidState();
}

// Only asks for the levy data; no page is switched here, unlike toStateUI, which switches at once.
void CityLayer::toLevyUI() { HometownRequests::get()->sendBToCityLevy(Player::getInstance()->playerId); }

void CityLayer::upGrade() { HometownRequests::get()->sendBuildOrUp(city()->ownerId, city()->upgradeBuildId, kBuildingTypeCity); }

void CityLayer::upDateRankData() {
    fillStatePage();
    ConfigMainCity* table = ConfigMainCity::getInstance();
    setEnabled(btnUpgrade, table && city()->level < table->getSupremeLv());
    Building::updateScaleAction(ttfLevel);
}

void CityLayer::updateSilverCoin() {
    setNumber(ttfSilver, Player::getInstance()->silver);
    setNumber(ttfpSilver, Player::getInstance()->silver);
}

void CityLayer::upDateLevyData(float) {
    CityInfo* m = city();
    const Player* p = Player::getInstance();
    // These six labels stand for the levy page: if one of them is missing, none of the nine
    // numbers is written. The wait text and the levy button below are still updated.
    if (ttfResident && ttfSupport && ttfTax && ttfTax2 && ttfLevyCount && ttfLevyMax) {
        setNumber(ttfResident, m->residents);
        setNumber(ttfSupport, m->support);
        setNumber(ttfTax, m->tax);
        setNumber(ttfTax2, m->secondTax);
        setNumber(ttfLevyCount, m->levyCount);
        setNumber(ttfLevyMax, m->levyMax);
        setNumber(ttfForceCost, m->forcedPrice);
        setNumber(ttfpSilver, p->silver);
        setNumber(ttfGold, p->gold);
    }
    // With the day's levies used up, the button goes off. That also ends the countdown, since
    // updateLevyTime counts only while the button is enabled or absent.
    if (m->levyCount == m->levyMax) {
        setText(ttfNextTime, "征收次数将在第二天恢复！");
        setEnabled(btnLevy, false);
    } else {
        setText(ttfNextTime, ctimeString(m->levySeconds, true));
        setEnabled(btnLevy, true);
        // The timer removes itself at zero, so a refresh has to start it again; removing it first
        // keeps a single timer, and the seconds fall by one per second.
        unschedule(&CityLayer::updateLevyTime);
        schedule(&CityLayer::updateLevyTime, 1.0f);
    }
    Player* player = Player::getInstance();
    if (player->levyTabFlag) {
        player->levyTabFlag = 0;
        startForcePulse();
    }
}

void CityLayer::startForcePulse() {
    if (!btnForce) return;
    // A pulse already running is stopped by its tag first, so repeated calls don't stack scalings.
    // One beat takes 0.6 seconds, 0.3 up and 0.3 down.
    btnForce->stopActionByTag(kTagForcePulse);
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.3f, 1.0f)}));
    pulse->setTag(kTagForcePulse);
    btnForce->runAction(pulse);
}

// Counts down in CityInfo itself, so a later redraw goes on from the remaining time. With 1 second
// left, one tick writes 0 and the next one removes the timer.
void CityLayer::updateLevyTime(float) {
    CityInfo* m = city();
    if ((!btnLevy || isEnabled(btnLevy)) && m->levySeconds > 0) {
        m->levySeconds -= 1;
        setText(ttfNextTime, ctimeString(m->levySeconds, true));
        return;
    }
    unschedule(&CityLayer::updateLevyTime);
}

// Switching off also puts the placeholder text back and empties both choices. Switching on shows
// just the buttons, so the caller has to write the texts, as setEventView does.
void CityLayer::setEventBtnState(bool on) {
    if (btnA) btnA->setVisible(on);
    if (btnB) btnB->setVisible(on);
    if (!on) {
        setText(ttfEvent, "暂无事件...");
        setText(ttfAdes, "");
        setText(ttfBdes, "");
    }
}

void CityLayer::setEventView() {
    const int32_t id = city()->eventId;
    if (id == 0) return;
    // The tip flies before the table is searched: an event id without a row still announces itself
    // but leaves the texts and buttons as they were.
    FloatingTip::flyTip(this, "有惊喜哟！！！", kRed, 18);
    ConfigCityEvent* table = ConfigCityEvent::getInstance();
    const CityEventItem* row = table ? table->getItem(id) : nullptr;
    if (!row) return;
    setText(ttfEvent, row->title);
    setText(ttfAdes, panelText("A: %s", row->Ades.c_str()));
    setText(ttfBdes, panelText("B: %s", row->Bdes.c_str()));
    setEventBtnState(true);
}

void CityLayer::setRewardTip() {
    CityInfo* m = city();
    const char* label = nullptr;
    switch (m->rewardType) {
        case 3: label = "奖励 金币"; break;
        case 4: label = "奖励 银币"; break;
        case 5: label = "奖励 声望"; break;
        case 7:
        case 8: label = "奖励 功勋"; break;
        case 9:
            label = "奖励 民心";
            // Only this reward is added to the model here, and it must happen before
            // upDateLevyData below redraws the support figure. The other kinds are just announced.
            m->support += m->rewardAmount;
            break;
        default: break;
    }
    if (label) FloatingTip::flyTip(this, panelText("恭喜！%s%d", label, m->rewardAmount), kBlue, 18);
    upDateLevyData(0);
    setEventBtnState(false);
}

// Derives the button's state from the protection flag s and the seconds left t. With no time left,
// s = 0 gives 1 and s = 1 gives 3; with time left, s = 1 gives 2. Everything else gives 4. onAvoid
// chooses its action by this number.
void CityLayer::setAvoidState() {
    CityInfo* m = city();
    const Player* p = Player::getInstance();
    m->avoidWarState = p->avoidWarState;
    m->avoidWarSeconds = p->avoidWarSeconds;
    const int s = m->avoidWarState;
    const int t = m->avoidWarSeconds;
    if (s == 0 && t <= 0) {
        avoidButtonState = 1;
        setTitle(btnAvoid, "免战");
        return;
    }
    if (s == 1 && t <= 0) {
        avoidButtonState = 3;
        setTitle(btnAvoid, "免战");
        return;
    }
    avoidButtonState = (s == 1) ? 2 : 4;
    setTitle(btnAvoid, ctimeString(t, true));
    // The button's tag holds the remaining seconds, and updateAvoidTime counts it down from there.
    if (btnAvoid) btnAvoid->setTag(t);
    unschedule(&CityLayer::updateAvoidTime);
    // A countdown from 0 or below would never meet 0: it stops at once.
    if (t <= 0) {
        setTitle(btnAvoid, "免战");
        return;
    }
    schedule(&CityLayer::updateAvoidTime, 1.0f);
}

void CityLayer::updateAvoidTime(float) {
    if (!btnAvoid) {
        unschedule(&CityLayer::updateAvoidTime);
        return;
    }
    int t = btnAvoid->getTag() - 1;
    if (t < 0) t = 0;
    btnAvoid->setTag(t);
    // Written back to Player because setAvoidState reads the seconds from there; otherwise a
    // redraw would jump back to the older, longer time.
    Player::getInstance()->avoidWarSeconds = t;
    setTitle(btnAvoid, ctimeString(t, true));
    if (t <= 0) {
        unschedule(&CityLayer::updateAvoidTime);
        setTitle(btnAvoid, "免战");
    }
}

void CityLayer::openShieldDialog(int kind) {
    // The panel's touches go off so that its buttons don't react beneath the dialog.
    switchTouches(this, false);
    TipsSmall* tip = TipsSmall::layer();
    if (!tip) return;
    tip->setTipType(static_cast<E_TipSmallType>(kind), 0);
    addChild(tip, 1, kTagTipsSmall);
}

void CityLayer::onAvoid() {
    CityInfo* m = city();
    // State 1 sends the request straight away, state 3 offers to buy protection, and the states 2
    // and 4 ask about cancelling it.
    switch (avoidButtonState) {
        case 1:
            m->avoidRequestA = 1;
            m->avoidRequestB = 0;
            HometownRequests::get()->sendBAvoidWar(m->ownerId, 1, 0);
            break;
        case 3: openShieldDialog(kTipSmallBuyAvoidWar); break;
        default: openShieldDialog(kTipSmallCancelAvoidWar); break;
    }
}

void CityLayer::sendCancelAvoid() {
    CityInfo* m = city();
    m->avoidRequestA = m->avoidRequestB = 0;
    HometownRequests::get()->sendBAvoidWar(m->ownerId, 0, 0);
}

// The request pair is 1, 1 for more time, against 1, 0 for the first start in onAvoid and 0, 0 for
// cancelling. Each is noted in CityInfo before it is sent.
void CityLayer::sendAddTime() {
    CityInfo* m = city();
    m->avoidRequestA = m->avoidRequestB = 1;
    HometownRequests::get()->sendBAvoidWar(m->ownerId, 1, 1);
}

void CityLayer::onLevy() {
    city()->levyKind = 0;
    HometownRequests::get()->sendBGetLevy(city()->ownerId, 0);
}

void CityLayer::onForce() {
    if (btnForce) {
        btnForce->stopActionByTag(kTagForcePulse);
        // Stopping the pulse leaves the button at whatever size it had reached, up to 1.1, so the
        // size is reset.
        btnForce->setScale(1.0f);
    }
    // Kind 1 is the forced levy and 0 the ordinary one; CityInfo keeps the same value that is
    // sent.
    city()->levyKind = 1;
    HometownRequests::get()->sendBGetLevy(city()->ownerId, 1);
}

void CityLayer::onAselect() {
    city()->eventChoice = 1;
    HometownRequests::get()->sendBLevyEvent(city()->ownerId, 1);
}

void CityLayer::onBselect() {
    city()->eventChoice = 2;
    HometownRequests::get()->sendBLevyEvent(city()->ownerId, 2);
}
