#pragma once
// The system's buttons: a touch is taken only when the button is inside, enabled, visible up its
// whole parent chain, accepting touches and not cooling down. A tap (touch-up inside that passes
// the tap rule) runs the handler, plays "btn_click.mp3" when sound effects are on and then ignores
// touches for 0.5 s.
#include "engine/Button.h"

class ButtonTouchRule : public engine::Button {
public:
    static constexpr float kCoolDown = 0.5f;
    static ButtonTouchRule* create();

    bool isCoolingDown() const { return m_coolingDown; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    void endCoolDown(float elapsed);
    bool m_coolingDown = false;
};
