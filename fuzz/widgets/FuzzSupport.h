#pragma once
// A private writable directory for one fuzzing process (removed when it exits), and quiet logs.
#include <string>

#include "FuzzScratch.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

inline std::string fuzzWritableDirectory() {
    static std::string dir = [] {
        const std::string& d = fuzzscratch::directory("widgets-fuzz");
        engine::LogRecorder::setEcho(false);
        engine::FileUtils::getInstance()->setWritablePath(d);
        return d;
    }();
    return dir;
}
