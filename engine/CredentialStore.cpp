/*
 * Holds secrets in a map and mirrors them to an owner-only XML file. Creating the instance loads
 * the file once through readProtected; after that get answers from memory. set and remove change
 * the map first, then write the whole file again.
 */
#include "engine/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
CredentialStore* g_instance = nullptr;
constexpr const char* kRoot = "credentials";
constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirMode = 0700;

// Reads the file through a descriptor that refuses links, first taking group and other access
// away from a file that has it.
bool readProtected(const std::string& path, std::string& out, bool& exists) {
    exists = false;
    // A link as the last path component makes open fail. The later checks and reads use this
    // descriptor, so the file examined is the file read even if the path changes meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A missing file counts as success with exists left false, so a first run starts empty without
    // a log line.
    if (fd < 0) return errno == ENOENT;
    exists = true;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Mask 077 picks out group and other access: 0644 leaves 044 and is narrowed to 0600, while
    // 0600 leaves 0. If narrowing fails, nothing is read.
    if (ok && (st.st_mode & 077) != 0) {
        if (::fchmod(fd, kFileMode) == 0) log("CredentialStore: access to %s restricted to its owner", path.c_str());
        else ok = false;
    }
    char buffer[4096];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}
}  // namespace

CredentialStore* CredentialStore::getInstance() {
    if (!g_instance) {
        g_instance = new CredentialStore();
        if (!g_instance->init()) {
            delete g_instance;
            g_instance = nullptr;
        }
    }
    return g_instance;
}

void CredentialStore::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string CredentialStore::filePath() {
    return FileUtils::getInstance()->privateDirectory() + "credentials.xml";
}

bool CredentialStore::init() {
    const std::string path = filePath();
    std::string xml;
    bool exists = false;
    // Returning here discards any partial text read before the failure. The result is still true,
    // so getInstance hands out an empty store instead of null.
    if (!readProtected(path, xml, exists)) {
        log("CredentialStore: %s could not be read safely, starting empty", path.c_str());
        return true;
    }
    if (exists && !parseKeyValues(xml, kRoot, m_secrets))
        log("CredentialStore: %s is not a credential file, starting empty", path.c_str());
    return true;
}

bool CredentialStore::write() {
    FileUtils* files = FileUtils::getInstance();
    const std::string dir = files->privateDirectory();
    // The chmod also narrows a directory that already existed with wider access. The && order
    // means secrets are written only after the directory is 0700.
    bool ok = files->createDirectory(dir, kDirMode) && ::chmod(dir.c_str(), kDirMode) == 0 &&
              files->writeFileAtomically(filePath(), formatKeyValues(m_secrets, kRoot), kFileMode);
    if (!ok) log("CredentialStore: could not write %s", filePath().c_str());
    return ok;
}

bool CredentialStore::set(const std::string& name, const std::string& secret) {
    // The map changes before the write, so after a false result the new secret is still in memory
    // and goes out with the next successful write.
    m_secrets[name] = secret;
    return write();
}

std::string CredentialStore::get(const std::string& name) const {
    auto it = m_secrets.find(name);
    return it == m_secrets.end() ? "" : it->second;
}

bool CredentialStore::remove(const std::string& name) {
    if (m_secrets.erase(name) == 0) return true;
    return write();
}

}  // namespace engine
