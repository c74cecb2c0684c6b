/*
 * Fills a ranking panel from the LeagueBuildingInfo model and sends the reward claim. Once the
 * layout is read, setUp writes the winner and the button state and puts up a loading mark;
 * initRankList later builds one row for each ranking entry and takes the mark away. showWinner
 * refreshes the name and the button from the same model on a panel that is already open. The model
 * has to be filled before either of them reads it.
 */
#include "System/League/LeagueBuildingLayer.h"

#include "Network/AppServerLeagueWar.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "System/League/LeagueModels.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLoaderName = "LeagueBuildingLayer";
constexpr const char* kLayoutFile = "Tips-unionwar.ccbi";
constexpr const char* kRowFile = "option-unionwar01.ccbi";
constexpr int kPlaceNode = 3;
constexpr int kNumberLabel = 4;
constexpr int kNameLabel = 5;
constexpr int kFigureLabel = 7;

// Lets the row code pass a child straight from a tag lookup, which is null when the layout has no
// such child.
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

}  // namespace

LeagueBuildingLayer* LeagueBuildingLayer::create() { return engine::createAutoreleased<LeagueBuildingLayer>(); }

LeagueBuildingLayer* LeagueBuildingLayer::layer() { return readPanel<LeagueBuildingLayer>(kLoaderName, kLayoutFile); }

engine::Scene* LeagueBuildingLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    LeagueBuildingLayer* panel = layer();
    // A layout that cannot be read still gives back a scene, only without the panel in it.
    if (scene && panel) {
        panel->isScene = true;
        scene->addChild(panel);
    }
    return scene;
}

std::vector<BuildingPanel::Member> LeagueBuildingLayer::members() {
    return {{"svList", &svList}, {"currTopLeagueName", &currTopLeagueName}, {"btnGetReward", &btnGetReward}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> LeagueBuildingLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onGetReward", [this] { onGetReward(); }}};
}

void LeagueBuildingLayer::setUp() {
    placeAbove();
    setTouchEnabled(true);
    LeagueBuildingInfo* lbi = LeagueBuildingInfo::getInstance();
    // With hasWinner at 0 the label says that no alliance has won yet, instead of showing an empty
    // name.
    setText(currTopLeagueName, lbi->hasWinner != 0 ? lbi->winnerName : std::string("(暂无联盟获胜)"));
    setEnabled(btnGetReward, lbi->rewardReady != 0);
    displayLoading(kLoadingSeconds, true, engine::Point());
}

void LeagueBuildingLayer::showWinner() {
    LeagueBuildingInfo* lbi = LeagueBuildingInfo::getInstance();
    // Without a winner the panel stays as setUp filled it.
    if (lbi->hasWinner == 0) return;
    setText(currTopLeagueName, lbi->winnerName);
    setEnabled(btnGetReward, lbi->rewardReady != 0);
    // Only the title for the disabled state changes, so an enabled button keeps its own caption.
    if (lbi->rewardReady == 0)
        if (auto* b = dynamic_cast<engine::Button*>(btnGetReward))
            b->setTitleForState(PlatformServices::localizedString("无奖励可领取"), engine::kControlStateDisabled);
}

void LeagueBuildingLayer::initRankList(const std::map<int32_t, S_LeagueRanking>& ranking) {
    auto* view = dynamic_cast<engine::ScrollView*>(svList);
    if (view) {
        const engine::Size size = view->getViewSize();
        engine::Node* container = engine::Node::create();
        container->setContentSize(size);
        container->setAnchorPoint({0, 0});
        view->setContainer(container);
        container->setPosition({0, 0});
        view->updateInset();
        const float step = PlatformServices::resourceRetina() ? kRowStep / 2 : kRowStep;
        // Rows run from the top down in the map's key order. With a view 450 high and a step of 45
        // the first row sits at y 405 and the next at 360.
        float y = size.height - step;
        for (const auto& entry : ranking) {
            engine::Node* row = engine::LayoutReader::read(kRowFile);
            if (!row) break;
            row->setPosition({0, y});
            setRankListItem(row, entry.second);
            container->addChild(row);
            y -= step;
        }
    }
    // Runs even when the list node is no scroll view, as otherwise the loading mark would stay up
    // until its time ran out.
    hideLoading(0);
}

void LeagueBuildingLayer::setRankListItem(engine::Node* row, const S_LeagueRanking& entry) {
    // Children 1 and 2 are the two looks of a row, which alternate by odd and even place.
    const bool odd = entry.place % 2 != 0;
    show(row->getChildByTag(1), odd);
    show(row->getChildByTag(2), !odd);
    engine::Node* place = row->getChildByTag(kPlaceNode);
    // The number, name and figure labels are children of this node too, so without it nothing is
    // left to fill.
    if (!place) return;
    // Places 1 to 3 show the medal whose tag equals the place and hide the number; place 4 hides
    // all three medals and shows "4".
    const bool medal = entry.place >= 1 && entry.place <= 3;
    for (int tag = 1; tag <= 3; ++tag) show(place->getChildByTag(tag), medal && tag == entry.place);
    engine::Node* number = place->getChildByTag(kNumberLabel);
    show(number, !medal);
    if (!medal) setText(number, panelText("%i", entry.place));
    setText(place->getChildByTag(kNameLabel), entry.name);
    setText(place->getChildByTag(kFigureLabel), panelText("%i", entry.figure));
}

// The button goes off before the request leaves, so a second tap cannot ask again; its "claimed"
// title waits for the reply.
void LeagueBuildingLayer::onGetReward() {
    setEnabled(btnGetReward, false);
    LeagueWarRequests::get()->sendLeagueWarRankRewardGet();
}

void LeagueBuildingLayer::onClose() { display(false); }

void LeagueBuildingLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// A hidden panel, or one whose touches are switched off, lets the touch go.
bool LeagueBuildingLayer::onTouchBegan(engine::Touch*) { return isVisible() && isAcceptTouch(); }
