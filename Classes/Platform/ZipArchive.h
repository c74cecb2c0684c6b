#pragma once
// Unpacks a zip archive into a directory (minizip's unzip API), refusing entries that would land
// outside it.
//
// An entry is refused, and the unpack counted as failed, when its name is absolute, holds "..", a
// backslash or a drive letter, or when it is a symbolic link. Sub-directories are created inside
// the destination as needed (never through an existing link). The archive may hold at most
// kMaxEntries entries and kMaxTotalBytes in all, and no entry may expand more than
// kMaxExpansionRatio times its packed size; sizes kept in the Zip64 extra field count as they are
// declared there, and every entry is held to its declared size and CRC as it is copied. An entry
// that cannot be written, or whose data fails its check, makes the unpack fail and leaves no partial
// file of it. A failed unpack removes the files and directories it created (files that were there
// before stay) and logs why in one line.
#include <cstdint>
#include <string>

class ZipArchive {
public:
    static constexpr uint64_t kMaxEntries = 20000;
    static constexpr uint64_t kMaxTotalBytes = 1ull << 30;  // 1 GiB unpacked
    static constexpr uint64_t kMaxExpansionRatio = 1000;

    // True when every entry was unpacked (or, without overwrite, kept because its file exists).
    static bool unzipFile(const std::string& zipPath, const std::string& destination, const std::string& password,
                          bool overwrite);
    static bool unzipFile(const std::string& zipPath, const std::string& destination, bool overwrite);
};
