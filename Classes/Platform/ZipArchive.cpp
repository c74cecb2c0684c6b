#include "Platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>
#include <vector>

#include <minizip/unzip.h>

#include "Platform/SafeNames.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
constexpr size_t kPiece = 4096;
constexpr size_t kWriteRun = 64 * 1024;
constexpr uint64_t kEntriesPerShare = 64;
constexpr unsigned kMaxShares = 4;

// Directories of the destination already made or checked during one unpack.
using DirectorySet = std::unordered_set<std::string>;

// Makes dir/<each component of relative> as real directories, refusing links on the way.
bool makeInnerDirectories(const std::string& root, const std::string& relative, DirectorySet& known) {
    const size_t last = relative.rfind('/');
    if (last == std::string::npos) return true;
    if (known.count(relative.substr(0, last))) return true;
    std::string path = root;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) break;  // the last component is the file itself
        path += "/" + relative.substr(start, end - start);
        const std::string inner = relative.substr(0, end);
        if (known.count(inner)) {
            start = end + 1;
            continue;
        }
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (::mkdir(path.c_str(), 0775) != 0 && errno != EEXIST) {
            return false;
        }
        known.insert(inner);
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
                 std::atomic<uint64_t>& totalBytes, DirectorySet& known, std::string& pending) {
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
    if (isDirectory) return makeInnerDirectories(destination, relative + "/", known);

    // The declared size is reserved up front; the copy below holds the entry to it.
    if (info.uncompressed_size > ZipArchive::kMaxTotalBytes ||
        totalBytes.fetch_add(info.uncompressed_size) + info.uncompressed_size > ZipArchive::kMaxTotalBytes)
        return false;
    if (info.uncompressed_size > kPiece &&
        info.uncompressed_size / ZipArchive::kMaxExpansionRatio > info.compressed_size)
        return false;
    if (!makeInnerDirectories(destination, relative, known)) return false;

    std::string path = destination + "/" + relative;
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!overwrite) return true;
        // Replaced by a new file rather than truncated: nothing that links to the old one (a
        // symbolic or hard link) is written through, and the file system need not flush the old
        // blocks as it does for a truncate-and-rewrite.
        if (S_ISDIR(existing.st_mode) || ::unlink(path.c_str()) != 0) return false;
    }

    int opened = password ? unzOpenCurrentFilePassword(zip, password) : unzOpenCurrentFile(zip);
    if (opened != UNZ_OK) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        unzCloseCurrentFile(zip);
        return false;
    }
    // Read in 4096-byte pieces, written in larger runs.
    char buffer[kPiece];
    uint64_t written = 0;
    bool ok = true;
    pending.clear();
    for (;;) {
        int n = unzReadCurrentFile(zip, buffer, kPiece);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        // More data than the entry declared, or than the archive may hold: stop.
        if (written > info.uncompressed_size) {
            ok = false;
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.size() >= kWriteRun) {
            if (!writeAll(fd, pending.data(), pending.size())) {
                ok = false;
                break;
            }
            pending.clear();
        }
    }
    if (ok && !pending.empty() && !writeAll(fd, pending.data(), pending.size())) ok = false;
    if (::close(fd) != 0) ok = false;
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // CRC mismatch among others
    if (written != info.uncompressed_size) ok = false;
    if (!ok) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Unpacks the entries share, share + shares, ... of an archive positioned on its first entry.
bool unpackShare(unzFile zip, const std::string& destination, const char* pw, bool overwrite, unsigned share,
                 unsigned shares, std::atomic<uint64_t>& totalBytes, const std::atomic<bool>& failed) {
    DirectorySet known;
    std::string pending;
    pending.reserve(kWriteRun + kPiece);
    for (uint64_t index = 0;; ++index) {
        if (failed.load(std::memory_order_relaxed)) return false;
        if (index >= ZipArchive::kMaxEntries) return false;
        if (index % shares == share && !unpackEntry(zip, destination, pw, overwrite, totalBytes, known, pending))
            return false;
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) return true;
        if (next != UNZ_OK) return false;
    }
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
    // Large archives are unpacked by a few threads, each with its own handle, taking every n-th entry.
    unsigned shares = 1;
    if (global.number_entry >= kEntriesPerShare * 2) {
        shares = std::min<unsigned>(kMaxShares, std::max(1u, std::thread::hardware_concurrency()));
        shares = static_cast<unsigned>(std::min<uint64_t>(shares, global.number_entry / kEntriesPerShare));
    }
    const char* pw = password.empty() ? nullptr : password.c_str();
    std::atomic<uint64_t> totalBytes{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> helpers;
    for (unsigned share = 1; share < shares; ++share) {
        helpers.emplace_back([&, share] {
            unzFile own = unzOpen64(zipPath.c_str());
            if (!own || unzGoToFirstFile(own) != UNZ_OK ||
                !unpackShare(own, destination, pw, overwrite, share, shares, totalBytes, failed))
                failed.store(true);
            if (own) unzClose(own);
        });
    }
    if (!unpackShare(zip, destination, pw, overwrite, 0, shares, totalBytes, failed)) failed.store(true);
    for (std::thread& t : helpers) t.join();
    const bool ok = !failed.load();
    unzClose(zip);
    return ok;
}
