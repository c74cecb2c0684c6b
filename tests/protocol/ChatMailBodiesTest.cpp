// The chat, friend, announcement, mail and alliance-mail bodies byte for byte: every request written
// through the frame writer, every reply parsed from a real frame.
#include "BodyTables.h"

#include <functional>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Chat/ChatMessages.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using namespace bodytables;

// Tests for the chat, friend and mail bodies. World and private lines and the announcements pile
// up in shared message instances, so each test has to start with them emptied.
class ChatMailBodies : public BodyTableTest {
protected:
    void SetUp() override {
        BodyTableTest::SetUp();
        // These three are cleared by hand because parsing adds to what they hold. The friend and
        // mail lists need no such step: their replies replace the old content, even when the new
        // list is empty.
        PacketChatWorld::getInstance()->lines.clear();
        PacketChatPrivate::getInstance()->lines.clear();
        PacketAnnouncement::getInstance()->announcements.clear();
    }
};

TEST_F(ChatMailBodies, ChatAndFriendRequests) {
    expectRequests({
        {"world: sender id, name, text", 20050,
         [] {
             auto* m = PacketChatWorld::getInstance();
             m->senderId = 7;
             m->senderName = "我";
             m->text = "hi";
             return m;
         },
         BodyBuilder().i32(7).str("我").str("hi").bytes()},
        {"country: country first", 20051,
         [] {
             // Country and alliance chat use the world body with one id put in front; sender id,
             // name and text follow unchanged.
             auto* m = PacketChatCountrie::getInstance();
             m->countryId = 2;
             m->senderId = 7;
             m->senderName = "我";
             m->text = "hi";
             return m;
         },
         BodyBuilder().i32(2).i32(7).str("我").str("hi").bytes()},
        {"alliance: alliance first", 20052,
         [] {
             auto* m = PacketChatAlliance::getInstance();
             m->allianceId = 9;
             m->senderId = 7;
             m->senderName = "我";
             m->text = "hi";
             return m;
         },
         BodyBuilder().i32(9).i32(7).str("我").str("hi").bytes()},
        {"private: receiver id, sender id, receiver name, sender name, text", 20053,
         [] {
             // Both ids come before both names, receiver ahead of sender each time. The two sides
             // have different values here, so a swap would change the bytes.
             auto* m = PacketChatPrivate::getInstance();
             m->receiverId = 12;
             m->senderId = 7;
             m->receiverName = "X";
             m->senderName = "我";
             m->text = "hi";
             return m;
         },
         BodyBuilder().i32(12).i32(7).str("X").str("我").str("hi").bytes()},
        {"friend list: page, size", 22801,
         [] {
             auto* m = PacketFriendList::getInstance();
             m->page = 1;
             m->pageSize = 15;
             return m;
         },
         BodyBuilder().i32(1).i32(15).bytes()},
        {"online list: page, size", 22805,
         [] {
             auto* m = PacketOnlineList::getInstance();
             m->page = 1;
             m->pageSize = 15;
             return m;
         },
         BodyBuilder().i32(1).i32(15).bytes()},
        {"add friend", 22802,
         [] {
             PacketFriendAdd::getInstance()->playerId = 44;
             return PacketFriendAdd::getInstance();
         },
         BodyBuilder().i32(44).bytes()},
        {"remove friend", 22803,
         [] {
             // createFresh hands over an object that the caller has to own. The static pointer
             // keeps it alive after the callback returns, since the body is written from the
             // returned raw pointer later; a local owner would have deleted it by then.
             auto* m = PacketFriendRemove::createFresh();
             m->playerId = 45;
             static std::unique_ptr<PacketFriendRemove> keep;
             // If the callback runs again, reset frees the previous message and holds the new one.
             keep.reset(m);
             return m;
         },
         BodyBuilder().i32(45).bytes()},
    });
}

TEST_F(ChatMailBodies, ChatAnnouncementAndFriendReplies) {
    // The header says 8 in total and 3 in this reply. Each block is id, name, second text, level,
    // number and last seen. Id 9 comes twice on purpose, with the name changed the second time.
    BodyBuilder friends;
    friends.i32(8).i32(3);
    friends.i32(9).str("甲").str("二").i32(10).i32(11).i32(-1);
    friends.i32(4).str("乙").str("").i32(1).i32(2).i32(3600);
    friends.i32(9).str("甲2").str("").i32(12).i32(13).i32(0);
    // The rows build on each other and must stay in this order: the second world body expects the
    // line left by the first, and the second announcement expects the first one's text.
    expectReplies({
        {"world: one line appended per body", 40050, BodyBuilder().i32(5).str("甲").str("%s%n").bytes(),
         [] {
             const auto& lines = PacketChatWorld::getInstance()->lines;
             // ASSERT leaves just this callback when it fails, which keeps the lines below from
             // indexing an empty vector.
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0].senderId, 5);
             EXPECT_EQ(lines[0].senderName, "甲");
             // Percent signs have to come through untouched, so the text must not be used as a
             // format string on its way in.
             EXPECT_EQ(lines[0].text, "%s%n");
             EXPECT_EQ(lines[0].channel, 0);  // the handler fills channel, tag and the rest
             EXPECT_EQ(lines[0].countryId, 0);
             EXPECT_EQ(lines[0].channelName, "");
         }},
        {"a second world body appends", 40050, BodyBuilder().i32(6).str("乙").str("b").bytes(),
         [] { EXPECT_EQ(PacketChatWorld::getInstance()->lines.size(), 2u); }},
        {"private: five fields", 40053, BodyBuilder().i32(7).i32(12).str("我").str("X").str("hi").bytes(),
         [] {
             // The reply has the same field order as the private request, but now 7 is the
             // receiver and 12 the sender. The names are turned round with the ids.
             const S_ChatContent& l = PacketChatPrivate::getInstance()->lines.back();
             EXPECT_EQ(l.receiverId, 7);
             EXPECT_EQ(l.senderId, 12);
             EXPECT_EQ(l.receiverName, "我");
             EXPECT_EQ(l.senderName, "X");
             EXPECT_EQ(l.text, "hi");
         }},
        {"announcement", 40054, BodyBuilder().i32(2).str("一").bytes(),
         [] { EXPECT_EQ(PacketAnnouncement::getInstance()->announcements.at(2), "一"); }},
        {"announcement with the same id keeps the first text", 40054, BodyBuilder().i32(2).str("二").bytes(),
         [] {
             auto* m = PacketAnnouncement::getInstance();
             // The map keeps the first text for id 2, while lastText takes the newest one even if
             // the map refused it. Code that wants the text just received has to read lastText.
             EXPECT_EQ(m->announcements.size(), 1u);
             EXPECT_EQ(m->announcements.at(2), "一");
             EXPECT_EQ(m->lastText, "二");
         }},
        {"friend list: total, n, blocks keyed by id, later replaces", 42801, friends.bytes(),
         [] {
             auto* m = PacketFriendList::getInstance();
             // The total is taken from the header and is not derived from the map: 8 in total,
             // three blocks sent, two friends kept.
             EXPECT_EQ(m->total, 8);
             ASSERT_EQ(m->friends.size(), 2u);
             // The second block with id 9 replaces the first, so the changed name is the one
             // found. Announcements treat a repeated id the other way round.
             EXPECT_EQ(m->friends.at(9).name, "甲2");
             EXPECT_EQ(m->friends.at(4).secondText, "");
             // The values 1, 2 and 3600 all differ, which pins down the order of the last three
             // ints of a block.
             EXPECT_EQ(m->friends.at(4).level, 1);
             EXPECT_EQ(m->friends.at(4).number, 2);
             EXPECT_EQ(m->friends.at(4).lastSeen, 3600);
         }},
        {"friend list with n 0 empties the map, keeps the total", 42801, BodyBuilder().i32(8).i32(0).bytes(),
         [] {
             EXPECT_TRUE(PacketFriendList::getInstance()->friends.empty());
             // An empty page leaves no friends but still sets the total, so an empty map does not
             // mean that the total is 0.
             EXPECT_EQ(PacketFriendList::getInstance()->total, 8);
         }},
        {"add friend: five fields read and dropped", 42802, BodyBuilder().i32(1).str("x").i32(2).i32(3).i32(4).bytes(),
         [] {}},
        {"remove friend: empty", 42803, {}, [] {}},
    });
}

TEST_F(ChatMailBodies, MailRequests) {
    expectRequests({
        {"list: type, start, count", 21301,
         [] {
             // Start and count are both 10 in this row, so the type of 3 is the value whose place
             // the bytes pin down.
             auto* m = PacketEmailList::getInstance();
             m->requestType = 3;
             m->requestStart = 10;
             m->requestCount = 10;
             return m;
         },
         BodyBuilder().i32(3).i32(10).i32(10).bytes()},
        {"details: id", 21302,
         [] {
             PacketEmailDetails::getInstance()->requestId = 21;
             return PacketEmailDetails::getInstance();
         },
         BodyBuilder().i32(21).bytes()},
        {"delete: id", 21303,
         [] {
             // The static owner is set up on the first call and kept, so a later call would reuse
             // the same message and merely set its id again. The friend removal above makes a new
             // message each time instead.
             static std::unique_ptr<PacketDelEMail> keep(PacketDelEMail::createFresh());
             keep->mailId = 22;
             return keep.get();
         },
         BodyBuilder().i32(22).bytes()},
        {"send: receiver, title, content", 21304,
         [] {
             auto* m = PacketSendEmail::getInstance();
             m->receiverId = 9;
             // A title of a single blank is sent as it is, neither trimmed nor turned into an
             // empty text.
             m->title = " ";
             m->content = "内容";
             return m;
         },
         BodyBuilder().i32(9).str(" ").str("内容").bytes()},
        {"replay: kind first, record second", 21305,
         [] {
             auto* m = PacketWarEamil::getInstance();
             m->replayKind = 0;
             m->recordId = 77;
             return m;
         },
         BodyBuilder().i32(0).i32(77).bytes()},
        {"count: the int", 21306,
         [] {
             // This int belongs to the request alone. The reply has its own count and unread
             // fields, and the reply test checks that it leaves this one as it was.
             PacketEmailCount::getInstance()->requestValue = 5;
             return PacketEmailCount::getInstance();
         },
         BodyBuilder().i32(5).bytes()},
        {"claim: claim id", 21307,
         [] {
             PacketEmailItems::getInstance()->claimId = 555;
             return PacketEmailItems::getInstance();
         },
         BodyBuilder().i32(555).bytes()},
        {"alliance mail: title, content", 21720,
         [] {
             // Unlike ordinary mail, this body carries no receiver, just the two texts.
             auto* m = PacketLeagueEmail::getInstance();
             m->title = "盟";
             m->content = "集合";
             return m;
         },
         BodyBuilder().str("盟").str("集合").bytes()},
    });
}

TEST_F(ChatMailBodies, MailReplies) {
    BodyBuilder list;
    // Type 3, 23 mails in total, starting at 10, 2 entries in this reply.
    list.i32(3).i32(23).i32(10).i32(2);
    // An entry is id, type, time, read mark, sender id, sender name, title and a last int. The
    // second entry has empty texts, so the reader also has to get past texts of length 0.
    list.i32(101).i32(3).i32(1700000000).i32(0).i32(51).str("甲").str("标题").i32(-4);
    list.i32(102).i32(2).i32(1700000001).i32(1).i32(0).str("").str("").i32(0);
    BodyBuilder details;
    details.i32(21).str("甲").i32(1700000000).str("t").str("c").i32(555).i32(2);
    // Two attachments of three ints each: (1, 200001, 3) and (2, 77, 0). The item id is the middle
    // one.
    details.i32(1).i32(200001).i32(3).i32(2).i32(77).i32(0);
    // Both values are set before the parse and checked after it. A reader that reset the whole
    // details record first would turn them back to their defaults and fail the row.
    PacketEmailDetails::getInstance()->details.type = 2;  // fields the reply does not carry keep their value
    PacketEmailDetails::getInstance()->details.read = 1;
    // The value differs from the 5 used in the request test, so the check below cannot pass on a
    // leftover.
    PacketEmailCount::getInstance()->requestValue = 6;
    expectReplies({
        {"list: type, total, start, n, eight-field entries", 41301, list.bytes(),
         [] {
             auto* m = PacketEmailList::getInstance();
             EXPECT_EQ(m->listType, 3);
             EXPECT_EQ(m->total, 23);
             EXPECT_EQ(m->start, 10);
             EXPECT_EQ(m->count, 2);
             ASSERT_EQ(m->mails.size(), 2u);
             const S_EmailDetails& d = m->mails[0];
             EXPECT_EQ(d.id, 101);
             EXPECT_EQ(d.type, 3);
             EXPECT_EQ(d.time, 1700000000);
             EXPECT_EQ(d.read, 0);
             EXPECT_EQ(d.senderId, 51);
             EXPECT_EQ(d.senderName, "甲");
             EXPECT_EQ(d.title, "标题");
             // The list has no content field, so a listed mail has an empty content; the text
             // comes with the details reply.
             EXPECT_EQ(d.content, "");
             // The last int is signed: -4 must not come back as a large positive number.
             EXPECT_EQ(d.extra, -4);
         }},
        {"list with n 0 keeps the header", 41301, BodyBuilder().i32(1).i32(0).i32(0).i32(0).bytes(),
         [] {
             // The row before left two mails in the vector, so this also shows that a reply
             // without entries removes the old ones.
             EXPECT_TRUE(PacketEmailList::getInstance()->mails.empty());
             EXPECT_EQ(PacketEmailList::getInstance()->listType, 1);
         }},
        {"details: id, name, time, title, content, claim id, n, attachments", 41302, details.bytes(),
         [] {
             auto* m = PacketEmailDetails::getInstance();
             EXPECT_EQ(m->details.id, 21);
             EXPECT_EQ(m->details.senderName, "甲");
             EXPECT_EQ(m->details.time, 1700000000);
             EXPECT_EQ(m->details.title, "t");
             EXPECT_EQ(m->details.content, "c");
             EXPECT_EQ(m->details.type, 2);
             EXPECT_EQ(m->details.read, 1);
             EXPECT_EQ(m->claimId, 555);
             EXPECT_EQ(m->count, 2);
             // The vector's size is asserted before the elements are read, because count is a
             // separate field and would not prove that the entries exist.
             ASSERT_EQ(m->attachments.size(), 2u);
             EXPECT_EQ(m->attachments[0].kept, 1);
             EXPECT_EQ(m->attachments[0].itemId, 200001);
             EXPECT_EQ(m->attachments[0].count, 3);
             EXPECT_EQ(m->attachments[1].itemId, 77);
         }},
        {"delete: the id", 41303, BodyBuilder().i32(22).bytes(), [] {}},
        {"send: empty", 41304, {}, [] {}},
        {"new mail: empty", 41306, {}, [] {}},
        {"count: count, unread; the request's int stays", 41307, BodyBuilder().i32(30).i32(2).bytes(),
         [] {
             auto* m = PacketEmailCount::getInstance();
             EXPECT_EQ(m->count, 30);
             EXPECT_EQ(m->unread, 2);
             EXPECT_EQ(m->requestValue, 6);
         }},
        {"unread", 41308, BodyBuilder().i32(4).bytes(), [] { EXPECT_EQ(PacketUnreadEmail::getInstance()->unread, 4); }},
        {"claim result", 41309, BodyBuilder().i32(1).bytes(), [] { EXPECT_EQ(PacketEmailItems::getInstance()->result, 1); }},
        {"alliance mail: empty", 41721, {}, [] {}},
    });
}

TEST_F(ChatMailBodies, CountsTheBodyCannotHoldAreRefused) {
    // The refused list reaches a message that already holds one mail, not a fresh one.
    PacketEmailList::getInstance()->mails.assign(1, S_EmailDetails{});
    // The false at the end makes these rows expect a refusal. Each count asks for more than its
    // body has: 1000000000 mails with no entry following, 50 attachments with a single int, and 3
    // friends with a single int.
    expectReplies({{"list", 41301, BodyBuilder().i32(0).i32(5).i32(0).i32(1000000000).bytes(), [] {}},
                   {"details", 41302, BodyBuilder().i32(1).str("").i32(0).str("").str("").i32(0).i32(50).i32(1).bytes(),
                    [] {}},
                   {"friends", 42801, BodyBuilder().i32(1).i32(3).i32(1).bytes(), [] {}}},
                  false);
}

// The two literals join into one text, so the comma and blank that end the first one are needed to
// separate the ids. The list also names ids without a row above, such as 40051 and 42805.
const idtables::IdTable kIds{
    "20050 to 20053, 21301 to 21307, 21720, 22801 to 22803, 22805, 40050 to 40054, "
    "41301 to 41304, 41306 to 41309, 41721, 42801 to 42803, 42805"};

}  // namespace
