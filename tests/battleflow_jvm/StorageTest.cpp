// The battle loading's storage checks: packaged archives unpacked when the storage allows it, the
// battle closed when it does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "LoadingFixture.h"
#include "engine/Log.h"
#include "support/JavaControl.h"
#include "support/ZipBuilder.h"

using namespace bftest;

namespace {

// Removes the files the battle needs from the writable folder, leaving the packaged archives as
// the only source, then follows the loading until it asks for the playback.
TEST_F(LoadingTest, MissingDescriptionsAndSheetComeFromThePackage) {
    writeBattleFiles();
    for (const char* f : {"10002.xml", "10007.xml", "bg_demo.plist", "10002_stand.plist", "10007_stand.plist"})
        std::remove((temp().writable() + f).c_str());
    writePackage({{"actor_10002.zip", actorZip("10002")},
                  {"actor_10007.zip", actorZip("10007")},
                  {"scene.zip", [] {
                       support::ZipBuilder z;
                       z.add("bg_demo.plist", "<plist/>");
                       return z.bytes();
                   }()}});
    setUpBattle(true);  // 10002 fights on both sides
    // The story spawns 10002 as well, so that hero is needed by both sides and by the story.
    Battle::getInstance()->storyFile = "battle_story_9_c.xml";
    Battle::getInstance()->storyBefore = 0;
    writeStory("battle_story_9_c.xml", {{0, 10002, 1, 1, 0, "", "50,50", 0, 0, -1}});
    BattleLoading* loading = start();
    ASSERT_NE(loading, nullptr);
    tick();  // stage 5
    // The scene asks with 5 and each actor with 3. Hero 10002 is needed several times but asked
    // for once, which leaves three calls in all.
    EXPECT_EQ(javaCalls("checkForStorageSpace"),
              (std::vector<std::string>{"checkForStorageSpace(5)", "checkForStorageSpace(3)",
                                        "checkForStorageSpace(3)"}));
    for (const char* f : {"10002.xml", "10007.xml", "bg_demo.plist", "10002_stand.plist", "10007_stand.png"})
        EXPECT_TRUE(writableHas(f)) << f;
    // The archives are gone from the writable folder once their contents are unpacked.
    for (const char* f : {"actor_10002.zip", "actor_10007.zip", "scene.zip"}) EXPECT_FALSE(writableHas(f)) << f;
    ASSERT_TRUE(tickUntil([&] { return askedForPlayback(); }));
    // The package supplied everything, so the server saw no request.
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_EQ(Battle::getInstance()->loadedDescriptions,
              (std::set<std::string>{"10002.xml", "10007.xml"}));
}

TEST_F(LoadingTest, RefusedStorageClosesTheBattle) {
    struct Case {
        const char* name;
        const char* removed;  // the file whose absence asks for storage
        const char* asked;
    };
    // Each row takes away one file, so the last storage question shows which step was refused: 5
    // for the background sheet, 3 for a fighter.
    const Case cases[] = {
        {"background sheet", "bg_demo.plist", "checkForStorageSpace(5)"},
        {"fighter", "10007.xml", "checkForStorageSpace(3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All files are written again in each round, so that only the one removed next is missing.
        writeBattleFiles();
        std::remove((temp().writable() + c.removed).c_str());
        support::JavaControl::reset();
        support::JavaControl::clearCalls();
        // Set after the reset, which would otherwise undo it; from here on each storage question
        // is answered with no.
        support::JavaControl::setDefault("checkForStorageSpace", "false");
        engine::LogRecorder::clear();
        setUpBattle();
        // Starting from another state shows that the refusal itself sets the state to close.
        Battle::getInstance()->state = kBattleStateLeave;
        BattleLoading* loading = start();
        ASSERT_NE(loading, nullptr);
        tick();
        EXPECT_EQ(javaCalls("checkForStorageSpace").back(), c.asked);
        ASSERT_EQ(engine::LogRecorder::messageBoxes().size(), 1u);
        EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].text, "存储空间不足！");
        EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].title, "提示");
        EXPECT_EQ(Player::getInstance()->gameState, kGameStateBattle);
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateClose);
        // The counter is kept and compared after five more ticks; if a loading timer were still
        // running, it would move on.
        const uint16_t reached = loading->counter();
        tick(5);
        EXPECT_EQ(loading->counter(), reached);  // every timer stopped
        harness::stepDt(0.0);
    }
}

}  // namespace
