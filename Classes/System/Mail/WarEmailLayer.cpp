/*
 * Builds the battle-report list and its rows from layouts and keeps three things in step: the
 * m_reports map with keys 0 to n-1, the index each row carries, and the row's place in the scroll
 * container. viewWarEmailData fills the map while m_pages is 0 and afterwards only adds rows for
 * further pages. A row copies the ids it needs from its report and finds the list by climbing its
 * parents. It sends playback and revenge requests itself, while deletion goes through the list so
 * that map, indexes and positions change together.
 */
#include "System/Mail/WarEmailLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Common/Tips.h"
#include "Config/HeroTables.h"
#include "Network/AppServerMail.h"
#include "Network/AppServerMines.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Mail/Email.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
constexpr float kBattleLoading = 15.f;
constexpr const char* kIconSheet = "current-icon.plist";

void setText(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}
void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}
void bordered(engine::TextLabel* label) {
    if (auto* effects = dynamic_cast<LabelEffects*>(label)) effects->setBorder(true);
}

// Climbs from the row through its parents to the list. The result is null for a row with no
// WarEmailLayer above it, so callers check it.
WarEmailLayer* listOf(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (auto* list = dynamic_cast<WarEmailLayer*>(n)) return list;
    return nullptr;
}

// The battle scene of a report: the silver-mine and medicine-field rows by kind, else the city's.
void prepareBattle(int kind, bool replay) {
    // reset() runs before the fields are filled, so nothing it clears can undo them.
    Battle* battle = Battle::getInstance();
    battle->reset();
    battle->battleType = kBattleTypeReplay;
    battle->replay = replay;
    // Only 2 and 3 pass through as scene numbers: kind 3 gives 3, while kinds 4 and 9 both give 1.
    copyPVPBattleScene(kind == 2 || kind == 3 ? kind : 1);
}

float rowHeight() { return PlatformServices::resourceRetina() ? WarEmailLayer::kRowHeightRetina : WarEmailLayer::kRowHeight; }
}  // namespace

// ---------------------------------------------------------------- WarEmailItem

WarEmailItem* WarEmailItem::create() { return engine::createAutoreleased<WarEmailItem>(); }

WarEmailItem* WarEmailItem::item() {
    // The loader is registered before the read because the layout refers to its classes by name.
    engine::LoaderLibrary::shared()->registerLoader<WarEmailItem>(kLoaderName);
    return dynamic_cast<WarEmailItem*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// One table serves both bindMember, which fills these fields, and layoutDidLoad, which reports the
// missing ones.
const S_Member<WarEmailItem> kWarEmailItemMembers[] = {
    MEMBERS(WarEmailItem, ttfPName, ttfDes, ttfTime, ttfRevenge, ttfSilver, sprWinPic, sprFailurePic, sprAggression,
        sprRevenge, sprSilverIcon)
};

}  // namespace

bool WarEmailItem::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kWarEmailItemMembers, name, node);
}

engine::ControlHandler WarEmailItem::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WarEmailItem, onPlayback, onRevenge, onDelete)});
}

void WarEmailItem::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kWarEmailItemMembers, "WarEmailItem");
}

// Fills the row and copies the ids that the button handlers send later. The row keeps no reference
// to the report, so the list may shift its map without disturbing rows on screen.
void WarEmailItem::loadItemData(int rowIndex, const S_PVPEmailInfo& report) {
    index = rowIndex;
    reportId = report.reportId;
    kind = report.kind;
    recordId = report.recordId;
    setText(ttfPName, report.attackerName);
    bordered(ttfPName);
    bordered(ttfDes);
    show(sprAggression, false);
    show(sprRevenge, false);
    // Kind 4 shows the revenge mark with revengeCount and leaves the text of ttfDes as it stands.
    // Other kinds show the aggression mark with attackCount, and a kind without a text of its own
    // gets the main city one.
    if (kind == 4) {
        show(sprRevenge, true);
        setText(ttfRevenge, std::to_string(report.revengeCount));
    } else {
        const char* text = kind == 2 ? "攻击了你的[银矿]" : kind == 3 ? "攻击了你的[药田]"
                           : kind == 9 ? "在联盟战中攻击了你" : "攻击了你的[主城]";
        show(sprAggression, true);
        setText(ttfRevenge, std::to_string(report.attackCount));
        setText(ttfDes, PlatformServices::localizedString(text));
    }
    // Result 2 is a win and anything else counts as a loss. With 300 silver, result 2 shows a
    // green description and "+ 300", result 1 a red one and "- 300".
    const bool won = report.result == 2;
    if (ttfDes) ttfDes->setColor(won ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 0, 0});
    show(sprWinPic, won);
    show(sprFailurePic, !won);
    setText(ttfSilver, (won ? "+ " : "- ") + std::to_string(report.silver));
    silverIcon = kind == 3 ? "icon-blood.png" : "icon-silver.png";
    if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(sprSilverIcon)) icon->setDisplayFrame(silverIcon.c_str(), kIconSheet, false);
    setText(ttfTime, ctimeString(report.time, true));
    ConfigHeros* heroes = ConfigHeros::getInstance();
    // Slots are found by their tags, 0 to 8. A hero id of 0 or less hides the slot, and the
    // portrait is child 1, hence the check for at least two children.
    for (int i = 0; i < kHeroSlots; ++i) {
        engine::Node* slot = getChildByTag(i);
        if (!slot) continue;
        const int32_t hero = report.heroes[static_cast<size_t>(i)];
        slot->setVisible(hero > 0);
        if (hero <= 0 || slot->getChildren().size() < 2) continue;
        if (auto* head = dynamic_cast<SpriteFrameHelpers*>(slot->childAt(1)); head && heroes)
            head->setDisplayFrame(heroes->getHeroSmall(hero).c_str(), "", false);
    }
}

void WarEmailItem::onPlayback(engine::Object*, unsigned) {
    // The battle is set up before the request goes out, so it is ready when the reply comes.
    // Playback is asked for by recordId, whereas revenge and deletion use reportId.
    prepareBattle(kind, true);
    if (WarEmailLayer* list = listOf(this)) list->displayLoading(kBattleLoading, true, engine::Point());
    MailRequests::get()->sendWarEmail(recordId, 0);
}

void WarEmailItem::onRevenge(engine::Object*, unsigned) {
    Email::getInstance()->revengeTargetId = reportId;
    prepareBattle(kind, false);
    if (WarEmailLayer* list = listOf(this)) list->displayLoading(kBattleLoading, true, engine::Point());
    MinesRequests::get()->sendRevenge(reportId);
}

void WarEmailItem::onDelete(engine::Object*, unsigned) {
    // The index is the row's current number, which the list adjusts after each deletion. A row
    // outside a list sends nothing.
    if (WarEmailLayer* list = listOf(this)) list->deleteEmailAtIndex(index, reportId);
}

// ---------------------------------------------------------------- WarEmailLayer

WarEmailLayer* WarEmailLayer::create() { return engine::createAutoreleased<WarEmailLayer>(); }

WarEmailLayer* WarEmailLayer::layer() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<WarEmailLayer>(kLoaderName);
    library->registerLoader<WarEmailItem>(WarEmailItem::kLoaderName);
    return dynamic_cast<WarEmailLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<WarEmailLayer> kWarEmailLayerMembers[] = {
    MEMBERS(WarEmailLayer, ttfNoRead, svList)
};

}  // namespace

bool WarEmailLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kWarEmailLayerMembers, name, node);
}

engine::ControlHandler WarEmailLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WarEmailLayer, onClose)});
}

void WarEmailLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kWarEmailLayerMembers, "WarEmailLayer");
    setTouchEnabled(true);
}

void WarEmailLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 0, false);
}

bool WarEmailLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch() && svList; }

void WarEmailLayer::onTouchMoved(engine::Touch* touch) {
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    // Pulled past the end: the next page from the reports already here; nothing is asked for.
    if (!container || container->getPosition().y <= 0) return;
    // While m_pages is 0, viewWarEmailData clears m_reports before it reads its argument, so
    // passing m_reports itself would lose every report. The copy prevents that.
    const std::map<int, S_PVPEmailInfo> copy = m_reports;
    viewWarEmailData(copy, m_pages + 1);
    // One page per drag: the touch ends here, so its further moves reveal nothing more.
    engine::Director::getInstance()->getTouchDispatcher()->touchEnded(touch->getID(), touch->rawCurrent());
}

std::vector<WarEmailItem*> WarEmailLayer::rows() const {
    std::vector<WarEmailItem*> out;
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    if (!container) return out;
    for (engine::Node* c : container->getChildren())
        if (auto* row = dynamic_cast<WarEmailItem*>(c)) out.push_back(row);
    // deleteEmailAtIndex takes positions from neighbours in this vector, so the order must follow
    // the index, whatever the order of the children.
    std::sort(out.begin(), out.end(), [](const WarEmailItem* a, const WarEmailItem* b) { return a->index < b->index; });
    return out;
}

void WarEmailLayer::viewWarEmailData(const PVPReportMap& reports, int pages) {
    std::map<int, S_PVPEmailInfo> byIndex;
    int i = 0;
    // The map's own keys are dropped and the reports numbered from 0 in key order, the form the
    // other overload works with.
    for (const auto& [key, report] : reports) byIndex[i++] = report;
    viewWarEmailData(byIndex, pages);
}

void WarEmailLayer::viewWarEmailData(const std::map<int, S_PVPEmailInfo>& reports, int pages) {
    if (!svList) return;
    // Only this first pass reads the argument; later calls page through m_reports and ignore what
    // is passed in.
    if (m_pages == 0) {
        // The first page: the list takes the reports in, in order of time.
        svList->setContainer(engine::Node::create());
        m_reports.clear();
        int i = 0;
        for (const auto& [key, report] : reports) m_reports[i++] = report;
    }
    const int n = static_cast<int>(m_reports.size());
    // With 12 reports and one page shown, asking for two pages adds rows 5 to 9; asking for a
    // third then adds 10 and 11.
    const int first = m_pages * kPageRows;
    const int end = std::min(pages * kPageRows, n);
    // Nothing new to show. m_pages stays as it was, so an empty first load leaves it at 0 and the
    // next call takes reports in again.
    if (first >= end) return;
    engine::Node* container = svList->getContainer();
    const engine::Size view = svList->getViewSize();
    const float step = rowHeight();
    // The container is at least as tall as the view, so a short list hangs from the top edge
    // instead of resting on the bottom.
    const float height = std::max(view.height, static_cast<float>(end) * step);
    float y = height - step;
    // Positions are measured from the container's bottom, so a taller container means that the
    // rows already there need new places, in index order from the top.
    if (m_pages > 0)
        for (WarEmailItem* row : rows()) {
            row->setPosition(0, y);
            y -= step;
        }
    for (int index = first; index < end; ++index) {
        WarEmailItem* row = WarEmailItem::item();
        if (!row) break;
        row->loadItemData(index, m_reports[index]);
        row->setPosition(0, y);
        container->addChild(row);
        y -= step;
    }
    container->setContentSize({view.width, height});
    // Puts the first new row at the top of the view. With a view of 600, a step of 150.5 and rows
    // 5 to 9 added, the height is 1505 and y is 600 - 1505 + 752.5 = -152.5.
    container->setPosition(0, view.height - height + static_cast<float>(m_pages * kPageRows) * step);
    svList->updateInset();
    m_pages = pages;
}

void WarEmailLayer::setUnread(int count) {
    if (ttfNoRead) ttfNoRead->setString(std::to_string(count));
}

void WarEmailLayer::deleteEmailAtIndex(int index, int32_t reportId) {
    // The request goes out first and the list is changed at once, without waiting for a reply. An
    // index missing from the map still sends the request but changes nothing here.
    MinesRequests::get()->sendPVPDelete(reportId);
    const int n = static_cast<int>(m_reports.size());
    const auto found = m_reports.find(index);
    if (found == m_reports.end()) return;
    // The label's text is the only store of the unread count here, so it is read back, lowered by
    // one and written again.
    if (found->second.unread() && ttfNoRead) setUnread(std::atoi(ttfNoRead->getString().c_str()) - 1);
    // Closes the gap so that the keys stay 0 to n-1: with four reports and index 1 deleted, 2
    // moves to 1, 3 to 2, and key 3 is erased.
    for (int i = index + 1; i < n; ++i) m_reports[i - 1] = m_reports[i];
    m_reports.erase(n - 1);
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    if (!container) return;
    std::vector<WarEmailItem*> shown = rows();
    WarEmailItem* deleted = nullptr;
    for (WarEmailItem* row : shown)
        if (row->index == index) deleted = row;
    if (!deleted) return;
    // n is still the count before the deletion. With 12 reports and one page shown, 5 < 12, so
    // five rows stay on screen and the container keeps its height.
    if (m_pages * kPageRows < n) {
        // Rows after the deleted one move up a place; the report that comes into view fills the
        // bottom slot.
        for (size_t i = shown.size(); i-- > 0;) {
            // Going from the last row backwards, each row takes its predecessor's place before
            // that one has moved. The deleted row must stay until the loop ends, since its place
            // is used too.
            WarEmailItem* row = shown[i];
            if (row->index <= index) continue;
            row->setPosition(shown[i - 1]->getPosition());
            row->index -= 1;
        }
        deleted->removeFromParentAndCleanup(true);
        // The map has already been shifted, so this key holds the report that was one place beyond
        // the last visible row.
        const int last = m_pages * kPageRows - 1;
        if (WarEmailItem* row = WarEmailItem::item()) {
            row->loadItemData(last, m_reports[last]);
            row->setPosition(0, 0);
            container->addChild(row);
        }
        return;
    }
    // Every report was shown: the rows before the deleted one drop a place, the list shrinks by a row.
    for (size_t i = 0; i < shown.size(); ++i) {
        // Here the walk goes forwards, so each row takes the place of a successor that has not
        // moved yet. Rows after the deleted one keep their y and only change their index.
        WarEmailItem* row = shown[i];
        if (row->index > index)
            row->index -= 1;
        else if (row->index < index)
            row->setPosition(shown[i + 1]->getPosition());
    }
    deleted->removeFromParentAndCleanup(true);
    const engine::Size view = svList->getViewSize();
    engine::Point position = container->getPosition();
    engine::Size size = container->getContentSize();
    const float step = rowHeight();
    // Moving the container up a step cancels the drop of the rows above, which therefore stay
    // still on screen. The limits then apply: long content may not rise above 0, short content is
    // aligned to the top. With a view of 600, a height of 602 at y -2 becomes 451.5 at 148.5.
    position.y += step;
    size.height -= step;
    if (size.height > view.height && position.y > 0)
        position.y = 0;
    else if (size.height <= view.height)
        position.y = view.height - size.height;
    container->setContentSize(size);
    container->setPosition(position);
    svList->updateInset();
}

void WarEmailLayer::onClose(engine::Object*, unsigned) {
    // The handler and the parent pointer are dealt with before the removal, which may destroy this
    // layer. Directly under a scene there is no panel below to give touch back to.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    m_reports.clear();
    m_pages = 0;
    engine::Node* parent = getParent();
    engine::Node* below = dynamic_cast<engine::Scene*>(parent) ? nullptr : parent;
    if (below) TouchSwitch::setAcceptTouch(below, true, true);
    removeFromParentAndCleanup(true);
}
