// The world-map and area-page bodies byte for byte: requests written through the frame writer, replies
// parsed from real frames, with the reading rules each reply has beyond its plain fields.
#include "BodyTables.h"

#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

using namespace bodytables;

// Pins the byte layout of the map, area and vein messages in both directions. Request rows fill a
// message's shared instance and compare the written body with hand-built bytes; reply rows feed a
// body under its id and read the result back from the instance. The list tests parse several
// bodies into one object in turn, which shows what a new reply clears, grows or keeps. Bodies
// whose count promises more than they carry must be refused.
class WorldMapBodies : public BodyTableTest {
protected:
    // One area entry's common head.
    static void head(BodyBuilder& b, int place, int kind, int holder, const std::string& name) {
        // The last three ints come back as holderLevel 30, holderHero 10002 and grade 2 in the
        // area test; the caller appends the extra fields directly after them.
        b.i32(place).i32(kind).i32(holder).str(name).i32(30).i32(10002).i32(2);
    }
};

TEST_F(WorldMapBodies, RequestsInWireOrder) {
    expectRequests({
        {"map info: map id", 20902,
         [] {
             // The lambda fills the shared instance and returns it, so a row has to assign each
             // field its expected bytes cover, or a value from earlier use could be written.
             PacketWorldMapInfo::getInstance()->mapId = 3;
             return PacketWorldMapInfo::getInstance();
         },
         BodyBuilder().i32(3).bytes()},
        {"migration: target map", 20903,
         [] {
             PacketMapRemoval::getInstance()->mapId = 4;
             return PacketMapRemoval::getInstance();
         },
         BodyBuilder().i32(4).bytes()},
        {"area list: area, page", 20905,
         [] {
             auto* m = PacketAreaList::getInstance();
             m->requestAreaId = 2;
             m->requestPage = 4;
             return m;
         },
         BodyBuilder().i32(2).i32(4).bytes()},
        {"city info: two ints", 20906,
         [] {
             auto* m = PacketCityInfo::getInstance();
             m->first = 7;
             m->second = -8;
             return m;
         },
         BodyBuilder().i32(7).i32(-8).bytes()},
        {"spirit veins: area, page", 20907,
         [] {
             auto* m = PacketSpiritList::getInstance();
             m->requestAreaId = 3;
             m->requestPage = 0;
             return m;
         },
         BodyBuilder().i32(3).i32(0).bytes()},
        {"give up: three ints", 20908,
         [] {
             PacketGiveUp::getInstance()->values = {1, 2, 3};
             return PacketGiveUp::getInstance();
         },
         BodyBuilder().i32(1).i32(2).i32(3).bytes()},
        {"harvest: three ints", 20909,
         [] {
             PacketHarvest::getInstance()->values = {4, 5, 6};
             return PacketHarvest::getInstance();
         },
         BodyBuilder().i32(4).i32(5).i32(6).bytes()},
    });
}

TEST_F(WorldMapBodies, RepliesAsStored) {
    expectReplies({
        {"map info: ten ints", 40902, BodyBuilder().i32(3).i32(120).i32(8).i32(3).i32(100).i32(200).i32(300).i32(0).i32(1).i32(0).bytes(),
         [] {
             // Wire order is map id, busy count, maximum, held, then two groups of three: 4 + 3 +
             // 3 gives the ten ints.
             const S_WorldMapInfo& i = PacketWorldMapInfo::getInstance()->info;
             EXPECT_EQ(i.mapId, 3);
             EXPECT_EQ(i.busyCount, 120);
             EXPECT_EQ(i.territoryMax, 8);
             EXPECT_EQ(i.territoryHeld, 3);
             EXPECT_EQ(i.econo, (std::array<int32_t, 3>{100, 200, 300}));
             EXPECT_EQ(i.conditions, (std::array<int32_t, 3>{0, 1, 0}));
         }},
        {"migration: the new map overwrites the request", 40903, BodyBuilder().i32(5).i32(7).bytes(),
         [] {
             // The reply lands in the same mapId the request is written from, so 5 replaces the
             // target that was asked for.
             EXPECT_EQ(PacketMapRemoval::getInstance()->mapId, 5);
             EXPECT_EQ(PacketMapRemoval::getInstance()->castlePage, 7);
         }},
        {"investment: maximum first on the wire, kept second", 40904, BodyBuilder().i32(-1).i32(90).i32(1).i32(2).i32(3).bytes(),
         [] {
             // Here the maximum, -1, precedes the busy count, 90, while map info carries them the
             // other way round; one shared reading order would swap them.
             auto* m = PacketMapInvest::getInstance();
             EXPECT_EQ(m->territoryMax, -1);
             EXPECT_EQ(m->busyCount, 90);
             EXPECT_EQ(m->econo, (std::array<int32_t, 3>{1, 2, 3}));
         }},
        {"city info kind 1: two more ints", 40906, BodyBuilder().i32(9).i32(1).i32(11).i32(12).bytes(),
         [] {
             // The second int is the kind and decides what follows: from 9, 1, 11, 12 come the
             // value 9, the kind 1 and two extras.
             EXPECT_EQ(PacketCityInfo::getInstance()->kind, 1);
             EXPECT_EQ(PacketCityInfo::getInstance()->extra, (std::array<int32_t, 2>{11, 12}));
         }},
        {"city info kind 2: one more int", 40906, BodyBuilder().i32(9).i32(2).i32(13).bytes(),
         [] { EXPECT_EQ(PacketCityInfo::getInstance()->extra, (std::array<int32_t, 2>{13, 0})); }},
        {"city info other kind: nothing more", 40906, BodyBuilder().i32(9).i32(5).bytes(),
         [] { EXPECT_EQ(PacketCityInfo::getInstance()->value, 9); }},
        {"give up: empty", 40908, {}, [] {}},
        {"harvest: empty", 40909, {}, [] {}},
    });
}

// The vector's size is room, not content: code walking the maps has to stop at count, since a list
// of 2 after one of 12 leaves the size at 12.
TEST_F(WorldMapBodies, WorldMapListGrowsItsRoomButNeverShrinks) {
    auto* m = PacketWorldMapList::getInstance();
    auto list = [](int n) {
        BodyBuilder b;
        b.i32(n);
        // Entry i has id i, figure i * 10 and a mark of 1 for i = 2 alone, so a shifted read shows
        // up; maps[2], the third entry, must hold 30.
        for (int i = 1; i <= n; ++i) b.i32(i).i32(i == 2 ? 1 : 0).i32(i * 10);
        return b.bytes();
    };
    ASSERT_TRUE(parse(40901, list(3)));
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->maps.size(), PacketWorldMapList::kInitialRoom);
    EXPECT_EQ(m->maps[1].mapId, 2);
    EXPECT_EQ(m->maps[1].mark, 1);
    EXPECT_EQ(m->maps[2].figure, 30);
    ASSERT_TRUE(parse(40901, list(12)));
    EXPECT_EQ(m->count, 12);
    EXPECT_EQ(m->maps.size(), 12u);
    EXPECT_EQ(m->maps[11].mapId, 12);
    ASSERT_TRUE(parse(40901, list(2)));
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->maps.size(), 12u);
    // A count the body cannot hold rejects the frame.
    EXPECT_FALSE(parse(40901, BodyBuilder().i32(5).i32(1).i32(0).i32(0).bytes()));
}

TEST_F(WorldMapBodies, AreaEntriesFollowTheHeadersMode) {
    auto* m = PacketAreaList::getInstance();
    struct Case {
        int mode;
        int entryBytes;  // after the common head
    } cases[] = {{1, 8}, {2, 12}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        BodyBuilder b;
        b.i32(2).i32(5).i32(9).i32(2).i32(c.mode);
        for (int e = 0; e < 2; ++e) {
            // Modes 0 and 3 also send kind 2 yet append nothing, so it is the header's mode and
            // not the entry's kind that picks the extra fields.
            head(b, 100 + e, c.mode == 1 ? 1 : 2, 8000 + e, "p" + std::to_string(e));
            if (c.mode == 1) b.i32(3).i32(3725);
            if (c.mode == 2) b.i32(40).i32(600).i32(2);
        }
        ASSERT_TRUE(parse(40905, b.bytes()));
        EXPECT_EQ(m->areaId, 2);
        EXPECT_EQ(m->page, 5);
        EXPECT_EQ(m->pageCount, 9);
        EXPECT_EQ(m->count, 2);
        ASSERT_EQ(m->areas.size(), 2u);
        // The second entry is checked because a wrong length for the first would shift its fields.
        const S_AreaList& a = m->areas[1];
        EXPECT_EQ(a.placeId, 101);
        EXPECT_EQ(a.holderId, 8001);
        EXPECT_EQ(a.holderName, "p1");
        EXPECT_EQ(a.holderLevel, 30);
        EXPECT_EQ(a.holderHero, 10002);
        EXPECT_EQ(a.grade, 2);
        // Fields outside the mode must be 0 although an earlier pass filled them: truceSeconds is
        // 3725 in mode 1 and 0 in mode 2, which runs next.
        EXPECT_EQ(a.hatred, c.mode == 1 ? 3 : 0);
        EXPECT_EQ(a.truceSeconds, c.mode == 1 ? 3725 : 0);
        EXPECT_EQ(a.value, c.mode == 2 ? 40 : 0);
        EXPECT_EQ(a.outputSeconds, c.mode == 2 ? 600 : 0);
        EXPECT_EQ(a.mineState, c.mode == 2 ? 2 : 0);
    }
    // The list is emptied before each read; a count the body cannot hold rejects the frame.
    ASSERT_TRUE(parse(40905, BodyBuilder().i32(1).i32(1).i32(1).i32(0).i32(1).bytes()));
    EXPECT_TRUE(m->areas.empty());
    // The count of 3 is followed by the mode and a single int, too little for even one entry's
    // head.
    EXPECT_FALSE(parse(40905, BodyBuilder().i32(1).i32(1).i32(1).i32(3).i32(1).i32(0).bytes()));
}

TEST_F(WorldMapBodies, SpiritEntriesAlwaysCarryTheFourVeinFields) {
    BodyBuilder b;
    // This header is three ints with no mode, so nothing in it can switch the entry's extra fields
    // off.
    b.i32(3).i32(1).i32(1);
    head(b, 7, 3, 0, "");
    // These are hatred, value, outputSeconds and mineState in that order; the -1 must survive as a
    // signed number.
    b.i32(4).i32(50).i32(-1).i32(1);
    ASSERT_TRUE(parse(40907, b.bytes()));
    auto* m = PacketSpiritList::getInstance();
    EXPECT_EQ(m->areaId, 3);
    EXPECT_EQ(m->count, 1);
    ASSERT_EQ(m->areas.size(), 1u);
    EXPECT_EQ(m->areas[0].hatred, 4);
    EXPECT_EQ(m->areas[0].value, 50);
    EXPECT_EQ(m->areas[0].outputSeconds, -1);
    EXPECT_EQ(m->areas[0].mineState, 1);
}

const idtables::IdTable kIds{"20505, 20513, 20514, 20901 to 20909, 40507, 40513, 40514, 40901 to 40909"};

}  // namespace
