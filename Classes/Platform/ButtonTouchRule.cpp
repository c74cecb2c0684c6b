#include "Platform/ButtonTouchRule.h"

#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "engine/ScrollView.h"

namespace {

// A button in a clipping scroll view shows only inside the view: the part scrolled beyond it is not
// drawn, so a touch there (on the bar above a list, say) is not on the button.
bool insideClippingViews(engine::Node* node, const engine::Point& at) {
    for (engine::Node* n = node->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<engine::ScrollView*>(n);
        if (!view || !view->isClippingToBounds()) continue;
        const engine::Point local = view->convertToNodeSpace(at);
        const engine::Size& size = view->getViewSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    }
    return true;
}

}  // namespace

ButtonTouchRule* ButtonTouchRule::create() { return engine::createAutoreleased<ButtonTouchRule>(); }

bool ButtonTouchRule::onTouchBegan(engine::Touch* touch) {
    if (!isTouchInBox(touch) || !isEnabled() || !NodeHelpers::isVisible(this, true) || !isAcceptTouch() ||
        m_coolingDown || !insideClippingViews(this, touch->getLocation()))
        return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(engine::kControlEventTouchDown);
    return true;
}

void ButtonTouchRule::onTouchEnded(engine::Touch* touch) {
    engine::Ref<ButtonTouchRule> keep(this);
    m_pushed = false;
    setHighlighted(false);
    if (isTouchInBox(touch) && TapRule::isTouchUpEnable(touch)) {
        sendActionsForControlEvents(engine::kControlEventTouchUpInside);
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        if (audio->isEffectsOn())
            audio->playEffect(engine::FileUtils::getInstance()->getWritablePath() + "btn_click.mp3", false);
        m_coolingDown = true;
        // Scheduling again restarts a pending clear.
        scheduleOnce(&ButtonTouchRule::endCoolDown, kCoolDown);
    } else {
        sendActionsForControlEvents(engine::kControlEventTouchUpOutside);
    }
}

void ButtonTouchRule::endCoolDown(float) { m_coolingDown = false; }
