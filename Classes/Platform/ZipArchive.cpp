#include "Platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include <minizip/unzip.h>
#include <zlib.h>

#include "Platform/SafeNames.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
constexpr size_t kPiece = 4096;
constexpr size_t kWriteRun = 64 * 1024;
constexpr uint64_t kEntriesPerShare = 64;
constexpr unsigned kMaxShares = 4;

constexpr uint32_t kSaturated32 = 0xFFFFFFFFu;
constexpr uint16_t kZip64ExtraId = 0x0001;

// Directories of the destination already made or checked during one unpack.
using DirectorySet = std::unordered_set<std::string>;

// What one unpacking thread created, so that a failed unpack can take it back.
struct Created {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

// The first reason an unpack failed for; set from any unpacking thread.
class Outcome {
public:
    void fail(std::string why) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failed.exchange(true)) m_reason = std::move(why);
    }
    bool failed() const { return m_failed.load(std::memory_order_relaxed); }
    std::string reason() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reason;
    }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_failed{false};
    std::string m_reason;
};

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char text[1400];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

uint64_t readLittle(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Archives written with Zip64 sizes keep 0xFFFFFFFF in the central directory's 32-bit size fields
// and the real values in the Zip64 extra field: the unpacked size first, then the packed size,
// each present only when its 32-bit field is saturated.
void takeZip64Sizes(unz_file_info64& info, const unsigned char* extra, size_t length) {
    const bool wantUnpacked = info.uncompressed_size == kSaturated32;
    const bool wantPacked = info.compressed_size == kSaturated32;
    if (!wantUnpacked && !wantPacked) return;
    size_t at = 0;
    while (at + 4 <= length) {
        const uint16_t id = static_cast<uint16_t>(readLittle(extra + at, 2));
        const size_t size = static_cast<size_t>(readLittle(extra + at + 2, 2));
        at += 4;
        if (size > length - at) return;
        if (id == kZip64ExtraId) {
            size_t field = 0;
            if (wantUnpacked && field + 8 <= size) {
                info.uncompressed_size = readLittle(extra + at + field, 8);
                field += 8;
            }
            if (wantPacked && field + 8 <= size) info.compressed_size = readLittle(extra + at + field, 8);
            return;
        }
        at += size;
    }
}

// Makes dir/<each component of relative> as real directories, refusing links on the way.
bool makeInnerDirectories(const std::string& root, const std::string& relative, DirectorySet& known,
                          Created& created) {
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
        } else if (::mkdir(path.c_str(), 0775) == 0) {
            created.directories.push_back(path);
        } else if (errno != EEXIST) {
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

// The state one unpacking thread works with.
struct Share {
    Share(unzFile zip_, const std::string& destination_, const char* password_, bool overwrite_,
          std::atomic<uint64_t>& totalBytes_, Outcome& outcome_)
        : zip(zip_), destination(destination_), password(password_), overwrite(overwrite_), totalBytes(totalBytes_),
          outcome(outcome_) {}
    unzFile zip;
    const std::string& destination;
    const char* password;
    bool overwrite;
    std::atomic<uint64_t>& totalBytes;
    Outcome& outcome;
    DirectorySet known;
    Created created;
    std::string pending;
    std::vector<unsigned char> extra = std::vector<unsigned char>(0x10000);
};

// Copies the open entry into fd, holding it to its declared size and CRC. An empty text is success.
// minizip checks the CRC itself, except when it did not know the unpacked size: then `checkCrc`.
std::string copyEntry(Share& share, int fd, const unz_file_info64& info, bool checkCrc) {
    // Read in 4096-byte pieces, written in larger runs.
    char buffer[kPiece];
    uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::string& pending = share.pending;
    pending.clear();
    for (;;) {
        int n = unzReadCurrentFile(share.zip, buffer, kPiece);
        if (n < 0) return "damaged data";
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        // More data than the entry declared (and so reserved of the archive's total): stop.
        if (written > info.uncompressed_size)
            return format("more than its declared %" PRIu64 " bytes", static_cast<uint64_t>(info.uncompressed_size));
        if (checkCrc) crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.size() >= kWriteRun) {
            if (!writeAll(fd, pending.data(), pending.size())) return "cannot be written";
            pending.clear();
        }
    }
    if (!pending.empty() && !writeAll(fd, pending.data(), pending.size())) return "cannot be written";
    if (written != info.uncompressed_size)
        return format("%" PRIu64 " bytes instead of its declared %" PRIu64, written,
                      static_cast<uint64_t>(info.uncompressed_size));
    if (checkCrc && crc != info.crc) return "CRC mismatch";
    return {};
}

// One entry, the archive positioned on it. An empty text is success, else why the unpack fails.
std::string unpackEntry(Share& share) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(share.zip, &info, name, sizeof name, share.extra.data(),
                                static_cast<uLong>(share.extra.size()), nullptr, 0) != UNZ_OK)
        return "unreadable entry";
    if (info.size_filename >= sizeof name) return format("entry name of %lu bytes", info.size_filename);
    std::string entry(name, info.size_filename);
    if (entry.find('\0') != std::string::npos) return "entry name holding a NUL";
    const uint64_t sizeRead = info.uncompressed_size;
    takeZip64Sizes(info, share.extra.data(), std::min<size_t>(info.size_file_extra, share.extra.size()));
    const bool sizesFromZip64 = sizeRead != info.uncompressed_size;

    bool isDirectory = !entry.empty() && entry.back() == '/';
    std::string relative = isDirectory ? entry.substr(0, entry.size() - 1) : entry;
    if (!isPlainRelativePath(relative)) return "entry \"" + entry + "\": name leaves the destination";
    if (isSymlinkEntry(info)) return "entry \"" + entry + "\": symbolic link";
    if (isDirectory) {
        if (!makeInnerDirectories(share.destination, relative + "/", share.known, share.created))
            return "entry \"" + entry + "\": directory cannot be made";
        return {};
    }

    // The declared size is reserved up front; the copy holds the entry to it.
    const uint64_t size = info.uncompressed_size;
    if (size > ZipArchive::kMaxTotalBytes || share.totalBytes.fetch_add(size) + size > ZipArchive::kMaxTotalBytes)
        return format("entry \"%s\": %" PRIu64 " bytes would take the archive over %" PRIu64 " bytes", entry.c_str(),
                      size, ZipArchive::kMaxTotalBytes);
    if (size > kPiece && size / ZipArchive::kMaxExpansionRatio > info.compressed_size)
        return format("entry \"%s\": %" PRIu64 " bytes from %" PRIu64 " packed, more than %" PRIu64 " times",
                      entry.c_str(), size, static_cast<uint64_t>(info.compressed_size), ZipArchive::kMaxExpansionRatio);
    if (!makeInnerDirectories(share.destination, relative, share.known, share.created))
        return "entry \"" + entry + "\": its directory cannot be made";

    const std::string path = share.destination + "/" + relative;
    struct stat existing;
    const bool existed = ::lstat(path.c_str(), &existing) == 0;
    if (existed) {
        if (!share.overwrite) return {};
        if (S_ISDIR(existing.st_mode)) return "entry \"" + entry + "\": a directory is in its place";
    }

    int opened = share.password ? unzOpenCurrentFilePassword(share.zip, share.password) : unzOpenCurrentFile(share.zip);
    if (opened != UNZ_OK) return "entry \"" + entry + "\": cannot be opened";
    // A file in its place is replaced only once the new one is complete, from beside it: a failed
    // entry leaves the file that was there, and the move replaces a link rather than writing
    // through it. A new file is written in place.
    std::string part = existed ? path + ".XXXXXX" : path;
    int fd = existed ? ::mkostemp(part.data(), O_CLOEXEC)
                     : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        unzCloseCurrentFile(share.zip);
        return "entry \"" + entry + "\": cannot be written";
    }
    std::string why = copyEntry(share, fd, info, sizesFromZip64);
    if (why.empty() && existed && ::fchmod(fd, 0644) != 0) why = "cannot be written";
    if (::close(fd) != 0 && why.empty()) why = "cannot be written";
    if (unzCloseCurrentFile(share.zip) != UNZ_OK && why.empty()) why = "CRC mismatch";
    if (why.empty() && existed && ::rename(part.c_str(), path.c_str()) != 0) why = "cannot be written";
    if (!why.empty()) {
        ::unlink(part.c_str());
        return "entry \"" + entry + "\": " + why;
    }
    // Only what this archive brought is taken back after a failure, never a file that was there.
    if (!existed) share.created.files.push_back(path);
    return {};
}

// Unpacks the entries index, index + shares, ... of an archive positioned on its first entry.
void unpackShare(Share& share, unsigned index, unsigned shares) {
    share.pending.reserve(kWriteRun + kPiece);
    for (uint64_t entry = 0;; ++entry) {
        if (share.outcome.failed()) return;
        if (entry >= ZipArchive::kMaxEntries)
            return share.outcome.fail(format("more than %" PRIu64 " entries", ZipArchive::kMaxEntries));
        if (entry % shares == index) {
            std::string why = unpackEntry(share);
            if (!why.empty()) return share.outcome.fail(std::move(why));
        }
        int next = unzGoToNextFile(share.zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) return;
        if (next != UNZ_OK) return share.outcome.fail(format("damaged central directory after entry %" PRIu64, entry));
    }
}

// Takes back what a failed unpack created: its files, then its directories that are left empty.
size_t removeCreated(const std::vector<Created>& all) {
    size_t removed = 0;
    std::vector<std::string> directories;
    for (const Created& c : all) {
        for (const std::string& f : c.files)
            if (::unlink(f.c_str()) == 0) ++removed;
        directories.insert(directories.end(), c.directories.begin(), c.directories.end());
    }
    // Deeper first; a directory another writer filled meanwhile stays.
    std::sort(directories.begin(), directories.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& d : directories)
        if (::rmdir(d.c_str()) == 0) ++removed;
    return removed;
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
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        engine::log("refused zip file %s: unreadable central directory", zipPath.c_str());
        unzClose(zip);
        return false;
    }
    if (global.number_entry > kMaxEntries) {
        engine::log("refused zip file %s: %" PRIu64 " entries, more than %" PRIu64, zipPath.c_str(),
                    static_cast<uint64_t>(global.number_entry), kMaxEntries);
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
    Outcome outcome;
    std::vector<Created> created(shares);
    std::vector<std::thread> helpers;
    for (unsigned index = 1; index < shares; ++index) {
        helpers.emplace_back([&, index] {
            unzFile own = unzOpen64(zipPath.c_str());
            if (!own || unzGoToFirstFile(own) != UNZ_OK) {
                outcome.fail("cannot be opened again");
            } else {
                Share share{own, destination, pw, overwrite, totalBytes, outcome};
                unpackShare(share, index, shares);
                created[index] = std::move(share.created);
            }
            if (own) unzClose(own);
        });
    }
    {
        Share share{zip, destination, pw, overwrite, totalBytes, outcome};
        unpackShare(share, 0, shares);
        created[0] = std::move(share.created);
    }
    for (std::thread& t : helpers) t.join();
    unzClose(zip);
    // What was unpacked is found by the lookups that follow, in this frame too.
    engine::FileUtils::getInstance()->filesChanged();
    if (!outcome.failed()) return true;
    const size_t removed = removeCreated(created);
    engine::FileUtils::getInstance()->filesChanged();
    engine::log("refused zip file %s: %s (removed %zu of its files and directories)", zipPath.c_str(),
                outcome.reason().c_str(), removed);
    return false;
}
