#pragma once
#include <cstdint>
#include <string>

#include "System/Player/ModelSingleton.h"

// State of the bridge to the channel SDK.
class BIZInterface : public ModelSingleton<BIZInterface> {
public:
    BIZInterface() = default;
    virtual ~BIZInterface() = default;
    virtual bool init() { return true; }
    bool loggedIn = false;
    int32_t connectFailures = 0;
    std::string sdkUserId;
};
