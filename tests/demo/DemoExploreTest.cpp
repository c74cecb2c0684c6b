// Exploration and the underground city on the demo account, read back through the client's own
// reader: roads of requests in order (bytes in -> reply ids and the fields the panels show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Player/PlayerMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// The two city tests and the finds test each run one road on a server of their own account state,
// and a road's later numbers rest on its earlier steps. Moving or dropping a step therefore
// changes what the following ones must expect.
class DemoExplore : public demotest::DemoStepTest {};

TEST_F(DemoExplore, TriesFillTheRewardBagAndTakesEmptyItIntoThePackage) {
    // The bag's total can be traced through the road: 3 finds wait, the free try adds 1 and the
    // paid tries add 30, which makes 34. Taking one leaves 33, and the last take empties it. The
    // free try has to come before the paid ones, because the steps between them check the
    // cool-down it starts.
    const S_Step road[] = {
        {"the free try is ready", 21806, {}, {41806}, [] { EXPECT_EQ(PacketTipAdventure::getInstance()->tipFlag, 1); }},
        {"three finds wait", 21802, ints({0, 20}), {41802}, [] {
             // The total counts finds, not units: the first entry holds two of its item, yet three
             // entries give a total of 3.
             const auto* bag = PacketAdventurePackage::getInstance();
             EXPECT_EQ(bag->total, 3);
             ASSERT_EQ(bag->entries.size(), 3u);
             EXPECT_EQ(bag->entries[0].itemId, 100001);
             EXPECT_EQ(bag->entries[0].count, 2);
         }},
        {"the latest finds", 21801, {}, {41801}, [] { EXPECT_EQ(PacketAdventureRecord::getInstance()->ids.size(), 3u); }},
        {"the free try: one find and the cool-down", 21804, ints({1, 0}), {41804}, [] {
             // A running cool-down is what makes the same free request fail in the next step and
             // turns the tip flag from 1 to 0.
             EXPECT_EQ(PacketAdventureBegin::getInstance()->ids.size(), 1u);
             EXPECT_GT(PacketAdventureBegin::getInstance()->seconds, 0);
         }},
        {"no second free try", 21804, ints({1, 0}), {49991}, nullptr},
        {"the cool-down shows", 21805, {}, {41805}, [] { EXPECT_GT(PacketGetAdventureTime::getInstance()->seconds, 0); }},
        {"and the tip is off", 21806, {}, {41806}, [] { EXPECT_EQ(PacketTipAdventure::getInstance()->tipFlag, 0); }},
        {"thirty paid tries", 21804, ints({1, 30}), {41804, 40003}, [] {
             // One id comes back for each try. The 300 gold spent over thirty tries is 10 a try,
             // and the check counts on the account starting with 5000.
             EXPECT_EQ(PacketAdventureBegin::getInstance()->ids.size(), 30u);
             EXPECT_EQ(PacketInfoChange::getInstance()->gold, 5000 - 300);
         }},
        {"the bag holds them all", 21802, ints({0, 10}), {41802}, [] {
             // The request's last number limits the rows, not the total: asked for 10, the reply
             // carries ten entries while still reporting 34.
             EXPECT_EQ(PacketAdventurePackage::getInstance()->total, 34);
             EXPECT_EQ(PacketAdventurePackage::getInstance()->entries.size(), 10u);
         }},
        {"one find taken", 21803, ints({2}), {41803, 40602}, [] {
             // A body of 2 names a single find, so one is taken and 33 remain. The same body is
             // refused afterwards.
             EXPECT_EQ(PacketGetPackageItems::getInstance()->taken, 1);
         }},
        {"not twice", 21803, ints({2}), {49991}, nullptr},
        {"everything else", 21803, ints({0}), {41803, 40602, 40602, 40602}, [] {
             // A body of 0 takes whatever is left, here 34 - 1 = 33 finds. Only three package
             // replies follow, so they don't come one per find.
             EXPECT_EQ(PacketGetPackageItems::getInstance()->taken, 33);
         }},
        {"the bag is empty", 21802, ints({0, 20}), {41802}, [] { EXPECT_EQ(PacketAdventurePackage::getInstance()->total, 0); }},
        {"nothing to take", 21803, ints({0}), {49991}, nullptr},
    };
    walk(road);
}

TEST_F(DemoExplore, TheUndergroundCitysEntriesAreSpentAndItsThrowsWalkTheBoard) {
    // The entry count goes 3, then 2 after entering, then 3 again after one is bought. A throw is
    // refused before entering, and a second entry is refused while the player is still inside.
    const S_Step road[] = {
        {"three entries", 23301, {}, {43301}, [] {
             EXPECT_EQ(PacketUgCityInfo::getInstance()->entriesLeft, 3);
             EXPECT_GT(PacketUgCityInfo::getInstance()->entryCost, 0);
         }},
        {"no throw outside", 23305, ints({1}), {49991}, nullptr},
        {"entering spends one: the board", 23303, ints({1}), {43303}, [] {
             const auto* city = PacketUgCityEnter::getInstance();
             EXPECT_EQ(city->node, 1);
             EXPECT_EQ(city->cellCount, 12);
         }},
        {"not twice", 23303, ints({1}), {49991}, nullptr},
        {"a throw: three steps and an item", 23305, ints({1}), {43305, 40602}, [] {
             // A throw's request carries the node it starts from. From node 1 the three steps lead
             // over 2 and 3 to 4, so the last step is 4, and that is the number the next request
             // sends.
             const auto* thrown = PacketUgCityStart::getInstance();
             EXPECT_EQ(thrown->stepCount, 3);
             EXPECT_EQ(thrown->steps[2].first, 4);
             EXPECT_EQ(thrown->itemCount, 1);
         }},
        {"the next walks on", 23305, ints({4}), {43305, 40602}, [] {
             // Starting at 4, the first step is 5, which shows that the walk continues instead of
             // beginning again at node 1.
             EXPECT_EQ(PacketUgCityStart::getInstance()->steps[0].first, 5);
         }},
        {"out", 23304, {}, {43304}, nullptr},
        {"two entries left", 23301, {}, {43301}, [] { EXPECT_EQ(PacketUgCityInfo::getInstance()->entriesLeft, 2); }},
        {"one bought", 23302, {}, {43302, 40003}, [] { EXPECT_EQ(PacketUgCityAdd::getInstance()->entriesLeft, 3); }},
    };
    walk(road);
}

TEST_F(DemoExplore, AnotherPlayersCityIsPassedForItsTollOrFoughtForAndThenHeld) {
    // The purse is filled in when the first step's check runs, long after the table is built. The
    // toll check captures it by reference and so sees the value read then, not this zero.
    int32_t silver = 0;
    // Three visits use up the three entries. Each one starts at node 1 and throws from 1, 4 and 7
    // to reach the same city: the first pays, the second fights, the third finds it held by the
    // player.
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { silver = PacketPlayerInfo::getInstance()->silver; }},
        {"in", 23303, ints({1}), {43303}, nullptr},
        {"no city to answer yet", 23306, {}, {49991}, nullptr},
        {"an item", 23305, ints({1}), {43305, 40602}, nullptr},
        {"another", 23305, ints({4}), {43305, 40602}, nullptr},
        {"诸葛亮's city, its toll", 23305, ints({7}), {43305}, [] {
             // From node 7 the steps end on 10, where the city lies. No package reply comes with
             // this throw, since it meets a holder instead of an item.
             const auto* thrown = PacketUgCityStart::getInstance();
             EXPECT_EQ(thrown->eventType, 2);
             EXPECT_EQ(thrown->steps[2].first, 10);
             EXPECT_EQ(thrown->holderId, 90014);
             EXPECT_EQ(thrown->holderName, "诸葛亮");
             EXPECT_EQ(thrown->cityValue, 300);
         }},
        {"passed by paying the toll", 23307, {}, {43307, 40003}, [&] {
             // The toll is the city value seen in the throw, 300, taken from the silver read at
             // the start of the road.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver - 300);
         }},
        {"answered once", 23307, {}, {49991}, nullptr},
        {"out", 23304, {}, {43304}, nullptr},
        {"in again", 23303, ints({1}), {43303}, nullptr},
        {"an item", 23305, ints({1}), {43305, 40602}, nullptr},
        {"another", 23305, ints({4}), {43305, 40602}, nullptr},
        {"the city again", 23305, ints({7}), {43305}, nullptr},
        {"fought for: the battle, then it is the player's", 23306, {}, {43306, 40401}, nullptr},
        {"out", 23304, {}, {43304}, nullptr},
        {"in a third time", 23303, ints({1}), {43303}, nullptr},
        {"an item", 23305, ints({1}), {43305, 40602}, nullptr},
        {"another", 23305, ints({4}), {43305, 40602}, nullptr},
        {"the own city now: nothing to answer", 23305, ints({7}), {43305}, [] {
             // The holder has changed from 90014 to the player's own id, so winning the city
             // outlasts leaving and entering again. With no other holder there, the toll request
             // that follows is refused.
             EXPECT_EQ(PacketUgCityStart::getInstance()->holderId, 80001);
         }},
        {"no toll to pay", 23307, {}, {49991}, nullptr},
    };
    walk(road);
}

}  // namespace
