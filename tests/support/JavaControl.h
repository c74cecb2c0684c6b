#pragma once
// C++ side of standin.Control, the test API of the stand-in Java part: scripted answers, the
// record of calls, the activity, native callbacks on Java threads. Every function does nothing
// (or gives an empty result) without a Java VM.
#include <string>
#include <vector>

namespace support {

class JavaControl {
public:
    static void reset();
    static void answer(const std::string& method, const std::string& value);  // queued, one call
    static void setDefault(const std::string& method, const std::string& value);
    static void removeActivity();
    static void setStorageDirectory(const std::string& dir);
    static void setPackagePath(const std::string& zipPath);
    static void setUnzipDirectory(const std::string& dir);
    static void setUnzipSteps(const std::vector<float>& steps);

    static void onCall(const std::string& method, const std::string& callback, int arg = 0);
    static void installDefaultCallbacks(int userId);
    static void fire(const std::string& callback, int arg = 0);
    static void pressExit();
    static bool awaitThreads(double seconds = 10);

    static std::vector<std::string> calls();
    static void clearCalls();
    static std::vector<std::string> firedCallbacks();
    static std::vector<std::string> unzipFailures();  // the reasons of refused unpackings since reset
};

}  // namespace support
