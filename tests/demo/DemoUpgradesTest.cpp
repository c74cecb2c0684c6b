// Smelting and the gem workshop on the demo account, read back through the client's own reader: the
// recipes listed, a synthesis that spends its materials from the package and puts in its product, and
// gem compounds of four into one, once or as many as the gems and the silver allow.
#include <gtest/gtest.h>

#include <map>

#include "DemoStepTable.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// The package's counts by item, as the last package list showed them.
std::map<int32_t, int32_t> packageCounts() {
    std::map<int32_t, int32_t> counts;
    // Adding up merges entries that hold the same item; a new key starts from 0.
    for (const S_PackItem& item : PacketGetPack::getInstance()->items) counts[item.itemId] += item.count;
    return counts;
}

// Reads the last gem bag received, and only its first count entries. A gem id is assigned rather
// than added up, so if one were listed twice the later entry would win.
std::map<int32_t, int32_t> gemCounts() {
    std::map<int32_t, int32_t> counts;
    const auto* bag = PacketGetGemPack::getInstance();
    for (int32_t i = 0; i < bag->count; ++i) counts[bag->entries[static_cast<size_t>(i)].gemId] = bag->entries[static_cast<size_t>(i)].count;
    return counts;
}

class DemoUpgrades : public demotest::DemoStepTest {};

// Recipe 1 uses up five of item 100001 and two of item 100002, the whole stock of both, and makes
// one of item 200001. That is why the same request is refused the second time.
TEST_F(DemoUpgrades, ASynthesisSpendsItsMaterialsOnceAndPutsItsProductIntoThePackage) {
    const S_Step road[] = {
        {"two item recipes", 20612, {}, {40608}, [] {
             const auto* list = PacketSmeltList::getInstance();
             EXPECT_EQ(list->items, (std::vector<int32_t>{1, 2}));
             EXPECT_TRUE(list->heroes.empty());
         }},
        {"the materials of the first are in the package", 20601, {}, {40601}, [] {
             // The helper returns a fresh map by value, so looking up a missing item gives 0 and
             // changes nothing in the packet.
             EXPECT_EQ(packageCounts()[100001], 5);
             EXPECT_EQ(packageCounts()[100002], 2);
         }},
        {"the second lacks its ten bags of silver", 20613, ints({2}), {49991}, [] {
             // The text tells this refusal, for lack of materials, from that of the unknown
             // recipe, which has the same reply id.
             EXPECT_EQ(PacketError::getInstance()->errorText, "材料不足");
         }},
        {"an unknown recipe", 20613, ints({9}), {49991}, nullptr},
        {"the first: two slots emptied, the sword in", 20613, ints({1}), {40602, 40602, 40602, 40610}, nullptr},
        {"the package after it", 20601, {}, {40601}, [] {
             // The copy is not const because operator[] adds missing keys. An item whose slot was
             // emptied and is no longer listed therefore reads as 0, as the two checks below
             // expect.
             auto counts = packageCounts();
             EXPECT_EQ(counts[100001], 0);
             EXPECT_EQ(counts[100002], 0);
             EXPECT_EQ(counts[200001], 1);
         }},
        {"the materials are spent: no second", 20613, ints({1}), {49991}, nullptr},
    };
    walk(road);
}

// Four gems make one of the next kind for 1000 silver. Nine and one become five and two, then one
// and three, after which fewer than four are left and the request is refused.
TEST_F(DemoUpgrades, GemsCompoundFourIntoOneOnceOrAsManyAsTheyAllow) {
    int32_t silver = 0;
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { silver = PacketPlayerInfo::getInstance()->silver; }},
        {"nine of the first kind, one of the next", 22901, {}, {42901}, [] {
             // The whole map is compared, so a gem kind beyond these two would fail the step as
             // well.
             EXPECT_EQ(gemCounts(), (std::map<int32_t, int32_t>{{500001, 9}, {500002, 1}}));
         }},
        {"the top kind compounds into nothing", 22902, ints({500002, 0}), {49991}, nullptr},
        {"one compound", 22902, ints({500001, 0}), {42902, 40003}, [&] {
             EXPECT_EQ(PacketProcessGem::getInstance()->made, 1);
             // The answer states the cost, and the purse push must show the same 1000 taken off.
             EXPECT_EQ(PacketProcessGem::getInstance()->silver, 1000);
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver - 1000);
         }},
        {"the bag after it", 22901, {}, {42901}, [] {
             // 9 - 4 = 5 of the first kind and 1 + 1 = 2 of the next.
             EXPECT_EQ(gemCounts(), (std::map<int32_t, int32_t>{{500001, 5}, {500002, 2}}));
         }},
        {"as many as possible: one more of five", 22902, ints({500001, 1}), {42902, 40003}, [] {
             // With the second number at 1 the server makes as many as it can: five gems hold one
             // full set of four, so one is made and one gem is left over.
             EXPECT_EQ(PacketProcessGem::getInstance()->made, 1);
         }},
        {"one gem left: not enough", 22902, ints({500001, 1}), {49991}, nullptr},
        {"the bag at the end", 22901, {}, {42901}, [] {
             // 5 - 4 = 1 and 2 + 1 = 3. The refused request before it has used up nothing.
             EXPECT_EQ(gemCounts(), (std::map<int32_t, int32_t>{{500001, 1}, {500002, 3}}));
         }},
    };
    walk(road);
}

}  // namespace
