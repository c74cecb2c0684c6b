// The task bodies byte for byte: every request written through the frame writer, every reply and
// push parsed from a real frame, with the maps and lists their readers keep.
#include "BodyTables.h"
#include "Protocol/Vip/VipMessages.h"

namespace {

using namespace bodytables;

// Checks the mission messages against exact bytes. Requests are filled in on the shared message
// objects and compared with the written body; replies are parsed and then inspected through those
// same objects. What a reply leaves behind stays there, so the cases of one reply table build on
// each other and depend on their order. A claim reply also reaches into the task list that another
// message keeps. The last test covers bodies shorter than their counts promise.
class MissionBodies : public BodyTableTest {
protected:
    // The message objects outlive a test, so entries parsed by one test would still be there in
    // the next; the size and emptiness checks below need these collections to start empty.
    void SetUp() override {
        BodyTableTest::SetUp();
        PacketMissionCheck::getInstance()->tasks.clear();
        PacketTaskAccept::getInstance()->accepted.clear();
        PacketMissionTips::getInstance()->doneIds.clear();
        PacketMissionTips::getInstance()->fresh.clear();
        PacketDaylyMission::getInstance()->daylies.clear();
    }
    // Returns the live map by reference, so a test can seed entries as well as read them. Indexing
    // a missing id inserts a default entry, which is why absence is checked with count or size.
    static std::map<int32_t, S_TaskInfo>& tasks() { return PacketMissionCheck::getInstance()->tasks; }
    static std::map<int32_t, S_DaylyMission>& daylies() { return PacketDaylyMission::getInstance()->daylies; }
};

TEST_F(MissionBodies, Requests) {
    expectRequests({
        {"mission check: header only", 21501, [] { return PacketMissionCheck::getInstance(); }, {}},
        {"claim: task id", 21502,
         [] {
             auto* m = PacketMissionReward::getInstance();
             m->taskId = 12;
             return m;
         },
         {0x0C, 0, 0, 0}},
        {"daily list: header only", 21503, [] { return PacketDaylyMission::getInstance(); }, {}},
        {"daily claim: id, mode", 21504,
         [] {
             auto* m = PacketDaylyFinished::getInstance();
             // A negative id shows the sign survives the trip: -1 goes out as four 0xFF bytes,
             // followed by four zero bytes for the mode.
             m->daylyId = -1;
             m->mode = 0;
             return m;
         },
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"daily finish now", 21504,
         [] {
             auto* m = PacketDaylyFinished::getInstance();
             m->daylyId = 7;
             m->mode = 1;
             return m;
         },
         BodyBuilder().i32(7).i32(1).bytes()},
    });
}

TEST_F(MissionBodies, Replies) {
    expectReplies({
        {"task list: a repeated id keeps its first progress", 41503,
         BodyBuilder().i32(3).i32(7).i32(2).i32(3).i32(9).i32(7).i32(4).bytes(),
         [] {
             // The body holds the pairs (7, 2), (3, 9) and (7, 4). The second 7 is ignored, so two
             // entries remain and 7 keeps progress 2, not 4.
             EXPECT_EQ(tasks().size(), 2u);
             EXPECT_EQ(tasks()[7], (S_TaskInfo{7, 2, 0}));
             EXPECT_EQ(tasks()[3], (S_TaskInfo{3, 9, 0}));
         }},
        {"task list: emptied per read", 41503, BodyBuilder().i32(1).i32(5).i32(1).bytes(),
         [] {
             // The case before left the ids 7 and 3; finding 5 alone shows that a read clears the
             // map before filling it.
             ASSERT_EQ(tasks().size(), 1u);
             EXPECT_EQ(tasks().begin()->first, 5);
         }},
        {"task list: a negative count reads nothing", 41503, BodyBuilder().i32(-4).bytes(),
         [] { EXPECT_TRUE(tasks().empty()); }},
        {"accepted: gathered, the first of an id kept", 41501, BodyBuilder().i32(9).bytes(),
         [] {
             auto& a = PacketTaskAccept::getInstance()->accepted;
             // Progress is changed by hand to mark this entry, so that the next push of id 9 can
             // show whether it was replaced.
             a[9].progress = 99;  // what a first push left
         }},
        {"accepted again", 41501, BodyBuilder().i32(9).bytes(),
         [] {
             auto& a = PacketTaskAccept::getInstance()->accepted;
             ASSERT_EQ(a.size(), 1u);
             // A replaced entry would be back at progress 0, which is what a new one starts with,
             // as id 4 shows below.
             EXPECT_EQ(a[9].progress, 99);
         }},
        {"accepted: another id", 41501, BodyBuilder().i32(4).bytes(),
         [] { EXPECT_EQ(PacketTaskAccept::getInstance()->accepted[4], (S_TaskInfo{4, 0, 1})); }},
        {"done: appended", 41502, BodyBuilder().i32(7).bytes(), [] {}},
        {"done: another, a repeat held once", 41502, BodyBuilder().i32(9).bytes(), [] {}},
        {"done: repeat", 41502, BodyBuilder().i32(7).bytes(),
         [] {
             // The pushes 7, 9, 7 leave 7, 9 in both containers: arrival order, with the repeat
             // skipped.
             EXPECT_EQ(PacketMissionTips::getInstance()->doneIds, (std::deque<int32_t>{7, 9}));
             EXPECT_EQ(PacketMissionTips::getInstance()->fresh, (std::vector<int32_t>{7, 9}));
         }},
        {"daily list: completions, then -1, 5, 7 in id order; a repeated id replaces", 41505,
         BodyBuilder().i32(4).i32(4).i32(7).i32(1).i32(5).i32(-1).i32(0).i32(0).i32(5).i32(2).i32(5).i32(7).i32(3).i32(5).bytes(),
         [] {
             // The first 4 is the completions, the second is the row count. The rows are (7, 1,
             // 5), (-1, 0, 0), (5, 2, 5) and (7, 3, 5), so four rows make three entries.
             EXPECT_EQ(PacketDaylyMission::getInstance()->completions, 4);
             std::vector<int> order;
             for (const auto& e : daylies()) order.push_back(e.first);
             EXPECT_EQ(order, (std::vector<int>{-1, 5, 7}));
             // Here the last row of an id wins, the opposite of the task list, where the first one
             // stays.
             EXPECT_EQ(daylies()[7], (S_DaylyMission{7, 3, 5}));
         }},
        {"daily list: a negative count", 41505, BodyBuilder().i32(1).i32(-1).bytes(),
         [] { EXPECT_TRUE(daylies().empty()); }},
        {"daily claim: header only", 41506, {}, [] {}},
    });
}

TEST_F(MissionBodies, AClaimReplyDropsItsIdFromTheSharedTaskList) {
    // The claim reply carries only the id, yet it must erase that entry from the map
    // PacketMissionCheck holds. Id 13 is seeded to show that its neighbours stay.
    tasks()[12] = S_TaskInfo{12, 5, 0};
    tasks()[13] = S_TaskInfo{13, 1, 0};
    ASSERT_TRUE(parse(41504, BodyBuilder().i32(12).bytes()));
    EXPECT_EQ(tasks().count(12), 0u);
    EXPECT_EQ(tasks().count(13), 1u);
}

TEST_F(MissionBodies, CountsTheBodyCannotHoldAreRefused) {
    tasks()[1] = S_TaskInfo{1, 1, 0};
    // The closing false marks these bodies as ones whose parse must fail. Each promises more than
    // it holds: one pair for a count of 2^31-1, one row for 100000, and two bytes where an id
    // takes four. Nothing may be stored from them.
    expectReplies(
        {
            {"task list of 2^31-1 pairs", 41503, BodyBuilder().i32(0x7fffffff).i32(1).i32(2).bytes(),
             [] { EXPECT_TRUE(PacketMissionCheck::getInstance()->entries.empty()); }},
            {"daily list of 100000 entries", 41505, BodyBuilder().i32(1).i32(100000).i32(1).i32(2).i32(3).bytes(),
             [] { EXPECT_TRUE(PacketDaylyMission::getInstance()->entries.empty()); }},
            {"a done push without its id", 41502, {1, 2},
             [] { EXPECT_TRUE(PacketMissionTips::getInstance()->doneIds.empty()); }},
        },
        false);
}

// The registry test joins the id lists of the test files and expects exactly the ids the registry
// knows, so an id added to the registry must also be added to one of these lists, in ascending
// order.
const idtables::IdTable kIds{"21501 to 21504, 41501 to 41506"};

}  // namespace
