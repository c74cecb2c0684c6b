/*
 * Builds the silver mine page from its layout and supplies its game state and tips node.
 */
#include "System/Area/SilverMineLayer.h"

#include "Common/Tips.h"
#include "System/Player/Player.h"

SilverMineLayer* SilverMineLayer::create() { return engine::createAutoreleased<SilverMineLayer>(); }

SilverMineLayer* SilverMineLayer::layer() {
    // Registered before the read, so that the reader can create this class by its loader name.
    engine::LoaderLibrary::shared()->registerLoader<SilverMineLayer>(kLoaderName);
    return dynamic_cast<SilverMineLayer*>(engine::LayoutReader::read(kLayoutFile));
}

int SilverMineLayer::gameState() const { return kGameStateMine; }

int SilverMineLayer::tipsNode() const { return kTipsNodeMine; }
