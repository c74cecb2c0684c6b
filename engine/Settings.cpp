/*
 * Keeps settings as text in a map that one shared, lazily created instance loads from an XML file.
 * The getters convert the text on each read and the setters replace it in memory, so a change is
 * visible at once but is lost unless flush runs before destroyInstance or exit.
 */
#include "engine/Settings.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
Settings* g_instance = nullptr;
constexpr const char* kRoot = "settings";
}  // namespace

Settings* Settings::getInstance() {
    if (!g_instance) {
        g_instance = new Settings();
        if (!g_instance->init()) {
            delete g_instance;
            g_instance = nullptr;
        }
    }
    return g_instance;
}

// Pointers from an earlier getInstance dangle after this, so fetch the instance again.
void Settings::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string Settings::filePath() { return FileUtils::getInstance()->privateDirectory() + "settings.xml"; }

// A missing or unreadable file is normal, as on a first start, and does not fail the
// initialisation.
bool Settings::init() {
    const std::string path = filePath();
    std::string xml;
    if (!FileUtils::getInstance()->isFileExist(path) || !FileUtils::getInstance()->getData(path, xml)) {
        log("Settings: no settings file at %s, starting empty", path.c_str());
        return true;
    }
    if (!parseKeyValues(xml, kRoot, m_values)) log("Settings: %s is not a settings file, starting empty", path.c_str());
    return true;
}

const std::string* Settings::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    const std::string* v = find(key);
    // The default serves only a missing key: a stored "1" reads as false even when the default is
    // true.
    return v ? *v == "true" : defaultValue;
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    const std::string* v = find(key);
    return v ? leadingInt(*v) : defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void Settings::setBool(const std::string& key, bool value) { m_values[key] = value ? "true" : "false"; }
void Settings::setInt(const std::string& key, int value) { m_values[key] = std::to_string(value); }
void Settings::setString(const std::string& key, const std::string& value) { m_values[key] = value; }
void Settings::remove(const std::string& key) { m_values.erase(key); }

bool Settings::flush() {
    FileUtils* files = FileUtils::getInstance();
    const std::string dir = files->privateDirectory();
    // The directory must exist before the file is written; both are open to their owner only. On
    // failure the values stay in memory, so flush can be tried again.
    if (!files->createDirectory(dir, 0700) ||
        !files->writeFileAtomically(filePath(), formatKeyValues(m_values, kRoot), 0600)) {
        log("Settings: could not write %s", filePath().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
