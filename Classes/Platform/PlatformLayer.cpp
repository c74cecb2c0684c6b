/*
 * Creates the base layer, sends its back key to the Java exit dialog and registers it for "layer"
 * layout nodes.
 */
#include "Platform/PlatformLayer.h"

#include "Platform/JniBridge.h"
#include "engine/LayoutReader.h"

PlatformLayer* PlatformLayer::create() { return engine::createAutoreleased<PlatformLayer>(); }

void PlatformLayer::keyBackClicked() { showBackDialogJNI(); }

void installPlatformLayerKindFactory() {
    engine::LayoutReader::setKindFactory("layer", [] { return static_cast<engine::Node*>(PlatformLayer::create()); });
}
