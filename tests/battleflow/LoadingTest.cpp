// The battle loading scene: its stages, unpacking, downloads, failures and tips.
#include <gtest/gtest.h>

#include "LoadingFixture.h"
#include "Config/CampaignTables.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/HttpDownload.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleLoading.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "support/HttpTestServer.h"
#include "support/JavaControl.h"
#include "support/PlayerView.h"
#include "support/RunUntil.h"
#include "support/ZipBuilder.h"
#include "Platform/LabelEffects.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace bftest;

namespace {

TEST_F(LoadingTest, AllFilesPresentWalksEveryStageWithoutFetching) {
    // Puts the battle's files in place before the scene starts. That is why the request count at
    // the end must be zero.
    writeBattleFiles();
    setUpBattle();
    // Starts music so that its stop on entering the loading scene can be observed.
    engine::AudioPlayer::getInstance()->playBackgroundMusic(temp().writable() + "sound_10008.mp3", true);
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateBattleLoading);
    EXPECT_FALSE(engine::AudioPlayer::getInstance()->isBackgroundMusicPlaying());
    bool unloaded = false;
    // Searches the audio player's recorded calls, since unloading an effect leaves nothing else
    // here to look at.
    for (const engine::AudioCall& c : engine::AudioPlayer::getInstance()->calls())
        unloaded = unloaded || (c.call == "unloadEffect" && c.path == "main.mp3");
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(loading->counter(), 0);

    auto* bar = dynamic_cast<SpriteFrameHelpers*>(loading->sprProgress);
    ASSERT_NE(bar, nullptr);
    std::vector<int> seen;
    // The counter grows by 5 a tick, so 26 ticks take it from 0 to 130. Up to and including the
    // last of them the battle must stay in loading, without a request for playback.
    for (int i = 1; i <= 26; ++i) {
        tick();
        seen.push_back(loading->counter());
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateLoading) << "tick " << i;
        EXPECT_FALSE(askedForPlayback()) << "tick " << i;
        // The bar is full at 130 and not before, so a value such as 125 must still show it
        // clipped.
        if (loading->counter() >= 130) EXPECT_FLOAT_EQ(bar->clipCurrent(), 1.0f);
        else EXPECT_LT(bar->clipCurrent(), 1.0f);
    }
    std::vector<int> expected;
    for (int c = 5; c <= 130; c += 5) expected.push_back(c);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(tip(loading), "正在加载资源");
    // The counter standing at 130 does not start the battle by itself; it takes this 27th tick to
    // ask for the playback.
    tick();
    EXPECT_TRUE(askedForPlayback());
    EXPECT_NE(Battle::getInstance()->state, kBattleStateLoading);
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_TRUE(Battle::getInstance()->loadedDescriptions.count("10002.xml"));
    EXPECT_TRUE(Battle::getInstance()->loadedDescriptions.count("10007.xml"));
    EXPECT_TRUE(AnimatePacker::getInstance()->isFileLoaded("10007.xml"));
    // The music of the row and the actors' listed files are required; names without "." are not.
    const auto& required = Battle::getInstance()->requiredFiles;
    EXPECT_TRUE(required.count("sound_10008.mp3"));
    EXPECT_TRUE(required.count("story_1.mp3"));
    EXPECT_TRUE(required.count("10007_stand.png"));
    EXPECT_FALSE(required.count("effects"));
    EXPECT_TRUE(required.count("effects.plist"));  // the group's files
}

TEST_F(LoadingTest, MissingFilesAreFetchedOneRequestEach) {
    writeBattleFiles();
    // Deleting two of the files just written makes exactly these two missing. The server offers
    // them with bodies of different length and content, so a mix-up would show in the saved file.
    std::remove((temp().writable() + "sound_10008.mp3").c_str());
    std::remove((temp().writable() + "story_1.mp3").c_str());
    server->route("/res/sound_10008.mp3", support::HttpReply{200, std::string(700, 'm'), "text/plain", {}});
    server->route("/res/story_1.mp3", support::HttpReply{200, std::string(300, 's'), "text/plain", {}});
    setUpBattle();
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    // After two ticks the missing files have been counted, and the tip shows none of two done.
    tick(2);
    EXPECT_EQ(tip(loading), "准备资源 (0/2)");
    EXPECT_TRUE(player::shown(loading->ttfDataByte));
    int highestWhileFetching = 0;
    ASSERT_TRUE(tickUntil([&] {
        // The highest counter is sampled only while the stage's cap is 20, since later stages may
        // go beyond it. The loop ends when the counter passes 20, which needs both downloads
        // finished.
        if (BattleLoading::stageCap() == 20) highestWhileFetching = std::max<int>(highestWhileFetching, loading->counter());
        return loading->counter() > 20;
    }));
    EXPECT_LE(highestWhileFetching, 20);  // the counter waits for the download
    EXPECT_EQ(tip(loading), "正在加载资源");
    EXPECT_FALSE(player::shown(loading->ttfDataByte));
    ASSERT_TRUE(tickUntil([&] { return askedForPlayback(); }));
    std::vector<std::string> paths;
    for (const auto& r : server->requests()) paths.push_back(r.path);
    // Sorted because the order of the requests is not part of what is checked. Comparing the whole
    // list also catches a file requested twice.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/res/sound_10008.mp3", "/res/story_1.mp3"}));
    EXPECT_EQ(temp().read("writable/story_1.mp3"), std::string(300, 's'));
}

TEST_F(LoadingTest, FailuresEndTheBattle) {
    struct Case {
        const char* name;
        int stage;
        bool missingFile;  // story_1.mp3 answered 404
        bool unsafeList;   // an actor whose file list leaves the directory
        const char* status;
        // The delay is probed 0.05 seconds on either side: for 1.0 the battle must still be
        // loading after 0.95 and be closed after 1.05.
        double after;      // seconds until the close state
        const char* base = "/res";  // nullptr: the downloader has no base address
        bool truncated = false;     // story_1.mp3 announced whole, cut short
    };
    const Case cases[] = {
        {"no stage row", 77, false, false, "关卡配置文件异常", 1.0},
        {"404", 1, true, false, "资源下载失败 [", 2.0},
        {"unsafe listed name", 1, false, true, "资源下载失败 [../escape.png]", 2.0},
        {"no base address", 1, true, false, "资源下载失败 [", 2.0, nullptr},
        {"truncated body", 1, true, false, "资源下载失败 [", 2.0, "/cut", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBattleFiles();
        if (c.missingFile) std::remove((temp().writable() + "story_1.mp3").c_str());
        // A null base in the table becomes an empty address, which stands for a downloader without
        // a base. The address is set anew per row because the truncated row uses a different one.
        HttpDownload::getInstance()->setBaseAddress(c.base ? server->url(c.base) : "");
        if (c.truncated) {
            support::HttpReply cut{200, std::string(4000, 'x'), "text/plain", {}};
            // The reply announces 4000 bytes but ends after 100, so the download fails although
            // the status is 200.
            cut.truncateAfter = 100;
            server->route("/cut/story_1.mp3", cut);
        }
        engine::LogRecorder::clear();
        setUpBattle();
        Battle::getInstance()->stageId = c.stage;
        if (c.unsafeList) {
            writeWritable("10030.xml", "<animations/>");
            // Adds the actor whose listed file is "../escape.png". That name must be refused
            // before any request is made, which the request count at the end confirms.
            Battle::getInstance()->addWarrior(true, 10030, 1, 100, 100, 0, 0, 3);
        }
        // The row before has left the battle in the close state. Setting a fixed state lets each
        // row enter loading from the same point.
        Battle::getInstance()->state = kBattleStateLeave;
        Battle::getInstance()->battleType = kBattleTypeCampaign;
        BattleLoading* loading = start();
        ASSERT_NE(loading, nullptr);
        // Matches the beginning of the tip only, because the download messages go on with a file
        // name in brackets.
        ASSERT_TRUE(tickUntil([&] { return tip(loading).find(c.status) == 0; }, 10));
        EXPECT_NE(tip(loading), "正在加载资源");
        // Remembers the counter at the moment of failure. It must not move during the wait, when
        // the message is on show and the close is pending.
        const uint16_t reached = loading->counter();
        harness::stepDt(c.after - 0.05);
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateLoading);
        EXPECT_EQ(loading->counter(), reached);  // the timers stopped
        harness::stepDt(0.1);
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateClose);
        EXPECT_EQ(Player::getInstance()->gameState, kGameStateBattle);
        EXPECT_EQ(tip(loading).find("正在加载资源"), std::string::npos);
        // A step of zero length lets the requested scene switch take place before the next row
        // starts its own loading.
        harness::stepDt(0.0);
    }
    EXPECT_EQ(server->requestCount(), 2u);  // the 404 and the cut body; the unsafe name and no base never
}

// Which stage row each battle kind's loading reads: a campaign or elite stage its own; the built-in
// demonstration and the kinds that set no stage the demonstration row, whatever stage an earlier
// battle left behind.
TEST_F(LoadingTest, EachBattleKindLoadsItsStageRowAndAStaleStageDecidesNothing) {
    struct Case {
        const char* name;
        int type;
        int stage;
        const char* music;  // the row's battle music among the required files
    };
    // The stage numbers include stale ones on purpose: 1001 has a row of its own and 77 has none,
    // yet the kinds that set no stage must load the demonstration's music in both cases. Stage -1
    // marks the demonstration within a campaign battle.
    const Case cases[] = {
        {"campaign stage", kBattleTypeCampaign, 2, "bgm_2.mp3"},
        {"elite stage", kBattleTypeSFB, 1001, "bgm_3.mp3"},
        {"stage demonstration", kBattleTypeCampaign, -1, "sound_10008.mp3"},
        {"arena after an elite stage", kBattleTypeArena, 1001, "sound_10008.mp3"},
        {"report after a stage without a row", kBattleTypeReplay, 77, "sound_10008.mp3"},
        {"world boss", kBattleTypeWorldBoss, 1001, "sound_10008.mp3"},
        {"mine", kBattleTypeMine, 2, "sound_10008.mp3"},
        {"team dungeon", kBattleTypeMFB, 1001, "sound_10008.mp3"},
        {"alliance war", kBattleTypeLeagueWar, 1001, "sound_10008.mp3"},
        {"underground city", kBattleTypeUgCity, 1001, "sound_10008.mp3"},
    };
    writeBattleFiles();
    // Empty files are enough, since the test looks at which names are required and not at their
    // content.
    writeWritable("bgm_2.mp3", "");
    writeWritable("bgm_3.mp3", "");
    // Each row has its own battle music, so the name found among the required files tells which
    // row was read: stage 1 has sound_10008.mp3, stage 2 has bgm_2.mp3 and stage 1001 has
    // bgm_3.mp3.
    writeTable("scenario_c.xml", "scenario",
               {el("battleId", 1) + el("scenarioId", 1) + el("name", "演示") + el("plistBg", "bg_demo") +
                    el("battle_sound", "sound_10008.mp3") + el("story_sound", "0"),
                el("battleId", 1) + el("scenarioId", 2) + el("name", "无音") + el("plistBg", "bg_demo") +
                    el("battle_sound", "bgm_2.mp3") + el("story_sound", "0"),
                el("battleId", 0) + el("scenarioId", 1001) + el("name", "精英") + el("plistBg", "bg_demo") +
                    el("battle_sound", "bgm_3.mp3") + el("story_sound", "0")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the tables loaded by the previous case so that this one starts from the files
        // written above.
        configregistry::destroyAll();
        setUpBattle();
        Battle* b = Battle::getInstance();
        b->state = kBattleStateLeave;
        b->battleType = c.type;
        b->stageId = c.stage;
        BattleLoading* loading = start();
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(tickUntil([&] { return askedForPlayback(); }, 10)) << tip(loading);
        const auto& required = b->requiredFiles;
        EXPECT_TRUE(required.count(c.music)) << c.music;
        // The two other pieces must be absent. Otherwise a loading that read several rows would
        // also pass.
        for (const char* other : {"bgm_2.mp3", "bgm_3.mp3", "sound_10008.mp3"})
            if (std::string(other) != c.music) {
                EXPECT_FALSE(required.count(other)) << other;
            }
        EXPECT_EQ(b->stageId, c.stage);  // the record keeps what the screen set
    }
}

TEST_F(LoadingTest, AStalledDownloadGoesHomeWithTheRecordReset) {
    struct Case {
        const char* name;
        // Pairs of file index and bytes received. A new index counts as progress even with equal
        // bytes: {0, 512} followed by {1, 512} starts the count again.
        std::vector<std::pair<int, int>> before;  // reports that make progress first
    };
    const Case cases[] = {
        {"first file, no byte", {}},
        {"a later file after bytes", {{0, 0}, {0, 512}, {1, 512}, {1, 900}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBattleFiles();
        setUpBattle();
        Battle::getInstance()->state = kBattleStateLeave;
        BattleLoading* loading = start();
        ASSERT_NE(loading, nullptr);
        // The download is started by hand and its progress reports are made by direct calls, so
        // the stall is counted in reports and does not depend on how fast the server answers.
        loading->downloadResource(server->url("/slow"), {"a.mp3", "b.mp3"});
        for (auto [index, bytes] : c.before) {
            loading->updateDownloadProgress(index, 2, bytes);
            EXPECT_EQ(tip(loading), "准备资源 (" + std::to_string(index) + "/2)");
            EXPECT_EQ(player::shownText(loading->ttfDataByte), std::to_string(bytes) + "B");
        }
        // Repeats the last report made, or index 0 with 0 bytes if there was none, so that nothing
        // in the loop below counts as progress.
        const auto [index, bytes] = c.before.empty() ? std::pair<int, int>{0, 0} : c.before.back();
        // 120 reports without progress are tolerated. The loading must still be the downloader's
        // delegate after them, and the next one ends the download.
        for (int i = 0; i < 120; ++i) loading->updateDownloadProgress(index, 2, bytes);
        EXPECT_NE(tip(loading), "资源下载失败");
        EXPECT_EQ(HttpDownload::getInstance()->getDelegate(), loading);
        loading->updateDownloadProgress(index, 2, bytes);  // the 121st without progress
        EXPECT_EQ(tip(loading), "资源下载失败");
        EXPECT_EQ(HttpDownload::getInstance()->getDelegate(), nullptr);  // the downloader was reset
        // A visible value in the record; finding 0 after the return home shows that the battle was
        // reset and not merely left.
        Battle::getInstance()->fireCount = 7;
        // The return comes 2 seconds after the failure: not yet at 1.95, due at 2.05. The zero
        // step that follows carries out the scene switch.
        harness::stepDt(1.95);
        EXPECT_FALSE(home());
        harness::stepDt(0.1);
        harness::stepDt(0.0);
        EXPECT_TRUE(home());
        EXPECT_EQ(Battle::getInstance()->fireCount, 0);
    }
}

TEST_F(LoadingTest, TipsNeverRepeatTwiceRunning) {
    writeBattleFiles();
    setUpBattle();
    // A campaign stage without a row: the loading stops early; the tip timer is what matters.
    Battle::getInstance()->battleType = kBattleTypeCampaign;
    Battle::getInstance()->stageId = 77;
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    const int first = loading->lastTip();
    // Which of the two tips comes first is not fixed, so both are accepted and the text is
    // compared with the one chosen.
    EXPECT_TRUE(first == 1 || first == 2);
    EXPECT_EQ(player::shownText(loading->ttfTips), first == 1 ? "第一条" : "第二条");
    auto* label = dynamic_cast<LabelEffects*>(loading->ttfTips);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getBorder());
    EXPECT_FLOAT_EQ(label->getBorderWidth(), 2.0f);
    EXPECT_FLOAT_EQ(loading->ttfTips->getPosition().y, 35.f);
}

TEST_F(LoadingTest, TipsAlternateEveryFiveSeconds) {
    writeBattleFiles();
    setUpBattle();
    writeWritable("bg_demo.plist", "<plist/>");
    // A download that never answers keeps the scene (and its tip timer) alive.
    server->route("/res/sound_10008.mp3", {200, "x", "text/plain", {}, 60.0});
    // With the music missing the loading must ask the server for it, and the unanswered request
    // holds the scene in place for the roughly 30 seconds stepped below.
    std::remove((temp().writable() + "sound_10008.mp3").c_str());
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    int last = loading->lastTip();
    // Each pass steps 4.9 + 0.2 = 5.1 seconds. By the third pass 15.1 seconds have gone by when
    // the tip must still be unchanged, so the five seconds have to run from the last change and
    // not from a fixed grid.
    for (int i = 0; i < 6; ++i) {
        harness::stepDt(4.9);
        EXPECT_EQ(loading->lastTip(), last);
        harness::stepDt(0.2);
        // With two tips in use, a tip that may not follow itself has to alternate between them.
        EXPECT_NE(loading->lastTip(), last);
        last = loading->lastTip();
        EXPECT_EQ(player::shownText(loading->ttfTips), last == 1 ? "第一条" : "第二条");
    }
    // Gives up the request still in flight before stopping the server that is holding back its
    // reply.
    HttpDownload::getInstance()->reset();
    server->stop();
}

TEST_F(LoadingTest, StoryChainsAreWalkedOnceAndCyclesEnd) {
    writeBattleFiles();
    setUpBattle();
    Battle* battle = Battle::getInstance();
    battle->storyFile = "battle_story_9_c.xml";
    // The story has three entry points. The one before the battle starts the chain 0, 1, 2 and
    // back to 0; the one during it starts at 5, which leads to itself; the one after it names a
    // line that does not exist and adds nothing.
    battle->storyBefore = 0;
    battle->storyDuring = 5;
    battle->storyAfter = 9;  // no such line
    writeStory("battle_story_9_c.xml", {
                                           {0, 0, 1, 1, 0, "", "10,10", 0, 0, 1},      // head hero
                                           {1, 10017, 2, 1, 0, "", "20,10", 0, 0, 2},
                                           {2, 10017, 2, 3, 0, "", "hi", 0, 0, 0},     // back to 0: a cycle
                                           {5, 10017, 3, 1, 0, "", "30,10", 0, 0, 5},  // points at itself
                                       });
    // The spawn list comes from the loaded story, so it is empty until the loading scene has read
    // the file.
    EXPECT_EQ(BattleLoading::storySpawnHeroes().size(), 0u);  // nothing loaded yet
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    // Reaching the playback is itself the proof that the walk ends; following either cycle without
    // a stop would keep the loading from getting here.
    ASSERT_TRUE(tickUntil([&] { return askedForPlayback(); }, 10));
    EXPECT_EQ(BattleLoading::storySpawnHeroes(), (std::vector<int32_t>{10002, 10017, 10017}));
    EXPECT_TRUE(battle->loadedDescriptions.count("10017.xml"));
    EXPECT_TRUE(battle->requiredFiles.count("10017_stand.png"));
    // The head hero is looked up when the list is asked for, so a change after loading shows at
    // once without reading the story again.
    Player::getInstance()->headHeroId = 10007;
    EXPECT_EQ(BattleLoading::storySpawnHeroes().front(), 10007);
}

}  // namespace
