#include <chrono>
#include <thread>

#include "Config/Config.h"
#include "Config/ConfigPreload.h"
#include "ConfigTestSupport.h"

namespace {

// Runs the loading thread the way the welcome scene does and waits (generously) for its signal.
bool runLoadingThread() {
    gConfigLoadProgress.store(0);
    if (!startConfigLoadingThread()) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gConfigLoadProgress.load(std::memory_order_acquire) != 100) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class PreloadTest : public ConfigTest {};

TEST_F(PreloadTest, EveryTableOfTheSampleSetLoadsOnTheWorker) {
    copyFixtures();
    ASSERT_TRUE(runLoadingThread());
    EXPECT_EQ(logLinesWith("fail !!!!"), 0);
    // A few answers from different tables, read after the counter said 100.
    ASSERT_NE(ConfigHeros::getInstance(), nullptr);
    EXPECT_EQ(ConfigHeros::getInstance()->getHeroAmount(), 6);
    EXPECT_EQ(ConfigError::getInstance()->getErrorMessage(2), "银币不足");
    EXPECT_EQ(ConfigLevels::getInstance()->levelsAmount(1), 3);
    EXPECT_EQ(ConfigSFB::getInstance()->campaignAmount(), 6);
    EXPECT_EQ(ConfigVip::getInstance()->getSupremeLv(), 5);
    EXPECT_EQ(ConfigUgCity::getInstance()->getItem(2)->icon, "cell_2.icon");
    EXPECT_NE(ConfigTutorial::getInstance(), nullptr);
    EXPECT_NE(ConfigActor::getInstance(), nullptr);
    // Each of the four gifts the server keeps (first recharge, online time, cumulative recharge,
    // login days) has its steps, and each step's gift its rewards: the HUD hides a gift whose due
    // step has no row.
    ConfigGiftState* gifts = ConfigGiftState::getInstance();
    ASSERT_NE(gifts, nullptr);
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_GT(gifts->getItemCount(kind), 0);
        for (int order = 1; order <= gifts->getItemCount(kind); ++order) {
            const GiftStateItem* step = gifts->getItem(kind, order);
            ASSERT_NE(step, nullptr) << order;
            const rewardGroup* rewards = ConfigGiftType::getInstance()->getItem(step->id);
            EXPECT_TRUE(rewards && !rewards->empty()) << "gift " << step->id;
        }
    }
}

// Every file the preload list reads, and each must make exactly its own table fail when missing.
const char* const kPreloadedFiles[] = {
    "errordes.xml", "biz_c.xml", "battle_c.xml", "scenario_c.xml", "prop_c.xml", "buff_c.xml",
    "map_c.xml", "hero_c.xml", "residential_c.xml", "reiki_c.xml", "silver_c.xml", "alchemy_c.xml",
    "maincity_c.xml", "college_c.xml", "skillbooks_c.xml", "skilllevelupinfo_c.xml", "array_c.xml",
    "default_hero_c.xml", "heromaxattr_c.xml", "skill_c.xml", "forging_c.xml", "architecture_c.xml",
    "market_c.xml", "technology_c.xml", "training_c.xml", "herotrain_c.xml", "heroexp_c.xml",
    "qualityrelationship_c.xml", "formation_c.xml", "eventtask_c.xml", "rankinfo_c.xml", "vip_c.xml", "gift_c.xml",
    "giftreward_c.xml", "task_c.xml", "taskreward_c.xml", "tutorial_c.xml", "country_c.xml",
    "vipfuntionprice_c.xml", "littletips_c.xml", "unionscience_c.xml", "unionbadge_c.xml", "explore_c.xml",
    "hatred_c.xml", "cryshalstrengthen_c.xml", "cryshalattr_c.xml", "cryshalquality_c.xml",
    "multiplayerinstance_c.xml", "abilityinstance_c.xml", "buttonopen_c.xml",
    "pvpbattle_c.xml", "shopopen_c.xml", "powerup_c.xml", "producegood_c.xml",
    "unionfightareaenter_c.xml", "activitytime_c.xml", "taskday_c.xml", "taskdayreward_c.xml", "gem_c.xml",
    "gemattr_c.xml", "charts_c.xml", "unionbosstopreward_c.xml", "unionbosslayerreward_c.xml",
    "unionbosslayerinfo_c.xml", "heroprctmode_c.xml", "unionbossinfo_c.xml", "bestiarumcolumn_c.xml",
    "bestiarumheroinfo_c.xml", "richman_c.xml", "codereward_c.xml",
};

TEST_F(PreloadTest, WithoutAnyFileTheCounterStillReaches100AndEveryFileWasTried) {
    ASSERT_TRUE(runLoadingThread());
    // The building catalogue is asked for twice, and a failed table is tried again on each call.
    for (const std::string file : kPreloadedFiles)
        EXPECT_EQ(logLinesWith("load " + writable() + file + " fail !!!!"), file == "architecture_c.xml" ? 2 : 1)
            << file;
    EXPECT_EQ(logLinesWith("fail !!!!"), static_cast<int>(std::size(kPreloadedFiles)) + 1);
    // Two-file tables stop at their first file.
    for (const char* second : {"equiment_c.xml", "combinematerial_c.xml", "aiscenario_c.xml"})
        EXPECT_EQ(logLinesWith(second), 0) << second;
}

TEST_F(PreloadTest, MissingHeroFileStillFinishesAndLaterCallsRetry) {
    copyFixtures();
    removeFile("hero_c.xml");
    ASSERT_TRUE(runLoadingThread());
    EXPECT_EQ(logLinesWith("hero_c.xml fail !!!!"), 1);
    EXPECT_EQ(logLinesWith("fail !!!!"), 1);
    EXPECT_EQ(ConfigHeros::getInstance(), nullptr);
    EXPECT_EQ(logLinesWith("hero_c.xml fail !!!!"), 2);
    EXPECT_NE(ConfigSkills::getInstance(), nullptr);
}

TEST_F(PreloadTest, SecondPreloadReadsOnlyTheTablesThatFailed) {
    copyFixtures();
    removeFile("hero_c.xml");
    removeFile("skill_c.xml");
    ASSERT_TRUE(runLoadingThread());
    ConfigItem* items = ConfigItem::getInstance();
    ASSERT_NE(items, nullptr);

    // Now only the two failed files exist: any other table read again would log a failure.
    for (const auto& entry : std::filesystem::directory_iterator(writable()))
        std::filesystem::remove(entry.path());
    copyFixtures();
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        const std::string name = entry.path().filename().string();
        if (name != "hero_c.xml" && name != "skill_c.xml") std::filesystem::remove(entry.path());
    }
    engine::LogRecorder::clear();
    ASSERT_TRUE(runLoadingThread());
    EXPECT_EQ(logLinesWith("fail !!!!"), 0);
    EXPECT_NE(ConfigHeros::getInstance(), nullptr);
    EXPECT_NE(ConfigSkills::getInstance(), nullptr);
    EXPECT_EQ(ConfigItem::getInstance(), items);
}

TEST_F(PreloadTest, LazyTablesAreLoadedOnFirstUseOnly) {
    copyFixtures();
    writeTable("cryshalcall_c.xml", "cryshalcall", {el("id", 1) + el("showLevel", 4)});
    writeTable("leaguewarrule_c.xml", "leaguewarrule", {el("rule", "规则")});
    ASSERT_TRUE(runLoadingThread());
    // Were they read by the preload, deleting the files now would not matter; they are not.
    removeFile("cryshalcall_c.xml");
    removeFile("leaguewarrule_c.xml");
    engine::LogRecorder::clear();
    EXPECT_EQ(ConfigMagicSummoner::getInstance(), nullptr);
    EXPECT_EQ(ConfigLWRule::getInstance(), nullptr);
    EXPECT_EQ(logLinesWith("cryshalcall_c.xml fail !!!!"), 1);
    EXPECT_EQ(logLinesWith("leaguewarrule_c.xml fail !!!!"), 1);

    writeTable("cryshalcall_c.xml", "cryshalcall", {el("id", 1) + el("showLevel", 4)});
    ConfigMagicSummoner* summoner = ConfigMagicSummoner::getInstance();
    ASSERT_NE(summoner, nullptr);
    EXPECT_EQ(summoner->getShowLevel(1), 4);
    removeFile("cryshalcall_c.xml");
    EXPECT_EQ(ConfigMagicSummoner::getInstance(), summoner);  // not read again
}

TEST_F(PreloadTest, GemSocketTableIsNeverCreated) {
    copyFixtures();
    removeFile("gemequip_c.xml");
    ASSERT_TRUE(runLoadingThread());
    // Creating it with its file missing would log and raise the assertion box.
    EXPECT_EQ(logLinesWith("gemequip"), 0);
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
}

TEST_F(PreloadTest, StoryAndActorTablesExistButHoldNothingYet) {
    copyFixtures();
    ASSERT_TRUE(runLoadingThread());
    ConfigBStory* story = ConfigBStory::getInstance();
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->getItemMap().empty());
    EXPECT_EQ(logLinesWith("battle_story_"), 0);
}

}  // namespace
