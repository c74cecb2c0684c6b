// The host runs the client's own application object.
#include "HostApplication.h"

#include "Network/AppDelegate.h"

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<AppDelegate>(); }
