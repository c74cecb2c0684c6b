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
    // Called by the splash scene before the update check.
    virtual void initBIZ();
    // Starts the channel SDK's login on the Java side. First form: counted; the Java call comes
    // with the SDK bridge's own work.
    virtual void onLogin() { ++loginStarts; }
    // Logs out of the channel SDK; its logout callback leads back to the login flow. First form:
    // counted, as onLogin.
    virtual void logOffPlatform() { ++logOffs; }
    int32_t loginStarts = 0;
    int32_t logOffs = 0;
    bool loggedIn = false;
    int32_t connectFailures = 0;
    std::string sdkUserId;
    // Payment notification address (replaced by the update reply), role-registration address and
    // game id (set together by the update reply).
    std::string notifyAddress = "http://pay.yinyue.example:8081/appstore.jsp";
    std::string registAddress;
    int32_t gameId = 0;
};
