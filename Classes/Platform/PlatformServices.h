#pragma once
// Free operations through which the system's own code reaches the device: device facts, text
// localisation, touch blocking on the Java view, the letterbox background and the log file.
// Only the operations the connection layer needs so far; the rest of the device services join them.
#include <string>

class PlatformServices {
public:
    // The device-type code of this platform (21), cached on first use.
    static int deviceType();
    // Every text shown to the player passes through here; returned unchanged.
    static std::string localizedString(const std::string& text);
    // Asks the Java side to ignore touches (or to stop ignoring them) after `seconds` (0 when not
    // positive); `flag` is passed through to the Java side.
    static void ignorInteractionEvents(bool ignore, float seconds, bool flag);
    // Hands the letterbox offsets to the Java side, which draws the background around the design area.
    static void setBackground(int x, int y);
    // Appends "<local date and time>>> <text>" and a line break to "log.txt" in the writable directory.
    static void logFile(const std::string& text);
};
