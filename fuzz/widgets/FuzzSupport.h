#pragma once
// A private writable directory for one fuzzing process, and quiet logs.
#include <stdlib.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"

inline std::string fuzzWritableDirectory() {
    static std::string dir = [] {
        char templ[] = "/tmp/widgets-fuzz-XXXXXX";
        const char* made = mkdtemp(templ);
        std::string d = made ? std::string(made) + "/" : std::string("/tmp/");
        engine::LogRecorder::setEcho(false);
        engine::FileUtils::getInstance()->setWritablePath(d);
        return d;
    }();
    return dir;
}
