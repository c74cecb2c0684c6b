/*
 * Drives a two-tab building panel: tab 1 shows the building's level and upgrade cost, tab 2
 * strengthens equipment either worn by a hero or lying in the bag. Opening tab 2 rebuilds the hero
 * list and picks a hero, whose worn items fill the body cells; one of them then goes to the
 * preview and its numbers to the labels. The chosen item lives in shared fields (selectedRow,
 * selectedPart, selectedSlot, itemId, itemPart) that the strengthen requests read, so a selection
 * must be drawn before a request is sent. Results come back through updateStrengthenEquipment,
 * which writes the new level into the player's model and refreshes the labels.
 */
#include "System/Hometown/ForgeLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerCollege.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerTavern.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
// Bag items of this category are the ones that get a quality frame in updatePackage.
constexpr int kEquipmentCategory = 88;

// Layout parts are addressed by their position among the children, so reordering children in the
// layout files breaks the indices used below. A null node or an index past the end gives null,
// which lets calls be nested without checks.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

bool visible(engine::Node* node) { return node && node->isVisible(); }

// Gives null both for a missing view and for a node that is not a scroll view, because the cast of
// either yields null.
engine::Node* containerOf(engine::Node* view) {
    auto* v = dynamic_cast<engine::ScrollView*>(view);
    return v ? v->getContainer() : nullptr;
}

// Table look-ups that never read past the quality and attribute tables.
const char* qualityFrame(int colour) { return colour >= 0 && colour < kQualityCount ? kQualityFrames[colour] : nullptr; }
engine::Color3B qualityColour(int colour) { return colour >= 0 && colour < kQualityCount ? kQualityColors[colour] : kWhite; }

// The tables write "nil.png" where a quality has no frame. The null test comes first because
// building a std::string from a null pointer is undefined.
bool hasFrame(const char* frame) { return frame && std::string(frame) != "nil.png"; }

// Copies the picture a cell already displays instead of looking it up again. If the source has no
// picture the target keeps its old one, so callers control visibility separately.
void copyFrame(engine::Node* from, engine::Node* to) {
    auto* source = dynamic_cast<engine::Sprite*>(from);
    auto* target = dynamic_cast<engine::Sprite*>(to);
    if (source && target && source->displayFrame()) target->setDisplayFrame(source->displayFrame());
}
// The bag button's pictures (normal, highlighted) from the main menu's sheet.
void packageLook(engine::Node* button, const char* normal, const char* highlighted) {
    // Each state is replaced only if its picture was found, so a missing frame leaves that state's
    // old background in place.
    auto* b = dynamic_cast<engine::Button*>(button);
    if (!b) return;
    if (auto* f = SpriteFrameHelpers::spriteFrameByName(normal, "main-ui.plist"))
        b->setBackgroundForState(engine::NineSliceSprite::createWithSpriteFrame(f), engine::kControlStateNormal);
    if (auto* f = SpriteFrameHelpers::spriteFrameByName(highlighted, "main-ui.plist"))
        b->setBackgroundForState(engine::NineSliceSprite::createWithSpriteFrame(f), engine::kControlStateHighlighted);
}
}  // namespace

ForgeLayer* ForgeLayer::create() { return engine::createAutoreleased<ForgeLayer>(); }

ForgeLayer* ForgeLayer::layer() { return readPanel<ForgeLayer>("ForgeLayer", "Build-forge.ccbi"); }

// Running actions are paused before the new scene is built. The scene is returned even when the
// layer could not be read, in which case it is empty.
engine::Scene* ForgeLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    if (ForgeLayer* l = layer()) {
        // setUp clears isScene, so the flag is set after layer() has returned the finished panel.
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// The dispatcher must not keep a pointer to a destroyed layer, including one that goes away
// without passing through onClose.
ForgeLayer::~ForgeLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

// Pairs each node name used in the layout with the address of the field that receives it. The
// strings must match the layout exactly; a field whose name is not matched is left unbound, which
// is why the code below tests its nodes for null.
std::vector<BuildingPanel::Member> ForgeLayer::members() {
    return {{"sprProfession", &sprProfession},
            {"sprSuccessRate", &sprSuccessRate},
            {"sprWarrior", &sprWarrior},
            {"sprEquipment", &sprEquipment},
            {"sprEquiQuality", &sprEquiQuality},
            {"ttfCurrLevel", &ttfCurrLevel},
            {"ttfDes", &ttfDes},
            {"ttfNeedRes", &ttfNeedRes},
            {"ttfExistRes", &ttfExistRes},
            {"ttfUpCDTime", &ttfUpCDTime},
            {"ttfWarriorName", &ttfWarriorName},
            {"ttfEquipName", &ttfEquipName},
            {"ttfEquipLevel", &ttfEquipLevel},
            {"ttfEquipNextLevel", &ttfEquipNextLevel},
            {"ttfEquipAttack", &ttfEquipAttack},
            {"ttfEquipNextAttack", &ttfEquipNextAttack},
            {"ttfStrengthenCost", &ttfStrengthenCost},
            {"ttfStrengthenCD", &ttfStrengthenCD},
            {"ttfSuccessRate", &ttfSuccessRate},
            {"ttfCostGold", &ttfCostGold},
            {"svEquipmentList", &svEquipmentList},
            {"svWarriorList", &svWarriorList},
            {"btnState", &btnState},
            {"btnStrengthen", &btnStrengthen},
            {"btnUp", &btnUp},
            {"btnPackage", &btnPackage},
            {"nodePacket", &nodePacket},
            {"nodeWarriorEqui", &nodeWarriorEqui},
            {"sprHero", &sprHero},
            {"btnSuperStrengthen", &btnSuperStrengthen},
            {"btnBeginStrengthen", &btnBeginStrengthen},
            {"ttfAttrName", &ttfAttrName},
            {"nodeRes", &nodeRes}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> ForgeLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onState", [this] { onState(); }},
            {"onStrengthen", [this] { onStrengthen(); }},
            {"onUpgrade", [this] { onUpgrade(); }}};
}

// Handlers that need the pressed button are matched first by name; other names fall through to the
// base class, as the handlers listed in selectors() take no sender.
engine::ControlHandler ForgeLayer::resolveSelector(const std::string& name) {
    // These three look at their sender.
    if (engine::ControlHandler handler =
            selectorFrom(this, name, {SELECTORS(ForgeLayer, onBeginStrengthen, onSuperStrengthen, onPackage)}))
        return handler;
    return BuildingPanel::resolveSelector(name);
}

// Fills the building tab from the stored forge data before showing it, so the panel opens on tab 1
// with current values.
void ForgeLayer::setUp() {
    isScene = false;
    ForgeInfo* m = ForgeInfo::getInstance();
    loadStateData(m->level, m->upgradeCost, m->upgradeTime);
    switchPanel(1);
    if (auto* name = dynamic_cast<LabelEffects*>(ttfWarriorName)) name->setShadow(true);
    Player* p = Player::getInstance();
    p->checkForTutorial(this, {440});
    setTouchEnabled(true);
    if (p->jumpFlag) {
        // Cleared before the jump so that one request to go straight to the strengthen tab is used
        // up once and does not affect the next opening.
        p->jumpFlag = 0;
        onStrengthen();
    }
}

void ForgeLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// ---- building tab

void ForgeLayer::loadStateData(int level, int cost, int time) {
    fillStatePage({ttfCurrLevel, ttfNeedRes, ttfExistRes, ttfUpCDTime}, level, cost, time);
    // Remembers the cost that is currently on screen.
    shownCost = cost;
}

// The unused float gives it the shape of a timed callback. It redraws from ForgeInfo, so the model
// has to be updated before this runs, and then animates the level label.
void ForgeLayer::updateStateData(float) {
    ForgeInfo* m = ForgeInfo::getInstance();
    loadStateData(m->level, m->upgradeCost, m->upgradeTime);
    Building::updateScaleAction(ttfCurrLevel);
}

void ForgeLayer::showResources() {
    Player* p = Player::getInstance();
    // Children 1 and 3 of the resource node are the silver and gold amounts.
    setNumber(nthChild(nodeRes, 1), p->silver);
    setNumber(nthChild(nodeRes, 3), p->gold);
}

void ForgeLayer::updateSilverCoin() {
    showResources();
    // The gold price is one per percentage point missing from certain success: a rate of 70 costs
    // 30, a rate of 100 costs 0. The same formula is used wherever this label is drawn and for the
    // super strengthen dialog.
    setNumber(ttfCostGold, 100 - successRate);
}

void ForgeLayer::switchPanel(int tab) {
    // Slot 0 is a filler so that the tab number can be used directly as the index.
    engine::Node* buttons[] = {nullptr, btnState, btnStrengthen};
    // The old tab is closed first. Its button is enabled again while the new tab's button is
    // disabled, which marks the open tab and stops it from being pressed twice. A number other
    // than 1 or 2 closes the old tab and opens nothing.
    if (currentTab == 1 || currentTab == 2) {
        setEnabled(buttons[currentTab], true);
        showPage(currentTab, false);
    }
    currentTab = tab;
    if (tab != 1 && tab != 2) return;
    setEnabled(buttons[tab], false);
    showPage(tab, true);
}

void ForgeLayer::onState() {
    show(nodeRes, false);
    switchPanel(1);
}

void ForgeLayer::onClose() {
    // Touches are cut off before closing starts, so no tap reaches a panel that is being taken
    // down.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void ForgeLayer::onUpgrade() {
    ForgeInfo* m = ForgeInfo::getInstance();
    HometownRequests::get()->sendBuildOrUp(m->ownerId, m->buildId, kBuildingTypeForging);
}

// Stores the rate that every later gold price is computed from, then redraws the bar, the
// percentage and the price together.
void ForgeLayer::getSuccessRate(int rate) {
    successRate = rate;
    // The bar's scale is the rate as a fraction, so 70 gives 0.7. Zero is passed on as it is and
    // collapses the bar.
    if (sprSuccessRate) sprSuccessRate->setScaleX(rate > 0 ? static_cast<float>(rate) / 100.f : static_cast<float>(rate));
    setText(ttfSuccessRate, panelText("%d%%", rate));
    setNumber(ttfCostGold, 100 - rate);
}

void ForgeLayer::getStrengthenCD(int seconds) {
    if (!ttfStrengthenCD) return;
    // The label's tag holds the seconds left; strengthenCoolTime reads and lowers it there, so no
    // separate field is kept.
    ttfStrengthenCD->setTag(seconds);
    setText(ttfStrengthenCD, ctimeString(seconds, true));
    if (seconds > 0) {
        // Dropping the old timer first restarts the one-second rhythm from now and keeps a
        // repeated call from leaving two countdowns running.
        unschedule(&ForgeLayer::strengthenCoolTime);
        schedule(&ForgeLayer::strengthenCoolTime, 1.0f);
    }
}

void ForgeLayer::strengthenCoolTime(float) {
    // Stops at the tick after zero, or when the label has been hidden. Starting from 2, the ticks
    // show 1, then 0, and the third one unschedules.
    if (!ttfStrengthenCD || ttfStrengthenCD->getTag() < 1 || !ttfStrengthenCD->isVisible()) {
        unschedule(&ForgeLayer::strengthenCoolTime);
        return;
    }
    const int left = ttfStrengthenCD->getTag() - 1;
    ttfStrengthenCD->setTag(left);
    setText(ttfStrengthenCD, ctimeString(left, true));
}

// ---- strengthen tab

void ForgeLayer::onStrengthen() {
    CollegeRequests::get()->sendStrengthenRate();
    show(nodeRes, true);
    showResources();
    // Drawn from the last known rate; getSuccessRate redraws it when a new rate is set.
    setNumber(ttfCostGold, 100 - successRate);
    Player::getInstance()->queueSelector = 4;
    resetEquiInfo();
    // Must come before selectedPart is reset, since the mark is found through that field.
    clearPartMark();
    selectedPart = -1;
    selectedRow = rememberedRow;
    loadWarriorListData();
    // If the bag was left open, its cells already exist: they are refreshed and onPackage then
    // switches back to the worn equipment. Otherwise the bag's cells are built now, ready for when
    // it is opened.
    if (visible(nodePacket)) {
        updatePackage();
        onPackage(nullptr);
    } else {
        viewEquipmentPacket();
    }
}

// Body cells carry the part number as their tag.
engine::Node* ForgeLayer::cell(int part) { return nodeWarriorEqui ? nodeWarriorEqui->getChildByTag(part) : nullptr; }

// Bag cells carry the slot number as their tag, given to them in viewEquipmentPacket.
engine::Node* ForgeLayer::bagCell(int slot) {
    engine::Node* container = containerOf(svEquipmentList);
    return container ? container->getChildByTag(slot) : nullptr;
}

void ForgeLayer::clearPartMark() {
    if (engine::Node* c = cell(selectedPart)) {
        show(nthChild(c, 2), false);
        show(nthChild(c, 3), false);
    }
}

// Looks the hero up by list row on every call instead of keeping a pointer. While the bag is open
// selectedRow is -1, so callers check the result.
Warrior* ForgeLayer::selectedHero() { return Player::getInstance()->getCurrWarriorWithIndex(selectedRow); }

void ForgeLayer::loadWarriorListData() {
    Player* p = Player::getInstance();
    heroCount = p->heroCount;
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    const float step = configrules::resourceRetina() ? 50.f : 100.f;
    engine::Node* container = engine::Node::create();
    // The container is at least as wide as the view: 3 heroes at a step of 100 need 300, but a
    // view 480 wide still gets 480.
    if (view) container->setContentSize({std::max(view->getViewSize().width, heroCount * step), view->getViewSize().height});
    ConfigHeros* heros = ConfigHeros::getInstance();
    // The loop ends at the first index without a hero. Each row's tag is its index, which
    // onTouchEnded reads back as the row to select.
    for (int i = 0;; ++i) {
        Warrior* w = p->getCurrWarriorWithIndex(i);
        if (!w) break;
        engine::LoaderLibrary::shared()->registerLoader<ForgeLayer>("ForgeLayer");
        engine::Node* row = engine::LayoutReader::read("charater.ccbi", this);
        if (!row) break;
        if (const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr)
            setFrame(nthChild(row, 2), h->head_small, h->plist);
        show(nthChild(row, 1), false);
        row->setPosition(step * i, 0);
        container->addChild(row, 1, i);
    }
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    // The tab is made current before the first hero is selected; with no heroes, viewWarriorInfo
    // rejects row 0 and the details stay as they were.
    switchPanel(2);
    viewWarriorInfo(0);
}

// Moves the row mark, then fills in the hero's name, profession, figure and worn equipment. The
// old mark must be hidden before selectedRow is overwritten, and selectedRow must be set before
// selectedHero is asked.
void ForgeLayer::viewWarriorInfo(int row) {
    if (row < 0 || row >= heroCount) return;
    engine::Node* container = containerOf(svWarriorList);
    if (container && selectedRow >= 0)
        if (engine::Node* old = container->getChildByTag(selectedRow)) show(nthChild(old, 1), false);
    selectedRow = row;
    if (container)
        if (engine::Node* current = container->getChildByTag(row)) show(nthChild(current, 1), true);
    Warrior* w = selectedHero();
    if (!w) return;
    // Baseline for the power gain that updateStrengthenEquipment announces.
    recordedForce = w->data.power;
    selectedHeroId = w->data.heroId;
    setText(ttfWarriorName, w->data.name);
    ConfigHeros* heros = ConfigHeros::getInstance();
    if (ttfWarriorName && heros) ttfWarriorName->setColor(heros->getHeroColor(w->data.heroId));
    const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr;
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    // The career comes from the hero table; a hero without an entry there falls back to the
    // profession stored with the hero.
    if (const BooksItem* b = books ? books->getItem(h ? h->career : w->data.profession) : nullptr)
        setFrame(sprProfession, b->pro, b->plistPro);
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), w->data.heroId, 0, -1);
    loadWarriorEquipment(w->getAllEquipment());
}

// Level 0 hides the label, so unstrengthened items show no number.
void ForgeLayer::showLevel(engine::Node* label, int level) {
    if (!label) return;
    if (level >= 1) {
        setNumber(label, level);
        if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
        label->setVisible(true);
    } else {
        label->setVisible(false);
    }
}

// Redraws the body cells and picks the item to preview. Every cell is blanked first, so parts the
// new hero leaves empty do not show the previous hero's items.
void ForgeLayer::loadWarriorEquipment(const std::map<int32_t, Equipment*>& worn) {
    ConfigItem* items = ConfigItem::getInstance();
    int best = 0, bestLevel = -1;
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* c = cell(part);
        for (size_t k = 1; k <= 4; ++k) show(nthChild(c, k), false);
        auto it = worn.find(part);
        Equipment* e = it == worn.end() ? nullptr : it->second;
        // An item missing from the item table is treated like an empty part.
        if (!e || !items || !items->getItem(e->itemId)) continue;
        setFrame(nthChild(c, 1), e->icon, e->plist);
        show(nthChild(c, 1), true);
        // Child 3 receives the quality picture while staying hidden; selectEquipment copies it
        // from there into the preview.
        if (const char* frame = qualityFrame(e->color); hasFrame(frame)) setFrame(nthChild(c, 3), frame, "current02.plist");
        showLevel(nthChild(c, 4), e->strengthenLevel);
        // The strict comparison keeps the lowest part on a tie: levels 10, 20 and 20 on parts 1, 3
        // and 5 pick part 3. Starting at -1 lets an item of level 0 win.
        if (e->level > bestLevel) {
            bestLevel = e->level;
            best = part;
        }
    }
    Warrior* w = selectedHero();
    const int remembered = w ? w->selectedPart : 0;
    // A part remembered for this hero wins over the highest-level item. With neither, best stays 0
    // and nothing is selected.
    const int part = remembered >= 1 && remembered <= 6 ? remembered : best;
    if (part >= 1) selectEquipment(part);
}

void ForgeLayer::selectEquipment(int part) {
    selectedPart = part;
    engine::Node* c = cell(part);
    copyFrame(nthChild(c, 1), sprEquipment);
    copyFrame(nthChild(c, 3), sprEquiQuality);
    show(sprEquipment, true);
    show(sprEquiQuality, true);
    Warrior* w = selectedHero();
    if (!w) return;
    Equipment* e = w->getCurrEquipmentWithPart(part);
    // Remembered per hero, so coming back to the hero reopens the same part. An empty part stores
    // 0, which makes loadWarriorEquipment choose by level again.
    w->selectedPart = e ? part : 0;
    if (e) viewEquipmentInfo(e->itemId, true);
}

// Shows an item's current and next-level values. For worn items the id finds the equipment; for
// bag items the id is not used and selectedSlot decides, so the slot must be set before the call.
void ForgeLayer::viewEquipmentInfo(int id, bool fromHero) {
    Equipment* e = nullptr;
    if (fromHero) {
        Warrior* w = selectedHero();
        if (!w) return;
        e = w->getCurrEquipmentWithID(id);
    } else {
        e = Player::getInstance()->getEquipmentAtIndex(selectedSlot);
    }
    if (!e) return;
    // These two fields identify the item in the strengthen requests.
    itemId = e->itemId;
    itemPart = e->part;
    int current = 0, next = 0, nextLevel = 0;
    const int k = e->mainKind;
    if (k >= 1) {
        // Kinds from 11 up leave the name label as it is, but their numbers are still worked out.
        if (k < 11) setText(ttfAttrName, std::string(kAttributeNames[k]) + ":");
        current = e->getAttribute(k, true, true);
        nextLevel = e->strengthenLevel + 1;
        ConfigEqStrengthen* table = ConfigEqStrengthen::getInstance();
        if (const StrengthenItem* row = table ? table->getItem(e->qualityType, nextLevel, k) : nullptr) {
            // The table row of the next level holds the gain over the current one: an attribute of
            // 120 with an increment of 15 shows 135. Without a row the value stays the same and
            // the cost becomes dashes.
            next = current + row->attrIncremental;
            setNumber(ttfStrengthenCost, row->moneyNeed);
        } else {
            next = current;
            setText(ttfStrengthenCost, "- -");
        }
    }
    setText(ttfEquipName, e->name);
    if (ttfEquipName) ttfEquipName->setColor(qualityColour(e->color));
    setNumber(ttfEquipAttack, current);
    setNumber(ttfEquipNextAttack, next);
    setNumber(ttfEquipLevel, e->strengthenLevel);
    setNumber(ttfEquipNextLevel, nextLevel);
}

// Hiding sprEquipment does more than clear the picture: both strengthen buttons take its
// visibility as the sign that an item is chosen. itemId and itemPart keep their old values.
void ForgeLayer::resetEquiInfo() {
    show(sprEquipment, false);
    show(sprEquiQuality, false);
    setText(ttfEquipName, "请放入装备");
    if (ttfEquipName) ttfEquipName->setColor(kWhite);
    setText(ttfAttrName, "属性:");
    for (engine::Node* label : {ttfEquipAttack, ttfEquipNextAttack, ttfEquipLevel, ttfEquipNextLevel}) setText(label, "0");
}

void ForgeLayer::updaBadyEquipment(Equipment* item) {
    if (!item) return;
    engine::Node* c = cell(item->part);
    if (!c) return;
    setFrame(nthChild(c, 1), item->icon, item->plist);
    show(nthChild(c, 1), true);
}

// ---- bag

void ForgeLayer::viewEquipmentPacket() {
    auto* view = dynamic_cast<engine::ScrollView*>(svEquipmentList);
    const int capacity = Player::getInstance()->packageCapacity;
    const float p = configrules::resourceRetina() ? kBagPitch / 2 : kBagPitch;
    // Rounds up to whole rows of four: a capacity of 10 gives 3 rows.
    const int rows = (capacity + 3) / 4;
    engine::Node* container = engine::Node::create();
    const float height = rows * p;
    container->setContentSize({view ? view->getViewSize().width : 4 * p, height});
    // The origin is at the bottom left, so filling starts one pitch below the top edge and moves
    // down. Slot 3 ends the first row and slot 4 starts the next at x = 0.
    float x = 0, y = height - p;
    for (int slot = 0; slot < capacity; ++slot) {
        engine::LoaderLibrary::shared()->registerLoader<ForgeLayer>("ForgeLayer");
        engine::Node* c = engine::LayoutReader::read("option-item.ccbi", this);
        if (!c) break;
        show(nthChild(c, 2), false);
        c->setPosition(x, y);
        container->addChild(c, 1, slot);
        x += p;
        if (slot % 4 == 3) {
            x = 0;
            y -= p;
        }
    }
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
        // Lines the top row up with the top of the view: a view 300 high with 400 of content puts
        // the container at -100.
        container->setPosition(0, view->getViewSize().height - height);
    }
    updatePackage();
}

// Redraws one cell from the player's bag. Child 1 is the icon, 3 the stack count, 4 the quality
// frame and 7 the strengthen level; child 2 is the selection mark and is left alone here.
void ForgeLayer::updatePackage(int slot) {
    engine::Node* c = bagCell(slot);
    if (!c) return;
    Equipment* e = Player::getInstance()->getEquipmentAtIndex(slot);
    if (!e) {
        show(nthChild(c, 1), false);
        show(nthChild(c, 3), false);
        show(nthChild(c, 7), false);
        return;
    }
    setFrame(nthChild(c, 1), e->icon, e->plist);
    show(nthChild(c, 1), true);
    if (e->category == kEquipmentCategory) {
        if (const char* frame = qualityFrame(e->color); hasFrame(frame)) {
            setFrame(nthChild(c, 4), frame, "current02.plist");
            show(nthChild(c, 4), true);
        }
    }
    // A count is drawn from 2 up, so a single item carries no number.
    if (e->count >= 2) {
        setNumber(nthChild(c, 3), e->count);
        show(nthChild(c, 3), true);
    } else {
        show(nthChild(c, 3), false);
    }
    showLevel(nthChild(c, 7), e->strengthenLevel);
}

void ForgeLayer::updatePackage() {
    for (int slot = Player::getInstance()->packageCapacity - 1; slot >= 0; --slot) updatePackage(slot);
}

// Slots outside the bag's capacity are ignored. The old mark is found through selectedSlot, so it
// is hidden before the field changes.
void ForgeLayer::setCurrGridIndex(int slot) {
    if (slot < 0 || slot >= Player::getInstance()->packageCapacity) return;
    if (engine::Node* old = bagCell(selectedSlot)) show(nthChild(old, 2), false);
    selectedSlot = slot;
    if (engine::Node* c = bagCell(slot)) show(nthChild(c, 2), true);
}

void ForgeLayer::showDisplayEquipInfo(bool showIt) {
    if (showIt && rememberedRow >= 0) {
        const int row = rememberedRow;
        // With no row selected, viewWarriorInfo skips unmarking and simply marks and loads the
        // remembered hero.
        selectedRow = -1;
        viewWarriorInfo(row);
    }
}

// Toggles between the bag and the hero's worn equipment. A null sender means the switch is made by
// code rather than by the button. Either way the preview is emptied first, because an item chosen
// on one side is not valid on the other.
void ForgeLayer::onPackage(engine::Node* sender) {
    resetEquiInfo();
    engine::Node* container = containerOf(svWarriorList);
    if (visible(nodePacket)) {
        if (visible(nodeWarriorEqui)) return;
        if (sender) {
            selectedRow = rememberedRow;
            if (container)
                if (engine::Node* row = container->getChildByTag(selectedRow)) show(nthChild(row, 1), true);
        }
        if (engine::Node* c = bagCell(selectedSlot)) show(nthChild(c, 2), false);
        selectedSlot = -1;
        show(nodeWarriorEqui, true);
        // Reloads the remembered hero, which also refills the preview emptied at the top.
        showDisplayEquipInfo(true);
        show(nodePacket, false);
        packageLook(btnPackage, "icon-pack.png", "icon-pack2.png");
        return;
    }
    if (container && selectedRow >= 0)
        if (engine::Node* row = container->getChildByTag(selectedRow)) show(nthChild(row, 1), false);
    // Parks the hero's row while the bag is open; it must be saved before selectedRow is set to
    // -1, or the way back would have no hero to return to.
    rememberedRow = selectedRow;
    selectedRow = -1;
    clearPartMark();
    selectedPart = -1;
    updatePackage();
    show(nodePacket, true);
    show(nodeWarriorEqui, false);
    packageLook(btnPackage, "icon-warrior.png", "icon-warrior2.png");
}

// ---- strengthen

void ForgeLayer::onBeginStrengthen(engine::Node* sender) {
    superFlag = 0;
    if (!visible(sprEquipment)) {
        if (sender) FloatingTip::flyTip(sender, "没有装备", kRed, 18);
        return;
    }
    // The loading display stays up until updateStrengthenEquipment hides it.
    displayLoading(kLoadingSeconds, true, engine::Point());
    // The open side decides how the item is named: a bag item by its slot and id, a worn one by
    // hero, part and id.
    if (visible(nodePacket))
        TavernRequests::get()->sendStrengthenFromB(selectedSlot, itemId, 0);
    else
        TavernRequests::get()->sendStrengthenFromW(selectedHeroId, itemPart, itemId, 0);
}

void ForgeLayer::onSuperStrengthen(engine::Node* sender) {
    superFlag = 1;
    if (!visible(sprEquipment)) {
        if (sender) FloatingTip::flyTip(sender, "没有装备", kRed, 18);
        return;
    }
    const bool bag = visible(nodePacket);
    // The values are copied and captured by value, so the dialog keeps the item and price from the
    // moment it was opened. At a success rate of 70 the price is 30.
    const int slot = selectedSlot, hero = selectedHeroId, part = itemPart, item = itemId, cost = 100 - successRate;
    presentTipsSmall(this, 11, [=](TipsSmall* tip) {
        tip->setTipType(kTipSmallSuperStrengthen, cost);
        tip->tipValue = bag ? 1 : 0;
        tip->extraArgs[1] = hero;
        tip->extraArgs[2] = part;
        tip->extraArgs[3] = item;
        tip->extraArgs[4] = 1;
        tip->extraArgs[5] = slot;
    });
}

// Shows a picture slightly above the middle of the screen that fades for two seconds and then
// removes itself, so callers have nothing to clean up.
void ForgeLayer::forgeEffect() {
    engine::Sprite* effect = engine::Sprite::create();
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName("font-qh.png", "lvup.plist")) effect->setDisplayFrame(f);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    effect->setPosition(win.width / 2, win.height / 2 + 80);
    addChild(effect, 20);
    effect->runAction(engine::Sequence::create({engine::FadeOut::create(2.f), engine::RemoveSelf::create(true)}));
}

// Applies a strengthen result. A non-zero warriorId means a worn item, 0 means the item in
// bagSlot. The level is written only when it is higher than the current one, so an attempt without
// a gain shows no effect or message, yet the labels and cool-down are still refreshed.
void ForgeLayer::updateStrengthenEquipment(int warriorId, int bagSlot, int id, int newLevel, int coolDown, int,
                                           float newForce) {
    hideLoading(0);
    Player* p = Player::getInstance();
    engine::Node* layer = sceneLayer();
    if (warriorId != 0) {
        Warrior* w = p->getCurrWarriorWithID(warriorId);
        Equipment* e = w ? w->getCurrEquipmentWithID(id) : nullptr;
        if (e && e->strengthenLevel < newLevel) {
            e->strengthenLevel = newLevel;
            if (recordedForce > 0) {
                forgeEffect();
                const float d = newForce - recordedForce;
                // The format follows the size of the change: 12.4 prints as +12, 0.35 as +0.35. A
                // loss of 0.5 prints as -0.50, its sign coming from the number itself.
                const char* format = d > 1 ? "恭喜您, %s 强化到 +%d 战斗力 +%.0f"
                                           : (d > 0 ? "恭喜您, %s 强化到 +%d 战斗力 +%.2f" : "恭喜您, %s 强化到 +%d 战斗力 %.2f");
                if (layer) FloatingTip::flyTip(layer, panelText(format, e->name.c_str(), newLevel, static_cast<double>(d)), kGreen, 18);
                // The new power becomes the baseline, so the next result reports its own gain and
                // not the sum of both.
                recordedForce = newForce;
                w->data.power = newForce;
                showLevel(nthChild(cell(e->part), 4), newLevel);
            }
        }
        if (w) viewEquipmentInfo(id, true);
    } else {
        Equipment* e = p->getEquipmentAtIndex(bagSlot);
        if (e && e->strengthenLevel < newLevel) {
            forgeEffect();
            e->strengthenLevel = newLevel;
            if (layer) FloatingTip::flyTip(layer, panelText("恭喜您, %s 强化到 +%d", e->name.c_str(), newLevel), kGreen, 18);
            showLevel(nthChild(bagCell(selectedSlot), 7), newLevel);
        }
        viewEquipmentInfo(id, false);
    }
    showResources();
    setNumber(ttfCostGold, 100 - successRate);
    if (ttfStrengthenCD) {
        ttfStrengthenCD->setTag(coolDown);
        setText(ttfStrengthenCD, ctimeString(coolDown, true));
        if (coolDown >= 1) {
            unschedule(&ForgeLayer::strengthenCoolTime);
            schedule(&ForgeLayer::strengthenCoolTime, 1.0f);
        }
    }
}

// ---- touches

bool ForgeLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// Tests the areas in a fixed order: body cells when shown, then the hero list, then the bag when
// shown. The first hit ends the search.
void ForgeLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (currentTab != 2) return;
    if (visible(nodeWarriorEqui)) {
        for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
            engine::Node* c = cell(part);
            engine::Node* area = nthChild(c, 0);
            if (!area || !NodeHelpers::isVisible(area, true) || !NodeHelpers::isTouchInside(area, touch, false)) continue;
            // The old part's mark is cleared while selectedPart still points to it.
            clearPartMark();
            if (engine::Node* old = cell(selectedPart)) show(nthChild(old, 2), false);
            selectedPart = part;
            show(nthChild(c, 2), true);
            // loadWarriorEquipment leaves the icon hidden on an empty part, so its visibility
            // tells whether there is something to preview. An empty part can still be marked, but
            // the preview is reset.
            if (visible(nthChild(c, 1))) {
                selectEquipment(part);
            } else {
                show(nthChild(c, 3), false);
                resetEquiInfo();
            }
            return;
        }
    }
    if (svWarriorList && NodeHelpers::isTouchInside(svWarriorList, touch, false)) {
        engine::Node* container = containerOf(svWarriorList);
        if (!container) return;
        for (engine::Node* row : container->getChildren()) {
            const int tag = row->getTag();
            if (!NodeHelpers::isTouchInside(nthChild(row, 0), touch, false)) continue;
            // Tapping the selected hero again changes nothing, which keeps the current preview.
            if (tag == selectedRow) return;
            if (tag >= heroCount) return;
            const bool bag = visible(nodePacket);
            resetEquiInfo();
            clearPartMark();
            selectedPart = -1;
            viewWarriorInfo(tag);
            // Choosing a hero while the bag is open also leaves the bag. The tapped row is stored
            // as the remembered one first, because onPackage reloads the hero from there.
            if (bag) {
                rememberedRow = tag;
                onPackage(nullptr);
            }
            return;
        }
        return;
    }
    if (visible(nodePacket) && svEquipmentList && NodeHelpers::isTouchInside(svEquipmentList, touch, false)) {
        engine::Node* container = containerOf(svEquipmentList);
        if (!container) return;
        const auto& cells = container->getChildren();
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
            engine::Node* c = *it;
            if (!NodeHelpers::isTouchInside(nthChild(c, 0), touch, false)) continue;
            const int slot = c->getTag();
            if (slot == selectedSlot) return;
            // Must precede viewEquipmentInfo, which reads the bag item through selectedSlot.
            setCurrGridIndex(slot);
            if (!visible(nthChild(c, 1))) {
                resetEquiInfo();
                return;
            }
            copyFrame(nthChild(c, 1), sprEquipment);
            // Bag cells keep the quality picture in child 4, whereas body cells keep it in child
            // 3.
            copyFrame(nthChild(c, 4), sprEquiQuality);
            show(sprEquipment, true);
            show(sprEquiQuality, true);
            if (Equipment* e = Player::getInstance()->getEquipmentAtIndex(slot)) viewEquipmentInfo(e->itemId, false);
            return;
        }
    }
}
