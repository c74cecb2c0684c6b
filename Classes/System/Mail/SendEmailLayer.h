#pragma once
// The mail compose form.
//
// First form: the form opens; its layout and sending come with the mail work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagSendEmailLayer = 1057;

class SendEmailLayer : public PlatformLayer {
public:
    static SendEmailLayer* layer();
};
