#include "Platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <minizip/unzip.h>

#include "Platform/SafeNames.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
constexpr size_t kPiece = 4096;

// Makes dir/<each component of relative> as real directories, refusing links on the way.
bool makeInnerDirectories(const std::string& root, const std::string& relative) {
    std::string path = root;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) break;  // the last component is the file itself
        path += "/" + relative.substr(start, end - start);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (::mkdir(path.c_str(), 0775) != 0 && errno != EEXIST) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isSymlinkEntry(const unz_file_info64& info) {
    const unsigned host = static_cast<unsigned>(info.version >> 8);
    if (host != 3 && host != 19) return false;  // Unix-style attributes only
    const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
    return (mode & S_IFMT) == S_IFLNK;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One entry, the archive positioned on it. False fails the unpack.
bool unpackEntry(unzFile zip, const std::string& destination, const char* password, bool overwrite,
                 uint64_t& totalBytes) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.size_filename >= sizeof name) return false;
    std::string entry(name, info.size_filename);
    if (entry.find('\0') != std::string::npos) return false;

    bool isDirectory = !entry.empty() && entry.back() == '/';
    std::string relative = isDirectory ? entry.substr(0, entry.size() - 1) : entry;
    if (!isPlainRelativePath(relative) || isSymlinkEntry(info)) {
        engine::log("refused zip entry: %s", entry.c_str());
        return false;
    }
    if (isDirectory) return makeInnerDirectories(destination, relative + "/");

    if (info.uncompressed_size > ZipArchive::kMaxTotalBytes - totalBytes) return false;
    if (info.uncompressed_size > kPiece &&
        info.uncompressed_size / ZipArchive::kMaxExpansionRatio > info.compressed_size)
        return false;
    if (!makeInnerDirectories(destination, relative)) return false;

    std::string path = destination + "/" + relative;
    if (!overwrite && ::access(path.c_str(), F_OK) == 0) return true;

    int opened = password ? unzOpenCurrentFilePassword(zip, password) : unzOpenCurrentFile(zip);
    if (opened != UNZ_OK) return false;
    // O_NOFOLLOW: a link already lying at the entry's place is not written through.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        unzCloseCurrentFile(zip);
        return false;
    }
    char buffer[kPiece];
    uint64_t written = 0;
    bool ok = true;
    for (;;) {
        int n = unzReadCurrentFile(zip, buffer, kPiece);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        // More data than the entry declared, or than the archive may hold: stop.
        if (written > info.uncompressed_size || !writeAll(fd, buffer, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    if (::close(fd) != 0) ok = false;
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // CRC mismatch among others
    if (written != info.uncompressed_size) ok = false;
    if (!ok) {
        ::unlink(path.c_str());
        return false;
    }
    totalBytes += written;
    return true;
}
}  // namespace

bool ZipArchive::unzipFile(const std::string& zipPath, const std::string& destination, bool overwrite) {
    return unzipFile(zipPath, destination, std::string(), overwrite);
}

bool ZipArchive::unzipFile(const std::string& zipPath, const std::string& destinationIn, const std::string& password,
                           bool overwrite) {
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip) {
        engine::log("failed to open zip file: %s", zipPath.c_str());
        return false;
    }
    std::string destination = destinationIn;
    while (destination.size() > 1 && destination.back() == '/') destination.pop_back();
    struct stat st;
    if (::stat(destination.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (!engine::FileUtils::getInstance()->createDirectory(destination, 0775)) {
            engine::log("Fail to mkdir: %s", destination.c_str());
            unzClose(zip);
            return false;
        }
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > kMaxEntries) {
        unzClose(zip);
        return false;
    }
    if (unzGoToFirstFile(zip) != UNZ_OK) {
        engine::log("failed to open first file in zip file: %s", zipPath.c_str());
        unzClose(zip);
        return false;
    }
    const char* pw = password.empty() ? nullptr : password.c_str();
    uint64_t totalBytes = 0;
    uint64_t count = 0;
    bool ok = true;
    for (;;) {
        if (++count > kMaxEntries || !unpackEntry(zip, destination, pw, overwrite, totalBytes)) {
            ok = false;
            break;
        }
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        if (next != UNZ_OK) {
            ok = false;
            break;
        }
    }
    unzClose(zip);
    return ok;
}
