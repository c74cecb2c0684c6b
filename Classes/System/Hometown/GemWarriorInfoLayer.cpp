/*
 * Shows the player's heroes in a scrolling row and the worn pieces of the selected one, for
 * setting gems. Choosing a hero either draws him at once from the player's data or requests him
 * under the loading indicator; both ways are meant to end in loadWarriorInfo, which draws him and
 * hides the indicator. The panel keeps the gem bag informed of the hero and the tapped piece, on
 * which the bag's set and remove requests rest. The hero list has to be loaded before a hero can
 * be shown.
 */
#include "System/Hometown/GemWarriorInfoLayer.h"

#include <algorithm>

#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerTavern.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorInfo.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
engine::Node* containerOf(engine::Node* view) {
    auto* v = dynamic_cast<engine::ScrollView*>(view);
    return v ? v->getContainer() : nullptr;
}
}  // namespace

GemWarriorInfoLayer::~GemWarriorInfoLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GemWarriorInfoLayer::members() {
    return {{"ttfWarriorName", &ttfWarriorName}, {"sprWarriorType", &sprWarriorType}, {"sprPIcon", &sprPIcon},
            {"sprHero", &sprHero},               {"nodeEquiInfo", &nodeEquiInfo},     {"bmfMaxGem", &bmfMaxGem},
            {"svwarrList", &svwarrList}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GemWarriorInfoLayer::selectors() { return {}; }

void GemWarriorInfoLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 1, false);
}

// The workshop: this panel sits in its socket panel (child 71).
engine::Node* GemWarriorInfoLayer::workshop() {
    engine::Node* socket = getParent();
    // The result is null while the panel has no parent, and the casts to GemLayer at the callers
    // then give null as well.
    return socket ? socket->getParent() : nullptr;
}

engine::Node* GemWarriorInfoLayer::slot(int part) {
    // The range check keeps other numbers from reaching children of this panel that are not
    // equipment slots.
    return part >= Warrior::kFirstPart && part <= Warrior::kLastPart ? getChildByTag(part) : nullptr;
}

void GemWarriorInfoLayer::loadWarriorListData() {
    Player* p = Player::getInstance();
    ConfigHeros* heros = ConfigHeros::getInstance();
    engine::Node* container = engine::Node::create();
    // The list is rebuilt from nothing on each call, so the selection returns to the first hero.
    heroCount = 0;
    currentIndex = 0;
    for (int i = 0;; ++i) {
        Warrior* w = p->getCurrWarriorWithIndex(i);
        if (!w) break;
        engine::Node* row = engine::LayoutReader::read("charater.ccbi", this);
        if (!row) break;
        if (engine::Node* head = nthChild(row, 2)) {
            // The head carries the hero id as its tag; showHero and viewWarriorInfo read it back
            // from there.
            head->setTag(w->data.heroId);
            if (const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr) setFrame(head, h->head_small, h->plist);
        }
        show(nthChild(row, 1), false);
        row->setPosition(kRowPitch * i, 0);
        // The tag equals the row's position among the children, so a tapped row's tag can serve as
        // the index for showCurrWarrior.
        container->addChild(row, 1, i);
        ++heroCount;
    }
    if (auto* view = dynamic_cast<engine::ScrollView*>(svwarrList)) {
        // The content is never narrower than the view, so a short list still fills it; a longer
        // one takes one pitch for each hero.
        container->setContentSize({std::max(view->getViewSize().width, kRowPitch * heroCount), view->getViewSize().height});
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    setTouchEnabled(true);
    // Comes after the container is set, because showHero finds the row through the scroll view.
    // With no heroes there is no head, and it returns without doing anything.
    showHero(0);
}

// The hero of a row: from the hero model when it knows him, else asked for under the indicator.
void GemWarriorInfoLayer::showHero(int index) {
    engine::Node* row = nthChild(containerOf(svwarrList), static_cast<size_t>(index));
    engine::Node* head = nthChild(row, 2);
    if (!head) return;
    const int id = head->getTag();
    Player* p = Player::getInstance();
    if (Warrior* w = p->getCurrWarriorWithID(id)) {
        loadWarriorInfo(&w->data);
        return;
    }
    // Remembers which hero was requested; loadWarriorInfo resets this to 0 whichever hero it
    // draws.
    awaitedHeroId = id;
    if (auto* gem = dynamic_cast<GemLayer*>(workshop())) gem->displayLoading(GemLayer::kLoadingSeconds, true, engine::Point());
    TavernRequests::get()->sendWarriorInfo(id);
}

void GemWarriorInfoLayer::showCurrWarrior(int index) {
    if (index < 0 || index >= heroCount) return;
    engine::Node* container = containerOf(svwarrList);
    show(nthChild(nthChild(container, static_cast<size_t>(currentIndex)), 1), false);
    show(nthChild(nthChild(container, static_cast<size_t>(index)), 1), true);
    // Has to be set before showHero, which may run loadWarriorInfo at once, and that marks the row
    // at currentIndex.
    currentIndex = index;
    showHero(index);
}

void GemWarriorInfoLayer::loadWarriorInfo(S_WarriorData* data) {
    if (!data) return;
    awaitedHeroId = 0;
    ConfigHeros* heros = ConfigHeros::getInstance();
    // The type icon and the standing figure are redone only when the hero changes. The comparison
    // needs the old currentHeroId, so that is updated after this block.
    if (data->heroId != currentHeroId) {
        const HerosItem* h = heros ? heros->getItem(data->heroId) : nullptr;
        ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
        // The career from the hero table goes first; the profession in the data is used when the
        // table has no entry for him.
        if (const BooksItem* b = books ? books->getItem(h ? h->career : data->profession) : nullptr)
            setFrame(sprWarriorType, b->pro, b->plistPro);
        JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), data->heroId, 0, -1);
    }
    currentHeroId = data->heroId;
    auto* gem = dynamic_cast<GemLayer*>(workshop());
    // This also clears the piece chosen in the bag, even when the same hero is drawn again.
    if (GemPacketLayer* bag = gem ? gem->packet() : nullptr) bag->setCurrWarrior(currentHeroId);
    setText(ttfWarriorName, data->name);
    if (ttfWarriorName && heros) ttfWarriorName->setColor(heros->getHeroColor(data->heroId));
    // Relies on currentHeroId being set above, since the equipment is looked up by it.
    viewWarriorInfo(currentIndex);
    if (gem) gem->hideLoading(0);
}

void GemWarriorInfoLayer::viewWarriorInfo(int index) {
    engine::Node* container = containerOf(svwarrList);
    // The marks of all rows are cleared, not just the former one, so exactly the given row ends up
    // marked.
    for (engine::Node* row : container ? container->getChildren() : std::vector<engine::Node*>{}) show(nthChild(row, 1), false);
    engine::Node* row = nthChild(container, static_cast<size_t>(index));
    show(nthChild(row, 1), true);
    Warrior* w = Player::getInstance()->getCurrWarriorWithID(currentHeroId);
    // The slots are redrawn only if the player's data knows the hero; otherwise they keep what
    // they showed.
    if (w) loadWarriorEquipment(w->getAllEquipment());
    auto* gem = dynamic_cast<GemLayer*>(workshop());
    if (GemPacketLayer* bag = gem ? gem->packet() : nullptr)
        if (engine::Node* head = nthChild(row, 2)) bag->setCurrWarrior(head->getTag());
}

void GemWarriorInfoLayer::loadWarriorEquipment(const std::map<int32_t, Equipment*>& worn) {
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        auto it = worn.find(part);
        // Parts missing from the map are passed as null instead of being skipped, so these slots
        // are redrawn too when the hero changes.
        WarriorInfo::drawSlot(slot(part), it != worn.end() ? it->second : nullptr);
    }
}

void GemWarriorInfoLayer::updaBodyEquipment(Equipment* piece) {
    // Redraws a single slot and leaves the others alone; a null piece is ignored.
    if (piece) WarriorInfo::drawSlot(slot(piece->part), piece);
}

void GemWarriorInfoLayer::showEquiInfo(int part) {
    Warrior* w = Player::getInstance()->getCurrWarriorWithID(currentHeroId);
    const Equipment* piece = w ? w->getCurrEquipmentWithPart(part) : nullptr;
    if (!piece) {
        // An empty slot closes the info box, so it does not go on showing the piece viewed before.
        show(nodeEquiInfo, false);
        return;
    }
    InfoTips::showEquiInfo(nodeEquiInfo, piece, sprPIcon, bmfMaxGem);
}

bool GemWarriorInfoLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true); }

void GemWarriorInfoLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch) || !NodeHelpers::isVisible(this, true)) return;
    if (svwarrList && NodeHelpers::isTouchInside(svwarrList, touch, false)) {
        engine::Node* container = containerOf(svwarrList);
        for (engine::Node* row : container ? container->getChildren() : std::vector<engine::Node*>{}) {
            // The row's first child is the tap area, with the row itself as fallback when it has
            // no children.
            if (!NodeHelpers::isTouchInside(nthChild(row, 0) ? nthChild(row, 0) : row, touch, false)) continue;
            // A tap on the hero already selected changes nothing, which avoids another request and
            // keeps the chosen piece.
            if (row->getTag() != currentIndex) {
                showCurrWarrior(row->getTag());
                show(nodeEquiInfo, false);
            }
            return;
        }
        // A tap inside the list ends here even between rows, so it can't reach the equipment
        // slots.
        return;
    }
    auto* gem = dynamic_cast<GemLayer*>(workshop());
    GemPacketLayer* bag = gem ? gem->packet() : nullptr;
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* s = slot(part);
        if (!isAcceptTouch() || !NodeHelpers::isTouchInside(nthChild(s, 0), touch, false)) continue;
        // The bag looks the piece up on its own hero and stores 0 if the slot is empty, so its
        // buttons then ask for a piece.
        if (bag) bag->setCurrEqPart(part);
        // The former slot loses its mark before the new one gets it, so tapping the same slot
        // twice leaves it marked.
        show(nthChild(slot(selectedPart), 2), false);
        show(nthChild(s, 2), true);
        selectedPart = part;
        showEquiInfo(part);
        return;
    }
    // A tap that hits neither the list nor a slot closes the info box; the piece chosen in the bag
    // stays.
    show(nodeEquiInfo, false);
}
