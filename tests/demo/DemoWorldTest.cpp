// The world map and the mines on the demo account, read back through the client's own reader: roads
// of requests in order (bytes in -> reply ids and the fields the map and mine screens show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

class DemoWorld : public demotest::DemoStepTest {};

// Gives the id of the first marked map in the last map list received, so a 20901 step has to come
// first. Only the first count entries are looked at, and 0 means that none is marked.
int32_t markedMap() {
    const auto* list = PacketWorldMapList::getInstance();
    for (int32_t i = 0; i < list->count; ++i)
        if (list->maps[static_cast<size_t>(i)].mark) return list->maps[static_cast<size_t>(i)].mapId;
    return 0;
}

// The castle moves to map 3 before silver is invested, because an investment is taken only for the
// map the castle stands on: after the move, map 2 is refused and map 3 accepted.
TEST_F(DemoWorld, TheCastleMovesTheInvestmentPaysAndTheHarvestIsTakenOnce) {
    int32_t silver = 0;
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { silver = PacketPlayerInfo::getInstance()->silver; }},
        {"the castle stands on map 2", 20901, {}, {40901}, [] { EXPECT_EQ(markedMap(), 2); }},
        {"no move onto the own map", 20903, ints({2}), {49991}, nullptr},
        {"nor off the four", 20903, ints({5}), {49991}, nullptr},
        {"the move to map 3", 20903, ints({3}), {40903}, [] { EXPECT_EQ(PacketMapRemoval::getInstance()->castlePage, 1); }},
        {"the list marks map 3", 20901, {}, {40901}, [] { EXPECT_EQ(markedMap(), 3); }},
        {"an investment elsewhere is refused", 20904, ints({2, 1000}), {49991}, nullptr},
        {"an investment of 5000", 20904, ints({3, 5000}), {40904, 40003}, [&] {
             EXPECT_EQ(PacketMapInvest::getInstance()->econo[1], 5000);
             // The purse falls by exactly the amount invested, so the refused investment on map 2
             // took nothing.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver - 5000);
         }},
        {"more than the purse holds", 20904, ints({3, 10000000}), {49991}, [] {
             // The map is the right one this time, and the code shows that the refusal is about
             // the silver.
             EXPECT_EQ(PacketError::getInstance()->errorCode, 12);
         }},
        {"the castle's info: its output waiting", 20906, ints({1, 0}), {40906}, [] {
             // The 500 waiting here is the amount the harvest pays in the next step.
             EXPECT_EQ(PacketCityInfo::getInstance()->value, 500);
             EXPECT_EQ(PacketCityInfo::getInstance()->kind, 1);
         }},
        {"the harvest pays it", 20909, ints({2, 1, 1}), {40909, 40003}, [&] {
             // Counted from the first purse, less the investment and plus the harvest, 4500 below
             // the start. The investment refused in between leaves no trace.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver - 5000 + 500);
         }},
        {"and is taken once", 20909, ints({2, 1, 1}), {49991}, nullptr},
    };
    walk(road);
}

// Only one silver mine may be held at a time, but a medicine field may be held beside it. Mine 101
// is therefore refused while the player holds 104 and taken once 104 is given up.
TEST_F(DemoWorld, MinesAreOccupiedDoubledAndGivenUp) {
    const S_Step road[] = {
        {"two mine areas, the silver one marked held", 20510, {}, {40510}, [] {
             const auto& areas = PacketMineList::getInstance()->areas;
             // Areas are keyed by id: 2 is the silver one, held from the start, and 3 the medicine
             // one, open but not held.
             ASSERT_EQ(areas.size(), 2u);
             EXPECT_EQ(areas.at(2).badge, 1);
             EXPECT_EQ(areas.at(3).badge, 0);
             EXPECT_EQ(areas.at(3).open, 1);
         }},
        {"the silver page: the own mine among rivals and a free place", 20511, ints({2, 1, 1}), {40511}, [] {
             const auto& places = PacketMineInfo::getInstance()->places;
             // Places are keyed by mine id. 104 is the player's own, 102 belongs to a rival, and
             // an occupant id of 0 marks 101 as free.
             ASSERT_EQ(places.size(), 4u);
             EXPECT_EQ(places.at(104).occupantName, "演示玩家");
             EXPECT_EQ(places.at(102).occupantName, "吕布");
             EXPECT_EQ(places.at(102).mineState, 2);
             EXPECT_EQ(places.at(101).occupantId, 0);
         }},
        {"a second silver mine is refused", 20512, ints({101, 0}), {49991}, nullptr},
        {"a medicine field is taken from 孙策", 20512, ints({202, 0}), {40512}, [] {
             EXPECT_EQ(PacketMineFighting::getInstance()->outcome, 1);
             // The answer names the holder who was beaten, not the new one.
             EXPECT_EQ(PacketMineFighting::getInstance()->defenderName, "孙策");
         }},
        {"the medicine page shows it held", 20511, ints({3, 1, 1}), {40511}, [] {
             // The page is asked for again because the fight's answer tells only the outcome; this
             // shows that the server changed the holder.
             EXPECT_EQ(PacketMineInfo::getInstance()->places.at(202).occupantName, "演示玩家");
         }},
        {"a rival's mine cannot be doubled", 20513, ints({102}), {49991}, nullptr},
        {"the own one is, for gold", 20513, ints({104}), {40513, 40003}, nullptr},
        {"not twice", 20513, ints({104}), {49991}, nullptr},
        {"given up", 20514, ints({104}), {40514}, nullptr},
        {"the place is free again, and a silver mine may be taken", 20511, ints({2, 1, 1}), {40511}, [] {
             // Giving up the mine resets its occupant to 0, the same value the free place 101
             // showed earlier.
             EXPECT_EQ(PacketMineInfo::getInstance()->places.at(104).occupantId, 0);
         }},
        {"the free one then", 20512, ints({101, 0}), {40512}, nullptr},
        {"the rivals", 20508, ints({0}), {40508}, [] {
             const auto* list = PacketAggressionList::getInstance();
             // The rivals are a plain list in order, so its size is checked before the first and
             // third are read by position.
             ASSERT_EQ(list->rivals.size(), 3u);
             EXPECT_EQ(list->rivals[0].name, "张角");
             EXPECT_EQ(list->rivals[2].allianceName, "演示联盟2");
         }},
        {"refreshed for gold", 20508, ints({1}), {40508, 40003}, nullptr},
    };
    walk(road);
}

// Three kinds of fight are tried here: an attack on a player pays silver, while a mine fight and a
// vein fight hand over the place. The mine fight keeps the rule of one silver mine, so 104 has to
// be given up before 101 can be won.
TEST_F(DemoWorld, AnAttackPaysAndTheMineFightsTakeThePlace) {
    int32_t silver = 0;
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { silver = PacketPlayerInfo::getInstance()->silver; }},
        {"a stranger cannot be attacked", 20502, ints({4242, 1, 0}), {49991}, nullptr},
        {"a rival is beaten: silver and merit", 20502, ints({90002, 1, 1}), {40504, 40003}, [&] {
             const auto* attack = PacketAgainst::getInstance();
             EXPECT_GT(attack->outcome, 0);
             // The 800 silver in the attack's answer must be the same amount the purse push adds
             // to the starting silver.
             EXPECT_EQ(attack->silver, 800);
             EXPECT_EQ(attack->merit, 20);
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver + 800);
         }},
        {"so is a report's attacker", 20502, ints({90005, 1, 0}), {40504, 40003}, nullptr},
        {"the player holds a silver mine: no fight for a second", 20503, ints({103, 0}), {49991}, nullptr},
        {"a vein fight takes 孙策's medicine field", 20504, ints({202, 0}), {40506}, [] {
             EXPECT_EQ(PacketSpiritWar::getInstance()->outcome, 1);
             EXPECT_EQ(PacketSpiritWar::getInstance()->defenderName, "孙策");
         }},
        {"the medicine page shows it held", 20511, ints({3, 1, 1}), {40511}, [] {
             EXPECT_EQ(PacketMineInfo::getInstance()->places.at(202).occupantName, "演示玩家");
         }},
        {"the silver mine given up", 20514, ints({104}), {40514}, nullptr},
        {"a mine fight takes the free one from its monsters", 20503, ints({101, 0}), {40505}, [] {
             EXPECT_EQ(PacketMineWar::getInstance()->outcome, 1);
             // A defender id of 0 means that no player held the mine, only monsters.
             EXPECT_EQ(PacketMineWar::getInstance()->defenderId, 0);
         }},
        {"a report's battle is watched", 20505, ints({1, 5001}), {40401}, [] {
             // Watching a report sends the battle's line-up, so the first side must have someone
             // in it.
             EXPECT_FALSE(PacketPVESeat::getInstance()->firstSide.empty());
         }},
        {"no report, no battle", 20505, ints({9, 1}), {49991}, nullptr},
    };
    walk(road);
}

// Written as single requests rather than as a road, because the acknowledgements need the notice
// keys the server has just sent, while the bodies in a step table are fixed when the table is
// built.
TEST_F(DemoWorld, AMineGivenUpLeavesItsHarvestNoticeWhichPaysOnceAcknowledged) {
    // None at first: one empty notice, which the client drops.
    PacketReceiveTip::getInstance()->tips.clear();
    ASSERT_EQ(ask(20515, {}), std::vector<uint16_t>{40515});
    // Stops the test before the first notice is read if the list is empty. A key of 0 marks the
    // notice that stands for none.
    ASSERT_EQ(PacketReceiveTip::getInstance()->tips.size(), 1u);
    EXPECT_EQ(PacketReceiveTip::getInstance()->tips[0].key, 0);

    // The silver mine held half an hour (of its hour) and the medicine field just taken, both given up.
    ASSERT_EQ(ask(20512, ints({202, 0})), std::vector<uint16_t>{40512});
    // The order in which the two are given up is the order of their notices below: silver first,
    // then medicine.
    ASSERT_EQ(ask(20514, ints({104})), std::vector<uint16_t>{40514});
    ASSERT_EQ(ask(20514, ints({202})), std::vector<uint16_t>{40514});
    // Notices pile up in the shared packet from frame to frame. Without this the empty one from
    // the first request would still be at the front and shift the two real ones.
    PacketReceiveTip::getInstance()->tips.clear();
    ASSERT_EQ(ask(20515, {}), (std::vector<uint16_t>{40515, 40515})) << "one notice a frame";
    const auto& tips = PacketReceiveTip::getInstance()->tips;
    ASSERT_EQ(tips.size(), 2u);
    // The kind matches the area's id in the mine list: 2 for silver, 3 for medicine.
    EXPECT_EQ(tips[0].kind, 2);
    EXPECT_EQ(tips[0].miningSeconds, 1800);
    // 1800 seconds are 30 minutes, and at 40 silver a minute they come to 1200.
    EXPECT_EQ(tips[0].total, 40 * 30);
    EXPECT_TRUE(tips[0].takerName.empty()) << "a harvest";
    EXPECT_EQ(tips[1].kind, 3);
    EXPECT_EQ(tips[1].total, 0) << "nothing mined yet";
    // The keys are copied out because tips refers to the packet's own list, which a further notice
    // frame would change.
    const int32_t first = tips[0].key, second = tips[1].key;

    ASSERT_EQ(ask(20013, {}), std::vector<uint16_t>{40001});
    // Read just before the acknowledgement, so that the difference checked below is the harvest
    // alone.
    const int32_t silver = PacketPlayerInfo::getInstance()->silver;
    ASSERT_EQ(ask(20516, ints({first})), (std::vector<uint16_t>{40516, 40003}));
    EXPECT_EQ(PacketReceiveOutput::getInstance()->noticeId, first);
    // 1200 is the total the first notice announced, 40 * 30.
    EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver + 1200);
    EXPECT_EQ(ask(20516, ints({first})), std::vector<uint16_t>{49991}) << "taken once";
    // The second notice has a total of 0, so it is acknowledged without the 40003 purse push that
    // followed the first.
    ASSERT_EQ(ask(20516, ints({second})), std::vector<uint16_t>{40516}) << "nothing to pay";
}

}  // namespace
