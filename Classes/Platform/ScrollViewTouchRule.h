#pragma once
// The system's scroll views: a touch is taken only when the view is visible up its whole parent
// chain and accepting touches. The fling step is readable and writable as the speed.
#include "engine/ScrollView.h"

class ScrollViewTouchRule : public engine::ScrollView {
public:
    static ScrollViewTouchRule* create();
    static ScrollViewTouchRule* create(const engine::Size& viewSize, engine::Node* container = nullptr);

    bool onTouchBegan(engine::Touch* touch) override;
    // The distance applied per frame while the view glides (x and y).
    engine::Point getSpeed() const { return getFlingStep(); }
    // Both components become v; 0 stops a glide.
    void setSpeed(float v) { setFlingStep(engine::Point(v, v)); }
};

// The director's speed: the time scale of the global scheduler (1.0 normal).
class DirectorSpeed {
public:
    static void setSpeed(float factor);
    static float getSpeed();
};
