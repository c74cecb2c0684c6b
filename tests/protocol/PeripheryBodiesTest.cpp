// The invitation, gift-code, official-activity and stamina-purchase bodies byte for byte: every
// request written through the frame writer, every reply parsed from a real frame.
#include "BodyTables.h"

#include <string>
#include <vector>

#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "engine/Log.h"
#include "support/ScriptedPeer.h"

namespace {

using namespace bodytables;

// Checks the invitation, gift-code, activity and stamina bodies against bytes put together by
// hand. Requests take their fields from shared message objects, and replies are parsed into those
// objects and inspected there. The replies differ in how they store a list: some keep the wire
// order, some reverse it, and several cap the entries per row, so the bodies are built to make
// each of these visible. Some values carry over from a request or an earlier reply, which makes
// the order of cases matter.
class PeripheryBodies : public BodyTableTest {};

// Appends one friend: name, head, id, gift count, then a level and state pair for each gift. The
// builder is returned so that calls can be chained.
BodyBuilder& friendEntry(BodyBuilder& b, const std::string& name, int32_t head, int32_t id, int gifts) {
    b.str(name).i32(head).i32(id).i32(gifts);
    // Levels rise in tens and states cycle through -1, 0, 1, so three gifts are written as (10,
    // -1), (20, 0), (30, 1).
    for (int g = 0; g < gifts; ++g) b.i32(10 * (g + 1)).i32(g % 3 - 1);
    return b;
}

TEST_F(PeripheryBodies, Requests) {
    expectRequests({
        {"bind: the promoter's code", 21608,
         [] {
             PacketBindInvite::getInstance()->code = 123456;
             return PacketBindInvite::getInstance();
         },
         BodyBuilder().i32(123456).bytes()},
        {"bind list: bare", 21609, [] { return PacketBindList::getInstance(); }, {}},
        {"friend gift: friend, level", 21610,
         [] {
             auto* m = PacketBindGift::getInstance();
             m->friendId = 77;
             m->level = 20;
             return m;
         },
         BodyBuilder().i32(77).i32(20).bytes()},
        {"bind info: bare", 21611, [] { return PacketBindInfo::getInstance(); }, {}},
        {"gift codes: bare", 21606, [] { return PacketGiftCode::getInstance(); }, {}},
        {"redeem: the code as typed", 21607,
         [] {
             // The text goes out as a string, not a number, so letters are allowed, unlike the
             // promoter's code above.
             PacketGiftCodeGet::getInstance()->code = "AB12";
             return PacketGiftCodeGet::getInstance();
         },
         BodyBuilder().str("AB12").bytes()},
        {"recharge activity: bare", 23501, [] { return PacketActivityRechargeInfo::getInstance(); }, {}},
        {"wonderful activities: bare", 23502, [] { return PacketActivityWonderfulInfo::getInstance(); }, {}},
        {"announcements: bare", 23504, [] { return PacketAnnouncementInfo::getInstance(); }, {}},
        {"recharge claim: the row", 23505,
         [] {
             PacketActivityRecharge::getInstance()->id = 9;
             return PacketActivityRecharge::getInstance();
         },
         BodyBuilder().i32(9).bytes()},
        {"wonderful claim: the row", 23506,
         [] {
             PacketActivityWonderful::getInstance()->id = 8;
             return PacketActivityWonderful::getInstance();
         },
         BodyBuilder().i32(8).bytes()},
        {"stamina: the step", 21405,
         [] {
             // PacketVipShop serves several ids; the body of this one is the single int set here.
             PacketVipShop::getInstance()->powerArgument = 1;
             return PacketVipShop::getInstance();
         },
         BodyBuilder().i32(1).bytes()},
    });
}

TEST_F(PeripheryBodies, TheBindRequestLogsTheCode) {
    // The recorder is emptied first so that a matching line can only come from the write below.
    engine::LogRecorder::clear();
    PacketBindInvite::getInstance()->code = 42;
    // Writing the request is what logs the line, so the bytes returned here are not needed.
    written(PacketBindInvite::getInstance(), 21608);
    bool logged = false;
    for (const std::string& line : engine::LogRecorder::logLines())
        if (line == "----------- tgCode = 42") logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(PeripheryBodies, InvitationReplies) {
    BodyBuilder list;
    // The list opens with the player's own code and then the number of friends.
    list.i32(5551).i32(2);
    friendEntry(list, "A", 10001, 7, 3);
    friendEntry(list, "B", 10002, 8, 7);  // two gifts beyond the room
    BodyBuilder info1;
    // State 0, three pairs (100001, 2), (10002, 1), (100003, 5), then the promoter's value and two
    // texts.
    info1.i32(0).i32(3).i32(100001).i32(2).i32(10002).i32(1).i32(100003).i32(5).i32(9).str("x").str("y");
    BodyBuilder info2;
    info2.i32(1).i32(1).i32(100009).i32(4).i32(11).str("p").str("q");
    expectReplies({
        {"bind list: code, friends kept reversed, five gifts at most", 41609, list.bytes(),
         [] {
             const auto* m = PacketBindList::getInstance();
             EXPECT_EQ(m->ownCode, 5551);
             ASSERT_EQ(m->friends.size(), 2u);
             // B was sent last and comes first.
             EXPECT_EQ(m->friends[0].name, "B");
             // The stored count is the number kept, 5, not the 7 that were sent.
             EXPECT_EQ(m->friends[0].giftCount, 5);
             // The last gift kept has g = 4, so its level is 10 * (4 + 1) = 50.
             EXPECT_EQ(m->friends[0].gifts[4].level, 50);
             EXPECT_EQ(m->friends[1].name, "A");
             EXPECT_EQ(m->friends[1].headHeroId, 10001);
             EXPECT_EQ(m->friends[1].friendId, 7);
             EXPECT_EQ(m->friends[1].giftCount, 3);
             EXPECT_EQ(m->friends[1].gifts[1].level, 20);
             // For g = 1 the state is 1 % 3 - 1 = 0, and for g = 2 it is 1.
             EXPECT_EQ(m->friends[1].gifts[1].state, 0);
             EXPECT_EQ(m->friends[1].gifts[2].state, 1);
         }},
        {"bind info: state, gifts by index, the promoter", 41611, info1.bytes(),
         [] {
             const auto* m = PacketBindInfo::getInstance();
             EXPECT_EQ(m->bindState, 0);
             ASSERT_EQ(m->goods.size(), 3u);
             EXPECT_EQ(m->goods.at(1).itemId, 10002);
             EXPECT_EQ(m->goods.at(2).count, 5);
             EXPECT_EQ(m->promoterValue, 9);
             EXPECT_EQ(m->promoterText1, "x");
             EXPECT_EQ(m->promoterText2, "y");
         }},
        {"bind info again: a shorter list keeps the higher indices", 41611, info2.bytes(),
         [] {
             const auto* m = PacketBindInfo::getInstance();
             EXPECT_EQ(m->bindState, 1);
             // Only one pair was sent. It overwrites index 0, while 1 and 2 remain from the case
             // before, so this case must follow it. Code that walks goods can therefore meet
             // entries from an older reply.
             ASSERT_EQ(m->goods.size(), 3u);
             EXPECT_EQ(m->goods.at(0).itemId, 100009);
             EXPECT_EQ(m->goods.at(2).itemId, 100003);
             // The promoter's texts are replaced on each read, unlike the higher indices of the
             // goods.
             EXPECT_EQ(m->promoterText2, "q");
         }},
        {"bind: empty", 41608, {}, [] {}},
        {"friend gift: empty", 41610, {}, [] {}},
    });
}

TEST_F(PeripheryBodies, GiftCodeReplies) {
    // The code the request sent, which the redeem reply keeps.
    PacketGiftCodeGet::getInstance()->code = "AB12";
    BodyBuilder codes;
    codes.i32(3);
    // A row is four ints, four strings, a pair count and the pairs. The second int is the order,
    // the third the value, and the fourth sets the negative flag.
    codes.i32(1).i32(71).i32(1).i32(5).str("t1").str("x1").str("p1").str("s1").i32(1).i32(100001).i32(2);
    codes.i32(1).i32(72).i32(0).i32(0).str("t2").str("x2").str("p2").str("s2").i32(10);
    // Ten pairs go into a row that keeps eight. The row for order 73 follows, so it only reads
    // correctly if the two extra pairs are consumed and not left in the stream.
    for (int i = 0; i < 10; ++i) codes.i32(100000 + i).i32(i);
    // The edge row: a negative flag int, two empty strings and no pairs at all.
    codes.i32(1).i32(73).i32(1).i32(-1).str("t3").str("x3").str("").str("").i32(0);
    expectReplies({
        {"gift codes: wire order, eight pairs at most, the frame read to its end", 41606, codes.bytes(),
         [] {
             const auto& c = PacketGiftCode::getInstance()->codes;
             ASSERT_EQ(c.size(), 3u);
             EXPECT_EQ(c[0].order, 71);
             EXPECT_EQ(c[0].value, 1);
             EXPECT_TRUE(c[0].negative) << "any non-zero fourth int sets the flag";
             EXPECT_EQ(c[0].title, "t1");
             EXPECT_EQ(c[0].text, "x1");
             EXPECT_EQ(c[0].picture, "p1");
             EXPECT_EQ(c[0].pictureSheet, "s1");
             EXPECT_EQ(c[0].itemCount, 1);
             EXPECT_EQ(c[0].items[0].itemId, 100001);
             // The count is cut to the eight pairs stored, so it can be used as the limit when
             // walking items.
             EXPECT_EQ(c[1].itemCount, 8);
             EXPECT_EQ(c[1].items[7].itemId, 100007);
             EXPECT_FALSE(c[1].negative);
             // Order 73 in the third place shows that the reader was still aligned after the
             // oversized row.
             EXPECT_EQ(c[2].order, 73);
             EXPECT_TRUE(c[2].negative);
         }},
        {"redeem: three ints after the kept code, the gift id second", 41607, BodyBuilder().i32(0).i32(7).i32(0).bytes(),
         [] {
             const auto* m = PacketGiftCodeGet::getInstance();
             EXPECT_EQ(m->giftId, 7);
             // The reply has no code in it, so this is the text set at the top of the test;
             // reading must not clear it.
             EXPECT_EQ(m->code, "AB12");
         }},
        {"stamina offer: price, kept, amount", 41405, BodyBuilder().i32(10).i32(3).i32(50).bytes(),
         [] {
             const auto* m = PacketVipShop::getInstance();
             EXPECT_EQ(m->powerPrice, 10);
             // The middle int is stored as it came, between the price and the amount.
             EXPECT_EQ(m->kept, 3);
             EXPECT_EQ(m->powerAmount, 50);
         }},
    });
}

TEST_F(PeripheryBodies, ActivityReplies) {
    BodyBuilder recharge;
    recharge.i32(2);
    // A row is state, id, threshold and pair count, then the pairs.
    recharge.i32(0).i32(11).i32(100).i32(2).i32(100001).i32(1).i32(100002).i32(2);
    recharge.i32(1).i32(12).i32(500).i32(6);
    // Six pairs are sent where five are kept, so 200005 is the one that is dropped.
    for (int i = 0; i < 6; ++i) recharge.i32(200000 + i).i32(i + 1);
    BodyBuilder nice;
    nice.i32(3);
    // The letter's character code serves as the id, so each row has its own id and title: "A" is
    // sent with 65.
    for (const char* t : {"A", "B", "C"}) nice.i32(t[0]).str(t).str("sheet.plist").str("pic.png").str("text").i32(1);
    BodyBuilder news;
    news.i32(2).str("n1").str("a").str("one.png").str("n2").str("b").str("two.png");
    expectReplies({
        {"recharge activity: wire order, five pairs at most", 43501, recharge.bytes(),
         [] {
             const auto& a = PacketActivityRechargeInfo::getInstance()->activities;
             ASSERT_EQ(a.size(), 2u);
             // Activities stay in the order sent, whereas the two lists below are turned round.
             EXPECT_EQ(a[0].state, 0);
             EXPECT_EQ(a[0].id, 11);
             EXPECT_EQ(a[0].threshold, 100);
             EXPECT_EQ(a[0].itemCount, 2);
             EXPECT_EQ(a[0].items[1].itemId, 100002);
             EXPECT_EQ(a[1].itemCount, 5);
             EXPECT_EQ(a[1].items[4].itemId, 200004);
         }},
        {"wonderful activities: reversed", 43502, nice.bytes(),
         [] {
             const auto& a = PacketActivityWonderfulInfo::getInstance()->activities;
             ASSERT_EQ(a.size(), 3u);
             // Sent as A, B, C and stored as C, B, A, so the first row on the wire is the last
             // element.
             EXPECT_EQ(a[0].title, "C");
             EXPECT_EQ(a[2].title, "A");
             EXPECT_EQ(a[2].id, 'A');
             EXPECT_EQ(a[2].pictureSheet, "sheet.plist");
             EXPECT_EQ(a[2].picture, "pic.png");
             EXPECT_EQ(a[2].state, 1);
         }},
        {"announcements: reversed", 43504, news.bytes(),
         [] {
             const auto& a = PacketAnnouncementInfo::getInstance()->announcements;
             ASSERT_EQ(a.size(), 2u);
             // Each row is title, text and picture. The second row sent comes first here, and the
             // first row's picture is found at index 1.
             EXPECT_EQ(a[0].title, "n2");
             EXPECT_EQ(a[1].picture, "one.png");
         }},
        {"recharge claim: empty", 43505, {}, [] {}},
        {"wonderful claim: empty", 43506, {}, [] {}},
    });
}

// 21404 and 41404 belong to PacketVipShop too but are not in this list. An id may stand in only
// one file's list, so check the others before adding one here.
const idtables::IdTable kIds{
    "21402, 21403, 21405, 21606 to 21611, 23501, 23502, 23504 to 23506, 41402, 41403, 41405, "
    "41606 to 41611, 43501, 43502, 43504 to 43506"};

}  // namespace
