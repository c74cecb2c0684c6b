/*
 * Builds a medicine-field page from its layout and hands MinePage the game state and pop-up node
 * that belong to it; a layout root of another type gives null.
 */
#include "System/Area/MedicineTianLayer.h"

#include "Common/Tips.h"
#include "System/Player/Player.h"

MedicineTianLayer* MedicineTianLayer::create() { return engine::createAutoreleased<MedicineTianLayer>(); }

MedicineTianLayer* MedicineTianLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MedicineTianLayer>(kLoaderName);
    return dynamic_cast<MedicineTianLayer*>(engine::LayoutReader::read(kLayoutFile));
}

int MedicineTianLayer::gameState() const { return kGameStateMedicineTian; }

int MedicineTianLayer::tipsNode() const { return kTipsNodeSpirit; }
