/*
 * Runs the hero screen: a scrolling hero list, four tabs and the purchase of hero seats. open()
 * creates the screen, blocks its host and picks the first tab; setUp has by then built the list
 * and filled the panels with the first hero. A tap on a list cell goes through setCurrWarrior,
 * which takes held heroes from the player's data and asks the server for others. currIndex and
 * currTab hold the selection, and the old one must be undone before either is overwritten.
 */
#include "System/Warrior/WarriorInfoLayer.h"

#include <algorithm>

#include "Common/TipsSmall.h"
#include "Config/ConfigTable.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerTavern.h"
#include "Network/AppServerWarrior.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/PracticeLayer.h"
#include "System/Warrior/RebirthLayer.h"
#include "System/Warrior/WarriorAssistant.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorState.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr int kHeroSeatFunction = 3;
constexpr int kStateFunction = 3;
constexpr int kPackageFunction = 4;

// Seats beyond those the rank grants: 12 held with 10 from the rank gives 2. The result can be
// negative, and without the rank table all held seats count.
int boughtSeats() {
    Player* p = Player::getInstance();
    ConfigRank* ranks = ConfigRank::getInstance();
    return p->heroSeats - (ranks ? ranks->getHeroSeat(p->militaryRank) : 0);
}
// The price row of the next seat; row 1 when the player holds fewer seats than the rank's.
const VipPriceItem* nextSeatPrice() {
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    const int bought = boughtSeats();
    // Rows count from 1, so 2 bought seats lead to row 3. Null means that there is no table or no
    // further row.
    return prices ? prices->getItem(kHeroSeatFunction, bought < 0 ? 1 : bought + 1) : nullptr;
}
}  // namespace

WarriorInfoLayer* WarriorInfoLayer::create() { return engine::createAutoreleased<WarriorInfoLayer>(); }

WarriorInfoLayer* WarriorInfoLayer::layer() {
    // The layout names these classes, so their loaders must be registered before it is read. The
    // practice and rebirth tabs are not among them; setUp adds those itself.
    engine::LoaderLibrary* loaders = engine::LoaderLibrary::shared();
    loaders->registerLoader<WarriorInfo>("WarriorInfo");
    loaders->registerLoader<WarriorState>("WarriorState");
    loaders->registerLoader<PackageLayer>("PackageLayer");
    loaders->registerLoader<WarriorAssistant>("WarriorAssistant");
    return readPanel<WarriorInfoLayer>("WarriorInfoLayer", "warrior.ccbi");
}

WarriorInfoLayer* WarriorInfoLayer::open(engine::Node* host, int tab) {
    // The search goes below the host's direct children too, so a screen that is already open is
    // not opened twice; null is returned then.
    if (!host || NodeHelpers::getChildByTag(host, kTagWarriorInfoLayer, true)) return nullptr;
    WarriorInfoLayer* screen = layer();
    if (!screen) return nullptr;
    // Done only after the layout was read, so a failed read leaves the host usable. onClose turns
    // these touches on again.
    switchTouches(host, false);
    host->addChild(screen, 10, kTagWarriorInfoLayer);
    screen->setState(tab);
    return screen;
}

// Covers a screen that is destroyed without passing through onClose.
WarriorInfoLayer::~WarriorInfoLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> WarriorInfoLayer::members() {
    return {{"svWarriorList", &svWarriorList}, {"ttfWarriorCount", &ttfWarriorCount}, {"btnState", &btnState},
            {"btnPackage", &btnPackage},       {"btnPractice", &btnPractice},         {"btnRebirth", &btnRebirth},
            {"btnAddWarr", &btnAddWarr}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> WarriorInfoLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},       {"onWarriorCount", [this] { onWarriorCount(); }},
            {"onState", [this] { onState(); }},       {"onPacket", [this] { onPacket(); }},
            {"onPractice", [this] { onPractice(); }}, {"onRebirth", [this] { onRebirth(); }}};
}

void WarriorInfoLayer::setUp() {
    // The practice and rebirth tabs read their own layouts; they wait hidden under their tags.
    if (PracticeLayer* practice = PracticeLayer::layer()) {
        practice->setVisible(false);
        addChild(practice, 0, kTagPracticeLayer);
    }
    if (RebirthLayer* rebirth = RebirthLayer::layer()) {
        rebirth->setVisible(false);
        addChild(rebirth, 0, kTagRebirthLayer);
    }
    loadWarriorListData();
    Player* p = Player::getInstance();
    if (btnState) btnState->setVisible(p->isFuncOpened(kStateFunction));
    if (btnPackage) btnPackage->setVisible(p->isFuncOpened(kPackageFunction));
    if (btnPractice) btnPractice->setVisible(false);
    if (btnRebirth) btnRebirth->setVisible(false);
    setTouchEnabled(true);
}

// These three return null when the layout has no such child or it has another class, so callers
// test the result.
WarriorInfo* WarriorInfoLayer::body() { return dynamic_cast<WarriorInfo*>(getChildByTag(kTagWarriorInfo)); }
WarriorState* WarriorInfoLayer::attributes() { return dynamic_cast<WarriorState*>(getChildByTag(kTagWarriorState)); }
PackageLayer* WarriorInfoLayer::package() { return dynamic_cast<PackageLayer*>(getChildByTag(kTagPackageLayer)); }

engine::Node* WarriorInfoLayer::cell(int index) {
    // An index of -1 stands for no selection and finds no cell.
    if (index < 0) return nullptr;
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    engine::Node* container = view ? view->getContainer() : nullptr;
    return container ? container->getChildByTag(index) : nullptr;
}

// Rebuilds the list from the player's heroes and selects the first. heroCount and seatCount are
// copies taken here and serve as the bounds for later indices.
void WarriorInfoLayer::loadWarriorListData() {
    Player* p = Player::getInstance();
    heroCount = p->getWarriorMapSize();
    seatCount = p->heroSeats;
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    const float pitch = configrules::resourceRetina() ? kCellPitch / 2 : kCellPitch;
    engine::Node* container = engine::Node::create();
    // At least as wide as the view, so a short list still fills it.
    if (view) container->setContentSize({std::max(view->getViewSize().width, heroCount * pitch), view->getViewSize().height});
    ConfigHeros* heroes = ConfigHeros::getInstance();
    for (int i = 0; i < heroCount; ++i) {
        engine::Node* row = engine::LayoutReader::read("charater.ccbi");
        if (!row) break;
        Warrior* w = p->getCurrWarriorWithIndex(i);
        // A missing hero leaves an empty place: positions and tags follow the player's index i,
        // and cell(i) must keep meaning hero i.
        if (!w) continue;
        const auto& parts = row->getChildren();
        if (parts.size() > 2) {
            engine::Node* portrait = parts[2];
            // The third child is the portrait, and its tag carries the hero id that setCurrWarrior
            // reads back. The second child is the selection frame, hidden until moveFrame shows
            // it.
            portrait->setTag(w->data.heroId);
            if (const HerosItem* h = heroes ? heroes->getItem(w->data.heroId) : nullptr)
                setFrame(portrait, h->head_small, h->plist);
        }
        if (parts.size() > 1) parts[1]->setVisible(false);
        row->setPosition(i * pitch, 0);
        container->addChild(row, 0, i);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    setText(ttfWarriorCount, panelText("%d/%d", heroCount, seatCount));
    // The old index belonged to the replaced cells, so it is dropped before the first hero is
    // selected.
    currIndex = -1;
    if (Warrior* first = p->getCurrWarriorWithIndex(0)) {
        // Both calls are needed: fillTabs sets figures and attributes, viewWarriorInfo the list
        // frame and the worn equipment.
        fillTabs(first->data.heroId);
        viewWarriorInfo(0);
    }
    updateSeatButton();
}

void WarriorInfoLayer::fillTabs(int heroId) {
    Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    auto it = heroes.find(heroId);
    if (it != heroes.end() && it->second) {
        if (WarriorState* state = attributes()) state->loadWarriorState(it->second->data);
        if (WarriorInfo* info = body()) info->loadWarriorInfo(it->second->data);
        return;
    }
    // A hero the player's data does not hold is requested from the server, and the panels keep
    // their content for now.
    TavernRequests::get()->sendWarriorInfo(heroId);
}

void WarriorInfoLayer::moveFrame(int index) {
    // Hiding comes before showing, so a call with the current index leaves the frame visible.
    // setCurrWarrior relies on this, since viewWarriorInfo moves the frame a second time.
    if (engine::Node* old = cell(currIndex)) {
        const auto& parts = old->getChildren();
        if (parts.size() > 1) parts[1]->setVisible(false);
    }
    currIndex = index;
    if (engine::Node* now = cell(index)) {
        const auto& parts = now->getChildren();
        if (parts.size() > 1) parts[1]->setVisible(true);
    }
}

void WarriorInfoLayer::setCurrWarrior(int index) {
    if (index < 0 || index >= heroCount) return;
    moveFrame(index);
    engine::Node* c = cell(index);
    const auto* parts = c ? &c->getChildren() : nullptr;
    // The portrait is child 2, so a cell with fewer than three children has no hero id to read.
    if (!parts || parts->size() <= 2) return;
    const int heroId = (*parts)[2]->getTag();
    Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    if (heroes.count(heroId)) {
        fillTabs(heroId);
    } else {
        displayLoading(kLoadingSeconds, true, {0, 0});
        TavernRequests::get()->sendWarriorInfo(heroId);
    }
    // The practice and rebirth tabs show server figures for one hero, so changing the hero while
    // one of them is open has to ask again, just as opening the tab does.
    if (currTab == kTabPractice) {
        displayLoading(kLoadingSeconds, true, {0, 0});
        WarriorRequests::get()->sendPracticeMax(heroId);
        WarriorRequests::get()->sendPracticeInfo(heroId);
    } else if (currTab == kTabRebirth) {
        displayLoading(kLoadingSeconds, true, {0, 0});
        WarriorRequests::get()->sendRebirthInfo(heroId);
    }
    viewWarriorInfo(index);
}

void WarriorInfoLayer::viewWarriorInfo(int index) {
    if (index < 0 || index >= heroCount) return;
    moveFrame(index);
    // A hero without data keeps the frame on its cell, but the equipment slots are not redrawn.
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(index);
    if (!w) return;
    if (WarriorInfo* info = body()) info->loadWarriorEquipment(w->getAllEquipment());
}

// Pairs with tabPanel: a new tab needs a case in both. An unknown number gives null, and setState
// then has no button or panel to change.
engine::Node* WarriorInfoLayer::tabButton(int tab) {
    switch (tab) {
        case kTabState: return btnState;
        case kTabPackage: return btnPackage;
        case kTabPractice: return btnPractice;
        case kTabRebirth: return btnRebirth;
        default: return nullptr;
    }
}

engine::Node* WarriorInfoLayer::tabPanel(int tab) {
    switch (tab) {
        case kTabState: return getChildByTag(kTagWarriorState);
        case kTabPackage: return getChildByTag(kTagPackageLayer);
        case kTabPractice: return getChildByTag(kTagPracticeLayer);
        case kTabRebirth: return getChildByTag(kTagRebirthLayer);
        default: return nullptr;
    }
}

void WarriorInfoLayer::setState(int tab) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    PackageLayer* inventory = package();
    // The inventory loses its handler on every change and gets it back only when its own tab
    // opens. A hidden inventory thus receives no taps, and opening its tab twice does not register
    // it twice.
    if (inventory) touches->removeHandler(inventory);
    // The old tab is undone while currTab still names it. For the same tab again, the later lines
    // disable the button and show the panel once more.
    setEnabled(tabButton(currTab), true);
    if (engine::Node* old = tabPanel(currTab)) old->setVisible(false);
    currTab = tab;
    setEnabled(tabButton(tab), false);
    if (tab == kTabPackage && inventory) {
        inventory->registerWithTouchDispatcher();
        // Refreshed on each opening, before the panel becomes visible.
        inventory->updatePackage();
    }
    if (engine::Node* now = tabPanel(tab)) now->setVisible(true);
}

void WarriorInfoLayer::onState() { setState(kTabState); }

void WarriorInfoLayer::onPacket() { setState(kTabPackage); }

void WarriorInfoLayer::onPractice() {
    setState(kTabPractice);
    // The hero comes from the player's currentHeroId here, while setCurrWarrior takes it from the
    // portrait's tag.
    const int heroId = Player::getInstance()->currentHeroId;
    WarriorRequests::get()->sendPracticeMax(heroId);
    WarriorRequests::get()->sendPracticeInfo(heroId);
}

void WarriorInfoLayer::onRebirth() {
    setState(kTabRebirth);
    WarriorRequests::get()->sendRebirthInfo(Player::getInstance()->currentHeroId);
}

void WarriorInfoLayer::updateSeatButton() {
    // The button goes away once there is no price row for a further seat.
    if (btnAddWarr && !nextSeatPrice()) btnAddWarr->setVisible(false);
}

void WarriorInfoLayer::updateWarriorCount(int seats) {
    seatCount = seats;
    // Only the seats change; the hero number is still the one from the last list load.
    setText(ttfWarriorCount, panelText("%d/%d", heroCount, seats));
    updateSeatButton();
}

void WarriorInfoLayer::onWarriorCount() {
    Player* p = Player::getInstance();
    ConfigVip* vip = ConfigVip::getInstance();
    const int needed = vip ? vip->getAddSeatLv(p->vip[0], boughtSeats()) : 0;
    // A level above 0 is the VIP level still required: it is named in the message and no purchase
    // tip opens.
    if (needed > 0) {
        FloatingTip::flyTip(this, panelText("需要%d级VIP才能使用该功能！", needed), kRed, 20);
        return;
    }
    // One tip at a time: a second press while it is open does nothing.
    if (getChildByTag(kTagTipsSmall)) return;
    // Without a price row there is nothing to sell.
    const VipPriceItem* price = nextSeatPrice();
    if (!price) return;
    TipsSmall* tip = TipsSmall::layer();
    if (!tip) return;
    tip->setTipType(kTipSmallBuyHeroSeat, price->price, 0);
    // The screen's touches go off before the tip is attached, so that this call does not reach the
    // tip.
    switchTouches(this, false);
    addChild(tip, 1, kTagTipsSmall);
}

void WarriorInfoLayer::onLoadingTimeout(float elapsed) {
    // Shorter waits are ignored; past the limit the player gets the touches back along with the
    // message and can try again.
    if (elapsed <= kLoadingTimeoutWarnAfter) return;
    switchTouches(this, true);
    FloatingTip::flyTip(this, "请检查网络，稍后再试", kRed, 20);
}

void WarriorInfoLayer::onClose() {
    currIndex = -1;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // The panels registered handlers of their own, so they are taken out one by one before the
    // screen is removed.
    for (int tag : {kTagWarriorInfo, kTagWarriorState, kTagPackageLayer})
        if (engine::Node* panel = getChildByTag(tag))
            if (auto* handler = dynamic_cast<engine::Layer*>(panel)) touches->removeHandler(handler);
    touches->removeHandler(this);
    // Must precede the removal, after which getParent() no longer leads to the host. The removal
    // may also destroy this object, so it stays the last statement.
    switchTouches(getParent(), true);
    removeFromParentAndCleanup(true);
}

void WarriorInfoLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

bool WarriorInfoLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void WarriorInfoLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // Cells scrolled out of sight still have positions, so the tap must first lie within the
    // visible list.
    if (!svWarriorList || !NodeHelpers::isTouchInside(svWarriorList, touch, false)) return;
    for (int i = 0; i < heroCount; ++i) {
        engine::Node* c = cell(i);
        if (!c || c->getChildren().empty()) continue;
        // The first child is the cell's touch area. The first hit ends the search, and a tap on
        // the hero already selected sends no new request.
        if (!NodeHelpers::isTouchInside(c->getChildren()[0], touch, false)) continue;
        if (i != currIndex) setCurrWarrior(i);
        return;
    }
}
