/*
 * Fills the stage list of one elite campaign, slides it into place and turns a tapped stage into a
 * detail request. Both initWithCampaign overloads take the same path: begin parks the list above
 * its resting place and reopens binding, buildGrid reads the cells, then the list moves to (0, 0)
 * and a stage is highlighted. They differ in where the open flags come from, the campaign model or
 * a server count. Stage ids double as node tags, which is how a tap and the highlight find their
 * stage. The list takes touches from the owning scene while it is up, and onClose hands them back.
 */
#include "System/Campaign/SFBListLayer.h"

#include "Config/CampaignTables.h"
#include "Config/RewardTables.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerMission.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMotion.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/SFBDetailLayer.h"
#include "System/Campaign/SFBScene.h"
#include "System/Mission/MissionInfo.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

// The climb starts at the parent, so the node itself is not tested. The answer is null when no
// SFBScene is above it, and callers then leave the scene's touches alone.
SFBScene* owningScene(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* scene = dynamic_cast<SFBScene*>(n)) return scene;
    return nullptr;
}

}  // namespace

bool SFBListLayer::init() {
    if (!PlatformLayer::init()) return false;
    // The list's layout contains a detail node, so its class name has to be known to the library
    // before the reader gets that far.
    engine::LoaderLibrary::shared()->registerLoader<SFBDetailLayer>("SFBDetailLayer");
    return true;
}

namespace {

const S_Member<SFBListLayer> kMembers[] = {
    MEMBERS(SFBListLayer, ttfName, svList, ttfStar, ttfStarAmount)
};

}  // namespace

bool SFBListLayer::bindMember(const std::string& name, engine::Node* node) {
    // Binding is open from construction until layoutDidLoad, and again from begin until the cells
    // are built. Outside those spans the members keep the nodes they have.
    if (!m_bindingOpen) return false;
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler SFBListLayer::resolveSelector(const std::string& name) {
    if (!m_bindingOpen) return {};
    return selectorFrom(this, name, {SELECTORS(SFBListLayer, onLevel, onClose)});
}

void SFBListLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "SFBListLayer");
    m_bindingOpen = false;
    MissionInfo* missions = MissionInfo::getInstance();
    if (!missions->pendingNotice.empty()) {
        FloatingTip::flyTip(this, missions->pendingNotice, engine::Color3B{255, 255, 255}, NodeHelpers::getCenter(this),
                            20.f, 0.4f);
        // Emptied once the tip has its text, so loading the list again does not repeat the notice.
        missions->pendingNotice.clear();
        if (ConfigMission::getInstance() && ConfigMission::getInstance()->taskIsOpen(missions->pendingNoticeTask)) {
            TouchSwitch::setAcceptTouch(this, false, true);
            scheduleOnce(&SFBListLayer::askMissionState, 0.8f);
        }
    }
}

void SFBListLayer::askMissionState(float) { MissionRequests::get()->sendMissionCheck(); }

engine::Node* SFBListLayer::gridContainer() const { return svList ? svList->getContainer() : nullptr; }

void SFBListLayer::takeTouches() {
    // The scene is written first and the list second, here as in onClose, so the list's own
    // setting is the last one made.
    if (SFBScene* scene = owningScene(this)) TouchSwitch::setAcceptTouch(scene, false, true);
    TouchSwitch::setAcceptTouch(this, true, true);
}

bool SFBListLayer::begin(int campaign) {
    built = false;
    // Reopened because the cells are read with this list as their owner; with the window closed
    // resolveSelector would give their buttons an empty handler.
    m_bindingOpen = true;
    // One full height above the resting place, which is where the 0.3 s slide starts.
    setPosition(0, getContentSize().height);
    setVisible(true);
    takeTouches();
    m_campaign = campaign;
    ConfigSFB* table = ConfigSFB::getInstance();
    if (!table || !table->levels(campaign)) {
        m_bindingOpen = false;
        return false;
    }
    if (ttfName) ttfName->setString(table->getCampName(campaign));
    return true;
}

int SFBListLayer::buildGrid(const std::vector<int32_t>& stages, const std::vector<bool>& open) {
    const dungeon_panels::GridShape shape = dungeon_panels::gridShape();
    const int count = static_cast<int>(stages.size());
    // Rounds up so that a part-filled last row still gets its height: seven stages in three
    // columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + shape.columns - 1) / shape.columns;
    engine::Node* container = engine::Node::create();
    const engine::Size view = svList ? svList->getViewSize() : engine::Size();
    container->setContentSize(engine::Size(view.width, static_cast<float>(rows) * shape.cell));
    ConfigSFB* table = ConfigSFB::getInstance();
    int builtCells = 0;
    m_newest = -1;
    for (int i = 0; i < count; ++i) {
        const int32_t stage = stages[static_cast<size_t>(i)];
        engine::Node* cell = engine::LayoutReader::read(kCellFile, this);
        auto* button = cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(0)) : nullptr;
        engine::Node* icon = cell ? cell->getChildByTag(1) : nullptr;
        engine::Node* name = cell ? cell->getChildByTag(3) : nullptr;
        const SFBItem* row = table ? table->getItem(stage) : nullptr;
        // A cell without its button, icon or name, or a stage without a table row, ends the build.
        // Cells already added stay and later stages are left out, while the container keeps the
        // height worked out for the full count.
        if (!button || !icon || !name || !row) break;
        const bool enabled = open[static_cast<size_t>(i)];
        dungeon_panels::setText(name, row->name);
        // The button carries the stage id for onLevel. The cell gets the same tag inside the
        // container, so highlightLevel looks up one number twice, first for the cell and then for
        // its button.
        button->setTag(stage);
        button->setEnabled(enabled);
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(icon))
            sprite->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), false);
        icon->setColor(enabled ? engine::Color3B{255, 255, 255} : engine::Color3B{255, 0, 0});
        // Overwritten by every open stage, so it ends as the last open one in table order: flags
        // open, open, shut leave the second stage. It stays -1 when none is open.
        if (enabled) m_newest = stage;
        cell->setPosition(dungeon_panels::cellPosition(shape, i, count));
        container->addChild(cell, 0, stage);
        ++builtCells;
    }
    if (svList) {
        const float height = container->getContentSize().height;
        // Lines the top of the grid up with the top of the view. A grid 450 high in a view of 300
        // is put at y = -150, so the first row shows and the rest is reached by scrolling.
        container->setPosition(0, view.height - height);
        svList->setDirection(height < view.height ? engine::kScrollViewDirectionNone
                                                  : engine::kScrollViewDirectionVertical);
        svList->setContainer(container);
        svList->updateInset();
    }
    return builtCells;
}

void SFBListLayer::initWithCampaign(int campaign, bool slideIn) {
    if (!begin(campaign)) return;
    Campaign* model = Campaign::getInstance();
    const std::vector<int32_t> stages = *ConfigSFB::getInstance()->levels(campaign);
    std::vector<bool> open;
    for (int32_t stage : stages) open.push_back(model->getSFBLevelState(campaign, stage) >= 1);
    buildGrid(stages, open);
    // A close still under way would otherwise go on moving the list up and hide it at the end.
    stopAllActions();
    if (slideIn)
        runAction(engine::MoveTo::create(0.3f, engine::Point(0, 0)));
    else
        setPosition(0, 0);
    built = true;
    m_bindingOpen = false;
    // Runs after the grid is in the scroll view, since the highlight searches that container. A
    // remembered stage wins over the newest open one.
    highlightLevel(model->storedLevel > 0 ? model->storedLevel : m_newest);
}

// Here openness goes by position: with openCount 4 the first four stages of the table are enabled,
// whatever ids the entries hold. The entries only decide whether the last stage counts as passed,
// and they must be null or hold at least openCount records.
void SFBListLayer::initWithCampaign(int campaign, bool flag, int openCount, const S_MFBLevelData* entries) {
    if (!begin(campaign)) return;
    const std::vector<int32_t> stages = *ConfigSFB::getInstance()->levels(campaign);
    if (ttfStarAmount) ttfStarAmount->setString(std::to_string(3 * static_cast<int>(stages.size())));
    std::vector<bool> open;
    for (size_t i = 0; i < stages.size(); ++i) open.push_back(static_cast<int>(i) < openCount);
    buildGrid(stages, open);
    bool lastPassed = false;
    for (int i = 0; entries && i < openCount; ++i)
        if (entries[i].id == stages.back() && entries[i].open) lastPassed = true;
    stopAllActions();
    runAction(engine::MoveTo::create(0.3f, engine::Point(0, 0)));
    built = true;
    m_bindingOpen = false;
    if (!flag && !lastPassed) highlightLevel(m_newest);
    const int stored = Campaign::getInstance()->storedLevel;
    // A second call moves the highlight, because highlightLevel first stops the pulse it started
    // before; the remembered stage therefore replaces the newest.
    if (stored > 0) highlightLevel(stored);
}

// Keeps a single cell pulsing. The old cell's actions are stopped and its scale put back to 1, as
// the pulse may be cut off at any size. A negative stage just clears the highlight, and a disabled
// stage is recorded but does not pulse.
void SFBListLayer::highlightLevel(int stage) {
    engine::Node* container = gridContainer();
    if (m_highlighted >= 0 && container)
        if (engine::Node* previous = container->getChildByTag(m_highlighted)) {
            previous->stopAllActions();
            previous->setScale(1.f);
        }
    m_highlighted = stage;
    if (stage < 0 || !container) return;
    engine::Node* cell = container->getChildByTag(stage);
    auto* button = cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(stage)) : nullptr;
    if (button && button->isEnabled()) campaign_motion::pulse(cell, 1.1f, 0.9f);
}

void SFBListLayer::onLevel(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    displayLoading(kLoadingTimeout, true, engine::Point());
    Campaign::getInstance()->storeCampLevel(m_campaign, 0, false, false);
    DungeonRequests::get()->sendSFBDetail(m_campaign, button->getTag());
}

void SFBListLayer::onClose(engine::Object*, unsigned) {
    PlatformServices::ignorInteractionEvents(true, 0, false);
    // The 0.3 s given here is longer than the 0.2 s slide.
    PlatformServices::ignorInteractionEvents(false, 0.3f, false);
    Campaign::getInstance()->reset();
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.2f, engine::Point(0, getContentSize().height)), engine::Hide::create()}));
    if (SFBScene* scene = owningScene(this)) TouchSwitch::setAcceptTouch(scene, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
}

void SFBListLayer::hideLoading(float elapsed) {
    PlatformLayer::hideLoading(elapsed);
    if (elapsed == 0) TouchSwitch::setAcceptTouch(this, false, true);
}

SFBListLayer* SFBListLayer::create() { return engine::createAutoreleased<SFBListLayer>(); }
