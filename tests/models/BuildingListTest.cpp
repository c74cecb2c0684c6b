// The building list model: the site tables, its lookups and what the list, show-up and occupation
// messages leave in it.
#include <gtest/gtest.h>

#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"

namespace {

// Destroying the singleton first makes getInstance build a new object, so owner, count, entries
// and pending occupations left by an earlier test cannot reach the next one.
BuildingListInfo* freshList() {
    BuildingListInfo::destroyInstance();
    return BuildingListInfo::getInstance();
}

// Sets id, type and level; the remaining fields keep the defaults of S_BuildingInfo.
S_BuildingInfo record(int32_t id, int32_t type, int32_t level) {
    S_BuildingInfo b;
    b.buildId = id;
    b.buildingType = type;
    b.level = level;
    return b;
}

TEST(BuildingList, SiteTables) {
    struct Case {
        int buildId;
        int tag;
        int type;
    };
    // Ids 0, 25 and -1 lie outside the sites and give tag -1 and type 0. Ids 23 and 24 also give
    // type 0 but do have a tag, so type 0 alone does not mean that a site is missing.
    const Case cases[] = {{1, 118, 1},  {2, 112, 2},  {6, 101, 2},  {11, 103, 2}, {12, 108, 3},  {13, 107, 4},
                          {14, 115, 5}, {15, 116, 6}, {16, 104, 7}, {17, 119, 8}, {18, 117, 9},  {19, 109, 10},
                          {20, 120, 11}, {21, 121, 12}, {22, 122, 13}, {23, 123, 0}, {24, 124, 0}, {0, -1, 0},
                          {25, -1, 0}, {-1, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(HometownLayer::getBuildingTag(c.buildId), c.tag) << c.buildId;
        EXPECT_EQ(BuildingListInfo::buildIdToType(c.buildId), c.type) << c.buildId;
    }
    // The ten houses are build ids 2 to 11, by tag.
    int houses = 0;
    // The scan starts one below the lowest tag, 101, and ends one above the highest, 124, so a
    // house range that is too wide shows up in the count.
    for (int tag = 100; tag <= 125; ++tag) houses += HometownLayer::isHouse(tag) ? 1 : 0;
    EXPECT_EQ(houses, 10);
    for (int id = 2; id <= 11; ++id) EXPECT_TRUE(HometownLayer::isHouse(HometownLayer::getBuildingTag(id))) << id;
    EXPECT_FALSE(HometownLayer::isHouse(104));
}

TEST(BuildingList, LookupsTakeTheFirstEntry) {
    BuildingListInfo* list = freshList();
    // Build id 16 comes twice, with levels 2 and 9; the lookups must stop at the first, level 2.
    list->takeList(77, 3, {record(16, 7, 2), record(1, 1, 6), record(16, 7, 9)});
    EXPECT_EQ(list->ownerId, 77);
    EXPECT_EQ(list->buildingCount, 3);
    EXPECT_EQ(list->getBuildInfo(16).level, 2);
    // The pointer leads to the stored entry itself, not to a copy.
    EXPECT_EQ(list->findBuilding(16), &list->buildings[0]);
    EXPECT_EQ(list->cityLevel(), 6);
    EXPECT_TRUE(list->hasBuildingType(7));
    EXPECT_FALSE(list->hasBuildingType(9));
    // An unknown id gives a blank record with id 0 and node tag -1, while findBuilding reports the
    // same case as nullptr.
    const S_BuildingInfo missing = list->getBuildInfo(5);
    EXPECT_EQ(missing.buildId, 0);
    EXPECT_EQ(missing.nodeTag, -1);
    EXPECT_EQ(list->findBuilding(5), nullptr);
    list->takeList(78, 0, {});
    EXPECT_EQ(list->cityLevel(), 0);
    EXPECT_TRUE(list->buildings.empty());
}

TEST(BuildingList, ShowUpAppendsEachPairAndCountsThePush) {
    BuildingListInfo* list = freshList();
    // The count of 5 comes with one record: buildingCount holds the number passed in, not the size
    // of the list.
    list->takeList(1, 5, {record(1, 1, 3)});
    // The pairs are build id and level. They are appended in ascending id, 12 before 14, with
    // types 3 and 5 as in the site table. Two pairs raise the count by one, from 5 to 6.
    list->addShownUp({{14, 1}, {12, 2}});
    EXPECT_EQ(list->buildingCount, 6);
    EXPECT_EQ(list->unlockingBuildId, 14);
    ASSERT_EQ(list->buildings.size(), 3u);
    EXPECT_EQ(list->buildings[1], (S_BuildingInfo{12, 3, 2, 0, 0, 0, "", 0, 0, -1}));
    EXPECT_EQ(list->buildings[2], (S_BuildingInfo{14, 5, 1, 0, 0, 0, "", 0, 0, -1}));
    // An empty push still counts, 6 to 7, and sets the unlocking id to 0.
    list->addShownUp({});
    EXPECT_EQ(list->buildingCount, 7);
    EXPECT_EQ(list->unlockingBuildId, 0);
    EXPECT_EQ(list->buildings.size(), 3u);
}

TEST(BuildingList, PendingOccupationsOnlyForTheSites) {
    BuildingListInfo* list = freshList();
    EXPECT_TRUE(list->addPendingOccupation(16, 1000));
    EXPECT_TRUE(list->addPendingOccupation(16, 1300));  // replaces the arrival time
    EXPECT_TRUE(list->addPendingOccupation(24, 5));
    for (int bad : {0, 25, -3, 1 << 30}) EXPECT_FALSE(list->addPendingOccupation(bad, 7)) << bad;
    EXPECT_EQ(list->pendingOccupations.size(), 2u);
    EXPECT_EQ(list->pendingOccupations.at(16), (S_BrokenBuild{16, 1300}));
}

TEST(BuildingList, EndTimeSaturates) {
    struct Case {
        int64_t now;
        int32_t seconds;
        int32_t end;
    };
    // 2,000,000,000 twice makes 4,000,000,000, above the 32-bit maximum of 2,147,483,647, so the
    // sum must be formed in 64 bits and then clamped.
    const Case cases[] = {{1000, 30, 1030},
                          {1000, -30, 970},
                          {2'000'000'000, 2'000'000'000, INT32_MAX},
                          {-2'000'000'000, -2'000'000'000, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.now, c.seconds), c.end) << c.now << " " << c.seconds;
}

}  // namespace
