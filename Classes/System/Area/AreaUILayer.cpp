/*
 * Drives the page bar: it prints the page numbers, jumps to the first or last page, and switches
 * between mines and spirit veins. setPageNumber chooses minesMode, and the position button later
 * uses it to pick its request. Apart from closing, which goes back to the hometown, the buttons
 * only send requests and show the loading indicator. The bar reaches its AreaScene through its
 * parent, so it has to be a direct child of that scene for the page jumps to update it.
 */
#include "System/Area/AreaUILayer.h"

#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaScene.h"
#include "System/Area/MineLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

// The indicator goes on the running screen, not on the bar, and nothing is shown when that screen
// is not a PlatformLayer.
void showAreaLoading(float seconds) {
    if (auto* screen = dynamic_cast<PlatformLayer*>(response::runningLayer()))
        screen->displayLoading(seconds, true, engine::Point());
}

// Touches and interaction go off before the scene is replaced, so a second tap cannot start
// another change.
void goHomeFromArea() {
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

namespace {
void setButtonFrames(engine::Button* button, const char* normal, const char* highlighted, const char* sheet) {
    if (!button) return;
    const std::pair<const char*, unsigned> states[] = {{normal, engine::kControlStateNormal},
                                                        {highlighted, engine::kControlStateHighlighted}};
    for (const auto& state : states)
        if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(state.first, sheet))
            if (engine::NineSliceSprite* bg = engine::NineSliceSprite::createWithSpriteFrame(f))
                button->setBackgroundForState(bg, state.second);
}
}  // namespace

AreaUILayer* AreaUILayer::create() { return engine::createAutoreleased<AreaUILayer>(); }

namespace {

const S_Member<AreaUILayer> kMembers[] = {
    MEMBERS(AreaUILayer, ttfPosName, ttfCurrPage, ttfMaxPage, btnPostion, sprPosHead, svAreaList)
};

}  // namespace

bool AreaUILayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler AreaUILayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(AreaUILayer, onPostion, onTopPage, onBtmPage, onClose)});
}

void AreaUILayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AreaUILayer");
}

// Null when the parent is some other node, which is why each caller checks the result.
AreaScene* AreaUILayer::areaScene() const { return dynamic_cast<AreaScene*>(getParent()); }

void AreaUILayer::setPageNumber(int current, int count) {
    if (ttfCurrPage) ttfCurrPage->setString(std::to_string(current));
    if (ttfMaxPage) ttfMaxPage->setString(std::to_string(count));
    // Mines are offered past page 3, and on every page of a map below 2. On map 3, page 2 offers
    // spirit veins and page 4 offers mines; on map 1, page 2 already offers mines.
    minesMode = current > 3 || Player::getInstance()->currentMapIndex < 2;
    if (minesMode) {
        positionFrame = "bt-mine01.png";
        setButtonFrames(btnPostion, "bt-mine01.png", "bt-mine02.png", "current04.plist");
        if (ttfPosName) ttfPosName->setString(PlatformServices::localizedString("银矿"));
    } else {
        positionFrame = "bt-spirit.png";
        setButtonFrames(btnPostion, "bt-spirit.png", "bt-spirit.png", "current02.plist");
        if (ttfPosName) ttfPosName->setString(PlatformServices::localizedString("灵气矿"));
    }
    if (btnPostion) btnPostion->setScale(1.1f);
}

void AreaUILayer::updateArea(bool giveUp) {
    AreaScene* scene = areaScene();
    engine::Node* container = scene && scene->svAreaList ? scene->svAreaList->getContainer() : nullptr;
    if (!container) return;
    // Loops over a copy of the child list, so updateMine may add or remove pages without breaking
    // the loop. Pages of castles fail the cast and are left alone.
    const std::vector<engine::Node*> pages = container->getChildren();
    for (engine::Node* n : pages)
        if (auto* mines = dynamic_cast<MineLayer*>(n)) mines->updateMine(giveUp);
}

void AreaUILayer::onPostion(engine::Object*, unsigned) {
    Player* p = Player::getInstance();
    // Maps 0 and 1 are turned away with a message before the indicator starts, as no request
    // follows that could end it.
    if (p->currentMapIndex <= 1) {
        if (engine::Node* screen = response::runningLayer())
            FloatingTip::flyTip(screen, PlatformServices::localizedString("新手区不开放此功能"), engine::Color3B{255, 0, 0},
                                18.f);
        return;
    }
    showAreaLoading(kLoading);
    if (minesMode) {
        const int page = p->areaFigures[kAreaFigureMinePage];
        // Goes back to the mine page noted in Player; a figure of 0 or below means that none is
        // noted, and page 1 is asked for.
        WorldMapRequests::get()->sendAreaList(p->currentMapIndex, page > 0 ? page : 1);
    } else {
        WorldMapRequests::get()->sendSpiritList(p->currentMapIndex, 0);
    }
}

void AreaUILayer::onTopPage(engine::Object*, unsigned) {
    showAreaLoading(kLoading);
    Player* p = Player::getInstance();
    // The first page is 1 on map 1 and 4 on the others, which is also the first page that
    // setPageNumber counts as mines there.
    const int first = p->currentMapIndex == 1 ? 1 : 4;
    // The scene's number moves before the reply arrives, so a pull made in the meantime counts
    // from the new page.
    if (AreaScene* scene = areaScene()) scene->currentPage = first;
    WorldMapRequests::get()->sendAreaList(p->currentMapIndex, first);
}

void AreaUILayer::onBtmPage(engine::Object*, unsigned) {
    showAreaLoading(kLoading);
    Player* p = Player::getInstance();
    AreaScene* scene = areaScene();
    // Without an AreaScene as parent, the last page comes from the figure in Player.
    const int last = scene ? scene->pageCount : p->areaFigures[kAreaFigurePageCount];
    if (scene) scene->currentPage = last;
    WorldMapRequests::get()->sendAreaList(p->currentMapIndex, last);
}

void AreaUILayer::onClose(engine::Object*, unsigned) { goHomeFromArea(); }
