// Writes the seed corpus of the unzip target into the directory given: well-formed archives and the
// hostile ones the unpacker must refuse (climbing, absolute and drive-letter names, links, size
// lies, bad checksums, truncation, name clashes), stored and deflated, small and multi-threaded.
#include <minizip/zip.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/ZipBuilder.h"

namespace {

using Seed = std::pair<std::string, std::string>;  // file name, bytes

// Rewrites a 32-bit field of every central directory record.
std::string patchCentral(std::string zip, size_t offset, uint32_t value) {
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        for (int i = 0; i < 4; ++i) zip[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return zip;
}

std::string markAsSymlinks(std::string zip) {
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        zip[at + 5] = 3;  // made by: Unix
    return patchCentral(zip, 38, 0120777u << 16);
}

std::string stored(std::initializer_list<std::pair<const char*, std::string>> entries) {
    support::ZipBuilder zip;
    for (const auto& [name, data] : entries) zip.add(name, data);
    return zip.bytes();
}

// A deflated archive written by minizip into `path`.
bool writeDeflated(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_BEST_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::vector<Seed> seeds;

    const std::string plain = stored({{"a.txt", "alpha"}, {"sub/deeper/b.txt", "beta"}, {"empty/", ""}});
    seeds.emplace_back("plain", plain);
    seeds.emplace_back("empty_archive", support::ZipBuilder().bytes());
    const std::string big = stored({{"a.txt", std::string(5000, 'x')}, {"b.txt", "second"}});
    seeds.emplace_back("two_pieces", big);
    seeds.emplace_back("truncated", big.substr(0, big.size() / 2));
    std::string damaged = big;
    damaged[30 + 5 + 100] ^= 0x55;  // a data byte of the first entry: the CRC no longer matches
    seeds.emplace_back("bad_crc", damaged);
    const char* climbing[] = {"../escaped.txt", "sub/../../escaped.txt", "/tmp/escaped-abs.txt",
                              "a\\..\\escaped.txt", "C:escaped.txt", "./a.txt", "sub//a.txt"};
    int n = 0;
    for (const char* name : climbing) seeds.emplace_back("name_" + std::to_string(n++), stored({{name, "evil"}}));
    seeds.emplace_back("symlink", markAsSymlinks(stored({{"link", "/etc/passwd"}})));
    const std::string bomb = stored({{"bomb.txt", std::string(5000, 'b')}});
    seeds.emplace_back("declared_huge", patchCentral(bomb, 24, 50u * 1000 * 1000));
    seeds.emplace_back("declared_larger", patchCentral(bomb, 24, 6000));
    seeds.emplace_back("declared_smaller", patchCentral(bomb, 24, 4000));
    seeds.emplace_back("file_then_dir", stored({{"a", "file"}, {"a/b.txt", "inner"}}));
    seeds.emplace_back("dir_then_file", stored({{"x/", ""}, {"x", "file"}}));
    seeds.emplace_back("twice", stored({{"a.txt", "one"}, {"a.txt", "two"}}));
    support::ZipBuilder many;  // enough entries for the unpack to share the work among threads
    for (int i = 0; i < 130; ++i) many.add("d" + std::to_string(i % 7) + "/f" + std::to_string(i), std::to_string(i));
    seeds.emplace_back("threads", many.bytes());
    support::ZipBuilder manyBad;
    for (int i = 0; i < 130; ++i) manyBad.add(i == 101 ? "../escaped.txt" : "g" + std::to_string(i), "x");
    seeds.emplace_back("threads_bad_entry", manyBad.bytes());

    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    // Deflated: ordinary text, and runs that expand close to the unpacker's ratio limit.
    const bool deflated =
        writeDeflated(dir + "deflated", {{"t/readme.txt", "the quick brown fox jumps over the lazy dog\n"},
                                         {"t/zeros.bin", std::string(20000, '\0')}}) &&
        writeDeflated(dir + "deflated_ratio", {{"r.bin", std::string(120000, 'r')}});
    if (!deflated) {
        std::fprintf(stderr, "cannot write the deflated seeds\n");
        return 1;
    }
    return 0;
}
