// The mail box, the unread count and the compose form against the scripted game server: tabs and
// paging, rows, details with attachments, claiming, deleting, replying, and both compose forms.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ChatMailFixture.h"
#include "support/PlayerView.h"
#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Config/ConfigTable.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/TouchSwitch.h"
#include "Process/WelcomeScene.h"
#include "RivalPopup.h"
#include "System/Battle/Battle.h"
#include "System/League/LeagueLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/Mail/SendEmailLayer.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace chatmailtest {
namespace {

Bytes listRequest(int32_t type, int32_t start, int32_t count) { return BodyBuilder().i32(type).i32(start).i32(count).bytes(); }

// A list reply: header, then eight-field entries.
struct MailRow {
    int32_t id, type, time, read, sender;
    std::string name, title;
};
BodyBuilder listReply(int32_t type, int32_t total, int32_t start, const std::vector<MailRow>& rows) {
    BodyBuilder b;
    b.i32(type).i32(total).i32(start).i32(static_cast<int32_t>(rows.size()));
    for (const MailRow& r : rows) b.i32(r.id).i32(r.type).i32(r.time).i32(r.read).i32(r.sender).str(r.name).str(r.title).i32(0);
    return b;
}
std::vector<MailRow> privateMails(int32_t from, int32_t n) {
    std::vector<MailRow> rows;
    for (int32_t i = from; i < from + n; ++i) rows.push_back({100 + i, 3, 1700000000 + i, 1, 50 + i, "寄" + std::to_string(i), "t"});
    return rows;
}

class MailTest : public ChatMailTest {
protected:
    void SetUp() override {
        ChatMailTest::SetUp();
        Player::getInstance()->appendOpenFunc(11);  // the menu bar's mail and alliance buttons
        Player::getInstance()->appendOpenFunc(15);
        hud = openHomeCity();
        ASSERT_NE(hud, nullptr);
        engine::AudioPlayer::getInstance()->clearCalls();
    }
    void TearDown() override {
        configregistry::destroyAll();
        ChatMailTest::TearDown();
    }
    // The menu bar's mail button opens the box; it asks for tab 1's first page.
    EmailLayer* openBox() {
        if (!hud->isOptionOpen) {
            EXPECT_TRUE(player::press("onSwitchOption"));  // the grid that holds the mail button
            harness::advance(0.4);
        }
        EXPECT_TRUE(player::press("onEmail"));
        auto* box = dynamic_cast<EmailLayer*>(sceneLayer->getChildByTag(kTagEmailLayer));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Touches the button bound to the selector where it is shown, and fails the test when none is.
    static void press(const char* selector) { ASSERT_TRUE(player::press(selector)); }
    int newMailSounds() const {
        int n = 0;
        for (const auto& c : engine::AudioPlayer::getInstance()->calls())
            if (c.call == "playEffect" && c.path == "new_mail.caf") ++n;
        return n;
    }
    // Drags the list up far enough to pull it past its end (the panel sees each move before the
    // list follows it), then lets it settle.
    void pullPastEnd(EmailLayer* box) {
        const engine::Point start = harness::worldCenter(box->svEmailList);
        const float down = box->svEmailList->getContainer()->getPositionY();
        harness::drag(start, engine::Point(start.x, start.y - down + 300), 10);
        harness::advance(1.0);
    }
    void writeItems() {
        auto row = [](const std::string& fields) { return "    <item>" + fields + "</item>\n"; };
        temp().write("writable/prop_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <prop>\n" +
                         row("<id>1</id><name>药</name><quality>4</quality><type>1</type><plist>prop</plist><icon>p1.png</icon>") +
                         "  </prop>\n</config>\n");
        temp().write("writable/equiment_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <equiment>\n" +
                         row("<id>200001</id><name>剑</name><color>1</color><quality>1</quality>") +
                         row("<id>200002</id><name>刀</name><color>3</color><quality>3</quality>") +
                         "  </equiment>\n</config>\n");
    }
    // The rival list's reply opens the rival scene; a touch on the rival's row opens his pop-up.
    Tips* rivalPopUp(int32_t rival) {
        return minestest::rivalPopup([this](uint16_t id, const BodyBuilder& b) { deliver([&] { pushGame(id, b); }); },
                                     rival);
    }
    // The screen the game is showing.
    static engine::Node* screen() { return harness::runningScene()->childAt(0); }
    MainUINewLayer* hud = nullptr;
};

// The server's unread count may be the highest int: a new mail's notice keeps it there (it used to
// overflow) and the menu bar's count stays on it, with the new-mail sound.
TEST_F(MailTest, ANoticeOnTheHighestUnreadCountKeepsIt) {
    deliver([&] { pushGame(41308, BodyBuilder().i32(INT32_MAX - 1)); });
    EXPECT_EQ(hud->mailCount, INT32_MAX - 1);
    deliver([&] { pushGame(41306, BodyBuilder()); });
    EXPECT_EQ(Email::getInstance()->unreadCount(), INT32_MAX);
    EXPECT_EQ(hud->mailCount, INT32_MAX);
    EXPECT_EQ(newMailSounds(), 1);
    deliver([&] { pushGame(41306, BodyBuilder()); });
    EXPECT_EQ(Email::getInstance()->unreadCount(), INT32_MAX);
    EXPECT_EQ(hud->mailCount, INT32_MAX);
}

TEST_F(MailTest, TheUnreadCountFollowsPushesRepliesAndOpenedMails) {
    deliver([&] { pushGame(41308, BodyBuilder().i32(4)); });
    EXPECT_EQ(Email::getInstance()->unreadCount(), 4);
    EXPECT_EQ(hud->mailCount, 4);
    EXPECT_EQ(newMailSounds(), 0);

    deliver([&] { pushGame(41306, BodyBuilder()); });
    EXPECT_EQ(Email::getInstance()->unreadCount(), 5);
    EXPECT_EQ(hud->mailCount, 5);
    EXPECT_EQ(newMailSounds(), 1);
    deliver([&] { pushGame(41306, BodyBuilder()); });
    EXPECT_EQ(Email::getInstance()->unreadCount(), 6);
    EXPECT_EQ(newMailSounds(), 2);

    ASSERT_EQ(AppConnect::server()->sendEmailCount(77), 1);
    deliver([&] { pushGame(41307, BodyBuilder().i32(30).i32(2)); });
    Email* mail = Email::getInstance();
    EXPECT_EQ(mail->unreadCount(), 2);
    EXPECT_EQ(mail->mailCount, 30);
    EXPECT_EQ(mail->countRequest, 77);
    EXPECT_EQ(requests(21306), (std::vector<Bytes>{BodyBuilder().i32(77).bytes()}));

    // Opening unread mails lowers the count, never below 0.
    mail->setUnreadCount(1);
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    deliver([&] {
        pushGame(41301, listReply(0, 2, 0, {{1, 3, 1700000000, 0, 9, "甲", "a"}, {2, 3, 1700000000, 0, 9, "甲", "b"}}));
    });
    std::vector<engine::Node*> rows = box->rows();
    ASSERT_EQ(rows.size(), 2u);
    for (engine::Node* row : rows) harness::tap(row);
    EXPECT_EQ(Email::getInstance()->unreadCount(), 0);
    EXPECT_EQ(hud->mailCount, 0);
    EXPECT_FALSE(player::shown(rows[0]->childAt(2)));
    EXPECT_TRUE(player::shown(rows[0]->childAt(3)));
    EXPECT_EQ(box->keptList().front().details.read, 1);
    EXPECT_EQ(requests(21302), (std::vector<Bytes>{BodyBuilder().i32(1).bytes(), BodyBuilder().i32(2).bytes()}));
}

TEST_F(MailTest, TabsAskForTheirTypeOnce) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentTab(), 1);
    EXPECT_FALSE(box->isLoadingShown());
    EXPECT_FALSE(box->btnAllEmail->isEnabled());
    struct Tab {
        const char* selector;
        int32_t type;
    };
    const Tab tabs[] = {{"onSysEmail", 2}, {"onWarEmail", 1}, {"onPrivateEmail", 3}};
    std::vector<Bytes> expected{listRequest(0, 0, 10)};
    for (const Tab& t : tabs) {
        press(t.selector);
        EXPECT_TRUE(box->isLoadingShown());
        expected.push_back(listRequest(t.type, 0, 10));
        deliver([&] { pushGame(41301, listReply(t.type, 0, 0, {})); });
        EXPECT_FALSE(box->isLoadingShown());
    }
    ASSERT_TRUE(player::tap(box->btnPrivateEmail));  // the same tab, shown disabled
    EXPECT_FALSE(box->isLoadingShown());
    EXPECT_EQ(requests(21301), expected);
    EXPECT_FALSE(box->btnPrivateEmail->isEnabled());
    EXPECT_TRUE(box->btnAllEmail->isEnabled());
}

TEST_F(MailTest, TheListGrowsWhenPulledPastItsEnd) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    press("onPrivateEmail");
    deliver([&] { pushGame(41301, listReply(3, 23, 0, privateMails(0, 10))); });
    std::vector<engine::Node*> rows = box->rows();
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FLOAT_EQ(rows[i - 1]->getPositionY() - rows[i]->getPositionY(), 101.f);
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "23/50");
    EXPECT_EQ(box->loaded, 10);

    pullPastEnd(box);
    const float before = box->svEmailList->getContainer()->getPositionY() + box->rows()[0]->getPositionY();
    deliver([&] { pushGame(41301, listReply(3, 23, 10, privateMails(10, 10))); });
    rows = box->rows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_FLOAT_EQ(box->svEmailList->getContainer()->getPositionY() + rows[0]->getPositionY(), before);
    EXPECT_FLOAT_EQ(rows[9]->getPositionY() - rows[10]->getPositionY(), 101.f);
    EXPECT_EQ(rows[10]->getTag(), 110);
    EXPECT_EQ(box->loaded, 20);

    pullPastEnd(box);
    deliver([&] { pushGame(41301, listReply(3, 23, 20, privateMails(20, 3))); });
    EXPECT_EQ(box->rows().size(), 23u);
    EXPECT_EQ(box->keptList().size(), 23u);
    pullPastEnd(box);
    EXPECT_TRUE(box->pullFlag());
    EXPECT_EQ(requests(21301), (std::vector<Bytes>{listRequest(0, 0, 10), listRequest(3, 0, 10), listRequest(3, 10, 10),
                                                     listRequest(3, 20, 10)}));
}

// A reply that carries more mails than asked never shows more rows than the box holds.
TEST_F(MailTest, TheListStopsAtTheBoxsCapacity) {
    struct Case {
        const char* what;
        int32_t firstPage, nextPage;
    };
    for (const Case& c : {Case{"a first page of 60", 60, 0}, Case{"45 shown, then a page of 10", 45, 10}}) {
        SCOPED_TRACE(c.what);
        EmailLayer* box = openBox();
        ASSERT_NE(box, nullptr);
        deliver([&] { pushGame(41301, listReply(0, 70, 0, privateMails(0, c.firstPage))); });
        if (c.nextPage) deliver([&] { pushGame(41301, listReply(0, 70, c.firstPage, privateMails(c.firstPage, c.nextPage))); });
        std::vector<engine::Node*> shown;
        for (engine::Node* row : box->rows())
            if (harness::visibleChain(row)) shown.push_back(row);
        ASSERT_EQ(shown.size(), 50u);
        // The list's end, drawn into view by a finger (held still so it stays).
        const engine::Point from = harness::worldCenter(box->svEmailList) - engine::Point(0, 150);
        for (int i = 0; i < 40 && !player::shown(shown.back()->childAt(4)); ++i) {
            player::dragAndHold(from, from + engine::Point(0, 300));
            harness::step(5);
        }
        EXPECT_EQ(player::shownText(shown.back()->childAt(4)).rfind("寄49:", 0), 0u);
        EXPECT_EQ(harness::byText(box->svEmailList, "寄50:  " + WelcomeScene::localeTime(1700000050)), nullptr);
        EXPECT_EQ(box->loaded, 50);
        EXPECT_EQ(box->keptList().size(), 50u);
        ASSERT_TRUE(player::press("onClose"));
        EXPECT_EQ(sceneLayer->getChildByTag(kTagEmailLayer), nullptr);
    }
}

TEST_F(MailTest, ATabWithoutAnAnswerTimesOutAndWarns) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    press("onSysEmail");
    EXPECT_TRUE(box->isLoadingShown());
    EXPECT_FALSE(box->isAcceptTouch());
    harness::advance(10.1);
    EXPECT_FALSE(box->isLoadingShown());
    EXPECT_TRUE(box->isAcceptTouch());
    ASSERT_FALSE(tipsUnder(sceneLayer).empty());
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "请检查网络，稍后再试");
    EXPECT_EQ(tipsUnder(sceneLayer).back()->getColor(), kRed);
}

TEST_F(MailTest, MissingMembersRaiseTheAssertBox) {
    EmailLayer::layer();  // registers the loader
    const std::vector<std::string> texts = assertsReading(
        "<?xml version=\"1.0\"?><layout version=\"1\"><layer class=\"EmailLayer\" size=\"960,640\">"
        "<node member=\"nodeWar\"/></layer></layout>",
        "Email-missing.ccbi");
    EXPECT_EQ(texts.size(), 17u);
    // Each box names the panel and the member it lacks; the one the layout gave is not among them.
    auto shown = [&](const std::string& member) {
        const std::string text = "EmailLayer function:layoutDidLoad member:" + member + " missing";
        return std::count(texts.begin(), texts.end(), text);
    };
    EXPECT_EQ(shown("btnAllEmail"), 1);
    EXPECT_EQ(shown("svEmailList"), 1);
    EXPECT_EQ(shown("sprContent"), 1);
    EXPECT_EQ(shown("nodeWar"), 0);
}

TEST_F(MailTest, ImpossibleTotalsAskForNoPage) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    for (int32_t total : {1000000000, -1}) {
        SCOPED_TRACE(total);
        deliver([&] { pushGame(41301, listReply(0, total, 0, privateMails(0, 10))); });
        pullPastEnd(box);
        deliver([&] { pushGame(41301, listReply(0, total, 10, privateMails(10, 10))); });
    }
    // The first total pages up to the box's capacity only; the second none at all.
    const std::vector<Bytes> sentLists = requests(21301);
    EXPECT_EQ(sentLists, (std::vector<Bytes>{listRequest(0, 0, 10), listRequest(0, 10, 10)}));
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "-1/50");
}

TEST_F(MailTest, RowsShowTypeTimeMarkersAndDeleteTags) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    deliver([&] {
        pushGame(41301, listReply(0, 4, 0,
                                  {{11, 2, 1700000000, 0, 0, "", "系统信"},
                                   {12, 3, 1700000100, 1, 9, "甲", "私信"},
                                   {13, 1, 1700000200, 1, 0, "", "战"},
                                   {14, 4, 1700000300, 0, 0, "盟", "盟信"}}));
    });
    const std::vector<engine::Node*> rows = box->rows();
    ASSERT_EQ(rows.size(), 4u);
    const char* types[] = {"系统", "甲", "战报", "联盟"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Node* row = rows[i];
        const bool unread = i == 0 || i == 3;
        EXPECT_EQ(row->getTag(), static_cast<int>(11 + i));
        EXPECT_EQ(player::shown(row->childAt(1)), i % 2 == 1);
        EXPECT_EQ(player::shown(row->childAt(2)), unread);
        EXPECT_EQ(player::shown(row->childAt(3)), !unread);
        EXPECT_EQ(player::shownText(row->childAt(4)),
                  std::string(types[i]) + ":  " + WelcomeScene::localeTime(1700000000 + 100 * static_cast<long>(i)));
        EXPECT_EQ(row->childAt(6)->getTag(), static_cast<int>(11 + i));
    }
    EXPECT_EQ(player::shownText(rows[1]->childAt(5)), "私信");
    EXPECT_EQ(player::shownText(rows[0]->childAt(4)), "系统:  2023-11-14 22:13:20");
}

TEST_F(MailTest, DetailsByTypeWithAttachmentsReplayAndReply) {
    writeItems();
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    deliver([&] {
        pushGame(41301, listReply(0, 3, 0,
                                  {{21, 2, 1700000000, 1, 0, "", "sys"},
                                   {22, 1, 1700000000, 1, 0, "", "war"},
                                   {23, 3, 1700000000, 1, 9, "甲", "pm"}}));
    });
    std::vector<engine::Node*> rows = box->rows();
    ASSERT_EQ(rows.size(), 3u);

    // A system mail with four attachments: three cells.
    harness::tap(rows[0]);
    EXPECT_EQ(requests(21302), (std::vector<Bytes>{BodyBuilder().i32(21).bytes()}));
    deliver([&] {
        pushGame(41302, BodyBuilder().i32(21).str("").i32(1700000000).str("奖励").str("%s内容").i32(555).i32(4)
                            .i32(0).i32(200001).i32(1).i32(0).i32(1).i32(0).i32(0).i32(999).i32(5).i32(0).i32(200002).i32(1));
    });
    ASSERT_TRUE(player::shown(box->nodeDetails));
    EXPECT_EQ(player::shownText(box->ttfTypeName), "系统");
    EXPECT_EQ(player::shownText(box->ttfTitle), "标题：奖励");
    // The text shows in its scroll view (the layout's own label stays hidden).
    EXPECT_FALSE(player::shown(box->ttfContent));
    EXPECT_EQ(player::shownText(box->svContent->getContainer()->childAt(0)), "内容：%s内容");
    EXPECT_EQ(box->claimId(), 555);
    EXPECT_FALSE(player::shown(box->btnConfirm));
    EXPECT_FALSE(player::shown(box->btnReply));
    EXPECT_FALSE(player::shown(box->nodeWar));
    ASSERT_TRUE(player::shown(box->nodeItems));
    struct Cell {
        bool icon, frame, count;
        const char* text;
    };
    const Cell cells[] = {{true, false, true, "1"}, {true, false, false, ""}, {false, false, true, "5"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* cell = box->nodeItems->childAt(i + 1);
        EXPECT_TRUE(player::shown(cell));
        EXPECT_EQ(player::shown(cell->childAt(1)), cells[i].icon);
        EXPECT_EQ(player::shown(cell->childAt(2)), cells[i].frame);
        EXPECT_EQ(player::shown(cell->childAt(3)), cells[i].count);
        if (cells[i].count) {
            EXPECT_EQ(player::shownText(cell->childAt(3)), cells[i].text);
        }
    }
    EXPECT_FALSE(box->isAcceptTouch());
    EXPECT_TRUE(box->nodeDetails->isAcceptTouch());

    // An equipment attachment of grade 3 has its frame; a refused claim leaves the cells, an accepted one empties them.
    deliver([&] {
        pushGame(41302, BodyBuilder().i32(21).str("").i32(1).str("t").str("c").i32(556).i32(1).i32(0).i32(200002).i32(2));
    });
    engine::Node* cell = box->nodeItems->childAt(1);
    EXPECT_TRUE(player::shown(cell->childAt(2)));
    press("onReceive");
    EXPECT_EQ(requests(21307), (std::vector<Bytes>{BodyBuilder().i32(556).bytes()}));
    deliver([&] { pushGame(41309, BodyBuilder().i32(1)); });
    EXPECT_TRUE(player::shown(box->nodeDetails));
    EXPECT_TRUE(player::shown(cell->childAt(1)));
    EXPECT_TRUE(tipsUnder(sceneLayer).empty());
    deliver([&] { pushGame(41309, BodyBuilder().i32(0)); });
    EXPECT_FALSE(player::shown(box->nodeDetails));
    EXPECT_FALSE(player::shown(cell->childAt(1)));
    ASSERT_EQ(tipsUnder(sceneLayer).size(), 1u);
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer)[0]), "领取成功");
    EXPECT_EQ(tipsUnder(sceneLayer)[0]->getColor(), kGreen);
    EXPECT_TRUE(box->isAcceptTouch());

    // A battle report: the report id from the first attachment, played back as a replay.
    harness::tap(rows[1]);
    deliver([&] { pushGame(41302, BodyBuilder().i32(22).str("").i32(1).str("战报").str("").i32(0).i32(1).i32(0).i32(77).i32(0)); });
    EXPECT_EQ(player::shownText(box->ttfTypeName), "战报");
    EXPECT_TRUE(player::shown(box->nodeWar));
    EXPECT_FALSE(player::shown(box->nodeItems));
    EXPECT_EQ(box->reportId(), 77);
    Battle::getInstance()->replay = false;
    Battle::getInstance()->battleType = 2;
    press("onViewWar");
    EXPECT_TRUE(Battle::getInstance()->replay);
    EXPECT_EQ(Battle::getInstance()->battleType, 0);
    EXPECT_EQ(requests(21305), (std::vector<Bytes>{BodyBuilder().i32(0).i32(77).bytes()}));
    press("onCloseDetails");

    // A private mail: the reply button, then the reply form's checks.
    harness::tap(rows[2]);
    const std::string longContent(300, 'c');
    deliver([&] { pushGame(41302, BodyBuilder().i32(23).str("甲").i32(1).str("问").str(longContent).i32(0).i32(0)); });
    EXPECT_EQ(player::shownText(box->ttfTypeName), "甲");
    EXPECT_TRUE(player::shown(box->btnReply));
    engine::Node* text = box->svContent->getContainer();
    EXPECT_GE(text->getContentSize().height, box->svContent->getViewSize().height);
    press("onReply");
    EXPECT_FALSE(player::shown(box->nodeDetails));
    ASSERT_TRUE(player::shown(box->nodeReply));
    ASSERT_NE(box->replyTitleBox(), nullptr);
    EXPECT_EQ(box->replyTitleBox()->getMaxLength(), 30);
    EXPECT_EQ(box->replyContentBox()->getMaxLength(), 500);
    box->replyContentBox()->setText("正文");
    press("onSend");
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "邮件标题不能为空");
    box->replyContentBox()->setText("");
    box->replyTitleBox()->setText("回");
    press("onSend");
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "邮件内容不能为空");
    EXPECT_EQ(tipsUnder(sceneLayer).back()->getColor(), kRed);
    box->replyContentBox()->setText("正文");
    press("onSend");
    EXPECT_FALSE(player::shown(box->nodeReply));
    EXPECT_EQ(requests(21304), (std::vector<Bytes>{BodyBuilder().i32(9).str("回").str("正文").bytes()}));
    deliver([&] { pushGame(41304, BodyBuilder()); });
    EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "发送成功");
    EXPECT_EQ(tipsUnder(sceneLayer).back()->getColor(), kGreen);
}

TEST_F(MailTest, DeletingRedrawsOrRefetches) {
    struct Case {
        const char* name;
        int32_t total;
        int32_t deleted;
        bool unread;
        size_t rowsAfter;
        bool refetch;
    };
    const Case cases[] = {
        {"1 of 6 shown of 6: redrawn", 6, 102, false, 5, false},
        {"1 of 6 shown of 12: the first page again", 12, 102, false, 6, true},
        {"an unread one lowers the count", 6, 100, true, 5, false},
        {"an unknown id", 6, 999, false, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailLayer* box = openBox();
        ASSERT_NE(box, nullptr);
        Email::getInstance()->setUnreadCount(3);
        std::vector<MailRow> mails = privateMails(0, 6);
        mails[0].read = 0;
        deliver([&] { pushGame(41301, listReply(0, c.total, 0, mails)); });
        const size_t listsBefore = requests(21301).size();
        engine::Node* del = box->rows()[2]->childAt(6);  // the delete button carries the id
        EXPECT_EQ(del->getTag(), 102);
        ASSERT_TRUE(player::tap(del));
        deliver([&] { pushGame(41303, BodyBuilder().i32(c.deleted)); });
        EXPECT_EQ(player::shownText(tipsUnder(sceneLayer).back()), "删除成功");
        EXPECT_EQ(box->rows().size(), c.rowsAfter);
        EXPECT_EQ(Email::getInstance()->unreadCount(), c.unread ? 2 : 3);
        EXPECT_EQ(requests(21301).size(), listsBefore + (c.refetch ? 1 : 0));
        if (c.refetch) {
            EXPECT_EQ(requests(21301).back(), listRequest(0, 0, 10));
        }
        press("onClose");
    }
    EXPECT_EQ(requests(21303).size(), 4u);
    EXPECT_EQ(requests(21303)[0], BodyBuilder().i32(102).bytes());
}

// The mail box's list reply carries the page's start (the request's start) as its third value: a
// first page replaces the box's list, a later one extends it. A server that answers every list and
// deletion from one store of mails, as the game server does.
class MailStore {
public:
    explicit MailStore(std::vector<MailRow> mails) : m_mails(std::move(mails)) {}
    // The reply to a list request: the mails of its type from its start, at most its count.
    BodyBuilder list(const Bytes& request) const {
        const int32_t type = intAt(request, 0), start = intAt(request, 4), count = intAt(request, 8);
        std::vector<MailRow> ofType;
        for (const MailRow& m : m_mails)
            if (type == 0 || m.type == type) ofType.push_back(m);
        std::vector<MailRow> page;
        for (size_t i = static_cast<size_t>(start); i < ofType.size() && page.size() < static_cast<size_t>(count); ++i)
            page.push_back(ofType[i]);
        return listReply(type, static_cast<int32_t>(ofType.size()), start, page);
    }
    // The reply to a deletion: the mail leaves the store.
    BodyBuilder remove(const Bytes& request) {
        const int32_t id = intAt(request, 0);
        std::erase_if(m_mails, [id](const MailRow& m) { return m.id == id; });
        return BodyBuilder().i32(id);
    }

private:
    static int32_t intAt(const Bytes& b, size_t at) {
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }
    std::vector<MailRow> m_mails;
};

class MailBoxTabsTest : public MailTest {
protected:
    // Answers the last list request the box sent.
    void answerList() {
        ASSERT_FALSE(requests(21301).empty());
        deliver([&] { pushGame(41301, store.list(requests(21301).back())); });
    }
    // Touches the delete button of the shown row of that mail and answers its deletion.
    void deleteByTouch(EmailLayer* box, int32_t id) {
        engine::Node* del = nullptr;
        for (engine::Node* row : box->rows())
            if (row->getTag() == id) del = row->childAt(6);
        ASSERT_TRUE(player::tap(del)) << "mail " << id;
        deliver([&] { pushGame(41303, store.remove(requests(21303).back())); });
    }
    // The ids of the rows shown, from the top.
    static std::vector<int> shownIds(EmailLayer* box) {
        std::vector<int> ids;
        for (engine::Node* row : box->rows())
            if (harness::visibleChain(row)) ids.push_back(row->getTag());
        return ids;
    }
    static std::vector<int> ids(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    // Mails 1 to 12: odd ids system mails, even ids private ones.
    MailStore store{[] {
        std::vector<MailRow> mails;
        for (int32_t id = 1; id <= 12; ++id)
            mails.push_back({id, id % 2 ? 2 : 3, 1700000000 + id, 1, 50, id % 2 ? "" : "甲", "信" + std::to_string(id)});
        return mails;
    }()};
};

TEST_F(MailBoxTabsTest, SwitchingTabsShowsOnlyThatTabsMailsAndDeletingKeepsTheListRight) {
    EmailLayer* box = openBox();
    ASSERT_NE(box, nullptr);
    answerList();
    EXPECT_EQ(shownIds(box), ids(1, 10));
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "12/50");

    press("onPrivateEmail");
    answerList();
    EXPECT_EQ(shownIds(box), (std::vector<int>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(box->keptList().size(), 6u) << "the all tab's mails are gone from the box";
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "6/50");

    // Six of six shown: a deletion redraws the five others.
    deleteByTouch(box, 4);
    EXPECT_EQ(shownIds(box), (std::vector<int>{2, 6, 8, 10, 12}));
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "5/50");

    press("onSysEmail");
    answerList();
    EXPECT_EQ(shownIds(box), (std::vector<int>{1, 3, 5, 7, 9, 11}));

    // Back on the all tab, ten of eleven are shown; five deletions leave five of six, and the box
    // asks for the first page again, which replaces its list.
    press("onAllEmail");
    answerList();
    EXPECT_EQ(shownIds(box), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
    const size_t listsBefore = requests(21301).size();
    for (int32_t id : {1, 2, 3, 5, 6}) deleteByTouch(box, id);
    ASSERT_EQ(requests(21301).size(), listsBefore + 1);
    EXPECT_EQ(requests(21301).back(), listRequest(0, 0, 10));
    answerList();
    EXPECT_EQ(shownIds(box), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(box->keptList().size(), 6u);
    EXPECT_EQ(player::shownText(box->ttfEmailCount), "6/50");
    EXPECT_EQ(player::shownText(box->rows().front()->childAt(5)), "信7");
}

TEST_F(MailTest, RepliesWithoutAMailBoxAreDropped) {
    deliver([&] {
        pushGame(41301, listReply(0, 3, 0, privateMails(0, 3)));
        pushGame(41302, BodyBuilder().i32(1).str("").i32(1).str("t").str("c").i32(0).i32(0));
        pushGame(41303, BodyBuilder().i32(1));
        pushGame(41309, BodyBuilder().i32(0));
        pushGame(41301, BodyBuilder().i32(0).i32(3).i32(0).i32(1000000));  // a count the body cannot hold
    });
    EXPECT_EQ(sceneLayer->getChildByTag(kTagEmailLayer), nullptr);
    EXPECT_EQ(tipsUnder(sceneLayer).size(), 1u);  // only the claim's own tip
}

TEST_F(MailTest, ThePopUpsComposeFormWritesToItsPlayer) {
    Tips* tips = rivalPopUp(66);
    ASSERT_NE(tips, nullptr);
    engine::Node* rivals = screen();
    press("onEmail");
    auto* form = dynamic_cast<SendEmailLayer*>(rivals->getChildByTag(kTagSendEmailLayer));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->titleBox(), nullptr);
    EXPECT_EQ(form->titleBox()->getMaxLength(), 30);
    EXPECT_EQ(form->contentBox()->getMaxLength(), 500);
    EXPECT_EQ(form->contentBox()->getInputMode(), 0);

    press("onSendEmail");
    EXPECT_EQ(player::shownText(tipsUnder(rivals).back()), "邮件标题不能为空");
    EXPECT_FLOAT_EQ(tipsUnder(rivals).back()->getFontSize(), 40.f);
    EXPECT_EQ(tipsUnder(rivals).back()->getColor(), kRed);
    form->titleBox()->setText("   ");
    press("onSendEmail");
    EXPECT_EQ(player::shownText(tipsUnder(rivals).back()), "邮件内容不能为空");
    form->contentBox()->setText("x");
    press("onSendEmail");
    EXPECT_EQ(rivals->getChildByTag(kTagSendEmailLayer), nullptr);
    EXPECT_TRUE(tips->isAcceptTouch());
    EXPECT_TRUE(player::button("onEmail") != nullptr && player::reaches(harness::worldCenter(player::button("onEmail")),
                                                                        player::button("onEmail")))
        << "the pop-up takes the touch again";
    EXPECT_EQ(requests(21304), (std::vector<Bytes>{BodyBuilder().i32(66).str("   ").str("x").bytes()}));
}

TEST_F(MailTest, TheAlliancePanelsComposeFormWritesToTheAlliance) {
    ASSERT_NE(rivalPopUp(66), nullptr);
    // The menu bar's alliance button asks for the alliance list; its reply opens the panel.
    press("onSwitchOption");
    harness::advance(0.4);
    press("onLeague");
    deliver([&] { pushGame(41701, BodyBuilder().i32(0).i32(1).i32(0)); });
    harness::advance(0.5);
    auto* league = dynamic_cast<LeagueLayer*>(screen()->getChildByTag(kTagLeagueLayer));
    ASSERT_NE(league, nullptr);
    press("onLeagueEmail");
    auto* form = dynamic_cast<SendEmailLayer*>(league->getChildByTag(kTagSendEmailLayer));
    ASSERT_NE(form, nullptr);
    form->titleBox()->setText("盟");
    form->contentBox()->setText("集合");
    press("onSendEmail");
    EXPECT_EQ(league->getChildByTag(kTagSendEmailLayer), nullptr);
    EXPECT_EQ(requests(21720), (std::vector<Bytes>{BodyBuilder().str("盟").str("集合").bytes()}));
    EXPECT_TRUE(requests(21304).empty());

    deliver([&] { pushGame(41721, BodyBuilder()); });
    EXPECT_TRUE(league->isAcceptTouch());
    ASSERT_EQ(tipsUnder(league).size(), 1u);
    EXPECT_EQ(player::shownText(tipsUnder(league)[0]), "发送成功！");
    EXPECT_EQ(tipsUnder(league)[0]->getColor(), kGreen);
}

TEST_F(MailTest, ClosingTheFormWithoutAPopUpFreesItsParent) {
    // Built by hand: no player reaches it. The form opens only over a pop-up or the alliance panel,
    // and nothing drops the pop-up while the form is open; this is what the opener would leave (the
    // screen's touches off) if something did, and closing must not leave the screen dead then.
    TouchSwitch::setAcceptTouch(sceneLayer, false, true);
    SendEmailLayer* form = SendEmailLayer::layer();
    ASSERT_NE(form, nullptr);
    sceneLayer->addChild(form, 10, kTagSendEmailLayer);
    harness::step();
    press("onClose");
    EXPECT_TRUE(sceneLayer->isAcceptTouch());
    EXPECT_EQ(sceneLayer->getChildByTag(kTagSendEmailLayer), nullptr);
    EXPECT_TRUE(player::press("onEmail")) << "the menu bar's mail button takes the touch again";
    EXPECT_NE(sceneLayer->getChildByTag(kTagEmailLayer), nullptr);
}

}  // namespace
}  // namespace chatmailtest
