// Where the task panel's action button leads a task that is not done yet: a campaign stage (on the
// campaign screen or from elsewhere), the city hall's levy, or a building of the home city (free or
// occupied, at home or from elsewhere), against the scripted game server.
#include <algorithm>
#include <filesystem>

#include "Common/TipsSmall.h"
#include "MissionFixture.h"
#include "Network/ResponseHelpers.h"
#include "Platform/NodeHelpers.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"
#include "support/RealHome.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace missiontest {
namespace {

constexpr int32_t kListOwner = 77;
constexpr int kTaskFunction = 8;  // the menu bar's task entry

class MissionNavigationTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        std::filesystem::copy_file(std::string(GAME_RESOURCES_DIR) + "/tables/architecture_c.xml",
                                   temp().writable() + "architecture_c.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        BuildingListInfo::destroyInstance();
        std::vector<S_BuildingInfo> list;
        for (int id = 1; id <= 24; ++id) {
            S_BuildingInfo b;
            b.buildId = id;
            b.buildingType = BuildingListInfo::buildIdToType(id);
            b.level = 1;
            list.push_back(b);
        }
        BuildingListInfo::getInstance()->takeList(kListOwner, 24, list);
    }
    void TearDown() override {
        kept = nullptr;
        BuildingListInfo::destroyInstance();
        MissionTest::TearDown();
    }

    void openHome() {
        Player::getInstance()->appendOpenFunc(kTaskFunction);
        home = HometownScene::layer();
        ASSERT_NE(home, nullptr);
        harness::runScene(home);
        map = dynamic_cast<HometownLayer*>(harness::byDeepTag(home, HometownLayer::kTag));
        ASSERT_NE(map, nullptr);
        stepSeconds(0.5);  // past the home screen's start-up jobs
        screen = home;
    }
    void openCampaign() {
        Campaign::getInstance()->storeCampLevel(0, 0, false, false);
        campaign = CampaignScene::layer();
        ASSERT_NE(campaign, nullptr);
        harness::runScene(campaign);
        Player::getInstance()->setGameState(kGameStateCampaign);
        stepSeconds(0.5);
        screen = campaign;
    }
    void openPlainScreen(E_GameState state) {
        Player::getInstance()->setGameState(state);
        screen = PlatformLayer::create();
        harness::runScene(screen);
    }
    // The panel on the screen with one main task selected (or, with a daily, on the daily tab).
    MissionLayer* openOn(const S_TaskInfo& task) {
        // The task list's reply opens the panel over the screen; at home the HUD's task button asks
        // for it first, with the loading shown over the city.
        setTasks({});
        if (home && screen == home) {
            EXPECT_TRUE(realhome::pressMenuEntry(harness::byType<MainUINewLayer>(home), "onMission"));
        }
        deliver([&] { pushGame(41503, checkReply({{task.id, task.progress}})); });
        auto* p = dynamic_cast<MissionLayer*>(NodeHelpers::getChildByTag(screen, kTagMissionLayer, true));
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        harness::advance(0.5);  // slid in
        EXPECT_TRUE(player::shown(p));
        EXPECT_EQ(p->selectedMain(), task.id);
        const S_TaskInfo* held = MissionInfo::getInstance()->mainTask(task.id);
        EXPECT_TRUE(held && held->state == task.state);
        kept = p;  // still there to ask after it left the screen
        return p;
    }
    // The daily tab's request answered with that one daily task, none done today.
    void answerDailies(const S_DaylyMission& d) {
        deliver([&] { pushGame(41505, BodyBuilder().i32(0).i32(1).i32(d.id).i32(d.progress).i32(d.target)); });
    }
    // The request ids the game server got since the last call.
    std::vector<uint16_t> newIds() {
        sendMarker(m_game);
        std::vector<uint16_t> out;
        const auto all = m_game.frames();
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].header.id != kMarkerId) out.push_back(all[i].header.id);
        m_seen = all.size();
        return out;
    }
    void forgetSent() { (void)newIds(); }
    engine::Node* runningContent() { return harness::runningScene()->childAt(0); }

    engine::Node* screen = nullptr;
    HometownScene* home = nullptr;
    HometownLayer* map = nullptr;
    CampaignScene* campaign = nullptr;
    engine::Ref<MissionLayer> kept;
    size_t m_seen = 0;
};

TEST_F(MissionNavigationTest, AStageOnTheCampaignScreenPulsesInTheOpenList) {
    openCampaign();
    LevelChoose* stages = campaign->getLevelChoose();
    ASSERT_NE(stages, nullptr);
    stages->setVisible(true);
    stages->setPosition(0, 0);
    MissionLayer* p = openOn({120, 1, 0});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_EQ(stages->highlightedStage(), 2);
    EXPECT_EQ(p->getParent(), nullptr);  // gone at once
    EXPECT_TRUE(campaign->isAcceptTouch());
}

TEST_F(MissionNavigationTest, AStageOnTheCampaignScreenWithoutTheListIsStoredAndReopened) {
    // The campaign list as the server gave it: the task's campaign 2 is open, so its stage list can
    // be shown.
    const S_CampData known[] = {S_CampData{1, 1, -1, 0, {}}, S_CampData{2, 1, -1, 0, {}}};
    Campaign::getInstance()->setCampData(known, 2);
    shipped::copyTables({"scenario_c.xml"}, temp().writable());
    openCampaign();
    LevelChoose* stages = campaign->getLevelChoose();
    ASSERT_NE(stages, nullptr);
    ASSERT_FALSE(player::shown(stages));
    MissionLayer* p = openOn({7, 1, 0});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::press("onReward"));
    Campaign* c = Campaign::getInstance();
    EXPECT_EQ(c->storedCampaign, 2);
    EXPECT_EQ(c->storedLevel, 3);
    EXPECT_FALSE(c->storedAdvance);
    EXPECT_FALSE(c->storedReopenDetail);
    harness::advance(1.0);
    EXPECT_EQ(p->getParent(), nullptr);
    // The campaign screen reopened the stored campaign's stage list, shown once the panel has gone.
    EXPECT_TRUE(player::shown(stages));
}

TEST_F(MissionNavigationTest, AStageFromElsewhereAsksForTheCampaignsOrChangesScene) {
    openHome();
    MissionLayer* p = openOn({120, 1, 0});
    ASSERT_NE(p, nullptr);
    forgetSent();
    // No campaign list yet: stored, asked for, the panel stays.
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 1);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 2);
    EXPECT_EQ(newIds(), (std::vector<uint16_t>{21008}));
    EXPECT_EQ(p->getParent(), home);

    // With the list: the home screen's touch targets go, the campaign scene comes.
    Campaign::getInstance()->campaigns[1] = S_CampData{};
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    ASSERT_TRUE(touches->isRegistered(map));
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_FALSE(touches->isRegistered(map));
    harness::step(2);
    EXPECT_NE(dynamic_cast<CampaignScene*>(runningContent()), nullptr);
}

TEST_F(MissionNavigationTest, ALevyTaskTapsTheCityHallAtHomeOrGoesHomeFirst) {
    openHome();
    MissionLayer* p = openOn({4, 0, 0});
    ASSERT_NE(p, nullptr);
    forgetSent();
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_EQ(Player::getInstance()->levyTabFlag, 1);
    const std::vector<ReceivedFrame> checks = sent(20102);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].body, BodyBuilder().i32(kListOwner).i32(1).i32(1).bytes());
    harness::advance(1.0);
    EXPECT_EQ(p->getParent(), nullptr);

    Player::getInstance()->levyTabFlag = 0;
    openPlainScreen(kGameStateCampaign);
    p = openOn({5, 0, 0});
    ASSERT_NE(p, nullptr);
    engine::AudioPlayer::getInstance()->clearCalls();
    // Touched with no frames after it: the jump is read before the home scene takes it.
    ASSERT_TRUE(player::touch(player::button("onReward")));
    EXPECT_EQ(Player::getInstance()->levyTabFlag, 1);
    EXPECT_EQ(Player::getInstance()->jumpTarget, 118);
    bool stopped = false;
    for (const auto& call : engine::AudioPlayer::getInstance()->calls()) stopped |= call.call == "stopBackgroundMusic";
    EXPECT_TRUE(stopped);
    harness::step(2);
    EXPECT_NE(dynamic_cast<HometownScene*>(runningContent()), nullptr);
}

TEST_F(MissionNavigationTest, ABuildingTaskOpensTheBuildingOrItsOccupation) {
    struct Case {
        const char* what;
        int mark;
        int occupiedTag;  // the site whose occupied marker shows, 0 for none
        std::vector<uint16_t> requests;
        int dialogBuildId;  // the occupation dialog's building, 0 for no dialog
    };
    const Case cases[] = {
        {"city hall: shield check, then the hall", 1, 0, {20116, 20102}, 0},
        {"tavern, free", 7, 0, {20803, 20801}, 0},
        {"tavern, occupied", 7, 104, {}, 16},
        {"houses, occupied", 2, 112, {}, 2},
        {"mark 0", 0, 0, {}, 0},
        {"mark 16", 16, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openHome();
        if (c.occupiedTag) map->siteChild(c.occupiedTag, HometownLayer::isHouse(c.occupiedTag) ? 5 : 4)->setVisible(true);
        std::vector<TaskRow> rows = defaultTasks();
        rows.push_back({900, "升级建筑", 9, 0, c.mark, 9, ""});
        writeTables(rows);
        MissionLayer* p = openOn({900, 0, 0});
        ASSERT_NE(p, nullptr);
        forgetSent();
        ASSERT_TRUE(player::press("onReward"));
        EXPECT_EQ(newIds(), c.requests);
        auto* dialog = dynamic_cast<TipsSmall*>(NodeHelpers::getChildByTag(home, kTagTipsSmall, true));
        if (c.dialogBuildId) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->compensationArgs[0], c.dialogBuildId);
            EXPECT_EQ(dialog->compensationArgs[2], c.occupiedTag);
        } else {
            EXPECT_EQ(dialog, nullptr);
        }
        const bool acts = c.mark >= 1 && c.mark <= 15;
        harness::advance(1.0);
        EXPECT_EQ(p->getParent() == nullptr, acts);
        if (!acts) {
            ASSERT_TRUE(player::press("onClose"));
        }
    }
}

TEST_F(MissionNavigationTest, ABuildingTaskFromElsewhereOpensTheBuildingOnceHomeIsLoaded) {
    openPlainScreen(kGameStateCampaign);
    MissionLayer* p = openOn({9, 0, 0});
    ASSERT_NE(p, nullptr);
    forgetSent();
    ASSERT_TRUE(player::touch(player::button("onReward")));
    EXPECT_EQ(Player::getInstance()->jumpBuildingType, 7);
    harness::step(2);
    ASSERT_NE(dynamic_cast<HometownScene*>(runningContent()), nullptr);
    stepSeconds(0.5);
    const std::vector<uint16_t> ids = newIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 20803), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 20801), ids.end());
    EXPECT_EQ(Player::getInstance()->jumpBuildingType, -1);
}

TEST_F(MissionNavigationTest, NothingHappensWithoutAPlaceToGo) {
    // At home without the home city layer.
    openPlainScreen(kGameStateHometown);
    for (int id : {4, 9}) {
        SCOPED_TRACE(id);
        MissionLayer* p = openOn({id, 0, 0});
        ASSERT_NE(p, nullptr);
        forgetSent();
        ASSERT_TRUE(player::press("onReward"));
        EXPECT_TRUE(newIds().empty());
        EXPECT_EQ(p->getParent(), screen);
        EXPECT_EQ(Player::getInstance()->levyTabFlag, 0);
        ASSERT_TRUE(player::press("onClose"));
    }
    // A kind without a road.
    MissionLayer* p = openOn({12, 1, 0});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_TRUE(newIds().empty());
    EXPECT_EQ(p->getParent(), screen);
    // A daily the daily table lacks.
    ASSERT_TRUE(player::press("onNorMission"));
    answerDailies({55, 0, 3});
    ASSERT_EQ(p->selectedDayly(), 55);
    forgetSent();
    ASSERT_TRUE(player::press("onReward"));
    EXPECT_TRUE(newIds().empty());
    EXPECT_EQ(p->getParent(), screen);
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
}

TEST_F(MissionNavigationTest, ADailyTaskLeadsWithItsOwnTableRow) {
    openPlainScreen(kGameStateHometown);
    MissionLayer* p = openOn({12, 1, 0});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::press("onNorMission"));
    answerDailies({5, 1, 5});
    forgetSent();
    ASSERT_TRUE(player::press("onReward"));
    // Daily 5 is a campaign task: campaign 1, stage 4; without a campaign list the list is asked for.
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 1);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 4);
    EXPECT_EQ(newIds(), (std::vector<uint16_t>{21008}));
}

}  // namespace
}  // namespace missiontest
