// Body encoding: every typed writer and reader, little-endian, byte for byte; texts with count.
#include <gtest/gtest.h>

#include <cstring>

#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "support/WireBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the writer table. Each lambda captures nothing, so it converts to the plain function
// pointer. The expected bytes are compared with everything stored, so a stray extra byte fails as
// surely as a wrong one.
struct WriteCase {
    const char* name;
    void (*write)(SocketOutputStream&);
    Bytes expected;
};

// Worked values: 29999 is 0x752f and writeLong fills four bytes, not eight. 1.5f is 0x3fc00000, so
// its low bytes 00 00 come first. Strings carry a 16-bit count that includes the closing zero, so
// "abc" counts 4, while writeData adds neither count nor zero.
const WriteCase kWrites[] = {
    {"int32", [](SocketOutputStream& o) { o.writeInt(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
    {"int32 negative", [](SocketOutputStream& o) { o.writeInt(-2); }, {0xfe, 0xff, 0xff, 0xff}},
    {"long", [](SocketOutputStream& o) { o.writeLong(29999); }, {0x2f, 0x75, 0x00, 0x00}},
    {"uint32", [](SocketOutputStream& o) { o.writeUInt(0xa0b0c0d0u); }, {0xd0, 0xc0, 0xb0, 0xa0}},
    {"int16", [](SocketOutputStream& o) { o.writeShort(-3); }, {0xfd, 0xff}},
    {"uint16", [](SocketOutputStream& o) { o.writeUShort(0xbeef); }, {0xef, 0xbe}},
    {"uint8 keeps the low byte", [](SocketOutputStream& o) { o.writeByte(0x1234); }, {0x34}},
    {"float32", [](SocketOutputStream& o) { o.writeFloat(1.5f); }, {0x00, 0x00, 0xc0, 0x3f}},
    {"int64", [](SocketOutputStream& o) { o.writeLonglong(0x0102030405060708ll); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"float64", [](SocketOutputStream& o) { o.writeDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xc0}},
    {"string abc", [](SocketOutputStream& o) { o.writeString("abc"); }, {0x04, 0x00, 0x61, 0x62, 0x63, 0x00}},
    {"empty string", [](SocketOutputStream& o) { o.writeString(""); }, {0x01, 0x00, 0x00}},
    {"utf-8 string", [](SocketOutputStream& o) { o.writeString("\xe4\xb8\xad"); }, {0x04, 0x00, 0xe4, 0xb8, 0xad, 0x00}},
    {"raw text", [](SocketOutputStream& o) { o.writeData("ab"); }, {0x61, 0x62}},
};

TEST(BodyEncoding, WritersProduceLittleEndianBytes) {
    for (const WriteCase& c : kWrites) {
        // A new stream for each row keeps earlier rows out of the stored bytes.
        SocketOutputStream out;
        out.init();
        c.write(out);
        EXPECT_EQ(wirebytes::stored(out), c.expected) << c.name;
    }
}

// One run of 33 bytes is read by eight readers in turn, each starting where the last one stopped.
// Their order must match the bytes: a reader with the wrong width would shift all values after it.
TEST(BodyEncoding, ReadersTakeLittleEndianBytes) {
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, {0x04, 0x03, 0x02, 0x01, 0xfd, 0xff, 0xef, 0xbe, 0x34, 0x00, 0x00, 0xc0, 0x3f, 0xd0, 0xc0,
                         0xb0, 0xa0, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xc0});
    EXPECT_EQ(in.readInt(), 0x01020304);
    EXPECT_EQ(in.readShort(), -3);
    EXPECT_EQ(in.readUShort(), 0xbeef);
    EXPECT_EQ(in.readByte(), 0x34);
    EXPECT_EQ(in.readFloat(), 1.5f);
    EXPECT_EQ(in.readUInt(), 0xa0b0c0d0u);
    EXPECT_EQ(in.readLonglong(), 0x0102030405060708ll);
    EXPECT_EQ(in.readDouble(), -2.0);
    // The widths 4+2+2+1+4+4+8+8 make exactly 33, so nothing may be left over and no read may have
    // asked for more than was there.
    EXPECT_TRUE(in.isEmpty());
    EXPECT_FALSE(in.isShort());
}

// One stored string followed by the marker byte 0x77. The consumed figure includes the two count
// bytes, so a count of k takes 2 + k bytes even when the text ends earlier.
struct StringCase {
    const char* name;
    Bytes bytes;
    std::string text;
    uint32_t consumed;
};

const StringCase kStrings[] = {
    {"abc", {0x04, 0x00, 'a', 'b', 'c', 0x00, 0x77}, "abc", 6},
    {"empty text written as count 1", {0x01, 0x00, 0x00, 0x77}, "", 3},
    {"count 0 is the empty text and consumes only the count", {0x00, 0x00, 0x77}, "", 2},
    {"early zero ends the text but all k bytes are consumed", {0x05, 0x00, 'a', 0x00, 'b', 'c', 0x00, 0x77}, "a", 7},
    {"no terminator keeps all k bytes", {0x02, 0x00, 'h', 'i', 0x77}, "hi", 4},
};

TEST(BodyEncoding, StringReads) {
    for (const StringCase& c : kStrings) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, c.bytes);
        // The head value before the read; the difference to the head value after it is the number
        // of bytes taken.
        const uint32_t h = in.getHead(0);
        EXPECT_EQ(in.readString(), c.text) << c.name;
        EXPECT_EQ(in.getHead(static_cast<int>(h)) - h, c.consumed) << c.name;
        // The marker must be the very next byte, which shows that the following field would still
        // be read from the right place.
        EXPECT_EQ(in.readByte(), 0x77) << c.name;
    }
}

TEST(BodyEncoding, WrittenStringsReadBack) {
    // The 300-letter text gives a count of 301, or 0x012d, so both bytes of the count matter here,
    // unlike in the short texts.
    for (const std::string& text : {std::string(), std::string("abc"), std::string(300, 'q')}) {
        SocketOutputStream out;
        out.init();
        out.writeString(text);
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, wirebytes::stored(out));
        EXPECT_EQ(in.readString(), text);
        EXPECT_TRUE(in.isEmpty());
    }
}

// The count has 16 bits and includes the closing zero, so at most 65534 letters fit. Of the 70000
// letters the rest is cut, giving 2 + 65534 + 1 = 65537 stored bytes.
TEST(BodyEncoding, OverlongTextIsCutSoTheCountStaysTrue) {
    SocketOutputStream out;
    out.init();
    out.writeString(std::string(70000, 'z'));
    const Bytes b = wirebytes::stored(out);
    ASSERT_EQ(b.size(), 2u + 65534u + 1u);
    EXPECT_EQ(b[0] | (b[1] << 8), 65535);
    EXPECT_EQ(b.back(), 0);
}

// Reads past the stored bytes are bounded: zero values, nothing consumed, the shortfall counted.
TEST(BodyEncoding, ReadsPastTheBodyAreBoundedAndCounted) {
    struct Case {
        const char* name;
        Bytes bytes;
        void (*read)(SocketInputStream&);
    };
    const Case cases[] = {
        {"int32 from 2 bytes", {1, 2}, [](SocketInputStream& s) { EXPECT_EQ(s.readInt(), 0); }},
        {"int16 from 1 byte", {1}, [](SocketInputStream& s) { EXPECT_EQ(s.readShort(), 0); }},
        {"byte from nothing", {}, [](SocketInputStream& s) { EXPECT_EQ(s.readByte(), 0); }},
        {"string count beyond the body", {0x10, 0x00, 'a'}, [](SocketInputStream& s) { EXPECT_EQ(s.readString(), ""); }},
        {"reads after a short read stay zero", {1},
         [](SocketInputStream& s) {
             // One byte with the value 1 is stored, yet after the failed four-byte read even a
             // one-byte read gives 0: a short stream stays short.
             EXPECT_EQ(s.readInt(), 0);
             EXPECT_EQ(s.readByte(), 0);
         }},
    };
    for (const Case& c : cases) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, c.bytes);
        const uint32_t stored = in.size();
        const uint32_t h = in.getHead(0);
        c.read(in);
        EXPECT_TRUE(in.isShort()) << c.name;
        // The head value moves on by more than the stored bytes, so the missing part can be seen:
        // a byte read from an empty body must still show a difference above 0.
        EXPECT_GT(in.getHead(static_cast<int>(h)) - h, stored) << c.name;
    }
}

}  // namespace
