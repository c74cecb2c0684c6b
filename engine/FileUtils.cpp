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
    // Where a name was found, while every directory along its places is watched: the search
    // directory's index, searchPaths.size() for the package, kInWritable for the writable directory.
    // Forgotten whenever the places to look change or something changes in them.
    struct Found {
        std::string location;
        size_t place = 0;
    };
    std::unordered_map<std::string, Found> found;
    // Watches on the directories along the places a name is looked up in (-1: none yet): each
    // watched path with its watch, and back. A path stays listed while its watch is known to be on
    // the directory at that path.
    int notifyFd = -1;
    std::unordered_map<std::string, int> watchedDirs;
    std::unordered_map<int, std::string> watchPaths;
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

static bool takeEvents(FileUtils::State& s);

// Forgets every resolution; the next lookups resolve afresh. The watches stay: they follow the
// directories, whatever places are configured. Caller holds the mutex.
static void forgetPlaces(FileUtils::State& s) {
    takeEvents(s);  // what they report is forgotten with the rest, and the watches kept right
    s.found.clear();
}

// The open package, (re)opened as needed; null without a readable zip. Caller holds the mutex.
static unzFile openPackage(FileUtils::State& s) {
    struct stat st {};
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

static bool regularFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

#ifdef __linux__
// `path` and every watched directory under it are no longer known to be where they were watched.
static void unwatchTree(FileUtils::State& s, const std::string& path) {
    const std::string under = path + "/";
    for (auto it = s.watchedDirs.begin(); it != s.watchedDirs.end();) {
        if (it->first == path || it->first.compare(0, under.size(), under) == 0) {
            ::inotify_rm_watch(s.notifyFd, it->second);  // may be gone already
            s.watchPaths.erase(it->second);
            it = s.watchedDirs.erase(it);
        } else {
            ++it;
        }
    }
}
#endif

// Reads every pending event; true if any tells of something added, removed, renamed or changed in
// its attributes in a watched directory, of the directory itself going, or of lost events. A watch
// merely ending (our own, or after its directory went, which was reported already) is no change.
// Keeps the list of watched paths right. Caller holds the mutex.
static bool takeEvents(FileUtils::State& s) {
    bool changed = false;
#ifdef __linux__
    if (s.notifyFd < 0) return false;
    // Asking how much is queued is cheaper than a read that finds nothing, and it is asked on every
    // lookup.
    int queued = 0;
    if (::ioctl(s.notifyFd, FIONREAD, &queued) == 0 && queued == 0) return false;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(s.notifyFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {  // not expected: stop trusting the watches at all
            ::close(s.notifyFd);
            s.notifyFd = -1;
            s.watchedDirs.clear();
            s.watchPaths.clear();
            return true;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {  // events were lost: no watched path can be trusted
                changed = true;
                for (const auto& [path, wd] : s.watchedDirs) ::inotify_rm_watch(s.notifyFd, wd);
                s.watchedDirs.clear();
                s.watchPaths.clear();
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
            changed = true;
            if (where == s.watchPaths.end()) continue;  // a watch already given up
            const std::string dir = where->second;
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                unwatchTree(s, dir);
            } else if (event->len > 0 && (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))) {
                // An entry came or went: a directory watched at that path is not the one there now.
                unwatchTree(s, (dir == "/" ? std::string() : dir) + "/" + event->name);
            }
        }
    }
#else
    (void)s;
#endif
    return changed;
}

// Something changed along the places: every resolution is forgotten. Caller holds the mutex.
static void takeChanges(FileUtils::State& s) {
    if (takeEvents(s)) forgetPlaces(s);
}

// Adds a watch on `dir` unless it has one. False when it cannot be watched exactly (a link, whose
// target's own path would go unwatched, or a failed watch); `present` tells whether it is a
// directory at all. Caller holds the mutex.
static bool watchDir(FileUtils::State& s, const std::string& dir, bool& present) {
    present = true;
    if (s.watchedDirs.count(dir)) return true;
#ifdef __linux__
    struct stat st;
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
    constexpr uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    const int wd = ::inotify_add_watch(s.notifyFd, dir.c_str(), mask);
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
    s.watchedDirs[dir] = wd;
    s.watchPaths[wd] = dir;
    return true;
#else
    return false;
#endif
}

// Watches every existing directory from "/" down to the one `base` + `name` would be in, so that a
// file appearing or going anywhere along the way is noticed. A missing directory ends the walk: its
// parent is watched and sees it come. False when something could not be watched. Caller holds the
// mutex.
static bool watchChain(FileUtils::State& s, const std::string& base, const std::string& name) {
    if (base.empty() || base[0] != '/') return false;  // relative to a working directory that may change
    const size_t slash = name.rfind('/');
    std::string target = base + (slash == std::string::npos ? std::string() : name.substr(0, slash));
    if (target.back() != '/') target += '/';
    bool present = true;
    if (!watchDir(s, "/", present)) return false;
    // Each prefix ending before a "/": "/a", "/a/b", ...
    for (size_t pos = target.find('/', 1); present && pos != std::string::npos; pos = target.find('/', pos + 1)) {
        if (target[pos - 1] == '/') continue;  // "//" in the path
        if (!watchDir(s, target.substr(0, pos), present)) return false;
    }
    return true;
}

// Ready to watch; false when watches cannot be had. Caller holds the mutex.
static bool canWatch(FileUtils::State& s) {
#ifdef __linux__
    if (s.notifyFd < 0) s.notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return s.notifyFd >= 0;
#else
    (void)s;
    return false;
#endif
}

// Lookup order: the writable directory (where downloaded updates land, so they win), the search
// directories in their order, the package. Every sprite of a long list asks for its picture, and a
// stat per place per picture was most of the cost of building one. So the directories along each
// place are watched before the name is looked for there, and the resolution is remembered: while
// nothing has been added, removed or renamed in any of them, the remembered location is what the
// walk would give (a package entry is still checked against the file at the package's path). A name
// whose places cannot all be watched is walked every time.
std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty()) return "";
    if (name[0] == '/') return regularFileExists(name) ? name : "";
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const std::string writable = getWritablePath();
    takeChanges(s);
    const size_t packagePlace = s.searchPaths.size();
    auto it = s.found.find(name);
    if (it != s.found.end()) {
        if (it->second.place != packagePlace || packageEntryExists(it->second.location)) return it->second.location;
        s.found.erase(it);
    }
    // Each place is watched before it is looked in: whatever changes after that is seen by the next
    // lookup.
    bool watched = canWatch(s) && watchChain(s, writable, name);
    std::string location;
    size_t place = kInWritable;
    if (regularFileExists(writable + name)) {
        location = writable + name;
    } else {
        for (place = 0; place < packagePlace; ++place) {
            watched = watched && watchChain(s, s.searchPaths[place], name);
            if (regularFileExists(s.searchPaths[place] + name)) {
                location = s.searchPaths[place] + name;
                break;
            }
        }
        if (location.empty() && packageEntryExists("assets/" + name)) location = "assets/" + name;
    }
    // Not found is not remembered: the name may still be put in the package. Nor is a link, whose
    // target may go without a change in any watched directory.
    if (location.empty() || !watched) return location;
    struct stat st;
    if (location[0] == '/' && (::lstat(location.c_str(), &st) != 0 || S_ISLNK(st.st_mode))) return location;
    // A bound on what is kept: past it, start afresh rather than track use.
    if (s.found.size() >= kMaxRemembered) s.found.clear();
    s.found.emplace(name, State::Found{location, place});
    return location;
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
    return ok;
}

bool FileUtils::removeFile(const std::string& path) { return ::remove(path.c_str()) == 0; }

bool FileUtils::createDirectory(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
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
    openPackage(s);  // closes the package
}

}  // namespace engine
