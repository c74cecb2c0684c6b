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
    // Where a name was last found past the writable directory: the search directory's index, or
    // searchPaths.size() for the package. Forgotten whenever the places to look change.
    struct Found {
        std::string location;
        size_t place = 0;
    };
    std::unordered_map<std::string, Found> found;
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
    s.found.clear();
}

void FileUtils::setWritablePath(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.writable = withSlash(path);
    s.writableKnown = true;
    s.found.clear();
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
    s.found.clear();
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
    s.found.clear();
}
void FileUtils::clearSearchPaths() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.searchPaths.clear();
    s.found.clear();
}

static constexpr size_t kMaxRemembered = 4096;

static bool regularFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A lookup asks the writable directory every time, so a file that lands there (a downloaded update)
// wins from the next lookup on. Past it, the name's last resolution is tried first and checked to
// be still there; only when it has gone are the search directories and the package walked again, in
// their order. This saves a stat per search directory on every repeated lookup (every sprite of a
// long list asks for its picture). The search directories hold the bundled resources, which do not
// change while the game runs; the package is checked against the file at its path on each use.
std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty()) return "";
    if (name[0] == '/') return regularFileExists(name) ? name : "";
    std::string w = getWritablePath() + name;
    if (regularFileExists(w)) return w;
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const size_t packagePlace = s.searchPaths.size();
    auto it = s.found.find(name);
    if (it != s.found.end()) {
        const State::Found& f = it->second;
        if (f.place < packagePlace ? regularFileExists(f.location) : packageEntryExists(f.location)) return f.location;
        s.found.erase(it);
    }
    std::string location;
    size_t place = 0;
    for (; place < packagePlace; ++place) {
        if (regularFileExists(s.searchPaths[place] + name)) {
            location = s.searchPaths[place] + name;
            break;
        }
    }
    if (location.empty() && packageEntryExists("assets/" + name)) location = "assets/" + name;
    if (location.empty()) return "";  // not remembered: a file may still be put in any place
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
    s.found.clear();
    openPackage(s);  // closes the package
}

}  // namespace engine
