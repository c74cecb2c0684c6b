/*
 * Draws the player's items as a scrolling grid and turns taps and buttons into requests to the
 * server. A slot number is at once the cell's child position, its tag and the index into the
 * player's package, and currGridIndex carries the selection from a tap to the request. buildGrid
 * only creates the cells; updatePackage fills them from Player, so it has to run after the items
 * change. Two buttons are shared between actions and keep their current meaning in their tag.
 * Pop-ups switch the screen's touches off on opening, and their confirm and cancel handlers switch
 * them back on.
 */
#include "System/Package/PackageLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Network/AppServerPackage.h"
#include "Network/AppServerWarrior.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Package/CountBox.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace {

constexpr engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 20.f;
constexpr int kSocketHolder = 9;  // the hole-count label of an equipment tooltip

// Gives null for a null node or a position past the last child, so lookups can be chained without
// a test at each step.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && node->childrenCount() > i ? node->childAt(i) : nullptr;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

bool shown(const engine::Node* node) { return node && node->isVisible(); }

// Keeps a value from the item data inside the frame and colour tables: -3 reads entry 0, and
// anything too large reads the last entry.
size_t qualityIndex(int32_t value) {
    return static_cast<size_t>(std::clamp<int32_t>(value, 0, kQualityCount - 1));
}

// Categories whose use request goes out without asking for a number, even when the stack holds
// several.
bool usedAtOnce(int32_t category) {
    return category == 7 || category == 8 || category == 10 || category == 15 || category == 16;
}

int currentHero() { return Player::getInstance()->currentHeroId; }

}  // namespace

PackageLayer* PackageLayer::create() { return engine::createAutoreleased<PackageLayer>(); }

PackageLayer::~PackageLayer() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // Balances the retain made in showCountPanel when the box was first created.
    if (m_countBox) m_countBox->release();
}

std::vector<BuildingPanel::Member> PackageLayer::members() {
    return {{"svList", &svList},         {"ttfCurrCapacity", &ttfCurrCapacity}, {"ttfCapacity", &ttfCapacity},
            {"btnUse", &btnUse},         {"btnSale", &btnSale},                 {"btnConfirm", &btnConfirm},
            {"nodeAdd", &nodeAdd},       {"ttfCostGold", &ttfCostGold},         {"nodeSaleTip", &nodeSaleTip},
            {"nodeUseTip", &nodeUseTip}, {"nodeCompare", &nodeCompare},         {"nodePackItem", &nodePackItem},
            {"nodeMyItem", &nodeMyItem}, {"nodeItem", &nodeItem},               {"sprPIcon", &sprPIcon}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> PackageLayer::selectors() {
    return {{"onUse", [this] { onUse(); }},
            {"onSale", [this] { onSale(); }},
            {"onSaleConfirm", [this] { onSaleConfirm(); }},
            {"onSaleCancel", [this] { onSaleCancel(); }},
            {"onAdd", [this] { onAdd(); }},
            {"onAddConfirm", [this] { onAddConfirm(); }},
            {"onAddCancel", [this] { onAddCancel(); }},
            {"onConfirm", [this] { onConfirm(); }},
            {"onCancel", [this] { onCancel(); }},
            {"onQuickEquip", [this] { onQuickEquip(); }},
            {"onReform", [this] { onReform(); }}};
}

void PackageLayer::setUp() { buildGrid(); }

int PackageLayer::columnsFor(int deviceType) {
    if (deviceType >= 11 && deviceType <= 14) return 7;
    if (deviceType >= 15 && deviceType <= 17) return 6;
    return 5;
}

// svList is bound as a plain node, so the cast decides whether there is a grid. Without a scroll
// view this is null, and cell() is then null for every slot.
engine::Node* PackageLayer::gridContainer() const {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    return view ? view->getContainer() : nullptr;
}

engine::Node* PackageLayer::cell(int slot) const {
    engine::Node* grid = gridContainer();
    // The sign is tested before the cast: -1, the deselected state, would otherwise become a huge
    // size_t.
    return slot >= 0 ? nth(grid, static_cast<size_t>(slot)) : nullptr;
}

// The body view is a sibling under the same parent, found by tag at each call and not stored, so
// null has to be expected.
WarriorInfo* PackageLayer::body() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<WarriorInfo*>(parent->getChildByTag(kTagWarriorInfo)) : nullptr;
}

// Pop-ups switch touches on the parent so that the siblings of this tab are covered too; without a
// parent the tab stands in for it.
engine::Node* PackageLayer::screen() const {
    engine::Node* parent = getParent();
    return parent ? parent : const_cast<PackageLayer*>(this);
}

ItemBase* PackageLayer::selectedItem() const { return Player::getInstance()->getItemAtIndex(currGridIndex); }

void PackageLayer::buildGrid() {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    if (!view) return;
    int capacity = Player::getInstance()->packageCapacity;
    // The capacity of an expansion reply is an int32: the grid is bounded by what the package list
    // can address, and a negative one builds nothing.
    if (capacity > kMaxCells || capacity < 0) {
        engine::log("package: capacity %d out of range, grid of %d", capacity, capacity < 0 ? 0 : kMaxCells);
        capacity = capacity < 0 ? 0 : kMaxCells;
    }
    const int columns = columnsFor(PlatformServices::deviceType());
    const float size = PlatformServices::resourceRetina() ? kCellSize / 2 : kCellSize;
    // Rounded up so that a partly filled last row gets its height: 23 slots in 5 columns make 4 +
    // 1 = 5 rows.
    const int rows = capacity / columns + (capacity % columns ? 1 : 0);
    const engine::Size viewSize = view->getViewSize();
    const float height = static_cast<float>(rows) * size;
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(viewSize.width, height));
    for (int slot = 0; slot < capacity; ++slot) {
        engine::Node* c = engine::LayoutReader::read(kCellFile, this);
        // Stopping at the first cell that cannot be loaded keeps child positions equal to slot
        // numbers. cellCount is taken from the container afterwards, so it counts the cells that
        // exist and not the capacity.
        if (!c) break;
        c->setTag(slot);
        // Positions count from the bottom, so the first row sits highest. With 5 columns of size
        // 80, slot 7 is column 2 of row 1: x = 160, y = height - 160.
        c->setPosition(static_cast<float>(slot % columns) * size, height - static_cast<float>(slot / columns + 1) * size);
        for (size_t label : {size_t(kCount), size_t(kCategory), size_t(kLevel)})
            if (auto* text = dynamic_cast<LabelEffects*>(nth(c, label))) text->setBorder(true);
        container->addChild(c);
    }
    cellCount = static_cast<int>(container->childrenCount());
    view->setContainer(container);
    // Lines up the top of the grid with the top of the view: a view 400 high over a grid 800 high
    // needs an offset of -400.
    view->setContentOffset(engine::Point(0, viewSize.height - height));
    view->setDirection(height <= viewSize.height ? engine::kScrollViewDirectionNone : engine::kScrollViewDirectionVertical);
    // The old index belonged to the replaced cells, so it is dropped before slot 0 is selected.
    currGridIndex = -1;
    setCurrGridIndex(0);
    writeCounters();
    Player::getInstance()->checkForTutorial(this, {282, 0});
}

void PackageLayer::writeCounters() {
    Player* player = Player::getInstance();
    setNumber(ttfCurrCapacity, player->currPackageCapacity());
    setNumber(ttfCapacity, player->packageCapacity);
}

// Hides all the item parts first and then shows those that apply, so an emptied slot ends blank
// and a reused one keeps nothing of its former item. The selection frame is left to
// setCurrGridIndex.
void PackageLayer::drawCell(int slot) {
    engine::Node* c = cell(slot);
    if (!c || c->childrenCount() <= kSocket) return;
    for (size_t i : {size_t(kIcon), size_t(kQuality), size_t(kCount), size_t(kCategory), size_t(kLevel), size_t(kSocket)})
        show(nth(c, i), false);
    const ItemBase* item = Player::getInstance()->getItemAtIndex(slot);
    if (!item) return;
    if (item->category != 0) {
        if (auto* frame = dynamic_cast<SpriteFrameHelpers*>(nth(c, kQuality))) {
            frame->setDisplayFrame(kQualityFrames[qualityIndex(item->color)], "current02.plist", true);
            frame->setVisible(true);
        }
    }
    // The marker is tinted by the item's quality, while the frame above is chosen by its color;
    // the two fields are independent.
    if (item->category == 7 || item->category == 8) {
        if (engine::Node* marker = nth(c, kCategory)) {
            marker->setColor(kQualityColors[qualityIndex(item->quality)]);
            marker->setVisible(true);
        }
    }
    if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(nth(c, kIcon))) {
        icon->setDisplayFrame(item->icon.c_str(), item->plist.c_str(), false);
        icon->setVisible(true);
    }
    // A single item shows no number; a stack of 2 or more does.
    if (item->count > 1) {
        setNumber(nth(c, kCount), item->count);
        show(nth(c, kCount), true);
    }
    if (const auto* piece = dynamic_cast<const Equipment*>(item)) {
        if (piece->strengthenLevel > 0) {
            setNumber(nth(c, kLevel), piece->strengthenLevel);
            show(nth(c, kLevel), true);
        }
        if (piece->gemCount > 0) {
            if (auto* socket = dynamic_cast<SpriteFrameHelpers*>(nth(c, kSocket))) {
                // The gem count is part of the frame name: 3 gems give "ico-mosaic-3.png".
                socket->setDisplayFrame(panelText("ico-mosaic-%d.png", piece->gemCount).c_str(), "mosaic-lv.plist", true);
                socket->setVisible(true);
            }
        }
    }
}

void PackageLayer::updatePackage() {
    for (int slot = cellCount - 1; slot >= 0; --slot) drawCell(slot);
    writeCounters();
    // Selecting the same slot again refreshes the buttons, since the item in it may have changed
    // or gone.
    setCurrGridIndex(currGridIndex);
}

void PackageLayer::updatePackage(int slot) {
    drawCell(slot);
    writeCounters();
    setCurrGridIndex(currGridIndex);
}

// Moves the frame from the old cell to the new one and sets the buttons for the item found there.
// An index without a cell is still stored, but selling is disabled.
void PackageLayer::setCurrGridIndex(int index) {
    if (engine::Node* old = cell(currGridIndex)) show(nth(old, kFrame), false);
    currGridIndex = index;
    engine::Node* c = cell(index);
    if (!c) {
        setEnabled(btnSale, false);
        return;
    }
    show(nth(c, kFrame), true);
    // The package and the body share one selection on screen: choosing a cell removes the
    // highlight from the chosen body part and hides its details.
    if (WarriorInfo* b = body(); b && b->selectedSlot >= Warrior::kFirstPart) {
        if (engine::Node* slot = b->getChildByTag(b->selectedSlot)) show(nth(slot, kFrame), false);
        show(b->nodeEquiInfo, false);
    }
    // Takes btnUse out of take-off mode. With the old tag left in place, onUse would act on the
    // body part and not on this cell.
    if (btnUse) btnUse->setTag(-1);
    if (const ItemBase* item = selectedItem()) {
        setEnabled(btnUse, true);
        setEnabled(btnSale, true);
        setTitle(btnUse, item->category == kItemTypeEquipment ? "装备" : "使用");
    } else {
        setTitle(btnUse, "使用");
        setEnabled(btnUse, false);
        setEnabled(btnSale, false);
    }
}

void PackageLayer::displayCompare(int slot) {
    // All three tips are hidden before one is filled, so switching from equipment to another item
    // leaves no old tip beside the new one. An empty slot then returns without opening the panel.
    for (engine::Node* tip : {nodePackItem, nodeMyItem, nodeItem}) show(tip, false);
    const ItemBase* item = Player::getInstance()->getItemAtIndex(slot);
    if (!item) return;
    if (const auto* piece = dynamic_cast<const Equipment*>(item)) {
        InfoTips::showEquiInfo(nodePackItem, piece, sprPIcon,
                               nodePackItem ? nodePackItem->getChildByTag(kSocketHolder) : nullptr);
        // The map is held in a local so that find and end refer to the same object.
        Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
        auto it = heroes.find(currentHero());
        // Null when the current hero is not in the map or wears nothing on that part; the
        // comparison tip then stays hidden.
        const Equipment* worn = it != heroes.end() && it->second ? it->second->getCurrEquipmentWithPart(piece->part) : nullptr;
        if (worn)
            InfoTips::showEquiInfo(nodeMyItem, worn, nullptr, nodeMyItem ? nodeMyItem->getChildByTag(kSocketHolder) : nullptr);
    } else {
        InfoTips::showItemInfo(nodeItem, item->itemId);
    }
    show(nodeCompare, true);
}

// Runs when no second tap arrived in time: the tap counts as single and opens the compare panel
// for the selected slot.
void PackageLayer::compareTimer(float) {
    doubleTapWindow = false;
    displayCompare(currGridIndex);
}

void PackageLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

bool PackageLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void PackageLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (!svList || !NodeHelpers::isTouchInside(svList, touch, false)) return;
    if (shown(nodeCompare)) {
        show(nodeCompare, false);
        // A tap that closes the compare panel also ends the window, so it is handled below as a
        // first tap.
        doubleTapWindow = false;
    }
    for (int slot = cellCount - 1; slot >= 0; --slot) {
        engine::Node* area = nth(cell(slot), kTouch);
        if (!area || !NodeHelpers::isTouchInside(area, touch, false)) continue;
        if (doubleTapWindow && slot == currGridIndex) {
            doubleTapWindow = false;
            // Without this the pending timer would still open the compare panel after the item was
            // used.
            unschedule(&PackageLayer::compareTimer);
            show(nth(cell(slot), kFrame), true);
            onUse();
            return;
        }
        setCurrGridIndex(slot);
        doubleTapWindow = true;
        unschedule(&PackageLayer::compareTimer);
        scheduleOnce(&PackageLayer::compareTimer, kDoubleTapSeconds);
        return;
    }
}

// Serves the button and the double tap. A double tap on an empty cell ends at the first test,
// because setCurrGridIndex disabled the button when it selected that cell.
void PackageLayer::onUse() {
    if (!isEnabled(btnUse)) return;
    doubleTapWindow = false;
    if (btnUse && btnUse->getTag() == WarriorInfo::kTakeOffTag) {
        // The body's selected part: take its piece off.
        WarriorInfo* b = body();
        Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
        auto it = b ? heroes.find(b->heroId) : heroes.end();
        // The piece is looked up again at the press, so a part that has become empty sends
        // nothing.
        const Equipment* piece = it != heroes.end() && it->second ? it->second->getCurrEquipmentWithPart(b->selectedSlot) : nullptr;
        if (piece) WarriorRequests::get()->sendTakeEquiment(b->heroId, piece->part, piece->itemId);
        return;
    }
    const ItemBase* item = selectedItem();
    if (!item) return;
    // A stack of 5 in category 7 goes out as a single request, and so does a lone item of another
    // category; a stack of 5 in category 3 opens the count panel.
    if (usedAtOnce(item->category) || item->count <= 1) {
        PackageRequests::get()->sendUseItem(currGridIndex, item->itemId, currentHero());
        return;
    }
    showCountPanel(*item);
}

void PackageLayer::showCountPanel(const ItemBase& item) {
    if (!nodeUseTip || nodeUseTip->isVisible()) return;
    // The order matters: the screen is switched off as a whole and then the pop-up back on.
    // Reversed, the pop-up inside it would be switched off as well.
    switchTouches(screen(), false);
    TouchSwitch::setAcceptTouch(nodeUseTip, true, true);
    if (!m_countBox) {
        m_countBox = countbox::create(nodeUseTip, kCountLength);
        // The box is created once and used again at later openings; the retain keeps the pointer
        // valid until the destructor releases it.
        if (m_countBox) m_countBox->retain();
    }
    if (m_countBox) {
        m_countBox->setEnabled(true);
        m_countBox->setVisible(true);
        // Starts with the whole stack, so confirming a stack of 12 without typing asks to use 12.
        m_countBox->setText(panelText("%i", item.count));
    }
    nodeUseTip->setVisible(true);
}

void PackageLayer::onConfirm() {
    const ItemBase* item = selectedItem();
    // A missing box is read as an empty text, which parses to -1 and ends in the first tip. Both
    // tips leave the pop-up open for another try.
    const int count = countbox::parse(m_countBox ? m_countBox->getText() : std::string());
    if (count < 1) {
        FloatingTip::flyTip(this, "请输入正确数量!", kRed, kTipSize);
        return;
    }
    // The selection is read at confirmation, since the slot may have been emptied or reduced while
    // the pop-up was open.
    if (!item || count > item->count) {
        FloatingTip::flyTip(this, "输入数量超过已有数量!", kRed, kTipSize);
        return;
    }
    onCancel();
    PackageRequests::get()->sendUseItemWithNum(currGridIndex, item->itemId, currentHero(), count);
}

void PackageLayer::onCancel() {
    switchTouches(screen(), true);
    if (m_countBox) {
        if (m_countBox->isEditing()) m_countBox->closeKeyboard();
        // Hidden and not removed, so that showCountPanel can show the same box again.
        m_countBox->setVisible(false);
    }
    show(nodeUseTip, false);
}

void PackageLayer::onSale() {
    if (!isEnabled(btnSale)) return;
    const ItemBase* item = selectedItem();
    if (!item) return;
    // A piece with gems in it asks for confirmation first; everything else goes straight to
    // sellSelected.
    if (const auto* piece = dynamic_cast<const Equipment*>(item); piece && piece->gemCount > 0) {
        switchTouches(screen(), false);
        if (nodeSaleTip) {
            TouchSwitch::setAcceptTouch(nodeSaleTip, true, true);
            nodeSaleTip->setVisible(true);
        }
        return;
    }
    sellSelected();
}

// Sells the whole stack of the selected slot. Quality 0 to 3 is sent at once; from 4 up a
// confirmation comes first, so a piece of quality 4 with gems is confirmed twice.
void PackageLayer::sellSelected() {
    const ItemBase* item = selectedItem();
    if (!item) return;
    if (item->quality < 4) {
        PackageRequests::get()->sendSaleItem(currGridIndex, item->itemId, item->count);
        return;
    }
    switchTouches(screen(), false);
    if (nodeAdd) {
        // nodeAdd serves both expansion and sale: child 10 is shown for the expansion, child 11
        // for the sale.
        show(nodeAdd->getChildByTag(10), false);
        show(nodeAdd->getChildByTag(11), true);
        TouchSwitch::setAcceptTouch(nodeAdd, true, true);
        nodeAdd->setVisible(true);
    }
    // Tells onAddConfirm that the shared pop-up now stands for a sale.
    if (btnConfirm) btnConfirm->setTag(kConfirmSale);
}

void PackageLayer::onSaleConfirm() {
    show(nodeSaleTip, false);
    // Touches come back before the sale goes on, because sellSelected may switch them off again
    // for its own pop-up. In the other order that pop-up would open over an active screen.
    switchTouches(screen(), true);
    sellSelected();
}

void PackageLayer::onSaleCancel() {
    show(nodeSaleTip, false);
    switchTouches(screen(), true);
}

void PackageLayer::onAdd() {
    switchTouches(screen(), false);
    if (nodeAdd) {
        show(nodeAdd->getChildByTag(10), true);
        show(nodeAdd->getChildByTag(11), false);
        TouchSwitch::setAcceptTouch(nodeAdd, true, true);
        nodeAdd->setVisible(true);
    }
    setNumber(ttfCostGold, Player::getInstance()->packageExpansionPrice);
    // Set at each opening, since the tag of an earlier sale stays on the button after a cancel.
    if (btnConfirm) btnConfirm->setTag(kConfirmExpand);
}

// The button's tag decides the request: -1 expands the package, 1 sells. The pop-up is closed and
// touches are restored before either is sent.
void PackageLayer::onAddConfirm() {
    show(nodeAdd, false);
    switchTouches(screen(), true);
    if (!btnConfirm || btnConfirm->getTag() == kConfirmExpand) {
        PackageRequests::get()->sendAddPack();
        return;
    }
    // The slot is read again here, so a sale whose item has gone in the meantime sends nothing.
    if (const ItemBase* item = selectedItem())
        PackageRequests::get()->sendSaleItem(currGridIndex, item->itemId, item->count);
}

void PackageLayer::onAddCancel() {
    show(nodeAdd, false);
    switchTouches(screen(), true);
}

// Sends only the current hero's id; the pieces to equip are not chosen here.
void PackageLayer::onQuickEquip() { PackageRequests::get()->sendQuickEquip(currentHero()); }

void PackageLayer::onReform() { PackageRequests::get()->sendPackReform(); }
