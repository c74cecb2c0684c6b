#pragma once
// File lookup and access. A name is looked up as: absolute ("/..."), else in the writable
// directory, else as the package entry "assets/<name>". Thread-safe.
#include <cstdint>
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

    // "" if not found. An answer, found or not, is remembered while every directory along the
    // name's places (and the package's) is watched, and forgotten when the watches report a change
    // to it. While the director runs frames the watch queue is read once a frame
    // (beginFrame), so a file added or removed by another writer is seen from the next frame on;
    // with no frames running, every lookup reads the queue.
    std::string fullPath(const std::string& name);
    // A number that stays the same while `name` resolves to the same file and the watches have
    // reported no write, replacement or removal of it; 0 when that cannot be known (not found, a
    // link, places that cannot be watched).
    uint64_t contentStamp(const std::string& name);
    // The director's frame hooks: the queue is read at the start of each frame; once frames stop,
    // lookups read it themselves again.
    void beginFrame();
    void endFrames();
    // Files were just written, renamed or removed by this process outside this class: the next
    // lookup reads the watch queue, even within a frame. This class's own writes do so themselves.
    void filesChanged();
    // The file-system calls the lookups have made so far (stat, lstat, the watch queue's reads,
    // watches added or removed, the package's checks): for measuring.
    uint64_t lookupSystemCalls();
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
