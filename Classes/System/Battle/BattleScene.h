#pragma once
// First form: built where the state machine asks for it, keeping what it was asked.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

// The playback layer.
class BattleScene : public PlatformLayer {
public:
    static engine::Scene* scene();
    static BattleScene* layer();
    bool init() override;
    // Turns the skip and speed controls on or off.
    virtual void setSkipEnable(bool enable);
    // Starts playing the fires.
    virtual void display();
    // Shows or hides every fighter (the after-story hides them and shows them again).
    virtual void setWarriorVisible(bool visible);

    bool skipEnabled = true;
    // The seat markers: nine children each.
    engine::Node* nodeHero = nullptr;
    engine::Node* nodeEnemy = nullptr;
    int displayCount = 0;
    bool warriorsVisible = true;
};
