#pragma once
// The home city scene.
//
// First form: the scene the game enters and the queue-busy entry the error handler calls; the city
// map, the HUD and the building panels come with the scene's own work.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class HometownScene : public PlatformLayer {
public:
    static engine::Scene* scene();
    static HometownScene* layer();
    bool init() override;
    // The queue-busy road after a refused request.
    void toGetCoolQueue(int errorCode);
    // Pays to clear the cool-down of the queue the queue-busy road remembered.
    virtual void clearCoolQueue();
    int clearCoolQueueCount = 0;
    int lastErrorCode = 0;
    // Set while a request of the HUD or a building waits for its reply.
    bool awaitingReply = false;
};
