// The elite dungeon on the real connection: the senders of both dungeon groups byte for byte, the
// scene's pages and modes, the stage list and the stage detail, driven by the server's replies and
// the engine's stepped clock.
#include <climits>

#include "Common/UnlockInfo.h"
#include "DungeonFixture.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/SFBDetailLayer.h"
#include "System/Campaign/SFBListLayer.h"
#include "System/Campaign/SFBScene.h"
#include "System/Mission/MissionInfo.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// The helpers below find widgets by tag and child index, so they depend on how the pages and cells
// are assembled. They return null when a node on the way is missing, which press() then reports.
class EliteDungeonTest : public DungeonTest {
protected:
    // Every campaign up to `highest`, each with its first stage cleared and its second open.
    static BodyBuilder allCampaigns(int highest) {
        // The reply holds a campaign count, then for each campaign its id, a 1, the number of
        // stages and that many pairs of stage id and state. Campaign 4 is written as 4, 1, 2,
        // 4001, 2, 4002, 1, where state 2 is cleared and 1 is open.
        BodyBuilder b;
        b.i32(highest);
        for (int c = 1; c <= highest; ++c) {
            b.i32(c).i32(1).i32(2);
            b.i32(c * 1000 + 1).i32(2).i32(c * 1000 + 2).i32(1);
        }
        return b;
    }
    // The campaign is stored before the reply goes out because the scene reads it while being
    // built; 0 means nothing is to be reopened. One step lets the new scene become the running
    // one. If it did not, the log is dumped and null returned, so callers assert on the result.
    SFBScene* open(int highest, int storedCampaign = 0) {
        Player::getInstance()->setGameState(kGameStateHometown);
        Campaign::getInstance()->storeCampLevel(storedCampaign, 0, false, false);
        send(42206, allCampaigns(highest));
        harness::step(1);
        auto* scene = dynamic_cast<SFBScene*>(harness::runningScene()->childAt(0));
        if (!scene) dumpLog();
        return scene;
    }
    // The holder and the button inside it carry the same tag, the mode number 0 to 2, hence the
    // two lookups.
    static engine::Button* modeButton(engine::Node* page, int mode) {
        engine::Node* holder = page ? page->getChildByTag(mode) : nullptr;
        return holder ? dynamic_cast<engine::Button*>(holder->getChildByTag(mode)) : nullptr;
    }
    // The mark is the holder's second child, and it is shown on the chosen mode.
    static engine::Node* mark(engine::Node* page, int mode) {
        engine::Node* holder = page ? page->getChildByTag(mode) : nullptr;
        return holder ? holder->childAt(1) : nullptr;
    }
    // The child count is checked first because back() on an empty container is undefined.
    static engine::Button* enterButton(engine::Node* page) {
        // The enter button is the page's last part.
        return page && page->childrenCount() ? dynamic_cast<engine::Button*>(page->getChildren().back()) : nullptr;
    }
    // Touches the button where it is shown, no frames after it: the tests time the slides that follow.
    static void press(engine::Button* button) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but carries on
        // after the call.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(player::touch(button));
    }
    // Cell and button are both tagged with the stage id. The result is null when there is no grid
    // or no cell for that stage.
    static engine::Button* stageButton(SFBListLayer* list, int stage) {
        engine::Node* cell = list->gridContainer() ? list->gridContainer()->getChildByTag(stage) : nullptr;
        return cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(stage)) : nullptr;
    }
};

// Each row gives a label, the command id, the call and the expected body, with {} for an empty
// one. Flags travel as whole ints: true ends the refuse body as 1, false ends the accept body as
// 0.
TEST_F(EliteDungeonTest, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"dungeon list", 22001, [s] { return s->sendMFBList(); }, {}},
        {"lobby", 22002, [s] { return s->sendMFBDetail(5); }, ints({5})},
        {"create", 22003, [s] { return s->sendMFBCreate(5, 3000, 1, 10002); }, ints({5, 3000, 1, 10002})},
        {"join", 22004, [s] { return s->sendMFBJoin(5, 71, 10003); }, ints({5, 71, 10003})},
        {"quit", 22005, [s] { return s->sendMFBQuit(); }, {}},
        {"kick", 22006, [s] { return s->sendMFBKicked(7, "x"); }, BodyBuilder().i32(7).str("x").bytes()},
        {"dissolve", 22007, [s] { return s->sendMFBDissolution(); }, {}},
        {"formations", 22008, [s] { return s->sendMFBViewEmbattle(); }, {}},
        {"activate", 22009, [s] { return s->sendMFBActiveEmbattle(4); }, ints({4})},
        {"move", 22010, [s] { return s->sendMFBEmbattle(4, 2, 5, 901); }, ints({4, 2, 5, 901})},
        {"invite", 22011, [s] { return s->sendMFBInvite(); }, {}},
        {"refuse", 22012, [s] { return s->sendMFBInviteRefuse(5, 71, true); }, ints({5, 71, 1})},
        {"accept", 22013, [s] { return s->sendMFBInviteAccept(5, 71, 10002, false); }, ints({5, 71, 10002, 0})},
        {"start", 22015, [s] { return s->sendMFBStart(); }, {}},
        {"leave on the server", 22016, [s] { return s->sendMFBRemove(); }, {}},
        {"elite campaigns", 22201, [s] { return s->sendSFBCamp(); }, {}},
        {"elite stages", 22202, [s] { return s->sendSFBList(4); }, ints({4})},
        {"elite battle", 22203, [s] { return s->sendSFBBattle(4, 4002, false); }, ints({4, 4002, 0})},
        {"elite stage", 22204, [s] { return s->sendSFBDetail(4, 4002); }, ints({4, 4002})},
        {"elite everything", 22205, [s] { return s->sendSFBAll(); }, {}},
    });
}

// Three campaigns share a page, and a page is looked up by its first campaign. Highest 5 needs (5
// + 2) / 3 = 2 pages, found under 1 and 4; screens count from 0, so the last is 1.
TEST_F(EliteDungeonTest, HighestFiveGivesTwoPagesAndOpensOnTheLast) {
    SFBScene* scene = open(5);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateSFB);
    PagedScrollLayer* pages = scene->getPages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pageCount(), 2u);
    EXPECT_FALSE(pages->isShowDots());
    EXPECT_NE(scene->pageOf(1), nullptr);
    ASSERT_NE(scene->pageOf(4), nullptr);
    // This is the first campaign beyond the built pages, not the first closed one: campaign 6 is
    // closed too but already has its place on page 4.
    EXPECT_EQ(scene->nextCampaign, 7);
    EXPECT_EQ(pages->getCurrentScreen(), 1);
    EXPECT_TRUE(player::shown(scene->btnPre));
    EXPECT_TRUE(player::shown(scene->btnNext));  // the table holds further campaigns
    EXPECT_FALSE(player::shown(scene->svList));
    engine::Node* page = scene->pageOf(4);
    // The mode is the offset from the page's first campaign, so on page 4 the modes 0, 1 and 2
    // stand for campaigns 4, 5 and 6.
    EXPECT_EQ(SFBScene::modeOf(page), 0);

    // Campaign 6 is not open.
    press(modeButton(page, 2));
    // The tip hangs on the refused button itself, while the mode and its mark stay as they were.
    EXPECT_EQ(tipsOn(modeButton(page, 2)), (std::vector<std::string>{"模式未开启"}));
    EXPECT_EQ(SFBScene::modeOf(page), 0);
    EXPECT_TRUE(player::shown(mark(page, 0)));
    // Campaign 5 is.
    press(modeButton(page, 1));
    EXPECT_EQ(SFBScene::modeOf(page), 1);
    EXPECT_TRUE(player::shown(mark(page, 1)));
    EXPECT_FALSE(player::shown(mark(page, 0)));
    // Back to mode 0, since the enter button opens the chosen mode's campaign and the list below
    // must be that of campaign 4.
    press(modeButton(page, 0));

    // Entering the page's first campaign slides its list down over 0.3 s.
    press(enterButton(page));
    SFBListLayer* list = scene->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->campaignId(), 4);
    // No frame has run since the touch, so the list still sits one full height above its place,
    // and the scene refuses touches until the slide is over.
    EXPECT_EQ(list->getPositionY(), list->getContentSize().height);
    EXPECT_FALSE(scene->isAcceptTouch());
    harness::advance(0.35);
    EXPECT_EQ(list->getPosition(), engine::Point(0, 0));
    EXPECT_TRUE(player::shown(list));
    EXPECT_EQ(list->getZOrder(), SFBScene::kZList);
}

// Highest 4 builds the pages 1-3 and 4-6 and opens on the second. With no page left to turn to,
// the button shows campaign 7's condition from the table as a tip on the scene.
TEST_F(EliteDungeonTest, NextOnTheLastPageShowsTheConditionOfTheFirstCampaignAfterIt) {
    SFBScene* scene = open(4);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getPages()->pageCount(), 2u);
    press(scene->btnNext);
    EXPECT_EQ(tipsOn(scene), (std::vector<std::string>{"通关精英6开启"}));
}

// The server's highest campaign may be the highest int: the pages still follow the table (the count
// of pages used to overflow and none was built).
TEST_F(EliteDungeonTest, AHighestCampaignAtTheLimitOfAnIntBuildsTheTablesPages) {
    // The body is written by hand because allCampaigns() would loop up to the highest id. Three
    // records are enough, and they can share stage ids since only the campaign ids matter here.
    Player::getInstance()->setGameState(kGameStateHometown);
    BodyBuilder b;
    b.i32(3);
    for (int32_t c : {1, 2, INT32_MAX}) b.i32(c).i32(1).i32(2).i32(1001).i32(2).i32(1002).i32(1);
    send(42206, b);
    harness::step(1);
    auto* scene = dynamic_cast<SFBScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Campaign::getInstance()->sfbHighestId, INT32_MAX);
    ASSERT_NE(scene->getPages(), nullptr);
    // The table's nine campaigns limit the result to 9 / 3 = 3 pages, the last one starting at 7.
    EXPECT_EQ(scene->getPages()->pageCount(), 3u);
    EXPECT_NE(scene->pageOf(1), nullptr);
    EXPECT_NE(scene->pageOf(7), nullptr);
}

TEST_F(EliteDungeonTest, TheNextButtonFollowsTheTableNotThePagesBuilt) {
    // 7 of 9 builds three pages; (9 + 2) div 3 - 1 = 2 hides the button on the third.
    SFBScene* scene = open(7);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getPages()->pageCount(), 3u);
    // Screen 2 is the table's last, so the button is hidden. With highest 5 the last built screen
    // is 1, and there the button stays visible although no built page follows.
    EXPECT_EQ(scene->getPages()->getCurrentScreen(), 2);
    EXPECT_FALSE(player::shown(scene->btnNext));
    EXPECT_TRUE(player::shown(scene->btnPre));
    press(scene->btnPre);
    // The page turn needs time to finish before the current screen and the buttons are checked.
    harness::advance(0.4);
    EXPECT_EQ(scene->getPages()->getCurrentScreen(), 1);
    EXPECT_TRUE(player::shown(scene->btnNext));
}

TEST_F(EliteDungeonTest, AStoredCampaignReopensItsPageModeAndListWithoutMotion) {
    // A queued notice shows at the scene's unlock check, not before.
    UnlockInfo::getInstance()->resetData();
    UnlockInfo::getInstance()->unlockFunction(5, false);
    // Stored campaign 5 leads to screen (5 - 1) / 3 = 1 and mode (5 - 1) % 3 = 1, on the page that
    // starts at 4.
    SFBScene* scene = open(5, 5);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPages()->getCurrentScreen(), 1);
    engine::Node* page = scene->pageOf(4);
    EXPECT_EQ(SFBScene::modeOf(page), 1);
    EXPECT_TRUE(player::shown(mark(page, 1)));
    EXPECT_FALSE(player::shown(mark(page, 0)));
    SFBListLayer* list = scene->getList();
    EXPECT_EQ(list->campaignId(), 5);
    // Only the single step in open() has run, so a list already at rest proves that it was placed
    // and not slid in.
    EXPECT_EQ(list->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);
    // The notice is still queued right after opening; this wait carries the clock past the scene's
    // delayed unlock check, which empties the queue.
    harness::advance(0.55);
    EXPECT_TRUE(UnlockInfo::getInstance()->notices.empty());
}

TEST_F(EliteDungeonTest, NoOpenEliteCampaignIsToldAtHome) {
    PlatformLayer* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    // The indicator is put up first, as if a request were waiting, so that the test can tell that
    // the reply removes it and gives the touches back even when no scene opens.
    screen->displayLoading(10, true, engine::Point());
    send(42201, BodyBuilder().i32(0));
    EXPECT_EQ(tipsOn(screen), (std::vector<std::string>{"精英副本未开启"}));
    EXPECT_FALSE(screen->isLoadingShown());
    EXPECT_TRUE(screen->isAcceptTouch());
    EXPECT_EQ(harness::runningScene()->childAt(0), screen);
    // A positive count opens the scene.
    send(42201, BodyBuilder().i32(1).i32(1).i32(1));
    // As in open(), the new scene is running only after a step.
    harness::step(1);
    EXPECT_NE(dynamic_cast<SFBScene*>(harness::runningScene()->childAt(0)), nullptr);
    EXPECT_EQ(Player::getInstance()->eliteDungeonFigure, 1);
}

TEST_F(EliteDungeonTest, TheStageGridTintsAndPulsesAndAStageAsksForItsDetail) {
    SFBScene* scene = open(5);
    ASSERT_NE(scene, nullptr);
    press(enterButton(scene->pageOf(4)));
    SFBListLayer* list = scene->getList();
    engine::Node* grid = list->gridContainer();
    ASSERT_NE(grid, nullptr);
    // One cell per table stage, although the reply named just two stages of campaign 4.
    ASSERT_EQ(grid->childrenCount(), 13u);
    // The positions fit rows of six cells, 140 apart, filled from the top: 4001 starts the first
    // row at 280, 4007 the second at 140 and 4013 the third at 0. All three start a row and so
    // share x = 3.
    EXPECT_EQ(grid->getChildByTag(4001)->getPosition(), engine::Point(3, 280));
    EXPECT_EQ(grid->getChildByTag(4013)->getPosition(), engine::Point(3, 0));
    EXPECT_EQ(grid->getChildByTag(4007)->getPosition(), engine::Point(3, 140));
    EXPECT_TRUE(stageButton(list, 4001)->isEnabled());
    EXPECT_TRUE(stageButton(list, 4002)->isEnabled());
    // 4003 is in the table but was not in the reply, so it counts as closed: its button is
    // disabled and its picture tinted red.
    EXPECT_FALSE(stageButton(list, 4003)->isEnabled());
    EXPECT_EQ(grid->getChildByTag(4002)->getChildByTag(1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(grid->getChildByTag(4003)->getChildByTag(1)->getColor(), (engine::Color3B{255, 0, 0}));
    // The newest open stage pulses.
    EXPECT_EQ(list->highlightedStage(), 4002);
    EXPECT_FLOAT_EQ(grid->getChildByTag(4002)->getScale(), 1.1f);
    EXPECT_GT(grid->getChildByTag(4002)->numberOfRunningActions(), 0u);

    // Lets the list's 0.3 s slide end, so the button is touched at its resting place.
    harness::advance(0.35);
    press(stageButton(list, 4002));
    EXPECT_TRUE(list->isLoadingShown());
    // The tap remembers the campaign but leaves the stage at 0.
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 4);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 0);
    auto frames = sent(22204);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, ints({4, 4002}));

    // No reply: the indicator gives the list its touches back after 10 s. Closing then forgets the
    // selection and moves the list up over 0.2 s.
    harness::advance(SFBListLayer::kLoadingTimeout + 0.1f);
    EXPECT_FALSE(list->isLoadingShown());
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
    // Slightly longer than the 0.2 s slide, after which the list is hidden and the scene takes
    // touches again.
    harness::advance(0.25);
    EXPECT_EQ(list->getPositionY(), list->getContentSize().height);
    EXPECT_FALSE(player::shown(list));
    EXPECT_TRUE(scene->isAcceptTouch());
}

TEST_F(EliteDungeonTest, TheServerStageListEnablesTheFirstStagesAndCountsTheStars) {
    SFBScene* scene = open(5);
    ASSERT_NE(scene, nullptr);
    BodyBuilder b;
    // Campaign 4, a 0, then three stages as pairs of id and state: 4001 and 4002 cleared, 4003
    // open. This replaces the states from open(), where 4002 was the newest open stage, so the
    // highlight moves on to 4003.
    b.i32(4).i32(0).i32(3).i32(4001).i32(2).i32(4002).i32(2).i32(4003).i32(1);
    send(42202, b);
    SFBListLayer* list = scene->getList();
    EXPECT_EQ(list->campaignId(), 4);
    harness::advance(0.35);  // slid in
    // 39 is three for each of the campaign's 13 table stages, not for the three stages in the
    // reply.
    EXPECT_EQ(player::shownText(list->ttfStarAmount), "39");
    EXPECT_TRUE(stageButton(list, 4003)->isEnabled());
    EXPECT_FALSE(stageButton(list, 4004)->isEnabled());
    EXPECT_EQ(list->highlightedStage(), 4003);
}

TEST_F(EliteDungeonTest, AMissionNoticeRisesOverTheListAndAsksForTheMissionState) {
    // The notice has to be waiting before open(), because it is taken while the scene comes up. It
    // appears on the list although no campaign was entered, and its text is then cleared so that
    // it is not shown twice.
    MissionInfo::getInstance()->pendingNotice = "任务完成";
    MissionInfo::getInstance()->pendingNoticeTask = 0;
    SFBScene* scene = open(5);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tipsOn(scene->getList()), (std::vector<std::string>{"任务完成"}));
    EXPECT_TRUE(MissionInfo::getInstance()->pendingNotice.empty());
}

// Builds a detail reply for campaign 4. The third int, 6, is what the detail shows as its power,
// and the last fixed int is the number of reward pairs that follow, taken from the list so that
// the two always agree.
BodyBuilder stageDetail(int stage, std::initializer_list<std::pair<int, int>> rewards) {
    BodyBuilder b;
    b.i32(4).i32(stage).i32(6).i32(1).i32(0).i32(0).i32(static_cast<int32_t>(rewards.size()));
    for (const auto& [id, count] : rewards) b.i32(id).i32(count);
    return b;
}

class EliteStageTest : public EliteDungeonTest {
protected:
    // Campaign 4's page entered and its stage 4002 tapped; the detail reply without rewards.
    SFBDetailLayer* openStageDetail(SFBListLayer*& list) {
        // `list` is set once the scene is open and stays null if it is not. The detail reply is
        // sent right after the tap with no frames in between, so the detail still has to drop in
        // and callers advance the clock before touching it.
        SFBScene* scene = open(5);
        if (!scene) return nullptr;
        press(enterButton(scene->pageOf(4)));
        harness::advance(0.35);
        list = scene->getList();
        press(stageButton(list, 4002));
        send(42204, stageDetail(4002, {}));
        return dynamic_cast<SFBDetailLayer*>(harness::byDeepTag(list, kTagStageDetail));
    }
};

TEST_F(EliteStageTest, TheStageDetailShowsItsRewardsAndTips) {
    SFBListLayer* list = nullptr;
    SFBDetailLayer* detail = openStageDetail(list);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(list->isLoadingShown());
    harness::advance(0.45);
    EXPECT_EQ(detail->getPosition(), engine::Point(0, 0));
    EXPECT_TRUE(player::shown(detail));
    EXPECT_EQ(player::shownText(detail->ttfName), "关4002");
    EXPECT_EQ(player::shownText(detail->ttfPower), "6");
    // The slots exist even without rewards, but all of them are hidden.
    for (engine::Node* slot : detail->nodeReward->getChildren()) EXPECT_FALSE(player::shown(slot));

    // A second reply while the detail is open refills the same layer, so `detail` stays valid.
    // Rewards keep their places: unknown item 999 leaves slot 3 empty instead of moving the next
    // one up, and 100001, listed twice, takes slots 2 and 4.
    send(42204, stageDetail(4002, {{300001, 1}, {300002, 1}, {100001, 4}, {999, 2}, {100001, 1}}));
    engine::Node* slots = detail->nodeReward;
    harness::advance(0.45);
    EXPECT_EQ(detail->getPosition(), engine::Point(0, 0));
    EXPECT_TRUE(player::shown(slots->childAt(0)));
    EXPECT_TRUE(player::shown(slots->childAt(0)->childAt(4)));   // equipment of grade 2: framed
    EXPECT_FALSE(player::shown(slots->childAt(1)->childAt(4)));  // grade 1: not
    EXPECT_FALSE(player::shown(slots->childAt(0)->childAt(3)));  // count 1 hidden
    // Child 3 is the count, shown here because this reward comes four times.
    EXPECT_TRUE(player::shown(slots->childAt(2)->childAt(3)));
    EXPECT_FALSE(player::shown(slots->childAt(3)));  // no table knows the item
    EXPECT_TRUE(player::shown(slots->childAt(4)));
    EXPECT_FALSE(player::shown(slots->childAt(5)));

    // The shown slot tapped again hides its tip.
    EXPECT_TRUE(player::touch(slots->childAt(0)));
    // The id of the item whose tip is open, or -1 when none is.
    EXPECT_EQ(detail->shownItemId, 300001);
    EXPECT_TRUE(player::shown(detail->nodeItem));
    EXPECT_TRUE(player::touch(slots->childAt(0)));
    EXPECT_EQ(detail->shownItemId, -1);
    EXPECT_FALSE(player::shown(detail->nodeItem));
}

TEST_F(EliteStageTest, TheBattleButtonSetsUpTheBattleAndAsksForIt) {
    SFBListLayer* list = nullptr;
    SFBDetailLayer* detail = openStageDetail(list);
    ASSERT_NE(detail, nullptr);
    // The hero must belong to the player before the button is pressed, as the battle setup takes
    // its snapshot then.
    addHero(10002, 500);
    // Set to a real stage so that the 0 expected after the press proves a reset.
    Campaign::getInstance()->storedLevel = 4002;
    harness::advance(0.5);  // the detail has dropped in
    press(detail->btnBattle);
    Battle* battle = Battle::getInstance();
    EXPECT_EQ(battle->battleType, kBattleTypeSFB);
    EXPECT_EQ(battle->stageId, 4002);
    // The expected values come from the stage table: the music as written, the story name with
    // "_c.xml" added, and dialogB, 4, as the dialog before the battle.
    EXPECT_EQ(battle->battleMusic, "bgm_2.mp3");
    EXPECT_EQ(battle->storyFile, "battle_story_2_c.xml");
    EXPECT_EQ(battle->storyBefore, 4);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 0);
    EXPECT_EQ(BattleLBInfo::getInstance()->heroSnapshot.count(10002), 1u);
    EXPECT_TRUE(detail->isLoadingShown());
    auto frames = sent(22203);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, ints({4, 4002, 0}));

    // Stamina: full gives the tip, else the price is asked. (The battle's reply does not come: the
    // indicator gives the detail its touches back first.)
    harness::advance(10.1);  // the battle request waits 10 s
    EXPECT_FALSE(detail->isLoadingShown());
    Player* p = Player::getInstance();
    // Stamina equal to the cap counts as full. Just one 21405 frame is expected after both
    // presses, so the first press must send nothing.
    p->stamina = p->staminaCap = 50;
    ASSERT_TRUE(player::press("onAddPower"));
    EXPECT_EQ(tipsOn(detail), (std::vector<std::string>{"体力值已满!"}));
    p->stamina = 10;
    ASSERT_TRUE(player::press("onAddPower"));
    auto power = sent(21405);
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].body, ints({0}));
}

TEST_F(EliteDungeonTest, TheModelKeepsItsOwnCopiesOfTheEliteRecords) {
    ASSERT_NE(open(5), nullptr);
    // Emptying the packet that delivered the records shows whether the model still reads from it;
    // stage 4001 must keep its state 2.
    PacketSFBAll::getInstance()->campaigns.clear();
    Campaign* model = Campaign::getInstance();
    EXPECT_EQ(model->sfbHighestId, 5);
    ASSERT_NE(model->getSFBData(4), nullptr);
    EXPECT_EQ(model->getSFBLevelState(4, 4001), 2);
    // A push for a campaign not known yet creates it.
    send(42205, BodyBuilder().i32(6).i32(6001));
    // The push carries just a campaign and a stage. The stage becomes open, state 1, and the
    // highest campaign rises from 5 to 6.
    EXPECT_EQ(model->getSFBLevelState(6, 6001), 1);
    EXPECT_EQ(model->sfbHighestId, 6);
}

}  // namespace
}  // namespace logintest
