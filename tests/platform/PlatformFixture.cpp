#include "PlatformFixture.h"

#include <zlib.h>


namespace platformtest {

namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string pngBytes(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk(out, "IHDR", ihdr);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        for (int x = 0; x < width; ++x) raw += std::string("\xff\x80\x00\xff", 4);
    }
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

void PlatformTest::SetUp() {
    m_dir = std::make_unique<support::TempDir>();
    harness::resetEngine();
    m_dir->write("writable/loading.png", pngBytes(32, 32));
}

void PlatformTest::TearDown() {
    harness::resetEngine();
    m_dir.reset();
}

engine::Ref<engine::Touch> PlatformTest::touchAt(const engine::Point& start, const engine::Point& current) {
    engine::Ref<engine::Touch> touch = engine::Ref<engine::Touch>::adopt(new engine::Touch(1));
    touch->begin(harness::toRaw(start));
    touch->moveTo(harness::toRaw(current));
    return touch;
}

}  // namespace platformtest
