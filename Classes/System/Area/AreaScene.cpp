/*
 * Shows one page of castles or mines in a scroll view and turns pages when the player pulls past
 * either end. The page number, page count and kind come from the figures in Player, and
 * loadAreaList builds a new container from them each time. A pull is armed while the finger moves
 * and carried out when it lifts, which sends a request for the neighbouring page. The page bar is
 * a child of the scene and is told the new numbers on each load.
 */
#include "System/Area/AreaScene.h"

#include "Common/MainUILayer.h"

#include "Network/AppServerWorldMap.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaLayer.h"
#include "System/Area/AreaUILayer.h"
#include "System/Area/MineLayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {
constexpr int kZPageBar = 10;
constexpr float kStartDelay = 0.3f;
constexpr float kLoading = 10.f;

bool retina() { return PlatformServices::resourceRetina(); }
float pullTop() { return retina() ? AreaScene::kPullTopRetina : AreaScene::kPullTop; }
float pullBottom() { return retina() ? AreaScene::kPullBottomRetina : AreaScene::kPullBottom; }
}  // namespace

// Must run before any of these layouts is read; both scene() and init() call it, so a layer made
// through create() is covered too.
void registerAreaLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<AreaScene>(AreaScene::kLoaderName);
    library->registerLoader<AreaUILayer>("AreaUILayer");
    library->registerLoader<AreaLayer>(AreaLayer::kLoaderName);
    library->registerLoader<MineLayer>(MineLayer::kLoaderName);
    library->registerLoader<MainUILayer>(MainUILayer::kLoaderName);
}

engine::Scene* AreaScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    registerAreaLoaders();
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = dynamic_cast<AreaScene*>(engine::LayoutReader::read(kLayoutFile))) {
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
    }
    return scene;
}

AreaScene* AreaScene::create() { return engine::createAutoreleased<AreaScene>(); }

bool AreaScene::init() {
    if (!PlatformLayer::init()) return false;
    registerAreaLoaders();
    Player::getInstance()->setGameState(kGameStateArea);
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<AreaScene> kMembers[] = {
    MEMBERS(AreaScene, svAreaList)
};

}  // namespace

bool AreaScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void AreaScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AreaScene");
    setTag(kTagAreaScene);
    // Raises the bar above the scroll view, whatever order the layout gave them.
    if (engine::Node* bar = getChildByTag(kTagAreaUILayer)) reorderChild(bar, kZPageBar);
    Player* p = Player::getInstance();
    currentPage = p->areaFigures[kAreaFigurePage];
    pageCount = p->areaFigures[kAreaFigurePageCount];
    // The first page is drawn from the figures already in Player, without a request.
    loadAreaList(currentPage);
    // Touches stay off until checkTutorial turns them on 0.3 seconds later, so a pull cannot start
    // before then.
    TouchSwitch::setAcceptTouch(this, false, true);
    scheduleOnce(&AreaScene::checkTutorial, kStartDelay);
    scheduleOnce("area-ignore-off", [](float) { PlatformServices::ignorInteractionEvents(false, 0, false); }, 0.5f);
}

void AreaScene::checkTutorial(float) {
    TouchSwitch::setAcceptTouch(this, true, true);
    Player::getInstance()->checkForTutorial(this, {kTutorialStep});
}

void AreaScene::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

AreaUILayer* AreaScene::pageBar() const {
    return dynamic_cast<AreaUILayer*>(const_cast<AreaScene*>(this)->getChildByTag(kTagAreaUILayer));
}

// The container built by loadAreaList has at most one child, the page itself; a kind other than 1
// or 2 leaves it empty and gives null here.
engine::Node* AreaScene::page() const {
    engine::Node* container = svAreaList ? svAreaList->getContainer() : nullptr;
    return container && !container->getChildren().empty() ? container->childAt(0) : nullptr;
}

void AreaScene::loadAreaList(int pageNumber) {
    Player* p = Player::getInstance();
    currentPage = pageNumber;
    // Read again on each load, since the count may have changed since the last page.
    pageCount = p->areaFigures[kAreaFigurePageCount];
    if (AreaUILayer* bar = pageBar()) bar->setPageNumber(currentPage, pageCount);
    if (!svAreaList) return;
    // The container is always new and has a fixed height for the resolution, so even a page
    // without content replaces the old one and keeps the pull limits valid.
    engine::Node* container = engine::Node::create();
    container->setContentSize({svAreaList->getViewSize().width, retina() ? kPageHeightRetina : kPageHeight});
    engine::Node* content = nullptr;
    const int kind = p->areaFigures[kAreaFigureKind];
    if (kind == 1) {
        if (AreaLayer* castles = AreaLayer::layer()) {
            castles->loadCastles();
            content = castles;
        }
    } else if (kind == 2) {
        if (MineLayer* mines = MineLayer::layer()) {
            mines->loadMines();
            content = mines;
        }
    }
    if (content) {
        content->setPosition(0, 0);
        // The page number serves as the tag of the content node.
        container->addChild(content, 0, pageNumber);
    }
    svAreaList->setContainer(container);  // the old page goes with the old container
    svAreaList->updateInset();
    svAreaList->setContentOffset(svAreaList->getContentOffset(), false);
    hideLoading(0);
}

// The container's y rises when the content is pulled up. With a view of 600, content of 768 and a
// bottom limit of 90, the content rests at -168 when its top is in view, and pulling it down below
// -258 arms the turn back; rising above 70 arms the turn forward.
bool AreaScene::turnPending(float y) const {
    const float viewHeight = svAreaList ? svAreaList->getViewSize().height : 0;
    const float contentHeight = svAreaList && svAreaList->getContainer() ? svAreaList->getContainer()->getContentSize().height : 0;
    // These page limits are wider than those in onTouchEnded: on the last page a pull up still
    // arms, but the number then stays as it is and nothing is sent.
    return (y > pullTop() && currentPage <= pageCount) ||
           (y < viewHeight - (contentHeight + pullBottom()) && currentPage > 0);
}

bool AreaScene::onTouchBegan(engine::Touch*) {
    // Clears what an earlier touch may have left armed, so each pull is judged by its own
    // movement.
    m_pending = false;
    return NodeHelpers::isVisible(this, true) && isAcceptTouch() && svAreaList;
}

void AreaScene::onTouchMoved(engine::Touch*) {
    if (!svAreaList || !svAreaList->getContainer()) return;
    // Judged again on each move, so sliding back inside the limits before letting go cancels the
    // turn.
    m_pending = turnPending(svAreaList->getContainer()->getPosition().y);
}

void AreaScene::onTouchEnded(engine::Touch*) {
    if (!m_pending || !svAreaList || !svAreaList->getContainer()) return;
    m_pending = false;
    // Taken before the offset is set again below, so that the decision rests on the position the
    // player pulled to.
    const float y = svAreaList->getContainer()->getPosition().y;
    const float viewHeight = svAreaList->getViewSize().height;
    const float contentHeight = svAreaList->getContainer()->getContentSize().height;
    svAreaList->setContentOffset(svAreaList->getContentOffset(), false);
    const int before = currentPage;
    // On page 3 of 8, y at 75 without retina resources passes the limit of 70 and asks for page 4.
    if (y > pullTop() && currentPage < pageCount)
        ++currentPage;
    else if (y < viewHeight - (contentHeight + pullBottom()) && currentPage > 1)
        --currentPage;
    // Only a turned page is asked for, and never the same page twice in a row.
    if (currentPage == before || currentPage == requestedPage) return;
    displayLoading(kLoading, true, engine::Point());
    // Remembered so that the check above can stop a repeated request for this page.
    requestedPage = currentPage;
    WorldMapRequests::get()->sendAreaList(Player::getInstance()->currentMapIndex, currentPage);
}

void AreaScene::onLoadingTimeout(float elapsed) {
    if (elapsed <= 0) return;  // an answer hid the indicator
    // Touches are switched back on so that the pull can be tried again.
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
