#pragma once
// Start-up loading of the game-data tables on a worker thread, with the completion counter the
// welcome scene polls.
#include <atomic>
#include <cstdint>

// 0 when the welcome scene starts, 100 once the loading thread has touched every table; values
// above 100 belong to the welcome scene.
extern std::atomic<int32_t> gConfigLoadProgress;

// Creates and loads the tables of the preload list, in order; a table that fails is skipped.
void preloadConfig();
// The loading thread's body: preloadConfig(), then the counter = 100.
void configLoadingThread();
// Starts the loading thread (detached); false when no thread could be started.
bool startConfigLoadingThread();
