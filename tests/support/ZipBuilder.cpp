/*
 * Collects entries and lays them out as a zip archive in the order they were added. The add
 * methods finish an entry's data, CRC and size; bytes() then writes local headers with data into
 * one string and the central directory into another, and joins them with the end record. Names,
 * CRCs and sizes are not checked against each other, so a duplicate name or a CRC that does not
 * match is written as given. Sizes and offsets are 32-bit fields.
 */
#include "ZipBuilder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace support {
namespace {
// Low byte first, as zip wants it: 0x0102 becomes 02 01, and through put32 the signature
// 0x04034b50 becomes 50 4B 03 04.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}
constexpr uint16_t kVersion = 20;
constexpr uint16_t kDosTime = 0;
// Day in the low five bits, month from bit 5, years since 1980 from bit 9. A plain 0 would mean
// month 0 and day 0, which is no date.
constexpr uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01

uint32_t crcOf(const std::string& data) {
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Raw deflate of `size` bytes given by `piece` (called with a byte budget, returns at most that many).
template <typename Piece>
std::string rawDeflate(uint64_t size, Piece piece) {
    // Zeroed allocator fields make zlib use its own.
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
    // zip entries hold.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    uint64_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        // Runs at least once, so size 0 still yields a complete, empty stream. While bytes are
        // left, piece must return at least one, or the loop would not end.
        std::string in = piece(left);
        left -= in.size();
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        // A completely filled buffer may mean more output is waiting, so deflate is called again
        // until it leaves room.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}
}  // namespace

ZipBuilder& ZipBuilder::add(const std::string& name, const std::string& data) {
    Entry e;
    e.name = name;
    e.data = data;
    e.crc = crcOf(data);
    e.size = static_cast<uint32_t>(data.size());
    m_entries.push_back(e);
    return *this;
}

ZipBuilder& ZipBuilder::addDeflated(const std::string& name, const std::string& data) {
    size_t at = 0;
    std::string packed = rawDeflate(data.size(), [&](uint64_t left) {
        // At most 1 MiB a call, with at remembering the position: 2.5 MiB of data goes in as three
        // pieces.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, 1 << 20));
        std::string part = data.substr(at, n);
        at += n;
        return part;
    });
    // CRC and size describe the unpacked data, not the packed bytes.
    return addPacked(name, packed, crcOf(data), data.size());
}

ZipBuilder& ZipBuilder::addPacked(const std::string& name, std::string packed, uint32_t crc, uint64_t size) {
    Entry e;
    e.name = name;
    e.data = std::move(packed);
    // 8 is zip's number for deflate; the default 0 means stored.
    e.method = 8;
    e.crc = crc;
    e.size = static_cast<uint32_t>(size);
    m_entries.push_back(std::move(e));
    return *this;
}

ZipBuilder& ZipBuilder::addSymlink(const std::string& name, const std::string& target) {
    // A zip link is an entry whose stored data is the target path; the attributes below mark it as
    // a link.
    add(name, target);
    // The high byte 3 tells readers that the upper half of the external attributes is a Unix mode,
    // here link type 0120000 with permissions 0777.
    m_entries.back().madeBy = (3 << 8) | kVersion;  // Unix attributes
    m_entries.back().external = 0120777u << 16;
    return *this;
}

std::string ZipBuilder::deflateZeros(uint64_t size, uint32_t& crc) {
    const std::string zeros(1 << 20, '\0');
    // This call gives the starting value; the callback then adds each piece, so the CRC is
    // complete only once rawDeflate has returned.
    uLong c = crc32(0L, Z_NULL, 0);
    std::string packed = rawDeflate(size, [&](uint64_t left) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
        c = crc32(c, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(n));
        return zeros.substr(0, n);
    });
    crc = static_cast<uint32_t>(c);
    return packed;
}

std::string ZipBuilder::bytes() const {
    std::string out, central;
    for (const Entry& e : m_entries) {
        // Taken before the header is appended, as the central record must point at its start. A
        // first entry "a.txt" with 3 stored bytes takes 30 + 5 + 3 = 38 bytes, so the second one
        // starts at 38.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t packed = static_cast<uint32_t>(e.data.size());
        // Local file header.
        put32(out, 0x04034b50);
        put16(out, kVersion);
        put16(out, 0);  // flags
        put16(out, e.method);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, e.crc);
        put32(out, packed);
        put32(out, e.size);
        put16(out, static_cast<uint16_t>(e.name.size()));
        put16(out, 0);  // extra length
        out += e.name;
        out += e.data;
        // Central directory record.
        put32(central, 0x02014b50);
        put16(central, e.madeBy);
        put16(central, kVersion);  // needed
        put16(central, 0);
        put16(central, e.method);
        put16(central, kDosTime);
        put16(central, kDosDate);
        put32(central, e.crc);
        put32(central, packed);
        put32(central, e.size);
        put16(central, static_cast<uint16_t>(e.name.size()));
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, e.external);
        put32(central, offset);
        central += e.name;
    }
    // Noted before the directory is appended, because the end record has to say where it begins.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then entries in all; with a single disk both are the same.
    put16(out, static_cast<uint16_t>(m_entries.size()));
    put16(out, static_cast<uint16_t>(m_entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);  // comment length
    return out;
}

bool ZipBuilder::write(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    std::string b = bytes();
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

}  // namespace support
