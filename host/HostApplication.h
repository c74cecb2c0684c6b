#pragma once
// The application object the desktop host runs: the client's AppDelegate.
#include <memory>

#include "engine/Director.h"

// Made once by the host, after the view exists and before the first frame.
std::unique_ptr<engine::Application> createApplication();
