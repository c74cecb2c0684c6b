/*
 * Runs the hero training panel: a state page with the building's level and upgrade figures, and a
 * normal and a special page that share one hero list. The modes, seats and running trainings (by
 * hero id) live in the TrainingInfo singleton, which the methods here read and partly update
 * before redrawing. Going from the state page to a hero page builds the list and selects the first
 * hero; selectedIndex then decides whom the start requests and the later updates concern. A cell's
 * countdown label keeps its seconds in its tag, which a one-second timer lowers.
 */
#include "System/Hometown/TrainingLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerCollege.h"
#include "Network/AppServerHometown.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TapRule.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/TrainingSelectLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kBlue{0, 0, 255};
// Handed to the home screen's queue request when the chosen hero already has a training.
constexpr int kQueueErrorTraining = 146;

TrainingInfo* training() { return TrainingInfo::getInstance(); }

// Finds children by position, so the order inside the layouts matters. In a hero cell, 0 is the
// area tested for taps, 1 the selection mark, 2 the head picture, 4 the countdown marker and 5 the
// countdown label. A null node or an index past the end yields null.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Indexed by normalMode - 1, so mode 1 takes the first title; updateModeInfo checks the range 1 to
// 5 before reading.
const char* const kNormalNames[] = {"普通训练", "高级训练", "特级训练", "白金训练", "至尊训练"};

int vipLevel() { return Player::getInstance()->vip[0]; }

// The price of the training seat after those owned, or null when no seat is for sale.
const VipPriceItem* nextSeatPrice() {
    // Asks for the seat after the last one owned: with 3 seats, the item for seat 4. The answer is
    // null when the table is missing or has no such item.
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    return prices ? prices->getItem(2, training()->seatCount + 1) : nullptr;
}

// A training's countdown label: tag and text the seconds, outlined and shown, with its marker; both
// hidden when no time is left.
void showCountdown(engine::Node* cell, int seconds) {
    engine::Node* label = nthChild(cell, 5);
    engine::Node* marker = nthChild(cell, 4);
    // Hiding the label is what takes a cell out of the count, as countDownTime passes over hidden
    // labels.
    if (seconds <= 0) {
        show(label, false);
        show(marker, false);
        if (label) label->setTag(0);
        return;
    }
    if (label) {
        // The tag is the figure countDownTime lowers; the text is derived from it.
        label->setTag(seconds);
        if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(ctimeString(seconds, true));
        if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
        label->setVisible(true);
    }
    show(marker, true);
}
}  // namespace

TrainingLayer* TrainingLayer::create() { return engine::createAutoreleased<TrainingLayer>(); }

TrainingLayer* TrainingLayer::layer() { return readPanel<TrainingLayer>("TrainingLayer", "Build-training.ccbi"); }

// Covers a panel that goes away without onClose, so the dispatcher is not left with a pointer to a
// destroyed object.
TrainingLayer::~TrainingLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

// Each step of n adds 5 percent to the base time: 2 hours with n = 10 give 7200 * 1.5 = 10800
// seconds. The factor is narrowed to float before the multiplication, so computing it all in
// double could round differently.
int TrainingLayer::trainingSeconds(int hours, int n) {
    const float factor = static_cast<float>(1.0 + n * 0.05);
    const float t = static_cast<float>(hours) * 3600.0f * factor;
    return saturatingInt(t);
}

// Also 5 percent per step, but worked out in double: a base of 200 with m = 10 costs 300.
int TrainingLayer::specialCost(int prestige2, int m) { return saturatingInt(prestige2 * (1.0 + m * 0.05)); }

// The product is taken in single precision: 1000 experience at a coefficient of 1.5 gives 1500.
int TrainingLayer::modeExp(int heroExp, float coefficient) { return saturatingInt(static_cast<float>(heroExp) * coefficient); }

// The strings are the names looked up for binding, so their spelling, odd capitals included, has
// to stay in step with the layout.
std::vector<BuildingPanel::Member> TrainingLayer::members() {
    return {{"sprHero", &sprHero},
            {"sprProfession", &sprProfession},
            {"sprWarriorExp", &sprWarriorExp},
            {"ttfWarriorName", &ttfWarriorName},
            {"ttfLevel", &ttfLevel},
            {"ttfWarriorExp", &ttfWarriorExp},
            {"ttfTrainingTime", &ttfTrainingTime},
            {"ttfEfficiencyExp", &ttfEfficiencyExp},
            {"ttfTrainingCost", &ttfTrainingCost},
            {"ttfSeat", &ttfSeat},
            {"svWarriorList", &svWarriorList},
            {"btnTraining", &btnTraining},
            {"btnSpecial", &btnSpecial},
            {"ttfbuildLv", &ttfbuildLv},
            {"ttfcostSilver", &ttfcostSilver},
            {"ttfSilver", &ttfSilver},
            {"ttfTime", &ttfTime},
            {"btnState", &btnState},
            {"btnNormalMode", &btnNormalMode},
            {"btnSpecialMode", &btnSpecialMode},
            {"btnAddSeat", &btnAddSeat},
            {"nodeRes", &nodeRes},
            {"ttfcurExp", &ttfcurExp},
            {"ttfnextExp", &ttfnextExp}};
}

// The handlers capture this, so they must not be called after the panel is destroyed.
std::vector<std::pair<const char*, BuildingPanel::Selector>> TrainingLayer::selectors() {
    return {{"onState", [this] { onState(); }},
            {"onTraining", [this] { onTraining(); }},
            {"onSpecial", [this] { onSpecial(); }},
            {"onTrainingMode", [this] { onTrainingMode(); }},
            {"onSpecialMode", [this] { onSpecialMode(); }},
            {"onBeginTraining", [this] { onBeginTraining(); }},
            {"onBeginSpecial", [this] { onBeginSpecial(); }},
            {"onTrainingSeat", [this] { onTrainingSeat(); }},
            {"onUpgrade", [this] { onUpgrade(); }},
            {"onClose", [this] { onClose(); }}};
}

void TrainingLayer::setUp() {
    isScene = false;
    // The scene behind stops taking touches while the panel lies over it.
    switchTouches(sceneLayer(), false);
    placeAbove();
    // The tab of the page on show is disabled, and the panel opens on the state page.
    setEnabled(btnState, false);
    stateTabEnabled = false;
    updateStateInfo();
    if (auto* name = dynamic_cast<LabelEffects*>(ttfWarriorName)) name->setBorder(true);
    setTouchEnabled(true);
    Player* p = Player::getInstance();
    // A one-time request to open straight on the normal training page. It is cleared before use,
    // so the next opening starts on the state page again.
    if (p->jumpFlag) {
        p->jumpFlag = 0;
        onTraining();
    }
}

void TrainingLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// ---- pages

void TrainingLayer::onState() {
    // Swaps the tabs: the state tab is locked while its page shows, and both hero tabs become
    // available.
    setEnabled(btnState, false);
    stateTabEnabled = false;
    setEnabled(btnTraining, true);
    setEnabled(btnSpecial, true);
    currentPage = kStatePage;
    showPage(kHeroPages, false);
    showPage(kStatePage, true);
    // The currency display belongs to the hero pages; openHeroPage brings it back.
    show(nodeRes, false);
}

// Switching between normal and special only toggles the two sub-pages, so the selected hero is
// kept. The list is rebuilt just when coming from the state page, which puts the selection back on
// hero 0.
void TrainingLayer::openHeroPage(int page, bool normal) {
    if (isPageVisible(kStatePage)) {
        setEnabled(btnState, true);
        stateTabEnabled = true;
        showPage(kStatePage, false);
        showPage(kHeroPages, true);
        // This already draws the mode figures by way of updateInfo, but with the page flags from
        // before the switch; the updateModeInfo call at the end draws them again with the new
        // ones.
        loadWarriorData();
    }
    // Must be set before updateModeInfo, because setResource picks the currency by the current
    // page.
    currentPage = page;
    training()->listPageNormal = normal;
    if (engine::Node* pages = getChildByTag(kHeroPages)) {
        show(pages->getChildByTag(kNormalPage), normal);
        show(pages->getChildByTag(kSpecialPage), !normal);
    }
    // Locks the tab of the page being opened and frees the other one.
    setEnabled(btnTraining, !normal);
    setEnabled(btnSpecial, normal);
    show(nodeRes, true);
    updateModeInfo();
}

void TrainingLayer::onTraining() { openHeroPage(kNormalPage, true); }
void TrainingLayer::onSpecial() { openHeroPage(kSpecialPage, false); }

void TrainingLayer::openChooser(bool normal) {
    training()->listPageNormal = normal;
    TrainingSelectLayer* chooser = TrainingSelectLayer::layer();
    // Leaves before any touches are switched off, so the panel stays usable when the chooser
    // cannot be read.
    if (!chooser) return;
    switchTouches(sceneLayer(), false);
    // With the scene and this panel both silenced, the chooser on top is the one to receive the
    // taps.
    switchTouches(this, false);
    // The normal case relies on the visibility the layout gives children 0 and 1; the special case
    // swaps them.
    if (!normal) {
        show(chooser->getChildByTag(0), false);
        show(chooser->getChildByTag(1), true);
        chooser->setSpecialSv();
    } else {
        chooser->setNormolSv();
    }
    addChild(chooser, 100, kTagTrainingSelectLayer);
}

void TrainingLayer::onTrainingMode() { openChooser(true); }
void TrainingLayer::onSpecialMode() { openChooser(false); }

void TrainingLayer::onUpgrade() {
    TrainingInfo* m = training();
    // A zero id means there is no known building to upgrade, so no request is sent.
    if (m->ownerId == 0 || m->buildId == 0) return;
    HometownRequests::get()->sendBuildOrUp(m->ownerId, m->buildId, kBuildingTypeTraining);
}

void TrainingLayer::onClose() {
    // Taken off the dispatcher first, so no further touch reaches a panel that is closing.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

// ---- figures

void TrainingLayer::updateStateInfo() {
    TrainingInfo* m = training();
    // Without a known building the labels keep whatever they showed before.
    if (m->buildId == 0 || m->ownerId == 0) return;
    setNumber(ttfbuildLv, m->level);
    setNumber(ttfcostSilver, m->upgradeCost);
    setNumber(ttfSilver, Player::getInstance()->silver);
    setText(ttfTime, ctimeString(m->upgradeTime, true));
    ConfigTraining* table = ConfigTraining::getInstance();
    // The lookup is exact: a level without a row of its own shows dashes for both figures.
    const TrainingItem* cur = table ? table->getExact(m->level) : nullptr;
    if (!cur) {
        setText(ttfcurExp, "--");
        setText(ttfnextExp, "--");
        return;
    }
    setNumber(ttfcurExp, cur->heroExp);
    // At the table's highest level the next figure repeats the current one, as it does if the row
    // for the next level is missing.
    const TrainingItem* next = m->level >= table->getSupLv() ? cur : table->getExact(m->level + 1);
    setNumber(ttfnextExp, next ? next->heroExp : cur->heroExp);
}

void TrainingLayer::updateLevelInfo() {
    updateStateInfo();
    Building::updateScaleAction(ttfLevel);
}

// Shows how long a new training in the chosen normal mode would take, not the time left of a
// running one; the cells show that. The value is capped at kMaxShownSeconds for display.
void TrainingLayer::setNextCoolTime() {
    ConfigHeroTrain* modes = ConfigHeroTrain::getInstance();
    const HeroTrainItem* row = modes ? modes->getItem(training()->normalMode) : nullptr;
    if (!row) return;
    const int t = trainingSeconds(row->time, training()->durationFactor);
    setText(ttfTrainingTime, ctimeString(std::min(t, kMaxShownSeconds), true));
}

void TrainingLayer::setResource() {
    TrainingInfo* m = training();
    // Each page has its own mode, and mode 1 of either page is paid in prestige, the others in
    // gold. The icon and the amount shown follow from that.
    const int mode = currentPage == kSpecialPage ? m->specialMode : m->normalMode;
    Player* p = Player::getInstance();
    if (mode == 1) {
        setFrame(nthChild(nodeRes, 0), "icon-renown.png", "current-icon.plist");
        setNumber(nthChild(nodeRes, 1), p->prestige);
    } else {
        setFrame(nthChild(nodeRes, 0), "icon-gold.png", "current-icon.plist");
        setNumber(nthChild(nodeRes, 1), p->gold);
    }
}

// Fills experience, cost, button title and time for the open page, then currency and seats. The
// hero pages' figures depend on the city level, the training building's level and the chosen mode
// together.
void TrainingLayer::updateModeInfo() {
    TrainingInfo* m = training();
    ConfigMainCity* cities = ConfigMainCity::getInstance();
    ConfigHeroTrain* modes = ConfigHeroTrain::getInstance();
    ConfigTraining* levels = ConfigTraining::getInstance();
    const MainCityItem* city = cities ? cities->getExact(BuildingListInfo::getInstance()->cityLevel()) : nullptr;
    const HeroTrainItem* mode = modes ? modes->getItem(m->normalMode) : nullptr;
    const TrainingItem* level = levels ? levels->getExact(m->level) : nullptr;
    engine::Node* pages = getChildByTag(kHeroPages);
    engine::Node* icon = pages ? pages->getChildByTag(kCostIcon) : nullptr;
    // One missing table row ends the update, so the panel keeps its former figures, currency and
    // seats instead of mixing old and new.
    if (!city || !mode || !level || !icon) return;
    std::string exp, cost;
    if (m->listPageNormal) {
        exp = std::to_string(modeExp(level->heroExp, mode->coefficient));
        // Mode 1 costs prestige by city level; the higher modes cost gold by the mode's own row.
        // At 1000 base experience and a coefficient of 1.5 the panel shows 1500 in either case.
        if (m->normalMode == 1) {
            cost = panelText("x %d", city->heroTrainPrestige);
            setFrame(icon, "icon-renown.png", "current-icon.plist");
        } else {
            cost = panelText("x %d", mode->number);
            setFrame(icon, "icon-gold.png", "current-icon.plist");
        }
        // A mode outside 1 to 5 leaves the button's title as it was, which also keeps the array
        // index in range.
        if (m->normalMode >= 1 && m->normalMode <= 5) setTitle(btnNormalMode, kNormalNames[m->normalMode - 1]);
        setNextCoolTime();
    } else {
        ConfigVip* vip = ConfigVip::getInstance();
        // Only the presence of a row for the player's VIP level counts here; without one the page
        // shows dashes.
        if (vip && vip->getItem(vipLevel())) {
            // Special mode 1 costs prestige that rises with renownFactor; the other mode costs a
            // flat 50 gold and gives twice the experience.
            if (m->specialMode == 1) {
                cost = panelText("x %d", specialCost(city->heroTrainPrestige2, m->renownFactor));
                setFrame(icon, "icon-renown.png", "current-icon.plist");
                exp = std::to_string(level->heroExp2);
                setTitle(btnSpecialMode, "特殊训练");
            } else {
                cost = panelText("x %d", 50);
                setFrame(icon, "icon-gold.png", "current-icon.plist");
                // Widened before doubling, so that 1,500,000,000 becomes 3,000,000,000 where an
                // int would overflow.
                exp = std::to_string(static_cast<long long>(level->heroExp2) * 2);
                setTitle(btnSpecialMode, "黄金特训");
            }
            // Special training starts no countdown in this panel, so its time reads 0.
            setText(ttfTrainingTime, "0");
        } else {
            setText(ttfTrainingTime, "--");
            exp = "--";
            cost = "--";
        }
    }
    setText(ttfEfficiencyExp, exp);
    setText(ttfTrainingCost, cost);
    setResource();
    showSeats();
}

// ---- the hero list

engine::Node* TrainingLayer::heroCell(int index) {
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    engine::Node* container = view ? view->getContainer() : nullptr;
    return container ? container->getChildByTag(index) : nullptr;
}

void TrainingLayer::loadWarriorData() {
    Player* p = Player::getInstance();
    // The later loops run on this copy, so they match the list that was built even if the player's
    // own count changes meanwhile.
    heroCount = p->heroCount;
    const float pitch = configrules::resourceRetina() ? 50.f : 100.f;
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    engine::Node* container = engine::Node::create();
    // At least as wide as the view: with a pitch of 100 and a view of 600, 4 heroes give 600 and 8
    // give 800.
    if (view) container->setContentSize({std::max(view->getViewSize().width, heroCount * pitch), view->getViewSize().height});
    ConfigHeros* heros = ConfigHeros::getInstance();
    for (int i = 0; i < heroCount; ++i) {
        Warrior* w = p->getCurrWarriorWithIndex(i);
        // A missing hero or an unreadable cell ends the building; indices from there on have no
        // cell, and the loops over heroCount skip them.
        if (!w) break;
        engine::LoaderLibrary::shared()->registerLoader<TrainingLayer>("TrainingLayer");
        engine::Node* cell = engine::LayoutReader::read("charater.ccbi", this);
        if (!cell) break;
        if (const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr)
            setFrame(nthChild(cell, 2), h->head_small, h->plist);
        show(nthChild(cell, 1), false);
        cell->setPosition(pitch * i, 0);
        container->addChild(cell, 1, i);
    }
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    // Has to follow setContainer, because the cells are found through the view's container.
    for (int i = 0; i < heroCount; ++i) updateTrainCoolTime(i);
    // The list can be built many times while the panel lives; stopping the old timer first leaves
    // one running, with a fresh interval.
    unschedule(&TrainingLayer::countDownTime);
    schedule(&TrainingLayer::countDownTime, 1.0f);
    // Selects the first hero; with an empty roster updateInfo finds no hero and returns.
    updateInfo(0);
}

void TrainingLayer::updateTrainCoolTime(int index) {
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(index);
    engine::Node* cell = heroCell(index);
    if (w && cell) {
        // Trainings are kept by hero id, not by list index. A hero without an entry counts as 0
        // seconds, which hides the countdown.
        auto it = training()->groups.find(w->data.heroId);
        showCountdown(cell, it != training()->groups.end() ? it->second.seconds : 0);
    }
    setNextCoolTime();
}

// Runs on while nothing is counting, so a countdown shown later by setCoolTime is picked up
// without scheduling again. Only the cells change here; the entries in the training groups stay.
void TrainingLayer::countDownTime(float) {
    for (int i = 0; i < heroCount; ++i) {
        engine::Node* cell = heroCell(i);
        engine::Node* label = nthChild(cell, 5);
        if (!label || !label->isVisible()) continue;
        const int left = label->getTag() - 1;
        // A label at 1 is hidden on the next tick, so 0 is not displayed.
        if (left <= 0) {
            label->setTag(0);
            show(label, false);
            show(nthChild(cell, 4), false);
            continue;
        }
        label->setTag(left);
        if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(ctimeString(left, true));
    }
}

void TrainingLayer::updateInfo(int index) {
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(index);
    if (!w) return;
    const S_WarriorData& d = w->data;
    ConfigHeroExp* exps = ConfigHeroExp::getInstance();
    const HeroExpItem* row = exps ? exps->getItem(d.rebornNum, d.level) : nullptr;
    // Both early returns come before selectedIndex changes, so a hero that cannot be shown leaves
    // the old selection intact.
    if (!row) return;
    // The old mark goes off before the new one comes on, which also works when both are the same
    // cell, as after a rebuilt list.
    if (engine::Node* old = heroCell(selectedIndex)) show(nthChild(old, 1), false);
    selectedIndex = index;
    if (engine::Node* cell = heroCell(index)) show(nthChild(cell, 1), true);
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), d.heroId, 0, -1);
    ConfigHeros* heros = ConfigHeros::getInstance();
    setText(ttfWarriorName, d.name);
    if (ttfWarriorName && heros) ttfWarriorName->setColor(heros->getHeroColor(d.heroId));
    const HerosItem* h = heros ? heros->getItem(d.heroId) : nullptr;
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    // The career comes from the hero table, or from the hero's own data when the table has no row
    // for it.
    if (const BooksItem* b = books ? books->getItem(h ? h->career : d.profession) : nullptr)
        setFrame(sprProfession, b->pro, b->plistPro);
    const HeroExpItem* next = exps->getItem(d.rebornNum, d.level + 1);
    // The requirement is the one stored for the next level. At the last level there is none, so
    // the hero's own experience stands in: 500 reads as 500/500 with a full bar.
    const int need = next ? next->exp : d.exp;
    setText(ttfWarriorExp, panelText("%d/%d", d.exp, need));
    // A zero denominator draws an empty bar.
    if (sprWarriorExp) sprWarriorExp->setScaleX(need > 0 ? std::clamp(static_cast<float>(d.exp) / static_cast<float>(need), 0.f, 1.f) : 0.f);
    updateModeInfo();
    setNumber(ttfLevel, d.level);
}

// Redraws the experience after a gain for the hero named by expHeroId. The requirement is the
// hero's own nextExp here, where updateInfo takes it from the table.
void TrainingLayer::updateWarriorInfo() {
    Warrior* w = Player::getInstance()->getCurrWarriorWithID(training()->expHeroId);
    if (!w) return;
    const S_WarriorData& d = w->data;
    if (sprWarriorExp)
        sprWarriorExp->setScaleX(d.nextExp > 0 ? std::clamp(static_cast<float>(d.exp) / static_cast<float>(d.nextExp), 0.f, 1.f) : 0.f);
    setText(ttfWarriorExp, panelText("%d/%d", d.exp, d.nextExp));
    setNumber(ttfLevel, d.level);
}

// ---- training

void TrainingLayer::onBeginTraining() {
    TrainingInfo* m = training();
    m->selection = selectedIndex;
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
    if (!w) return;
    // A hero can have one training at a time. This is tested before the seats, so a hero already
    // in training leads to the queue request below even when the seats are full.
    if (m->groups.find(w->data.heroId) == m->groups.end()) {
        // Each entry occupies a seat: with 3 seats and 3 entries a fourth hero is turned away with
        // a tip and nothing is sent.
        if (static_cast<int>(m->groups.size()) == m->seatCount) {
            FloatingTip::flyTip(this, "训练位已满!", kBlue, 20);
            return;
        }
        CollegeRequests::get()->sendTaniningWarrior(m->normalMode, w->data.heroId);
        return;
    }
    // The queue request belongs to the home screen, so it is made only in that game state and when
    // the scene really is one.
    if (Player::getInstance()->gameState == kGameStateHometown)
        if (auto* home = dynamic_cast<HometownScene*>(sceneLayer())) home->toGetCoolQueue(kQueueErrorTraining);
}

void TrainingLayer::onBeginSpecial() {
    TrainingInfo* m = training();
    ConfigVip* vip = ConfigVip::getInstance();
    const int needed = vip ? vip->getCanSpecialTrainVipLv(vipLevel(), m->specialMode) : -1;
    // A result of 1 or more is the VIP level still required; anything lower, including the -1 for
    // a missing table, lets the request go ahead.
    if (needed >= 1) {
        FloatingTip::flyTip(this, panelText("需要%d级VIP才能使用该功能！", needed), kRed, 20);
        return;
    }
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
    if (!w) return;
    m->selection = selectedIndex;
    // Special trainings share the request with the normal modes and take the numbers after them: 6
    // for special mode 1, otherwise 7.
    CollegeRequests::get()->sendTaniningWarrior(m->specialMode == 1 ? 6 : 7, w->data.heroId);
}

void TrainingLayer::setCoolTime() {
    TrainingInfo* m = training();
    // The special page has no countdown to start.
    if (!m->listPageNormal) return;
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
    if (!w) return;
    if (m->groups.find(w->data.heroId) == m->groups.end())
        m->groups[w->data.heroId] = TrainGroup{m->lastQueueId, w->data.heroId, m->lastSeconds};
    // The countdown uses the latest seconds even when the hero already had an entry, which itself
    // is left unchanged.
    showCountdown(heroCell(selectedIndex), m->lastSeconds);
    setNextCoolTime();
}

// Ends the selected hero's training on the panel: the entry goes first, so that the redraw after
// it finds none and hides the countdown.
void TrainingLayer::cancelQueueInfo() {
    TrainingInfo* m = training();
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
    if (!w) return;
    // The seat is given back only if an entry was really removed, so a repeated call does not
    // lower the count twice.
    if (m->groups.erase(w->data.heroId) > 0) m->seatsUsed -= 1;
    updateTrainCoolTime(selectedIndex);
    showSeats();
    if (currentPage == kSpecialPage || m->normalMode != 1) setNumber(nthChild(nodeRes, 1), Player::getInstance()->gold);
    setResource();
}

// Answers 0 when there is no selected hero or the hero is not in training.
int TrainingLayer::getCurrQueueId() {
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
    if (!w) return 0;
    auto it = training()->groups.find(w->data.heroId);
    return it == training()->groups.end() ? 0 : it->second.queueId;
}

void TrainingLayer::updateSeatInfo() { showSeats(); }

// The seat count, and the seat button while the next seat has a price: without one the button
// could buy nothing.
void TrainingLayer::showSeats() {
    TrainingInfo* m = training();
    setText(ttfSeat, panelText("%d/%d", m->seatsUsed, m->seatCount));
    if (btnAddSeat) btnAddSeat->setVisible(nextSeatPrice() != nullptr);
}

void TrainingLayer::onTrainingSeat() {
    TrainingInfo* m = training();
    const VipPriceItem* price = nextSeatPrice();
    if (!price) return;
    ConfigVip* vip = ConfigVip::getInstance();
    // A result of 1 or more is the VIP level needed for another seat and is shown as a tip;
    // otherwise the purchase dialog opens with the price.
    const int needed = vip ? vip->getTrainSeatLv(vipLevel(), m->seatCount) : -1;
    if (needed < 1) {
        // Copied out, so the callback holds the number itself and not a pointer into the price
        // table.
        const int cost = price->price;
        presentTipsSmall(this, 1, [cost](TipsSmall* tip) { tip->setTipType(kTipSmallBuyTrainSeat, cost, 0); });
        return;
    }
    FloatingTip::flyTip(this, panelText("需要%d级VIP才能使用该功能！", needed), kRed, 20);
}

// ---- touches

bool TrainingLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void TrainingLayer::onTouchEnded(engine::Touch* touch) {
    // The hero list is hidden on the state page, so taps there select nothing.
    if (!TapRule::isTouchUpEnable(touch) || currentPage == kStatePage) return;
    // Cells scrolled out of the view still have positions on the screen, so the tap must first lie
    // inside the view itself.
    if (!svWarriorList || !NodeHelpers::isTouchInside(svWarriorList, touch, false)) return;
    for (int i = 0; i < heroCount; ++i) {
        // A tap on the hero already selected changes nothing, which saves redrawing the figure and
        // all labels.
        if (i == selectedIndex) continue;
        engine::Node* cell = heroCell(i);
        if (cell && NodeHelpers::isTouchInside(nthChild(cell, 0), touch, false)) {
            updateInfo(i);
            return;
        }
    }
}
