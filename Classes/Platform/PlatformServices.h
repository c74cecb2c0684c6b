#pragma once
// Free operations through which the system's own code reaches the device: device and application
// facts, the log file, links, touch blocking, the network state, asset unpacking, storage checks,
// payments and announcements. Most forward to a Java-side call (Platform/JniBridge.h); a few are
// answered natively. Also where the system's files live: the writable directory, the paths built
// in it, file tests and copies out of the application package.
//
// Main thread, except getWriteablePath and updateResourcePath, which the loading and unpacking
// workers call too (they only read the location fixed at start-up).
#include <cstdint>
#include <string>

#include "engine/Log.h"

// The system's assertion: the engine's "Assert error" box naming file, function and line; the code
// after it goes on and must cope with the bad value.
#define GAME_ASSERT(cond) ENGINE_ASSERT(cond)

class PlatformServices {
public:
    // ---- device and application facts
    // The device-type code of this platform (21), cached on first use. The one answer every part
    // of the system reads (the game-data tables too, from the loading worker).
    static int deviceType();
    // 0..3 from the device type, cached; 2 and above is a low-memory device.
    static int memoryLevel();
    // Test processes only: answer as another device would (0: this platform's again); the memory
    // level follows.
    static void setDeviceType(int code);
    // The table behind memoryLevel.
    static int memoryLevelForDevice(int deviceType);
    static std::string deviceUDID();
    static std::string deviceToken(const std::string& token);  // always empty here
    static std::string appVersion(bool full);                  // the argument is ignored
    static std::string appDisplayName();                       // "银月远征"
    static float adaptiveScale(float a, float b);              // always 1
    // Height the Java side measures for the text at the size wrapped to the width (the font is not
    // passed on; the width goes as a whole number).
    static float labelDimHeight(const std::string& text, const std::string& font, float size, float width);
    // Every text shown to the player passes through here; returned unchanged.
    static std::string localizedString(const std::string& text);
    // Test processes only: a translation localizedString applies (null: none again).
    static void setTranslation(std::string (*translate)(const std::string& text));

    // ---- actions on the device
    static void openURL(const std::string& address);
    // Asks the Java side to ignore touches (or to stop ignoring them) after `seconds` (0 when not
    // positive); `flag` is passed through to the Java side.
    static void ignorInteractionEvents(bool ignore, float seconds, bool flag);
    // The native busy indicator: nothing on this platform (layers show their own spinner).
    static void loadingIndicator(bool show, const std::string& text, int x, int y);
    // Hands the letterbox offsets to the Java side, which draws the background around the design area.
    static void setBackground(int x, int y);
    static void announce(const std::string& text);
    static void unZipAssetsFile(const std::string& name);
    static void setUnZipProcess(float percent);
    static float getUnZipProcess();
    static bool checkForStorageSpace(int amount);
    static bool initPayEnv();
    static void startPay(int bill, const std::string& price, const std::string& currency,
                         const std::string& product, const std::string& notifyAddress, int roleId,
                         const std::string& roleName);
    // 0 no network, 2 Wi-Fi. A null argument answers 2 without asking. While the Java side answers 0
    // the question is repeated at once, each repetition raising the process-wide failure count; once
    // that count is above 4, a 0 is returned without repeating, for the rest of the process.
    static int networkEnable(const char* reason);
    static int networkFailureCount();
    static void resetNetworkFailureCount();  // test processes only
    // Appends "<%Y-%m-%d %T>>> <text>\n" to "log.txt" in the writable directory; nothing when the
    // file cannot be opened.
    static void logFile(const std::string& text);
    // Local time of `seconds` since the epoch (0 = now, the engine clock) as "%Y-%m-%d %T".
    static std::string localTimeText(int64_t seconds);

    // ---- file locations
    // Installs the writable-directory rule with the engine's file services: asked once, the Java
    // side's storage directory when it is not empty, else the application's private directory
    // ("" when no package name is known).
    static void installFileLocations();
    // The rule itself, for a given storage directory.
    static std::string writableDirectoryFor(const std::string& storageDirectory);
    static std::string getWriteablePath();
    static std::string appResourcePath(const std::string& name);
    static std::string updateResourcePath(const std::string& name);
    // The application's private directory + name, whatever the storage directory is.
    static std::string appUserPath(const std::string& name);
    // False for null. With `writable`: writable directory + name can be opened for reading.
    // Otherwise an absolute name is tested the same way and any other is the package entry
    // "assets/" + name (case-sensitive).
    static bool fileExist(const char* name, bool writable);
    // Copies a file that fileExist(source, false) finds (absolute path or packaged entry) to the
    // destination path, or with a null destination to the writable directory under the source's
    // name. Nothing when the source is missing; a target that cannot be written is removed again.
    static void copyFile(const char* source, const char* destination);
    static void removeFile(const std::string& path, bool flag);
    // Whether double-size art is in use: off on this platform (tests switch it to check both forms).
    static bool resourceRetina();
    static void clearPath(const std::string& path);  // no effect
};
