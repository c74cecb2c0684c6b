#pragma once
// The activity-notice panel, built from the player model's notices.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagNoticeLayer = 1062;

class NoticeLayer : public PlatformLayer {
public:
    static NoticeLayer* layer();
};
