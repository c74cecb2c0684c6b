// Chat, friends and mail on the demo account, read back through the client's own reader: roads of
// requests in order (bytes in -> reply ids and the fields the chat and mail panels show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Chat/ChatMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;
using demotest::S_Step;

// A request body of ints and texts in order, as the client's writer lays them out.
Bytes said(std::initializer_list<int32_t> head, std::initializer_list<const char*> texts) {
    // Numbers are written first and texts after them, so this fits only requests laid out that
    // way. For example, said({80001}, {"演示玩家", "大家好"}) writes one 32-bit number and then two
    // texts.
    demo::BodyWriter b;
    for (int32_t v : head) b.i32(v);
    for (const char* t : texts) b.str(t);
    return b.bytes();
}

// A map holds a key at most once, so the count is 1 for a listed player and 0 otherwise. Checking
// this before at() avoids the exception at() throws for a missing id.
bool listed(const std::map<int32_t, S_FriendInfo>& players, int32_t id) { return players.count(id) == 1; }

class DemoSocial : public demotest::DemoStepTest {};

TEST_F(DemoSocial, LinesComeBackInTheirChannelAndAFriendAnswers) {
    // The packet is one shared instance that gathers private lines over several frames. Emptied
    // here, it can reach the two lines expected below only through this road's own frames.
    PacketChatPrivate::getInstance()->lines.clear();
    const S_Step road[] = {
        {"a world line", 20050, said({80001}, {"演示玩家", "大家好"}), {40050}, [] {
             // The emptiness check has to come before back(), which is undefined on an empty list.
             // A failed ASSERT leaves only this lambda, and the walk goes on to the next step.
             const auto& lines = PacketChatWorld::getInstance()->lines;
             ASSERT_FALSE(lines.empty());
             EXPECT_EQ(lines.back().senderName, "演示玩家");
             EXPECT_EQ(lines.back().text, "大家好");
         }},
        {"an empty line is refused", 20050, said({80001}, {"演示玩家", ""}), {49991}, nullptr},
        {"a country line names the country", 20051, said({2, 80001}, {"演示玩家", "为国而战"}), {40051}, [] {
             // The country is the first number of the request, ahead of the player's id, and has
             // to come back unchanged.
             EXPECT_EQ(PacketChatCountrie::getInstance()->lines.back().countryId, 2);
         }},
        {"no alliance, no alliance line", 20052, said({0, 80001}, {"演示玩家", "盟友们好"}), {49991}, nullptr},
        {"a private line to a friend, and the friend's answer", 20053, said({90011, 80001}, {"赵云", "演示玩家", "在吗"}),
         {40053, 40053}, [] {
             // One request brings two 40053 frames, and both lines stay in the list: the player's
             // own is second to last, the friend's answer last.
             const auto& lines = PacketChatPrivate::getInstance()->lines;
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines[lines.size() - 2].receiverName, "赵云");
             EXPECT_EQ(lines.back().senderName, "赵云");
             // The wording of the answer is left open; it only must not be empty.
             EXPECT_FALSE(lines.back().text.empty());
         }},
        {"to a player online who is no friend: no answer", 20053, said({90013, 80001}, {"黄忠", "演示玩家", "你好"}),
         {40053}, nullptr},
        {"to no one known: refused", 20053, said({12345, 80001}, {"无名", "演示玩家", "你好"}), {49991}, nullptr},
    };
    walk(road);
}

// The friend count goes from 2 to 3 and back to 2. The refused requests in between must not change
// it, or the totals checked after them would be off.
TEST_F(DemoSocial, AFriendAddedIsListedAndARemovedOneIsGone) {
    const S_Step road[] = {
        {"two friends", 22801, ints({1, 10}), {42801}, [] {
             const auto& friends = PacketFriendList::getInstance()->friends;
             EXPECT_EQ(PacketFriendList::getInstance()->total, 2);
             // Friends are keyed by player id, so the check that 90011 is present guards the
             // lookup of the name below.
             ASSERT_TRUE(listed(friends, 90011));
             EXPECT_EQ(friends.at(90011).name, "赵云");
             EXPECT_GT(friends.at(90012).lastSeen, 0);
         }},
        {"four players online", 22805, ints({1, 10}), {42805}, [] {
             const auto& online = PacketOnlineList::getInstance()->online;
             // Being online does not depend on being a friend: 90014 is listed here before the
             // next step adds him.
             EXPECT_EQ(online.size(), 4u);
             EXPECT_EQ(online.at(90014).name, "诸葛亮");
         }},
        {"诸葛亮 added", 22802, ints({90014}), {42802}, nullptr},
        {"not twice", 22802, ints({90014}), {49991}, nullptr},
        {"nor the player himself", 22802, ints({80001}), {49991}, nullptr},
        {"the list names him", 22801, ints({1, 10}), {42801}, [] {
             // Two friends and the one added make 3. The refused second request for 90014 and the
             // one for the player's own id add nothing.
             EXPECT_EQ(PacketFriendList::getInstance()->total, 3);
             EXPECT_TRUE(listed(PacketFriendList::getInstance()->friends, 90014));
         }},
        {"马超 removed", 22803, ints({90012}), {42803}, nullptr},
        {"no friend to remove twice", 22803, ints({90012}), {49991}, nullptr},
        {"the list without him", 22801, ints({1, 10}), {42801}, [] {
             // The total is a field apart from the map of friends, so both are checked: the id is
             // gone and the count is down from 3 to 2.
             EXPECT_FALSE(listed(PacketFriendList::getInstance()->friends, 90012));
             EXPECT_EQ(PacketFriendList::getInstance()->total, 2);
         }},
    };
    walk(road);
}

TEST_F(DemoSocial, AttachmentsAreTakenOnceAndASentMailIsAnswered) {
    // Taken from the first answer so that the later count is compared with the box as it was,
    // without fixing how many mails the account starts with.
    int32_t mails = 0;
    const S_Step road[] = {
        {"the box", 21306, ints({0}), {41307}, [&] { mails = PacketEmailCount::getInstance()->count; }},
        {"the welcome mail's attachment into the bag", 21307, ints({1}), {41309, 40602}, [] {
             // An accepted take carries a result below 1 here. The item itself is reported by the
             // 40602 frame behind it.
             EXPECT_LT(PacketEmailItems::getInstance()->result, 1);
         }},
        {"taken once", 21307, ints({1}), {49991}, nullptr},
        {"a mail without attachments has none to take", 21307, ints({2}), {49991}, nullptr},
        {"a mail to a friend", 21304, said({90011}, {"出征", "明日出征"}), {41304}, nullptr},
        {"a mail to a stranger is refused", 21304, said({12345}, {"出征", "明日出征"}), {49991}, nullptr},
        {"the friend's answer waits unread", 21306, ints({0}), {41307}, [&] {
             // Exactly one more than at the start: the mail to the friend brings an answer, while
             // the refused one to the stranger adds nothing.
             EXPECT_EQ(PacketEmailCount::getInstance()->count, mails + 1);
         }},
        {"the private list shows it", 21301, ints({3, 0, 10}), {41301}, [] {
             const auto& list = PacketEmailList::getInstance()->mails;
             // Guards the back() calls below, which need at least one mail.
             ASSERT_FALSE(list.empty());
             // The answer's title is the sent title 出征 with 回复： in front, and it is expected at
             // the end of the list.
             EXPECT_EQ(list.back().title, "回复：出征");
             EXPECT_EQ(list.back().senderName, "赵云");
             EXPECT_EQ(list.back().read, 0);
         }},
    };
    walk(road);
}

}  // namespace
