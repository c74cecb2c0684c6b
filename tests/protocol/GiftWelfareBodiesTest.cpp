// The gift and welfare reply bodies byte for byte: each parsed from a real frame into what its
// message keeps, the reversed lists, the clamped pairs and day numbers, and the counts a body cannot
// hold.
#include "BodyTables.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

namespace {

using namespace bodytables;

// k pairs (id 100 + i, count i + 1).
BodyBuilder& pairs(BodyBuilder& b, int k) {
    // The int32 count comes first, then the pairs. For k = 2 the body gains 2, 100, 1, 101, 2, so
    // the item at index i can be told by its id 100 + i and its count i + 1.
    b.i32(k);
    for (int i = 0; i < k; ++i) b.i32(100 + i).i32(i + 1);
    return b;
}

class GiftWelfareBodies : public BodyTableTest {};

// In the first body the header is 0, 2 and the row count 2, followed by five ints per row: 2, 3,
// 65, 5, 0 and 4, 1, 0, -5, 6. The next row sends a count of 0, which must clear the two states
// left by the first.
TEST_F(GiftWelfareBodies, GiftReplies) {
    expectReplies({
        {"gift check: two rows, fourth int 5 leaves the flag, -5 sets it", 41601,
         BodyBuilder().i32(0).i32(2).i32(2).i32(2).i32(3).i32(65).i32(5).i32(0).i32(4).i32(1).i32(0).i32(-5).i32(6).bytes(),
         [] {
             auto* m = PacketGiftCheck::getInstance();
             EXPECT_EQ(m->refreshFlag, 0);
             EXPECT_EQ(m->kind, 2);
             ASSERT_EQ(m->states.size(), 2u);
             EXPECT_EQ((std::vector<int>{m->states[0].kind, m->states[0].order, m->states[0].value, m->states[0].extra}),
                       (std::vector<int>{2, 3, 65, 0}));
             // The fourth int is seen through its sign alone: 5 gives false and -5 gives true. The
             // fifth int, 0 or 6, ends up in extra.
             EXPECT_FALSE(m->states[0].negative);
             EXPECT_TRUE(m->states[1].negative);
             EXPECT_EQ(m->states[1].extra, 6);
         }},
        {"gift check: no rows", 41601, BodyBuilder().i32(1).i32(-1).i32(0).bytes(),
         [] { EXPECT_TRUE(PacketGiftCheck::getInstance()->states.empty()); }},
        {"claim: kind, next order, next value", 41602, BodyBuilder().i32(2).i32(4).i32(120).bytes(), [] {}},
        {"new gift push", 41605, BodyBuilder().i32(1).bytes(),
         [] { EXPECT_EQ(PacketGiftIsNew::getInstance()->value, 1); }},
    });
}

TEST_F(GiftWelfareBodies, TheClaimReplyIsFreshPerFrame) {
    // Both are static so that the handler can reach them without a capture, and both are reset
    // below because statics outlive one run of the test.
    static std::vector<std::vector<int>> seen;
    static bool shared;
    seen.clear();
    shared = false;
    Packet::setResponseHandler([](Packet* p) {
        auto* m = dynamic_cast<PacketGiftGet*>(p);
        if (!m) return;
        // The flag latches: once a frame has delivered the shared instance, later frames cannot
        // set it back to false.
        shared = shared || m == PacketGiftGet::getInstance();
        seen.push_back({m->kind, m->order, m->value});
    });
    ASSERT_TRUE(parse(41602, BodyBuilder().i32(3).i32(2).i32(1).bytes()));
    // One entry shows that the handler ran exactly once for the frame, and the falling values 3,
    // 2, 1 show that kind, order and value were not swapped.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{3, 2, 1}}));
    EXPECT_FALSE(shared);
}

// The bodies are built first and parsed in one table at the end. Where a list is longer than its
// record has room for, something else follows it in the body, so a reader that stops early instead
// of skipping the surplus fails on the next field.
TEST_F(GiftWelfareBodies, WelfareReplies) {
    BodyBuilder login;
    login.i32(2);
    login.i32(11).i32(1).str("sheet.plist").str("pic.png").str("第一天").i32(3);
    pairs(login, 10);  // two beyond the record's room
    // The second day begins behind the two dropped pairs (108, 9) and (109, 10). Its order comes
    // out as 12 only if the reader consumed them; otherwise it would be 108.
    login.i32(12).i32(2).str("").str("").str("第二天").i32(0);
    pairs(login, 1);

    BodyBuilder welfare;
    // Three texts, the entry count 2, then four ints per entry: 1, 501, 3, 1 and 2, 502, 1, 0.
    // This list keeps its wire order, unlike the daily rewards and the power gifts below.
    welfare.str("w.plist").str("w.png").str("新手").i32(2).i32(1).i32(501).i32(3).i32(1).i32(2).i32(502).i32(1).i32(0);

    BodyBuilder daily;
    daily.i32(4);
    // The month card is sent last, so reversing the list puts it at index 0 and the first title at
    // index 3.
    for (const char* t : {"VIP", "联盟", "关卡", "月卡"}) {
        daily.str(t).str("t").i32(1);
        pairs(daily, 1);
    }

    BodyBuilder power;
    power.i32(10002).i32(3000).i32(3);
    for (int threshold : {1000, 5000, 20000}) {
        // The flag is 1 for threshold 1000 alone, so after the reversal it must be found beside
        // 1000 at index 2. This shows that whole rows change places, not just the thresholds.
        power.i32(threshold).i32(threshold == 1000 ? 1 : 0);
        pairs(power, 2);
    }

    BodyBuilder rebate;
    rebate.i32(2).i32(90061).i32(350);
    rebate.i32(1).i32(100).str("x").i32(1);
    pairs(rebate, 6);  // one beyond the activity row's room
    // The pair (105, 6) lies between the fifth kept pair and this row. If it were left unread, the
    // tier id here would be 105 instead of 2.
    rebate.i32(2).i32(500).str("y").i32(0);
    pairs(rebate, 1);
    rebate.i32(3).str("r1").str("r2").str("r3");

    BodyBuilder signIn;
    signIn.i32(13).i32(0).i32(40);
    // Day d stands at index d - 1, so index 30 holds 31, the last day kept. Days 32 to 40 must
    // still be read, or 32 would be taken for the tier count that follows.
    for (int d = 1; d <= 40; ++d) signIn.i32(d);
    signIn.i32(2).i32(5).i32(2);
    pairs(signIn, 1);
    signIn.i32(10).i32(0);
    pairs(signIn, 2);

    BodyBuilder month;
    month.str("a").str("b").str("描述").i32(9).str("花费30元购买月卡");
    pairs(month, 2);

    expectReplies({
        {"login gifts: wire order, pairs beyond 8 dropped", 43520, login.bytes(),
         [] {
             auto& days = PacketLoginGift::getInstance()->days;
             ASSERT_EQ(days.size(), 2u);
             EXPECT_EQ(days[0].order, 11);
             EXPECT_EQ(days[0].value, 1);
             EXPECT_EQ(days[0].pictureSheet, "sheet.plist");
             EXPECT_EQ(days[0].picture, "pic.png");
             EXPECT_EQ(days[0].title, "第一天");
             EXPECT_EQ(days[0].kind, 3);
             EXPECT_EQ(days[0].itemCount, 8);
             // Index 7 is the last place in the record, filled from i = 7 as id 107 and count 8.
             EXPECT_EQ(days[0].items[7], (S_RewardPair{107, 8}));
             EXPECT_EQ(days[1].order, 12);
             EXPECT_EQ(days[1].itemCount, 1);
         }},
        {"newcomer welfare: wire order", 43510, welfare.bytes(),
         [] {
             auto* m = PacketWelfareInfo::getInstance();
             EXPECT_EQ(m->pictureSheet, "w.plist");
             EXPECT_EQ(m->text, "新手");
             ASSERT_EQ(m->entries.size(), 2u);
             EXPECT_EQ(m->entries[0], (S_WelfareEntry{1, 501, 3, 1}));
             EXPECT_EQ(m->entries[1], (S_WelfareEntry{2, 502, 1, 0}));
         }},
        {"daily rewards: reversed, the month card row at index 0", 43550, daily.bytes(),
         [] {
             auto& rows = PacketDailyRewardInfo::getInstance()->rows;
             ASSERT_EQ(rows.size(), 4u);
             EXPECT_EQ(rows[0].title, "月卡");
             EXPECT_EQ(rows[3].title, "VIP");
         }},
        {"power gifts: reversed", 43540, power.bytes(),
         [] {
             auto* m = PacketGiftPowerInfo::getInstance();
             EXPECT_EQ(m->heroId, 10002);
             EXPECT_EQ(m->power, 3000);
             ASSERT_EQ(m->tiers.size(), 3u);
             EXPECT_EQ((std::vector<int>{m->tiers[0].threshold, m->tiers[1].threshold, m->tiers[2].threshold}),
                       (std::vector<int>{20000, 5000, 1000}));
             EXPECT_EQ(m->tiers[2].value, 1);
             EXPECT_EQ(m->tiers[2].itemCount, 2);
         }},
        {"rebate: tiers and records reversed, pairs beyond 5 dropped", 43507, rebate.bytes(),
         [] {
             auto* m = PacketGiftConsumeInfo::getInstance();
             EXPECT_EQ(m->tierCount, 2);
             EXPECT_EQ(m->secondsLeft, 90061);
             EXPECT_EQ(m->amount, 350);
             ASSERT_EQ(m->tiers.size(), 2u);
             EXPECT_EQ(m->tiers[0].id, 2);
             EXPECT_EQ(m->tiers[1].id, 1);
             EXPECT_EQ(m->tiers[1].threshold, 100);
             EXPECT_EQ(m->tiers[1].text, "x");
             EXPECT_EQ(m->tiers[1].itemCount, 5);
             EXPECT_EQ(m->records, (std::vector<std::string>{"r3", "r2", "r1"}));
             EXPECT_EQ(m->recordCount, 3);
         }},
        {"rebate: no records", 43507, BodyBuilder().i32(0).i32(5).i32(0).i32(0).bytes(),
         [] {
             EXPECT_TRUE(PacketGiftConsumeInfo::getInstance()->records.empty());
             EXPECT_TRUE(PacketGiftConsumeInfo::getInstance()->tiers.empty());
         }},
        {"rebate claim: records reversed", 43508, BodyBuilder().i32(2).str("a").str("b").bytes(),
         [] {
             EXPECT_EQ(PacketGiftConsume::getInstance()->records, (std::vector<std::string>{"b", "a"}));
             EXPECT_EQ(PacketGiftConsume::getInstance()->recordCount, 2);
         }},
        {"sign-in: 40 day numbers keep 31, the tiers still read", 43530, signIn.bytes(),
         [] {
             auto* m = PacketRegisterInfo::getInstance();
             // A month of 13 is kept as it was sent; the reader does not hold it to the calendar.
             EXPECT_EQ(m->month, 13);
             EXPECT_EQ(m->canSign, 0);
             // The stored count is cut to 31 along with the array, so a loop up to signedCount
             // stays inside signedDays although 40 was sent.
             EXPECT_EQ(m->signedCount, 31);
             EXPECT_EQ(m->signedDays[30], 31);
             ASSERT_EQ(m->tiers.size(), 2u);
             EXPECT_EQ(m->tiers[0].threshold, 5);
             EXPECT_EQ(m->tiers[0].value, 2);
             EXPECT_EQ(m->tiers[1].threshold, 10);
             EXPECT_EQ(m->tiers[1].itemCount, 2);
         }},
        {"month card", 43560, month.bytes(),
         [] {
             auto* m = PacketMouthCardInfo::getInstance();
             EXPECT_EQ(m->description, "描述");
             EXPECT_EQ(m->purchaseText, "花费30元购买月卡");
             EXPECT_EQ(m->items, (std::vector<S_RewardPair>{{100, 1}, {101, 2}}));
         }},
    });
}

// These replies carry a header and no body, so a reader that asked for a field would run short and
// the frame would not be accepted.
TEST_F(GiftWelfareBodies, ClaimRepliesAreBareHeaders) {
    for (uint16_t id : {43511, 43521, 43531, 43532, 43541, 43551, 43552, 43553, 43554, 43561}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(parse(id, {}));
    }
}

// The false at the end of the call turns the expectation round: these frames must be refused. The
// gift check, for instance, claims a million rows of five ints, 20 million bytes, and ends right
// after the count.
TEST_F(GiftWelfareBodies, CountsTheBodyCannotHoldAreRefused) {
    expectReplies(
        {
            {"gift check claiming a million rows", 41601, BodyBuilder().i32(0).i32(2).i32(1000000).bytes(), [] {}},
            {"rebate claiming a million tiers", 43507, BodyBuilder().i32(1000000).i32(0).i32(0).bytes(), [] {}},
            {"login gifts claiming a million days", 43520, BodyBuilder().i32(1000000).bytes(), [] {}},
        },
        false);
    EXPECT_TRUE(PacketGiftConsumeInfo::getInstance()->tiers.empty());
}

// The ids from 41601 upwards are the replies, and each of them is parsed by at least one row
// above.
const idtables::IdTable kIds{
    "21601, 21602, 23507, 23508, 23510, 23511, 23520, 23521, 23530 to 23532, 23540, 23541, "
    "23550 to 23554, 23560, 23561, 41601, 41602, 41605, 43507, 43508, 43510, 43511, 43520, "
    "43521, 43530 to 43532, 43540, 43541, 43550 to 43554, 43560, 43561"};

}  // namespace
