/*
 * Holds the non-template support for the tables: text rules for string fields, the file-name check
 * for downloaded data, and the registry of live singletons. The row loader passes each string
 * through apply() once per rule, in declared order, so a later rule sees the result of an earlier
 * one.
 */
#include "Config/ConfigTable.h"

#include <atomic>
#include <mutex>

#include "Platform/PlatformServices.h"

namespace configrules {
namespace {
// Relaxed access is enough because the flag guards no other data.
std::atomic<bool> gRetina{false};

std::string replaceFirst(std::string text, const std::string& pattern, const std::string& with) {
    const auto at = text.find(pattern);
    if (at != std::string::npos) text.replace(at, pattern.size(), with);
    return text;
}
}  // namespace

bool isTallScreen() {
    const int code = PlatformServices::deviceType();
    return code >= 11 && code <= 14;
}
bool resourceRetina() { return gRetina.load(std::memory_order_relaxed); }
void setResourceRetina(bool on) { gRetina.store(on, std::memory_order_relaxed); }

// Absent elements arrive here as empty text, so an appending rule turns "" into a bare ".png" or
// ".plist".
std::string apply(E_TextRule rule, std::string text) {
    switch (rule) {
    case E_TextRule::kNone: break;
    case E_TextRule::kAtlas:
        if (text.find('.') == std::string::npos) text += ".plist";
        break;
    case E_TextRule::kTallPng:
        // "bg.png" becomes "bg_ip5.png"; a name without ".png" is left alone, so a rule that adds
        // the extension has to run first.
        if (isTallScreen()) text = replaceFirst(std::move(text), ".png", "_ip5.png");
        break;
    case E_TextRule::kTallPlist:
        if (isTallScreen()) text = replaceFirst(std::move(text), ".plist", "_ip5.plist");
        break;
    case E_TextRule::kSound:
        // "hit.mp3" is kept, while "12" and "12.0" are cleared.
        if (text.find(".0") != std::string::npos || text.find('.') == std::string::npos) text.clear();
        break;
    case E_TextRule::kStoryFile: text += "_c.xml"; break;
    case E_TextRule::kPngIfMissing:
        if (text.find(".png") == std::string::npos) text += ".png";
        break;
    case E_TextRule::kAlwaysPng: text += ".png"; break;
    case E_TextRule::kAlwaysPlist: text += ".plist"; break;
    case E_TextRule::kZeroEmpty:
        if (text == "0" || text == "0.0") text.clear();
        break;
    case E_TextRule::kIconIfNoDot:
        if (text.find('.') == std::string::npos) text += ".icon";
        break;
    }
    return text;
}
}  // namespace configrules

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    // The explicit length 3 keeps the NUL in the search set; a plain C string would end before it.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    return name.find("..") == std::string::npos;
}

namespace configregistry {
namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::vector<void (*)()>& registry() {
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

void add(void (*destroy)()) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(destroy);
}

void destroyAll() {
    std::vector<void (*)()> all;
    {
        // The list is taken out under the lock and run after its release, so a destructor that
        // reaches add() cannot deadlock on the mutex.
        std::lock_guard<std::mutex> lock(registryMutex());
        all.swap(registry());
    }
    for (auto destroy : all) destroy();
}
}  // namespace configregistry
