// The campaign road on a real connection to the scripted game server, with the shipped layouts and
// table files in the writable directory: the senders byte for byte, the replies and pushes as the
// screens and models take them, and the screens' own steps with the engine's clock stepped.
#include <functional>

#include "Common/TipsSmall.h"
#include "Config/CampaignTables.h"
#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "ScreenFixture.h"
#include "Platform/LabelEffects.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "Common/TutorialLayer.h"
#include "support/PlayerView.h"
#include <fstream>
#include <sstream>
#include "System/Campaign/MopupRewardLayer.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/VIP/IAPLayer.h"
#include "System/League/LeagueLayer.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Campaign/LevelDetail.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mission/MissionInfo.h"
#include "engine/LayoutReader.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// Makes one stage row of the scenario table. The name is 关 followed by the stage number, so stage
// 206 reads 关206, which later tests look for in the labels. The row has no enemy figure, which is
// why the older detail screen shows 0 for it.
std::string stageRow(int campaign, int stage) {
    return "<item><battleId>" + std::to_string(campaign) + "</battleId><scenarioId>" + std::to_string(stage) +
           "</scenarioId><name>关" + std::to_string(stage) +
           "</name><physical>5</physical><story>battle_story_1</story><dialogB>1</dialogB><dialogM>2</dialogM>"
           "<dialogE>3</dialogE><plistBg>bg_1</plistBg><scene>bg_1.png</scene><plist>stage</plist>"
           "<icon>stage_1.png</icon><battle_sound>bgm_1.mp3</battle_sound><story_sound>story_1.mp3</story_sound>"
           "</item>";
}

// Campaign 1 has 7 stages (101..107), campaign 2 has 13 (201..213).
std::string scenarioTable() {
    // A stage's number is its campaign times 100 plus its place. Thirteen stages are enough to
    // give campaign 2 a third row in the six-column grid, and they include locked ones beyond 206.
    std::string rows;
    for (int s = 101; s <= 107; ++s) rows += stageRow(1, s);
    for (int s = 201; s <= 213; ++s) rows += stageRow(2, s);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><scenario>" + rows + "</scenario></config>\n";
}

// Names for the two campaigns of the list. The second, 讨伐董卓, is the title that the stage list must
// show when campaign 2 is open.
constexpr const char* kCampTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><battle><item><id>1</id><name>黄巾之乱</name></item>"
    "<item><id>2</id><name>讨伐董卓</name></item></battle></config>\n";
// Item 100001 has the price, level and description that the tooltip test reads. Item 100002 leaves
// them out and serves where a name or just an id is enough.
constexpr const char* kItemTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><prop>"
    "<item><id>100001</id><name>体力药水</name><level>1</level><price>100</price><des>恢复体力</des><plist>prop</plist>"
    "<icon>prop_1.png</icon><type>1</type></item>"
    "<item><id>100002</id><name>经验丹</name><plist>prop</plist><icon>prop_2.png</icon><type>2</type></item>"
    "</prop></config>\n";

// Fixture of the campaign tests. Each one starts with fresh campaign models, small table files and
// a live connection to the scripted game server. Replies are pushed with deliver, and what the
// client sent is read back after sendMarker.
class CampaignRoadTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The tables and models are singletons that outlive a test. They are dropped before the
        // files below are written, so that the next lookup reads these files and no earlier state.
        configregistry::destroyAll();
        Campaign::destroyInstance();
        BattleLBInfo::destroyInstance();
        BuildingListInfo::destroyInstance();
        // This packet object is not recreated here, so its flag is reset by hand. The reopen test
        // depends on it: a stored request to show the last detail must do nothing until a detail
        // has arrived.
        PacketLevelDetail::getInstance()->received = false;
        temp().write("writable/scenario_c.xml", scenarioTable());
        temp().write("writable/battle_c.xml", kCampTable);
        temp().write("writable/prop_c.xml", kItemTable);
        temp().write("writable/equiment_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><equiment>"
                     "<item><id>200001</id><name>青釭剑</name><level>10</level><price>1000</price><des>锋利的宝剑</des>"
                     "<plist>equip</plist><icon>equip_1.png</icon><strengAttr>2</strengAttr><attack>120</attack>"
                     "<color>4</color></item></equiment></config>\n");
        installWidgetKindFactories();
        // Makes the shipped layouts available to the scenes. TearDown clears the search paths
        // again, so they do not pile up from test to test.
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        connectToGame();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->clearSearchPaths();
        // The short tables go with the test, and the base class takes down its part last, in the
        // reverse order of SetUp.
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    // Two campaigns: 1 all cleared with its reward unclaimed, 2 cleared up to stage 205, 206 open.
    static BodyBuilder campaignList() {
        BodyBuilder b;
        // The number of campaigns comes first. Each campaign then has its id, two state fields,
        // its stage count and a pair of stage and state for each stage. Stage state 2 is cleared
        // and 1 is open. The second state field is 0 for a reward that can be claimed and -1 for
        // one not yet earned. Campaign 2 lists six stages: five cleared, and 206.
        b.i32(2);
        b.i32(1).i32(1).i32(0).i32(7);
        for (int s = 101; s <= 107; ++s) b.i32(s).i32(2);
        b.i32(2).i32(1).i32(-1).i32(6);
        for (int s = 201; s <= 205; ++s) b.i32(s).i32(2);
        b.i32(206).i32(1);
        return b;
    }

    // The campaign scene after the full list, the stored selection already opened.
    CampaignScene* openScene(int storedCampaign) {
        Player::getInstance()->setGameState(kGameStateHometown);
        // Stored before the push, because the new scene acts on it in its opening check. 0 opens
        // nothing, a campaign's number opens its stage list and -1 opens the team dungeons. The
        // other arguments are the stage, the advance flag and the flag that reopens the detail.
        Campaign::getInstance()->storeCampLevel(storedCampaign, 0, false, false);
        deliver([&] { push(m_game, 41010, campaignList(), gameHandle()); });
        harness::step(1);
        // Goes past the opening check, which another test finds still outstanding after 0.25
        // seconds and done after 0.31.
        harness::advance(0.35);
        auto* scene = dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0));
        // The result is null when the scene did not come up, so callers assert on it before use.
        // The recorded log is added to the failure, since a null pointer alone would not tell the
        // reason.
        if (!scene)
            for (const std::string& line : engine::LogRecorder::logLines()) ADD_FAILURE() << line;
        return scene;
    }

    // The stage number is used as a tag twice: the cell carries it in the grid and the button
    // carries it inside the cell. The result is null when the list has no such stage.
    static engine::Button* stageButton(LevelChoose* list, int stage) {
        engine::Node* cell = list->gridContainer() ? list->gridContainer()->getChildByTag(stage) : nullptr;
        return cell ? dynamic_cast<engine::Button*>(cell->getChildByTag(stage)) : nullptr;
    }

    // The stage's rewards as (item id, count) pairs; three of item 100001 unless given.
    static BodyBuilder detailReply(int stage, int runs, int seconds, int state,
                                   const std::vector<std::pair<int32_t, int32_t>>& rewards = {{100001, 3}}) {
        BodyBuilder b;
        // The reply is for campaign 2, then the stage and the 6 that the power label shows, then
        // the mop-up's runs and seconds and the stage's state. 4321 arrives as the player's own
        // strength. The rewards close it as a count and pairs, so the default adds 1, 100001, 3.
        b.i32(2).i32(stage).i32(6).i32(runs).i32(seconds).i32(state).i32(0).i32(0).i32(4321).i32(0).i32(0).i32(0).i32(0);
        b.i32(static_cast<int32_t>(rewards.size()));
        for (const auto& r : rewards) b.i32(r.first).i32(r.second);
        return b;
    }

    // Opens stage 206 as a player would, with a tap and then the server's answer, so the stage
    // list of campaign 2 must be showing. The tap itself sends one 22401 and one 21005, which a
    // test that counts frames has to allow for. State 2 is a cleared stage and 1 an uncleared one.
    LevelDetailNew* openDetail(CampaignScene* scene, int runs, int seconds, int state) {
        LevelChoose* list = scene->getLevelChoose();
        EXPECT_TRUE(player::tap(stageButton(list, 206)));
        deliver([&] { push(m_game, 41005, detailReply(206, runs, seconds, state), gameHandle()); });
        // The panel drops in over 0.4 seconds; its buttons are where a tap expects them only after
        // that.
        harness::step(harness::framesFor(0.5));  // slid in
        return dynamic_cast<LevelDetailNew*>(harness::byDeepTag(list, kTagLevelDetailNew));
    }
};

TEST_F(CampaignRoadTest, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    // One sender with the message id and the exact body it must produce. The call is kept as a
    // function so that the table can be built first and everything sent in one go.
    struct Case {
        const char* what;
        uint16_t id;
        std::function<int()> send;
        Bytes body;
    };
    const Case cases[] = {
        {"campaign list", 21001, [s] { return s->sendCampList(); }, {}},
        {"all campaigns", 21008, [s] { return s->sendCampAll(); }, {}},
        {"stage list", 21002, [s] { return s->sendLevelList(3); }, BodyBuilder().i32(3).bytes()},
        {"stage detail", 21005, [s] { return s->sendLevelDetail(1, 102); }, BodyBuilder().i32(1).i32(102).bytes()},
        {"battle", 21003, [s] { return s->sendLevelBattle(1, 102, true, false); },
         BodyBuilder().i32(1).i32(102).i32(1).i32(0).bytes()},
        {"claim", 21004, [s] { return s->sendLevelClear(2); }, BodyBuilder().i32(2).bytes()},
        {"mop-up of no chosen count goes as -1", 21006, [s] { return s->sendLevelMopup(1, 101, 0); },
         BodyBuilder().i32(1).i32(101).i32(-1).bytes()},
        {"mop-up cancel", 21007, [s] { return s->sendCancelMopup(1, 101); }, BodyBuilder().i32(1).i32(101).bytes()},
        {"strategies", 22401, [s] { return s->sendStrategyList(6, 102); }, BodyBuilder().i32(6).i32(102).bytes()},
        {"observation: replay id first", 22402, [s] { return s->sendBattleObserve(9001, 77); },
         BodyBuilder().i32(9001).i32(77).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The senders report 1 for a message sent. The frames themselves are compared in a second
        // loop, after the marker.
        EXPECT_EQ(c.send(), 1);
    }
    // The same mop-up with a count chosen. It must go out as 10, whereas the 0 in the table
    // becomes -1 on the wire.
    EXPECT_EQ(s->sendLevelMopup(1, 101, 10), 1);
    // The marker is the last frame written on this connection, so once the server has it,
    // everything sent before has arrived too.
    sendMarker(m_game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frames = framesOf(m_game, c.id);
        // At least one and not exactly one, because 21006 was sent twice. Index 0 is the table's
        // mop-up, as it was sent first.
        ASSERT_GE(frames.size(), 1u);
        expectFrame(frames[0], c.id, c.body);
    }
    const auto mopups = framesOf(m_game, 21006);
    ASSERT_EQ(mopups.size(), 2u);
    expectFrame(mopups[1], 21006, BodyBuilder().i32(1).i32(101).i32(10).bytes());
}

TEST_F(CampaignRoadTest, FullListFillsTheModelAndOpensTheMap) {
    CampaignScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateCampaign);
    Campaign* model = Campaign::getInstance();
    EXPECT_EQ(model->campaignListCount, 2);
    // The second campaign is the furthest in the list, and the map uses it as the place to open
    // at.
    EXPECT_EQ(model->highestCampaignId, 2);
    EXPECT_EQ(model->getCampLevelState(2, 206), 1);

    CampaignMap* map = scene->getMap();
    ASSERT_NE(map, nullptr);
    // Centred on campaign 2 (at x 900 of a 1920-wide map): 480 - 900.
    EXPECT_FLOAT_EQ(map->getPosition().x, -420.f);
    EXPECT_FLOAT_EQ(map->getPosition().y, 0.f);
    // Only the count's button pulses; campaign 1's marker wobbles; campaign 3 stays hidden.
    EXPECT_GT(map->getChildByTag(2)->numberOfRunningActions(), 0u);
    // Tags on the map follow the campaign's number: the number itself for its button, 100 more for
    // a node shown along with it and 200 more for its reward marker. So 101 and 201 belong to
    // campaign 1 and 202 to campaign 2.
    EXPECT_EQ(map->getChildByTag(1)->numberOfRunningActions(), 0u);
    EXPECT_TRUE(player::shown(map->getChildByTag(101)));
    // The map opens centred on campaign 2, so campaign 1's marker is brought into view before its
    // visibility is checked.
    dragIntoView(map->getChildByTag(201));
    EXPECT_TRUE(player::shown(map->getChildByTag(201)));
    EXPECT_GT(map->getChildByTag(201)->numberOfRunningActions(), 0u);
    // Campaign 2 has no reward to claim yet, so its marker stays hidden although its button is
    // shown.
    EXPECT_FALSE(player::shown(map->getChildByTag(202)));
    EXPECT_FALSE(player::shown(map->getChildByTag(3)));
    // Nothing stored: the scene takes touches again, no stage list opens.
    EXPECT_TRUE(scene->isAcceptTouch());
    EXPECT_FALSE(player::shown(scene->getLevelChoose()));

}

TEST_F(CampaignRoadTest, StoredCampaignReopensItsStageListAndATapAsksForTheDetail) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    LevelChoose* list = scene->getLevelChoose();
    ASSERT_TRUE(player::shown(list));
    EXPECT_EQ(list->campaignId(), 2);
    EXPECT_EQ(player::shownText(list->ttfName), "讨伐董卓");
    // 13 stages in 6 columns: 3 rows, the first cell two rows above the bottom row.
    engine::Node* grid = list->gridContainer();
    ASSERT_EQ(grid->childrenCount(), 13u);
    EXPECT_FLOAT_EQ(grid->getContentSize().height, 3 * 140.f);
    EXPECT_FLOAT_EQ(grid->getChildByTag(201)->getPosition().y, 2 * 140.f);
    EXPECT_FLOAT_EQ(grid->getChildByTag(201)->getPosition().x, 3.f);
    // 207 is the seventh cell. With six to a row it starts the second row: x is 3 again, and y is
    // one row height of 140 above the bottom row.
    EXPECT_FLOAT_EQ(grid->getChildByTag(207)->getPosition().y, 140.f);
    EXPECT_FLOAT_EQ(grid->getChildByTag(207)->getPosition().x, 3.f);
    // Open stages enabled and white, locked ones red; the newest open stage pulses; no claim.
    EXPECT_TRUE(stageButton(list, 206)->isEnabled());
    EXPECT_FALSE(stageButton(list, 207)->isEnabled());
    EXPECT_EQ(grid->getChildByTag(207)->getChildByTag(1)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(grid->getChildByTag(206)->getChildByTag(1)->getColor(), (engine::Color3B{255, 255, 255}));
    // 206 is the one stage sent with state 1; the five before it are cleared and those from 207 on
    // are not in the list at all.
    EXPECT_EQ(list->highlightedStage(), 206);
    EXPECT_GT(grid->getChildByTag(206)->numberOfRunningActions(), 0u);
    // The claim needs a reward that is due, and campaign 2 was sent with -1.
    EXPECT_FALSE(list->getBtnClear()->isEnabled());

    ASSERT_TRUE(player::tap(stageButton(list, 206)));
    sendMarker(m_game);
    const auto strategies = framesOf(m_game, 22401);
    const auto details = framesOf(m_game, 21005);
    ASSERT_EQ(strategies.size(), 1u);
    ASSERT_EQ(details.size(), 1u);
    expectFrame(strategies[0], 22401, BodyBuilder().i32(6).i32(206).bytes());
    expectFrame(details[0], 21005, BodyBuilder().i32(2).i32(206).bytes());
    const auto ids = idsOf(m_game);
    // The panel takes its strategies when a detail reply fills it, so the request for them has to
    // leave before the one for the detail.
    EXPECT_LT(std::find(ids.begin(), ids.end(), 22401), std::find(ids.begin(), ids.end(), 21005));
    // The tap stores the campaign without the advance flag, so that a later return opens this same
    // campaign and not the next.
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 2);
    EXPECT_FALSE(Campaign::getInstance()->storedAdvance);
    EXPECT_TRUE(list->isLoadingShown());
}

TEST_F(CampaignRoadTest, DetailReplyShowsTheMopupCountdownUntilZero) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    LevelDetailNew* detail = openDetail(scene, 3, 125, 2);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(BattleLBInfo::getInstance()->ownStrength, 4321);
    EXPECT_TRUE(player::shown(detail));
    EXPECT_EQ(detail->stageId, 206);
    EXPECT_TRUE(detail->mopupAllowed);
    EXPECT_EQ(player::shownText(detail->ttfPower), "6");
    // 125 seconds are 2 minutes and 5 seconds; the number in brackets is the count of runs.
    EXPECT_EQ(player::shownText(detail->ttfMopup), "[3] 02:05");
    // While a mop-up is running the battle button gives way to the mop-up button, which now serves
    // to cancel it.
    EXPECT_FALSE(player::shown(detail->btnBattle));
    EXPECT_TRUE(player::shown(detail->btnMopup));
    harness::advance(1.0);
    EXPECT_EQ(player::shownText(detail->ttfMopup), "[3] 02:04");
    // One second has gone from 125, so 124 more bring the clock exactly to zero.
    for (int second = 0; second < 124; ++second) harness::advance(1.0);
    EXPECT_EQ(player::shownText(detail->ttfMopup), "[3] 00:00");
    // The timer removes itself at zero. If it went on, the three seconds that follow would take
    // the clock below 00:00.
    EXPECT_FALSE(detail->isScheduled(&LevelDetailNew::updateMopup));
    harness::advance(3.0);
    EXPECT_EQ(player::shownText(detail->ttfMopup), "[3] 00:00");

    // The running mop-up's button cancels it; the mode switch refuses.
    ASSERT_TRUE(player::press("onMopup"));
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21007).size(), 1u);
    expectFrame(framesOf(m_game, 21007)[0], 21007, BodyBuilder().i32(2).i32(206).bytes());
}

TEST_F(CampaignRoadTest, TheMopupCountdownFromTheLimitsOfAnInt) {
    // The extremes a server can send. INT32_MIN seconds must not be counted down, as one less
    // would overflow; the clock shows 00:00 and no timer runs. INT32_MAX loses one second to
    // 2147483646, which is 596523 full hours and 846 seconds, and 846 seconds read 14:06.
    const struct {
        int32_t runs, seconds;
        const char* shown;  // after a second
        bool counting;
    } cases[] = {{1, INT32_MIN, "[1] 00:00", false},
                 {INT32_MIN, INT32_MIN, "[-2147483648] 00:00", false},
                 {INT32_MAX, INT32_MAX, "[2147483647] 14:06", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The scene is opened anew for each case, so that a detail still counting from the case
        // before does not take part.
        CampaignScene* scene = openScene(2);
        ASSERT_NE(scene, nullptr);
        LevelDetailNew* detail = openDetail(scene, c.runs, c.seconds, 2);
        ASSERT_NE(detail, nullptr);
        // The mop-up counts as running in all three cases, even with a negative number of runs or
        // seconds.
        EXPECT_FALSE(player::shown(detail->btnBattle));
        EXPECT_TRUE(player::shown(detail->btnMopup));
        harness::advance(1.0);
        EXPECT_EQ(player::shownText(detail->ttfMopup), c.shown);
        EXPECT_EQ(detail->isScheduled(&LevelDetailNew::updateMopup), c.counting);
    }
}

TEST_F(CampaignRoadTest, ClockTextDropsHours) {
    EXPECT_EQ(LevelDetailNew::mopupText(3, 125), "[3] 02:05");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The hour is left out, so the text is the
    // same as for 125.
    EXPECT_EQ(LevelDetailNew::mopupText(3, 3725), "[3] 02:05");
    EXPECT_EQ(LevelDetailNew::mopupText(1, 0), "[1] 00:00");
}

TEST_F(CampaignRoadTest, DetailBattleSendsTheFightAndAnUnclearedStagePlaysItsStory) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    // No runs, no seconds and state 1: nothing is being mopped up and the stage is not cleared
    // yet.
    LevelDetailNew* detail = openDetail(scene, 0, 0, 1);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(player::shownText(detail->ttfMopup), "多次自动战斗");
    EXPECT_TRUE(player::shown(detail->btnBattle));
    // Not cleared: no mop-up mode.
    ASSERT_TRUE(player::press("onSwitchMopup"));
    EXPECT_FALSE(detail->mopupMode);
    EXPECT_NE(std::find(tipsOn(detail).begin(), tipsOn(detail).end(), "通过关卡开启该功能"), tipsOn(detail).end());

    // The battle takes the result screen's snapshot of the heroes anew (an old entry goes).
    BattleLBInfo::getInstance()->heroSnapshot[-7] = {};
    // Given a value so that the 0 expected after the tap shows that starting the battle clears the
    // stored stage.
    Campaign::getInstance()->storedLevel = 206;
    ASSERT_TRUE(player::tap(detail->btnBattle));
    EXPECT_EQ(BattleLBInfo::getInstance()->heroSnapshot.count(-7), 0u);
    Battle* battle = Battle::getInstance();
    EXPECT_EQ(battle->battleType, kBattleTypeCampaign);
    EXPECT_EQ(battle->stageId, 206);
    EXPECT_EQ(battle->storyFile, ConfigLevels::getInstance()->getItem(206)->story);
    // Without this the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(battle->storyFile.empty());
    EXPECT_EQ(battle->storyBefore, 1);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 0);
    EXPECT_TRUE(detail->isLoadingShown());
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21003).size(), 1u);
    // The campaign, the stage and the two flags of the battle request, both off here because
    // neither was switched on.
    expectFrame(framesOf(m_game, 21003)[0], 21003, BodyBuilder().i32(2).i32(206).i32(0).i32(0).bytes());
}

TEST_F(CampaignRoadTest, TheTutorialsBattleStepOnTheStageDetailStartsTheBattle) {
    // A one-step tour over the whole screen whose event presses the stage detail's battle button.
    Player::getInstance()->tutorialsOn = 1;
    // The two files are copied unchanged from the resources into the writable directory, beside
    // the tutorial table written next. They are read as binary so that no byte is altered.
    for (const char* file : {TutorialLayer::kFingerFile, TutorialLayer::kTrainerFile}) {
        std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        temp().write(std::string("writable/") + file, text.str());
    }
    temp().write("writable/tutorial_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><tutorial><item><Id>1</Id><type>5</type>"
                 "<content></content><contentSize>{0,0}</contentSize><pointTo>{0,0}</pointTo>"
                 "<touchRect>{{0,0},{960,640}}</touchRect><rectVisible>0</rectVisible><event>30</event>"
                 "<tipDirection>0</tipDirection><nextId>0</nextId><param1>0</param1><param2>0</param2><param3></param3>"
                 "<trainerPos>{0,0}</trainerPos><trainerType>0</trainerType><fingerPos>{0,0}</fingerPos>"
                 "<fingerType>0</fingerType><boardRect>{{0,0},{0,0}}</boardRect><maskRect>{{0,0},{0,0}}</maskRect>"
                 "<skipEnable>0</skipEnable></item></tutorial></config>\n");
    Player::getInstance()->removeTutorial(-1);
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    LevelDetailNew* detail = openDetail(scene, 0, 0, 1);
    ASSERT_NE(detail, nullptr);
    // Asks for step 1 with the detail as its screen. The overlay is attached to that screen under
    // the tutorial tag, which is how the test finds it.
    Player::getInstance()->checkForTutorial(detail, {1, 0});
    engine::Node* overlay = detail->getChildByTag(kTagTutorialLayer);
    ASSERT_NE(overlay, nullptr);
    // Inside the step's rectangle, which lies in the overlay's own space.
    player::tap(overlay->convertToWorldSpace(engine::Point(480, 320)));
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21003).size(), 1u) << "the step's tap starts the stage's battle";
    // The same bytes as for a tap on the battle button itself, so the tutorial's event takes the
    // ordinary way into the battle.
    expectFrame(framesOf(m_game, 21003)[0], 21003, BodyBuilder().i32(2).i32(206).i32(0).i32(0).bytes());
}

TEST_F(CampaignRoadTest, ClaimReplyListsTheGainsDisablesTheButtonAndHidesTheMarker) {
    CampaignScene* scene = openScene(1);
    ASSERT_NE(scene, nullptr);
    LevelChoose* list = scene->getLevelChoose();
    ASSERT_TRUE(list->getBtnClear()->isEnabled());  // every stage cleared, reward unclaimed
    EXPECT_GT(list->getBtnClear()->numberOfRunningActions(), 0u);
    // The reply does not name its campaign. The packet object holds the number, and since no claim
    // was asked for in this test it is set by hand.
    PacketLevelClear::getInstance()->campaignId = 1;
    BodyBuilder reply;
    // Five gain figures come first, the third being silver and the fifth merit, then the number of
    // items and their pairs. The figures of 0 get no text. The tip names item 100001 before 100002
    // although the reply brings them the other way round.
    reply.i32(0).i32(0).i32(100).i32(0).i32(5).i32(2).i32(100002).i32(1).i32(100001).i32(3);
    deliver([&] { push(m_game, 41004, reply, gameHandle()); });
    const auto tips = tipsOn(scene);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "领取成功\n  银币+100  功勋+5\n获得 体力药水+3\n获得 经验丹+1\n");
    EXPECT_FALSE(list->getBtnClear()->isEnabled());
    // Tag 201 is campaign 1's reward marker on the map, which lies under the open stage list and
    // must be updated all the same.
    engine::Node* marker = scene->getMap()->getChildByTag(201);
    EXPECT_FALSE(player::shown(marker));
    EXPECT_EQ(marker->numberOfRunningActions(), 0u);
    // The claim is recorded in the model too, so the button and the marker stay off when they are
    // next drawn from it.
    EXPECT_EQ(Campaign::getInstance()->getCampData(1)->openState, 2);
    EXPECT_EQ(Campaign::getInstance()->getCampData(1)->rewardState, 1);

    // No gains: the first line alone.
    deliver([&] { push(m_game, 41004, BodyBuilder().i32(0).i32(0).i32(0).i32(0).i32(0).i32(0), gameHandle()); });
    EXPECT_EQ(tipsOn(scene).back(), "领取成功\n");
}

TEST_F(CampaignRoadTest, LowHitPointsOffersTheMarketOrSaysSo) {
    PlatformLayer* town = PlatformLayer::create();
    harness::runScene(town);
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 41008, BodyBuilder().i32(1).i32(102).i32(1), gameHandle()); });
    // Without a market the tip is all the player gets, since there is nowhere to send them.
    EXPECT_EQ(tipsOn(town), std::vector<std::string>{"气血不足"});
    EXPECT_EQ(harness::byType<TipsSmall>(town), nullptr);

    S_BuildingInfo market;
    // Building 15 is the market. Its presence in the list is the one difference between the two
    // pushes.
    market.buildId = 15;
    BuildingListInfo::getInstance()->buildings.push_back(market);
    deliver([&] { push(m_game, 41008, BodyBuilder().i32(1).i32(102).i32(1), gameHandle()); });
    TipsSmall* tips = harness::byType<TipsSmall>(town);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->tipType, kTipSmallHpLess);
    // The push's three numbers are kept with the dialog in their order, 1, 102 and 1, so they are
    // still known when the player answers it.
    EXPECT_EQ(tips->tipArg1, 1);
    EXPECT_EQ(tips->tipArg2, 102);
    EXPECT_EQ(tips->tipArg3, 1);
    // The layer under the dialog stops taking touches while the dialog is open.
    EXPECT_FALSE(town->isAcceptTouch());
}

TEST_F(CampaignRoadTest, MopupPushOpensItsPanelOverTheTopLayerButNotOverTheChat) {
    auto mopupList = [](int runs) {
        BodyBuilder b;
        // The number of runs, six figures for the whole mop-up with the stage second, then for
        // each run its number, how many item pairs it has, and the pair itself: two of item
        // 100001.
        b.i32(runs);
        b.i32(1).i32(206).i32(0).i32(0).i32(0).i32(0);
        for (int s = 1; s <= runs; ++s) b.i32(s).i32(1).i32(100001).i32(2);
        return b;
    };
    PlatformLayer* town = PlatformLayer::create();
    harness::runScene(town);
    Player::getInstance()->setGameState(kGameStateHometown);
    // None over the chat, chart, alliance, recharge or mail panel.
    const std::vector<std::pair<const char*, std::function<engine::Node*()>>> covering = {
        {"chat", [] { return static_cast<engine::Node*>(ChatLayer::layer()); }},
        {"charts", [] { return static_cast<engine::Node*>(ChartsLayer::layer()); }},
        {"alliance", [] { return static_cast<engine::Node*>(LeagueLayer::layer()); }},
        {"recharge", [] { return static_cast<engine::Node*>(IAPLayer::create()); }},
        {"mail", [] { return static_cast<engine::Node*>(EmailLayer::layer()); }},
    };
    for (const auto& c : covering) {
        SCOPED_TRACE(c.first);
        engine::Node* panel = c.second();
        ASSERT_NE(panel, nullptr);
        town->addChild(panel);
        panel->setPosition(engine::Point(0, 0));
        // The panel is made visible at the origin so that it really covers the layer when the push
        // arrives.
        panel->setVisible(true);
        deliver([&] { push(m_game, 41012, mopupList(23), gameHandle()); });
        EXPECT_EQ(harness::byType<MopupRewardLayer>(town), nullptr);
        // Removed before the next one is tried, so each panel is shown to hold back the mop-up
        // panel by itself.
        panel->removeFromParent();
    }

    // The very same push opens the panel now, so it was the covering panels that kept it away.
    deliver([&] { push(m_game, 41012, mopupList(23), gameHandle()); });
    auto* panel = harness::byType<MopupRewardLayer>(town);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), kTagMopupRewardLayer);
    EXPECT_EQ(panel->getZOrder(), 99);
    EXPECT_FALSE(town->isAcceptTouch());
    // 23 runs at ten to a page make pages of 10, 10 and 3.
    EXPECT_EQ(panel->pageCount(), 3);
    EXPECT_EQ(panel->currentPage(), 0);
    EXPECT_EQ(panel->svList->getContainer()->childrenCount(), 10u);
    panel->setCurrentPage(2);
    EXPECT_EQ(panel->svList->getContainer()->childrenCount(), 3u);
    // Three rows fit into the view, so the list has nothing to scroll.
    EXPECT_EQ(panel->svList->getDirection(), engine::kScrollViewDirectionNone);
    // The third page's rows start at the top of the view: run 21 highest.
    engine::Node* rows = panel->svList->getContainer();
    float top = 0;
    std::string topRun;
    // Finds the highest row by its position, since the order of the children need not be the order
    // on the screen.
    for (engine::Node* row : rows->getChildren())
        if (row->getPosition().y >= top) {
            top = row->getPosition().y;
            topRun = player::shownText(row->getChildByTag(1));
        }
    EXPECT_EQ(topRun, "21");
    // A row is 176 high, so the upper edge of the highest one meets the upper edge of the view.
    EXPECT_FLOAT_EQ(top + 176.f, panel->svList->getViewSize().height);

    // A push the panel does not show still leaves the panel's own table as it was.
    Player::getInstance()->setGameState(kGameStateBattle);
    deliver([&] { push(m_game, 41012, mopupList(2), gameHandle()); });
    // Slot 22 is run 23. The push of two runs empties it in the packet's table, while the panel
    // goes on with the copy it took when it was filled.
    EXPECT_TRUE(panel->table()[22].used());
    EXPECT_FALSE(PacketMopupReward::getInstance()->slots[22].used());

    // A single run refreshes it and shows the first page again.
    Player::getInstance()->setGameState(kGameStateHometown);
    // The leading 12 makes the table twelve runs long, so the panel now has two pages. It stood on
    // the third page before, which no longer exists, and goes back to the first.
    BodyBuilder one;
    one.i32(12).i32(1).i32(206).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(100002).i32(1);
    deliver([&] { push(m_game, 41007, one, gameHandle()); });
    EXPECT_EQ(panel->pageCount(), 2);
    EXPECT_EQ(panel->currentPage(), 0);
}

TEST_F(CampaignRoadTest, BattleResultPushesFillTheResultModel) {
    BodyBuilder result;
    // One hero with its id and six figures, then one item pair. The figures are 1 to 6 so that a
    // shifted read shows at once: levelAfter is the fifth and must be 5.
    result.i16(1).i32(10002).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(1).i32(100001).i32(2);
    // Set to something other than 0, so that the 0 expected later shows that the result push
    // resets it.
    BattleLBInfo::getInstance()->resultBlockKind = 1;
    deliver([&] {
        push(m_game, 41003, result, gameHandle());
        push(m_game, 41006, BodyBuilder().i32(1).i32(30).i32(10).i32(40).i32(20).i32(3).i32(500).i32(600), gameHandle());
        push(m_game, 41013, BodyBuilder().i32(5), gameHandle());
    });
    BattleLBInfo* info = BattleLBInfo::getInstance();
    EXPECT_EQ(info->resultBlockKind, 0);
    EXPECT_EQ(info->heroResults.at(10002).levelAfter, 5);
    EXPECT_EQ(info->items.at(100001), 2);
    // The push carries these four as 30, 10, 40, 20, and they are stored in slots 2, 0, 3 and 1. A
    // straight copy would leave 30 in the first slot.
    EXPECT_EQ(info->resultFigures[0], 10);
    EXPECT_EQ(info->resultFigures[1], 20);
    EXPECT_EQ(info->resultFigures[2], 30);
    EXPECT_EQ(info->resultFigures[3], 40);
    EXPECT_EQ(info->pictureIndex, 3);
    EXPECT_EQ(info->secondStrength, 600);
    // After the pushes the game is already on its way into the battle and waits for its record.
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateBattleLoading);
    EXPECT_TRUE(Battle::getInstance()->awaitingRecord);
    EXPECT_EQ(info->pendingClearReward, 5);
    // A reward of 0 is no news: the 5 from the push before has to stay.
    deliver([&] { push(m_game, 41013, BodyBuilder().i32(0), gameHandle()); });
    EXPECT_EQ(info->pendingClearReward, 5);
}

TEST_F(CampaignRoadTest, UpdatePushesAndStrategiesReachTheModel) {
    BodyBuilder strategies;
    // Three rows follow the count of 3, each with a replay id, a name and two numbers. The first
    // has replay id 0 and stands for an empty place.
    strategies.i32(0).i32(3).i32(0).str("").i32(0).i32(0).i32(5).str("a").i32(30).i32(55).i32(7).str("b").i32(40).i32(77);
    deliver([&] {
        // Brings campaign 4 into the empty model. It must come before the update of stage 401,
        // which needs its campaign to be there.
        push(m_game, 41011, BodyBuilder().i32(4).i32(1).i32(-1), gameHandle());
        push(m_game, 41009, BodyBuilder().i32(4).i32(401).i32(1), gameHandle());
        push(m_game, 41009, BodyBuilder().i32(9).i32(901).i32(1), gameHandle());
        push(m_game, 42401, strategies, gameHandle());
    });
    Campaign* model = Campaign::getInstance();
    EXPECT_EQ(model->campaignListCount, 1);
    EXPECT_EQ(model->getCampLevelState(4, 401), 1);
    // An update for a stage of an unknown campaign is dropped and does not create the campaign.
    EXPECT_EQ(model->getCampData(9), nullptr);
    // Only rows with a replay id are counted, but the rows keep their places: the two strategies
    // are at 1 and 2, and place 0 stays empty.
    EXPECT_EQ(model->strategyCount, 2);
    EXPECT_EQ(model->strategies[0].replayId, 0);
    EXPECT_EQ(model->strategies[2].key, 77);
}


TEST_F(CampaignRoadTest, SceneTakesNoTouchesUntilItsOpeningCheck) {
    // The smallest model the scene can open with: one campaign without stages, set directly
    // instead of by a push.
    const S_CampData list[] = {S_CampData{1, 1, -1, 0, {}}};
    Campaign::getInstance()->setCampData(list, 1);
    Player::getInstance()->setGameState(kGameStateHometown);
    harness::director()->replaceScene(CampaignScene::scene());
    harness::step(1);
    auto* scene = dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateCampaign);
    EXPECT_FALSE(scene->isAcceptTouch());
    harness::advance(0.25);
    EXPECT_FALSE(scene->isAcceptTouch());
    // 0.25 and 0.06 make 0.31 seconds, so the opening check falls between the two looks. Until
    // then a touch could reach the map before the stored selection has been dealt with.
    harness::advance(0.06);
    EXPECT_TRUE(scene->isAcceptTouch());
}

TEST_F(CampaignRoadTest, StoredTeamDungeonsOpenEvenUnderTheTutorial) {
    Player::getInstance()->tutorialOverlayShown = 1;
    CampaignScene* scene = openScene(-1);
    ASSERT_NE(scene, nullptr);
    sendMarker(m_game);
    // The stored -1 makes the scene ask for the team dungeons once, and no stage list opens in
    // front of them.
    EXPECT_EQ(framesOf(m_game, 22001).size(), 1u);
    EXPECT_FALSE(player::shown(scene->getLevelChoose()));
    // Put back because the player model is shared, and the flag would otherwise still be set for
    // whatever runs next.
    Player::getInstance()->tutorialOverlayShown = 0;
}

TEST_F(CampaignRoadTest, AdvanceFlagOpensTheNextCampaignUnlessOnTheLast) {
    // From campaign 1 the scene moves on to 2 and uses up the flag. Campaign 2 is the last in the
    // list, so it opens again itself and the flag is kept for when a third one becomes available.
    struct Case {
        int stored;
        int opened;
        bool advanceLeft;  // the flag stays on the last campaign
    } cases[] = {{1, 2, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Player::getInstance()->setGameState(kGameStateHometown);
        Campaign::getInstance()->storeCampLevel(c.stored, 0, true, false);
        deliver([&] { push(m_game, 41010, campaignList(), gameHandle()); });
        harness::step(1);
        harness::advance(0.35);
        auto* scene = dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getLevelChoose()->campaignId(), c.opened);
        EXPECT_EQ(Campaign::getInstance()->storedCampaign, c.opened);
        EXPECT_EQ(Campaign::getInstance()->storedAdvance, c.advanceLeft);
    }
}

TEST_F(CampaignRoadTest, ReopenFlagShowsTheLastDetailAgainOnlyOnceOneArrived) {
    // Before any detail reply: the list opens, no detail.
    Player::getInstance()->setGameState(kGameStateHometown);
    // The last argument asks for the stage's detail to be shown again. It is set here although no
    // detail reply has arrived in this test.
    Campaign::getInstance()->storeCampLevel(2, 206, false, true);
    deliver([&] { push(m_game, 41010, campaignList(), gameHandle()); });
    harness::step(1);
    harness::advance(0.35);
    auto* scene = dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    // The detail layer is part of the stage list from the start and merely hidden, so it is found
    // in both halves of the test; what counts is whether it shows.
    auto* detail = dynamic_cast<LevelDetailNew*>(harness::byDeepTag(scene->getLevelChoose(), kTagLevelDetailNew));
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(player::shown(detail));
    // A detail arrives, the player watches a replay, and the scene opens again afterwards.
    openDetail(scene, 0, 0, 2);
    Campaign::getInstance()->storeCampLevel(2, 206, false, true);
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 41010, campaignList(), gameHandle()); });
    harness::step(1);
    harness::advance(0.35);
    // The second push replaced the scene, so the scene and its detail are looked up again; the old
    // pointers must not be used any more.
    scene = dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    detail = dynamic_cast<LevelDetailNew*>(harness::byDeepTag(scene->getLevelChoose(), kTagLevelDetailNew));
    // Covers the panel's drop-in of 0.4 seconds.
    harness::advance(0.45);
    EXPECT_TRUE(player::shown(detail));
    EXPECT_EQ(detail->stageId, 206);
    EXPECT_EQ(scene->getLevelChoose()->highlightedStage(), 206);
}

TEST_F(CampaignRoadTest, TickerLinesByKindAndHowLongALineStays) {
    Player::getInstance()->playerId = 77;
    // Channel 4 is the private one, where the line names both sides and 我 stands for the player,
    // id 77. In the world channel the sender decides: 77 gives 我说, another id the name with 说, and
    // 0 the name alone.
    struct Case {
        const char* what;
        int channel, sender, receiver;
        const char* line;
    } cases[] = {
        {"private to me", 4, 5, 77, "[私] 甲对我说:你好"},
        {"private from me", 4, 77, 5, "[私] 我对乙说:你好"},
        {"world, mine", 1, 77, 0, "[私] 我说:你好"},
        {"world, another player's", 1, 5, 0, "[私] 甲说:你好"},
        {"the system's", 1, 0, 0, "[私] 甲:你好"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignScene::chatLine(c.channel, c.sender, c.receiver, "私", "甲", "乙", "你好"), c.line) << c.what;

    CampaignScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    Chat line;
    line.channel = 1;
    line.senderId = 5;
    line.channelName = "世界";
    line.senderName = "甲";
    line.text = "hi";
    Chat::getInstance()->setChatWorld(line);
    // The argument goes to the ticker's timer method, which the test calls directly to count its
    // ticks exactly.
    scene->updateChatContent(1);
    EXPECT_TRUE(player::shown(scene->nodeChat));
    EXPECT_EQ(player::shownText(scene->ttfChatContent), "[世界] 甲说:hi");
    // The line stays for the call that brought it up and five more; the next call, the seventh in
    // all, takes it down.
    for (int tick = 0; tick < 5; ++tick) {
        scene->updateChatContent(1);
        EXPECT_TRUE(player::shown(scene->nodeChat)) << tick;
    }
    scene->updateChatContent(1);
    EXPECT_FALSE(player::shown(scene->nodeChat));
    // With no chat left the ticker has nothing to show, and it must stay hidden instead of
    // bringing the last line back.
    Chat::getInstance()->clearChat();
    scene->updateChatContent(1);
    EXPECT_FALSE(player::shown(scene->nodeChat));
}

TEST_F(CampaignRoadTest, CloseResetsTheModelAndGoesHome) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    // The stage list's close first, then the scene's own.
    ASSERT_TRUE(player::press("onClose"));
    // The first press reaches the stage list, which lies on top; the second then reaches the scene
    // under it.
    EXPECT_FALSE(player::shown(scene->getLevelChoose()));
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
    // Only the stored selection is reset. The campaigns themselves stay in the model.
    EXPECT_EQ(Campaign::getInstance()->campaignListCount, 2);
    harness::step(1);

    EXPECT_NE(harness::byType<HometownScene>(harness::runningScene()), nullptr);
}

TEST_F(CampaignRoadTest, FirstCampaignMarksTheLaterStagesTutorialStepsNotDone) {
    Player* p = Player::getInstance();
    // The steps in the order of the tour. Those from 100 up stand between the others, so the
    // tour's order is not the order of the numbers.
    const int all[] = {1, 2, 3, 100, 4, 8, 9, 10, 101, 11, 12, 13, 102, 14, 18, 19, 103, 20,
                       24, 25, 104, 26, 30, 31, 105, 32, 35, 36, 106, 37};
    for (int step : all) p->appendTutorial(step);
    // Campaign 1 with two stages cleared.
    BodyBuilder list;
    // Campaign 1 with three stages: 101 and 102 are cleared and 103 is open.
    list.i32(1).i32(1).i32(1).i32(-1).i32(3).i32(101).i32(2).i32(102).i32(2).i32(103).i32(1);
    p->setGameState(kGameStateHometown);
    Campaign::getInstance()->storeCampLevel(1, 0, false, false);
    deliver([&] { push(m_game, 41010, list, gameHandle()); });
    harness::step(1);
    harness::advance(0.35);
    // The tour is kept up to step 11 and taken back from step 12 on. Steps 100 and 101 stay done
    // although their numbers are higher than 12, because the place in the tour decides and not the
    // number.
    for (int step : {1, 2, 3, 100, 4, 8, 9, 10, 101, 11}) EXPECT_EQ(p->tutorialSteps().at(step), 1) << step;
    for (int step : {12, 13, 102, 14, 18, 103, 35, 36, 106, 37}) EXPECT_EQ(p->tutorialSteps().at(step), 0) << step;
}

TEST_F(CampaignRoadTest, StageListReplyShowsStarsAndClaimOnlyWhenTheLastStageIsCleared) {
    CampaignScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    BodyBuilder reply;
    reply.i32(1).i32(0).i32(14).i32(0).i32(7);
    // Each stage has its state and its stars, three for all but the last, which has two.
    for (int s = 101; s <= 107; ++s) reply.i32(s).i32(2).i32(s == 107 ? 2 : 3);
    deliver([&] { push(m_game, 41002, reply, gameHandle()); });
    LevelChoose* list = scene->getLevelChoose();
    harness::advance(0.35);
    EXPECT_TRUE(player::shown(list));
    // The total is taken as the reply gives it. Adding up the stages would give 6 times 3 plus 2,
    // which is 20. The maximum beside it is three stars for each of the 7 stages, 21.
    EXPECT_EQ(player::shownText(list->ttfStar), "14");
    EXPECT_EQ(player::shownText(list->ttfStarAmount), "21");
    EXPECT_TRUE(list->getBtnClear()->isEnabled());
    // The button can be used but does not pulse here, unlike when the list is opened from the
    // stored campaign.
    EXPECT_EQ(list->getBtnClear()->numberOfRunningActions(), 0u);
    engine::Node* stars = list->gridContainer()->getChildByTag(107)->getChildByTag(2);
    // Stage 107 has two stars: the second is lit in white and the third stays grey.
    EXPECT_EQ(stars->childAt(1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(stars->childAt(2)->getColor(), (engine::Color3B{90, 90, 90}));
    // Outside the campaign scene the reply is ignored.
    Player::getInstance()->setGameState(kGameStateHometown);
    reply = BodyBuilder();
    // A different total, 3, so that a reply taken by mistake would show in the label.
    reply.i32(1).i32(0).i32(3).i32(1).i32(0);
    deliver([&] { push(m_game, 41002, reply, gameHandle()); });
    EXPECT_EQ(player::shownText(list->ttfStar), "14");
}

TEST_F(CampaignRoadTest, DetailRefusalsAndRequests) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    // A cleared stage with no mop-up running, the state in which the panel's modes can be
    // switched.
    LevelDetailNew* detail = openDetail(scene, 0, 0, 2);
    ASSERT_NE(detail, nullptr);
    harness::advance(0.5);
    EXPECT_EQ(detail->getPosition(), engine::Point(0, 0));
    // Reads the tips afresh on each call, since the steps below keep adding to them.
    auto tipped = [&](const std::string& text) {
        const auto tips = tipsOn(scene);
        return std::find(tips.begin(), tips.end(), text) != tips.end();
    };
    // No VIP row: forced attack refused with the level that has it.
    ASSERT_TRUE(player::press("onStorm"));
    EXPECT_FALSE(detail->forcedAttack);
    EXPECT_TRUE(tipped("-1级VIP开启该功能") || tipped("0级VIP开启该功能"));
    // The mode switch (a cleared stage) and the chooser.
    ASSERT_TRUE(player::press("onSwitchMopup"));
    EXPECT_TRUE(detail->mopupMode);
    EXPECT_TRUE(player::shown(detail->sprMopupOn));
    // In mop-up mode the battle button does not start a battle but opens the chooser for the
    // number of runs.
    ASSERT_TRUE(player::press("onBattle"));
    EXPECT_TRUE(player::shown(detail->nodeMopup));
    // The chooser's buttons have their number of runs as tag, and the second child of each is the
    // mark that shows the choice.
    auto* ten = dynamic_cast<engine::Button*>(detail->nodeMopup->getChildByTag(10));
    ASSERT_TRUE(player::tap(ten));
    EXPECT_EQ(detail->chosenCount, 10);
    EXPECT_TRUE(player::shown(ten->childAt(1)));
    EXPECT_FALSE(player::shown(detail->nodeMopup->getChildByTag(5)->childAt(1)));
    // Confirming sends the mop-up of ten runs, which is checked with the other frames at the end
    // of the test. Cancelling afterwards closes the chooser and leaves the mode.
    ASSERT_TRUE(player::press("onMopupConfirm"));
    ASSERT_TRUE(player::press("onMopupCancel"));
    EXPECT_FALSE(player::shown(detail->nodeMopup));
    EXPECT_FALSE(detail->mopupMode);
    // Strategies: none yet.
    Campaign::getInstance()->strategyCount = 0;
    ASSERT_TRUE(player::press("onStrategy"));
    EXPECT_FALSE(player::shown(detail->nodeObserve));
    // Stamina full, then not.
    Player::getInstance()->stamina = 10;
    Player::getInstance()->staminaCap = 10;
    ASSERT_TRUE(player::press("onAddPower"));
    EXPECT_TRUE(tipped("体力值已满!"));
    Player::getInstance()->stamina = 3;
    ASSERT_TRUE(player::press("onAddPower"));
    // The reply's one reward (three of item 100001) fills the first cell: its tag, its count label.
    engine::Node* first = detail->nodeReward->childAt(0);
    EXPECT_TRUE(player::shown(first));
    EXPECT_EQ(first->getTag(), 100001);
    EXPECT_EQ(player::shownText(first->childAt(3)), "3");
    EXPECT_FALSE(player::shown(detail->nodeReward->childAt(1)));
    // The cells' count and quality labels are outlined.
    for (engine::Node* cell : detail->nodeReward->getChildren()) {
        // In a reward cell the child at 3 is the count label and the one at 5 the quality label.
        auto* count = dynamic_cast<LabelEffects*>(cell->childAt(3));
        auto* quality = dynamic_cast<LabelEffects*>(cell->childAt(5));
        ASSERT_NE(count, nullptr);
        ASSERT_NE(quality, nullptr);
        EXPECT_TRUE(count->getBorder());
        EXPECT_TRUE(quality->getBorder());
    }
    // Tooltips, on a detail whose rewards are a prop, an equipment and an id below 100: that one
    // never shows; a tap on the same cell again hides the tooltip.
    deliver([&] { push(m_game, 41005, detailReply(206, 0, 0, 2, {{100001, 3}, {200001, 1}, {50, 1}}), gameHandle()); });
    harness::step(harness::framesFor(0.5));  // the refilled detail drops in again
    engine::Node* cells = detail->nodeReward;
    // The third reward has id 50, so its cell stays hidden while the two real items take the cells
    // before it.
    EXPECT_FALSE(player::shown(cells->childAt(2))) << "an id below 100 gets no cell to tap";
    EXPECT_TRUE(player::touch(cells->childAt(0)));
    EXPECT_TRUE(player::shown(detail->nodeItem));
    engine::Node* tip = detail->nodeItem;
    // A prop: name, price, the other-item box with its level, the description.
    EXPECT_EQ(player::shownText(tip->getChildByTag(0)), "体力药水");
    EXPECT_EQ(player::shownText(tip->getChildByTag(2)), "100");
    // Tag 3 is the box for equipment and tag 4 the one for other items; one of them shows at a
    // time.
    EXPECT_FALSE(player::shown(tip->getChildByTag(3)));
    EXPECT_TRUE(player::shown(tip->getChildByTag(4)));
    EXPECT_EQ(player::shownText(tip->getChildByTag(4)->childAt(1)), "1");
    EXPECT_EQ(player::shownText(tip->getChildByTag(5)), "恢复体力");
    // Equipment: its main attribute's name and value and its level in the equipment box.
    EXPECT_TRUE(player::touch(cells->childAt(1)));
    EXPECT_EQ(player::shownText(tip->getChildByTag(0)), "青釭剑");
    EXPECT_EQ(player::shownText(tip->getChildByTag(2)), "1000");
    EXPECT_TRUE(player::shown(tip->getChildByTag(3)));
    EXPECT_FALSE(player::shown(tip->getChildByTag(4)));
    // The table gives the sword an attack of 120, so the box names 攻击 as its main attribute, with
    // the value beside it and the level 10 further on.
    EXPECT_EQ(player::shownText(tip->getChildByTag(3)->childAt(0)), "攻击");
    EXPECT_EQ(player::shownText(tip->getChildByTag(3)->childAt(1)), "120");
    EXPECT_EQ(player::shownText(tip->getChildByTag(3)->childAt(3)), "10");
    EXPECT_EQ(player::shownText(tip->getChildByTag(5)), "锋利的宝剑");
    // The second tap on the same cell closes the tooltip, whereas the tap from the first cell to
    // this one only changed what it shows.
    EXPECT_TRUE(player::touch(cells->childAt(1)));
    EXPECT_FALSE(player::shown(detail->nodeItem));
    // A tap on no reward cell while the tooltip shows hides it and does nothing else.
    EXPECT_TRUE(player::touch(cells->childAt(0)));
    ASSERT_TRUE(player::shown(detail->nodeItem));
    sendMarker(m_game);
    // Counted after a marker, so that what was sent before the tap is already included and the
    // difference of one below is the second marker.
    const size_t framesBefore = m_game.frames().size();
    player::tap(engine::Point(5, 5));
    EXPECT_FALSE(player::shown(detail->nodeItem));
    // -1 stands for no item shown, so the next tap on a cell opens the tooltip instead of being
    // taken for a second tap.
    EXPECT_EQ(detail->shownItemId, -1);
    sendMarker(m_game);
    EXPECT_EQ(m_game.frames().size(), framesBefore + 1) << "only the marker";
    // Watching a replay stores the way back to this detail: the stage's one strategy, shown by a
    // detail reply after the strategies reply, is watched through its row's button.
    BodyBuilder strategies;
    // One strategy with replay id 9001, figure 12 and key 77, followed by two empty rows, as the
    // reply has room for three.
    strategies.i32(0).i32(3).i32(9001).str("x").i32(12).i32(77).i32(0).str("").i32(0).i32(0).i32(0).str("").i32(0).i32(0);
    deliver([&] {
        push(m_game, 42401, strategies, gameHandle());
        push(m_game, 41005, detailReply(206, 0, 0, 2), gameHandle());
    });
    harness::step(harness::framesFor(0.5));  // the refilled detail drops in again
    ASSERT_TRUE(player::press("onStrategy"));
    engine::Node* row = detail->nodeObserve->getChildByTag(0);
    EXPECT_EQ(player::shownText(row->childAt(1)), "12");
    ASSERT_TRUE(player::pressIn(row, "onObserve"));
    Campaign* model = Campaign::getInstance();
    // What openScene would otherwise store by hand: campaign, stage and the flag to reopen the
    // detail, so the player comes back to this panel after the replay.
    EXPECT_EQ(model->storedCampaign, 2);
    EXPECT_EQ(model->storedLevel, 206);
    EXPECT_TRUE(model->storedReopenDetail);
    EXPECT_TRUE(Battle::getInstance()->observe);
    // A replay runs without the stage's story.
    EXPECT_TRUE(Battle::getInstance()->storyFile.empty());
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21006).size(), 1u);
    // This is the mop-up confirmed earlier in the test, with the chosen 10 as its count.
    expectFrame(framesOf(m_game, 21006)[0], 21006, BodyBuilder().i32(2).i32(206).i32(10).bytes());
    EXPECT_EQ(framesOf(m_game, 21405).size(), 1u);
    ASSERT_EQ(framesOf(m_game, 22402).size(), 1u);
    expectFrame(framesOf(m_game, 22402)[0], 22402, BodyBuilder().i32(9001).i32(77).bytes());
    // The battle model is shared and SetUp does not recreate it, so the flag is taken back here.
    Battle::getInstance()->observe = false;
}

TEST_F(CampaignRoadTest, DetailDropsInThroughItsFourPlaces) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    LevelDetailNew* detail = openDetail(scene, 0, 0, 1);
    ASSERT_NE(detail, nullptr);
    // The drop-in restarts from above whatever frames the reply's delivery took.
    detail->setPosition(0, 640);
    detail->initWithLevel(206, 0, 0, 0, 0, 0, nullptr, false);
    // Each single large step ends exactly on one of the panel's stops. From 640 it falls to -20 in
    // 0.2 seconds, rises to 10 in 0.1, and settles through -5 to 0 in two steps of 0.05, 0.4
    // seconds in all.
    harness::stepDt(0.2);
    EXPECT_FLOAT_EQ(detail->getPosition().y, -20.f);
    harness::stepDt(0.1);
    EXPECT_FLOAT_EQ(detail->getPosition().y, 10.f);
    harness::stepDt(0.05);
    EXPECT_FLOAT_EQ(detail->getPosition().y, -5.f);
    harness::stepDt(0.05);
    EXPECT_FLOAT_EQ(detail->getPosition().y, 0.f);
}

TEST_F(CampaignRoadTest, MopupPagesTurnByPullingPastTheirEnd) {
    // The mop-up push of `runs` runs of stage 206, each with two of item 100001 but run 1 with item 0.
    auto mopupList = [](int runs) {
        BodyBuilder b;
        b.i32(runs).i32(1).i32(206).i32(0).i32(0).i32(0).i32(0);
        for (int s = 1; s <= runs; ++s) b.i32(s).i32(1).i32(s == 1 ? 0 : 100001).i32(2);
        return b;
    };
    PlatformLayer* town = PlatformLayer::create();
    harness::runScene(town);
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 41012, mopupList(23), gameHandle()); });
    auto* panel = dynamic_cast<MopupRewardLayer*>(town->getChildByTag(kTagMopupRewardLayer));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(town->isAcceptTouch()) << "the panel takes the touches from the layer under it";
    EXPECT_EQ(player::shownText(panel->ttfName), "关206");
    // Run 1's first pair has item 0: no item shows.
    engine::Node* first = nullptr;
    // Run 1 is searched for by its label, because the order of the rows among the children is not
    // relied on.
    for (engine::Node* row : panel->svList->getContainer()->getChildren())
        if (player::shownText(row->getChildByTag(1)) == "1") first = row;
    ASSERT_NE(first, nullptr);
    // Tag 100 is the first item place in a row. A pair with item 0 is passed over there, even
    // though it has a count of 2.
    EXPECT_FALSE(player::shown(first->getChildByTag(100)));
    // The panel keeps its own copy of what the push brought.
    PacketMopupReward::getInstance()->slots[5].values[0] = 0;
    EXPECT_TRUE(panel->table()[5].used());

    // At the list's end, a pull upwards of more than 10 points turns to the next page; 8 do not.
    const engine::Point centre = harness::worldCenter(panel->svList);
    panel->svList->setContentOffset(engine::Point(0, 0));
    player::drag(centre, centre + engine::Point(0, 8), 2);
    EXPECT_EQ(panel->currentPage(), 0);
    // Lets the list come to rest, so that the second pull starts from a still list and is measured
    // by itself.
    harness::advance(0.5);
    panel->svList->setContentOffset(engine::Point(0, 0));
    player::drag(centre, centre + engine::Point(0, 40), 2);
    EXPECT_EQ(panel->currentPage(), 1);
    // Outside the pages: ignored.
    panel->setCurrentPage(3);
    // 23 runs give pages 0 to 2, so 3 is one past the last and the page stays where the pull left
    // it.
    EXPECT_EQ(panel->currentPage(), 1);
    // A later push of one page refills the shown panel, which then takes no touch.
    deliver([&] { push(m_game, 41012, mopupList(4), gameHandle()); });
    EXPECT_EQ(panel->pageCount(), 1);
    // With a single page there is nothing to turn to, and the panel leaves the touch to others.
    EXPECT_NE(player::touchOwner(centre), static_cast<engine::TouchHandler*>(panel));
    // Closing gives the layer under it its touches back and removes the panel.
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_TRUE(town->isAcceptTouch());
    EXPECT_EQ(town->getChildByTag(kTagMopupRewardLayer), nullptr);
}

TEST_F(CampaignRoadTest, OlderDetailLightsItsStarsAndOffersTheCancel) {
    // Registered before the layout is read, so that its root is made as a LevelDetail; the cast
    // below depends on it.
    engine::LoaderLibrary::shared()->registerLoader<LevelDetail>("LevelDetail");
    auto* detail = dynamic_cast<LevelDetail*>(engine::LayoutReader::read(LevelDetail::kLayoutFile));
    ASSERT_NE(detail, nullptr);
    harness::runScene(detail);
    // The second argument is the number of stars: 2 lights the first two and leaves the third in
    // the dark colour.
    detail->initWithLevel(101, 2, 100001, 0, 0, true);
    harness::advance(0.5);  // dropped in from above
    EXPECT_EQ(detail->nodeStar->childAt(0)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(detail->nodeStar->childAt(1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(detail->nodeStar->childAt(2)->getColor(), (engine::Color3B{201, 89, 90}));
    EXPECT_TRUE(detail->btnBattle->isEnabled());
    EXPECT_EQ(detail->btnMopup->currentTitle(), "扫荡");
    EXPECT_EQ(detail->btnMopup->getTag(), LevelDetail::kTagMopupIdle);
    EXPECT_EQ(player::shownText(detail->ttfEnemy), "0");  // the test table gives the stage no enemy figure
    // The runs and seconds are not among the arguments; initWithLevel takes them from these
    // fields, so they are set first. 65 seconds then read 01:05, and the three runs appear in
    // 取消[3].
    detail->mopupRuns = 3;
    detail->mopupSeconds = 65;
    detail->initWithLevel(101, 2, 12, 1500, 10, 0, 0, 0, true);
    harness::advance(0.5);  // dropped in again
    EXPECT_FALSE(detail->btnBattle->isEnabled());
    EXPECT_EQ(detail->btnMopup->currentTitle(), "取消[3]");
    EXPECT_EQ(player::shownText(detail->ttfMopupTime), "01:05");
}

TEST_F(CampaignRoadTest, MissingLayoutMembersAreReportedAndTheScreenGoesOn) {
    // A layout with ttfName as its single member, so the other members of the screen stay unset.
    temp().write("writable/stage-detail-short.ccbi",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\"><layer class=\"LevelDetailNew\">"
                 "<label member=\"ttfName\" text=\"\"/></layer></layout>\n");
    engine::FileUtils::getInstance()->addSearchPath(temp().writable());
    engine::LoaderLibrary::shared()->registerLoader<LevelDetailNew>("LevelDetailNew");
    // Cleared right before the layout is read, so that the message boxes counted below all come
    // from this one load.
    engine::LogRecorder::clear();
    auto* detail = dynamic_cast<LevelDetailNew*>(engine::LayoutReader::read("stage-detail-short.ccbi"));
    ASSERT_NE(detail, nullptr);
    const auto boxes = engine::LogRecorder::messageBoxes();
    // The missing members are reported by message boxes, and the load still returns a usable layer
    // instead of giving up at the first.
    ASSERT_EQ(boxes.size(), 13u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    harness::runScene(detail);
    // Filling the panel and running its handlers must cope with unset members. The name label is
    // there, so the stage's name still has to appear in it.
    detail->initWithLevel(206, 0, 0, 0, 0, 0, nullptr, false);
    // The short layout has no buttons a player could touch: the handlers run as the buttons would.
    EXPECT_EQ(player::button("onBattle"), nullptr);
    detail->onBattle(nullptr, 0);
    detail->onClose(nullptr, 0);
    EXPECT_EQ(player::shownText(detail->ttfName), "关206");
}


TEST_F(CampaignRoadTest, CampaignListReplyGoesThroughThePlayerModel) {
    Player::getInstance()->setGameState(kGameStateHometown);
    // Two campaigns as pairs: campaign 1 with 3 and campaign 2 with 0.
    deliver([&] { push(m_game, 41001, BodyBuilder().i32(2).i32(1).i32(3).i32(2).i32(0), gameHandle()); });
    harness::step(1);
    EXPECT_EQ(Player::getInstance()->campaignCount, 2);
    ASSERT_EQ(Player::getInstance()->getCampaignData().size(), 2u);
    // The second half of the first pair. The model keeps the pairs in the order of the reply.
    EXPECT_EQ(Player::getInstance()->getCampaignData()[0].second, 3);
    EXPECT_NE(dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0)), nullptr);
}

TEST_F(CampaignRoadTest, DetailReplyOutsideTheCampaignSceneIsIgnored) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    auto* detail = dynamic_cast<LevelDetailNew*>(harness::byDeepTag(scene->getLevelChoose(), kTagLevelDetailNew));
    // The campaign scene is still running; only the game state changes. So it is the state that
    // decides whether the reply is taken.
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 41005, detailReply(206, 0, 0, 2), gameHandle()); });
    harness::step(harness::framesFor(0.5));  // the time a detail would take to drop in
    EXPECT_FALSE(player::shown(detail));
    // -1 is the value of a detail that has never been filled.
    EXPECT_EQ(detail->stageId, -1);
}

TEST_F(CampaignRoadTest, MarkerTapAndClaimButtonAskForTheReward) {
    CampaignScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    engine::Node* marker = scene->getMap()->getChildByTag(201);
    dragIntoView(marker);
    ASSERT_TRUE(player::shown(marker));
    EXPECT_TRUE(player::touch(marker));
    EXPECT_TRUE(scene->isLoadingShown());
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21004).size(), 1u);
    // The marker with tag 201 belongs to campaign 1, and the request carries the campaign's number
    // and not the tag.
    expectFrame(framesOf(m_game, 21004)[0], 21004, BodyBuilder().i32(1).bytes());

    // The stage list's claim button asks for its campaign's reward; its close resets the model.
    harness::advance(10.1);  // no answer: the indicator gives up and the map takes touches again
    engine::Node* first = scene->getMap()->getChildByTag(1);
    dragIntoView(first);
    ASSERT_TRUE(player::tap(first));
    LevelChoose* list = scene->getLevelChoose();
    harness::step(harness::framesFor(0.5));  // slid in
    ASSERT_TRUE(player::press("onClear"));
    // The pulse ends with the press itself, without waiting for the server's answer.
    EXPECT_EQ(list->getBtnClear()->numberOfRunningActions(), 0u);
    sendMarker(m_game);
    EXPECT_EQ(framesOf(m_game, 21004).size(), 2u);
    // All four stored values are set, so that the close is seen to clear them and not to find them
    // empty already.
    Campaign::getInstance()->storeCampLevel(1, 103, true, true);
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 0);
    harness::advance(0.3);
    EXPECT_FALSE(player::shown(list));
    // Closing the list hands the touches back to the scene under it.
    EXPECT_TRUE(scene->isAcceptTouch());
}

TEST_F(CampaignRoadTest, MapStopsAtItsFirstMissingButtonAndAStoredCampaignAboveTheCountOpensNothing) {
    // Button 3 is left out between 2 and 4, while the nodes 101 and 103 are there. The map has to
    // stop at the gap without touching what comes after it.
    temp().write("writable/map-short.ccbi",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\"><layer class=\"CampaignMap\">"
                 "<button tag=\"1\" visible=\"false\" enabled=\"false\" size=\"10,10\" pos=\"100,100\"/>"
                 "<button tag=\"2\" visible=\"false\" enabled=\"false\" size=\"10,10\" pos=\"200,100\"/>"
                 "<button tag=\"4\" visible=\"false\" enabled=\"false\" size=\"10,10\" pos=\"300,100\"/>"
                 "<node tag=\"101\" visible=\"false\" pos=\"100,200\"/><node tag=\"103\" visible=\"false\" "
                 "pos=\"300,200\"/></layer></layout>\n");
    engine::FileUtils::getInstance()->addSearchPath(temp().writable());
    std::vector<S_CampData> five(5);
    // Five open campaigns, more than the layout has buttons, so the walk over the campaigns does
    // run into the gap.
    for (int i = 0; i < 5; ++i) five[static_cast<size_t>(i)] = S_CampData{i + 1, 1, -1, 0, {}};
    Campaign::getInstance()->setCampData(five.data(), 5);
    engine::LoaderLibrary::shared()->registerLoader<CampaignMap>("CampaignMap");
    auto* map = dynamic_cast<CampaignMap*>(engine::LayoutReader::read("map-short.ccbi"));
    ASSERT_NE(map, nullptr);
    harness::runScene(map);
    harness::step();
    EXPECT_TRUE(player::shown(map->getChildByTag(1)));
    EXPECT_TRUE(player::shown(map->getChildByTag(2)));
    EXPECT_TRUE(player::shown(map->getChildByTag(101)));
    // Campaign 4 is in the model and its button is in the layout, yet it stays hidden because the
    // walk ended at the missing 3. Node 103 stays hidden for the same reason.
    EXPECT_FALSE(player::shown(map->getChildByTag(4)));
    EXPECT_FALSE(player::shown(map->getChildByTag(103)));
    EXPECT_EQ(map->getChildByTag(2)->numberOfRunningActions(), 0u);  // only button "count" would pulse

    // A campaign the model does not hold leaves the stage list unfilled.
    CampaignScene* scene = openScene(7);
    ASSERT_NE(scene, nullptr);
    // -1 means that the list was never filled. The pushed list holds campaigns 1 and 2, so the
    // stored 7 finds nothing.
    EXPECT_EQ(scene->getLevelChoose()->campaignId(), -1);
    EXPECT_EQ(scene->getLevelChoose()->gridContainer()->childrenCount(), 0u);
}

TEST_F(CampaignRoadTest, MopupTableOfMoreThan150RunsHasFifteenPages) {
    auto* panel = MopupRewardLayer::layer();
    ASSERT_NE(panel, nullptr);
    harness::runScene(panel);
    std::array<S_LevelReward, kMopupSlots> table{};
    // Each slot gets stage 206 in its second place, so that all of them count as used and the
    // limit comes from the panel.
    for (S_LevelReward& slot : table) slot.values = {1, 206, 0, 0, 0, 0, 0};
    panel->updateReward(table.data(), 400);
    // 400 is cut to 150 runs, which at ten to a page are 15 pages, numbered 0 to 14. The last one
    // is full.
    EXPECT_EQ(panel->runCount(), 150);
    EXPECT_EQ(panel->pageCount(), 15);
    panel->setCurrentPage(14);
    EXPECT_EQ(panel->currentPage(), 14);
    EXPECT_EQ(panel->svList->getContainer()->childrenCount(), 10u);
    panel->updateReward(table.data(), -3);
    // A negative count is taken as no runs at all and leaves no page.
    EXPECT_EQ(panel->pageCount(), 0);
}

TEST_F(CampaignRoadTest, ClearedStageFightsWithoutStoryAndTheModesExcludeEachOther) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    LevelDetailNew* detail = openDetail(scene, 0, 0, 2);
    ASSERT_NE(detail, nullptr);
    // Set directly, because without a VIP row the panel's own button refuses to turn it on.
    // Switching to the mop-up mode must then turn it off.
    detail->forcedAttack = true;
    ASSERT_TRUE(player::press("onSwitchMopup"));
    EXPECT_FALSE(detail->forcedAttack);
    EXPECT_TRUE(detail->mopupMode);
    ASSERT_TRUE(player::press("onStorm"));
    // Pressing the forced attack ends the mop-up mode, so the battle button pressed below starts a
    // battle and not the chooser.
    EXPECT_FALSE(detail->mopupMode);
    ASSERT_TRUE(player::press("onStrategy"));
    // Filled beforehand to show that a cleared stage removes a story left from an earlier battle.
    Battle::getInstance()->storyFile = "left over";
    ASSERT_TRUE(player::press("onBattle"));
    EXPECT_TRUE(Battle::getInstance()->storyFile.empty());
    EXPECT_EQ(Battle::getInstance()->storyBefore, -1);
    const auto tips = tipsOn(detail);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "暂无攻略"), tips.end());
    sendMarker(m_game);
    ASSERT_EQ(framesOf(m_game, 21003).size(), 1u);
}

TEST_F(CampaignRoadTest, RunningMopupRefusesTheModeSwitchAndANegativeStagePlaysTheDemonstration) {
    CampaignScene* scene = openScene(2);
    ASSERT_NE(scene, nullptr);
    // Two runs with 30 seconds left on a cleared stage, so the panel opens with the mop-up mode
    // already on.
    LevelDetailNew* detail = openDetail(scene, 2, 30, 2);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(player::press("onSwitchMopup"));
    EXPECT_TRUE(detail->mopupMode);  // unchanged
    const auto tips = tipsOn(detail);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "正在扫荡"), tips.end());

    // The fields still hold the running mop-up, so they are emptied before the panel is filled
    // again; otherwise it could not offer a battle.
    detail->mopupRuns = 0;
    detail->mopupSeconds = 0;
    detail->initWithLevel(-1, 0, 0, 0, 0, 0, nullptr, false);
    ASSERT_TRUE(player::press("onBattle"));
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeCampaign);
    EXPECT_EQ(Battle::getInstance()->stageId, -1);
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateLoading);
    sendMarker(m_game);
    // The demonstration needs no server: the battle goes to its loading state, and no battle
    // request is sent.
    EXPECT_TRUE(framesOf(m_game, 21003).empty());
}


TEST_F(CampaignRoadTest, ChatButtonOpensThePanelAndAMissionNoticeShowsOnce) {
    // Set before the scene opens, as the notice is shown during the opening and then emptied, so
    // that it does not appear a second time.
    MissionInfo::getInstance()->pendingNotice = "任务提示";
    MissionInfo::getInstance()->pendingNoticeTask = 0;
    CampaignScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    const auto tips = tipsOn(scene->getLevelChoose());
    EXPECT_NE(std::find(tips.begin(), tips.end(), "任务提示"), tips.end());
    EXPECT_TRUE(MissionInfo::getInstance()->pendingNotice.empty());

    ASSERT_TRUE(player::press("onChat"));
    // The open chat panel takes the touches from the scene.
    EXPECT_FALSE(scene->isAcceptTouch());
    engine::Node* chat = scene->getChildByTag(kTagChatLayer);
    ASSERT_NE(dynamic_cast<ChatLayer*>(chat), nullptr);
    EXPECT_EQ(chat->getZOrder(), 12);
}

}  // namespace
}  // namespace logintest
