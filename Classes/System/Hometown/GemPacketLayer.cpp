/*
 * Shows the gem bag as a scrolling grid and turns taps into actions on its gems. The first tap on
 * a cell selects it and starts a short wait, after which the tooltip opens; a second tap on the
 * same cell within the wait cancels the tooltip and acts at once. In set mode that action requests
 * setting the gem into the chosen piece, otherwise it hands the gem to the workshop for composing.
 * The hero must be given before the piece, because a new hero clears the piece.
 */
#include "System/Hometown/GemPacketLayer.h"

#include <algorithm>

#include "Config/ItemTables.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerUpgrades.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TapRule.h"
#include "System/Hometown/GemLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
bool visible(engine::Node* node) { return node && node->isVisible(); }
// A gem of the bag slot that the gem table knows, else null.
GemItem* knownGem(int cell) {
    GemItem* g = Player::getInstance()->getGemItemAtIndex(cell);
    ConfigGem* table = ConfigGem::getInstance();
    return g && table && table->getGemItem(g->id) ? g : nullptr;
}
}  // namespace

GemPacketLayer::~GemPacketLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GemPacketLayer::members() {
    return {{"svList", &svList},           {"btnSet", &btnSet},     {"btnRemove", &btnRemove},
            {"nodeCompare", &nodeCompare}, {"nodeItem", &nodeItem}, {"sprPIcon", &sprPIcon},
            {"ttfCostGold", &ttfCostGold}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GemPacketLayer::selectors() {
    return {{"onSet", [this] { onSet(); }}, {"onRemove", [this] { onRemove(); }}};
}

void GemPacketLayer::setUp() {
    buildGrid();
    // This child follows setMode, which starts false; switchPanel shows and hides it from then on.
    show(nthChild(this, 2), false);
    show(nodeCompare, false);
    setTouchEnabled(true);
}

void GemPacketLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 1, false);
}

engine::Node* GemPacketLayer::workshop() { return getParent(); }

engine::Node* GemPacketLayer::cell(int index) {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* c = view ? view->getContainer() : nullptr;
    // An index outside 0 to 89 gives null, which the helpers above accept, so callers may pass the
    // initial currentCell of -1.
    return c && index >= 0 && index < kCells ? c->getChildByTag(index) : nullptr;
}

void GemPacketLayer::buildGrid() {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    if (!view) return;
    engine::Node* container = engine::Node::create();
    container->setContentSize({view->getViewSize().width, kContentHeight});
    for (int k = 0; k < kCells; ++k) {
        engine::Node* c = engine::LayoutReader::read("option-item.ccbi", this);
        if (!c) break;
        const int row = k / kPerRow, column = k % kPerRow;
        // Rows are laid from the top down: cell 0 sits at (0, 1120) and cell 89, in row 14 and
        // column 5, at (400, 0). The 15 rows of 80 fill the content height of 1200 exactly, so the
        // cell count, row length, pitch and height must change together.
        c->setPosition(column * kPitch, kContentHeight - (row + 1) * kPitch);
        // Child 0 stays visible because onTouchEnded tests taps against it; the rest waits for
        // drawCell or the selection mark.
        for (size_t i = 1; i < c->getChildren().size(); ++i) show(nthChild(c, i), false);
        if (auto* name = dynamic_cast<engine::TextLabel*>(nthChild(c, 7))) {
            name->setFontSize(10);
            name->setPositionY(name->getPositionY() + 7);
        }
        // The tag is the bag index, which is how cell() finds the node again.
        container->addChild(c, 0, k);
    }
    view->setContainer(container);
    view->setContainerSize(container->getContentSize());
    placeTop();
}

void GemPacketLayer::placeTop() {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    if (!view) return;
    const float viewHeight = view->getViewSize().height;
    // The offset that brings the first row into view: a view 400 high gives 400 - 1200 = -800.
    view->setContentOffset({0, viewHeight - kContentHeight});
    view->setTouchEnabled(kContentHeight > viewHeight);
}

void GemPacketLayer::drawCell(engine::Node* c, int index) {
    if (!c) return;
    GemItem* gem = knownGem(index);
    ConfigGem* table = ConfigGem::getInstance();
    GemItem* row = gem && table ? table->getGemItem(gem->id) : nullptr;
    if (row) {
        setText(nthChild(c, 3), panelText("%i", gem->count));
        setText(nthChild(c, 7), row->name);
        setFrame(nthChild(c, 1), row->icon, row->plist);
    }
    // Icon, count and name are hidden together for an empty slot or a gem the table does not know,
    // so nothing of the former gem remains.
    show(nthChild(c, 1), row != nullptr);
    show(nthChild(c, 3), row != nullptr);
    show(nthChild(c, 7), row != nullptr);
}

void GemPacketLayer::updatePackage() {
    for (int k = kCells - 1; k >= 0; --k) drawCell(cell(k), k);
    // drawCell leaves the selection mark (child 2) alone, so it is put back here for the selected
    // cell.
    if (currentCell >= 0) show(nthChild(cell(currentCell), 2), true);
}

void GemPacketLayer::updatePackage(int index) {
    engine::Node* c = cell(index);
    drawCell(c, index);
    if (!knownGem(index)) show(nthChild(c, 4), false);
}

void GemPacketLayer::setCurrGridIndex(int index) {
    if (index < 0 || index >= kCells) {
        GAME_ASSERT(index >= 0 && index < kCells);
        return;
    }
    // The old mark goes off before the new one comes on, so selecting the same cell again leaves
    // it marked.
    show(nthChild(cell(currentCell), 2), false);
    currentCell = index;
    show(nthChild(cell(index), 2), true);
}

void GemPacketLayer::setCurrWarrior(int id) {
    heroId = id;
    // The piece was chosen on the former hero; with part at 0, onSet and onRemove refuse until a
    // piece is picked again.
    part = 0;
}

void GemPacketLayer::setCurrEqPart(int p) {
    Warrior* w = Player::getInstance()->getCurrWarriorWithID(heroId);
    const Equipment* piece = w ? w->getCurrEquipmentWithPart(p) : nullptr;
    // A slot in which the hero wears nothing gives 0, the value for no piece chosen.
    part = piece ? piece->part : 0;
}

void GemPacketLayer::updateGemPackData() {
    GemItem* gem = Player::getInstance()->getGemItemAtIndex(currentCell);
    // With more than one gem left the count is lowered locally, for example from 3 to 2, and just
    // that cell is redrawn. The last gem would empty the slot, so the whole bag is requested
    // instead.
    if (gem && gem->count > 1) {
        gem->count -= 1;
        updatePackage(currentCell);
        return;
    }
    HomeRequests::get()->sendGetGemPack();
}

void GemPacketLayer::switchPanel() {
    setMode = !setMode;
    show(nthChild(this, 2), setMode);
    if (auto* view = dynamic_cast<engine::ScrollView*>(svList)) {
        // Entering set mode makes the view 100 lower in height and moves it up by 100, which keeps
        // its top edge in place if it is anchored at the bottom; leaving reverses both, so paired
        // calls restore the layout.
        const float shift = setMode ? kSetModeShift : -kSetModeShift;
        const engine::Size size = view->getViewSize();
        view->setViewSize({size.width, size.height - shift});
        view->setPositionY(view->getPositionY() + shift);
    }
    // The offset depends on the view height, so it is computed again after the resize. This also
    // scrolls the bag back to its top.
    placeTop();
}

void GemPacketLayer::onSet() {
    GemItem* gem = knownGem(currentCell);
    if (!gem) {
        FloatingTip::flyTip(this, "请选择要镶嵌的宝石", 18);
        return;
    }
    if (part == 0) {
        FloatingTip::flyTip(this, "请选择要镶嵌的宝石的装备", 18);
        return;
    }
    // A double tap in set mode calls onSet without going through the button, so the button's state
    // has to be checked here.
    if (!isEnabled(btnSet)) return;
    UpgradesRequests::get()->sendSettingGem(gem->id, heroId, part);
}

void GemPacketLayer::onRemove() {
    if (part == 0) {
        FloatingTip::flyTip(this, "请选择装备", 20);
        return;
    }
    if (!isEnabled(btnRemove)) return;
    UpgradesRequests::get()->sendRemoveGem(heroId, part);
}

void GemPacketLayer::showTooltip(float) {
    // The wait is over even if the cell holds no gem, so the next tap counts as a first one.
    doubleTapPending = false;
    GemItem* gem = knownGem(windowCell);
    ConfigGem* table = ConfigGem::getInstance();
    GemItem* row = gem && table ? table->getGemItem(gem->id) : nullptr;
    show(nodeCompare, row != nullptr);
    if (!row || !nodeItem) return;
    setText(nodeItem->getChildByTag(0), row->name);
    setFrame(nodeItem->getChildByTag(1), row->icon, row->plist);
    setText(nodeItem->getChildByTag(2), row->lv);
    setText(nodeItem->getChildByTag(4), row->des);
    GemItem* next = table->getGemItem(row->toid);
    engine::Node* nextLabel = nodeItem->getChildByTag(3);
    // The label for the next kind joins its name and level; it is hidden when toid leads to no
    // gem.
    if (next) setText(nextLabel, next->name + next->lv);
    show(nextLabel, next != nullptr);
}

bool GemPacketLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void GemPacketLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (visible(nodeCompare)) show(nodeCompare, false);
    if (!svList || !NodeHelpers::isTouchInside(svList, touch, false)) return;
    int hit = -1;
    for (int k = kCells - 1; k >= 0; --k)
        if (NodeHelpers::isTouchInside(nthChild(cell(k), 0), touch, false)) {
            hit = k;
            break;
        }
    if (hit < 0) return;
    // Read before the state is reset below. A tap on another cell during the wait is a first tap
    // for that cell, and the pending tooltip is dropped.
    const bool second = doubleTapPending && windowCell == hit;
    unschedule(&GemPacketLayer::showTooltip);
    doubleTapPending = false;
    auto* gemLayer = dynamic_cast<GemLayer*>(workshop());
    if (!second) {
        GemItem* gem = knownGem(hit);
        // An empty cell gets marked in the bag but leaves the workshop's cell unchanged.
        if (gem && gemLayer) gemLayer->setCurrGridIndex(hit);
        setCurrGridIndex(hit);
        windowCell = hit;
        doubleTapPending = true;
        scheduleOnce(&GemPacketLayer::showTooltip, kDoubleTapSeconds);
        return;
    }
    if (setMode) {
        show(nthChild(cell(hit), 2), true);
        onSet();
        return;
    }
    GemItem* gem = knownGem(hit);
    if (!gem || !gemLayer) return;
    gemLayer->setSelecetedGemId(gem->id);
    gemLayer->resetGemsRound();
    // The count is capped at the four gems one compose takes: 9 is passed as 4, while 3 stays 3
    // and makes prepareGems refuse.
    gemLayer->prepareGems(gem->id, std::min(gem->count, 4));
}
