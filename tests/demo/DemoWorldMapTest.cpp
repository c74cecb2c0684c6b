// The demo server's world-map answers, read by the client's own frame reader: every answer is a
// frame the client accepts, with the sample maps, pages and nations.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;

class DemoWorldMap : public demotest::DemoAnswerTest {};

TEST_F(DemoWorldMap, FourMapsWithThePlayerOnTheSecond) {
    EXPECT_EQ(ask(20901, {}), (std::vector<uint16_t>{40901}));
    auto* m = PacketWorldMapList::getInstance();
    ASSERT_EQ(m->count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m->maps[static_cast<size_t>(i)].mapId, i + 1);
        EXPECT_EQ(m->maps[static_cast<size_t>(i)].mark, i == 1 ? 1 : 0);
    }
}

TEST_F(DemoWorldMap, MapInfoMigrationAndInvestment) {
    EXPECT_EQ(ask(20902, ints({3})), (std::vector<uint16_t>{40902}));
    EXPECT_EQ(PacketWorldMapInfo::getInstance()->info.mapId, 3);
    EXPECT_EQ(PacketWorldMapInfo::getInstance()->info.territoryMax, 8);
    EXPECT_EQ(ask(20903, ints({3})), (std::vector<uint16_t>{40903}));
    EXPECT_EQ(PacketMapRemoval::getInstance()->mapId, 3);
    EXPECT_EQ(PacketMapRemoval::getInstance()->castlePage, 1);
    // An investment pays one of the tip's cost figures, on the map the castle now stands on.
    EXPECT_EQ(ask(20904, ints({3, 1000})), (std::vector<uint16_t>{40904, 40003}));
    EXPECT_EQ(PacketMapInvest::getInstance()->territoryMax, 8);
    EXPECT_EQ(PacketMapInvest::getInstance()->busyCount, 301);
}

TEST_F(DemoWorldMap, TheOwnCastlePageHoldsThePlayersCastleInTruceAndLaterPagesHoldMines) {
    EXPECT_EQ(ask(20905, ints({2, 0})), (std::vector<uint16_t>{40905}));
    auto* m = PacketAreaList::getInstance();
    EXPECT_EQ(m->mode, 1);
    EXPECT_EQ(m->page, 1);
    ASSERT_EQ(m->areas.size(), 4u);
    EXPECT_EQ(m->areas[0].holderId, 80001);
    EXPECT_GT(m->areas[0].truceSeconds, 0);
    EXPECT_EQ(ask(20905, ints({2, 4})), (std::vector<uint16_t>{40905}));
    EXPECT_EQ(m->mode, 2);
    ASSERT_EQ(m->areas.size(), 3u);
    EXPECT_EQ(m->areas[1].mineState, 2);
    EXPECT_EQ(ask(20907, ints({2, 0})), (std::vector<uint16_t>{40907}));
    EXPECT_EQ(PacketSpiritList::getInstance()->areas.size(), 2u);
}

TEST_F(DemoWorldMap, NationsAndTheChoice) {
    EXPECT_EQ(ask(20006, {}), (std::vector<uint16_t>{40008}));
    EXPECT_EQ(PacketCountryInfo::getInstance()->countries.size(), 3u);
    EXPECT_EQ(ask(20007, ints({2})), (std::vector<uint16_t>{40009}));
}

}  // namespace
