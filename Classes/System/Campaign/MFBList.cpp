/*
 * Fills the dungeon grid from an array of level entries and turns a tap on a cell into a request
 * for that dungeon. The members have to be bound from the layout before initWithData can show
 * anything, since it writes to the labels and puts its new container into svList. Each cell's
 * button carries the dungeon id as its tag, and onLevel sends that tag back. A level stored in
 * Campaign skips the tap and is requested as soon as the grid stands.
 */
#include "System/Campaign/MFBList.h"

#include "Config/CampaignTables.h"
#include "Network/AppServerDungeon.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

// Binding and the missing-member report both read this table, so a member added here is covered by
// both.
const S_Member<MFBList> kMembers[] = {
    MEMBERS(MFBList, svList, ttfCount, ttfAmount)
};

}  // namespace

bool MFBList::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MFBList::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MFBList, onLevel, onClose)});
}

void MFBList::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MFBList");
}

MFBDetail* MFBList::getDetail() const {
    return dynamic_cast<MFBDetail*>(NodeHelpers::getChildByTag(const_cast<MFBList*>(this), kTagMFBDetail, true));
}

engine::Node* MFBList::gridContainer() const { return svList ? svList->getContainer() : nullptr; }

void MFBList::initWithData(int first, int second, int count, const S_MFBLevelData* entries) {
    built = false;
    dungeon_panels::setText(ttfCount, std::to_string(first));
    dungeon_panels::setText(ttfAmount, std::to_string(second));
    // A negative count or a null array is treated as an empty list; the container is still built
    // and replaces the old grid.
    if (count < 0 || !entries) count = 0;
    const dungeon_panels::GridShape shape = dungeon_panels::gridShape();
    // Rounds up so that a part-filled last row gets its height: with 3 columns, 7 entries give (7
    // + 2) / 3 = 3 rows.
    const int rows = (count + shape.columns - 1) / shape.columns;
    const engine::Size view = svList ? svList->getViewSize() : engine::Size();
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(view.width, static_cast<float>(rows) * shape.cell));
    ConfigMFB* table = ConfigMFB::getInstance();
    for (int i = 0; i < count; ++i) {
        const S_MFBLevelData& entry = entries[i];
        engine::Node* cell = engine::LayoutReader::read(kCellFile, this);
        auto* button = cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(0)) : nullptr;
        engine::Node* picture = cell ? cell->getChildByTag(1) : nullptr;
        engine::Node* name = cell ? cell->getChildByTag(3) : nullptr;
        const MFBItem* row = table ? table->getItem(entry.id) : nullptr;
        // The first entry without a table row, or whose cell lacks a part, ends the filling;
        // entries after it are not tried.
        if (!button || !picture || !name || !row) break;
        dungeon_panels::setText(name, row->name);
        button->setTag(entry.id);
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(picture))
            sprite->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), false);
        // A closed dungeon stays pickable: its lobby says it is closed.
        picture->setColor(entry.open ? engine::Color3B{255, 255, 255} : engine::Color3B{255, 0, 0});
        cell->setPosition(dungeon_panels::cellPosition(shape, i, count));
        container->addChild(cell, 0, entry.id);
    }
    if (svList) {
        const float height = container->getContentSize().height;
        // Lines up the top edges: content 500 high in a view of 300 sits at -200, and content 200
        // high sits at 100.
        container->setPosition(0, view.height - height);
        svList->setDirection(height < view.height ? engine::kScrollViewDirectionNone
                                                  : engine::kScrollViewDirectionVertical);
        svList->setContainer(container);
        svList->updateInset();
    }
    const int stored = Campaign::getInstance()->storedLevel;
    // Zero or less means no stored level. Otherwise the list's touches go off first, so no other
    // cell is picked while the request is under way.
    if (stored > 0) {
        TouchSwitch::setAcceptTouch(this, false, true);
        DungeonRequests::get()->sendMFBDetail(stored);
    }
    built = true;
}

void MFBList::onLevel(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    displayLoading(kLoadingTimeout, true, engine::Point());
    DungeonRequests::get()->sendMFBDetail(button->getTag());
}

void MFBList::onClose(engine::Object*, unsigned) {
    // Input is shut off before the scene is replaced, so a second tap cannot ask for it again.
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void MFBList::hideLoading(float elapsed) {
    PlatformLayer::hideLoading(elapsed);
    // Only an exact 0 touches the list's input; any other delay is just passed to the base class.
    if (elapsed == 0) TouchSwitch::setAcceptTouch(this, false, true);
}

MFBList* MFBList::create() { return engine::createAutoreleased<MFBList>(); }
