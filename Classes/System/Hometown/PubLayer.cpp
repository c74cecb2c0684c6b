/*
 * Runs the tavern panel with three tabs over one list: heroes to recruit, the player's own and the
 * dismissed ones. A tab handler calls switchPanel, then one of the upDate methods has
 * setScrollView build the rows and a select method show the first hero through moveMark and
 * showHero. onEnlist sends the request for the selected row, and pushWarriorData and
 * popWarriorData later change the player and pub models. currentTab and selectedIndex tie the
 * steps together: they must be set before rows are built, and each row's tag is its index in the
 * model's list.
 */
#include "System/Hometown/PubLayer.h"

#include <algorithm>
#include <memory>

#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerTavern.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorsBookLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kBlue{0, 0, 255};
constexpr engine::Color3B kWhite{255, 255, 255};

PubInfo* pub() { return PubInfo::getInstance(); }
const HerosItem* heroRow(int heroId) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t ? t->getItem(heroId) : nullptr;
}
const SkillsItem* skillRow(int skillId, int level) {
    ConfigSkills* t = ConfigSkills::getInstance();
    return t ? t->getItemWithID(skillId, level) : nullptr;
}
// The count and the list are separate fields, so the smaller one limits the rows: a count of 5
// with 3 ids gives 3 rows and no read past the end.
int unlockedRows() { return std::min<int>(pub()->unlockedCount, static_cast<int>(pub()->unlockedHeroes.size())); }
int firedRows() { return std::min<int>(pub()->firedCount, static_cast<int>(pub()->firedHeroes.size())); }
// The seats beyond the rank's, and the price row of the next one (row 1 below the rank's seats).
int extraSeats() {
    Player* p = Player::getInstance();
    ConfigRank* ranks = ConfigRank::getInstance();
    return p->heroSeats - (ranks ? ranks->getHeroSeat(p->militaryRank) : 0);
}
// With 8 seats and a rank worth 6, the extra is 2 and row 3 is read. Null means that no further
// seat has a price, which setMaxNumbers uses to hide the button.
const VipPriceItem* nextSeatPrice() {
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    const int extra = extraSeats();
    return prices ? prices->getItem(3, extra < 0 ? 1 : extra + 1) : nullptr;
}
// Limits the rows in the same way, so that a count ahead of the stored warriors asks for none that
// are not there.
int ownRows() { return std::min(Player::getInstance()->heroCount, Player::getInstance()->getWarriorMapSize()); }

}  // namespace

PubLayer* PubLayer::create() { return engine::createAutoreleased<PubLayer>(); }

PubLayer* PubLayer::layer() { return readPanel<PubLayer>("PubLayer", "Build-Pub.ccbi"); }

engine::Scene* PubLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    if (PubLayer* l = layer()) {
        // setUp writes false to isScene, so a value set before it ran would be lost.
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// Without this the dispatcher would keep a pointer to a destroyed panel.
PubLayer::~PubLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

// The strings must match the names given in the layout; the pointers lead to fields of this very
// panel.
std::vector<BuildingPanel::Member> PubLayer::members() {
    return {{"sprHero", &sprHero},         {"sprProfession", &sprProfession}, {"ttfLevel", &ttfLevel},
            {"ttfPower", &ttfPower},       {"ttfQualification", &ttfQualification}, {"ttfPrice", &ttfPrice},
            {"ttfNum", &ttfNum},           {"ttfMaxNum", &ttfMaxNum},         {"ttfName", &ttfName},
            {"svwarrList", &svwarrList},   {"sprSkill", &sprSkill},           {"btnEnState", &btnEnState},
            {"btnExState", &btnExState},   {"btnFirState", &btnFirState},     {"btnEnlist", &btnEnlist},
            {"btnAddSeat", &btnAddSeat},   {"ttfpSilver", &ttfpSilver},       {"nodeSkillInfo", &nodeSkillInfo},
            {"btnWarriorsBook", &btnWarriorsBook}};
}

// Each handler captures the raw this pointer, so the table must not be used after the panel is
// gone.
std::vector<std::pair<const char*, BuildingPanel::Selector>> PubLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},       {"onEnState", [this] { onEnState(); }},
            {"onExState", [this] { onExState(); }},   {"onFirState", [this] { onFirState(); }},
            {"onEnlist", [this] { onEnlist(); }},     {"onAddSeat", [this] { onAddSeat(); }},
            {"onWarriorsBook", [this] { onWarriorsBook(); }}};
}

// Marks the recruit tab as active by disabling its button, the same sign that activeTab reads. No
// rows are built here; that is left to upDateUnlockInfo.
void PubLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    currentTab = kTabRecruit;
    setEnabled(btnEnState, false);
    setNumber(ttfpSilver, Player::getInstance()->silver);
    if (auto* name = dynamic_cast<LabelEffects*>(ttfName)) name->setShadow(true);
    Player::getInstance()->checkForTutorial(this, {461});
    setTouchEnabled(true);
}

void PubLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

engine::Node* PubLayer::tabButton(int tab) {
    switch (tab) {
        case kTabRecruit: return btnEnState;
        case kTabOwn: return btnExState;
        case kTabFired: return btnFirState;
        default: return nullptr;
    }
}

// The active tab is the one whose button is disabled. currentTab is the fallback when no bound
// button is disabled, for example when the layout lacks them.
int PubLayer::activeTab() {
    for (int t : {kTabRecruit, kTabOwn, kTabFired})
        if (tabButton(t) && !isEnabled(tabButton(t))) return t;
    return currentTab;
}

// The old button is enabled before currentTab is overwritten, as it is found through that field.
// Choosing the tab that is already active enables and then disables the same button, so it ends up
// right. The index returns to 0 because the old one belongs to another list.
void PubLayer::switchPanel(int tab) {
    selectedIndex = 0;
    setEnabled(tabButton(currentTab), true);
    currentTab = tab;
    setEnabled(tabButton(tab), false);
}

engine::Node* PubLayer::listContainer() {
    auto* view = dynamic_cast<engine::ScrollView*>(svwarrList);
    return view ? view->getContainer() : nullptr;
}

// Builds a new container for the current tab and swaps it in, which drops the old rows. currentTab
// picks the source list, so switchPanel has to run first.
void PubLayer::setScrollView(int rows) {
    auto* view = dynamic_cast<engine::ScrollView*>(svwarrList);
    const float pitch = configrules::resourceRetina() ? 50.f : 100.f;
    engine::Node* container = engine::Node::create();
    // The container is at least as wide as the view: at a pitch of 100 and a view of 480, 3 rows
    // give 480 and 7 rows give 700.
    if (view) container->setContentSize({std::max(view->getViewSize().width, rows * pitch), view->getViewSize().height});
    Player* p = Player::getInstance();
    ConfigHeros* heroes = ConfigHeros::getInstance();
    for (int i = 0; i < rows; ++i) {
        engine::Node* row = engine::LayoutReader::read("charater.ccbi");
        // Ends the list instead of skipping one row, which keeps the tags consecutive;
        // onTouchEnded stops at the first missing tag.
        if (!row) break;
        // Stays 0 when the model has no entry for this row; without a table row for the id, the
        // head keeps the layout's picture.
        int heroId = 0;
        if (currentTab == kTabRecruit && i < static_cast<int>(pub()->unlockedHeroes.size()))
            heroId = pub()->unlockedHeroes[static_cast<size_t>(i)];
        else if (currentTab == kTabOwn) {
            if (Warrior* w = p->getCurrWarriorWithIndex(i)) heroId = w->data.heroId;
        } else if (currentTab == kTabFired && i < static_cast<int>(pub()->firedHeroes.size()))
            heroId = pub()->firedHeroes[static_cast<size_t>(i)].heroId;
        const HerosItem* h = heroes ? heroes->getItem(heroId) : nullptr;
        if (engine::Node* head = row->getChildByTag(2); head && h) setFrame(head, h->head_small, h->plist);
        // Rows start unmarked; moveMark shows the mark of the selected one.
        if (engine::Node* mark = row->getChildByTag(1)) mark->setVisible(false);
        row->setPosition(i * pitch, 0);
        // The tag is the row's index, by which moveMark and onTouchEnded find it again.
        container->addChild(row, 1, i);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
}

// The old mark is hidden while selectedIndex still names its row. If the index is unchanged, the
// mark is hidden and shown again, so it stays visible. A missing container or row only skips the
// drawing; the index is stored either way.
void PubLayer::moveMark(int index) {
    engine::Node* container = listContainer();
    if (container) {
        if (engine::Node* previous = container->getChildByTag(selectedIndex))
            if (engine::Node* mark = previous->getChildByTag(1)) mark->setVisible(false);
    }
    selectedIndex = index;
    if (container) {
        if (engine::Node* current = container->getChildByTag(index))
            if (engine::Node* mark = current->getChildByTag(1)) mark->setVisible(true);
    }
}

// Draws what the three tabs have in common; level, price, power and potential are left to the
// select methods, which take them from different sources. An unknown hero leaves the display as it
// was.
void PubLayer::showHero(int heroId, int skillId, int skillLevel) {
    const HerosItem* h = heroRow(heroId);
    if (!h) return;
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), heroId, 0, -1);
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    if (const BooksItem* book = books ? books->getItem(h->career) : nullptr) setFrame(sprProfession, book->pro, book->plistPro);
    if (const SkillsItem* skill = skillRow(skillId, skillLevel)) setFrame(sprSkill, skill->icon, skill->plist);
    shownSkillId = skillId;
    shownSkillLevel = skillLevel;
    setNumber(ttfpSilver, Player::getInstance()->silver);
    showCounts();
    setText(ttfName, h->name);
    // The table is not null here, since heroRow found its row through it.
    if (ttfName) ttfName->setColor(ConfigHeros::getInstance()->getHeroColor(heroId));
}

void PubLayer::showCounts() {
    // Only the left half of a display such as "3/8"; the seats go into their own label.
    setText(ttfNum, panelText("%d/", Player::getInstance()->heroCount));
    setMaxNumbers();
}

// Once there is no price for another seat the button is hidden, and this method does not show it
// again.
void PubLayer::setMaxNumbers() {
    Player* p = Player::getInstance();
    setNumber(ttfMaxNum, p->heroSeats);
    if (!nextSeatPrice() && btnAddSeat) btnAddSeat->setVisible(false);
}

void PubLayer::updateSilverCoin() { setNumber(ttfpSilver, Player::getInstance()->silver); }

// Checks index and table row before moving the mark, so a bad index leaves the selection
// untouched. The hero is not yet recruited, so its figures come from the table, with hero and
// skill at level 1.
void PubLayer::selectRecruit(int index) {
    if (index < 0 || index >= static_cast<int>(pub()->unlockedHeroes.size())) return;
    const int h = pub()->unlockedHeroes[static_cast<size_t>(index)];
    const HerosItem* row = heroRow(h);
    if (!row) return;
    moveMark(index);
    showHero(h, row->skill, 1);
    setText(ttfLevel, "1");
    setNumber(ttfPrice, row->price);
    setNumber(ttfPower, row->power);
    setText(ttfQualification, panelText("%.1f", static_cast<double>(row->heroQuality)));
}

// The index is a place in the player's list. The level, skill and potential are the warrior's own,
// not the table's starting values.
void PubLayer::selectOwn(int index) {
    if (Player::getInstance()->heroCount == 0) {
        resetSkillIcon();
        return;
    }
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(index);
    if (!w) return;
    moveMark(index);
    const S_WarriorData& d = w->data;
    showHero(d.heroId, d.skillId, d.skillLevel);
    setNumber(ttfLevel, d.level);
    setText(ttfPrice, "0");
    // The power is a float, and a plain cast of one beyond the range of int is undefined in C++.
    setNumber(ttfPower, saturatingInt(d.power));
    setText(ttfQualification, panelText("%.1f", static_cast<double>(d.potential)));
}

void PubLayer::selectFired(int index) {
    if (index < 0 || index >= static_cast<int>(pub()->firedHeroes.size())) return;
    moveMark(index);
    const S_WarriorData& d = pub()->firedHeroes[static_cast<size_t>(index)];
    if (!heroRow(d.heroId)) return;
    showHero(d.heroId, d.skillId, d.skillLevel);
    setNumber(ttfLevel, d.level);
    setNumber(ttfPower, saturatingInt(d.power));
    setText(ttfQualification, panelText("%.1f", static_cast<double>(d.potential)));
    // The price label shows 0 here, whereas selectRecruit shows the table's price.
    setText(ttfPrice, "0");
}

void PubLayer::resetSkillIcon() { setFrame(sprSkill, "bg-equip.png", "current02.plist"); }

// Shows dashes and a blank picture when a tab has no heroes. The recruit and dismissed tabs also
// have the enlist button disabled, while the own tab passes false and leaves it alone.
void PubLayer::emptyLook(bool withButton) {
    resetSkillIcon();
    if (auto* hero = dynamic_cast<engine::Sprite*>(sprHero)) {
        // An action still running on the sprite could go on changing the picture after the blank
        // texture is set.
        hero->stopAllActions();
        if (engine::Texture* nil = engine::TextureCache::getInstance()->addImage("nil.png")) hero->setTexture(nil);
    }
    showCounts();
    for (engine::Node* label : {ttfLevel, ttfName, ttfPrice, ttfPower, ttfQualification}) setText(label, "--");
    if (ttfName) ttfName->setColor(kWhite);
    if (withButton) setEnabled(btnEnlist, false);
    // Hiding the icon also stops onTouchEnded from opening the skill pop-up, as it tests the
    // icon's visibility.
    if (sprSkill) sprSkill->setVisible(false);
    if (engine::Node* container = listContainer()) container->removeAllChildrenWithCleanup(true);
}

void PubLayer::upDateUnlockInfo(float) {
    selectedIndex = 0;
    if (pub()->unlockedCount > 0) {
        // Undoes what emptyLook may have left from an earlier empty list.
        setEnabled(btnEnlist, true);
        if (sprSkill) sprSkill->setVisible(true);
        // The rows must exist before the selection, because moveMark looks for the row in the new
        // container.
        setScrollView(unlockedRows());
        selectRecruit(0);
        return;
    }
    FloatingTip::flyTip(this, "没有已解锁的勇者可查看", kRed, 20);
    emptyLook(true);
}

// Does not touch the enlist button or the skill icon when there are heroes; onExState has switched
// both on before calling.
void PubLayer::upDateExistInfo() {
    selectedIndex = 0;
    if (Player::getInstance()->heroCount > 0) {
        setScrollView(ownRows());
        selectOwn(0);
        return;
    }
    FloatingTip::flyTip(this, "玩家没有勇者", kRed, 20);
    emptyLook(false);
}

void PubLayer::upDateFiredInfo(float) {
    selectedIndex = 0;
    if (pub()->firedCount > 0) {
        setEnabled(btnEnlist, true);
        if (sprSkill) sprSkill->setVisible(true);
        setScrollView(firedRows());
        selectFired(0);
        return;
    }
    FloatingTip::flyTip(this, "没有解雇的勇者", kGreen, 20);
    emptyLook(true);
}

// Takes down the loading display that onEnlist put up, then opens the main bar if the scene has
// one.
void PubLayer::barOpen() {
    hideLoading(0);
    if (auto* bar = dynamic_cast<MainUINewLayer*>(NodeHelpers::getChildByTag(sceneLayer(), kTagMainUINewLayer, true))) {
        bar->setOptionOpen(true, true);
        bar->setShineFunc(10, 0);
    }
}

// Adds a hero to the player, and the active tab decides how: a dismissed hero gets its kept record
// back, while in the other case a fresh one is built from the tables. The hero then leaves the
// pub's list and the tab is drawn again from its first row.
void PubLayer::pushWarriorData(int heroId) {
    barOpen();
    updateSilverCoin();
    Player* p = Player::getInstance();
    PubInfo* m = pub();
    if (activeTab() == kTabFired) {
        auto it = std::find_if(m->firedHeroes.begin(), m->firedHeroes.end(),
                               [heroId](const S_WarriorData& d) { return d.heroId == heroId; });
        // A hero no longer in the dismissed list is ignored, so a repeated call for it cannot add
        // it twice.
        if (it == m->firedHeroes.end()) return;
        const HerosItem* row = heroRow(heroId);
        if (!row) {
            FloatingTip::flyTip(this, "数据错误", kBlue, 18);
            return;
        }
        auto hero = std::make_unique<Warrior>();
        // init comes before the record is assigned, so nothing it sets can overwrite the data.
        hero->init();
        hero->data = *it;
        hero->data.profession = row->career;
        p->insertWarrior(std::move(hero));
        p->heroCount += 1;
        // The count goes down together with the list: upDateFiredInfo decides by the count whether
        // to show rows or the empty look.
        m->firedCount -= 1;
        // The record was copied above; after this the iterator is no longer valid.
        m->firedHeroes.erase(it);
        upDateFiredInfo(0);
        return;
    }
    const HerosItem* row = heroRow(heroId);
    ConfigMaxAttr* caps = ConfigMaxAttr::getInstance();
    const AttrItem* cap = caps ? caps->getItem(0, 1) : nullptr;
    // Both rows are checked before the models are changed, so a gap in the tables leaves hero
    // lists and counts as they were.
    if (!row || !cap) {
        FloatingTip::flyTip(this, "数据错误", kBlue, 18);
        return;
    }
    // A provisional record until the server's full one arrives.
    S_WarriorData d;
    d.heroId = heroId;
    d.level = 1;
    d.rebornNum = 0;
    d.name = row->name;
    d.profession = row->career;
    d.power = static_cast<float>(row->power);
    d.potential = row->heroQuality;
    d.health = saturatingInt(row->health);
    d.attack = saturatingInt(row->attack);
    d.defense = saturatingInt(row->defense);
    d.spell = saturatingInt(row->magic);
    d.resistance = saturatingInt(row->ductility);
    d.crit = saturatingInt(row->crit);
    d.hit = saturatingInt(row->hit);
    d.dodge = saturatingInt(row->dodge);
    d.speed = saturatingInt(row->speed);
    d.skillId = row->skill;
    // The same skill level that selectRecruit and showSkillInfo use for a hero not yet recruited.
    d.skillLevel = 1;
    // The caps come from the attribute table and not from the hero's row, so they do not depend on
    // which hero it is.
    d.capAttack = cap->attack;
    d.capDefense = cap->defense;
    d.capSpell = cap->magic;
    d.capResistance = cap->ductility;
    d.capSpeed = cap->speed;
    d.capCrit = cap->crit;
    d.capHit = cap->hit;
    d.capDodge = cap->dodge;
    auto hero = std::make_unique<Warrior>();
    hero->init();
    hero->data = d;
    p->insertWarrior(std::move(hero));
    p->heroCount += 1;
    auto it = std::find(m->unlockedHeroes.begin(), m->unlockedHeroes.end(), heroId);
    // The count is lowered only when an entry was really removed, which keeps it in step with the
    // list.
    if (it != m->unlockedHeroes.end()) {
        m->unlockedHeroes.erase(it);
        m->unlockedCount -= 1;
    }
    upDateUnlockInfo(0);
}

void PubLayer::popWarriorData(int heroId) {
    barOpen();
    Player* p = Player::getInstance();
    p->deleteWarrior(heroId);
    // upDateExistInfo and selectOwn test this count for an empty list, so it has to follow the
    // removal of the warrior.
    p->heroCount -= 1;
}

// Finds the skill of the selected row again from the model of the active tab: own and dismissed
// heroes use their trained level, recruits level 1. If the index or the table gives no skill, the
// pop-up is left as it is.
void PubLayer::showSkillInfo() {
    if (!nodeSkillInfo) return;
    const SkillsItem* skill = nullptr;
    const int tab = activeTab();
    if (tab == kTabOwn) {
        if (Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex))
            skill = skillRow(w->data.skillId, w->data.skillLevel);
    } else if (tab == kTabFired) {
        if (selectedIndex < static_cast<int>(pub()->firedHeroes.size())) {
            const S_WarriorData& d = pub()->firedHeroes[static_cast<size_t>(selectedIndex)];
            skill = skillRow(d.skillId, d.skillLevel);
        }
    } else if (selectedIndex < static_cast<int>(pub()->unlockedHeroes.size())) {
        if (const HerosItem* h = heroRow(pub()->unlockedHeroes[static_cast<size_t>(selectedIndex)]))
            skill = skillRow(h->skill, 1);
    }
    if (!skill) return;
    fillSkillPopup(nodeSkillInfo, *skill);
}

void PubLayer::onEnState() {
    // Has to come before the update, because setScrollView reads currentTab to choose its list.
    switchPanel(kTabRecruit);
    setTitle(btnEnlist, "招募");
    upDateUnlockInfo(0);
}

void PubLayer::onExState() {
    switchPanel(kTabOwn);
    // The recruit and dismissed tabs may have disabled the button for an empty list, and
    // upDateExistInfo does not enable it.
    setEnabled(btnEnlist, true);
    if (sprSkill) sprSkill->setVisible(true);
    setTitle(btnEnlist, "解雇");
    upDateExistInfo();
}

// Asks for the dismissed heroes and builds no rows itself; upDateFiredInfo draws them. The other
// two tabs draw at once from the models they have.
void PubLayer::onFirState() {
    switchPanel(kTabFired);
    setTitle(btnEnlist, "招募");
    TavernRequests::get()->sendBPubFired();
}

// The same button recruits, takes back or dismisses, depending on the active tab. The first
// argument of sendBPubEnlistId is 1 for a new hero and 2 for a dismissed one. An index with no
// hero returns early, so no loading display appears without a request.
void PubLayer::onEnlist() {
    const int tab = activeTab();
    if (tab == kTabRecruit) {
        if (selectedIndex >= static_cast<int>(pub()->unlockedHeroes.size())) return;
        TavernRequests::get()->sendBPubEnlistId(1, pub()->unlockedHeroes[static_cast<size_t>(selectedIndex)]);
    } else if (tab == kTabFired) {
        if (selectedIndex >= static_cast<int>(pub()->firedHeroes.size())) return;
        TavernRequests::get()->sendBPubEnlistId(2, pub()->firedHeroes[static_cast<size_t>(selectedIndex)].heroId);
    } else {
        // By the hero's place in the player's list, not by its id.
        Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedIndex);
        if (!w) return;
        TavernRequests::get()->sendFiredWarrior(w->data.heroId);
    }
    displayLoading(15, true, {0, 0});
}

void PubLayer::onAddSeat() {
    Player* p = Player::getInstance();
    ConfigVip* vip = ConfigVip::getInstance();
    const int need = vip ? vip->getAddSeatLv(p->vip[0], extraSeats()) : 0;
    // A result above 0 is the VIP level still required, and it goes into the message; 0 lets the
    // purchase go on.
    if (need > 0) {
        FloatingTip::flyTip(this, panelText("需要%d级VIP才能使用该功能！", need), kRed, 20);
        return;
    }
    engine::Node* layer = sceneLayer();
    // Looks on the scene layer and on this panel, so a prompt already open in either place is not
    // opened twice.
    if ((layer && layer->getChildByTag(kTagTipsSmall)) || getChildByTag(kTagTipsSmall)) return;
    const VipPriceItem* price = nextSeatPrice();
    TipsSmall* tip = TipsSmall::layer();
    // Checked before touches are switched off; otherwise a prompt that failed to load would leave
    // the panel without input.
    if (!tip) return;
    tip->setTipType(kTipSmallBuyHeroSeat, price ? price->price : 0, 0);
    switchTouches(this, false);
    addChild(tip, 1, kTagTipsSmall);
}

void PubLayer::onWarriorsBook() {
    switchTouches(this, false);
    if (WarriorsBookLayer* book = WarriorsBookLayer::layer()) addChild(book, 13, kTagWarriorsBookLayer);
}

void PubLayer::onClose() { closePanel(); }

bool PubLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// A tap can select a row and also act on the skill pop-up, as the two parts run one after the
// other.
void PubLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // Rows scrolled out of sight still have a position, so the tap must first lie inside the
    // visible list.
    if (svwarrList && NodeHelpers::isTouchInside(svwarrList, touch, false)) {
        if (engine::Node* container = listContainer()) {
            for (int i = 0;; ++i) {
                engine::Node* row = container->getChildByTag(i);
                if (!row) break;
                engine::Node* head = row->getChildByTag(2);
                // The selected row is passed over, so tapping it again does not reload the hero.
                if (i == selectedIndex || !head || !NodeHelpers::isTouchInside(head, touch, false)) continue;
                const int tab = activeTab();
                if (tab == kTabRecruit) selectRecruit(i);
                else if (tab == kTabOwn) selectOwn(i);
                else selectFired(i);
                break;
            }
        }
    }
    // A tap on the icon opens the pop-up or fills it again; a tap anywhere else closes it.
    if (sprSkill && sprSkill->isVisible() && NodeHelpers::isTouchInside(sprSkill, touch, false)) {
        showSkillInfo();
    } else if (nodeSkillInfo && nodeSkillInfo->isVisible()) {
        nodeSkillInfo->setVisible(false);
    }
}
