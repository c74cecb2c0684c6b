/*
 * Shows a set of team formations as a row list beside a grid of nine cells, and turns drags
 * between cells into server requests. The stored map feeds setupView, which builds rows in
 * ascending id order; setCurrSelect copies a row's texts to the labels and calls
 * updateCurrEmbattle, which stands the heroes in the grid. A cell's user data and its figure's tag
 * both hold the member id, and that shared id lets the touch handlers find the figure to move.
 * Formations and selectedId need to be set before setupView runs, since it reads both. Dragging
 * and activating change no stored formation here; they only send requests.
 */
#include "System/Campaign/MFBEmbattle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Network/AppServerDungeon.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/JActor.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Embattle/ProfRelationLayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kDragMarkTag = 99;
constexpr float kNameHeight = 110.f;

using dungeon_panels::childOf;
using dungeon_panels::setText;

// Answers null for a null node or a child index out of range, so lookups can be nested, as in
// nth(nth(row, 0), 1), and checked once at the end.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && node->childrenCount() > i ? node->childAt(i) : nullptr;
}

}  // namespace

// Both classes are registered before the read so that the reader can make them by name. The result
// is null when the layout's root is not an MFBEmbattle.
MFBEmbattle* MFBEmbattle::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MFBEmbattle>("MFBEmbattle");
    engine::LoaderLibrary::shared()->registerLoader<ProfRelationLayer>("ProfRelationLayer");
    return dynamic_cast<MFBEmbattle*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<MFBEmbattle> kMembers[] = {
    MEMBERS(MFBEmbattle, nodeForm, ttfName, ttfLevel, ttfDes, svFList, btnActive, ttfForce)
};

}  // namespace

bool MFBEmbattle::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MFBEmbattle::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MFBEmbattle, onClose, onActive, onFormation)});
}

void MFBEmbattle::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MFBEmbattle");
    // Raised to order 50 so that the tip is drawn over children with a lower order when it slides
    // in.
    if (engine::Node* tip = getChildByTag(kTagProfRelationLayer)) reorderChild(tip, 50);
    setupView();
}

void MFBEmbattle::setEmbattle(const std::map<int32_t, Embattle>& embattles) { m_embattles = embattles; }

// The pointer leads into this panel's own map, so writes through it last, but setEmbattle replaces
// the map and a pointer must not be kept across that call.
Embattle* MFBEmbattle::getEmbattle(int embattleId) {
    auto it = m_embattles.find(embattleId);
    return it == m_embattles.end() ? nullptr : &it->second;
}

engine::Node* MFBEmbattle::rowContainer() const { return svFList ? svFList->getContainer() : nullptr; }

engine::Button* MFBEmbattle::cell(int index) const {
    return nodeForm ? dynamic_cast<engine::Button*>(nodeForm->getChildByTag(index)) : nullptr;
}

// The id is stored in the pointer value itself, not behind it, so nothing is owned or freed. A
// missing cell and a cell with null user data both read as 0.
int MFBEmbattle::memberAt(int index) const {
    engine::Button* c = cell(index);
    return c ? static_cast<int>(reinterpret_cast<intptr_t>(c->getUserData())) : 0;
}

// The handler is removed first, so repeated calls never leave it registered twice. It is added
// back only when the panel is not view-only.
void MFBEmbattle::setViewType(bool onlyView) {
    viewOnly = onlyView;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->removeHandler(this);
    if (btnActive) btnActive->setVisible(!viewOnly);
    if (!viewOnly) touches->addTargetedHandler(this, kTouchPriority, false);
}

void MFBEmbattle::setupView() {
    built = false;
    if (!svFList) return;
    const float rowHeight = PlatformServices::resourceRetina() ? 40.f : 80.f;
    const engine::Size view = svFList->getViewSize();
    engine::Node* container = engine::Node::create();
    const int count = static_cast<int>(m_embattles.size());
    const float rowsHeight = static_cast<float>(count) * rowHeight;
    // Never lower than the view, so a short list still hangs from the top: two rows of 80 in a
    // view of 300 give a height of 300 and rows at 220 and 140.
    const float height = std::max(rowsHeight, view.height);
    container->setContentSize(engine::Size(view.width, height));
    int found = -1;
    int index = 0;
    for (const auto& [id, embattle] : m_embattles) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) break;
        engine::Node* body = nth(row, 0);
        if (auto* picture = dynamic_cast<SpriteFrameHelpers*>(nth(body, 0)))
            picture->setDisplayFrame(embattle.resource.c_str(), embattle.plist.c_str(), false);
        setText(nth(body, 1), embattle.name);
        setText(nth(body, 3), std::to_string(embattle.level));
        if (engine::Node* mark = nth(row, 1)) mark->setVisible(false);
        // The description travels with the row, so setCurrSelect can show it without looking the
        // formation up again.
        row->setUserObject(engine::String::create(embattle.des));
        row->setTag(id);
        row->setPosition(0, height - static_cast<float>(index + 1) * rowHeight);
        container->addChild(row);
        if (id == selectedId) found = index;
        ++index;
    }
    svFList->setContainer(container);
    // The old rows went with the old container. Without this reset, setCurrSelect would skip an
    // index equal to the previous one and leave the new row unmarked.
    selectedRow = -1;
    float offset = view.height - height;  // the top shown
    if (found >= 0) {
        setCurrSelect(found);
        // Scrolls the selected row to the top of the view, stopping at the list's end. With five
        // rows of 80 in a view of 300 the top is at -100; row 1 gives -20, and row 2 would give 60
        // and is held at 0.
        if (rowsHeight > view.height) offset = std::min(view.height - height + static_cast<float>(found) * rowHeight, 0.f);
    } else if (index > 0) {
        setCurrSelect(0);
    }
    svFList->setContentOffset(engine::Point(0, offset));
    svFList->setDirection(view.height >= rowsHeight ? engine::kScrollViewDirectionNone
                                                    : engine::kScrollViewDirectionVertical);
    built = true;
}

// Rows are addressed by child index, which matches the order setupView added them in. Choosing the
// row already selected changes neither the texts nor the grid.
void MFBEmbattle::setCurrSelect(int rowIndex) {
    engine::Node* container = rowContainer();
    engine::Node* row = nth(container, static_cast<size_t>(std::max(rowIndex, 0)));
    if (row && rowIndex != selectedRow) {
        if (engine::Node* old = selectedRow >= 0 ? nth(container, static_cast<size_t>(selectedRow)) : nullptr) {
            if (engine::Node* mark = nth(old, 1)) mark->setVisible(false);
            if (engine::Node* body = nth(old, 0)) body->setScale(1.f);
        }
        if (engine::Node* mark = nth(row, 1)) mark->setVisible(true);
        engine::Node* body = nth(row, 0);
        if (body) body->setScale(1.1f);
        if (auto* name = dynamic_cast<engine::TextLabel*>(nth(body, 1))) setText(ttfName, name->getString());
        if (auto* level = dynamic_cast<engine::TextLabel*>(nth(body, 3))) setText(ttfLevel, level->getString());
        if (auto* des = dynamic_cast<engine::String*>(row->getUserObject())) setText(ttfDes, des->getCString());
        selectedRow = rowIndex;
        selectedId = row->getTag();
        updateCurrEmbattle();
    }
    // Runs even when the row did not change, so calling again with the same row after activeId
    // changes brings the button up to date.
    if (btnActive) {
        const bool active = selectedId == activeId;
        btnActive->setTitleForState(active ? "已激活" : "激活", engine::kControlStateNormal);
        btnActive->setEnabled(!active);
    }
}

void MFBEmbattle::updateCurrEmbattle() {
    dragMember = dragSource = dragTarget = -1;
    removeChildByTag(kDragMarkTag);
    Embattle* embattle = getEmbattle(selectedId);
    if (!embattle) return;
    setText(ttfForce, std::to_string(embattle->power));
    if (embattle->powerChange != 0) {
        const int change = embattle->powerChange;
        FloatingTip::flyTip(this, powerChangeText(change), change > 0 ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 0, 0}, 20.f);
        // Cleared in the stored formation, so the change is announced once and not at every later
        // redraw.
        embattle->powerChange = 0;
    }
    for (int i = 1; i <= kCells; ++i) {
        engine::Button* c = cell(i);
        if (!c) continue;
        // Cells are tagged 1 to 9 while seats count from 0: cell 5 reads seat 4, and seat % 3 then
        // passes 1 to addHeroStand.
        const size_t seat = static_cast<size_t>(i - 1);
        const int heroId = embattle->seats[seat];
        const int held = memberAt(i);
        if (heroId == 0) {
            if (held) removeChildByTag(held);
            c->setUserData(nullptr);
            c->setEnabled(false);
            continue;
        }
        const S_EmbattleMember& member = embattle->members[seat];
        if (held) removeChildByTag(held);
        removeChildByTag(member.id);
        engine::Sprite* figure = JActor::addHeroStand(this, nullptr, heroId, static_cast<int>(seat % 3), member.id);
        if (figure) {
            engine::TextLabel* name = engine::TextLabel::create(member.name, "Helvetica", 10.f);
            name->setPosition(figure->getContentSize().width / 2, kNameHeight);
            figure->addChild(name);
            figure->setPosition(NodeHelpers::getPositionToNode(c, this));
            figure->setVisible(true);
        }
        c->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(member.id)));
        c->setEnabled(true);
    }
}

void MFBEmbattle::onFormation(engine::Object*, unsigned) {
    if (auto* tip = dynamic_cast<ProfRelationLayer*>(getChildByTag(kTagProfRelationLayer))) tip->slideIn(this);
}

// activeId stays as it is here, so the button keeps its title until the id is changed and
// setCurrSelect runs again.
void MFBEmbattle::onActive(engine::Object*, unsigned) { DungeonRequests::get()->sendMFBActiveEmbattle(selectedId); }

void MFBEmbattle::onClose(engine::Object*, unsigned) {
    // Holds the panel alive to the end of the method, since removing the handler and leaving the
    // parent may drop the last other references. The parent is also read before removeFromParent,
    // which clears it.
    engine::Ref<MFBEmbattle> keep(this);
    if (!viewOnly) engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (engine::Node* lobby = getParent()) TouchSwitch::setAcceptTouch(lobby, true, true);
    removeFromParent();
}

// The redraw ends a drag still waiting for its answer and puts the figure back by the stored
// formation. The network tip appears only for a positive elapsed time; zero redraws silently.
void MFBEmbattle::onLoadingTimeout(float elapsed) {
    updateCurrEmbattle();
    if (elapsed > 0) FloatingTip::flyTip(this, "请检查网络，稍后再试", engine::Color3B{255, 0, 0}, 20.f);
}

// Empty cells are disabled and so cannot start a drag. The touch is claimed even when no cell is
// hit, because onTouchEnded needs it to pick a row from the list.
bool MFBEmbattle::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    dragMember = dragSource = dragTarget = -1;
    for (int i = 1; i <= kCells; ++i) {
        engine::Button* c = cell(i);
        if (!c || !c->isEnabled() || !NodeHelpers::isTouchInside(c, touch, false)) continue;
        dragSource = i;
        dragMember = memberAt(i);
        break;
    }
    return true;
}

void MFBEmbattle::onTouchMoved(engine::Touch* touch) {
    if (dragMember < 0) return;
    if (engine::Node* figure = getChildByTag(dragMember)) figure->setPosition(convertTouchToNodeSpace(touch));
    // Worked out afresh at each move, so leaving a cell forgets it as target. The source cell
    // lights up too but never becomes the target.
    dragTarget = -1;
    for (int i = 1; i <= kCells; ++i) {
        engine::Button* c = cell(i);
        if (!c) continue;
        if (NodeHelpers::isTouchInside(c, touch, false)) {
            c->setHighlighted(true);
            if (i != dragSource) dragTarget = i;
        } else {
            c->setHighlighted(false);
        }
    }
}

void MFBEmbattle::onTouchEnded(engine::Touch* touch) {
    if (dragMember >= 0) {
        for (int i = 1; i <= kCells; ++i)
            if (engine::Button* c = cell(i)) c->setHighlighted(false);
        // Released outside the grid or over its own cell, the figure returns to where it started
        // and nothing is sent.
        if (dragTarget < 0) {
            if (engine::Node* figure = getChildByTag(dragMember))
                if (engine::Button* source = cell(dragSource))
                    figure->setPosition(NodeHelpers::getPositionToNode(source, this));
            dragMember = dragSource = dragTarget = -1;
            return;
        }
        // The figure stays where it was dropped and the drag fields keep their values until
        // updateCurrEmbattle or the next touch resets them.
        DungeonRequests::get()->sendMFBEmbattle(selectedId, dragSource, dragTarget, dragMember);
        return;
    }
    engine::Node* container = rowContainer();
    // Rows scrolled out of sight still have a position on the layer, so the touch must lie inside
    // the visible list before any row is tested.
    if (!container || !svFList || !NodeHelpers::isTouchInside(svFList, touch, false)) return;
    for (size_t i = container->childrenCount(); i-- > 0;)
        if (NodeHelpers::isTouchInside(container->childAt(i), touch, false)) {
            setCurrSelect(static_cast<int>(i));
            return;
        }
}

MFBEmbattle* MFBEmbattle::create() { return engine::createAutoreleased<MFBEmbattle>(); }
