#pragma once
// Writes zip files of stored (uncompressed) entries by hand, CRC-32 from zlib, so that the code
// under test reads them with minizip's unzip API and nothing else writes zips.
#include <string>
#include <utility>
#include <vector>

namespace support {

class ZipBuilder {
public:
    ZipBuilder& add(const std::string& name, const std::string& data);
    std::string bytes() const;                  // the whole archive
    bool write(const std::string& path) const;  // false if the file could not be written

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}  // namespace support
