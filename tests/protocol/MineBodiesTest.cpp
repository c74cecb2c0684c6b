// The bodies of the attacks, the rival list, the mine pages and notices, the rank reward and the
// battle reports byte for byte: requests through the frame writer, replies parsed from real frames.
#include "BodyTables.h"

#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

using namespace bodytables;

// Checks attack, mine, notice, rank and battle-report messages against exact bytes, and what the
// replies leave in the shared message objects. Some replies replace what was stored, while mine
// areas and notices build up from one reply to the next, so SetUp empties those two before each
// test. The helpers append one mine place or one report to a body whose count the test has already
// written. Rows within a table depend on their order, since later rows check what earlier ones
// left. The last test expects oversized counts to be refused.
class MineBodies : public BodyTableTest {
protected:
    // Runs the base set-up first, then clears the two containers that reading a reply does not
    // empty. Without this the size checks on areas and tips would depend on which tests ran
    // before.
    void SetUp() override {
        BodyTableTest::SetUp();
        PacketMineList::getInstance()->areas.clear();
        PacketReceiveTip::getInstance()->tips.clear();
    }
    // Appends a place with rate 30, countdown 90, state 1, level 25 and hero 10002 fixed. An
    // occupant of 0 with an empty name still sends every field, since the block has no shorter
    // form.
    static void place(BodyBuilder& b, int id, int occupant, const std::string& name) {
        b.i32(id).i32(30).i32(occupant).i32(90).i32(1).str(name).i32(25).i32(10002);
    }
    // Appends one report. Kind, revenge count and time are parameters because they decide the
    // unread count and the order; the record id is 900 plus the report id, so report 4 has 904.
    static void report(BodyBuilder& b, int id, int kind, int revenge, int time) {
        b.i32(id).i32(0).str("敌" + std::to_string(id));
        // Nine hero slots are written, empty ones as 0. Just slot 4 is filled, so an offset of one
        // in reading shows up at heroes[4].
        for (int h = 0; h < 9; ++h) b.i32(h == 4 ? 10002 : 0);
        b.i32(kind).i32(3).i32(revenge).i32(time).i32(2).i32(0).i32(500).i32(900 + id);
    }
};

TEST_F(MineBodies, RequestsInWireOrder) {
    // The lambdas set each field that the body carries, because the message is shared and may hold
    // values from elsewhere. The -5 checks that a negative int is written with its sign.
    expectRequests({
        {"mine war: two ints", 20503,
         [] {
             auto* m = PacketMineWar::getInstance();
             m->first = 4;
             m->second = -5;
             return m;
         },
         BodyBuilder().i32(4).i32(-5).bytes()},
        {"spirit war: two ints", 20504,
         [] {
             auto* m = PacketSpiritWar::getInstance();
             m->first = 6;
             m->second = 7;
             return m;
         },
         BodyBuilder().i32(6).i32(7).bytes()},
        {"rank reward: empty", 21101, [] { return PacketGetReward::getInstance(); }, {}},
        {"rank state: empty", 21102, [] { return PacketRankState::getInstance(); }, {}},
        {"revenge: report id", 22302,
         [] {
             PacketRevenge::getInstance()->reportId = 41;
             return PacketRevenge::getInstance();
         },
         BodyBuilder().i32(41).bytes()},
        {"delete report: report id", 22304,
         [] {
             PacketPVPDelete::getInstance()->reportId = 42;
             return PacketPVPDelete::getInstance();
         },
         BodyBuilder().i32(42).bytes()},
        {"report count: empty", 22303, [] { return PacketPVPEmailCount::getInstance(); }, {}},
    });
}

TEST_F(MineBodies, RepliesAsStored) {
    BodyBuilder rivals;
    // Cost 20, then the number of rivals. A rival is id, hero, name, level, hatred, alliance id
    // and alliance name.
    rivals.i32(20).i32(2);
    rivals.i32(7).i32(10002).str("甲").i32(30).i32(2).i32(5).str("盟");
    // A rival with id 0 and empty names is still an entry: the list must keep it, and its hatred
    // of -1 must not be turned into 0.
    rivals.i32(0).i32(0).str("").i32(0).i32(-1).i32(0).str("");
    BodyBuilder page;
    // The last of the five ints is the number of blocks that follow, 3; the 4 before it is the
    // page count.
    page.i32(2).i32(30).i32(1).i32(4).i32(3);
    place(page, 9, 0, "");
    place(page, 2, 77, "乙");
    place(page, 9, 78, "丙");  // a repeated id overwrites
    expectReplies({
        {"attack: ten ints, the confirm flag survives", 40504,
         BodyBuilder().i32(1).i32(3).i32(20).i32(5).i32(2).i32(6).i32(7).i32(300).i32(8).i32(9).bytes(),
         [] {
             // The ten values all differ, so two fields read in the wrong order cannot pass.
             auto* m = PacketAgainst::getInstance();
             EXPECT_EQ(m->outcome, 1);
             EXPECT_EQ(m->buildingId, 3);
             EXPECT_EQ(m->merit, 20);
             EXPECT_EQ(m->bookId, 5);
             EXPECT_EQ(m->part, 2);
             EXPECT_EQ(m->value, 6);
             EXPECT_EQ(m->outcomeValue, 7);
             EXPECT_EQ(m->silver, 300);
             EXPECT_EQ(m->itemId, 8);
             EXPECT_EQ(m->itemCount, 9);
         }},
        {"mine war: int, int, string, int", 40505, BodyBuilder().i32(1).i32(55).str("守").i32(4).bytes(),
         [] {
             auto* m = PacketMineWar::getInstance();
             EXPECT_EQ(m->outcome, 1);
             EXPECT_EQ(m->defenderId, 55);
             EXPECT_EQ(m->defenderName, "守");
             EXPECT_EQ(m->outcomeValue, 4);
         }},
        {"spirit war: the same form", 40506, BodyBuilder().i32(0).i32(0).str("").i32(2).bytes(),
         [] { EXPECT_EQ(PacketSpiritWar::getInstance()->outcomeValue, 2); }},
        {"occupation: the same form", 40512, BodyBuilder().i32(1).i32(3).str("x").i32(0).bytes(),
         [] { EXPECT_EQ(PacketMineFighting::getInstance()->outcome, 1); }},
        {"rival list: cost, then the rivals in wire order", 40508, rivals.bytes(),
         [] {
             auto* m = PacketAggressionList::getInstance();
             EXPECT_EQ(m->cost, 20);
             ASSERT_EQ(m->rivals.size(), 2u);
             EXPECT_EQ(m->rivals[0].rivalId, 7);
             EXPECT_EQ(m->rivals[0].heroId, 10002);
             EXPECT_EQ(m->rivals[0].name, "甲");
             EXPECT_EQ(m->rivals[0].level, 30);
             EXPECT_EQ(m->rivals[0].hatred, 2);
             EXPECT_EQ(m->rivals[0].allianceId, 5);
             EXPECT_EQ(m->rivals[0].allianceName, "盟");
             EXPECT_EQ(m->rivals[1].hatred, -1);
         }},
        {"mine page: five ints, the places by id", 40511, page.bytes(),
         [] {
             auto* m = PacketMineInfo::getInstance();
             EXPECT_EQ(m->kind, 2);
             EXPECT_EQ(m->area, 30);
             EXPECT_EQ(m->page, 1);
             EXPECT_EQ(m->pageCount, 4);
             // The count keeps the 3 blocks sent, while the map has 2 places because id 9 came
             // twice.
             EXPECT_EQ(m->count, 3);
             ASSERT_EQ(m->places.size(), 2u);
             EXPECT_EQ(m->places.at(9).occupantId, 78);
             EXPECT_EQ(m->places.at(9).occupantName, "丙");
             const S_MineInfoItem& p = m->places.at(2);
             EXPECT_EQ(p.rate, 30);
             EXPECT_EQ(p.countdown, 90);
             EXPECT_EQ(p.mineState, 1);
             EXPECT_EQ(p.occupantLevel, 25);
             EXPECT_EQ(p.occupantHero, 10002);
         }},
        {"output receipt: the reply's key replaces the request's", 40516, BodyBuilder().i32(7).i32(1).i32(2).bytes(),
         [] {
             // This field also holds the key sent with a request, so code that needs the request's
             // key must read it before the reply arrives.
             auto* m = PacketReceiveOutput::getInstance();
             EXPECT_EQ(m->noticeId, 7);
             EXPECT_EQ(m->second, 1);
             EXPECT_EQ(m->third, 2);
         }},
        {"rank reward: one int kept", 41101, BodyBuilder().i32(3).bytes(),
         [] { EXPECT_EQ(PacketGetReward::getInstance()->result, 3); }},
        {"rank state: claimable, seconds", 41102, BodyBuilder().i32(0).i32(5).bytes(),
         [] {
             EXPECT_EQ(PacketRankState::getInstance()->claimable, 0);
             EXPECT_EQ(PacketRankState::getInstance()->seconds, 5);
         }},
        {"revenge: mode, mine, target", 42302, BodyBuilder().i32(1).i32(0).i32(9).bytes(),
         [] {
             auto* m = PacketRevenge::getInstance();
             EXPECT_EQ(m->mode, 1);
             EXPECT_EQ(m->mineId, 0);
             EXPECT_EQ(m->targetId, 9);
         }},
        {"report count: one int", 42303, BodyBuilder().i32(4).bytes(),
         [] { EXPECT_EQ(PacketPVPEmailCount::getInstance()->unread, 4); }},
        {"report delete: empty", 42304, {}, [] {}},
    });
}

TEST_F(MineBodies, MineAreasStayByKindAcrossReplies) {
    BodyBuilder first;
    // Two entries of five ints, both of kind 2: area 30 and then area 40. The kind comes first and
    // the badge last.
    first.i32(2).i32(2).i32(30).i32(0).i32(1).i32(3).i32(2).i32(40).i32(0).i32(0).i32(5);
    BodyBuilder second;
    second.i32(1).i32(3).i32(50).i32(0).i32(0).i32(0);
    expectReplies({
        {"the later entry of a kind wins", 40510, first.bytes(),
         [] {
             const auto& areas = PacketMineList::getInstance()->areas;
             // The map is keyed by kind, so two entries of kind 2 leave one, holding the second's
             // area 40 and badge 5.
             ASSERT_EQ(areas.size(), 1u);
             EXPECT_EQ(areas.at(2).area, 40);
             EXPECT_EQ(areas.at(2).badge, 5);
         }},
        {"a later reply adds its kinds, nothing is emptied", 40510, second.bytes(),
         [] {
             const auto& areas = PacketMineList::getInstance()->areas;
             // Kind 2 was not in the second reply and is still there with area 40. A reader of
             // this map therefore cannot take it as the content of the latest reply.
             ASSERT_EQ(areas.size(), 2u);
             EXPECT_EQ(areas.at(2).area, 40);
             EXPECT_EQ(areas.at(3).area, 50);
             EXPECT_EQ(areas.at(3).open, 0);
         }},
    });
}

TEST_F(MineBodies, NoticesAppendOnePerRead) {
    // The first row expects exactly one notice, which relies on the clearing in SetUp; the second
    // finds both, so reading a notice never drops one that is still waiting.
    expectReplies({
        {"first notice", 40515, BodyBuilder().i32(7).i32(2).i32(3725).i32(800).str("").bytes(),
         [] { EXPECT_EQ(PacketReceiveTip::getInstance()->tips.size(), 1u); }},
        {"second notice, no handler in between", 40515, BodyBuilder().i32(3).i32(3).i32(60).i32(40).str("夺").bytes(),
         [] {
             const auto& tips = PacketReceiveTip::getInstance()->tips;
             // Notices keep the order of arrival and not of their keys: key 7 stays ahead of the
             // later key 3.
             ASSERT_EQ(tips.size(), 2u);
             EXPECT_EQ(tips[0].key, 7);
             EXPECT_EQ(tips[0].miningSeconds, 3725);
             EXPECT_EQ(tips[0].total, 800);
             EXPECT_EQ(tips[1].kind, 3);
             EXPECT_EQ(tips[1].takerName, "夺");
         }},
    });
}

TEST_F(MineBodies, ReportsOfTheSameSecondAreBothKept) {
    BodyBuilder body;
    body.i32(4);
    report(body, 1, 1, 0, 500);  // unread
    report(body, 2, 2, 0, 300);
    report(body, 3, 1, 0, 500);  // the same second as the first: kept beside it
    report(body, 4, 1, 6, 100);  // answered
    expectReplies({{"four reports, three distinct times", 42301, body.bytes(), [] {
                        auto* m = PacketViewPVPEmail::getInstance();
                        EXPECT_EQ(m->count, 4);
                        // Reports 1 and 3 count: kind 1 with no revenge. Report 2 is left out by
                        // its kind, and report 4 by its revenge count of 6.
                        EXPECT_EQ(m->unread, 2);
                        ASSERT_EQ(m->reports.size(), 4u);
                        std::vector<int32_t> order;
                        for (const auto& [key, r] : m->reports) order.push_back(r.reportId);
                        // Reports run from the oldest time to the newest: 100, 300, 500, 500. The
                        // two of time 500 keep their order of arrival, 1 before 3, so a key of
                        // time alone in a plain map would lose one.
                        EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 1, 3}));
                        // The first entry is report 4, the last one sent, because its time of 100
                        // is the lowest.
                        const S_PVPEmailInfo& first = m->reports.begin()->second;
                        EXPECT_EQ(first.attackerName, "敌4");
                        EXPECT_EQ(first.heroes[4], 10002);
                        EXPECT_EQ(first.heroes[0], 0);
                        EXPECT_EQ(first.attackCount, 3);
                        EXPECT_EQ(first.revengeCount, 6);
                        EXPECT_EQ(first.result, 2);
                        EXPECT_EQ(first.silver, 500);
                        EXPECT_EQ(first.recordId, 904);
                    }}});
}

TEST_F(MineBodies, CountsTheBodyCannotHoldAreRefused) {
    // Some counts are chosen so that count times block size exceeds 32 bits: 1 << 28 areas of five
    // 4-byte ints would need 5368709120 bytes. The containers must also be empty after the
    // refusal; SetUp here clears areas but not places or reports, which earlier tests fill.
    expectReplies(
        {
            {"rivals", 40508, BodyBuilder().i32(5).i32(1000).bytes(), [] {}},
            {"mine areas", 40510, BodyBuilder().i32(1 << 28).bytes(),
             [] { EXPECT_TRUE(PacketMineList::getInstance()->areas.empty()); }},
            {"mine page", 40511, BodyBuilder().i32(2).i32(30).i32(1).i32(4).i32(600000).bytes(),
             [] { EXPECT_TRUE(PacketMineInfo::getInstance()->places.empty()); }},
            {"reports", 42301, BodyBuilder().i32(70000000).bytes(),
             [] { EXPECT_TRUE(PacketViewPVPEmail::getInstance()->reports.empty()); }},
        },
        false);
}

// The two literals are joined into one string, so the comma ending the first is needed; without it
// 40506 and 40508 would run together. Here too reply ids do not follow one offset: 20503 is
// answered by 40505, but 22302 by 42302.
const idtables::IdTable kIds{
    "20502 to 20504, 20510, 20512, 20515, 20516, 21101, 21102, 22301 to 22304, 40504 to 40506, "
    "40508, 40510 to 40512, 40515, 40516, 41101, 41102, 42301 to 42304"};

}  // namespace
