#pragma once
// A fresh temporary directory per test: the engine's writable directory, private root and the
// place of the application package point into it. Removed (and the engine's file settings reset)
// when the object goes away.
#include <string>

namespace support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }  // ends with "/"
    std::string writable() const { return m_path + "writable/"; }
    std::string privateRoot() const { return m_path + "private/"; }
    std::string packagePath() const { return m_path + "package.apk"; }

    // Writes `data` to path() + `relative` (creating directories) and returns the full path.
    std::string write(const std::string& relative, const std::string& data) const;
    std::string read(const std::string& relative) const;  // "" if missing
    bool exists(const std::string& relative) const;

private:
    std::string m_path;
};

// Removes a directory tree; false if something stayed.
bool removeTree(const std::string& path);

}  // namespace support
