// The chat panel opened on a scene layer against the scripted game server: its rows, player lists,
// sending rules, tabs, channel menu, private chat, adding a friend, and the word filter.
#include "ChatMailFixture.h"
#include "support/HomeCity.h"
#include "support/PlayerView.h"
#include "System/Hometown/HometownScene.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "System/Chat/ChatLayer.h"
#include "System/League/LeagueWarLayer.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace chatmailtest {
namespace {

// Drives the chat panel the way a player would: a test opens it over the home scene or the war
// screen, presses buttons by selector, types into the box and lets the scripted server push lines
// and lists. Results are read back from the panel's rows, its tips and the requests the server
// received. Ids 40050 to 40053 bring world, country, alliance and private lines in, and 20050 to
// 20053 are their outgoing counterparts. The sceneLayer pointer decides where the panel and some
// tips are looked up, so it must point at the screen that opened the panel. The word filter tests
// at the end need no panel and call static functions on files and strings of their own.
std::string rowText(engine::Node* row) { return player::shownText(row->childAt(0)); }

class ChatLayerTest : public ChatMailTest {
protected:
    // The parent's set-up runs first because it destroys the Chat singleton, and an entry added
    // earlier would be lost with it. Player 12, named X, is then a friend from the start, so a
    // private chat can find the name for its prefix even when X has not said a line.
    void SetUp() override {
        ChatMailTest::SetUp();
        Chat::getInstance()->friends[12] = S_FriendInfo{12, "X", "", 12, 3, 0};
    }
    // The home screen's chat button opens the panel over the home scene, once the screen has
    // passed its start-up time.
    ChatLayer* open() {
        // Opening the home city also points sceneLayer at the home scene, so the lookup below and
        // later tipsUnder(sceneLayer) calls search the right tree. On a null result the caller's
        // ASSERT_NE stops the test.
        if (!openHomeCity()) return nullptr;
        EXPECT_TRUE(player::press("onChat"));
        auto* panel = dynamic_cast<ChatLayer*>(sceneLayer->getChildByTag(kTagChatLayer));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Touches the button bound to the selector where it is shown, and fails the test when none is.
    static void press(const char* selector) { ASSERT_TRUE(player::press(selector)); }
    // Replaces the whole content of the box instead of adding to it, so a private line has to be
    // typed with its prefix included.
    void type(ChatLayer* panel, const std::string& text) { panel->editBox()->setText(text); }
    // The argument is not used, since the button is found by its selector. A failed ASSERT inside
    // press leaves just that helper, so the calling test still goes on to its next check.
    void send(ChatLayer*) { press("onSendMsg"); }
    // Lines as the server relays them.
    void world(int32_t sender, const std::string& name, const std::string& text) {
        // The body holds sender id, sender name and text in that order. Sender id 0 stands for the
        // system.
        pushGame(40050, BodyBuilder().i32(sender).str(name).str(text));
    }
};

TEST_F(ChatLayerTest, RowsShowWhoSaidWhatInTheChannelColour) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    Player::getInstance()->allianceId = 4;
    struct Row {
        const char* text;
        engine::Color3B color;
    };
    // One push per delivery: lines of one class that arrive together are handled together.
    deliver([&] { pushGame(40053, BodyBuilder().i32(kOwnId).i32(12).str(kOwnName).str("X").str("hi")); });
    // A private body starts with the receiver's id, then the sender's, then the two names in the
    // same order. Swapping 7 and 12 turns "X对我说" into "我对X说".
    deliver([&] { pushGame(40053, BodyBuilder().i32(12).i32(kOwnId).str("X").str(kOwnName).str("hi")); });
    deliver([&] { world(kOwnId, kOwnName, "hi"); });
    deliver([&] { pushGame(40051, BodyBuilder().i32(2).i32(12).str("X").str("hi")); });
    deliver([&] { world(0, "系统", "hi"); });
    // Percent signs typed by a player have to reach the label unchanged. If the text were ever
    // used as a format string, %s and %n would be interpreted instead of shown.
    deliver([&] { world(12, "X", "%s%n%x"); });
    deliver([&] { pushGame(40052, BodyBuilder().i32(4).i32(12).str("X").str("hi")); });
    // The colour follows the channel, with one exception: a world line from sender 0 is orange
    // where other world lines are white. Both directions of a private chat are red.
    const Row expected[] = {
        {"[私聊] X对我说:hi", kRed},  {"[私聊] 我对X说:hi", kRed}, {"[世界] 我说:hi", engine::Color3B{255, 255, 255}},
        {"[国家] X说:hi", engine::Color3B{0, 0, 255}}, {"[世界] 系统:hi", engine::Color3B{255, 127, 0}},
        {"[世界] X说:%s%n%x", engine::Color3B{255, 255, 255}}, {"[联盟] X说:hi", kGreen},
    };
    std::vector<engine::Node*> rows = panel->messageRows();
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowText(rows[i]), expected[i].text);
        EXPECT_EQ(rows[i]->childAt(0)->getColor(), expected[i].color);
        // Tags count up from 1 in order of arrival. Rows are 30 high and a short list hangs from
        // the top of the view, so the first row sits at 420 - 30 = 390 and the seventh at 420 -
        // 210 = 210.
        EXPECT_EQ(rows[i]->getTag(), static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(), 420.f - 30.f * static_cast<float>(i + 1));  // view 420 high
    }

    // Lines beyond the view's height move the rows up and keep the newest at the bottom.
    deliver([&] {
        for (int i = 0; i < 9; ++i) world(12, "X", std::to_string(i));
    });
    rows = panel->messageRows();
    ASSERT_EQ(rows.size(), 16u);
    engine::Node* container = panel->svMsg->getContainer();
    // Sixteen rows of 30 need 480, which is 60 more than the view. The first row moves up to 480 -
    // 30 = 450, the newest rests at 0, and the lowest container offset becomes 420 - 480 = -60. A
    // container at 0 shows the bottom end, where the newest line is.
    EXPECT_FLOAT_EQ(container->getContentSize().height, 480.f);
    EXPECT_FLOAT_EQ(rows.front()->getPositionY(), 450.f);
    EXPECT_FLOAT_EQ(rows.back()->getPositionY(), 0.f);
    EXPECT_EQ(rowText(rows.back()), "[世界] X说:8");
    EXPECT_EQ(container->getPosition(), engine::Point(0, 0));
    EXPECT_FLOAT_EQ(panel->svMsg->minContainerOffset().y, -60.f);
}

TEST_F(ChatLayerTest, AnOpenPanelKeepsNoMoreRowsThanTheLists) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    deliver([&] {
        // One line short of the limit, so nothing has been dropped yet.
        for (int i = 1; i <= 149; ++i) world(12, "X", std::to_string(i));
    });
    EXPECT_EQ(panel->messageRows().size(), 149u);
    deliver([&] { world(12, "X", "150"); });
    const std::vector<engine::Node*> rows = panel->messageRows();
    ASSERT_EQ(rows.size(), 99u);
    EXPECT_EQ(Chat::getInstance()->getChatFromWorld().size(), 99u);
    EXPECT_EQ(rows.front()->getTag(), 52);
    EXPECT_EQ(rows.back()->getTag(), 150);
    EXPECT_FLOAT_EQ(rows.back()->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(rows.front()->getPositionY(), 98 * 30.f);
}

TEST_F(ChatLayerTest, PlayerRowsShowLevelNumberAndLastSeen) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    press("onFriends");  // the player list slides out beside the chat
    ASSERT_TRUE(panel->playerPanelOpen());
    // Edge values of the last-seen text. Zero seconds means online, 59 seconds is raised to one
    // minute, 3599 is cut down to 59 minutes, 7200 is exactly two hours, and 90000, which is 25
    // hours, is held at 24.
    const std::pair<int32_t, const char*> seen[] = {{0, "在线"}, {59, "1分钟前"}, {3599, "59分钟前"},
                                                   {7200, "2小时前"}, {90000, "24小时前"}};
    BodyBuilder list;
    // A player list opens with a total and then the number of entries that follow. Each entry
    // holds id, name, a second text, level, a number and the seconds since the player was last
    // seen.
    list.i32(5).i32(5);
    int32_t id = 20;
    for (const auto& [seconds, text] : seen) list.i32(id--).str("友" + std::to_string(seconds)).str("").i32(12).i32(300).i32(seconds);
    deliver([&] { pushGame(42801, list); });
    engine::Node* container = panel->svPlayer->getContainer();
    ASSERT_EQ(container->childrenCount(), 5u);
    const float height = 396.f;  // the view: five rows need 330
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Node* row = container->childAt(i);
        // The entries were sent with ids 20 down to 16, but the rows run from the lowest id up.
        // Row 0 is therefore id 16 with 90000 seconds, and row 4 is id 20, who is online.
        const auto& [seconds, text] = seen[4 - i];  // ascending id
        EXPECT_EQ(row->getTag(), 16 + static_cast<int>(i));
        // Rows are 66 high and hang from the top when they fit: the first is at 396 - 66 = 330 and
        // the fifth at 396 - 330 = 66.
        EXPECT_FLOAT_EQ(row->getPositionY(), height - 66.f * static_cast<float>(i + 1));
        EXPECT_EQ(player::shownText(row->getChildByTag(4)), "友" + std::to_string(seconds) + "(Lv12)");
        EXPECT_EQ(player::shownText(row->getChildByTag(5)), "300");
        EXPECT_EQ(player::shownText(row->getChildByTag(6)), text);
        EXPECT_EQ(row->getChildByTag(6)->getColor(), (seconds == 0 ? kGreen : engine::Color3B{255, 255, 255}));
        EXPECT_TRUE(player::shown(row->getChildByTag(6)));
        EXPECT_FALSE(player::shown(row->getChildByTag(7)));
        EXPECT_FALSE(player::shown(row->getChildByTag(8)));
    }
    EXPECT_FLOAT_EQ(container->getPositionY(), 0.f);

    // The online list takes the place of the friends in the same scroll view. Its rows hide the
    // last-seen label, child 6, and show the second text in child 7 and the add button in child 8
    // instead.
    deliver([&] { pushGame(42805, BodyBuilder().i32(1).i32(1).i32(44).str("路人").str("洛阳").i32(3).i32(9).i32(0)); });
    container = panel->svPlayer->getContainer();
    ASSERT_EQ(container->childrenCount(), 1u);
    engine::Node* row = container->childAt(0);
    EXPECT_FALSE(player::shown(row->getChildByTag(6)));
    EXPECT_TRUE(player::shown(row->getChildByTag(7)));
    EXPECT_EQ(player::shownText(row->getChildByTag(7)), "洛阳");
    EXPECT_TRUE(player::shown(row->getChildByTag(8)));
}

TEST_F(ChatLayerTest, SendingFollowsTheChannelAndFiltersTheText) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sendChannel(), 1);

    // An empty box sends nothing.
    send(panel);
    std::vector<LabelEffects*> tips = tipsUnder(sceneLayer);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(player::shownText(tips[0]), "不能发送空内容");
    EXPECT_EQ(tips[0]->getColor(), kRed);
    EXPECT_FLOAT_EQ(tips[0]->getFontSize(), 36.f);  // size 18, drawn doubled

    type(panel, "hi外挂");
    send(panel);
    EXPECT_EQ(panel->editBox()->getText(), "");
    press("onViewCountrie");
    type(panel, "法轮x");
    send(panel);
    // Comparing the full list of requests also proves that the empty attempt above sent nothing.
    // The blocked word leaves as two full-width stars and the rest of the text is untouched.
    EXPECT_EQ(requests(20050), (std::vector<Bytes>{BodyBuilder().i32(kOwnId).str(kOwnName).str("hi＊＊").bytes()}));
    // A country line carries the player's country, 2 from the fixture, ahead of the sender.
    EXPECT_EQ(requests(20051), (std::vector<Bytes>{BodyBuilder().i32(2).i32(kOwnId).str(kOwnName).str("＊＊x").bytes()}));

    // No alliance: a tip on the panel, nothing sent, the box emptied.
    press("onViewAllance");
    type(panel, "hi");
    send(panel);
    EXPECT_EQ(panel->editBox()->getText(), "");
    tips = tipsUnder(panel);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(player::shownText(tips.back()), "未加入联盟无法发言，请创建或者加入联盟");
    EXPECT_FLOAT_EQ(tips.back()->getFontSize(), 40.f);
    EXPECT_TRUE(requests(20052).empty());
}

// A word file saved with a byte-order mark, holding a word cut inside a character (the first two
// of the three bytes of 法): the first word still filters, the cut one masks nothing.
TEST_F(ChatLayerTest, TheWordFilesMarkAndCutWordsDoNotReachTheText) {
    // If the mark stayed on the first word, that word would match nothing. If the cut piece were
    // used as a word, it would replace two bytes of 法 and leave the third one stray. The x after
    // it shows that a bad piece does not end the list.
    temp().write("writable/pingbi.txt", "\xEF\xBB\xBF外挂,\xE6\xB3,x\n");
    // The list is kept by file name: another name first makes the panel read the file afresh.
    ChatLayer::filterWords("", temp().path() + "no-words.txt");
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    type(panel, "外挂法x");
    send(panel);
    ChatLayer::filterWords("", temp().path() + "no-words.txt");  // later tests read the shipped file
    EXPECT_EQ(requests(20050), (std::vector<Bytes>{BodyBuilder().i32(kOwnId).str(kOwnName).str("＊＊法＊＊").bytes()}));
}

TEST_F(ChatLayerTest, PrivateSendingNeedsAReceiverAndText) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    // Channel 4 from the menu without a target: the hint, disabled.
    press("onChangeChannel");
    ASSERT_TRUE(panel->menuOpen());
    harness::tap(panel->nodeTip->getChildByTag(4));
    EXPECT_FALSE(panel->menuOpen());
    // A closed menu is parked at y -320; the open position is checked in TheMenuChoosesTheChannel.
    EXPECT_FLOAT_EQ(panel->nodeTip->getPositionY(), -320.f);
    EXPECT_EQ(panel->sendChannel(), 4);
    EXPECT_EQ(panel->editBox()->getText(), "请在聊天面板上点击玩家的聊天内容进入私聊");
    EXPECT_FALSE(panel->editBox()->isEnabled());
    // Text can be set from code while the box is disabled. With real text in it, the send fails
    // for want of a receiver and not for being empty, and the hint then returns.
    panel->editBox()->setText("hi");  // no prefix
    send(panel);
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "发送失败，没有接收人");
    EXPECT_EQ(panel->editBox()->getText(), "请在聊天面板上点击玩家的聊天内容进入私聊");
    EXPECT_FALSE(panel->editBox()->isEnabled());

    panel->setPrivateChat(12);
    EXPECT_EQ(panel->privateTargetName(), "X");
    EXPECT_EQ(panel->editBox()->getText(), "对X说:");
    EXPECT_TRUE(panel->editBox()->isEnabled());
    send(panel);  // the prefix alone
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "不能发送空内容");
    type(panel, "对X说:hi外挂");
    send(panel);
    EXPECT_EQ(panel->editBox()->getText(), "对X说:");
    // The prefix belongs to the box and not to the message: it is cut off, the rest is filtered,
    // and the receiver travels as id and name. A single request in the list shows that the two
    // failed attempts sent nothing.
    EXPECT_EQ(requests(20053),
              (std::vector<Bytes>{BodyBuilder().i32(12).i32(kOwnId).str("X").str(kOwnName).str("hi＊＊").bytes()}));
}

TEST_F(ChatLayerTest, TabsSwitchTheListAndThePlayerPanel) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    deliver([&] {
        world(12, "X", "w");
        // The sender's alliance is 9 while the player has none, and the line is listed all the
        // same.
        pushGame(40052, BodyBuilder().i32(9).i32(12).str("X").str("a"));
    });
    // The world tab shows the alliance line next to the world line, while the alliance tab below
    // holds just its own.
    EXPECT_EQ(panel->messageRows().size(), 2u);
    EXPECT_FALSE(panel->btnViewWorld->isEnabled());

    press("onViewAllance");
    EXPECT_EQ(panel->viewTab(), 3);
    EXPECT_EQ(panel->sendChannel(), 3);
    ASSERT_EQ(panel->messageRows().size(), 1u);
    EXPECT_EQ(rowText(panel->messageRows()[0]), "[联盟] X说:a");
    EXPECT_EQ(player::shownText(tipsUnder(panel).back()), "未加入联盟无法发言，请创建或者加入联盟");
    EXPECT_TRUE(panel->btnViewWorld->isEnabled());
    EXPECT_FALSE(panel->btnViewAllance->isEnabled());

    type(panel, "kept");
    const float x = panel->btnFriends->getPositionX();
    // With no private target chosen, this tab leaves the send channel at 3 and the typed text in
    // place. What it does is slide out the player list, which carries the friends button 300 to
    // the left, and ask the server once for the friends.
    press("onViewPrivate");
    EXPECT_EQ(panel->viewTab(), 4);
    EXPECT_TRUE(panel->playerPanelOpen());
    EXPECT_FLOAT_EQ(panel->btnFriends->getPositionX(), x - 300.f);
    EXPECT_EQ(panel->sendChannel(), 3);
    EXPECT_EQ(panel->editBox()->getText(), "kept");
    EXPECT_EQ(requests(22801).size(), 1u);
    // A second slide would leave the button 600 from where it started.
    panel->switchPanel(4);  // the same tab: nothing
    EXPECT_FLOAT_EQ(panel->btnFriends->getPositionX(), x - 300.f);

    // Going back to another tab undoes the slide and, unlike the step to the private tab, clears
    // the box.
    press("onViewWorld");
    EXPECT_FALSE(panel->playerPanelOpen());
    EXPECT_FLOAT_EQ(panel->btnFriends->getPositionX(), x);
    EXPECT_EQ(panel->editBox()->getText(), "");
}

TEST_F(ChatLayerTest, TheMenuChoosesTheChannel) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    press("onChangeChannel");
    // The open menu stands directly on top of its button, at the button's x and with y equal to
    // the button's height.
    EXPECT_FLOAT_EQ(panel->nodeTip->getPositionY(), panel->btnChangeChannel->getContentSize().height);
    EXPECT_FLOAT_EQ(panel->nodeTip->getPositionX(), panel->btnChangeChannel->getPositionX());
    harness::tap(panel->nodeTip->getChildByTag(2));
    EXPECT_EQ(panel->sendChannel(), 2);
    // Choosing a channel in the menu moves the visible tab along with it.
    EXPECT_EQ(panel->viewTab(), 2);
    EXPECT_EQ(panel->btnChangeChannel->titleForState(engine::kControlStateNormal), "国家");

    // With a target, channel 4 shows the prefix and keeps the box's text as the tail.
    panel->setPrivateChat(12);
    press("onViewWorld");
    // The target survives the change to the world tab, which is why channel 4 can be chosen again
    // below without tapping a player.
    EXPECT_EQ(panel->privateTargetId(), 12);
    type(panel, "tail");
    press("onChangeChannel");
    harness::tap(panel->nodeTip->getChildByTag(4));
    EXPECT_EQ(panel->editBox()->getText(), "对X说:tail");
    EXPECT_TRUE(panel->editBox()->isEnabled());

    // A tap outside closes the menu and changes nothing.
    press("onChangeChannel");
    harness::tap(engine::Point(900, 200));
    EXPECT_FALSE(panel->menuOpen());
    EXPECT_EQ(panel->sendChannel(), 4);
}

TEST_F(ChatLayerTest, TappingARowStartsAPrivateChatAndTheSystemLineDropsIt) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    deliver([&] {
        // Sender 0 is nobody to talk to, so a tap on this line can end a private chat but not
        // begin one.
        world(0, "系统", "notice");
        world(12, "X", "hi");
    });
    std::vector<engine::Node*> rows = panel->messageRows();
    ASSERT_EQ(rows.size(), 2u);
    harness::tap(rows[0]);  // the system line without a target: nothing
    EXPECT_EQ(panel->sendChannel(), 1);
    EXPECT_EQ(panel->privateTargetId(), 0);

    harness::tap(rows[1]);
    // One tap on X's line sets the target, moves both channel and tab to 4 and writes the prefix
    // into the box.
    EXPECT_EQ(panel->privateTargetId(), 12);
    EXPECT_EQ(panel->sendChannel(), 4);
    EXPECT_EQ(panel->viewTab(), 4);
    EXPECT_EQ(panel->editBox()->getText(), "对X说:");

    press("onViewWorld");
    // The tab has changed twice since the rows were read, so their pointers are fetched again
    // before the tap.
    rows = panel->messageRows();
    harness::tap(rows[0]);  // the system line with a target: back to the world
    EXPECT_EQ(panel->sendChannel(), 1);
    EXPECT_EQ(panel->privateTargetId(), 0);
    EXPECT_EQ(panel->btnChangeChannel->titleForState(engine::kControlStateNormal), "世界");
}

TEST_F(ChatLayerTest, FriendsOnlineAndAddingAFriend) {
    ChatLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    press("onFriends");
    EXPECT_TRUE(panel->playerPanelOpen());
    press("onOnline");
    // Both lists are asked for with the same body, 1 and 15. Comparing the full list shows that
    // changing to the online players does not ask for the friends a second time.
    EXPECT_EQ(requests(22801), (std::vector<Bytes>{BodyBuilder().i32(1).i32(15).bytes()}));
    EXPECT_EQ(requests(22805), (std::vector<Bytes>{BodyBuilder().i32(1).i32(15).bytes()}));
    EXPECT_FALSE(panel->btnOnline->isEnabled());

    // Nobody listed: no add button to touch, and no adding.
    EXPECT_EQ(player::button("onAdd"), nullptr);
    EXPECT_FALSE(player::shown(panel->nodeAdd));

    deliver([&] { pushGame(42805, BodyBuilder().i32(1).i32(1).i32(44).str("路人").str("洛阳").i32(3).i32(9).i32(0)); });
    engine::Node* row = panel->svPlayer->getContainer()->childAt(0);
    harness::tap(row->getChildByTag(8));
    EXPECT_EQ(panel->selectedPlayer(), 44);
    ASSERT_TRUE(player::shown(panel->nodeAdd));
    EXPECT_EQ(player::shownText(panel->nodeAdd->getChildByTag(1)), "路人");
    // The panel gives up touches while the add box is shown, so the list behind it cannot react,
    // and takes them back on confirming.
    EXPECT_FALSE(panel->isAcceptTouch());
    player::tap(row->getChildByTag(8));  // already shown: nothing more
    press("onAddConfirm");
    EXPECT_FALSE(player::shown(panel->nodeAdd));
    EXPECT_TRUE(panel->isAcceptTouch());
    // The player is named by id alone, and the second tap on the add button did not lead to a
    // second request.
    EXPECT_EQ(requests(22802), (std::vector<Bytes>{BodyBuilder().i32(44).bytes()}));

    deliver([&] { pushGame(42802, BodyBuilder().i32(1).str("路人").i32(2).i32(3).i32(4)); });
    std::vector<LabelEffects*> tips = tipsUnder(panel);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(player::shownText(tips.back()), "已添加为好友");
    EXPECT_EQ(tips.back()->getColor(), kGreen);
    EXPECT_FLOAT_EQ(tips.back()->getFontSize(), 40.f);
}

TEST_F(ChatLayerTest, TheBoxAndTheRememberedChannel) {
    struct Case {
        int remembered;
        int channel;
        const char* title;
    };
    // Country and alliance are restored as they were, but a remembered private channel opens on
    // the world instead.
    for (const Case c : {Case{2, 2, "国家"}, Case{3, 3, "联盟"}, Case{4, 1, "世界"}}) {
        SCOPED_TRACE(c.remembered);
        // Has to be set before open(), since the new panel takes its first channel and tab from
        // it.
        Chat::getInstance()->rememberedChannel = c.remembered;
        ChatLayer* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->sendChannel(), c.channel);
        EXPECT_EQ(panel->viewTab(), c.channel);
        EXPECT_EQ(panel->btnChangeChannel->titleForState(engine::kControlStateNormal), c.title);
        EditBoxAdditions* box = panel->editBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getMaxLength(), 40);
        EXPECT_EQ(box->getFontColor(), (engine::Color3B{0, 0, 0}));
        EXPECT_FLOAT_EQ(box->getFontSize(), 24.f + EditBoxAdditions::kFontSizeExtra);
        EXPECT_EQ(box->getInputFlag(), 4);
        EXPECT_EQ(box->getContentSize(), panel->sprContent->getContentSize());
        // Each round must remove its panel so that the next one finds the newly opened panel under
        // the tag.
        press("onClose");
        EXPECT_EQ(sceneLayer->getChildByTag(kTagChatLayer), nullptr);
    }
}

TEST_F(ChatLayerTest, ClosingRemembersTheChannelAndFreesTheWarScreen) {
    // The alliance war's screen runs as the scene; its chat button opens the panel on it.
    LeagueWarLayer* war = LeagueWarLayer::layer();
    ASSERT_NE(war, nullptr);
    harness::runScene(war);
    // This test does not go through open(), so sceneLayer is moved to the war screen by hand.
    sceneLayer = war;
    harness::step();
    press("onChat");
    EXPECT_TRUE(war->chatOpen);
    auto* panel = dynamic_cast<ChatLayer*>(war->getChildByTag(kTagChatLayer));
    ASSERT_NE(panel, nullptr);
    // Puts the panel on channel 2, the value expected in rememberedChannel after closing.
    press("onViewCountrie");
    auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(dispatcher->isRegistered(panel));
    EXPECT_EQ(dispatcher->priorityOf(panel), 2);
    // Closing takes the panel off the war screen and may destroy it. The extra reference keeps the
    // object valid for the two checks after the close, and it may be released only after the last
    // of them.
    panel->retain();
    press("onClose");
    EXPECT_FALSE(dispatcher->isRegistered(panel));
    EXPECT_FALSE(player::shown(panel->editBox()));
    panel->release();
    EXPECT_EQ(Chat::getInstance()->rememberedChannel, 2);
    EXPECT_FALSE(war->chatOpen);
    EXPECT_TRUE(sceneLayer->isAcceptTouch());
    EXPECT_EQ(war->getChildByTag(kTagChatLayer), nullptr);
}

TEST_F(ChatLayerTest, MissingMembersRaiseTheAssertBox) {
    ChatLayer::layer();  // registers the loader
    const std::vector<std::string> asserts = assertsReading(
        "<?xml version=\"1.0\"?><layout version=\"1\"><layer class=\"ChatLayer\" size=\"960,640\">"
        "<scrollView member=\"svMsg\" viewSize=\"100,100\"/></layer></layout>",
        "chat-missing.ccbi");
    // The layout supplies svMsg and nothing else, so the boxes come from what ChatLayer expects
    // beyond it. A change to the members the panel binds changes this number.
    EXPECT_EQ(asserts.size(), 13u);
}

// ---- the word filter

class WordFilterTest : public harness::EngineTest {};

// Fixes the rules for matching by bytes. In the first case abc has to be tried before ab: the
// other order would turn xabcx into "x＊＊cx". In the star case the word is part of its own
// replacement, so the search must go on behind the inserted stars or it would never end.
TEST_F(WordFilterTest, BlockedWordsBecomeTwoStars) {
    struct Case {
        const char* name;
        std::string file;  // null-free contents; "-" for no file
        std::string text;
        std::string filtered;
    };
    const Case cases[] = {
        {"the later word first", "ab,abc", "xabcx", "x＊＊x"},
        {"empty pieces skipped", "ab,,c", "abxc", "＊＊x＊＊"},
        {"empty file", "", "abc", "abc"},
        {"every occurrence", "ab", "ab-ab-ab", "＊＊-＊＊-＊＊"},
        {"a star word ends after one pass", "＊", "a＊b", "a＊＊b"},
        {"case and bytes exact", "Ab", "ab Ab", "ab ＊＊"},
        {"a multi-byte word", "坏蛋", "你是坏蛋吗", "你是＊＊吗"},
        {"multi-byte and plain words together", "傻瓜,ab", "ab傻瓜好ab", "＊＊＊＊好＊＊"},
        {"every line, line ends stripped", "ab\r\ncd,ef\r\n", "abcdef", "＊＊＊＊＊＊"},
        {"no file", "-", "abc", "abc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The word list is kept by file name, so each case gets a folder of its own; with a shared
        // path, a case could be answered from the list of the one before.
        const std::string dir = "words" + std::to_string(n++) + "/";
        // For the dash, nothing is written at the path, and a file that cannot be read must leave
        // the text as it was.
        const std::string path = c.file == "-" ? temp().path() + dir + "pingbi.txt" : temp().write(dir + "pingbi.txt", c.file);
        EXPECT_EQ(ChatLayer::filterWords(c.text, path), c.filtered);
        EXPECT_EQ(ChatLayer::filterWords(c.text, path), c.filtered);  // the kept list
    }
}

// The result has one piece more than there are separators, so neighbouring or trailing separators
// give empty pieces and an empty text gives one empty piece. A separator of two characters is
// matched as a whole: "a::b" yields two pieces, not three.
TEST_F(WordFilterTest, SplitCutsAtEverySeparator) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ChatLayer::split("a,b", ","), (V{"a", "b"}));
    EXPECT_EQ(ChatLayer::split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(ChatLayer::split("a,", ","), (V{"a", ""}));
    EXPECT_EQ(ChatLayer::split("", ","), (V{""}));
    EXPECT_EQ(ChatLayer::split("a::b", "::"), (V{"a", "b"}));
}

}  // namespace
}  // namespace chatmailtest
