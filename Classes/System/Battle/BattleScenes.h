#pragma once
// The battle's screens in their first form: each is built where the state machine asks for it and
// keeps what it was asked, so that the record's road can run before the screens' own work lands.
#include <string>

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

    bool skipEnabled = true;
    int displayCount = 0;
};

// Loads the battle's resources, then asks for the playback scene.
class BattleLoading : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};

// The test stage picker.
class BattleLevel : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};

// The battle-story dialogue layer.
class BattleStory : public PlatformLayer {
public:
    static BattleStory* layer();
};

// The result panel.
class BattleOverLayer : public PlatformLayer {
public:
    static BattleOverLayer* layer();
};
