/*
 * Hosts one page of silver mines or medicine fields in a scroll list and turns pages when the list
 * is pulled past either end. loadMineList copies kind, page and area from the AreaNew model and
 * puts a fresh page into the list. The touch handlers measure the pull, and on release ask the
 * server for the neighbouring page under a loading indicator, which the next loadMineList hides.
 * The same handlers switch the slots' buttons off for touches that begin outside the list's view
 * and on again when the touch is over.
 */
#include "System/Area/MineScene.h"

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Network/AppServerBattle.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNew.h"
#include "System/Area/MedicineTianLayer.h"
#include "System/Area/MineUILayer.h"
#include "System/Area/SilverMineLayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {
constexpr int kZPageBar = 10;
constexpr float kLoading = 10.f;
constexpr float kIgnoreOff = 0.5f;
}  // namespace

// The loaders have to be known before a layout that names these classes is read. Both layer() and
// init() call this, so a scene layer created without layer() is covered too.
void registerMineLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<MineScene>(MineScene::kLoaderName);
    library->registerLoader<SilverMineLayer>(SilverMineLayer::kLoaderName);
    library->registerLoader<MedicineTianLayer>(MedicineTianLayer::kLoaderName);
    library->registerLoader<MineUILayer>(MineUILayer::kLoaderName);
    library->registerLoader<MainUINewLayer>(MainUINewLayer::kLoaderName);
}

MineScene* MineScene::layer() {
    registerMineLoaders();
    return dynamic_cast<MineScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* MineScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layout cannot be read as a MineScene, the caller still gets a scene, just an empty
    // one.
    if (MineScene* layer = MineScene::layer()) {
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
    }
    return scene;
}

MineScene* MineScene::create() { return engine::createAutoreleased<MineScene>(); }

bool MineScene::init() {
    if (!PlatformLayer::init()) return false;
    registerMineLoaders();
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<MineScene> kMembers[] = {
    MEMBERS(MineScene, svMineList)
};

}  // namespace

bool MineScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void MineScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MineScene");
    setTag(kTagMineScene);
    // The page bar is raised to order 10 so that it is drawn above the list.
    if (engine::Node* bar = getChildByTag(kTagMineUILayer)) reorderChild(bar, kZPageBar);
    loadMineList();
    // Interaction is let through again half a second after the layout has loaded; the callback
    // uses no member of this layer.
    scheduleOnce("mine-ignore-off", [](float) { PlatformServices::ignorInteractionEvents(false, 0, false); }, kIgnoreOff);
}

void MineScene::registerWithTouchDispatcher() {
    // The last argument leaves the touch unswallowed, so the buttons and the list behind this
    // handler still receive it.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

MineUILayer* MineScene::pageBar() const {
    return dynamic_cast<MineUILayer*>(const_cast<MineScene*>(this)->getChildByTag(kTagMineUILayer));
}

// The page is the first child of the list's container. The result is null if the list or its
// container is missing, or if the container is empty, as it is for an unknown kind.
MinePage* MineScene::page() const {
    engine::Node* container = svMineList ? svMineList->getContainer() : nullptr;
    return container && !container->getChildren().empty() ? dynamic_cast<MinePage*>(container->childAt(0)) : nullptr;
}

void MineScene::loadMineList() {
    AreaNew* model = AreaNew::getInstance();
    // These copies are what onTouchEnded sends, so the model must hold the new reply before this
    // method runs.
    mineKind = model->kind;
    currentPage = model->page;
    pageCount = model->pageCount;
    area = model->area;
    MineUILayer* bar = pageBar();
    if (bar) bar->setPageNumber(currentPage, pageCount);
    if (!svMineList) return;
    engine::Node* container = engine::Node::create();
    container->setContentSize(
        {svMineList->getViewSize().width, PlatformServices::resourceRetina() ? kPageHeightRetina : kPageHeight});
    MinePage* content = nullptr;
    // Kind 2 is silver mines and kind 3 medicine fields. The bar hides the button of the kind on
    // show and offers the other; any other kind leaves the container empty and the buttons
    // unchanged.
    if (mineKind == 2) {
        if (bar && bar->btnSilverMine) bar->btnSilverMine->setVisible(false);
        if (bar && bar->btnMedicineTian) bar->btnMedicineTian->setVisible(true);
        content = SilverMineLayer::layer();
    } else if (mineKind == 3) {
        if (bar && bar->btnSilverMine) bar->btnSilverMine->setVisible(true);
        if (bar && bar->btnMedicineTian) bar->btnMedicineTian->setVisible(false);
        content = MedicineTianLayer::layer();
    }
    if (content) {
        content->loadPlaces();
        content->setPosition(0, 0);
        container->addChild(content, 0, currentPage);
    }
    svMineList->setContainer(container);  // the old page goes with the old container
    svMineList->updateInset();
    // The current offset is applied again without animation after the container has been
    // exchanged.
    svMineList->setContentOffset(svMineList->getContentOffset(), false);
    hideLoading(0);
}

// Tells whether the container is pulled more than kPull past an end. With a view of 800, a content
// of 1200 and a pull of, say, 50, that means y above 50 or below 800 - 1250 = -450. The page
// limits here are wide; onTouchEnded makes the final check. The list and its container must exist.
bool MineScene::turnPending(float y) const {
    const float viewHeight = svMineList->getViewSize().height;
    const float contentHeight = svMineList->getContainer()->getContentSize().height;
    return (y > kPull && currentPage <= pageCount) || (y < viewHeight - (contentHeight + kPull) && currentPage > 0);
}

bool MineScene::onTouchBegan(engine::Touch* touch) {
    m_pending = false;
    // Refusing the touch here means that no move or end follows for it, so a hidden or blocked
    // scene cannot turn a page.
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch() || !svMineList) return false;
    // This handler runs before every button: a touch that begins outside the list's view is not a slot's.
    if (MinePage* slots = page(); slots && touch)
        slots->slotsTakeTouches(svMineList->viewRectInWorld().containsPoint(touch->getLocation()));
    return true;
}

void MineScene::onTouchMoved(engine::Touch*) {
    if (!svMineList || !svMineList->getContainer()) return;
    // Worked out afresh on each move, so pulling the list back before letting go cancels the turn.
    m_pending = turnPending(svMineList->getContainer()->getPosition().y);
}

// At a touch's end the slots take touches again, whatever they were told at its start.
void MineScene::onTouchCancelled(engine::Touch*) {
    // A cancelled touch turns no page; a pending turn left over from it is cleared when the next
    // touch begins.
    if (MinePage* slots = page()) slots->slotsTakeTouches(true);
}

void MineScene::onTouchEnded(engine::Touch*) {
    // Done ahead of the early returns, since otherwise a touch without a page turn could leave the
    // slots disabled.
    if (MinePage* slots = page()) slots->slotsTakeTouches(true);
    if (!m_pending || !svMineList || !svMineList->getContainer()) return;
    m_pending = false;
    // The position is read before the offset is set again, so the test below uses the place where
    // the finger left the list.
    const float y = svMineList->getContainer()->getPosition().y;
    const float viewHeight = svMineList->getViewSize().height;
    const float contentHeight = svMineList->getContainer()->getContentSize().height;
    svMineList->setContentOffset(svMineList->getContentOffset(), false);
    const int before = currentPage;
    // The page stays within 1 to pageCount: on page 3 of 3 a pull for the next page changes
    // nothing, and no request is sent.
    if (y > kPull && currentPage < pageCount)
        ++currentPage;
    else if (y < viewHeight - (contentHeight + kPull) && currentPage > 1)
        --currentPage;
    // Only a turned page is asked for, and never the same page twice in a row.
    if (currentPage == before || currentPage == requestedPage) return;
    requestedPage = currentPage;
    displayLoading(kLoading, true, engine::Point());
    BattleRequests::get()->sendMineInfo(mineKind, area, currentPage);
}

void MineScene::onLoadingTimeout(float elapsed) {
    // Zero or negative time is ignored. After a real time-out the scene takes touches again and a
    // red tip asks the player to check the network.
    if (elapsed <= 0) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
