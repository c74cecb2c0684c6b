/*
 * Runs the panel that lists one campaign's stages. An initWithCampaign call takes the touches from
 * the scene, builds a fresh grid from a list of cells, then works out from the built cells which
 * stage is newest and whether the claim button is enabled. One form reads the stage states from
 * the Campaign model, the other from the strings passed in. Presses on a cell or the claim button
 * send requests, and closing gives the touches back to the scene. Member and selector lookups are
 * answered only while m_bindingOpen is set, which spans the panel's own load and each grid build.
 */
#include "System/Campaign/LevelChoose.h"

#include <cstdio>

#include "Config/CampaignTables.h"
#include "Config/RewardTables.h"
#include "Network/AppServerCampaign.h"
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
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Mission/MissionInfo.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr float kLoadingTimeout = 10.f;
constexpr int kStrategyKind = 6;
constexpr int kEndOfSteps = -1;

// The tutorial steps of stages 1 to 7 of the first campaign.
const std::vector<int> kStageSteps[] = {
    {1, 2, 3, 100, 4}, {8, 9, 10, 101, 11}, {12, 13, 102, 14}, {18, 19, 103, 20},
    {24, 25, 104, 26}, {30, 31, 105, 32},  {35, 36, 106, 37},
};

// Starts at the parent, not at the node itself; null while the panel is not attached under a
// CampaignScene, so callers test the result.
CampaignScene* owningScene(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* scene = dynamic_cast<CampaignScene*>(n)) return scene;
    return nullptr;
}

// "{a,b}" -> (a, b); anything else gives (0, 0).
std::pair<int, int> readPair(const std::string& text) {
    int a = 0, b = 0;
    // Both numbers must parse: "{2,3}" gives state 2 with 3 stars, while "{2}" gives (0, 0), a
    // closed stage without stars.
    if (std::sscanf(text.c_str(), "{%d,%d}", &a, &b) != 2) return {0, 0};
    return {a, b};
}

}  // namespace

LevelChoose* LevelChoose::create() { return engine::createAutoreleased<LevelChoose>(); }

bool LevelChoose::init() {
    if (!PlatformLayer::init()) return false;
    engine::LoaderLibrary::shared()->registerLoader<LevelDetailNew>("LevelDetailNew");
    return true;
}

namespace {

const S_Member<LevelChoose> kMembers[] = {
    MEMBERS(LevelChoose, ttfName, svList, ttfStar, ttfStarAmount, btnClear)
};

}  // namespace

bool LevelChoose::bindMember(const std::string& name, engine::Node* node) {
    if (!m_bindingOpen) return false;
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler LevelChoose::resolveSelector(const std::string& name) {
    // buildGrid reads the cells with this panel as owner, so the flag must be open then for a
    // cell's onLevel to be found.
    if (!m_bindingOpen) return {};
    return selectorFrom(this, name, {SELECTORS(LevelChoose, onLevel, onClose, onClear)});
}

void LevelChoose::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LevelChoose");
    m_bindingOpen = false;
    if (btnClear) btnClear->setEnabled(false);
    MissionInfo* missions = MissionInfo::getInstance();
    if (!missions->pendingNotice.empty()) {
        FloatingTip::flyTip(this, missions->pendingNotice, engine::Color3B{255, 255, 255}, NodeHelpers::getCenter(this),
                            20.f, 0.4f);
        missions->pendingNotice.clear();
        if (ConfigMission::getInstance() && ConfigMission::getInstance()->taskIsOpen(missions->pendingNoticeTask)) {
            // Touches go off ahead of the delayed mission check, so the player cannot act on the
            // panel during the 0.8 s before showTaskInfo sends it.
            TouchSwitch::setAcceptTouch(this, false, true);
            scheduleOnce(&LevelChoose::showTaskInfo, 0.8f);
        }
    }
}

engine::Node* LevelChoose::gridContainer() const { return svList ? svList->getContainer() : nullptr; }

// The panel sits below the scene in the node tree, so the scene is switched first; in the other
// order a switch that reaches descendants could turn the panel off again.
void LevelChoose::takeTouches() {
    if (CampaignScene* scene = owningScene(this)) TouchSwitch::setAcceptTouch(scene, false, true);
    TouchSwitch::setAcceptTouch(this, true, true);
}

// Builds the cells into a new container and hands it to the scroll view. The result is the length
// of the run of cells built from the start of `cells`, so callers may read cells[0] to cells[built
// - 1] as shown and nothing beyond.
int LevelChoose::buildGrid(const std::vector<Cell>& cells) {
    const dungeon_panels::GridShape shape = dungeon_panels::gridShape();
    const int count = static_cast<int>(cells.size());
    // Rounds up so that a part-filled last row gets its height: 13 cells in 6 columns give (13 +
    // 5) / 6 = 3 rows, 420 high with cells of 140.
    const int rows = (count + shape.columns - 1) / shape.columns;
    engine::Node* container = engine::Node::create();
    const engine::Size view = svList ? svList->getViewSize() : engine::Size();
    container->setContentSize(engine::Size(view.width, rows * shape.cell));
    int built = 0;
    for (const Cell& c : cells) {
        engine::Node* node = engine::LayoutReader::read(kCellFile, this);
        auto* button = node ? dynamic_cast<engine::Button*>(node->getChildByTag(0)) : nullptr;
        engine::Node* icon = node ? node->getChildByTag(1) : nullptr;
        auto* name = node ? dynamic_cast<engine::TextLabel*>(node->getChildByTag(3)) : nullptr;
        LevelItem* row = ConfigLevels::getInstance() ? ConfigLevels::getInstance()->getItem(c.stage) : nullptr;
        // The first cell that lacks a part or a table row ends the build, which keeps the built
        // cells without gaps; the container keeps the height worked out for the full count.
        if (!button || !icon || !name || !row) break;
        name->setString(row->name);
        // Button and cell both carry the stage id: onLevel reads it from the button, and
        // highlightLevel finds first the cell and then the button by it. The new tag must come
        // after the lookup by tag 0 above.
        button->setTag(c.stage);
        button->setEnabled(c.state > 0);
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(icon))
            sprite->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), false);
        icon->setColor(c.state > 0 ? engine::Color3B{255, 255, 255} : engine::Color3B{255, 0, 0});
        // -1 leaves the stars as the layout has them; a larger count than there are star children
        // is cut to the children.
        if (c.stars >= 0)
            if (engine::Node* stars = node->getChildByTag(2))
                for (int i = 0; i < c.stars && i < static_cast<int>(stars->childrenCount()); ++i)
                    stars->childAt(static_cast<size_t>(i))->setColor(engine::Color3B{255, 255, 255});
        container->addChild(node, 0, c.stage);
        node->setPosition(dungeon_panels::cellPosition(shape, built, count));
        ++built;
    }
    if (svList) {
        const float height = container->getContentSize().height;
        // Puts the top row at the top edge of the view: 420 of content in a view 400 high gives y
        // = -20. Content lower than the view gets a positive y and no scrolling.
        container->setPosition(0, view.height - height);
        svList->setDirection(height < view.height ? engine::kScrollViewDirectionNone
                                                  : engine::kScrollViewDirectionVertical);
        svList->setContainer(container);
        svList->updateInset();
    }
    return built;
}

// Fills the panel from the Campaign model's record. The claim button is enabled when rewardState
// is 0 and no built stage has a state below 2.
void LevelChoose::initWithCampaign(int campaign, bool slide) {
    m_bindingOpen = true;
    setPosition(0, getContentSize().height);
    setVisible(true);
    takeTouches();
    Campaign* model = Campaign::getInstance();
    const S_CampData* record = model->getCampData(campaign);
    const std::vector<int32_t>* stages =
        record && ConfigLevels::getInstance() ? ConfigLevels::getInstance()->levels(campaign) : nullptr;
    if (!record || !stages) {
        m_bindingOpen = false;
        return;
    }
    m_campaign = campaign;
    if (ttfName && ConfigCamp::getInstance()) ttfName->setString(ConfigCamp::getInstance()->getCampName(campaign));

    bool claimable = record->rewardState == 0;
    int cleared = 0;
    m_newest = -1;
    std::vector<Cell> cells;
    for (int32_t stage : *stages) {
        const int state = model->getCampLevelState(campaign, stage);
        cells.push_back({stage, state, -1});
    }
    const int built = buildGrid(cells);
    for (int i = 0; i < built; ++i) {
        const Cell& c = cells[static_cast<size_t>(i)];
        // Later open stages overwrite earlier ones, so m_newest ends as the last open stage in
        // list order: states 2, 2, 1, 0 leave the third stage, with cleared at 2 and no claim.
        if (c.state > 0) {
            m_newest = c.stage;
            if (c.state == 1) claimable = false;
        } else {
            claimable = false;
        }
        if (c.state >= 2) ++cleared;
    }
    if (slide)
        runAction(engine::MoveTo::create(0.3f, engine::Point(0, 0)));
    else
        setPosition(0, 0);
    if (btnClear) {
        btnClear->stopAllActions();
        btnClear->setEnabled(claimable);
    }
    if (record->rewardState < 0) highlightLevel(m_newest);
    if (record->rewardState == 0 && claimable) campaign_motion::pulse(btnClear, 1.1f, 0.9f);
    m_bindingOpen = false;

    Player* p = Player::getInstance();
    if (campaign == 1) {
        // Index s holds the steps of stage s + 1. With two stages cleared, the steps of stages 3
        // to 7 go to removeTutorial before the check; with seven or more the loop does not run,
        // which also keeps the index inside the table.
        for (int s = cleared; s < 7; ++s)
            for (int step : kStageSteps[s]) p->removeTutorial(step);
        p->checkForTutorial(this, {1, 2, 5, 8, 12, 15, 18, 24, 27, 30, 33, 35, kEndOfSteps});
    }
    // Comes after the newest-stage highlight, so a stored stage replaces it; the overlay test
    // comes last and clears whichever was set.
    if (model->storedLevel > 0) highlightLevel(model->storedLevel);
    if (p->tutorialOverlayShown) highlightLevel(-1);
}

// Fills the panel from the stage strings; the model's record is only tested for presence. The
// claim button is enabled when flag is 0 and the last built stage has state 2 or more.
void LevelChoose::initWithCampaign(int campaign, int flag, int stars, const std::map<int32_t, std::string>& stages) {
    m_bindingOpen = true;
    setPosition(0, getContentSize().height);
    setVisible(true);
    takeTouches();
    const std::vector<int32_t>* ids =
        Campaign::getInstance()->getCampData(campaign) && ConfigLevels::getInstance()
            ? ConfigLevels::getInstance()->levels(campaign)
            : nullptr;
    if (!ids) {
        m_bindingOpen = false;
        return;
    }
    m_campaign = campaign;
    if (ttfName && ConfigCamp::getInstance()) ttfName->setString(ConfigCamp::getInstance()->getCampName(campaign));
    if (ttfStar) ttfStar->setString(std::to_string(stars));
    if (ttfStarAmount) ttfStarAmount->setString(std::to_string(3 * static_cast<int>(ids->size())));
    std::vector<Cell> cells;
    for (int32_t stage : *ids) {
        const auto it = stages.find(stage);
        // A stage absent from the map counts as state 0 with 0 stars, so its button is disabled
        // and its icon red.
        const auto [state, lit] = it == stages.end() ? std::pair<int, int>{0, 0} : readPair(it->second);
        cells.push_back({stage, state, lit});
    }
    const int built = buildGrid(cells);
    m_newest = -1;
    int cleared = 0;
    bool lastCleared = false;
    for (int i = 0; i < built; ++i) {
        const Cell& c = cells[static_cast<size_t>(i)];
        if (c.state > 0) m_newest = c.stage;
        if (c.state >= 2) ++cleared;
        // Overwritten on each pass, so it ends as the answer for the last built cell; with no
        // cells it stays false.
        lastCleared = c.state > 1;
    }
    runAction(engine::MoveTo::create(0.3f, engine::Point(0, 0)));
    if (btnClear) {
        btnClear->stopAllActions();
        btnClear->setEnabled(lastCleared && flag == 0);
    }
    if (flag == 0 && !lastCleared) highlightLevel(m_newest);
    m_bindingOpen = false;

    Player* p = Player::getInstance();
    if (campaign == 1) {
        for (int s = cleared; s < 7; ++s)
            for (int step : kStageSteps[s]) p->removeTutorial(step);
        p->checkForTutorial(this, {1, 2, 5, 8, 12, 15, 18, 24, 27, 30, 33, 35, kEndOfSteps});
    }
    if (Campaign::getInstance()->storedLevel > 0) highlightLevel(Campaign::getInstance()->storedLevel);
    if (p->tutorialOverlayShown) highlightLevel(-1);
}

// Stops the pulse on the cell highlighted before and starts one on the cell of `stage`; a negative
// stage only stops. The stage is recorded even when its cell is missing or its button disabled,
// and then nothing pulses.
void LevelChoose::highlightLevel(int stage) {
    engine::Node* container = gridContainer();
    if (m_highlighted >= 0 && container)
        if (engine::Node* previous = container->getChildByTag(m_highlighted)) previous->stopAllActions();
    m_highlighted = stage;
    if (stage < 0 || !container) return;
    engine::Node* cell = container->getChildByTag(stage);
    auto* button = cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(stage)) : nullptr;
    if (button && button->isEnabled()) campaign_motion::pulse(cell, 1.1f, 0.9f);
}

void LevelChoose::onLevel(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int stage = button->getTag();
    displayLoading(kLoadingTimeout, true, engine::Point());
    engine::Node* container = gridContainer();
    // True when the tapped stage is the grid's last cell, since cells are added in the order of
    // the stage list.
    const bool advance = container && container->childrenCount() > 0 &&
                         container->getChildren().back()->getTag() == stage;
    Campaign::getInstance()->storeCampLevel(m_campaign, 0, advance, false);
    CampaignRequests::get()->sendStrategyList(kStrategyKind, stage);
    CampaignRequests::get()->sendLevelDetail(m_campaign, stage);
}

void LevelChoose::onClose(engine::Object*, unsigned) {
    PlatformServices::ignorInteractionEvents(true, 0, false);
    // The 0.3 s here outlasts the 0.2 s slide-out below, so taps do not reach a panel that is
    // still moving.
    PlatformServices::ignorInteractionEvents(false, 0.3f, false);
    Campaign::getInstance()->reset();
    runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.2f, engine::Point(0, getContentSize().height)), engine::Hide::create()}));
    if (CampaignScene* scene = owningScene(this)) TouchSwitch::setAcceptTouch(scene, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
}

void LevelChoose::onClear(engine::Object*, unsigned) {
    if (btnClear) {
        btnClear->stopAllActions();
        // Stopping the pulse can leave the button at a size between its extremes, so the scale is
        // put back to 1.
        btnClear->setScale(1.f);
    }
    CampaignRequests::get()->sendLevelClear(m_campaign);
}

void LevelChoose::hideLoading(float elapsed) {
    PlatformLayer::hideLoading(elapsed);
    if (elapsed == 0) TouchSwitch::setAcceptTouch(this, false, true);
}

void LevelChoose::showTaskInfo(float) { MissionRequests::get()->sendMissionCheck(); }
