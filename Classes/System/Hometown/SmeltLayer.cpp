/*
 * Shows the recipes the player can smelt, as items or as heroes, and sends the chosen one to the
 * server. Choosing a tab makes setCurrTab rebuild the list, which then hands one row to
 * setSynthetic; that fills the product card and the material slots and decides whether the smelt
 * button is enabled. The recipes vector and the list's child nodes run in parallel, so a row index
 * is valid for both. Node tags carry data as well: tab numbers, recipe ids, material item ids and
 * the skill id are read back from them when a touch or button arrives.
 */
#include "System/Hometown/SmeltLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerUpgrades.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "Platform/PlatformServices.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{100, 100, 100};
constexpr int kEquipmentType = 88;

// Gives null for a null node or an index past the end, so calls can be nested, as in
// nthChild(row(i), 2), without a check at each step.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
void colour(engine::Node* node, const engine::Color3B& c) {
    if (auto* s = dynamic_cast<engine::Sprite*>(node)) s->setColor(c);
    else if (node) node->setColor(c);
}
engine::Node* containerOf(engine::Node* view) {
    auto* v = dynamic_cast<engine::ScrollView*>(view);
    return v ? v->getContainer() : nullptr;
}
// A quality outside the table gives null, and callers then leave the frame's picture as it is.
const char* qualityFrame(int q) { return q >= 0 && q < kQualityCount ? kQualityFrames[q] : nullptr; }
engine::Color3B qualityColour(int q) { return q >= 0 && q < kQualityCount ? kQualityColors[q] : kWhite; }
// Kinds 0 to 10 have names; a kind of 11 or -1 gives an empty label instead of reading past the
// table.
const char* attributeName(int kind) { return kind >= 0 && kind < 11 ? kAttributeNames[kind] : ""; }
}  // namespace

SmeltLayer* SmeltLayer::layer() { return readPanel<SmeltLayer>("SmeltLayer", "Build-smelt.ccbi"); }

// The handler is removed here as well as in onClose, so a panel destroyed without its close button
// does not leave the dispatcher holding a dead pointer.
SmeltLayer::~SmeltLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> SmeltLayer::members() {
    return {{"nodeTab", &nodeTab},
            {"nodeSynthetic", &nodeSynthetic},
            {"btnSynthetic", &btnSynthetic},
            {"svList", &svList},
            {"nodeWarriorState", &nodeWarriorState},
            {"ttfWarriorStrength", &ttfWarriorStrength},
            {"ttfWarriorAttack", &ttfWarriorAttack},
            {"ttfWarriorSpell", &ttfWarriorSpell},
            {"ttfWarriorDefense", &ttfWarriorDefense},
            {"ttfWarriorResistance", &ttfWarriorResistance},
            {"ttfWarriorHit", &ttfWarriorHit},
            {"ttfWarriorCrit", &ttfWarriorCrit},
            {"ttfWarriorDodge", &ttfWarriorDodge},
            {"ttfWarriorSpeed", &ttfWarriorSpeed},
            {"ttfSikllLevel", &ttfSikllLevel},
            {"sprWarriorAttack", &sprWarriorAttack},
            {"sprWarriorSpell", &sprWarriorSpell},
            {"sprWarriorDefense", &sprWarriorDefense},
            {"sprWarriorResistance", &sprWarriorResistance},
            {"sprWarriorHit", &sprWarriorHit},
            {"sprWarriorCrit", &sprWarriorCrit},
            {"sprWarriorDodge", &sprWarriorDodge},
            {"sprWarriorSpeed", &sprWarriorSpeed},
            {"sprWarriorSkill", &sprWarriorSkill},
            {"nodeItem", &nodeItem},
            {"nodeSkillInfo", &nodeSkillInfo},
            {"sprWPreview", &sprWPreview}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> SmeltLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onSynthetic", [this] { onSynthetic(); }}};
}

// The entries in selectors() are lambdas without a sender, but onTable needs the pressed button to
// read its tag. It is therefore resolved here first, and other names go on to the base class.
engine::ControlHandler SmeltLayer::resolveSelector(const std::string& name) {
    if (engine::ControlHandler handler = selectorFrom(this, name, {SELECTORS(SmeltLayer, onTable)})) return handler;
    return BuildingPanel::resolveSelector(name);
}

void SmeltLayer::setUp() {
    // This fills the panel only if currentTab does not already hold the items tab, because
    // setCurrTab returns at once for the tab that is showing.
    setCurrTab(kSmeltTabItems);
    Player::getInstance()->checkForTutorial(this, {480});
    setTouchEnabled(true);
}

void SmeltLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// A tab's number is also the tag of its card node under this layer. Negative numbers mean no tab
// and are never looked up.
engine::Node* SmeltLayer::content(int tab) { return tab >= 0 ? getChildByTag(tab) : nullptr; }
engine::Node* SmeltLayer::material(int k) { return nodeSynthetic && k >= 0 && k < kMaterials ? nodeSynthetic->getChildByTag(k) : nullptr; }
engine::Node* SmeltLayer::row(int index) {
    engine::Node* c = containerOf(svList);
    // A selectedRow of -1 becomes a huge size_t here, which nthChild rejects as out of range, so
    // "no row selected" yields null.
    return c ? nthChild(c, static_cast<size_t>(index)) : nullptr;
}

// Turns a value into a bar's horizontal scale from 0 to 1. With a cap of 1000, 250 gives 0.25 and
// 1500 gives 1. A cap of zero or less gives 0, which also avoids dividing by zero.
float SmeltLayer::changeImageScale(float value, float cap) {
    if (value <= 0 || cap <= 0) return 0;
    return std::min(value, cap) / cap;
}

// Adds up weighted attributes and takes a tenth of the sum. Quality 2 with health 100, attack 10
// and the rest zero gives 959 + 16.6 + 100 + 65 = 1140.6, so 114.06. The attributes are all
// floats, so swapping two arguments still compiles; note that defense comes before magic.
float SmeltLayer::heroPower(int quality, float health, float attack, float defense, float magic, float ductility,
                            float hit, float dodge, float crit) {
    // Quality 1 is the base and adds nothing; each step above it adds 959 before the final
    // scaling.
    float sum = static_cast<float>(quality - 1) * 959.f;
    sum += 16.6f;
    sum += health;
    sum += 6.5f * attack;
    sum += 3.2f * defense;
    sum += 6.5f * magic;
    sum += 3.2f * ductility;
    sum += 0.2f * hit;
    sum += 0.9f * dodge;
    sum += 1.2f * crit;
    return sum * 0.1f;
}

void SmeltLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void SmeltLayer::onTable(engine::Node* sender) {
    // A remembered row belongs to the list it was taken from, so choosing a tab forgets it and the
    // new list opens on its first row.
    rememberedRow = -1;
    if (sender) setCurrTab(sender->getTag());
}

void SmeltLayer::onSynthetic() {
    // Kept so that a later refresh, which rebuilds the list and clears selectedRow, can come back
    // to the same place.
    rememberedRow = selectedRow;
    UpgradesRequests::get()->sendSmelt(selectedRecipe);
}

void SmeltLayer::refresh() {
    const int tab = currentTab;
    // Clearing currentTab gets past the early return for an unchanged tab, which would otherwise
    // leave the old list standing.
    currentTab = kSmeltTabNone;
    setCurrTab(tab < 0 ? kSmeltTabItems : tab);
}

// Switches to a tab and rebuilds its list from the player's ids. The old card is hidden and its
// button enabled first, while currentTab still names the old tab; the new button is disabled last,
// for an empty list too.
void SmeltLayer::setCurrTab(int tab) {
    if (tab < 0) {
        GAME_ASSERT(tab >= 0);
        // The return keeps a negative tab out even where the assertion does not stop the program.
        return;
    }
    if (tab == currentTab) return;
    if (currentTab >= 0) {
        show(content(currentTab), false);
        for (engine::Node* b : nodeTab ? nodeTab->getChildren() : std::vector<engine::Node*>{})
            if (b->getTag() == currentTab) setEnabled(b, true);
    }
    currentTab = tab;
    Player* p = Player::getInstance();
    const std::vector<int32_t>& ids = tab == kSmeltTabItems ? p->smeltEquipmentIds : p->smeltHeroIds;
    ConfigSmelt* smelt = ConfigSmelt::getInstance();
    ConfigHeros* heros = ConfigHeros::getInstance();
    recipes.clear();
    selectedRow = -1;
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* container = engine::Node::create();
    for (int32_t id : ids) {
        // The ids are recipe ids; the picture comes from the product that the recipe makes.
        const int32_t product = smelt ? smelt->getGoodsId(id) : 0;
        std::string icon, plist;
        if (tab == kSmeltTabItems) {
            const S_ItemInfo info = ConfigAll::getItemInfo(product);
            // An unknown product is skipped before a row or a recipes entry is added, so the two
            // stay in step and the list shows no gap.
            if (!info.valid) continue;
            icon = info.icon;
            plist = info.plist;
        } else {
            const HerosItem* h = heros ? heros->getItem(product) : nullptr;
            if (!h) continue;
            icon = h->head_small;
            plist = h->plist;
        }
        engine::Node* r = engine::LayoutReader::read("item2.ccbi", this);
        if (!r) break;
        setFrame(nthChild(r, 1), icon, plist);
        r->setTag(id);
        // The count is read before this recipe is pushed, so the first row lands at 0 and the
        // fourth at three times the pitch. The rows run horizontally.
        r->setPosition(kRowPitch * static_cast<float>(recipes.size()), 0);
        container->addChild(r, 0, id);
        recipes.push_back(id);
    }
    if (view) {
        // The container is never narrower than the view, even when a few rows would need less.
        container->setContentSize({std::max(view->getViewSize().width, kRowPitch * static_cast<float>(recipes.size())),
                                   view->getViewSize().height});
        // This has to come before setSynthetic below, because row() finds its nodes through the
        // container of svList.
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    if (!recipes.empty()) {
        show(nodeSynthetic, true);
        show(content(tab), true);
        // With -1 remembered this picks row 0, and with 5 remembered and five rows left it picks
        // row 4. The upper limit must not be below 0 for std::clamp, so this stays inside the
        // branch for a list with rows.
        const int rowIndex = std::clamp(rememberedRow, 0, rowCount() - 1);
        setSynthetic(rowIndex, -1);
    } else {
        show(nodeSynthetic, false);
        show(content(tab), false);
        // Nothing to synthesize here: the button would send the other tab's recipe, or none.
        selectedRecipe = -1;
        setEnabled(btnSynthetic, false);
        FloatingTip::flyTip(this, "暂无可合成物品", 18);
    }
    for (engine::Node* b : nodeTab ? nodeTab->getChildren() : std::vector<engine::Node*>{})
        if (b->getTag() == tab) setEnabled(b, false);
}

// Selects a row and redraws the product and materials for it. A negative recipeId means the row's
// own recipe, and any other value replaces it.
void SmeltLayer::setSynthetic(int rowIndex, int recipeId) {
    if (rowIndex < 0 || rowIndex >= rowCount()) {
        GAME_ASSERT(rowIndex >= 0 && rowIndex < rowCount());
        return;
    }
    // The old mark is hidden before the new one is shown, so choosing the same row again leaves
    // its mark visible.
    if (engine::Node* old = row(selectedRow)) show(nthChild(old, 2), false);
    engine::Node* r = row(rowIndex);
    show(nthChild(r, 2), true);
    selectedRow = rowIndex;
    selectedRecipe = recipeId < 0 ? recipes[static_cast<size_t>(rowIndex)] : recipeId;
    ConfigSmelt* smelt = ConfigSmelt::getInstance();
    const SmeltItem* recipe = smelt ? smelt->getItem(selectedRecipe) : nullptr;
    if (!recipe) return;
    engine::Node* icon = nodeSynthetic ? nodeSynthetic->getChildByTag(kTagProductIcon) : nullptr;
    engine::Node* frame = nodeSynthetic ? nodeSynthetic->getChildByTag(kTagProductFrame) : nullptr;
    engine::Node* card = content(currentTab);
    auto cardChild = [card](int tag) { return card ? card->getChildByTag(tag) : nullptr; };
    if (currentTab == kSmeltTabItems) {
        ConfigItem* items = ConfigItem::getInstance();
        const CItem* item = items ? items->getItem(recipe->goodId) : nullptr;
        if (item) {
            // Both tabs draw into this one icon node, and the hero branch shrinks it to 0.8, so
            // the full size has to be set again here.
            if (icon) icon->setScale(1.0f);
            setFrame(icon, item->icon, item->plist);
            setFrame(cardChild(0), item->icon, item->plist);
            const bool framed = item->color >= 2;
            show(frame, framed);
            show(cardChild(1), framed);
            if (framed)
                if (const char* f = qualityFrame(item->color)) {
                    setFrame(frame, f, "current02.plist");
                    setFrame(cardChild(1), f, "current02.plist");
                }
            setText(cardChild(2), item->name);
            if (cardChild(2)) cardChild(2)->setColor(qualityColour(item->color));
            const int main = item->getAttribute(true);
            // Without a main attribute, the label that would name it shows the item's description,
            // and the value beside it is hidden. A main value of 25 shows the attribute's name and
            // 25.
            if (main >= 1) {
                setText(cardChild(3), attributeName(item->strengAttr));
                setNumber(cardChild(4), main);
                show(cardChild(4), true);
            } else {
                setText(cardChild(3), item->des);
                show(cardChild(4), false);
            }
            show(cardChild(9), main >= 1);
            const int aux = item->getAttribute(false);
            show(cardChild(5), aux >= 1);
            show(cardChild(6), aux >= 1);
            show(cardChild(8), aux >= 1);
            if (aux >= 1) {
                setText(cardChild(5), attributeName(item->auxiliaryAttr));
                setNumber(cardChild(6), aux);
            }
            setNumber(cardChild(7), item->level);
        }
    } else {
        ConfigHeros* heros = ConfigHeros::getInstance();
        const HerosItem* h = heros ? heros->getItem(recipe->goodId) : nullptr;
        if (h) {
            setText(cardChild(2), h->name);
            if (cardChild(2)) cardChild(2)->setColor(qualityColour(h->color));
            ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
            if (const BooksItem* book = books ? books->getItem(h->career) : nullptr)
                setFrame(cardChild(3), book->pro, book->plistPro);
            if (icon) icon->setScale(0.8f);
            setFrame(icon, h->head_small, h->plist);
            show(frame, h->color >= 2);
            if (h->color >= 2)
                if (const char* f = qualityFrame(h->color)) setFrame(frame, f, "current02.plist");
            const float power = heroPower(h->quality, h->health, h->attack, h->defense, h->magic, h->ductility, h->hit,
                                          h->dodge, h->crit);
            // The power is rounded to a whole number for display, so 114.06 reads 114.
            setText(ttfWarriorStrength, panelText("%.0f", static_cast<double>(power)));
            ConfigMaxAttr* caps = ConfigMaxAttr::getInstance();
            if (const AttrItem* cap = caps ? caps->getItem(0, 1) : nullptr) {
                struct Bar {
                    engine::Node* label;
                    engine::Node* bar;
                    float value;
                    int cap;
                } bars[] = {{ttfWarriorAttack, sprWarriorAttack, h->attack, cap->attack},
                            {ttfWarriorSpell, sprWarriorSpell, h->magic, cap->magic},
                            {ttfWarriorDefense, sprWarriorDefense, h->defense, cap->defense},
                            {ttfWarriorResistance, sprWarriorResistance, h->ductility, cap->ductility},
                            {ttfWarriorHit, sprWarriorHit, h->hit, cap->hit},
                            {ttfWarriorCrit, sprWarriorCrit, h->crit, cap->crit},
                            {ttfWarriorDodge, sprWarriorDodge, h->dodge, cap->dodge},
                            {ttfWarriorSpeed, sprWarriorSpeed, h->speed, cap->speed}};
                for (const Bar& b : bars) {
                    // The label shows the real value without its fraction while the bar stops at
                    // the cap, so 1500 against a cap of 1000 reads 1500 beside a full bar.
                    setNumber(b.label, static_cast<long long>(b.value));
                    if (b.bar) b.bar->setScaleX(changeImageScale(b.value, static_cast<float>(b.cap)));
                }
                setFrame(sprWPreview, h->preview, h->previewPlist);
            }
            ConfigSkills* skills = ConfigSkills::getInstance();
            if (const SkillsItem* sk = skills ? skills->getItemWithID(h->skill, 1) : nullptr) {
                setFrame(sprWarriorSkill, sk->icon, sk->plist);
                // The tag carries the skill id to onTouchEnded, which looks the skill up again,
                // also at level 1, to fill the popup.
                if (sprWarriorSkill) sprWarriorSkill->setTag(h->skill);
                show(sprWarriorSkill, true);
            }
        }
    }
    bool ready = true;
    Player* p = Player::getInstance();
    for (int k = 0; k < kMaterials; ++k) {
        engine::Node* m = material(k);
        if (!m) continue;
        // Each slot is first put back to its empty look, dimmed and with its parts hidden, because
        // the previous recipe may have used more slots.
        if (engine::Node* back = nthChild(m, 0)) back->setOpacity(150);
        for (size_t i = 1; i <= 8; ++i) {
            show(nthChild(m, i), false);
            // Child 2 is the selection mark, and its tag doubles as the slot's item id. The -1
            // marks an empty slot, which onTouchEnded passes over.
            if (i == 2 && nthChild(m, i)) nthChild(m, i)->setTag(-1);
        }
        if (k >= recipe->materialCount) continue;
        const SmeltMaterial& need = recipe->materials[k];
        const S_ItemInfo info = ConfigAll::getItemInfo(need.goodId);
        if (!info.valid) continue;
        if (engine::Node* back = nthChild(m, 0)) back->setOpacity(255);
        engine::Node* ic = nthChild(m, 1);
        setFrame(ic, info.icon, info.plist);
        // Undoes the grey that a shortage under an earlier recipe may have left on this icon.
        colour(ic, kWhite);
        show(ic, true);
        if (info.type == kEquipmentType && info.quality > 1)
            if (const char* f = qualityFrame(info.color)) {
                setFrame(nthChild(m, 3), f, "current02.plist");
                show(nthChild(m, 3), true);
            }
        if (info.type == 7 || info.type == 8) {
            colour(nthChild(m, 4), qualityColour(info.color));
            show(nthChild(m, 4), true);
        }
        const int owned = p->getItemCountWithId(need.goodId);
        engine::Node* ownedLabel = nthChild(m, 6);
        setNumber(ownedLabel, owned);
        // Owning 3 of 5 turns the number red and the icon grey; owning exactly 5 is enough and
        // turns the number green.
        if (owned < need.count) {
            colour(ownedLabel, kRed);
            colour(ic, kGrey);
        } else {
            colour(ownedLabel, kGreen);
        }
        show(ownedLabel, true);
        show(nthChild(m, 7), true);
        setNumber(nthChild(m, 8), need.count);
        show(nthChild(m, 8), true);
        if (engine::Node* id = nthChild(m, 2)) id->setTag(need.goodId);
        // One short material keeps this false for the rest of the loop, so later slots cannot
        // enable the button again.
        ready = ready && owned >= need.count;
    }
    setEnabled(btnSynthetic, ready);
}

// Shows the item popup for slot k and moves the selection mark there. A negative k closes the
// popup, since no item is then looked up.
void SmeltLayer::setCurrMetarial(int k, int itemId, const std::string& text) {
    // A second tap on the slot already shown changes nothing.
    if (k == shownMaterial) return;
    if (engine::Node* old = material(shownMaterial)) show(nthChild(old, 2), false);
    shownMaterial = k;
    ConfigItem* items = ConfigItem::getInstance();
    const CItem* item = items && k >= 0 ? items->getItem(itemId) : nullptr;
    if (!item || !nodeItem) {
        show(nodeItem, false);
        // Forgetting the slot lets a later tap on it open the popup again instead of stopping at
        // the check above.
        shownMaterial = -1;
        return;
    }
    auto child = [this](int tag) { return nodeItem->getChildByTag(tag); };
    setText(child(0), item->name);
    if (child(0)) child(0)->setColor(qualityColour(item->color));
    setFrame(child(1), item->icon, item->plist);
    setNumber(child(2), item->level);
    setNumber(child(3), item->price);
    setText(child(4), item->des);
    setText(child(5), text);
    show(child(5), !text.empty());
    show(nthChild(material(k), 2), true);
    show(nodeItem, true);
}

bool SmeltLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// Handles one thing per tap, in a fixed order: an open skill popup closes first and uses up the
// tap, then come the material slots, the open item popup, the rows and the skill icon.
void SmeltLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (nodeSkillInfo && nodeSkillInfo->isVisible()) {
        nodeSkillInfo->setVisible(false);
        return;
    }
    // Slots are tested before the open item popup is closed, so tapping another filled slot
    // switches the popup to it directly.
    for (int k = 0; k < kMaterials; ++k) {
        engine::Node* m = material(k);
        engine::Node* id = nthChild(m, 2);
        if (!id || id->getTag() < 0 || !NodeHelpers::isTouchInside(m, touch, false)) continue;
        const SmeltItem* recipe = ConfigSmelt::getInstance() ? ConfigSmelt::getInstance()->getItem(selectedRecipe) : nullptr;
        setCurrMetarial(k, id->getTag(), recipe ? recipe->materials[k].des : std::string());
        return;
    }
    if (nodeItem && nodeItem->isVisible()) {
        setCurrMetarial(-1, 0, "");
        return;
    }
    for (int i = rowCount() - 1; i >= 0; --i) {
        engine::Node* r = row(i);
        // The row's first child sets the touch area when there is one; otherwise the whole row
        // node does.
        if (!r || !NodeHelpers::isTouchInside(nthChild(r, 0) ? nthChild(r, 0) : r, touch, false)) continue;
        setSynthetic(i, -1);
        return;
    }
    if (sprWarriorSkill && NodeHelpers::isTouchInside(sprWarriorSkill, touch, false) && nodeSkillInfo) {
        ConfigSkills* skills = ConfigSkills::getInstance();
        if (const SkillsItem* sk = skills ? skills->getItemWithID(sprWarriorSkill->getTag(), 1) : nullptr)
            fillSkillPopup(nodeSkillInfo, *sk);
    }
}
