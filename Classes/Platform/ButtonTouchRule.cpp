/*
 * Takes a press in onTouchBegan and settles it in onTouchEnded, where a completed tap sets
 * m_coolingDown and a one-shot timer clears it again through endCoolDown. While the flag is set
 * onTouchBegan returns false, so a quick second tap does not reach the handler.
 */
#include "Platform/ButtonTouchRule.h"

#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"

ButtonTouchRule* ButtonTouchRule::create() { return engine::createAutoreleased<ButtonTouchRule>(); }

bool ButtonTouchRule::onTouchBegan(engine::Touch* touch) {
    if (!isTouchInBox(touch) || !isEnabled() || !NodeHelpers::isVisible(this, true) || !isAcceptTouch() ||
        m_coolingDown)
        return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(engine::kControlEventTouchDown);
    return true;
}

void ButtonTouchRule::onTouchEnded(engine::Touch* touch) {
    // The handler run below may remove this button and drop its last reference; this extra one
    // keeps the members valid until the method returns.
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
