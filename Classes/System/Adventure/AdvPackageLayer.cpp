/*
 * Fills a scrolling grid with reward cells and lets the player inspect them and take them out.
 * loadPackageData builds or extends the grid and drops the panel in; a tap then selects a cell,
 * onGet or onGetAll sends the request, and deleteItem blanks the cells that were taken. What a tap
 * needs to know travels in node tags that showItem writes and onTouchEnded reads back. The counter
 * loaded ties this together: at 0 the next page builds a new grid, otherwise it goes out with the
 * request for more entries.
 */
#include "System/Adventure/AdvPackageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/CommonDefine.h"
#include "Network/AppServerAdventure.h"
#include "Network/ResponseHelpers.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/Adventure.h"
#include "System/Adventure/AdventureCells.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

using namespace adventure_cell;

constexpr int kHeroCardA = 7, kEquipmentA = 8, kEquipmentB = 88;
constexpr int kTagHeroScreen = 1002;
constexpr float kEnableDelay = 0.5f;

// A null node, or one that is no text label, is passed over, because dynamic_cast then gives null.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

std::string countText(int total) {
    char text[48];
    std::snprintf(text, sizeof text, "物品数量:%d", total);
    return text;
}

// The grid step for both axes: 80 units, or 40 when resourceRetina is true.
float cellSize() { return PlatformServices::resourceRetina() ? AdvPackageLayer::kCell / 2 : AdvPackageLayer::kCell; }

}  // namespace

AdvPackageLayer* AdvPackageLayer::create() { return engine::createAutoreleased<AdvPackageLayer>(); }

bool AdvPackageLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<AdvPackageLayer> kMembers[] = {
    MEMBERS(AdvPackageLayer, ttfTime, svList, ttfItemCount)
};

}  // namespace

bool AdvPackageLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler AdvPackageLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(AdvPackageLayer, onClose, onGet, onGetAll, onPackage)});
}

// m_rest has to be read before the panel is parked one content height up, since display works from
// it. The guard keeps a second call from storing the parked position instead.
void AdvPackageLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AdvPackageLayer");
    m_rest = getPosition();
    if (svList) svList->setDelegate(this);
    setVisible(false);
    setPosition(m_rest.x, getContentSize().height);
}

// The result is a copy, so it keeps its size while loadPackageData adds children to the container.
// It is empty without a list or a container.
std::vector<engine::Node*> AdvPackageLayer::cells() const {
    std::vector<engine::Node*> out;
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    if (!container) return out;
    for (engine::Node* cell : container->getChildren()) out.push_back(cell);
    return out;
}

void AdvPackageLayer::setButton(int tag, bool enabled) {
    if (auto* button = dynamic_cast<engine::Control*>(getChildByTag(tag))) button->setEnabled(enabled);
}

engine::Node* AdvPackageLayer::makeCell(const S_AdventureItems& entry) {
    engine::Node* cell = engine::LayoutReader::read(kCellFile);
    if (!cell) return nullptr;
    showItem(cell, entry);
    return cell;
}

// Spreads the entry over node tags for onTouchEnded: the touch area gets the entry id, the frame
// the kind that picks the tooltip, the highlight the time offset, and the icon (through fillPrize)
// the id the tooltip shows. The cell itself also carries the entry id, which deleteItem searches
// for. A hero is stored as kind 7 here. An unknown prize leaves kind 0, so a tap on it opens no
// tooltip.
void AdvPackageLayer::showItem(engine::Node* cell, const S_AdventureItems& entry) {
    if (!cell) return;
    const Prize prize = fillPrize(cell, entry.itemId);
    if (engine::Node* frame = child(cell, kFrame)) frame->setTag(prize.hero ? kHeroCardA : prize.kind);
    showCount(cell, entry.count);
    cell->setTag(entry.entryId);
    if (engine::Node* area = child(cell, kTouchArea)) area->setTag(entry.entryId);
    if (engine::Node* highlight = child(cell, kHighlight)) {
        highlight->setTag(entry.time);
        highlight->setVisible(false);
    }
}

// The grid is built anew when nothing is loaded or no cell exists; otherwise the page is appended
// below the old cells. Positions count from the container's bottom edge, so the height must be
// known before a cell is placed.
void AdvPackageLayer::loadPackageData(const std::vector<S_AdventureItems>& entries, int, int count, int newTotal) {
    if (!svList) return;
    const float step = cellSize();
    const engine::Size view = svList->getViewSize();
    const int n = static_cast<int>(entries.size());
    engine::Node* container = svList->getContainer();
    const std::vector<engine::Node*> existing = cells();
    if (loaded == 0 || !container || existing.empty()) {
        container = engine::Node::create();
        // For 23 entries and a step of 80 this gives 3 rows and a height of 240; the rows then sit
        // at y 160, 80 and 0.
        const float height = std::ceil(static_cast<float>(n) / kPerRow) * step;
        container->setContentSize(engine::Size(view.width, height));
        float x = kStartX, y = height - step;
        for (int i = 0; i < n; ++i) {
            if (engine::Node* cell = makeCell(entries[static_cast<size_t>(i)])) {
                cell->setPosition(x, y);
                container->addChild(cell);
            }
            x += step;
            if ((i + 1) % kPerRow == 0) {
                x = kStartX;
                y -= step;
            }
        }
        svList->setContainer(container);
        svList->setContainerSize(container->getContentSize());
        // Lines up the container's top edge with the top of the view, so a list shorter than the
        // view hangs from the top and not from the bottom.
        container->setPosition(0, view.height - height);
        svList->setBounceable(height > view.height);
    } else {
        const int had = static_cast<int>(existing.size());
        const float oldHeight = container->getContentSize().height;
        const float height = std::max(view.height, std::ceil(static_cast<float>(had + n) / kPerRow) * step);
        // Growth happens at the bottom, so the old cells must rise by the added height. Going from
        // 50 to 55 cells with a step of 80 in a view no taller than 400 lifts the height from 400
        // to 480 and each old cell by 80.
        for (engine::Node* cell : existing) cell->setPosition(cell->getPosition().x, cell->getPosition().y + height - oldHeight);
        // Further cells go on from the last cell's place by the same stepping.
        const engine::Node* last = existing.back();
        float x = last->getPosition().x, y = last->getPosition().y;
        for (int i = 0; i < n; ++i) {
            x += step;
            // The step to the right comes first and is undone when a row is full: with 50 cells
            // present, the first new one has 50 % 10 == 0 and starts a new row at kStartX. Blanked
            // cells count too, as they keep their places.
            if ((had + i) % kPerRow == 0) {
                x = kStartX;
                y -= step;
            }
            if (engine::Node* cell = makeCell(entries[static_cast<size_t>(i)])) {
                cell->setPosition(x, y);
                container->addChild(cell);
            }
        }
        container->setContentSize(engine::Size(view.width, height));
        svList->setContainerSize(container->getContentSize());
        container->setPosition(0, view.height - height);
        svList->setBounceable(height > view.height);
    }
    // An empty page or a zero total leaves the counters alone. The count passed in, not the number
    // of entries, moves loaded forward.
    if (count != 0 && newTotal != 0) {
        total = newTotal;
        lastPage = count;
        loaded += count;
    }
    setText(ttfItemCount, countText(newTotal));
    if (auto* effects = dynamic_cast<LabelEffects*>(ttfItemCount)) effects->setBorder(true);
    setButton(kTagGetAll, newTotal > 0);
    setButton(kTagGetOne, false);
    // Further pages arrive while the panel is already down, and the slide must not start over for
    // them.
    if (!shown) display(true);
}

// Blanks a cell but leaves it in the grid, so the other cells keep their index and place. The tag
// -1 on the touch area marks it as empty for deleteItem and onTouchEnded; the touch area itself is
// not hidden.
void AdvPackageLayer::clearCell(engine::Node* cell) {
    if (!cell) return;
    for (size_t i = 0; i < cell->childrenCount(); ++i) {
        engine::Node* part = cell->childAt(i);
        if (i == kTouchArea)
            part->setTag(-1);
        else
            part->setVisible(false);
    }
}

// Takes entries off the panel: an id other than 0 blanks the first filled cell with that id, while
// id 0 blanks count cells from the front. Both counters drop by count and stop at 0, and a
// negative count is treated as 0. The selection is dropped because its entry may be the one that
// went.
void AdvPackageLayer::deleteItem(int entryId, int count) {
    selectedId = -1;
    const int taken = std::max(0, count);
    loaded = std::max(0, loaded - taken);
    total = std::max(0, total - taken);
    setText(ttfTime, "");
    setText(ttfItemCount, countText(total));
    setButton(kTagGetAll, true);
    setButton(kTagGetOne, false);
    // The panel's own cells hold every page loaded; the model holds only the last one.
    std::vector<engine::Node*> full;
    for (engine::Node* cell : cells()) {
        engine::Node* area = child(cell, kTouchArea);
        // Cells blanked earlier keep their own entry tag, so the touch area's tag decides whether
        // a cell still counts.
        if (area && area->getTag() >= 0) full.push_back(cell);
    }
    if (entryId != 0) {
        for (engine::Node* cell : full)
            if (cell->getTag() == entryId) {
                clearCell(cell);
                break;
            }
        return;
    }
    // With 50 filled cells and 20 taken, the first 20 are blanked and the take-all button stays
    // on. With 50 or more taken, all the filled cells are blanked and the button goes off.
    if (static_cast<size_t>(taken) < full.size()) {
        for (int i = 0; i < taken; ++i) clearCell(full[static_cast<size_t>(i)]);
        return;
    }
    setButton(kTagGetAll, false);
    for (engine::Node* cell : full) clearCell(cell);
}

// Running actions are stopped first, so that a slide cut short cannot pull against the new one.
// The way in overshoots to -30, 20 and -5 before it settles at 0.
void AdvPackageLayer::display(bool in) {
    stopAllActions();
    if (in) {
        shown = true;
        setVisible(true);
        setPosition(m_rest.x, getContentSize().height);
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {m_rest.x, -30}),
                                            engine::MoveTo::create(0.1f, {m_rest.x, 20}),
                                            engine::MoveTo::create(0.05f, {m_rest.x, -5}),
                                            engine::MoveTo::create(0.05f, {m_rest.x, 0})}));
        TouchSwitch::setAcceptTouch(this, true, true);
        return;
    }
    setPosition(m_rest);
    runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, {m_rest.x, -20}),
                                        engine::MoveTo::create(0.2f, {m_rest.x, getContentSize().height})}));
    // The cells go at once, before the slide out has ended. Together with loaded = 0 this makes
    // the next page build a new grid.
    if (svList && svList->getContainer()) svList->getContainer()->removeAllChildren();
    if (engine::Node* screen = getParent()) TouchSwitch::setAcceptTouch(screen, true, true);
    shown = false;
    loaded = 0;
    // This must follow the switch on the parent screen: switching a screen also switches what lies
    // under it, so the other order would turn the bag's touches on again.
    TouchSwitch::setAcceptTouch(this, false, true);
}

void AdvPackageLayer::hideScreenInfo() {
    if (auto* screen = dynamic_cast<AdventureLayer*>(getParent())) screen->hideInfo();
}

// Runs half a second after a request and turns the take-all button on again only if the model's
// bag still holds entries.
void AdvPackageLayer::enableGetAllBtn(float) {
    auto* button = dynamic_cast<engine::Control*>(getChildByTag(kTagGetAll));
    if (button && !button->isEnabled() && !Adventure::getInstance()->rewardBag.empty()) button->setEnabled(true);
}

// Both buttons go off before the request is sent, which blocks a second tap until the delay has
// passed. The take-one button stays off until another filled cell is tapped.
void AdvPackageLayer::onGet(engine::Object*, unsigned) {
    hideScreenInfo();
    setButton(kTagGetAll, false);
    setButton(kTagGetOne, false);
    AdventureRequests::get()->sendGetPackageItems(selectedId);
    scheduleOnce(&AdvPackageLayer::enableGetAllBtn, kEnableDelay);
}

void AdvPackageLayer::onGetAll(engine::Object*, unsigned) {
    hideScreenInfo();
    setButton(kTagGetAll, false);
    setButton(kTagGetOne, false);
    // Id 0 stands for everything, as it does in deleteItem and delAdvPackageItem.
    AdventureRequests::get()->sendGetPackageItems(0);
    scheduleOnce(&AdvPackageLayer::enableGetAllBtn, kEnableDelay);
}

void AdvPackageLayer::onPackage(engine::Object*, unsigned) {
    hideScreenInfo();
    display(false);
    engine::Node* top = response::runningLayer();
    if (top && NodeHelpers::getChildByTag(top, kTagHeroScreen, true)) return;
    auto* screen = dynamic_cast<AdventureLayer*>(getParent());
    if (!screen) return;
    // Touches go off before the hero screen is added, so the switch does not reach that new child.
    if (top) TouchSwitch::setAcceptTouch(top, false, true);
    if (WarriorInfoLayer* heroes = WarriorInfoLayer::layer()) {
        screen->addChild(heroes, 10, kTagHeroScreen);
        heroes->setState(WarriorInfoLayer::kTabPackage);
    }
}

void AdvPackageLayer::onClose(engine::Object*, unsigned) {
    hideScreenInfo();
    selectedCell = -1;
    selectedId = -1;
    display(false);
}

void AdvPackageLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool AdvPackageLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void AdvPackageLayer::scrollViewDidScroll(engine::ScrollView* view) {
    engine::Node* container = view ? view->getContainer() : nullptr;
    // A container y above 0 means its bottom edge has risen into the view; beyond 30 during a
    // drag, the pull counts as a wish for the next page.
    if (view && view->isDragging() && container && container->getPosition().y > kPullMark) pullMark = true;
}

// A finished pull is handled before a tap, and only while entries remain to be fetched. The mark
// is cleared either way, so each request needs a pull of its own.
void AdvPackageLayer::onTouchEnded(engine::Touch* touch) {
    if (pullMark && loaded > 0 && loaded < total) {
        pullMark = false;
        hideScreenInfo();
        AdventureRequests::get()->sendAdventurePackage(loaded, kPageSize);
        return;
    }
    pullMark = false;
    if (!touch) return;
    auto* screen = dynamic_cast<AdventureLayer*>(getParent());
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    // The touch must lie in the view as well as in the container, or cells scrolled out of sight
    // could be hit.
    const bool inList = TapRule::isTouchUpEnable(touch) && svList && container &&
                        NodeHelpers::isTouchInside(svList, touch, false) && NodeHelpers::isTouchInside(container, touch, false);
    const std::vector<engine::Node*> all = cells();
    for (size_t i = 0; inList && i < all.size(); ++i) {
        engine::Node* cell = all[i];
        engine::Node* area = child(cell, kTouchArea);
        if (!area || !NodeHelpers::isTouchInside(area, touch, false)) continue;
        if (selectedCell >= 0 && static_cast<size_t>(selectedCell) < all.size())
            if (engine::Node* old = child(all[static_cast<size_t>(selectedCell)], kHighlight)) old->setVisible(false);
        selectedCell = static_cast<int>(i);
        engine::Node* highlight = child(cell, kHighlight);
        if (highlight) highlight->setVisible(true);
        selectedId = area->getTag();
        // A blanked cell can be highlighted, but it offers nothing to take and shows no tooltip.
        if (selectedId < 0) {
            setButton(kTagGetOne, false);
            hideScreenInfo();
            return;
        }
        setButton(kTagGetOne, true);
        // The highlight's tag is an offset in seconds from now: a tag of 3600 shows the local time
        // one hour ahead.
        const long at = static_cast<long>(engine::Clock::seconds()) + (highlight ? highlight->getTag() : 0);
        setText(ttfTime, PlatformServices::localTimeText(at));
        if (!screen) return;
        engine::Node* frame = child(cell, kFrame);
        engine::Node* icon = child(cell, kIcon);
        const int kind = frame ? frame->getTag() : 0;
        const int id = icon ? icon->getTag() : 0;
        engine::Node* tip = nullptr;
        if (kind == 0) {
            screen->hideInfo();
        } else if (kind == kHeroCardA || kind == kHeroKind) {
            InfoTips::displayWarriorInfo(screen->nodeWarriorInfo, id);
            tip = screen->nodeWarriorInfo;
        } else if (kind == kEquipmentA || kind == kEquipmentB) {
            InfoTips::showEquipmentInfo(screen->nodeEquiInfo, id);
            tip = screen->nodeEquiInfo;
        } else {
            InfoTips::showItemInfo(screen->nodeItemInfo, id);
            tip = screen->nodeItemInfo;
        }
        if (tip) {
            // The tip takes its backdrop's size so that the centre anchor falls on the visible
            // middle of the card.
            if (engine::Node* backdrop = child(tip, 0)) tip->setContentSize(backdrop->getContentSize());
            tip->setAnchorPoint(engine::Point(0.5f, 0.5f));
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            tip->setPosition(win.width / 2, win.height / 2);
        }
        return;
    }
    hideScreenInfo();
}
