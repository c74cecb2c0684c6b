/*
 * Answers questions about the device and passes requests on to the Java side. Device type and
 * memory level are worked out on first use and kept in atomics, the level being derived from the
 * type. Many file calls build on getWriteablePath, whose rule installFileLocations hands to the
 * engine's FileUtils, so that has to run before the first such path is needed. copyFile and
 * removeFile report their changes through filesChanged.
 */
#include "Platform/PlatformServices.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "Config/ConfigTable.h"
#include "Platform/JniBridge.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace {
constexpr int kThisDeviceType = 21;
// Read by the table-loading worker as well as the main thread; relaxed, never locked.
std::atomic<int> g_deviceType{0};
// -1 means not worked out yet, because 0 is a real level; for g_deviceType it is 0 that has this
// meaning.
std::atomic<int> g_memoryLevel{-1};
std::string (*g_translate)(const std::string&) = nullptr;
int g_networkFailures = 0;

// Paths are built by plain joining, so the directory must end in a slash. An empty one stays empty
// instead of becoming the root "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool readable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
}  // namespace

// Two threads may both find 0 here; each then stores the same constant, so no lock is needed.
int PlatformServices::deviceType() {
    int type = g_deviceType.load(std::memory_order_relaxed);
    if (type == 0) {
        type = kThisDeviceType;
        g_deviceType.store(type, std::memory_order_relaxed);
    }
    return type;
}

void PlatformServices::setDeviceType(int code) {
    g_deviceType.store(code, std::memory_order_relaxed);
    // Drops the cached level so that the next memoryLevel call derives it from the new type.
    g_memoryLevel.store(-1, std::memory_order_relaxed);
}

int PlatformServices::memoryLevelForDevice(int type) {
    switch (type) {
        case 10: case 11: case 12: case 16: case 17: case 21: case 23: return 0;
        case 9: case 20: return 1;
        case 8: case 15: case 19: return 2;
        // A code without a case gets level 3, so a new device type counts as low on memory until
        // it is listed.
        default: return 3;
    }
}

int PlatformServices::memoryLevel() {
    int level = g_memoryLevel.load(std::memory_order_relaxed);
    if (level < 0) {
        level = memoryLevelForDevice(deviceType());
        g_memoryLevel.store(level, std::memory_order_relaxed);
    }
    return level;
}

std::string PlatformServices::deviceUDID() { return toGetDeviceID(); }
std::string PlatformServices::deviceToken(const std::string&) { return std::string(); }
std::string PlatformServices::appVersion(bool) { return getVersionJNI(); }
std::string PlatformServices::appDisplayName() { return "银月远征"; }
float PlatformServices::adaptiveScale(float, float) { return 1.0f; }

float PlatformServices::labelDimHeight(const std::string& text, const std::string&, float size, float width) {
    return getDimHeightJNI(text, size, static_cast<int>(width));
}

std::string PlatformServices::localizedString(const std::string& text) {
    return g_translate ? g_translate(text) : text;
}

void PlatformServices::setTranslation(std::string (*translate)(const std::string&)) { g_translate = translate; }

void PlatformServices::openURL(const std::string& address) { openUrlJNI(address); }

void PlatformServices::ignorInteractionEvents(bool ignore, float seconds, bool flag) {
    ignorTouchEventJNI(ignore, seconds > 0 ? seconds : 0.0f, flag);
}

void PlatformServices::loadingIndicator(bool, const std::string&, int, int) {}
void PlatformServices::setBackground(int x, int y) {
    // Also in the trace, so the offsets are visible without the Java side.
    engine::log("setBackgroundView x=%d-y=%d", x, y);
    getScaleFactor(x, y);
}
void PlatformServices::announce(const std::string& text) { showAnnounceJNI(text); }
void PlatformServices::unZipAssetsFile(const std::string& name) { unZipAssetsJNI(name); }
void PlatformServices::setUnZipProcess(float percent) { setUnZipProcessJNI(percent); }
float PlatformServices::getUnZipProcess() { return getUnZipProcessJNI(); }
bool PlatformServices::checkForStorageSpace(int amount) { return checkForStorageJNI(amount); }
bool PlatformServices::initPayEnv() { return initPayKernelJNI(); }

void PlatformServices::startPay(int bill, const std::string& price, const std::string& currency,
                                const std::string& product, const std::string& notifyAddress, int roleId,
                                const std::string& roleName) {
    startPayJNI(bill, price, currency, product, notifyAddress, roleId, roleName);
}

// Starting from a count of 0 with the answer staying 0, the Java side is asked six times: five
// repeats raise the count to 5 and the sixth answer is returned. Later calls then ask once. A
// non-zero answer returns at once and leaves the count as it is.
int PlatformServices::networkEnable(const char* reason) {
    if (!reason) return 2;
    for (;;) {
        int state = toCheckNetWorkState();
        if (state != 0) return state;
        if (g_networkFailures > 4) return 0;
        ++g_networkFailures;
    }
}

int PlatformServices::networkFailureCount() { return g_networkFailures; }
void PlatformServices::resetNetworkFailureCount() { g_networkFailures = 0; }

std::string PlatformServices::localTimeText(int64_t seconds) {
    std::time_t t = seconds != 0 ? static_cast<std::time_t>(seconds) : static_cast<std::time_t>(engine::Clock::seconds());
    std::tm local{};
    localtime_r(&t, &local);
    // Ten characters of date, a space, eight of time and the terminator fill it exactly. A
    // five-digit year does not fit; strftime then gives 0 and the result is empty.
    char text[20];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %T", &local) == 0) return std::string();
    return text;
}

void PlatformServices::logFile(const std::string& text) {
    // Opened and closed for each entry, so a line is handed to the system before the call returns.
    std::FILE* f = std::fopen(appResourcePath("log.txt").c_str(), "at+");
    if (!f) return;
    std::fprintf(f, "%s>> %s\n", localTimeText(0).c_str(), text.c_str());
    std::fclose(f);
}

std::string PlatformServices::writableDirectoryFor(const std::string& storageDirectory) {
    if (!storageDirectory.empty()) return withSlash(storageDirectory);
    if (engine::FileUtils::getInstance()->packageName().empty()) return std::string();
    return engine::FileUtils::getInstance()->privateDirectory();
}

void PlatformServices::installFileLocations() {
    engine::FileUtils::getInstance()->setWritablePathProvider(
        [] { return writableDirectoryFor(toGetSdDirectory()); });
}

std::string PlatformServices::getWriteablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }
std::string PlatformServices::appResourcePath(const std::string& name) { return getWriteablePath() + name; }
std::string PlatformServices::updateResourcePath(const std::string& name) { return getWriteablePath() + name; }

std::string PlatformServices::appUserPath(const std::string& name) {
    return engine::FileUtils::getInstance()->privateDirectory() + name;
}

bool PlatformServices::fileExist(const char* name, bool writable) {
    if (!name) return false;
    std::string n = name;
    if (writable) return readable(getWriteablePath() + n);
    if (!n.empty() && n[0] == '/') return readable(n);
    return engine::FileUtils::getInstance()->packageEntryExists("assets/" + n);
}

// The source is read whole before the target is opened, so a failed read leaves an existing target
// as it was. The price is memory for the full file.
void PlatformServices::copyFile(const char* source, const char* destination) {
    if (!fileExist(source, false)) return;
    std::string src = source;
    std::string data;
    bool read = false;
    if (src[0] == '/') {
        std::FILE* in = std::fopen(src.c_str(), "rb");
        if (in) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) data.append(buffer, n);
            // fread returns 0 both at the end and on an error; ferror tells the two apart.
            read = !std::ferror(in);
            std::fclose(in);
        }
    } else {
        read = engine::FileUtils::getInstance()->readPackageEntry("assets/" + src, data);
    }
    if (!read) return;
    // Directories are not created: if the target's is missing, fopen fails and nothing is written.
    std::string target = destination ? std::string(destination) : getWriteablePath() + src;
    std::FILE* out = std::fopen(target.c_str(), "w+");
    if (!out) return;
    bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    // fclose stands first so that it runs even after a short write; it can also report an error
    // from the last flush.
    ok = (std::fclose(out) == 0) && ok;
    // A short copy would pass for the whole file later on.
    if (!ok) ::unlink(target.c_str());
    // Reached after a failed write too, since an existing target has been emptied by then.
    engine::FileUtils::getInstance()->filesChanged();
}

// A failed unlink, such as for a missing file, is not reported, and filesChanged is called all the
// same.
void PlatformServices::removeFile(const std::string& path, bool) {
    ::unlink(path.c_str());
    engine::FileUtils::getInstance()->filesChanged();
}
bool PlatformServices::resourceRetina() { return configrules::resourceRetina(); }
void PlatformServices::clearPath(const std::string&) {}
