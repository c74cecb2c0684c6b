/*
 * Builds the team-dungeon scene from its layout file. The classes named in the layouts are
 * registered before reading, because the reader makes its nodes through those registrations. The
 * game state is set in init, and input is let through again once the layout has loaded.
 */
#include "System/Campaign/MFBScene.h"

#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Campaign/MFBList.h"
#include "System/Campaign/MFBSet.h"
#include "System/Player/Player.h"
#include "engine/Director.h"

namespace {

void registerLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<MFBScene>("MFBScene");
    library->registerLoader<MFBList>("MFBList");
    library->registerLoader<MFBDetail>("MFBDetail");
    library->registerLoader<MFBSet>("MFBSet");
}

}  // namespace

MFBScene* MFBScene::layer() {
    registerLoaders();
    return dynamic_cast<MFBScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* MFBScene::scene() {
    // Comes before the new layout is read, so that actions started by the new nodes are not caught
    // by the pause.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    // If the layout cannot be read or its root is another class, the caller gets an empty scene
    // rather than null.
    if (MFBScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool MFBScene::init() {
    if (!PlatformLayer::init()) return false;
    registerLoaders();
    Player::getInstance()->setGameState(kGameStateMFB);
    return true;
}

void MFBScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);
}

MFBList* MFBScene::getList() const {
    return dynamic_cast<MFBList*>(NodeHelpers::getChildByTag(const_cast<MFBScene*>(this), kTagMFBList, true));
}

MFBScene* MFBScene::create() { return engine::createAutoreleased<MFBScene>(); }
