#include "Platform/TouchSwitch.h"

#include "engine/Button.h"
#include "engine/NineSliceSprite.h"

void TouchSwitch::setAcceptTouch(engine::Node* node, bool accept, bool recursive) {
    if (!node) return;
    node->setAcceptTouchFlag(accept);
    if (!recursive) return;
    for (size_t i = 0; i < node->childrenCount(); ++i) {
        engine::Node* child = node->childAt(i);
        // A button's or nine-slice's inside is drawing, not something that takes touches.
        const bool leaf = dynamic_cast<engine::Button*>(child) || dynamic_cast<engine::NineSliceSprite*>(child);
        setAcceptTouch(child, accept, !leaf);
    }
}
