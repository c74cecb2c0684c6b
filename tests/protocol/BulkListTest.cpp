// Fixed-width lists decoded in bulk from the ring: in one piece, split by the ring's end at every byte
// of an item, and the bounds on their counts.
#include <gtest/gtest.h>

#include "Protocol/MessageBody.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;
using Bytes = std::vector<uint8_t>;

struct S_Fixed {
    int32_t id = 0;
    int16_t level = 0;
    uint8_t kind = 0;
    bool flag = false;
    float rate = 0;
    int32_t widened = 0;  // int16 on the wire
    bool operator==(const S_Fixed&) const = default;
};
// 4 + 2 + 1 + 4 + 2 + 4 + 4 + 2 = 23 bytes, with a constant and a skipped field inside.
using FixedDesc = body::Fields<body::I32<&S_Fixed::id>, body::I16<&S_Fixed::level>, body::U8<&S_Fixed::kind>,
                               body::I32<&S_Fixed::flag, body::IsOne>, body::Const<body::Int16, int16_t(7)>,
                               body::Skip<body::Int32>, body::F32<&S_Fixed::rate>, body::I16<&S_Fixed::widened>>;

struct S_Texted {
    int32_t id = 0;
    std::string name;
};

struct S_Lists {
    std::vector<int32_t> ints;
    std::vector<int32_t> shorts;  // int16 on the wire
    std::vector<uint8_t> bytes;
    std::vector<float> floats;
    std::vector<S_Fixed> records;
    std::vector<S_Texted> texted;
    int32_t after = 0;
};
using IntsDesc = body::List<body::Int32, &S_Lists::ints, body::Elem<body::Int32>>;
using ShortsDesc = body::List<body::Int16, &S_Lists::shorts, body::Elem<body::Int16>>;
using BytesDesc = body::List<body::UInt16, &S_Lists::bytes, body::Elem<body::UInt8>>;
using FloatsDesc = body::List<body::Int32, &S_Lists::floats, body::Elem<body::Float32>>;
using RecordsDesc = body::List<body::Int32, &S_Lists::records, FixedDesc>;
using TextedDesc = body::List<
    body::Int32, &S_Lists::texted, body::Fields<body::I32<&S_Texted::id>, body::Str<&S_Texted::name>>>;
using AllDesc =
    body::Fields<IntsDesc, ShortsDesc, BytesDesc, FloatsDesc, RecordsDesc, body::I32<&S_Lists::after>>;

static_assert(FixedDesc::kMin == 23);
static_assert(IntsDesc::kBulk && ShortsDesc::kBulk && BytesDesc::kBulk && FloatsDesc::kBulk && RecordsDesc::kBulk);
static_assert(!TextedDesc::kBulk, "a record with a text has no fixed width");

S_Lists sampleLists(uint32_t n) {
    S_Lists l;
    for (uint32_t i = 0; i < n; ++i) {
        l.ints.push_back(static_cast<int32_t>(0x01020304u * (i + 1)) ^ -static_cast<int32_t>(i));
        l.shorts.push_back(static_cast<int16_t>(-300 + 77 * static_cast<int>(i)));
        l.bytes.push_back(static_cast<uint8_t>(250 + i));
        l.floats.push_back(-1.5f + 0.25f * static_cast<float>(i));
        l.records.push_back(S_Fixed{static_cast<int32_t>(1000 + i), static_cast<int16_t>(-static_cast<int>(i)),
                                    static_cast<uint8_t>(200 + i), i % 2 == 0, 0.5f * static_cast<float>(i),
                                    -32768 + static_cast<int32_t>(i)});
    }
    l.after = 0x5A5A1234;
    return l;
}

// The wire bytes of sampleLists(n), written independently of the descriptions.
Bytes wireOf(const S_Lists& l) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(l.ints.size()));
    for (int32_t v : l.ints) b.i32(v);
    b.i16(static_cast<int16_t>(l.shorts.size()));
    for (int32_t v : l.shorts) b.i16(static_cast<int16_t>(v));
    b.u16(static_cast<uint16_t>(l.bytes.size()));
    for (uint8_t v : l.bytes) b.u8(v);
    b.i32(static_cast<int32_t>(l.floats.size()));
    for (float v : l.floats) b.f32(v);
    b.i32(static_cast<int32_t>(l.records.size()));
    for (const S_Fixed& r : l.records) {
        // A flag of 1 is true; 3 is not 1, so it reads as false.
        b.i32(r.id).i16(r.level).u8(r.kind).i32(r.flag ? 1 : 3).i16(99).i32(-1).f32(r.rate);
        b.i16(static_cast<int16_t>(r.widened));
    }
    b.i32(l.after);
    return b.bytes();
}

// A stream whose next stored byte sits `beforeEnd` bytes before the ring's end (0: at the ring's start),
// holding `bytes` from there on, wrapped to the start where they do not fit.
void placeAt(SocketInputStream& in, uint32_t beforeEnd, const Bytes& bytes) {
    in.init();
    if (beforeEnd > 0) {
        const uint32_t lead = in.capacity() - beforeEnd;
        const std::vector<char> filler(lead, '\x77');
        ASSERT_EQ(in.fill(filler.data(), lead), static_cast<int>(lead));
        ASSERT_EQ(in.skip(lead), 1);
    }
    wirebytes::fill(in, bytes);
    ASSERT_EQ(in.size(), bytes.size());
}

TEST(BulkList, DecodesInOnePieceAndAcrossTheRingEnd) {
    const S_Lists expected = sampleLists(9);
    const Bytes bytes = wireOf(expected);
    // The ring's end falls after every byte of the body (so inside every item of every list at each of
    // its bytes), plus in one piece (0) and behind the whole body.
    std::vector<uint32_t> ends{0, static_cast<uint32_t>(bytes.size()) + 5};
    for (uint32_t b = 1; b < bytes.size(); ++b) ends.push_back(b);
    for (uint32_t beforeEnd : ends) {
        SocketInputStream in;
        placeAt(in, beforeEnd, bytes);
        S_Lists got;
        got.ints.assign(40, -7);  // a list is emptied before it is read
        ASSERT_EQ(body::read<AllDesc>(got, in), static_cast<int>(bytes.size())) << beforeEnd;
        EXPECT_FALSE(in.isShort()) << beforeEnd;
        EXPECT_TRUE(in.isEmpty()) << beforeEnd;
        EXPECT_EQ(got.ints, expected.ints) << beforeEnd;
        EXPECT_EQ(got.shorts, expected.shorts) << beforeEnd;
        EXPECT_EQ(got.bytes, expected.bytes) << beforeEnd;
        EXPECT_EQ(got.floats, expected.floats) << beforeEnd;
        ASSERT_EQ(got.records.size(), expected.records.size()) << beforeEnd;
        for (size_t i = 0; i < expected.records.size(); ++i) EXPECT_EQ(got.records[i], expected.records[i]) << i;
        EXPECT_EQ(got.after, expected.after) << beforeEnd;
    }
}

TEST(BulkList, WideListsAcrossTheRingEnd) {
    // Long enough that whole runs lie on both sides of the ring's end.
    S_Lists expected = sampleLists(3000);
    const Bytes bytes = wireOf(expected);
    for (uint32_t beforeEnd : {4000u, 4001u, 4002u, 4003u, 12345u, 30000u, 50001u}) {
        SocketInputStream in;
        placeAt(in, beforeEnd, bytes);
        S_Lists got;
        ASSERT_EQ(body::read<AllDesc>(got, in), static_cast<int>(bytes.size())) << beforeEnd;
        EXPECT_FALSE(in.isShort());
        EXPECT_EQ(got.ints, expected.ints) << beforeEnd;
        EXPECT_EQ(got.shorts, expected.shorts) << beforeEnd;
        EXPECT_EQ(got.floats, expected.floats) << beforeEnd;
        EXPECT_TRUE(got.records == expected.records) << beforeEnd;
        EXPECT_EQ(got.after, expected.after) << beforeEnd;
    }
}

struct BoundCase {
    const char* name;
    Bytes bytes;
    bool shortBody;
    size_t ints;
    size_t records;
    int32_t after;
};

TEST(BulkList, CountsAreBoundedByTheBody) {
    using Desc = body::Fields<IntsDesc, RecordsDesc, body::I32<&S_Lists::after>>;
    const Bytes record = BodyBuilder().i32(1).i16(2).u8(3).i32(1).i16(7).i32(0).f32(1.0f).i16(4).bytes();
    const BoundCase cases[] = {
        {"negative counts read as empty lists", BodyBuilder().i32(-1).i32(-2000000000).i32(42).bytes(), false, 0, 0,
         42},
        {"exact fit", BodyBuilder().i32(2).i32(5).i32(6).i32(1).raw(record).i32(43).bytes(), false, 2, 1, 43},
        {"one int more than the body holds", BodyBuilder().i32(3).i32(5).i32(6).bytes(), true, 0, 0, 0},
        {"a count the body can never hold", BodyBuilder().i32(0x7fffffff).i32(1).bytes(), true, 0, 0, 0},
        {"one record byte missing",
         BodyBuilder().i32(0).i32(1).raw(Bytes(record.begin(), record.end() - 1)).bytes(), true, 0, 0, 0},
        {"records the body cannot hold", BodyBuilder().i32(0).i32(0x10000000).raw(record).i32(1).bytes(), true, 0,
         0, 0},
    };
    for (const BoundCase& c : cases) {
        for (uint32_t beforeEnd : {0u, 6u, 9u}) {
            SocketInputStream in;
            placeAt(in, beforeEnd, c.bytes);
            S_Lists got;
            got.ints.reserve(1);
            got.records.reserve(1);
            const int consumed = body::read<Desc>(got, in);
            EXPECT_EQ(in.isShort(), c.shortBody) << c.name << " " << beforeEnd;
            EXPECT_EQ(got.ints.size(), c.ints) << c.name;
            EXPECT_EQ(got.records.size(), c.records) << c.name;
            EXPECT_EQ(got.after, c.after) << c.name;
            if (c.shortBody) {
                EXPECT_GT(consumed, static_cast<int>(c.bytes.size())) << c.name;
                // Nothing allocated for a count the body cannot hold.
                EXPECT_LE(got.ints.capacity(), 1u) << c.name;
                EXPECT_LE(got.records.capacity(), 1u) << c.name;
            } else {
                EXPECT_EQ(consumed, static_cast<int>(c.bytes.size())) << c.name;
                EXPECT_TRUE(in.isEmpty()) << c.name;
            }
        }
    }
}

TEST(BulkList, ContiguousBytesStopAtTheTailAndTheRingEnd) {
    SocketInputStream in;
    placeAt(in, 5, BodyBuilder().i32(1).i32(2).bytes());
    EXPECT_EQ(in.contiguous(), 5u);
    EXPECT_EQ(in.takeContiguous(6), nullptr);  // only 5 lie before the ring's end
    EXPECT_EQ(in.size(), 8u);
    ASSERT_NE(in.takeContiguous(5), nullptr);
    EXPECT_EQ(in.contiguous(), 3u);  // from the ring's start up to the tail
    EXPECT_EQ(in.readUShort(), 0u);
    EXPECT_EQ(in.readByte(), 0u);
    EXPECT_TRUE(in.isEmpty());
    EXPECT_EQ(in.contiguous(), 0u);
    in.readInt();  // past the end: the stream is short and offers nothing in bulk any more
    ASSERT_TRUE(in.isShort());
    wirebytes::fill(in, BodyBuilder().i32(9).bytes());
    EXPECT_EQ(in.contiguous(), 0u);
    EXPECT_EQ(in.takeContiguous(4), nullptr);
}

}  // namespace
