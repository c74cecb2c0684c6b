#pragma once
// File lookup and access. A name is looked up as: absolute ("/..."), else in the writable
// directory, else as the package entry "assets/<name>". Thread-safe.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The writable directory always ends with "/". A provider installed by the system is asked once,
    // at the first lookup that needs the directory; setWritablePath overrides it.
    void setWritablePathProvider(std::function<std::string()> provider);
    void setWritablePath(const std::string& path);
    std::string getWritablePath();

    // The phone's "/data/data/<package>/" becomes privateRoot + packageName + "/".
    void setPrivateRoot(const std::string& root);
    void setPackageName(const std::string& name);
    std::string packageName();
    std::string privateDirectory();

    // Application package: a zip whose "assets/..." entries are the bundled resources.
    void setPackagePath(const std::string& zipPath);
    std::string packagePath();
    bool packageEntryExists(const std::string& entry);             // entry like "assets/a.png"
    bool readPackageEntry(const std::string& entry, std::string& out);

    // Extra resource directories searched after the writable directory, before the package
    // (the host's Resources/ folder).
    void addSearchPath(const std::string& dir);
    void clearSearchPaths();

    std::string fullPath(const std::string& name);                 // "" if not found
    bool isFileExist(const std::string& name);
    bool getData(const std::string& name, std::string& out);       // false if not found
    std::string getData(const std::string& name);                  // "" if not found
    bool writeFile(const std::string& path, const std::string& data);  // absolute path
    // Replaces `path` as a whole or not at all: the data goes to "<path>.tmp" (created afresh with
    // `mode`, never through a link left there), is synced, then renamed over `path`. A crash or a
    // failed write leaves the old file as it was.
    bool writeFileAtomically(const std::string& path, const std::string& data, unsigned mode = 0644);
    bool removeFile(const std::string& path);
    bool createDirectory(const std::string& path, unsigned mode = 0755);  // with parents

    // Back to the state of a fresh process (tests).
    void reset();

    struct State;

private:
    FileUtils() = default;
    State& state();
};

}  // namespace engine
