#pragma once
// Writes zip files by hand, CRC-32 and deflate from zlib, so that the code under test reads them
// with its own unzip code and nothing else writes zips.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

class ZipBuilder {
public:
    ZipBuilder& add(const std::string& name, const std::string& data);          // stored
    ZipBuilder& addDeflated(const std::string& name, const std::string& data);  // deflated
    // Deflated data made by the caller (raw deflate, no header) for `size` bytes with that CRC.
    ZipBuilder& addPacked(const std::string& name, std::string packed, uint32_t crc, uint64_t size);
    // A Unix symbolic link to `target`.
    ZipBuilder& addSymlink(const std::string& name, const std::string& target);
    std::string bytes() const;                  // the whole archive
    bool write(const std::string& path) const;  // false if the file could not be written

    // `size` zero bytes deflated, made piece by piece (for bombs): the packed data and its CRC.
    static std::string deflateZeros(uint64_t size, uint32_t& crc);

private:
    struct Entry {
        std::string name;
        std::string data;  // as stored in the archive
        uint16_t method = 0;
        uint32_t crc = 0;
        uint32_t size = 0;
        uint16_t madeBy = 20;
        uint32_t external = 0;
    };
    std::vector<Entry> m_entries;
};

}  // namespace support
