/*
 * Registers a creator with the layout reader for each widget kind. Call it before layouts are
 * read, because elements already built keep the class they were created with.
 */
#include "Platform/WidgetKinds.h"

#include "engine/LayoutReader.h"
#include "Platform/ButtonTouchRule.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "Platform/ScrollViewTouchRule.h"
#include "Platform/SpriteFrameHelpers.h"

void installWidgetKindFactories() {
    using engine::LayoutReader;
    installPlatformLayerKindFactory();
    // The cast gives these five lambdas the same return type, the common base pointer, although
    // each creates a different class.
    LayoutReader::setKindFactory("button", [] { return static_cast<engine::Node*>(ButtonTouchRule::create()); });
    LayoutReader::setKindFactory("scrollView", [] { return static_cast<engine::Node*>(ScrollViewTouchRule::create()); });
    LayoutReader::setKindFactory("label", [] { return static_cast<engine::Node*>(LabelEffects::create()); });
    LayoutReader::setKindFactory("sprite", [] { return static_cast<engine::Node*>(SpriteFrameHelpers::create()); });
    LayoutReader::setKindFactory("editBox", [] { return static_cast<engine::Node*>(EditBoxAdditions::create()); });
}
