// The home HUD over the city: its buttons' requests and panels, the function buttons, the chat
// ticker, the battle-report badge, the gift row and the reward positions; and the HUD's senders.
#include <cstdio>

#include "Common/TipsSmall.h"
#include "HudFixture.h"

#include <algorithm>
#include <set>

#include "support/PlayerView.h"
#include "Common/CommonDefine.h"
#include "Config/RewardTables.h"
#include "Platform/FloatingTip.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Chat/Chat.h"
#include "System/League/LeagueModels.h"
#include "System/Reward/Reward.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// Calls the server's senders directly, without opening the home screen. A row gives the call, the
// message id and the exact body, where {} stands for an empty one. For the war ranking the first
// argument is shifted and the second is not: (0, 3) goes out as the ints 1 and 3.
TEST_F(HudTest, TheHudSendersWriteTheirBodies) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"battle reports", 22301, [s] { return s->sendViewPVPEmail(); }, {}},
        {"gift codes", 21606, [s] { return s->sendGiftCodeCheck(); }, {}},
        {"invitations", 21609, [s] { return s->sendBindList(); }, {}},
        {"exploration time", 21805, [s] { return s->sendGetAdventureTime(); }, {}},
        {"war prop rewards", 22603, [s] { return s->sendLeagueWarINReward(); }, {}},
        {"war ranking, page counted from 1 on the wire", 22609, [s] { return s->sendLeagueWarWinCountRank(0, 3); },
         BodyBuilder().i32(1).i32(3).bytes()},
        {"war defeats", 22616, [s] { return s->sendLeagueFailedCount(); }, {}},
    });
}

// One press and what must follow from it. The rows run one after another on the same home screen,
// so a row has to leave that screen usable for the next one.
struct SelectorCase {
    const char* selector;
    // May be null. It runs after the old frames are dropped and just before the press, so it can
    // set the player up for this row without reopening the home screen.
    std::function<void()> prepare;
    // Compared in order and in number: a missing, extra or swapped request fails the row.
    std::vector<std::pair<uint16_t, Bytes>> frames;
    int panelTag;       // on the home screen; 0 none
    int panelZ;
    // Must not be null in a row with a panelTag, because the loop reads its first character. An
    // empty string means the panel is closed by a touch outside it.
    const char* close;  // the panel's own close button
    bool awaiting;      // the home screen shows its loading for a reply afterwards
};

// Presses the HUD's buttons in turn and checks three results for each: the frames sent, the
// loading on the home screen, and the panel with its tag and z-order. Panels are closed again
// within their own row.
TEST_F(HudTest, EachButtonSendsItsRequestsOrOpensItsPanel) {
    Player* p = Player::getInstance();
    // Buttons follow the opened functions, so the whole range of ids is opened before the home
    // screen is built; otherwise some of the buttons would be hidden and could not be pressed.
    for (int id = 0; id <= 28; ++id) p->appendOpenFunc(id);
    // Opening function 19 is not enough to show its button; this flag must be on as well.
    p->activityButtonFlag = 1;
    openHome();
    const SelectorCase cases[] = {
        {"onForce", nullptr, {{20008, {}}}, 1001, 11, "onClose", false},
        {"onAddPower", [p] { p->stamina = 10; p->staminaCap = 50; p->staminaPurchaseArgument = 1; },
         {{21405, BodyBuilder().i32(0).bytes()}}, 0, 0, nullptr, false},
        {"onChat", nullptr, {}, 1019, 12, "onClose", false},
        {"onNotice", [p] { p->noticeId = 77; }, {{20009, BodyBuilder().i32(77).bytes()}}, 0, 0, nullptr, true},
        {"onSpeedUp", [p] { p->queueSelector = 0; }, {{20114, {}}}, 0, 0, nullptr, true},
        {"onGrand", nullptr, {{22301, {}}}, 0, 0, nullptr, true},
        {"onRecharge", nullptr, {{21401, {}}}, 0, 0, nullptr, true},
        {"onRechargeFirst", nullptr, {}, 1060, 13, "onClose", false},
        {"onGift", nullptr, {{21601, BodyBuilder().i32(0).i32(2).bytes()}}, 0, 0, nullptr, true},
        {"onGiftCode", nullptr, {{21606, {}}}, 0, 0, nullptr, true},
        {"onBattle", [] { Campaign::getInstance()->campaignListCount = 0; }, {{21008, {}}}, 0, 0, nullptr, true},
        {"onPK", nullptr, {{20508, BodyBuilder().i32(0).bytes()}}, 0, 0, nullptr, true},
        {"onMine", nullptr, {{20510, {}}}, 1066, 10, "onClose", false},
        {"onSFB", [] { Campaign::getInstance()->sfbHighestId = 0; }, {{22205, {}}}, 0, 0, nullptr, true},
        {"onMFB", nullptr, {{22001, {}}}, 0, 0, nullptr, true},
        {"onShop", nullptr, {{22501, BodyBuilder().i32(4).bytes()}}, 0, 0, nullptr, true},
        {"onLeagueWar", nullptr,
         {{22603, {}}, {22609, BodyBuilder().i32(1).i32(3).bytes()}, {22601, {}}, {22616, {}}, {22602, {}}}, 0, 0,
         nullptr, true},
        {"onChangeUp", nullptr, {}, 1103, 12, "onClose", false},
        {"onInvite", nullptr, {{21609, {}}}, 0, 0, nullptr, true},
        {"onOffical", nullptr, {{23501, {}}}, 1115, 12, "onClose", false},
        {"onWelfare", nullptr, {}, 1130, 12, "", false},  // a touch beside it closes it
        {"onFestival", nullptr, {}, 0, 0, nullptr, false},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.selector);
        // Needed before every press: the battle buttons are silent until the home screen is ready,
        // and the gift buttons are silent while the loading of the previous row is still up.
        settle();
        // Drops what earlier rows and the settling sent, so that the frames read after the press
        // belong to this row alone.
        newFrames();
        if (c.prepare) c.prepare();
        // Taken before the press as the baseline for rows without a panel, where at most the
        // loading may be added.
        const size_t children = m_home->getChildren().size();
        press(c.selector);
        const auto sent = newFrames();
        // An ASSERT, because the loop below indexes the row's frames by the position in what was
        // sent; one frame too many would read past the end.
        ASSERT_EQ(sent.size(), c.frames.size());
        for (size_t i = 0; i < sent.size(); ++i) expectFrame(sent[i], c.frames[i].first, c.frames[i].second);
        EXPECT_EQ(m_home->isLoadingShown(), c.awaiting) << "the spinner of a request waiting for its reply";
        if (c.panelTag) {
            engine::Node* panel = m_home->getChildByTag(c.panelTag);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), c.panelZ);
            EXPECT_TRUE(player::shown(panel));
            // The welfare row is the one with an empty name here, so it takes the other branch.
            if (*c.close) {
                ASSERT_NO_FATAL_FAILURE(closeWith(panel, c.close));
            } else {
                player::tap(engine::Point(20, 400));
            }
            // A panel left behind would lie over the HUD and take the touches of the rows that
            // follow.
            EXPECT_EQ(m_home->getChildByTag(c.panelTag), nullptr);
        } else {
            EXPECT_LE(m_home->getChildren().size(), children + 1);  // the spinner at most
        }
    }
    // The onSpeedUp row set this to 0 before its press, so finding 1 here shows that it was
    // written again afterwards.
    EXPECT_EQ(p->queueSelector, 1);
    EXPECT_EQ(asserts(), 0);
}

TEST_F(HudTest, TheHiddenGiftButtonsAreNotShown) {
    // The recharge-total and login gifts open from the gift row's other buttons; their own stay hidden.
    openHome();
    EXPECT_FALSE(player::shown(hud->btnRechargeG));
    EXPECT_FALSE(player::shown(hud->btnGiftLogin));
}

// Covers two separate guards: the start-up time of the home screen for the battle buttons, and a
// visible loading for the gift buttons. Neither may let a request through.
TEST_F(HudTest, ReadyOnlyAndSpinnerGuardedButtonsStaySilent) {
    Player* p = Player::getInstance();
    for (int id = 0; id <= 28; ++id) p->appendOpenFunc(id);
    openHome();
    // The home screen is not ready during its start-up time: the battle buttons do nothing.
    ASSERT_FALSE(m_home->ready);
    // Functions are open and the buttons can be pressed, so the silence comes from the screen not
    // being ready. The same selectors do send their requests in the table test, after settling.
    for (const char* selector : {"onBattle", "onPK", "onSFB", "onMFB", "onLeagueWar"}) press(selector);
    EXPECT_TRUE(newFrames().empty());
    // A request's loading is up: the gift buttons do nothing.
    settle();
    // This request gets no reply here, so its loading stays up while the gift buttons are tried.
    press("onGrand");
    ASSERT_TRUE(m_home->isLoadingShown());
    // Removes the request of onGrand itself; without this the emptiness check below would fail on
    // it.
    newFrames();
    for (const char* selector : {"onGift", "onGiftCode", "onRechargeFirst"}) press(selector);
    EXPECT_TRUE(newFrames().empty());
    // onRechargeFirst sends no frame even when it works, so an empty frame list proves nothing
    // about it. The absence of its panel does.
    EXPECT_EQ(m_home->getChildByTag(1060), nullptr);
}

// The counterpart of the onAddPower row in the table test: there stamina 10 of 50 sends message
// 21405, while here 50 of 50 already counts as full and leads to a tip.
TEST_F(HudTest, StaminaAtTheCapFloatsATipAndSendsNothing) {
    openHome();
    settle();
    Player* p = Player::getInstance();
    // Set after the home screen is open, so the press has to look at the player's current values
    // and not at those from when the HUD was built.
    p->stamina = 50;
    p->staminaCap = 50;
    // The tip is attached to the button itself, so the button is kept to search beneath it after
    // the press.
    engine::Node* at = player::button("onAddPower");
    ASSERT_NE(at, nullptr);
    press("onAddPower");
    EXPECT_TRUE(newFrames().empty());
    EXPECT_EQ(tipsOn(at), (std::vector<std::string>{"体力值已满!"}));
    engine::Node* tip = harness::findAll(at, [](engine::Node* n) { return n->getTag() == kTagFlyTip; }).front();
    EXPECT_EQ(tip->getColor(), (engine::Color3B{0, 0, 255}));
}

TEST_F(HudTest, TheMineButtonOpensOnceAndTheForumDialogSitsOnTheHud) {
    Player::getInstance()->appendOpenFunc(2);
    openHome();
    settle();
    newFrames();
    press("onMine");
    // A second touch there lands on the mine area, which now covers the button.
    player::tap(harness::worldCenter(player::button("onMine")));
    const auto sent = newFrames();
    // Two touches were made at the same spot but one request went out: the second touch did not
    // reach the button again.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header.id, 20510);
    auto* mines = dynamic_cast<MineAreaLayer*>(m_home->getChildByTag(kTagMineAreaLayer));
    ASSERT_NE(mines, nullptr);
    EXPECT_TRUE(mines->isLoadingShown());
    // Unanswered, its loading times out; its close button closes it and the forum button takes the touch.
    stepSeconds(10.1);
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    press("onBBS");
    // Looked up on the HUD and not on the home screen, unlike the mine area above.
    auto* dialog = dynamic_cast<TipsSmall*>(hud->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_EQ(dialog->tipType, kTipSmallForum);
    // The dialog hangs on the HUD, yet it must block touches on the home screen behind it too.
    EXPECT_FALSE(m_home->isAcceptTouch());
}

TEST_F(HudTest, TheWelfarePanelIsPlacedBesideItsButton) {
    Player::getInstance()->appendOpenFunc(26);
    openHome();
    settle();
    press("onWelfare");
    engine::Node* panel = m_home->getChildByTag(1130);
    ASSERT_NE(panel, nullptr);
    const engine::Point b = hud->btnWelfare->getPosition();
    const engine::Size size = panel->getContentSize();
    // The panel's place is worked out from the button's position and the panel's own size. With a
    // button at (300, 200) and a panel of 200 by 100, x is 300 - 50 - 5 = 245 and y is 200 - 50 =
    // 150, which centres it vertically on the button if its position is its lower left corner.
    EXPECT_FLOAT_EQ(panel->getPositionX(), b.x - size.width * 0.25f - 5.f);
    EXPECT_FLOAT_EQ(panel->getPositionY(), b.y - size.height * 0.5f);
    // Closed by a touch beside it, a second press opens it again, once.
    player::tap(engine::Point(20, 400));
    EXPECT_EQ(m_home->getChildByTag(1130), nullptr);
    settle();
    press("onWelfare");
    // Counts all matches, because a lookup by tag returns a single node and would hide a second
    // panel under the same tag.
    EXPECT_EQ(harness::findAll(m_home, [](engine::Node* n) { return n->getTag() == 1130; }).size(), 1u);
    EXPECT_FALSE(hud->isAcceptTouch());
}

// A function button needs more than an opened function. Ids 0 and 5 show at once, 1 was never
// opened, 19 also waits for the activity flag, and 7 waits until its unlock notice has left the
// queue.
TEST_F(HudTest, FunctionButtonsFollowTheOpenedFunctionsTheActivityFlagAndQueuedNotices) {
    openHome();
    Player* p = Player::getInstance();
    for (int id : {0, 5, 19, 7}) p->appendOpenFunc(id);
    UnlockInfo::getInstance()->unlockFunction(7, false);
    // The functions were opened after the HUD was built, so the buttons have to be laid out again
    // before they are checked.
    hud->updateInfo();
    auto shown = [this](int tag) { return player::shown(hud->nodeFunc->getChildByTag(tag)); };
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(19)) << "the activity flag is off";
    EXPECT_FALSE(shown(7)) << "its notice is still queued";
    p->activityButtonFlag = 1;
    // Empties the queue of notices, which releases button 7; the flag set just above releases
    // button 19.
    UnlockInfo::getInstance()->resetData();
    hud->updateInfo();
    EXPECT_TRUE(shown(19));
    EXPECT_TRUE(shown(7));
}

TEST_F(HudTest, EveryFunctionButtonAPlayerCanSeeIsBoundToItsOwnAction) {
    openHome();
    Player* p = Player::getInstance();
    for (int id = 0; id <= 28; ++id) p->appendOpenFunc(id);
    p->activityButtonFlag = 1;
    hud->updateInfo();
    stepSeconds(0.1);
    std::set<std::string> selectors;
    std::vector<int> shownTags;
    for (engine::Node* child : hud->nodeFunc->getChildren()) {
        // Hidden buttons are left out: one without an action does no harm as long as the player
        // cannot see it.
        if (!player::shown(child)) continue;
        shownTags.push_back(child->getTag());
        auto* button = dynamic_cast<engine::Control*>(child);
        ASSERT_NE(button, nullptr) << child->getTag();
        EXPECT_FALSE(button->boundSelector().empty()) << "button " << child->getTag() << " \"" << player::shownText(child)
                                                      << "\" does nothing";
        // The insert reports false when the selector is already in the set, which means that two
        // visible buttons would do the same thing.
        EXPECT_TRUE(selectors.insert(button->boundSelector()).second)
            << "button " << child->getTag() << " repeats " << button->boundSelector();
    }
    // The children need not be stored in tag order, so the tags are sorted before the comparison.
    std::sort(shownTags.begin(), shownTags.end());
    // Of the 29 ids opened, ten have a visible button in this node. Others appear elsewhere; 8 and
    // 9, for instance, are entries of the menu bar.
    EXPECT_EQ(shownTags, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 18, 19}));
}

// Every figure has a different value, so a label wired to the wrong field of the player shows up
// as a wrong number.
TEST_F(HudTest, TheFiguresAreShownAsDecimalNumbers) {
    Player* p = Player::getInstance();
    p->level = 12;
    p->force = 3456;
    p->stamina = 78;
    p->gold = 90;
    p->silver = 12345;
    p->medicine = 6;
    p->legion = 7;
    p->prestige = 8;
    openHome();
    EXPECT_EQ(player::shownText(hud->ttfLevel), "12");
    EXPECT_EQ(player::shownText(hud->ttfForce), "3456");
    EXPECT_EQ(player::shownText(hud->ttfPower), "78");
    EXPECT_EQ(player::shownText(hud->ttfGold), "90");
    EXPECT_EQ(player::shownText(hud->ttfSilver), "12345");
    EXPECT_EQ(player::shownText(hud->ttfMedicine), "6");
    EXPECT_EQ(player::shownText(hud->ttfLegion), "7");
    EXPECT_EQ(player::shownText(hud->ttfPrestige), "8");
}

// Needs no home screen, as the line is built by a static function from its arguments. The player's
// own id is 1 in all the cases.
TEST(HudChatLine, EachChannelAndDirectionHasItsFormat) {
    struct Case {
        const char* what;
        int channel, sender, receiver;
        const char* text;
    };
    // On channel 4 the wording depends on which side is the player: receiver 1 gives "Ann对我说",
    // sender 1 gives "我对Bob说". Elsewhere sender 1 becomes "我说", another positive sender keeps the
    // name with "说", and zero or a negative sender gives the name with a bare colon. The bracket
    // holds the channel name passed in, whatever the channel number.
    const Case cases[] = {
        {"private to me", 4, 9, 1, "[私] Ann对我说:hi"},
        {"private from me", 4, 1, 9, "[私] 我对Bob说:hi"},
        {"world from me", 1, 1, 0, "[私] 我说:hi"},
        {"world from a player", 1, 9, 0, "[私] Ann说:hi"},
        {"system line", 1, 0, 0, "[私] Ann:hi"},
        {"negative sender", 2, -3, 0, "[私] Ann:hi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeUINewLayer::chatLine(c.channel, 1, c.sender, c.receiver, "私", "Ann", "Bob", "hi"), c.text) << c.what;
}

TEST_F(HudTest, AChatLineStaysSixTicksAndANewerOneShowsAtOnce) {
    openHome();
    Chat* chat = Chat::getInstance();
    chat->clearChat();
    // Just over a second, enough for one tick of the HUD with the chat empty, so the ticker is
    // known to be hidden before the first line arrives.
    stepSeconds(1.05);
    EXPECT_FALSE(player::shown(hud->nodeChat));
    S_ChatContent line;
    line.channel = 1;
    line.senderId = 9;
    line.senderName = "Ann";
    line.channelName = "世界";
    line.text = "hello";
    line.tag = chat->counter + 1;
    chat->setChatWorld(Chat(line));
    int visibleTicks = 0;
    // Runs two ticks longer than the line may stay, so a line that never goes away is counted as 8
    // and fails.
    for (int i = 0; i < 8; ++i) {
        stepSeconds(1.0);
        if (!player::shown(hud->nodeChat)) continue;
        ++visibleTicks;
        EXPECT_EQ(player::shownText(hud->ttfChatContent), "[世界] Ann说:hello");
    }
    EXPECT_EQ(visibleTicks, 6);
    line.text = "again";
    line.tag = chat->counter + 1;
    chat->setChatWorld(Chat(line));
    stepSeconds(1.0);
    EXPECT_TRUE(player::shown(hud->nodeChat));
    EXPECT_EQ(player::shownText(hud->ttfChatContent), "[世界] Ann说:again");
    // The newer line begins its own hold from 0 and does not carry on the count of the line before
    // it.
    EXPECT_EQ(hud->chatHold(), 0);
}

// Counts over everything the player has recorded so far, whatever kind of call it was, so callers
// take a value beforehand and compare the difference. The name may match anywhere in the path.
int soundsPlayed(const char* name) {
    int n = 0;
    for (const auto& c : engine::AudioPlayer::getInstance()->calls())
        if (c.path.find(name) != std::string::npos) ++n;
    return n;
}

TEST_F(HudTest, TheBattleReportBadgeSoundsOncePerNewCountAndZeroHidesIt) {
    openHome();
    engine::AudioPlayer::getInstance()->setEffectsOn(true);
    const int before = soundsPlayed("new_mail.caf");
    hud->setGrandCount(3);
    // The same count again is not news, so it must stay silent: two calls, one sound.
    hud->setGrandCount(3);
    EXPECT_EQ(soundsPlayed("new_mail.caf"), before + 1);
    EXPECT_TRUE(player::shown(hud->sprGrand));
    EXPECT_EQ(player::shownText(hud->sprGrand->childAt(0)), "3");
    engine::Node* button = hud->nodeFunc->getChildByTag(18);
    EXPECT_GT(button->numberOfRunningActions(), 0u);
    hud->setGrandCount(0);
    EXPECT_FALSE(player::shown(hud->sprGrand));
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    // Stopping the pulse partway could leave the button enlarged, so its scale has to be put back
    // to 1.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    // The same number as before, but the zero in between cleared the remembered count, so 3 is new
    // again and sounds a second time.
    hud->setGrandCount(3);
    EXPECT_EQ(soundsPlayed("new_mail.caf"), before + 2);
}

// The badge's sound is the downloaded one in the writable directory, as every other effect's: the
// unread-report count arrives, the HUD's next tick shows it and sounds once.
TEST_F(HudTest, TheBattleReportSoundComesFromTheWritableDirectory) {
    openHome();
    engine::AudioPlayer::getInstance()->setEffectsOn(true);
    // The count comes in as a server message here, in contrast to the direct calls of the test
    // above, so the path from the network to the badge is covered as well.
    deliver([&] { push(m_game, 42303, BodyBuilder().i32(2), gameHandle()); });
    stepSeconds(1.1);
    EXPECT_TRUE(harness::visibleChain(hud->sprGrand));
    EXPECT_EQ(player::shownText(hud->sprGrand->childAt(0)), "2");
    std::vector<std::string> played;
    for (const auto& c : engine::AudioPlayer::getInstance()->calls())
        if (c.call == "playEffect" && c.path.find("new_mail.caf") != std::string::npos) played.push_back(c.path);
    // Comparing the whole list checks two things at once: a single entry means one sound, and the
    // entry must be the full path in the writable directory.
    EXPECT_EQ(played, (std::vector<std::string>{engine::FileUtils::getInstance()->getWritablePath() + "new_mail.caf"}));
}

TEST_F(HudTest, AShiningButtonStopsThePreviousOneAndIgnoresTagsOutOfRange) {
    openHome();
    engine::Node* a = hud->nodeFunc->getChildByTag(3);
    engine::Node* b = hud->nodeFunc->getChildByTag(4);
    hud->setShineFunc(3, 0);
    EXPECT_TRUE(player::shown(a));
    EXPECT_GT(a->numberOfRunningActions(), 0u);
    // With a delay, the previous button stops at once, while the new one stays hidden until the
    // half second has passed.
    hud->setShineFunc(4, 0.5f);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_FALSE(player::shown(b));
    stepSeconds(0.6);
    EXPECT_TRUE(player::shown(b));
    // Function ids run from 0 to 28, so 29 is the first one past the end. Such a tag is still
    // remembered and still stops the running pulse, but no button starts in its place.
    for (int tag : {29, -1, 100}) {
        hud->setShineFunc(tag, 0);
        EXPECT_EQ(hud->shineTag(), tag);
    }
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
}

// Writes a small gift table with one row of type 1 and one of type 2, replacing any file of that
// name. The directory must end with a separator, since the file name is simply appended. A failed
// ASSERT leaves this helper only, not the test that called it.
void giftRows(const std::string& dir) {
    std::FILE* f = std::fopen((dir + "gift_c.xml").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><gift>\n"
               "<item><giftType>1</giftType><order>1</order><id>11</id><giftName>a</giftName><chargeGold>0</chargeGold><describe>d</describe></item>\n"
               "<item><giftType>2</giftType><order>1</order><id>21</id><giftName>b</giftName><chargeGold>0</chargeGold><describe>d</describe></item>\n"
               "</gift></config>\n", f);
    std::fclose(f);
}

TEST_F(HudTest, TheGiftRowRunsLeftwardsFromTheOnlineButton) {
    Player* p = Player::getInstance();
    for (int id : {26, 27, 28}) p->appendOpenFunc(id);
    Reward::getInstance()->giftStateList.clear();
    openHome();
    // The online button is the fixed right end of the row; the others are placed from it in steps
    // of 95.
    const float x = hud->btnOnline->getPositionX();
    hud->setGiftUIState();
    // No gift states: online and first recharge both shown.
    EXPECT_TRUE(player::shown(hud->btnOnline));
    EXPECT_FLOAT_EQ(hud->btnRechargeF->getPositionX(), x - 95);
    EXPECT_FLOAT_EQ(hud->btnOffical->getPositionX(), x - 190);
    EXPECT_FLOAT_EQ(hud->btnWelfare->getPositionX(), x - 285);
    EXPECT_FLOAT_EQ(hud->btnFestival->getPositionX(), x - 380);
    EXPECT_FALSE(player::shown(hud->btnGiftLogin));
    EXPECT_FALSE(player::shown(hud->btnRechargeG));
    EXPECT_TRUE(player::shown(hud->btnInvite));
    EXPECT_FALSE(player::shown(hud->btnCode));
    // An online state without a table row hides the online button: first recharge takes its place.
    Reward::getInstance()->giftStateList = {S_GiftState{2, 99, 0, false, 0}};
    hud->setGiftUIState();
    EXPECT_FALSE(player::shown(hud->btnOnline));
    // The row closes up when a button is hidden: every place moves one step to the right, so the
    // next button goes from x - 190 to x - 95.
    EXPECT_FLOAT_EQ(hud->btnRechargeF->getPositionX(), x);
    EXPECT_FLOAT_EQ(hud->btnOffical->getPositionX(), x - 95);
}

// Follows an online gift through its three looks on the HUD: node 132 with the time while it
// counts, node 131 when it is ready, and node 130 after updateNewGift(1).
TEST_F(HudTest, TheOnlineGiftCountdownEndsWithTheReadyMarker) {
    giftRows(engine::FileUtils::getInstance()->getWritablePath());
    // The table is a singleton and may already be loaded from an earlier test; dropping it makes
    // the next access read the file just written.
    ConfigGiftState::destroyInstance();
    // Type 2 and order 1 match the second row of the table, and the 3 is the seconds left. After
    // 2.05 seconds the countdown still shows, and one second later it is over.
    Reward::getInstance()->giftStateList = {S_GiftState{2, 1, 3, false, 0}};
    openHome();
    hud->setGiftUIState();
    ASSERT_NE(ConfigGiftState::getInstance()->getItem(2, 1), nullptr);
    EXPECT_TRUE(player::shown(hud->getChildByTag(132)));
    EXPECT_TRUE(player::shown(hud->ttfTime));
    stepSeconds(2.05);
    EXPECT_TRUE(player::shown(hud->getChildByTag(132)));
    stepSeconds(1.0);
    EXPECT_FALSE(player::shown(hud->getChildByTag(132)));
    EXPECT_FALSE(player::shown(hud->ttfTime));
    EXPECT_TRUE(player::shown(hud->getChildByTag(131)));
    hud->updateNewGift(1);
    EXPECT_FALSE(player::shown(hud->getChildByTag(131)));
    EXPECT_TRUE(player::shown(hud->getChildByTag(130)));
    // Both singletons outlive the test, so the gift state and the small table are cleared to keep
    // them from the tests that follow.
    Reward::getInstance()->giftStateList.clear();
    ConfigGiftState::destroyInstance();
}

TEST_F(HudTest, RewardsFlyToTheirFigure) {
    openHome();
    // A label's position is relative to its parent, while the icon position is expected in world
    // coordinates, so the label is converted before the comparison.
    auto world = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    // Several types share a figure: 1 and 6 go to the medicine, 7 and 8 to the legion. Types
    // without a figure, including a negative one, must give the zero point.
    const struct {
        int type;
        engine::Node* label;
    } cases[] = {{3, hud->ttfGold},     {4, hud->ttfSilver},   {1, hud->ttfMedicine}, {6, hud->ttfMedicine},
                 {5, hud->ttfPrestige}, {7, hud->ttfLegion},   {8, hud->ttfLegion},   {0, nullptr},
                 {2, nullptr},          {9, nullptr},          {-1, nullptr}};
    for (const auto& c : cases) {
        const engine::Point at = hud->getIconPosition(c.type);
        const engine::Point want = c.label ? world(c.label) : engine::Point();
        EXPECT_FLOAT_EQ(at.x, want.x) << c.type;
        EXPECT_FLOAT_EQ(at.y, want.y) << c.type;
    }
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(HudTest, TheAllianceWarCountdownRunsUntilTheWarStarts) {
    openHome();
    LeagueInfo* league = LeagueInfo::getInstance();
    // With this state the seconds are ignored: 5 are left over, and still no timer appears.
    league->warState = 1;
    league->warSeconds = 5;
    hud->startLWStartTimer();
    EXPECT_FALSE(player::shown(hud->ttfLWStartTimer)) << "already running: nothing to count";
    league->warState = 0;
    league->warSeconds = 2;
    hud->startLWStartTimer();
    EXPECT_TRUE(player::shown(hud->ttfLWStartTimer));
    EXPECT_EQ(player::shownText(hud->ttfLWStartTimer), ctimeString(2, true));
    // Slightly more than a second, so exactly one tick falls into the step: 2 becomes 1, and the
    // next step brings it to 0 and hides the label.
    stepSeconds(1.02);
    EXPECT_EQ(hud->lwSeconds(), 1);
    stepSeconds(1.0);
    EXPECT_EQ(hud->lwSeconds(), 0);
    EXPECT_FALSE(player::shown(hud->ttfLWStartTimer));
    // One more tick after the end shows that the countdown does not run on into negative numbers.
    stepSeconds(1.0);
    EXPECT_EQ(hud->lwSeconds(), 0) << "stopped";
}

// The war's seconds arrive with the alliance war's news while the home city is shown.
TEST_F(HudTest, TheAllianceWarCountdownFromTheLimitsOfAnInt) {
    openHome();
    const struct {
        int32_t seconds;
        int32_t afterATick;
        bool shown;
    } cases[] = {{3, 2, true}, {INT32_MAX, INT32_MAX - 1, true}, {INT32_MIN, INT32_MIN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        deliver([&] {
            // The seconds are the second int of the body. Each case arrives on the same home
            // screen, so the new value must replace a countdown still running from the case
            // before.
            push(m_game, 42601, BodyBuilder().i32(0).i32(c.seconds).i32(0).i32(0).str("").str("").i32(0), gameHandle());
        });
        // Checked before time moves on, while the label still shows the value as it was delivered.
        EXPECT_EQ(player::shownText(hud->ttfLWStartTimer), ctimeString(c.seconds, true));
        stepSeconds(1.02);
        EXPECT_EQ(hud->lwSeconds(), c.afterATick);
        EXPECT_EQ(harness::visibleChain(hud->ttfLWStartTimer), c.shown);
    }
}

}  // namespace
}  // namespace logintest
