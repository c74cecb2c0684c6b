#include "System/Adventure/AdventureLayer.h"

AdventureLayer* AdventureLayer::layer() { return engine::createAutoreleased<AdventureLayer>(); }

bool AdventureLayer::init() {
    if (!PlatformLayer::init()) return false;
    m_gold = engine::TextLabel::create("0", "Helvetica", 20.f);
    addChild(m_gold);
    return true;
}
