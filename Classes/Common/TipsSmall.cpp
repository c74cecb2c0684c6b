#include "Common/TipsSmall.h"

#include "engine/TextLabel.h"

TipsSmall* TipsSmall::layer() { return engine::createAutoreleased<TipsSmall>(); }

bool TipsSmall::init() {
    if (!PlatformLayer::init()) return false;
    // The play-time warning: its two lines are the children at indices 4 and 6.
    engine::Node* addiction = engine::Node::create();
    for (int i = 0; i < 7; ++i) {
        if (i == 4 || i == 6)
            addiction->addChild(engine::TextLabel::create("", "Helvetica", 20.f));
        else
            addiction->addChild(engine::Node::create());
    }
    addiction->setVisible(false);
    addChild(addiction, 0, kTipSmallAddiction);
    // The ransom offer: time, occupier line and price are the children at indices 4, 6 and 8.
    engine::Node* ransom = engine::Node::create();
    for (int i = 0; i < 9; ++i) {
        if (i == 4 || i == 6 || i == 8)
            ransom->addChild(engine::TextLabel::create("", "Helvetica", 20.f));
        else
            ransom->addChild(engine::Node::create());
    }
    ransom->setVisible(false);
    addChild(ransom, 0, kTipSmallCompensation);
    return true;
}

void TipsSmall::setTipType(E_TipSmallType kind) { tipType = kind; }

void TipsSmall::setTipType(E_TipSmallType kind, int value) {
    tipType = kind;
    tipValue = value;
}

engine::Node* TipsSmall::displayNodeWithTag(int kind) {
    engine::Node* node = getChildByTag(kind);
    if (!node) return nullptr;
    node->setVisible(true);
    tipType = kind;
    return node;
}

void TipsSmall::onCancel(engine::Object*, unsigned) { removeFromParent(); }
