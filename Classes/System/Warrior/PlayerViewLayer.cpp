// The player model's reopening of the hero screen, kept beside the screen it opens.
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Player.h"
#include "System/Warrior/WarriorInfoLayer.h"

void Player::viewLayer(int kind) {
    engine::Node* layer = sceneLayer();
    if (!layer) return;
    if (kind == 1) {
        WarriorInfoLayer::open(layer, WarriorInfoLayer::kTabState);
    } else if (kind == 2) {
        auto* screen = dynamic_cast<WarriorInfoLayer*>(NodeHelpers::getChildByTag(layer, kTagWarriorInfoLayer, true));
        // A new screen gets its tab below, with the open one's.
        if (!screen) screen = WarriorInfoLayer::open(layer, -1);
        if (!screen) return;
        if (PackageLayer* inventory = screen->package()) inventory->updatePackage();
        TouchSwitch::setAcceptTouch(screen, true, true);
        screen->setState(WarriorInfoLayer::kTabPackage);
    }
}
