#pragma once
// The key/value settings store: "<private directory>settings.xml", read at first use.
// Values are kept as text; changes reach the file only with flush(). Main thread only.
#include <string>

#include "engine/KeyValueFile.h"
#include "engine/Value.h"  // leadingInt, which getInt reads with

namespace engine {

class Settings {
public:
    static Settings* getInstance();
    // Drops the store with its unflushed changes; the next getInstance reads the file again.
    static void destroyInstance();

    bool getBool(const std::string& key, bool defaultValue = false) const;   // text == "true"
    int getInt(const std::string& key, int defaultValue = 0) const;          // leading signed digits
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setBool(const std::string& key, bool value);  // "true" / "false"
    void setInt(const std::string& key, int value);    // decimal
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes the whole store atomically; false (old file untouched) when it could not be written.
    bool flush();

    static std::string filePath();

private:
    Settings() = default;
    bool init();
    const std::string* find(const std::string& key) const;

    KeyValues m_values;
};

}  // namespace engine
