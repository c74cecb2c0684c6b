/*
 * Shows the player model's formations and turns drags into placement requests without moving
 * heroes in the model itself. setupView builds the hero strip, then the list, whose selection runs
 * through setCurrSelect into updateCurrEmbattle. onTouchBegan records the hero under the finger,
 * onTouchMoved picks the target slot, and onTouchEnded sends a request or puts the pieces back.
 * Tags join the parts: strip cells and board figures carry the hero id, list rows the formation
 * id, slots the numbers 1 to 9. A slot's user object remembers the hero it last showed, so a
 * redraw can compare the board with the model.
 */
#include "System/Embattle/EmbattleLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Config/HeroTables.h"
#include "Network/AppServerEmbattle.h"
#include "Network/AppServerTavern.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/JActor.h"
#include "System/Embattle/Embattle.h"
#include "System/Embattle/ProfRelationLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace {

constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 20.f;

// Gives null for a null node or an index past the end, so calls can be nested and a layout that
// lacks a child just skips that piece.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && node->childrenCount() > i ? node->childAt(i) : nullptr;
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    return label ? label->getString() : std::string();
}

// Lengths are halved when the retina resources are in use: a strip step of 100 becomes 50, a list
// row of 80 becomes 40.
float unit(float points) { return PlatformServices::resourceRetina() ? points / 2 : points; }

}  // namespace

EmbattleLayer* EmbattleLayer::create() { return engine::createAutoreleased<EmbattleLayer>(); }

// Both classes are registered before the read so that the reader can make them by name. The result
// is null when the layout's root is not an EmbattleLayer.
EmbattleLayer* EmbattleLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<EmbattleLayer>("EmbattleLayer");
    engine::LoaderLibrary::shared()->registerLoader<ProfRelationLayer>("ProfRelationLayer");
    return dynamic_cast<EmbattleLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// One table serves both bindMember, which fills the fields by name, and reportMissingMembers, so a
// field added here is bound and checked together.
const S_Member<EmbattleLayer> kMembers[] = {
    MEMBERS(EmbattleLayer, svFList, svWList, nodeForm, nodeInfo, sprOut, ttfName, ttfLevel, ttfDes, ttfForce,
        btnActive)
};

}  // namespace

bool EmbattleLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler EmbattleLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(EmbattleLayer, onClose, onActive, onFormation)});
}

// The guard lets a repeated call pass without effect; otherwise the touch handler would be added
// again and the strip and list rebuilt, losing the current selection.
void EmbattleLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "EmbattleLayer");
    if (sprOut) sprOut->setVisible(false);
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
    setupView();
}

engine::Node* EmbattleLayer::rowContainer() const { return svFList ? svFList->getContainer() : nullptr; }
engine::Node* EmbattleLayer::stripContainer() const { return svWList ? svWList->getContainer() : nullptr; }

engine::Button* EmbattleLayer::slot(int index) const {
    return nodeForm ? dynamic_cast<engine::Button*>(nodeForm->getChildByTag(index)) : nullptr;
}

// Tells what the board shows, not what the model holds: the id is read from the string that
// updateCurrEmbattle stored on the slot. Between a model change and the redraw the two can differ.
int EmbattleLayer::heroOnSlot(int index) const {
    engine::Button* s = slot(index);
    auto* id = s ? dynamic_cast<engine::String*>(s->getUserObject()) : nullptr;
    return id ? std::atoi(id->getCString()) : 0;
}

engine::Node* EmbattleLayer::heroCell(int heroId) const {
    engine::Node* strip = stripContainer();
    return strip ? strip->getChildByTag(heroId) : nullptr;
}

bool EmbattleLayer::isPlacedMarkShown(int heroId) const {
    engine::Node* mark = nth(heroCell(heroId), 3);
    return mark && mark->isVisible();
}

// The strip comes first because selecting a row in buildList redraws the board and ends in
// refreshPlacedMarks, which needs the strip's cells to mark. The card is raised above the figures
// and the drag ghost, and the restraint tip above the card.
void EmbattleLayer::setupView() {
    buildStrip();
    buildList();
    if (nodeInfo) {
        nodeInfo->setVisible(false);
        reorderChild(nodeInfo, kZHeroCard);
    }
    if (engine::Node* tip = getChildByTag(kTagProfRelationLayer)) reorderChild(tip, kZTip);
    Player::getInstance()->checkForTutorial(this, {260, 263, 266, 270, 0});
}

// Lays one cell per hero from left to right, tagged with the hero id. Within a cell, child 0 is
// the touch area, child 2 the portrait and child 3 the placed mark; a changed child order in the
// layout breaks these lookups.
void EmbattleLayer::buildStrip() {
    if (!svWList) return;
    const engine::Size view = svWList->getViewSize();
    const float step = unit(100.f);
    const Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    const float cellsWidth = static_cast<float>(heroes.size()) * step;
    engine::Node* container = engine::Node::create();
    // The container is never narrower than the view. With a view 480 wide and a step of 100, four
    // heroes need 400 and get 480 without scrolling, while six need 600 and scroll sideways.
    container->setContentSize(engine::Size(std::max(view.width, cellsWidth), view.height));
    ConfigHeros* table = heroes.empty() ? nullptr : ConfigHeros::getInstance();
    int i = 0;
    for (const auto& [id, hero] : heroes) {
        engine::Node* cell = engine::LayoutReader::read(kCellFile, this);
        if (!cell) break;
        cell->setTag(id);
        cell->setPosition(static_cast<float>(i) * step, 0);
        const HerosItem* row = table ? table->getItem(id) : nullptr;
        if (auto* portrait = dynamic_cast<SpriteFrameHelpers*>(nth(cell, 2)); portrait && row)
            portrait->setDisplayFrame(row->head_small.c_str(), row->plist.c_str(), true);
        if (engine::Node* mark = nth(cell, 3)) mark->setVisible(false);
        container->addChild(cell, 0);
        ++i;
    }
    svWList->setContainer(container);
    svWList->setContentOffset(engine::Point(0, 0));
    svWList->setDirection(view.width >= cellsWidth ? engine::kScrollViewDirectionNone
                                                   : engine::kScrollViewDirectionHorizontal);
    refreshPlacedMarks();
}

// Builds the rows from the top down and selects the active formation. A row keeps its description
// as user object and its formation id as tag, and setCurrSelect reads both back. Rows are added in
// index order because they are later found by child index.
void EmbattleLayer::buildList() {
    if (!svFList) return;
    Player* player = Player::getInstance();
    const float rowHeight = unit(80.f);
    const engine::Size view = svFList->getViewSize();
    const Player::EmbattleMap formations = player->getEmbattle();
    const float rowsHeight = static_cast<float>(formations.size()) * rowHeight;
    const float height = std::max(rowsHeight, view.height);
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(view.width, height));
    int found = -1;
    int index = 0;
    for (const auto& [id, formation] : formations) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) break;
        engine::Node* body = row->getChildByTag(0);
        if (auto* picture = dynamic_cast<SpriteFrameHelpers*>(nth(body, 0)))
            picture->setDisplayFrame(formation->resource.c_str(), formation->plist.c_str(), false);
        setText(nth(body, 1), formation->name);
        setText(nth(body, 3), std::to_string(formation->level));
        if (engine::Node* mark = row->getChildByTag(1)) mark->setVisible(false);
        row->setUserObject(engine::String::create(formation->des));
        row->setTag(id);
        // Y grows upwards, so the first row gets the highest position. With five rows of 80 in a
        // view of 240 the height is 400: row 0 sits at 320 and row 4 at 0.
        row->setPosition(0, height - static_cast<float>(index + 1) * rowHeight);
        container->addChild(row);
        if (id == player->activeEmbattleId) found = index;
        ++index;
    }
    svFList->setContainer(container);
    // The new rows carry no highlight yet, so the old index is dropped; if it stayed, choosing the
    // same index would skip the whole selection in setCurrSelect.
    selectedRow = -1;
    float offset = view.height - height;  // the container's top at the view's top
    // Scrolls so the active row is at the top of the view, but not past the end of the list. With
    // a height of 400 and a view of 240 the offset starts at -160; row 1 gives -80, row 2 gives 0,
    // and row 3 would give 80 and is held at 0.
    if (found >= 0 && rowsHeight > view.height)
        offset = std::min(view.height - height + static_cast<float>(found) * rowHeight, 0.f);
    svFList->setContentOffset(engine::Point(0, offset));
    svFList->setDirection(view.height >= rowsHeight ? engine::kScrollViewDirectionNone
                                                    : engine::kScrollViewDirectionVertical);
    if (index > 0) setCurrSelect(found >= 0 ? found : 0);
}

// Moves the highlight from the old row to the new one, copies the texts from the row's own labels
// and redraws the board. A row index that is out of range or already selected leaves the board
// alone, so a drag in progress is not cleared by it.
void EmbattleLayer::setCurrSelect(int rowIndex) {
    engine::Node* container = rowContainer();
    engine::Node* row = rowIndex >= 0 ? nth(container, static_cast<size_t>(rowIndex)) : nullptr;
    if (row && rowIndex != selectedRow) {
        if (engine::Node* old = selectedRow >= 0 ? nth(container, static_cast<size_t>(selectedRow)) : nullptr) {
            if (engine::Node* mark = old->getChildByTag(1)) mark->setVisible(false);
            if (engine::Node* body = old->getChildByTag(0)) body->setScale(1.f);
        }
        if (engine::Node* mark = row->getChildByTag(1)) mark->setVisible(true);
        engine::Node* body = row->getChildByTag(0);
        if (body) body->setScale(1.1f);
        setText(ttfName, textOf(nth(body, 1)));
        setText(ttfLevel, textOf(nth(body, 3)));
        if (auto* des = dynamic_cast<engine::String*>(row->getUserObject())) setText(ttfDes, des->getCString());
        selectedRow = rowIndex;
        selectedId = row->getTag();
        updateCurrEmbattle();
    }
    // Outside the branch above, so calling with the current row is enough to refresh the button
    // after the active formation has changed.
    if (btnActive) {
        const bool active = selectedId >= 0 && selectedId == Player::getInstance()->activeEmbattleId;
        btnActive->setTitleForState(active ? "已激活" : "激活", engine::kControlStateNormal);
        btnActive->setEnabled(!active);
    }
}

// The value -1 means none. The touch methods test for values above 0, since hero ids and slot
// numbers both use 0 or less for nothing.
void EmbattleLayer::clearDrag() { stripHero = boardHero = sourceSlot = targetSlot = -1; }

// Brings the board in line with the model and ends whatever drag or wait was going on: the
// indicator, ghost, removal target and highlights go first, even if the formation is then not
// found. Figures already on the right slot are kept and moved back to it, which also undoes an
// unfinished drag.
void EmbattleLayer::updateCurrEmbattle() {
    hideLoading(0);
    clearDrag();
    if (sprOut) sprOut->setVisible(false);
    removeChildByTag(kGhostTag);
    for (int i = 1; i <= kSlots; ++i)
        if (engine::Button* s = slot(i)) s->setHighlighted(false);
    Embattle* formation = Player::getInstance()->getEmbattle(selectedId);
    if (!formation) return;
    setText(ttfForce, std::to_string(formation->power));
    if (formation->powerChange != 0) {
        const int change = formation->powerChange;
        FloatingTip::flyTip(this, powerChangeText(change), change > 0 ? kGreen : kRed, kTipSize);
        // Cleared once shown, so the next redraw of the same formation does not repeat the tip.
        formation->powerChange = 0;
    }
    // Old figures go first: after a swap the hero a later slot last showed has just been added for
    // an earlier slot, and removing it by tag then would take the new figure off the board.
    for (int i = 1; i <= kSlots && slot(i); ++i) {
        // If slots 1 and 2 show heroes 7 and 9 and the model now has 9 and 7, both figures are
        // removed here and the next loop adds both afresh.
        const int shown = heroOnSlot(i);
        if (shown && shown != formation->getWarrior(i - 1)) removeChildByTag(shown);
    }
    for (int i = 1; i <= kSlots; ++i) {
        engine::Button* s = slot(i);
        if (!s) break;
        const int index = i - 1;
        const int heroId = formation->getWarrior(index);
        const int shown = heroOnSlot(i);
        // An emptied slot loses its user object, so heroOnSlot gives 0, and is disabled, so
        // onTouchBegan starts no drag from it. It still counts as a drop target, because
        // onTouchMoved does not look at the enabled state.
        if (heroId == 0) {
            s->setUserObject(nullptr);
            s->setEnabled(false);
            continue;
        }
        engine::Node* figure = shown == heroId ? getChildByTag(heroId) : nullptr;
        if (!figure) {
            // A hero has one figure at most, found by its id as tag; a leftover with that tag
            // would make later lookups ambiguous.
            removeChildByTag(heroId);
            // index % 3 goes where the drag ghost passes kZScreen, so slots 1, 4 and 7 get 0 and
            // slots 3, 6 and 9 get 2.
            figure = JActor::addHeroStand(this, nullptr, heroId, index % 3, heroId);
        }
        s->setUserObject(engine::String::create(std::to_string(heroId)));
        s->setEnabled(true);
        if (figure) {
            figure->setPosition(NodeHelpers::getPositionToNode(s, this));
            figure->setVisible(true);
        }
    }
    refreshPlacedMarks();
}

// A hero counts as placed when this layer has a child tagged with its id, so this must run after
// the figures are updated. The ghost's tag is left out, since a dragged figure is not a placed
// one. Placed heroes' cells stop accepting touches, which keeps onTouchBegan from starting a
// second placement.
void EmbattleLayer::refreshPlacedMarks() {
    engine::Node* strip = stripContainer();
    if (!strip) return;
    for (engine::Node* cell : strip->getChildren()) {
        const bool placed = cell->getTag() != kGhostTag && getChildByTag(cell->getTag()) != nullptr;
        if (engine::Node* mark = nth(cell, 3)) mark->setVisible(placed);
        if (engine::Node* area = nth(cell, 0)) TouchSwitch::setAcceptTouch(area, !placed, false);
    }
}

void EmbattleLayer::showWarriorInfo(int heroId, const S_WarriorData* record) {
    if (!record) {
        TavernRequests::get()->sendWarriorInfo(heroId);
        return;
    }
    InfoTips::displayWarriorInfo(nodeInfo, heroId, record);
}

void EmbattleLayer::onActive(engine::Object*, unsigned) {
    if (selectedId >= 0) EmbattleRequests::get()->sendEmbattleActive(selectedId);
}

void EmbattleLayer::onFormation(engine::Object*, unsigned) {
    if (auto* tip = dynamic_cast<ProfRelationLayer*>(getChildByTag(kTagProfRelationLayer))) tip->slideIn(this);
}

// The reference keeps the layer alive until the method returns, as removeFromParent may drop the
// last other one. The parent is fetched before the removal, while the layer still has it.
void EmbattleLayer::onClose(engine::Object*, unsigned) {
    engine::Ref<EmbattleLayer> keep(this);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    removeFromParent();
    Player::getInstance()->clearEmbattle();
}

void EmbattleLayer::onLoadingTimeout(float elapsed) {
    // Answers hide the indicator with 0 and redraw on their own; only the time-out redraws here.
    if (elapsed <= 0) return;
    // A drop does not alter the model, so redrawing from it returns a dragged figure to its old
    // slot and removes the ghost.
    updateCurrEmbattle();
    FloatingTip::flyTip(this, "请检查网络，稍后再试", kRed, kTipSize);
}

// The indicator goes up before the request, so an answer handled inside send finds it in place and
// can hide it. In the opposite order it would stay up until the time-out.
void EmbattleLayer::sendWithIndicator(const std::function<void()>& send) {
    displayLoading(kRequestTimeout, true, engine::Point());
    send();
}

// Records what is under the finger and claims the touch even when no hero is hit, because choosing
// a list row is decided in onTouchEnded.
bool EmbattleLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    clearDrag();
    for (int i = 1; i <= kSlots; ++i) {
        engine::Button* s = slot(i);
        if (!s || !s->isEnabled() || !NodeHelpers::isTouchInside(s, touch, false)) continue;
        sourceSlot = i;
        boardHero = heroOnSlot(i);
        break;
    }
    // The strip's own area is tested first, since cells scrolled out of view still have positions
    // beyond its edges.
    if (svWList && NodeHelpers::isTouchInside(svWList, touch, false))
        if (engine::Node* strip = stripContainer())
            for (engine::Node* cell : strip->getChildren()) {
                engine::Node* area = nth(cell, 0);
                if (!area || !NodeHelpers::isTouchInside(area, touch, true)) continue;
                const int heroId = cell->getTag();
                const Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
                auto it = heroes.find(heroId);
                showWarriorInfo(heroId, it != heroes.end() && it->second ? &it->second->data : nullptr);
                // A placed hero's card is shown as well, but its cell accepts no touch, so it
                // cannot be dragged from here.
                if (area->isAcceptTouch()) stripHero = heroId;
                break;
            }
    return true;
}

void EmbattleLayer::onTouchMoved(engine::Touch* touch) {
    // The first move after a card has opened just closes it; the drag becomes visible with the
    // next move.
    if (nodeInfo && nodeInfo->isVisible()) {
        nodeInfo->setVisible(false);
        removeChildByTag(kGhostTag);
        return;
    }
    const engine::Point at = convertTouchToNodeSpace(touch);
    if (boardHero > 0) {
        if (engine::Node* figure = getChildByTag(boardHero)) figure->setPosition(at);
        if (sprOut) sprOut->setVisible(true);
    } else if (stripHero > 0) {
        engine::Node* ghost = getChildByTag(kGhostTag);
        // The ghost of an earlier drop stays until the reply redraws the board. The hero id kept
        // in its user data shows whether it belongs to this drag or has to be replaced.
        if (ghost && ghost->getUserData() != reinterpret_cast<void*>(static_cast<intptr_t>(stripHero))) {
            removeChildByTag(kGhostTag);
            ghost = nullptr;
        }
        if (!ghost) {
            ghost = JActor::addHeroStand(this, nullptr, stripHero, kZScreen, kGhostTag);
            if (ghost) ghost->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(stripHero)));
        }
        if (ghost) ghost->setPosition(at);
    } else {
        return;
    }
    // Worked out anew on each move, so leaving a slot also cancels it as target. A placed hero
    // over its own slot gets no target, and releasing it there puts it back instead of sending a
    // request.
    targetSlot = -1;
    for (int i = 1; i <= kSlots; ++i) {
        engine::Button* s = slot(i);
        if (!s) continue;
        if (NodeHelpers::isTouchInside(s, touch, false)) {
            s->setHighlighted(true);
            if (i != sourceSlot || stripHero > 0) targetSlot = i;
        } else {
            s->setHighlighted(false);
        }
    }
}

// Settles the touch in a fixed order: an open card is closed, then a strip hero is placed or
// dropped, then a list row is chosen if no hero was held, and last a placed hero is moved, taken
// off or put back. After a request the drag state stays until updateCurrEmbattle clears it.
void EmbattleLayer::onTouchEnded(engine::Touch* touch) {
    for (int i = 1; i <= kSlots; ++i)
        if (engine::Button* s = slot(i)) s->setHighlighted(false);
    if (nodeInfo && nodeInfo->isVisible()) {
        nodeInfo->setVisible(false);
        stripHero = -1;
        removeChildByTag(kGhostTag);
        return;
    }
    const int formation = selectedId;
    if (stripHero > 0) {
        // Copied to locals so that the request holds its own values, whatever later happens to the
        // drag members.
        const int hero = stripHero;
        const int target = targetSlot;
        if (target > 0) {
            sendWithIndicator([=] { EmbattleRequests::get()->sendEmbattleIn(formation, target, hero); });
        } else {
            removeChildByTag(kGhostTag);
            clearDrag();
        }
        return;
    }
    if (boardHero <= 0) {
        engine::Node* container = rowContainer();
        if (!container || !svFList || !NodeHelpers::isTouchInside(svFList, touch, false)) return;
        // The index is unsigned, so the test and the decrement are joined: i-- > 0 visits the last
        // child down to child 0 and stops without wrapping.
        for (size_t i = container->childrenCount(); i-- > 0;)
            if (NodeHelpers::isTouchInside(container->childAt(i), touch, false)) {
                setCurrSelect(static_cast<int>(i));
                return;
            }
        return;
    }
    const int hero = boardHero;
    const int source = sourceSlot;
    const int target = targetSlot;
    if (target > 0) {
        sendWithIndicator([=] { EmbattleRequests::get()->sendEmbattleMove(formation, hero, source, target); });
        return;
    }
    // The removal target becomes visible when a placed hero is first moved, so a plain tap on a
    // hero cannot take it off.
    if (sprOut && sprOut->isVisible() && NodeHelpers::isTouchInside(sprOut, touch, false)) {
        sendWithIndicator([=] { EmbattleRequests::get()->sendEmbattleOut(formation, hero, source); });
        return;
    }
    // Dropped on nothing useful: the figure returns to its slot without a request.
    if (engine::Node* figure = getChildByTag(hero))
        if (engine::Button* s = slot(source)) figure->setPosition(NodeHelpers::getPositionToNode(s, this));
    if (sprOut) sprOut->setVisible(false);
    clearDrag();
}
