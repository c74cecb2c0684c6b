/*
 * Lays a numeric edit box over a pop-up's tagged placeholder and turns its text into a count.
 * parse checks the characters itself, so a caller need not rely on the input mode.
 */
#include "System/Package/CountBox.h"

#include "Platform/PlatformServices.h"
#include "engine/EditBox.h"
#include "engine/NineSliceSprite.h"

namespace countbox {

engine::EditBox* create(engine::Node* popup, int maxLength) {
    engine::Node* anchor = popup ? popup->getChildByTag(kPlaceholderTag) : nullptr;
    if (!anchor) return nullptr;
    engine::EditBox* box = engine::EditBox::create(anchor->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    box->setPosition(anchor->getPosition());
    box->setAnchorPoint(anchor->getAnchorPoint());
    box->setInputMode(engine::kEditBoxInputModeNumeric);
    box->setMaxLength(maxLength);
    box->setFontSize(PlatformServices::resourceRetina() ? 12.f : 24.f);
    popup->addChild(box);
    return box;
}

int parse(const std::string& typed) {
    if (typed.empty() || typed[0] == '0') return -1;
    long long value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value at or below 10,000,000,009, so long text cannot
        // overflow it: "1000000000" passes, "1000000001" gives -1.
        if (value > 1'000'000'000) return -1;
    }
    return static_cast<int>(value);
}

}  // namespace countbox
