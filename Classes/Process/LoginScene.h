#pragma once
// The login scene. First form: the scene the handshake reply opens; the layout, the forms and
// the channel SDK start come with the scene's own work.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class LoginScene : public PlatformLayer {
public:
    // A new scene whose first child is the login layer.
    static engine::Scene* scene();
    static LoginScene* layer();
    bool init() override;
};
