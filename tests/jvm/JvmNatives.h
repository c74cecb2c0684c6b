#pragma once
// Natives the JVM tests bind to the stand-in classes: each records what the Java side passed and
// the thread it came on, and hands a note to the main-thread queue.
#include <string>
#include <thread>
#include <vector>

#include "support/JvmEnvironment.h"

namespace jvmtest {

struct NativeCall {
    std::string name;
    int arg = 0;
    std::thread::id thread;
};

std::vector<support::NativeBinding> natives();
std::vector<NativeCall> nativeCalls();   // in arrival order (any thread)
std::vector<std::string> mainThreadNotes();  // what reached the main thread through the queue
void clearNativeCalls();

}  // namespace jvmtest
