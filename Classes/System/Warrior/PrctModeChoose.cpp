/*
 * Fills a scroll list with one cell per practice mode and lets the player pick one. The choice
 * lives only in btnConfirm's tag: onSelect writes it through setSelectMode, and onConfirm reads it
 * back and passes it to the parent PracticeLayer. Both ways out go through close(), which gives
 * the touches back to the hero screen and hides the panel without destroying it.
 */
#include "System/Warrior/PrctModeChoose.h"

#include <algorithm>

#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Player/Player.h"
#include "System/Warrior/PracticeLayer.h"
#include "engine/ScrollView.h"

PrctModeChoose* PrctModeChoose::create() { return engine::createAutoreleased<PrctModeChoose>(); }

std::vector<BuildingPanel::Member> PrctModeChoose::members() { return {{"svList", &svList}, {"btnConfirm", &btnConfirm}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> PrctModeChoose::selectors() {
    return {{"onConfirm", [this] { onConfirm(); }}, {"onCancel", [this] { onCancel(); }}, {"onOpen", [this] { onOpen(); }}};
}

engine::ControlHandler PrctModeChoose::resolveSelector(const std::string& name) {
    // A cell's select button sits in the cell, whose tag is the mode.
    if (engine::ControlHandler handler = selectorFrom(this, name, {SELECTORS(PrctModeChoose, onSelect)}))
        return handler;
    return BuildingPanel::resolveSelector(name);
}

// Builds the list once. Without a scroll view or the mode table nothing is built, and cellOf()
// then returns null.
void PrctModeChoose::setUp() {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    ConfigPrctMode* table = ConfigPrctMode::getInstance();
    if (!view || !table) return;
    const int modes = table->getModeAmount();
    const float width = PlatformServices::resourceRetina() ? kCellWidth / 2 : kCellWidth;
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(static_cast<float>(modes) * width, width));
    const int vip = Player::getInstance()->vip[0];
    int placed = 0;
    for (int mode = 1; mode <= modes; ++mode) {
        const PrctModeItem* row = table->getItem(mode);
        // A missing row leaves no gap because placed counts the cells, not the modes: with rows 1,
        // 2 and 4 and a width of 250 the cells stand at 0, 250 and 500, while their tags stay 1, 2
        // and 4.
        if (!row) continue;
        engine::Node* cell = engine::LayoutReader::read(kCellFile, this);
        if (!cell) break;
        cell->setTag(mode);
        cell->setPosition(static_cast<float>(placed++) * width, 0);
        setText(cell->getChildByTag(kTitle), row->title);
        setText(cell->getChildByTag(kCostAmount), panelText("%i", row->costValue));
        setText(cell->getChildByTag(kLimitText), panelText("%d%%", row->limit));
        if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(cell->getChildByTag(kCostIcon))) {
            const S_ItemInfo info = ConfigAll::getItemInfo(row->costType);
            if (info.valid) icon->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), true);
        }
        engine::Node* lock = cell->getChildByTag(kLock);
        // Only vip[0] decides the lock: with openVIP 3, a value of 2 shows the lock with the
        // opening cost as its title and a value of 3 hides it.
        const bool locked = vip < row->openVIP;
        if (locked) setTitle(lock, panelText("花费%d金币开启", row->openCost));
        if (lock) lock->setVisible(locked);
        if (engine::Node* check = cell->getChildByTag(kCheck)) check->setVisible(false);
        container->addChild(cell);
    }
    view->setContainer(container);
}

// Cells are found by their mode tag, so null means that no list was built, the mode is negative or
// the mode had no row.
engine::Node* PrctModeChoose::cellOf(int mode) const {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* container = view ? view->getContainer() : nullptr;
    return container && mode >= 0 ? container->getChildByTag(mode) : nullptr;
}

int PrctModeChoose::selectedMode() const { return btnConfirm ? btnConfirm->getTag() : 0; }

void PrctModeChoose::setSelectMode(int mode) {
    // The old mark must go before the tag is overwritten, since the tag is the only record of
    // which cell carries it. Going from 2 to 3 unmarks cell 2, stores 3, then marks cell 3.
    if (engine::Node* old = cellOf(selectedMode()))
        if (engine::Node* check = old->getChildByTag(kCheck)) check->setVisible(false);
    if (btnConfirm) btnConfirm->setTag(mode);
    if (engine::Node* cell = cellOf(mode))
        if (engine::Node* check = cell->getChildByTag(kCheck)) check->setVisible(true);
}

void PrctModeChoose::onSelect(engine::Node* sender) {
    if (engine::Node* cell = sender ? sender->getParent() : nullptr) setSelectMode(cell->getTag());
}

// The chooser sits in the practice tab and the tab in the hero screen, hence two steps up. A tab
// without a parent stands in for the screen.
engine::Node* PrctModeChoose::heroScreen() const {
    engine::Node* tab = getParent();
    return tab && tab->getParent() ? tab->getParent() : tab;
}

void PrctModeChoose::close() {
    switchTouches(heroScreen(), true);
    setVisible(false);
}

void PrctModeChoose::onConfirm() {
    // The tab takes the mode before the panel closes; under another kind of parent the panel just
    // closes.
    if (auto* tab = dynamic_cast<PracticeLayer*>(getParent())) tab->setPracticeMode(selectedMode());
    close();
}

void PrctModeChoose::onCancel() {
    // Takes away the mark only: the tag in btnConfirm stays and the tab's mode is left alone.
    if (engine::Node* cell = cellOf(selectedMode()))
        if (engine::Node* check = cell->getChildByTag(kCheck)) check->setVisible(false);
    close();
}

void PrctModeChoose::onOpen() {}
