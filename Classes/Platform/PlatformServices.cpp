#include "Platform/PlatformServices.h"

#include <cstdio>
#include <ctime>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Jni.h"
#include "engine/Log.h"

namespace {
constexpr const char* kActivityClass = "tavel/qorvin/vanu/TavelAndroid";
constexpr int kThisDeviceType = 21;
int g_deviceType = 0;

// Instance calls go to the activity object; without it (or without a Java VM) they are skipped.
template <typename... A>
void callActivity(const char* name, const char* signature, A&&... args) {
    engine::jni::Method getActivity =
        engine::jni::staticMethod(kActivityClass, "getActivity", "()Ljava/lang/Object;");
    engine::jni::LocalRef activity = engine::jni::callObject(getActivity, nullptr);
    if (!activity) return;
    engine::jni::Method m = engine::jni::method(kActivityClass, name, signature);
    engine::jni::callVoid(m, activity.get(), std::forward<A>(args)...);
}
}  // namespace

int PlatformServices::deviceType() {
    if (g_deviceType == 0) g_deviceType = kThisDeviceType;
    return g_deviceType;
}

std::string PlatformServices::localizedString(const std::string& text) { return text; }

void PlatformServices::ignorInteractionEvents(bool ignore, float seconds, bool flag) {
    callActivity("toIgnorTouchEvent", "(ZFZ)V", ignore, seconds > 0 ? seconds : 0.f, flag);
}

void PlatformServices::setBackground(int x, int y) {
    char text[64];
    std::snprintf(text, sizeof text, "x=%d-y=%d", x, y);
    // Also in the trace, so the offsets are visible without the Java side.
    engine::log("setBackgroundView %s", text);
    callActivity("setBackgroundView", "(Ljava/lang/String;)V", std::string(text));
}

void PlatformServices::logFile(const std::string& text) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "log.txt";
    std::FILE* f = std::fopen(path.c_str(), "at+");
    if (!f) return;
    const std::time_t now = static_cast<std::time_t>(engine::Clock::seconds());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %T", &local);
    std::fprintf(f, "%s>> %s\n", stamp, text.c_str());
    std::fclose(f);
}
