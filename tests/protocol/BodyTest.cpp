// The body description mechanism: every field kind, against real bytes, and the bounds on reading.
#include <gtest/gtest.h>

#include "Network/MessageFrame.h"
#include "Protocol/MessageBody.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;
using Bytes = std::vector<uint8_t>;

// Exercises body descriptions: type lists that bind wire formats to struct members, from which
// body::read fills a record and body::write produces bytes. Each reading test fills an input
// stream with hand-built bytes, reads a record and compares its members; the writing test sends a
// record back out and compares the bytes. The order of the descriptors is the order on the wire,
// so one field of the wrong size shifts the ones behind it. A stream that runs out is reported by
// isShort, and counts are checked against what the body can hold.
struct S_Item {
    int32_t id = 0;
    std::string name;
};
using ItemDesc = body::Fields<body::I32<&S_Item::id>, body::Str<&S_Item::name>>;

// Takes three bytes on the wire, although the struct is usually padded to four in memory. It
// therefore has to be read member by member and not copied as a block.
struct S_Pair {
    int16_t a = 0;
    uint8_t b = 0;
};
using PairDesc = body::Fields<body::I16<&S_Pair::a>, body::U8<&S_Pair::b>>;

// One record with every kind of field.
struct S_Probe {
    int32_t i32 = 0;
    int32_t widened = 0;   // int16 on the wire
    int16_t narrowed = 0;  // int32 on the wire
    uint16_t u16 = 0;
    int u8 = 0;            // uint8 on the wire
    float f32 = 0;
    double asDouble = 0;   // float32 on the wire
    bool flag = false;     // int32 on the wire, true when 1
    std::string text;
    std::vector<int32_t> steps;     // int16 count, int16 items
    std::vector<S_Item> items;      // int32 count, records
    std::array<S_Pair, 3> room{};   // int32 count, at most 3 kept
    // How many entries of room are valid. The array keeps its size of three, so its size says
    // nothing about what was read.
    int roomCount = 0;
    S_Pair nested;
    std::array<int16_t, 2> fixed{};
    // Last on the wire behind the variable-length fields, so it comes out right only if all of
    // them consumed the correct number of bytes.
    int32_t after = 0;
};
using ProbeDesc = body::Fields<
    body::I32<&S_Probe::i32>, body::I16<&S_Probe::widened>, body::I32<&S_Probe::narrowed>, body::U16<&S_Probe::u16>,
    body::U8<&S_Probe::u8>, body::F32<&S_Probe::f32>, body::F32<&S_Probe::asDouble>,
    body::I32<&S_Probe::flag, body::IsOne>, body::Str<&S_Probe::text>, body::Const<body::Int16, int16_t(7)>,
    body::Skip<body::Int32>, body::List<body::Int16, &S_Probe::steps, body::Elem<body::Int16>>,
    body::List<body::Int32, &S_Probe::items, ItemDesc>,
    body::Room<body::Int32, &S_Probe::room, &S_Probe::roomCount, PairDesc>, body::Rec<&S_Probe::nested, PairDesc>,
    body::Repeat<&S_Probe::fixed, body::Elem<body::Int16>>, body::I32<&S_Probe::after>>;

// Writes the fields in the order of ProbeDesc. The defaults suit the reading test: 0x12345 does
// not fit in an int16, so 0x2345 is stored, and 99 differs from the described constant 7, which
// shows that reading does not reject another value. The writing test passes values that survive
// the round trip.
Bytes probeBytes(int32_t roomEntries, int32_t narrowedWire = 0x12345, int16_t constWire = 99) {
    BodyBuilder b;
    b.i32(-5).i16(-2).i32(narrowedWire).u16(65000).u8(200).f32(2.5f).f32(-0.25f).i32(1).str("hi").i16(constWire);
    // Lies under the Skip field, so no member receives it.
    b.i32(1234);
    // Two items of two bytes each. The -1 is stored in an int32 and must keep its sign when
    // widened.
    b.i16(2).i16(5).i16(-1);
    b.i32(2).i32(10).str("ten").i32(11).str("");
    b.i32(roomEntries);
    for (int i = 0; i < roomEntries; ++i) b.i16(static_cast<int16_t>(100 + i)).u8(static_cast<uint8_t>(i));
    b.i16(8).u8(9);
    b.i16(3).i16(4);
    b.i32(777);
    return b.bytes();
}

TEST(BodyDescription, ReadsEveryFieldKind) {
    SocketInputStream in;
    in.init();
    const Bytes bytes = probeBytes(5);
    wirebytes::fill(in, bytes);
    S_Probe p;
    // The result is the number of bytes consumed. It includes the two room entries that were read
    // and dropped, so it equals the full length.
    EXPECT_EQ(body::read<ProbeDesc>(p, in), static_cast<int>(bytes.size()));
    EXPECT_FALSE(in.isShort());
    EXPECT_EQ(p.i32, -5);
    EXPECT_EQ(p.widened, -2);
    EXPECT_EQ(p.narrowed, 0x2345);  // stored narrowed
    EXPECT_EQ(p.u16, 65000);
    EXPECT_EQ(p.u8, 200);
    EXPECT_EQ(p.f32, 2.5f);
    EXPECT_EQ(p.asDouble, -0.25);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.text, "hi");
    EXPECT_EQ(p.steps, (std::vector<int32_t>{5, -1}));
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].id, 10);
    EXPECT_EQ(p.items[0].name, "ten");
    EXPECT_EQ(p.items[1].name, "");
    // The room keeps the first three entries; the other two are read and dropped, so the fields
    // behind stay in step.
    EXPECT_EQ(p.roomCount, 3);
    EXPECT_EQ(p.room[0].a, 100);
    EXPECT_EQ(p.room[2].a, 102);
    EXPECT_EQ(p.room[2].b, 2);
    EXPECT_EQ(p.nested.a, 8);
    EXPECT_EQ(p.nested.b, 9);
    EXPECT_EQ(p.fixed, (std::array<int16_t, 2>{3, 4}));
    EXPECT_EQ(p.after, 777);
}

TEST(BodyDescription, FlagIsTrueOnlyForOne) {
    for (int32_t v : {0, 1, 2, -1}) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, BodyBuilder().i32(v).bytes());
        S_Probe p;
        // Starts as true so that reading 0, 2 or -1 has to clear it. A plain nonzero test would
        // leave it true for 2 and -1.
        p.flag = true;
        body::read<body::Fields<body::I32<&S_Probe::flag, body::IsOne>>>(p, in);
        EXPECT_EQ(p.flag, v == 1) << v;
    }
}

TEST(BodyDescription, WritesTheSameBytesItReads) {
    SocketInputStream in;
    in.init();
    // Three entries fill the room exactly; with five, two would be lost in reading and could not
    // be written back. For the same reason the narrowed value fits in an int16 and the constant is
    // already 7.
    const Bytes bytes = probeBytes(3, 0x2345, 7);
    wirebytes::fill(in, bytes);
    S_Probe p;
    body::read<ProbeDesc>(p, in);
    SocketOutputStream out;
    out.init();
    EXPECT_EQ(body::write<ProbeDesc>(p, out), static_cast<int>(bytes.size()));
    Bytes expected = bytes;
    // Skipped fields are written as zero, constants as the constant; everything else as read.
    const size_t skipAt = 4 + 2 + 4 + 2 + 1 + 4 + 4 + 4 + 5 + 2;
    // The offset adds up to 32: 25 bytes for the eight fields before the text, 5 for "hi" and 2
    // for the constant. Bytes 32 to 35 held 1234, which no member kept, so they cannot come back.
    for (size_t i = 0; i < 4; ++i) expected[skipAt + i] = 0;
    EXPECT_EQ(wirebytes::stored(out), expected);
}

struct CountCase {
    const char* name;
    Bytes bytes;
    bool shortBody;
    size_t items;
};

TEST(BodyDescription, CountsAreBoundedByTheBody) {
    struct S_Lists {
        std::vector<S_Item> items;
        std::array<S_Pair, 2> room{};
        int kept = 0;
    };
    using ListDesc = body::Fields<body::List<body::Int32, &S_Lists::items, ItemDesc>>;
    using RoomDesc = body::Fields<body::Room<body::Int32, &S_Lists::room, &S_Lists::kept, PairDesc>>;
    // Rows two items too short are judged as a whole: a count of 2 needs at least 2 * 6 = 12
    // bytes, and the list must end empty instead of keeping the one item that is present.
    const CountCase cases[] = {
        {"negative count reads as 0", BodyBuilder().i32(-3).bytes(), false, 0},
        {"count 0", BodyBuilder().i32(0).bytes(), false, 0},
        {"a count the body cannot hold allocates nothing", BodyBuilder().i32(0x7fffffff).i32(1).str("a").bytes(), true,
         0},
        {"one item too many", BodyBuilder().i32(2).i32(1).str("a").bytes(), true, 0},
        {"exact", BodyBuilder().i32(1).i32(1).str("a").bytes(), false, 1},
    };
    for (const CountCase& c : cases) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, c.bytes);
        S_Lists l;
        // Starts with four stale items and little spare capacity. The size check then proves that
        // old items go away, and the capacity check that a count of 0x7fffffff reserved no memory.
        l.items.resize(4);
        l.items.shrink_to_fit();
        const int consumed = body::read<ListDesc>(l, in);
        EXPECT_EQ(in.isShort(), c.shortBody) << c.name;
        EXPECT_EQ(l.items.size(), c.items) << c.name;
        if (c.shortBody) {
            // A short read returns more than the body's length, so a caller comparing the result
            // with that length sees the failure without asking the stream.
            EXPECT_GT(consumed, static_cast<int>(c.bytes.size())) << c.name;
            EXPECT_LE(l.items.capacity(), 4u) << c.name;  // nothing allocated for the count
        } else {
            EXPECT_EQ(consumed, static_cast<int>(c.bytes.size())) << c.name;
        }
    }
    {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, BodyBuilder().i32(-1).bytes());
        S_Lists l;
        // Preset to 2 so that the negative count has to overwrite it with 0.
        l.kept = 2;
        body::read<RoomDesc>(l, in);
        EXPECT_EQ(l.kept, 0);
        EXPECT_FALSE(in.isShort());
    }
    {
        SocketInputStream in;
        in.init();
        // A thousand pairs would need 3000 bytes and 3 are there. The room limits what is stored,
        // not what must be present, so nothing is kept, not even the one complete pair.
        wirebytes::fill(in, BodyBuilder().i32(1000).i16(1).u8(1).bytes());
        S_Lists l;
        body::read<RoomDesc>(l, in);
        EXPECT_TRUE(in.isShort());
        EXPECT_EQ(l.kept, 0);
    }
}

TEST(BodyDescription, NonEmptyTextReplacesOnlyWhenGiven) {
    struct S_T {
        std::string text = "kept";
    };
    using D = body::Fields<body::Str<&S_T::text, body::NonEmpty>>;
    S_T t;
    SocketInputStream in;
    in.init();
    // Both texts go into one stream and are read one after the other. The first read must consume
    // the empty text even though it stores nothing, or the second would start at the wrong place.
    wirebytes::fill(in, BodyBuilder().str("").str("new").bytes());
    body::read<D>(t, in);
    EXPECT_EQ(t.text, "kept");
    body::read<D>(t, in);
    EXPECT_EQ(t.text, "new");
}

TEST(BodyDescription, AppendAddsOneRecordPerBody) {
    struct S_Log {
        std::vector<S_Item> items;
    };
    using D = body::Fields<body::Append<&S_Log::items, ItemDesc>>;
    S_Log log;
    // The stream is new in each round but the log is shared. The body carries no count: one read
    // adds one record behind those already there.
    for (int i = 0; i < 3; ++i) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, BodyBuilder().i32(i).str("x").bytes());
        body::read<D>(log, in);
    }
    ASSERT_EQ(log.items.size(), 3u);
    EXPECT_EQ(log.items[2].id, 2);
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, BodyBuilder().i32(9).bytes());  // short: nothing appended
    // The id 9 is present but its text is missing. A half-filled record must not reach the list,
    // so its size stays at 3.
    body::read<D>(log, in);
    EXPECT_EQ(log.items.size(), 3u);
}

TEST(BodyDescription, MinimumSizesFollowTheFields) {
    // The least a record can take: 4 bytes for the int and 2 for an empty text.
    EXPECT_EQ(ItemDesc::kMin, 6u);
    EXPECT_EQ(PairDesc::kMin, 3u);
    EXPECT_EQ(body::Fields<>::kMin, 0u);
    // Two int16 items with no count in front, so 2 * 2 = 4. The extra parentheses keep the commas
    // between template arguments from splitting the macro's arguments.
    EXPECT_EQ((body::Fields<body::Repeat<&S_Probe::fixed, body::Elem<body::Int16>>>::kMin), 4u);
}

}  // namespace
