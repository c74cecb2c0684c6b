#pragma once
// The chat panel.
//
// First form: the type the campaign screen opens and the pop-up checks recognise; the panel's
// layout and behaviour come with the chat's own work.
#include "Platform/PlatformLayer.h"

class ChatLayer : public PlatformLayer {
public:
    static ChatLayer* layer();
};
