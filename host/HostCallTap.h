#pragma once
// Tap-list items that call a screen operation no button carries ("call:onWorldMap": the world-map
// entry the tutorial and the confirm dialog use).
#include <string>

// True when `name` is a known call.
bool isHostCall(const std::string& name);
// Runs the call on the running screen; logs "tap: call NAME".
void runHostCall(const std::string& name);
