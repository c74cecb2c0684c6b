// Chat lines, friend lists and announcements as the game server pushes them: what the chat store
// keeps, how lines are numbered and trimmed, and how announcements are shown by device.
#include <cmath>

#include "ChatMailFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformServices.h"
#include "Platform/TextView.h"
#include "Protocol/Chat/ChatMessages.h"
#include "System/Chat/Announcements.h"
#include "System/Player/User.h"
#include "support/PlayerView.h"

namespace chatmailtest {
namespace {

// Pushes server messages, or stores lines directly, and checks what the Chat singleton holds
// afterwards, with no chat panel open. A pushed line passes through a shared packet object into
// Chat, which takes the next tag from its counter and files the line in the world list and, for
// the other channels, in that channel's list too. The packet objects must be empty once handled,
// so several tests look at both ends. The announcement tests follow their messages on to the
// screen, where a game setting and the device type decide how they are shown.
class ChatModelTest : public ChatMailTest {};

// One pushed line with the state expected after it. The three counts are running totals, because
// the cases share one store and run in order.
struct LineCase {
    const char* name;
    uint16_t id;
    BodyBuilder body;
    int channel;
    const char* channelName;
    int32_t countryId, allianceId, receiverId;
    const char* receiverName;
    size_t countryCount, allianceCount, privateCount;
};

TEST_F(ChatModelTest, EachChannelNumbersItsLinesAndFillsTheFieldsTheServerLeftOut) {
    // The player's own alliance 31 and country 2 differ from the 44 and 5 sent below, so a
    // filled-in value can be told from one the server supplied.
    Player::getInstance()->allianceId = 31;
    const LineCase cases[] = {
        {"world", 40050, BodyBuilder().i32(12).str("甲").str("hi"), 1, "世界", 2, 31, 0, "", 0, 0, 0},
        {"country: the line's country", 40051, BodyBuilder().i32(5).i32(12).str("甲").str("hi"), 2, "国家", 5, 31, 0,
         "", 1, 0, 0},
        {"alliance: the line's alliance", 40052, BodyBuilder().i32(44).i32(12).str("甲").str("hi"), 3, "联盟", 2, 44,
         0, "", 1, 1, 0},
        {"private: receiver fields only here", 40053, BodyBuilder().i32(kOwnId).i32(12).str(kOwnName).str("甲").str("hi"),
         4, "私聊", 2, 31, kOwnId, kOwnName.c_str(), 1, 1, 1},
    };
    int32_t tag = 0;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        deliver([&] { pushGame(c.id, c.body); });
        Chat* chat = Chat::getInstance();
        const Chat* line = chat->getLostChat();
        ASSERT_NE(line, nullptr);
        // With one line per delivery, the tag equals the number of lines so far. The world list
        // has that same size, since lines of all four channels go into it.
        EXPECT_EQ(line->tag, ++tag);
        EXPECT_EQ(chat->counter, tag);
        EXPECT_EQ(line->channel, c.channel);
        EXPECT_EQ(line->channelName, c.channelName);
        EXPECT_EQ(line->countryId, c.countryId);
        EXPECT_EQ(line->allianceId, c.allianceId);
        EXPECT_EQ(line->receiverId, c.receiverId);
        EXPECT_EQ(line->receiverName, c.receiverName);
        EXPECT_EQ(line->senderId, 12);
        EXPECT_EQ(line->senderName, "甲");
        EXPECT_EQ(line->text, "hi");
        EXPECT_EQ(line->tickerMark, 0);
        EXPECT_EQ(chat->getChatFromWorld().size(), static_cast<size_t>(tag));
        EXPECT_EQ(chat->getChatFromCountrie().size(), c.countryCount);
        EXPECT_EQ(chat->getChatFromAllance().size(), c.allianceCount);
        EXPECT_EQ(chat->getChatFromPrivate().size(), c.privateCount);
    }
    // The private line sits in both lists under one tag.
    EXPECT_EQ(Chat::getInstance()->getChatFromPrivate().back().tag, 4);
    EXPECT_EQ(Chat::getInstance()->getChatWithTag(4)->channel, 4);

    // Three lines in one batch get the next three tags, and the shared message keeps none of them.
    deliver([&] {
        for (const char* t : {"a", "b", "c"}) pushGame(40050, BodyBuilder().i32(13).str("乙").str(t));
    });
    // The list is copied, so the iterators below stay within one container.
    const std::list<Chat> world = Chat::getInstance()->getChatFromWorld();
    ASSERT_EQ(world.size(), 7u);
    auto it = std::prev(world.end(), 3);
    for (int32_t expected = 5; expected <= 7; ++expected, ++it) EXPECT_EQ(it->tag, expected);
    EXPECT_EQ(std::prev(world.end())->text, "c");
    // The packet objects are shared, so lines left in them would still be there when the next
    // batch arrives.
    EXPECT_TRUE(PacketChatWorld::getInstance()->lines.empty());
    EXPECT_TRUE(PacketChatPrivate::getInstance()->lines.empty());
}

TEST_F(ChatModelTest, ListsDropTheOldestFiftyOneWhenTheyReachOneHundredFifty) {
    Chat* chat = Chat::getInstance();
    for (int32_t tag = 1; tag <= 149; ++tag) {
        Chat line;
        line.tag = tag;
        line.channel = 2;
        chat->setChatWorld(line);
        chat->setChatCountrie(line);
    }
    EXPECT_EQ(chat->getChatFromWorld().size(), 149u);
    EXPECT_EQ(chat->getChatFromCountrie().size(), 149u);
    Chat line;
    line.tag = 150;
    chat->setChatWorld(line);
    chat->setChatCountrie(line);
    EXPECT_EQ(chat->getChatFromWorld().size(), 99u);
    EXPECT_EQ(chat->getChatFromCountrie().size(), 99u);
    EXPECT_EQ(chat->getChatFromWorld().front().tag, 52);
    EXPECT_EQ(chat->getChatWithTag(51), nullptr);
    ASSERT_NE(chat->getChatWithTag(52), nullptr);
}

TEST_F(ChatModelTest, ClearingKeepsTheCounterAndThePlayerMaps) {
    Chat* chat = Chat::getInstance();
    EXPECT_EQ(chat->getLostChat(), nullptr);
    deliver([&] {
        pushGame(40050, BodyBuilder().i32(3).str("甲").str("one"));
        pushGame(42801, BodyBuilder().i32(1).i32(1).i32(9).str("友").str("x").i32(3).i32(4).i32(0));
    });
    // A value other than 1 makes the reset by clearChat visible.
    chat->rememberedChannel = 3;
    chat->clearChat();
    EXPECT_EQ(chat->getLostChat(), nullptr);
    EXPECT_EQ(chat->rememberedChannel, 1);
    // The counter is not wound back, so the next line gets tag 2 and no tag is used twice.
    EXPECT_EQ(chat->counter, 1);
    EXPECT_EQ(chat->friends.size(), 1u);
    deliver([&] { pushGame(40050, BodyBuilder().i32(3).str("甲").str("two")); });
    ASSERT_NE(chat->getLostChat(), nullptr);
    EXPECT_EQ(chat->getLostChat()->tag, 2);

    // A friend list with no entries empties the map and keeps its total.
    deliver([&] { pushGame(42801, BodyBuilder().i32(6).i32(0)); });
    // The reply's first number is the total and the second the count of entries sent, which is why
    // 6 can stand beside an empty map.
    EXPECT_TRUE(chat->friends.empty());
    EXPECT_EQ(chat->friendTotal, 6);
}

TEST_F(ChatModelTest, PlayerMapsHoldCopiesThatOutliveTheNextReply) {
    deliver([&] {
        pushGame(42805, BodyBuilder().i32(2).i32(2).i32(9).str("丙").str("城").i32(3).i32(4).i32(0).i32(5).str("丁").str("")
                            .i32(8).i32(1).i32(-1));
    });
    Chat* chat = Chat::getInstance();
    ASSERT_EQ(chat->online.size(), 2u);
    EXPECT_EQ(chat->online.at(5).name, "丁");
    EXPECT_EQ(chat->online.at(9).secondText, "城");
    EXPECT_EQ(chat->onlineTotal, 2);
    // A later block with the same id replaces the earlier one; the copy in the store stays as it was
    // until the store's own reply handler runs again.
    PacketOnlineList::getInstance()->online.clear();
    // Emptying the packet object proves that the store does not refer to entries inside it.
    PacketOnlineList::getInstance()->entries.clear();
    EXPECT_EQ(chat->online.at(9).level, 3);
    deliver([&] {
        pushGame(42805, BodyBuilder().i32(1).i32(2).i32(9).str("丙").str("a").i32(3).i32(4).i32(0).i32(9).str("丙2").str("b")
                            .i32(4).i32(4).i32(0));
    });
    // Both entries have id 9 and end up as one. Player 5 from the first reply is gone as well,
    // because a reply replaces the whole map.
    ASSERT_EQ(chat->online.size(), 1u);
    EXPECT_EQ(chat->online.at(9).name, "丙2");
}

TEST_F(ChatModelTest, BadLinesAreKeptAsSentAndBigBatchesAreTrimmed) {
    const std::string format = "%s%n%x";
    const std::string longText(2000, 'w');
    deliver([&] {
        pushGame(40050, BodyBuilder().i32(3).str(format).str(format));
        pushGame(40050, BodyBuilder().i32(3).str("甲").str(longText));
    });
    Chat* chat = Chat::getInstance();
    ASSERT_EQ(chat->getChatFromWorld().size(), 2u);
    EXPECT_EQ(chat->getChatFromWorld().front().text, format);
    EXPECT_EQ(chat->getChatFromWorld().front().senderName, format);
    // The text of 2000 bytes is stored uncut.
    EXPECT_EQ(chat->getLostChat()->text, longText);

    deliver([&] {
        for (int i = 0; i < 498; ++i) pushGame(40050, BodyBuilder().i32(3).str("甲").str(std::to_string(i)));
    });
    // 500 lines: trimmed at 150, 201, ..., 456 lines, leaving 99 + 44.
    EXPECT_EQ(chat->getChatFromWorld().size(), 143u);
    EXPECT_EQ(chat->getLostChat()->tag, 500);
    // Each trim leaves 99 lines, so another follows after 51 more. The seven trims from 150 to 456
    // remove 7 * 51 = 357 lines, which leaves 500 - 357 = 143 and makes 358 the oldest tag.
    EXPECT_EQ(chat->getChatFromWorld().front().tag, 358);
    EXPECT_TRUE(PacketChatWorld::getInstance()->lines.empty());

    // A count the body cannot hold drops the friend list reply; the map stays.
    deliver([&] { pushGame(42801, BodyBuilder().i32(1).i32(1).i32(9).str("友").str("").i32(1).i32(1).i32(0)); });
    // A million entries are announced, but just one id follows. The friend that remains comes from
    // the reply before.
    deliver([&] { pushGame(42801, BodyBuilder().i32(1).i32(1000000).i32(9)); });
    EXPECT_EQ(chat->friends.size(), 1u);
}

// Within this unnamed namespace the function hides the fixture's one of the same name, because the
// inner scope is searched first. Nodes that carry the tip tag without being LabelEffects are left
// out.
std::vector<LabelEffects*> tipsUnder(engine::Node* node) {
    std::vector<LabelEffects*> out;
    for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
        if (auto* l = dynamic_cast<LabelEffects*>(n)) out.push_back(l);
    return out;
}

class AnnouncementTest : public ChatModelTest {
protected:
    // The device type is static and would carry over into the next test of the same process.
    void TearDown() override {
        PlatformServices::setDeviceType(0);
        ChatModelTest::TearDown();
    }
    // The switch is the third argument and has to be set before the delivery, during which the
    // announcements are handled. The ids arrive as 3, 1, 1, 2 in one batch: out of order and with
    // one repeat.
    void announce(bool on) {
        User::getInstance()->setGameSet(true, true, on, false, 80, 80, false);
        deliver([&] {
            pushGame(40054, BodyBuilder().i32(3).str("三"));
            pushGame(40054, BodyBuilder().i32(1).str("一"));
            pushGame(40054, BodyBuilder().i32(1).str("重复"));
            pushGame(40054, BodyBuilder().i32(2).str("%s二"));
        });
    }
};

TEST_F(AnnouncementTest, SettingOffShowsNothingAndEmptiesTheMap) {
    // Type 8 would show tips if the setting were on, so their absence is down to the setting.
    PlatformServices::setDeviceType(8);
    const size_t queued = announcementMarquee()->queue().size();
    announce(false);
    EXPECT_TRUE(tipsUnder(sceneLayer).empty());
    EXPECT_EQ(announcementMarquee()->queue().size(), queued);
    EXPECT_TRUE(PacketAnnouncement::getInstance()->announcements.empty());
}

TEST_F(AnnouncementTest, SmallDevicesShowOrangeTipsHalfASecondApartInIdOrder) {
    PlatformServices::setDeviceType(8);
    announce(true);
    std::vector<LabelEffects*> tips = tipsUnder(sceneLayer);
    ASSERT_EQ(tips.size(), 3u);
    const char* texts[] = {"一", "%s二", "三"};  // ascending id; the repeated id kept its first text
    // A value of -1 means the tip has not been seen yet.
    std::vector<double> shownAt(3, -1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tips[i]->getString(), texts[i]);
        EXPECT_EQ(tips[i]->getColor(), (engine::Color3B{255, 127, 0}));
        EXPECT_FLOAT_EQ(tips[i]->getFontSize(), 40.f);  // size 20, drawn doubled
        EXPECT_FLOAT_EQ(tips[i]->getPositionX(), 480.f);
    }
    EXPECT_TRUE(player::shown(tips[0]));
    EXPECT_FALSE(player::shown(tips[2]));
    // Two thirds of 640 is about 426.67.
    EXPECT_NEAR(tips[2]->getPositionY(), 640.f * 2 / 3, 0.01);
    // Step and note when each one shows, relative to the first.
    double t = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Looking before stepping notes the first tip at time 0. Visibility is sampled once a
        // frame, so the times below may be off by one frame, plus a little for rounding in the
        // sum.
        for (size_t i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && player::shown(tips[i])) shownAt[i] = t;
        harness::step();
        t += harness::kFrame;
    }
    EXPECT_NEAR(shownAt[1] - shownAt[0], 0.5, harness::kFrame + 1e-6);
    EXPECT_NEAR(shownAt[2] - shownAt[0], 1.0, harness::kFrame + 1e-6);
    EXPECT_TRUE(PacketAnnouncement::getInstance()->announcements.empty());
}

TEST_F(AnnouncementTest, MiddleDevicesUseTheMarqueeAndLargeOnesThePlatform) {
    // These are the lowest and highest types seen to use the marquee: 8 gets tips, and 18 gets
    // neither tips nor marquee entries.
    for (int device : {9, 17}) {
        SCOPED_TRACE(device);
        PlatformServices::setDeviceType(device);
        const size_t queued = announcementMarquee()->queue().size();
        announce(true);
        EXPECT_TRUE(tipsUnder(sceneLayer).empty());
        const auto& queue = announcementMarquee()->queue();
        // The queue still holds the texts of the previous round, so new entries are found by
        // counting from its earlier size.
        ASSERT_EQ(queue.size(), queued + 3);
        EXPECT_EQ(queue[queued], "一");
        EXPECT_EQ(queue[queued + 2], "三");
    }
    PlatformServices::setDeviceType(18);
    const size_t queued = announcementMarquee()->queue().size();
    announce(true);
    EXPECT_TRUE(tipsUnder(sceneLayer).empty());
    EXPECT_EQ(announcementMarquee()->queue().size(), queued);
    // The map is emptied here too, whichever way the device shows announcements.
    EXPECT_TRUE(PacketAnnouncement::getInstance()->announcements.empty());
}

}  // namespace
}  // namespace chatmailtest
