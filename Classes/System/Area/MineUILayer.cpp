/*
 * Turns presses on the page bar into requests for mine pages and shows the page figures. While the
 * layout is read, bindMember fills the labels and buttons and resolveSelector links the press
 * handlers. The page buttons read and change the MineScene that is the bar's parent, while the two
 * tabs take area and page from the AreaNew model. These handlers only show a loading indicator and
 * send a request; the new page is not drawn here.
 */
#include "System/Area/MineUILayer.h"

#include "Network/AppServerBattle.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNew.h"
#include "System/Area/AreaUILayer.h"
#include "System/Area/MinePage.h"
#include "System/Area/MineScene.h"
#include "engine/TextLabel.h"

MineUILayer* MineUILayer::create() { return engine::createAutoreleased<MineUILayer>(); }

namespace {

const S_Member<MineUILayer> kMembers[] = {
    MEMBERS(MineUILayer, ttfCurrPage, ttfMaxPage, btnSilverMine, btnMedicineTian)
};

}  // namespace

bool MineUILayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MineUILayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MineUILayer, onSilverMine, onMedicineTian, onTopPage, onBtmPage,
        onClose)});
}

void MineUILayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    setTag(kTagMineUILayer);
    reportMissingMembers(this, kMembers, "MineUILayer");
}

// Null when the bar hangs under anything but a MineScene, so callers check the result before use.
MineScene* MineUILayer::mineScene() const { return dynamic_cast<MineScene*>(getParent()); }

void MineUILayer::setPageNumber(int current, int count) {
    if (ttfCurrPage) ttfCurrPage->setString(std::to_string(current));
    if (ttfMaxPage) ttfMaxPage->setString(std::to_string(count));
}

void MineUILayer::updateArea(bool giveUp) {
    MineScene* scene = mineScene();
    if (MinePage* page = scene ? scene->page() : nullptr) page->updateMine(giveUp);
}

void MineUILayer::turnTo(int page) {
    MineScene* scene = mineScene();
    if (!scene) return;
    scene->displayLoading(kLoading, true, engine::Point());
    // The scene counts as being on the new page from here on, before an answer arrives, so a
    // further press steps on from the new number.
    scene->currentPage = page;
    BattleRequests::get()->sendMineInfo(scene->mineKind, scene->area, page);
}

void MineUILayer::onBtmPage(engine::Object*, unsigned) {
    MineScene* scene = mineScene();
    // On page 3 of 5 this asks for page 4; on page 5 the numbers match and nothing is sent.
    if (scene && scene->currentPage != scene->pageCount) turnTo(scene->currentPage + 1);
}

void MineUILayer::onTopPage(engine::Object*, unsigned) {
    MineScene* scene = mineScene();
    if (scene && scene->currentPage != 1) turnTo(scene->currentPage - 1);
}

void MineUILayer::onSilverMine(engine::Object*, unsigned) {
    AreaNew* model = AreaNew::getInstance();
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    showAreaLoading(kLoading);
    // The 2 matches SilverMineLayer::mineKind; the medicine tab differs only in sending 3.
    BattleRequests::get()->sendMineInfo(2, model->area, model->page);
}

void MineUILayer::onMedicineTian(engine::Object*, unsigned) {
    AreaNew* model = AreaNew::getInstance();
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    showAreaLoading(kLoading);
    BattleRequests::get()->sendMineInfo(3, model->area, model->page);
}

void MineUILayer::onClose(engine::Object*, unsigned) { goHomeFromArea(); }
