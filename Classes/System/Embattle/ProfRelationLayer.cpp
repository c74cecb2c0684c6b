/*
 * Slides the tip down over its holder and back up again, handing touches to the tip while it is
 * open and to the holder once it closes. slideIn is given the holder, while onClose takes it from
 * the parent, so the tip must be a child of the screen that opens it.
 */
#include "System/Embattle/ProfRelationLayer.h"

#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/MFBEmbattle.h"
#include "System/Embattle/EmbattleLayer.h"
#include "engine/Action.h"

ProfRelationLayer* ProfRelationLayer::create() { return engine::createAutoreleased<ProfRelationLayer>(); }

engine::ControlHandler ProfRelationLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(ProfRelationLayer, onClose)});
}

void ProfRelationLayer::slideIn(engine::Node* holder) {
    if (holder) TouchSwitch::setAcceptTouch(holder, false, true);
    // Stops a closing slide still under way, whose final Hide would otherwise make the reopened
    // tip vanish.
    stopAllActions();
    setPosition(0, getContentSize().height);
    setVisible(true);
    TouchSwitch::setAcceptTouch(this, true, true);
    runAction(engine::MoveTo::create(kSlideTime, engine::Point(0, 0)));
}

void ProfRelationLayer::onClose(engine::Object*, unsigned) {
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(kSlideTime, engine::Point(0, getContentSize().height)), engine::Hide::create()}));
    engine::Node* holder = getParent();
    if (holder) TouchSwitch::setAcceptTouch(holder, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
    if (auto* team = dynamic_cast<MFBEmbattle*>(holder)) team->updateCurrEmbattle();
    if (auto* own = dynamic_cast<EmbattleLayer*>(holder)) own->updateCurrEmbattle();
}
