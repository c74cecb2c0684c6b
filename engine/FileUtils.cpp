#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include <minizip/unzip.h>

#ifdef __linux__
#include <sys/inotify.h>
#include <sys/ioctl.h>
#endif

namespace engine {

struct FileUtils::State {
    std::recursive_mutex mutex;
    std::function<std::string()> provider;
    std::string writable;
    bool writableKnown = false;
    std::string privateRoot = "/data/data/";
    std::string packageName = "tavel.qorvin.vanu";
    std::string packagePath;
    std::vector<std::string> searchPaths;
    // What a lookup of a name gave, while every directory along its places (and the package's) is
    // watched: the location ("" for found nowhere), the search directory's index, searchPaths.size()
    // for the package, kInWritable for the writable directory, kAbsolute for an absolute name (kept
    // under its path) or kNowhere; and the answer's stamp,
    // new whenever the name is resolved afresh. Answers go when an event names them or the places
    // to look change.
    struct Found {
        std::string location;
        size_t place = 0;
        uint64_t stamp = 0;
    };
    std::unordered_map<std::string, Found> found;
    uint64_t lastStamp = 0;
    // Watches on the directories along the places a name is looked up in (-1: none yet): each
    // watched path with its watch, and back. A path stays listed while its watch is known to be on
    // the directory at that path.
    int notifyFd = -1;
    struct Watch {
        int wd = -1;
        bool writes = false;  // also reports files written in the directory
    };
    std::unordered_map<std::string, Watch> watchedDirs;
    std::unordered_map<int, std::string> watchPaths;
    // Set while the director runs frames: the queue is then read at each frame's start (and after a
    // write of this process, queueDue), not at every lookup.
    bool framesRun = false;
    bool queueDue = false;
    uint64_t systemCalls = 0;
    // The package stays open between reads; it is reopened when the file at the path changes.
    unzFile zip = nullptr;
    std::string zipPath;
    struct stat zipStat {};
};

namespace {
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}
}  // namespace

static void takeEvents(FileUtils::State& s);

// Forgets every resolution; the next lookups resolve afresh. The watches stay: they follow the
// directories, whatever places are configured. Caller holds the mutex.
static void forgetPlaces(FileUtils::State& s) {
    takeEvents(s);  // what they report is forgotten with the rest, and the watches kept right
    s.found.clear();
}

// The open package, (re)opened as needed; null without a readable zip. Caller holds the mutex.
static unzFile openPackage(FileUtils::State& s) {
    struct stat st {};
    if (!s.packagePath.empty()) ++s.systemCalls;
    const bool present = !s.packagePath.empty() && stat(s.packagePath.c_str(), &st) == 0;
    if (s.zip && present && s.zipPath == s.packagePath && sameFile(st, s.zipStat)) return s.zip;
    if (s.zip) unzClose(s.zip);
    s.zip = nullptr;
    s.zipPath.clear();
    if (!present) return nullptr;
    s.zip = unzOpen(s.packagePath.c_str());
    if (s.zip) {
        s.zipPath = s.packagePath;
        s.zipStat = st;
    }
    return s.zip;
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::State& FileUtils::state() {
    static State s;
    return s;
}

static std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

void FileUtils::setWritablePathProvider(std::function<std::string()> provider) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.provider = std::move(provider);
    s.writableKnown = false;
    forgetPlaces(s);
}

void FileUtils::setWritablePath(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.writable = withSlash(path);
    s.writableKnown = true;
    forgetPlaces(s);
}

std::string FileUtils::getWritablePath() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.writableKnown) {
        s.writableKnown = true;
        s.writable = s.provider ? withSlash(s.provider()) : privateDirectory();
    }
    return s.writable;
}

void FileUtils::setPrivateRoot(const std::string& root) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.privateRoot = withSlash(root);
}
void FileUtils::setPackageName(const std::string& name) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.packageName = name;
}
std::string FileUtils::packageName() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.packageName;
}
std::string FileUtils::privateDirectory() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.privateRoot + s.packageName + "/";
}

void FileUtils::setPackagePath(const std::string& zipPath) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.packagePath = zipPath;
    forgetPlaces(s);
}
std::string FileUtils::packagePath() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.packagePath;
}

bool FileUtils::packageEntryExists(const std::string& entry) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    unzFile zip = openPackage(s);
    return zip && unzLocateFile(zip, entry.c_str(), 1) == UNZ_OK;
}

bool FileUtils::readPackageEntry(const std::string& entry, std::string& out) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    out.clear();
    unzFile zip = openPackage(s);
    if (!zip) return false;
    bool ok = false;
    if (unzLocateFile(zip, entry.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) out.append(buffer, n);
        ok = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        if (n != 0) unzCloseCurrentFile(zip);
    }
    if (!ok) out.clear();
    return ok;
}

void FileUtils::addSearchPath(const std::string& dir) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.searchPaths.push_back(withSlash(dir));
    forgetPlaces(s);
}
void FileUtils::clearSearchPaths() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.searchPaths.clear();
    forgetPlaces(s);
}

static constexpr size_t kMaxRemembered = 4096;
static constexpr size_t kMaxWatchedDirs = 1024;
static constexpr size_t kInWritable = static_cast<size_t>(-1);
static constexpr size_t kNowhere = static_cast<size_t>(-2);
static constexpr size_t kAbsolute = static_cast<size_t>(-3);

static bool regularFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a regular file is at `path`. Clears `exact` when the answer could change without an event
// in the directory holding `path`: a link (its target may change elsewhere) or an unexpected error.
// Caller holds the mutex.
static bool probe(FileUtils::State& s, const std::string& path, bool& exact) {
    struct stat st;
    ++s.systemCalls;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) exact = false;
        return false;
    }
    if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode);
    exact = false;
    ++s.systemCalls;
    return regularFileExists(path);
}

// Whether `path` is `dir` or lies under it (both without a trailing "/" except the root).
static bool isAtOrUnder(const std::string& path, const std::string& dir) {
    if (path.size() < dir.size() || path.compare(0, dir.size(), dir) != 0) return false;
    return path.size() == dir.size() || dir.back() == '/' || path[dir.size()] == '/';
}

// An event named `path` (a directory when `isDir`): the answers that depend on what is there go.
// Caller holds the mutex.
static void forgetPath(FileUtils::State& s, const std::string& path, bool isDir) {
    auto forgetName = [&](const std::string& name) {
        s.found.erase(name);
        if (!isDir) return;
        const std::string under = name + "/";
        for (auto it = s.found.begin(); it != s.found.end();) {
            if (it->first.compare(0, under.size(), under) == 0)
                it = s.found.erase(it);
            else
                ++it;
        }
    };
    if (path == "/") {
        s.found.clear();
        return;
    }
    forgetName(path);  // an absolute name
    auto inPlace = [&](const std::string& base) {  // base ends with "/"
        if (base.empty()) return true;
        if (path.size() > base.size() && path.compare(0, base.size(), base) == 0) {
            forgetName(path.substr(base.size()));
            return true;
        }
        // The place itself, or a directory above it: every answer may change.
        if (isAtOrUnder(base.substr(0, base.size() > 1 ? base.size() - 1 : 1), path)) {
            s.found.clear();
            return false;
        }
        return true;
    };
    if (!inPlace(s.writable)) return;
    for (const std::string& base : s.searchPaths)
        if (!inPlace(base)) return;
    if (!s.packagePath.empty() && isAtOrUnder(s.packagePath, path)) {
        const size_t packagePlace = s.searchPaths.size();
        for (auto it = s.found.begin(); it != s.found.end();) {
            if (it->second.place == packagePlace || it->second.place == kNowhere)
                it = s.found.erase(it);
            else
                ++it;
        }
    }
}

#ifdef __linux__
// `path` and every watched directory under it are no longer known to be where they were watched.
static void unwatchTree(FileUtils::State& s, const std::string& path) {
    for (auto it = s.watchedDirs.begin(); it != s.watchedDirs.end();) {
        if (isAtOrUnder(it->first, path)) {
            ++s.systemCalls;
            ::inotify_rm_watch(s.notifyFd, it->second.wd);  // may be gone already
            s.watchPaths.erase(it->second.wd);
            it = s.watchedDirs.erase(it);
        } else {
            ++it;
        }
    }
}

// No watch can be trusted any more: every answer goes with them.
static void dropWatches(FileUtils::State& s) {
    for (const auto& [path, watch] : s.watchedDirs) {
        ++s.systemCalls;
        ::inotify_rm_watch(s.notifyFd, watch.wd);
    }
    s.watchedDirs.clear();
    s.watchPaths.clear();
    s.found.clear();
}
#endif

// Reads every pending event and forgets the answers each names: something added, removed, renamed,
// written or changed in its attributes in a watched directory, the directory itself going, or lost
// events (then everything). A watch merely ending (our own, or after its directory went, which was
// reported already) changes nothing. Keeps the list of watched paths right. Caller holds the mutex.
static void takeEvents(FileUtils::State& s) {
    s.queueDue = false;
#ifdef __linux__
    if (s.notifyFd < 0) return;
    // Asking how much is queued is cheaper than a read that finds nothing.
    int queued = 0;
    ++s.systemCalls;
    if (::ioctl(s.notifyFd, FIONREAD, &queued) == 0 && queued == 0) return;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        ++s.systemCalls;
        const ssize_t n = ::read(s.notifyFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {  // not expected: stop trusting the watches at all
            dropWatches(s);
            ::close(s.notifyFd);
            s.notifyFd = -1;
            return;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {  // events were lost: no watched path can be trusted
                dropWatches(s);
                continue;
            }
            auto where = s.watchPaths.find(event->wd);
            if (event->mask & IN_IGNORED) {
                if (where != s.watchPaths.end()) {
                    s.watchedDirs.erase(where->second);
                    s.watchPaths.erase(where);
                }
                continue;
            }
            // A watch already given up: its directory left the watched paths, and what was known
            // under it went then.
            if (where == s.watchPaths.end()) continue;
            const std::string dir = where->second;
            const bool self = event->len == 0 || (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF));
            const std::string path = self ? dir : (dir == "/" ? std::string() : dir) + "/" + event->name;
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                unwatchTree(s, dir);
            } else if (!self && (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))) {
                // An entry came or went: a directory watched at that path is not the one there now.
                unwatchTree(s, path);
            }
            forgetPath(s, path, self || (event->mask & IN_ISDIR));
        }
    }
#else
    (void)s;
#endif
}

// Adds a watch on `dir` unless it has one; with `writes`, one that also reports files written in it
// (wanted where names are looked for, not on every directory above). False when it cannot be watched
// exactly (a link, whose target's own path would go unwatched, or a failed watch); `present` tells
// whether it is a directory at all. Caller holds the mutex.
static bool watchDir(FileUtils::State& s, const std::string& dir, bool writes, bool& present) {
    present = true;
    auto known = s.watchedDirs.find(dir);
    if (known != s.watchedDirs.end() && (known->second.writes || !writes)) return true;
#ifdef __linux__
    constexpr uint32_t kEntries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                  IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    constexpr uint32_t kWrites = IN_MODIFY | IN_CLOSE_WRITE;
    if (known != s.watchedDirs.end()) {
        // Writes added to the watch the directory has: the same watch, so no lstat is needed.
        ++s.systemCalls;
        if (::inotify_add_watch(s.notifyFd, dir.c_str(), kEntries | kWrites | IN_MASK_ADD) != known->second.wd)
            return false;
        known->second.writes = true;
        return true;
    }
    struct stat st;
    ++s.systemCalls;
    if (::lstat(dir.c_str(), &st) != 0) {
        present = false;
        return errno == ENOENT || errno == ENOTDIR;
    }
    if (S_ISLNK(st.st_mode)) return false;
    if (!S_ISDIR(st.st_mode)) {
        present = false;
        return true;
    }
    if (s.watchedDirs.size() >= kMaxWatchedDirs) return false;
    ++s.systemCalls;
    const int wd = ::inotify_add_watch(s.notifyFd, dir.c_str(), kEntries | (writes ? kWrites : 0));
    if (wd < 0) {
        // Replaced since the lstat: its parent's watch has seen that, and the next lookup starts afresh.
        present = false;
        return errno == ENOENT || errno == ENOTDIR;
    }
    // The same directory reached under another path ("." or ".." in a name): its events would be
    // filed under the first path only, so names through it are walked every time.
    auto old = s.watchPaths.find(wd);
    if (old != s.watchPaths.end() && old->second != dir) {
        present = false;
        return false;
    }
    s.watchedDirs[dir] = FileUtils::State::Watch{wd, writes};
    s.watchPaths[wd] = dir;
    return true;
#else
    (void)writes;
    return false;
#endif
}

// Watches every existing directory from "/" down to the one `base` + `name` would be in (that one
// for writes too), so that a file appearing, going or being written anywhere along the way is
// noticed. A missing directory ends the walk: its parent is watched and sees it come. False when
// something could not be watched. Caller holds the mutex.
static bool watchChain(FileUtils::State& s, const std::string& base, const std::string& name) {
    if (base.empty() || base[0] != '/') return false;  // relative to a working directory that may change
    const size_t slash = name.rfind('/');
    std::string target = base + (slash == std::string::npos ? std::string() : name.substr(0, slash));
    if (target.back() != '/') target += '/';
    bool present = true;
    if (!watchDir(s, "/", target == "/", present)) return false;
    // Each prefix ending before a "/": "/a", "/a/b", ...
    for (size_t pos = target.find('/', 1); present && pos != std::string::npos; pos = target.find('/', pos + 1)) {
        if (target[pos - 1] == '/') continue;  // "//" in the path
        if (!watchDir(s, target.substr(0, pos), pos + 1 == target.size(), present)) return false;
    }
    return true;
}

// Watches the directories along the package's path; false when its answers cannot be remembered
// (a relative path, a link). No package at all is an answer that holds until the path changes.
// Caller holds the mutex.
static bool watchPackage(FileUtils::State& s) {
    if (s.packagePath.empty()) return true;
    const size_t slash = s.packagePath.rfind('/');
    if (slash == std::string::npos || !watchChain(s, s.packagePath.substr(0, slash + 1), s.packagePath.substr(slash + 1)))
        return false;
    bool exact = true;
    probe(s, s.packagePath, exact);
    return exact;
}

// Ready to watch; false when watches cannot be had. Caller holds the mutex.
static bool canWatch(FileUtils::State& s) {
#ifdef __linux__
    if (s.notifyFd < 0) {
        ++s.systemCalls;
        s.notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    return s.notifyFd >= 0;
#else
    (void)s;
    return false;
#endif
}

// A name whose events would be filed under another spelling ("a//b", "a/./b") is walked every time.
static bool plainName(const std::string& name) {
    if (name.find("//") != std::string::npos || name.back() == '/') return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

static void remember(FileUtils::State& s, const std::string& name, const std::string& location, size_t place) {
    // A bound on what is kept: past it, start afresh rather than track use.
    if (s.found.size() >= kMaxRemembered) s.found.clear();
    s.found.emplace(name, FileUtils::State::Found{location, place, ++s.lastStamp});
}

// Lookup order: the writable directory (where downloaded updates land, so they win), the search
// directories in their order, the package. Every sprite of a long list asks for its picture, and
// the same few hundred names are asked for on every screen, so each answer, found or not, is
// remembered. Each place is watched before the name is looked for there: whatever changes after
// that is reported, and the answers the reports name go. A name whose places cannot all be watched
// is walked every time.
std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty()) return "";
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const std::string writable = getWritablePath();
    if (!s.framesRun || s.queueDue) takeEvents(s);
    auto it = s.found.find(name);
    if (it != s.found.end()) return it->second.location;
    if (name[0] == '/') {  // the file at that path, remembered under the path itself
        bool exact = canWatch(s) && plainName(name) && watchChain(s, "/", name.substr(1));
        std::string location = probe(s, name, exact) ? name : "";
        if (exact) remember(s, name, location, kAbsolute);
        return location;
    }
    bool exact = canWatch(s) && plainName(name) && watchChain(s, writable, name);
    std::string location;
    size_t place = kInWritable;
    if (probe(s, writable + name, exact)) {
        location = writable + name;
    } else {
        const size_t packagePlace = s.searchPaths.size();
        for (place = 0; place < packagePlace; ++place) {
            exact = exact && watchChain(s, s.searchPaths[place], name);
            if (probe(s, s.searchPaths[place] + name, exact)) {
                location = s.searchPaths[place] + name;
                break;
            }
        }
        if (location.empty()) {
            exact = exact && watchPackage(s);
            if (packageEntryExists("assets/" + name)) {
                location = "assets/" + name;
            } else {
                place = kNowhere;
            }
        }
    }
    if (exact) remember(s, name, location, place);
    return location;
}

uint64_t FileUtils::contentStamp(const std::string& name) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (fullPath(name).empty()) return 0;
    auto it = s.found.find(name);
    return it == s.found.end() ? 0 : it->second.stamp;
}

void FileUtils::beginFrame() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.framesRun = true;
    takeEvents(s);
}

void FileUtils::endFrames() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.framesRun = false;
}

void FileUtils::filesChanged() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.queueDue = true;
}

uint64_t FileUtils::lookupSystemCalls() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.systemCalls;
}

bool FileUtils::isFileExist(const std::string& name) { return !fullPath(name).empty(); }

bool FileUtils::getData(const std::string& name, std::string& out) {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) return false;
    if (path[0] != '/') return readPackageEntry(path, out);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string FileUtils::getData(const std::string& name) {
    std::string out;
    getData(name, out);
    return out;
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (fclose(f) == 0) && ok;
    if (!ok) ::remove(path.c_str());
    filesChanged();
    return ok;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data, unsigned mode) {
    if (path.empty()) return false;
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());  // a stray temp file of an interrupted write
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;  // the umask must not widen or narrow the mode
    size_t done = 0;
    while (ok && done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    filesChanged();
    return ok;
}

bool FileUtils::removeFile(const std::string& path) {
    const bool removed = ::remove(path.c_str()) == 0;
    filesChanged();
    return removed;
}

bool FileUtils::createDirectory(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) {
            filesChanged();
            return false;
        }
    }
    filesChanged();
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::reset() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.provider = nullptr;
    s.writable.clear();
    s.writableKnown = false;
    s.privateRoot = "/data/data/";
    s.packageName = "tavel.qorvin.vanu";
    s.packagePath.clear();
    s.searchPaths.clear();
    forgetPlaces(s);
    s.framesRun = false;
    openPackage(s);  // closes the package
}

}  // namespace engine
