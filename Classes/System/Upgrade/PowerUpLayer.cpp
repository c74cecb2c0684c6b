/*
 * Fills a panel with tabs and rows from the ConfigPowerUp table and takes the player from a row to
 * the screen it points at. Loading builds the tabs and the first group's rows; a tap on a tab
 * rebuilds the rows, and a tap on a row's button goes to jumpToScene. Node tags carry the data
 * between these steps: a tab's tag is its group and a row's tag its item id. The jump first asks
 * funcIsOpened, then closes the panel, and then opens the target or sends the request for it.
 */
#include "System/Upgrade/PowerUpLayer.h"

#include <algorithm>

#include "Config/RewardTables.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerHud.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Rank/RankLayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

constexpr int kTagAdventureLayer = 1059;
const engine::Color3B kRed{255, 0, 0};

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

ConfigPowerUp* table() { return ConfigPowerUp::getInstance(); }

// The home screen's wait for a reply, with its spinner.
void homeLoading() {
    engine::Node* screen = response::runningLayer();
    if (auto* home = dynamic_cast<HometownScene*>(screen)) home->awaitingReply = true;
    if (auto* layer = dynamic_cast<PlatformLayer*>(screen)) layer->displayLoading(10.f, true, engine::Point());
}

// Tabs and rows stacked from the top of their container.
engine::Layer* stacked(engine::ScrollView* view, int count, float pitch) {
    engine::Layer* content = engine::Layer::create();
    // The content is at least as high as the view, so a short list hangs from the top: 3 tabs of
    // 94 in a view of 600 give 600, not 282.
    const float h = std::max(view->getViewSize().height, static_cast<float>(count) * pitch);
    content->setContentSize(engine::Size(view->getViewSize().width, h));
    return content;
}

}  // namespace

PowerUpLayer* PowerUpLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<PowerUpLayer>(kLoaderName);
    return dynamic_cast<PowerUpLayer*>(engine::LayoutReader::read(kLayoutFile));
}

// The pitch of the stacked tabs, as rowHeight is for rows; the values for retina resources are
// half of the others.
float PowerUpLayer::tabHeight() { return PlatformServices::resourceRetina() ? 47.f : 94.f; }
float PowerUpLayer::rowHeight() { return PlatformServices::resourceRetina() ? 139.f : 278.f; }

namespace {

const S_Member<PowerUpLayer> kMembers[] = {
    MEMBERS(PowerUpLayer, svTab, svNode)
};

}  // namespace

bool PowerUpLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler PowerUpLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(PowerUpLayer, onClose)});
}

void PowerUpLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // The tab and row layouts are read with this panel passed along, so a notice about another
    // node must not build the lists again. The flag is set before loadSvTab reads those layouts.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "PowerUpLayer");
    loadSvTab();
    setTouchEnabled(true);
}

void PowerUpLayer::loadSvTab() {
    ConfigPowerUp* t = table();
    if (!svTab || !t) return;
    const auto& groups = t->getIndexMap();
    const float pitch = tabHeight();
    std::vector<engine::Node*> tabs;
    for (const auto& [group, ids] : groups) {
        engine::Node* tab = engine::LayoutReader::read(kTabFile, this);
        if (!tab) continue;
        tab->setTag(group);
        // The tab takes its name from the group's first item; an empty group keeps the layout's
        // text.
        if (!ids.empty())
            if (const PowerUpItem* first = t->getItem(ids.front())) setText(tab->childAt(2), first->tabName);
        tabs.push_back(tab);
    }
    // The tabs are gathered before they are placed, because the height depends on how many loaded
    // and positions count down from it; a layout that fails leaves no gap.
    engine::Layer* content = stacked(svTab, static_cast<int>(tabs.size()), pitch);
    const float h = content->getContentSize().height;
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::Node* tab = tabs[i];
        tab->setAnchorPoint(engine::Point(0, 0));
        // Positions count from the bottom: with h = 600 and a pitch of 94 the first tab is at 506
        // and the second at 412.
        tab->setPosition(engine::Point(0, h - pitch * static_cast<float>(i + 1)));
        if (engine::Node* selected = tab->childAt(0)) selected->setVisible(i == 0);
        if (engine::Node* normal = tab->childAt(1)) normal->setVisible(i != 0);
        content->addChild(tab, 0, tab->getTag());
    }
    // Lines up the tops of content and view; 10 tabs of 94 in a view of 600 start at 600 - 940 =
    // -340.
    content->setPosition(engine::Point(0, svTab->getViewSize().height - h));
    svTab->setContainer(content);
    svTab->updateInset();
    if (!groups.empty()) {
        m_group = groups.begin()->first;
        loadSvNode(m_group);
    }
}

void PowerUpLayer::loadSvNode(int group) {
    ConfigPowerUp* t = table();
    if (!svNode || !t) return;
    const auto it = t->getIndexMap().find(group);
    // An unknown group changes nothing: the old rows and the selected tab stay.
    if (it == t->getIndexMap().end()) return;
    const float pitch = rowHeight();
    std::vector<engine::Node*> rows;
    for (int32_t id : it->second) {
        const PowerUpItem* item = t->getItem(id);
        if (!item) continue;
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) continue;
        row->setTag(id);
        setText(row->getChildByTag(1), item->title);
        setText(row->getChildByTag(2), item->des);
        // Star pictures have tags 4 to 8; 3 stars show the tags up to 3 + 3 = 6, so 4, 5 and 6.
        for (int star = 4; star <= 8; ++star)
            if (engine::Node* s = row->getChildByTag(star)) s->setVisible(star <= item->stars + 3);
        if (auto* button = dynamic_cast<engine::Button*>(row->getChildByTag(3)))
            button->setTitleForState(item->btnName, engine::kControlStateNormal);
        rows.push_back(row);
    }
    engine::Layer* content = stacked(svNode, static_cast<int>(rows.size()), pitch);
    const float h = content->getContentSize().height;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setAnchorPoint(engine::Point(0, 0));
        rows[i]->setPosition(engine::Point(0, h - pitch * static_cast<float>(i + 1)));
        content->addChild(rows[i], 0, rows[i]->getTag());
    }
    content->setPosition(engine::Point(0, svNode->getViewSize().height - h));
    svNode->setContainer(content);
    svNode->updateInset();
    engine::Node* tabs = svTab ? svTab->getContainer() : nullptr;
    if (tabs) {
        // The old tab is switched off before the new one goes on, so tapping the current tab again
        // leaves it selected. m_group must still hold the old group here.
        if (engine::Node* previous = tabs->getChildByTag(m_group)) {
            if (engine::Node* n = previous->childAt(0)) n->setVisible(false);
            if (engine::Node* n = previous->childAt(1)) n->setVisible(true);
        }
        if (engine::Node* now = tabs->getChildByTag(group)) {
            if (engine::Node* n = now->childAt(0)) n->setVisible(true);
            if (engine::Node* n = now->childAt(1)) n->setVisible(false);
        }
    }
    m_group = group;
}

// Ids below 30 are building types; 30 to 35 index kFunctions, so 33 looks up kFunctions[3] = 5.
// The bound at 35 is tested before the table is read, and higher ids count as not opened. The
// refusal tip is shown here, so a caller just stops on false.
bool PowerUpLayer::funcIsOpened(int sceneId) {
    if (sceneId < 30) {
        if (BuildingListInfo::getInstance()->hasBuildingType(sceneId)) return true;
        FloatingTip::flyTip(this, "建筑还未开启！", kRed, 20.f);
        return false;
    }
    static constexpr int kFunctions[] = {1, 16, 17, 5, 15, 13};  // targets 30 to 35
    if (sceneId <= 35 && Player::getInstance()->isFuncOpened(kFunctions[sceneId - 30])) return true;
    FloatingTip::flyTip(this, "功能还未开启！", kRed, 20.f);
    return false;
}

void PowerUpLayer::jumpToScene(int id) {
    ConfigPowerUp* t = table();
    const PowerUpItem* item = t ? t->getItem(id) : nullptr;
    // Asked before close, so a refusal leaves the panel open.
    if (!item || !funcIsOpened(item->sceneId)) return;
    const int scene = item->sceneId;
    // close takes the panel out of its parent, which may drop the last reference; this one keeps
    // it alive until the jump is done.
    engine::Ref<PowerUpLayer> keep(this);
    close();
    Player* p = Player::getInstance();
    engine::Node* screen = response::runningLayer();
    struct S_Building {
        int scene, buildId;
    };
    static constexpr S_Building kOwnBuildings[] = {{3, 12}, {8, 17}, {11, 20}};
    static constexpr S_Building kQueuedBuildings[] = {{9, 18}, {10, 19}};
    for (const S_Building& b : kOwnBuildings) {
        if (b.scene != scene) continue;
        p->jumpFlag = 1;
        homeLoading();
        HometownRequests::get()->sendBuildingCheck(p->playerId, b.buildId, scene);
        return;
    }
    for (const S_Building& b : kQueuedBuildings) {
        if (b.scene != scene) continue;
        p->jumpFlag = 1;
        homeLoading();
        // Scene 9 selects 4 and scene 10 selects 3. The array is asked for before the building
        // check, and the check uses the list's ownerId where the buildings above use playerId.
        p->queueSelector = scene == 9 ? 4 : 3;
        HometownRequests::get()->sendGetArray();
        HometownRequests::get()->sendBuildingCheck(BuildingListInfo::getInstance()->ownerId, b.buildId, scene);
        return;
    }
    Campaign* campaign = Campaign::getInstance();
    switch (scene) {
        case 30:
            if (auto* layer = dynamic_cast<PlatformLayer*>(screen)) layer->displayLoading(10.f, true, engine::Point());
            campaign->reset();
            // A list already held opens the scene at once; otherwise it is requested, and the
            // loading display covers the wait. The count is read after the reset.
            if (campaign->campaignListCount > 0) {
                if (auto* home = dynamic_cast<HometownScene*>(screen)) home->removeTouchTarget();
                response::replaceScene(CampaignScene::scene());
            } else {
                CampaignRequests::get()->sendCampAll();
            }
            break;
        case 31:
            campaign->reset();
            if (auto* layer = dynamic_cast<PlatformLayer*>(screen)) layer->displayLoading(10.f, true, engine::Point());
            BattleRequests::get()->sendMFBList();
            break;
        case 32:
            campaign->reset();
            if (campaign->sfbHighestId != 0) {
                engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
                response::replaceScene(SFBScene::scene());
            } else {
                if (auto* layer = dynamic_cast<PlatformLayer*>(screen)) layer->displayLoading(10.f, true, engine::Point());
                DungeonRequests::get()->sendSFBAll();
            }
            break;
        case 33:
            campaign->reset();
            if (auto* layer = dynamic_cast<PlatformLayer*>(screen)) layer->displayLoading(10.f, true, engine::Point());
            BattleRequests::get()->sendAggressionList(0);
            break;
        case 34:
            if (!screen) break;
            TouchSwitch::setAcceptTouch(screen, false, true);
            if (RankLayer* rank = RankLayer::layer()) screen->addChild(rank, 11, kTagRankLayer);
            break;
        case 35:
            // A panel that is already up is not added a second time.
            if (!screen || NodeHelpers::getChildByTag(screen, kTagAdventureLayer, true)) break;
            TouchSwitch::setAcceptTouch(screen, false, true);
            if (AdventureLayer* panel = AdventureLayer::layer()) screen->addChild(panel, 10, kTagAdventureLayer);
            HudRequests::get()->sendGetAdventureTime();
            break;
        // A building type that passed funcIsOpened but is in neither table above ends here, with
        // the panel closed and nothing requested.
        default: break;
    }
}

void PowerUpLayer::onClose(engine::Object*, unsigned) { close(); }

void PowerUpLayer::close() {
    // The parent has to be reached before removeFromParent, after which there is none to give the
    // touches back to.
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}

void PowerUpLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool PowerUpLayer::onTouchBegan(engine::Touch* touch) {
    m_touchStart = touch->getLocation();
    return true;
}

void PowerUpLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The view is tested before its tabs, so that a tab scrolled out of sight cannot be hit
    // through whatever lies there.
    if (svTab && svTab->getContainer() && NodeHelpers::isTouchInside(svTab, touch, true)) {
        for (engine::Node* tab : svTab->getContainer()->getChildren()) {
            if (NodeHelpers::isTouchInside(tab, touch, true)) {
                loadSvNode(tab->getTag());
                return;
            }
        }
    }
    if (svNode && svNode->getContainer() && NodeHelpers::isTouchInside(svNode, touch, true)) {
        for (engine::Node* row : svNode->getContainer()->getChildren()) {
            engine::Node* button = row->getChildByTag(3);
            // Just the button jumps, not the rest of the row. The return matters: the jump closes
            // the panel, so the loop must not go on over its rows.
            if (button && NodeHelpers::isTouchInside(button, touch, true)) {
                jumpToScene(row->getTag());
                return;
            }
        }
    }
}
