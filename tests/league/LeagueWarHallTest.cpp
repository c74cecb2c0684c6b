// The home city's alliance hall: the tap's two requests, the war-info and war-ranking replies that
// open the ranking panel, the winner, the rows and the one claim of the reward. (The war-info reply
// inside the war is the war screen's clock test.)
#include "LeagueWarFixture.h"

#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueBuildingLayer.h"
#include "engine/ScrollView.h"
#include "../hometown/HomeScreenFixture.h"

namespace {

using namespace leaguewartest;

BodyBuilder ranking(const std::vector<int32_t>& places) {
    BodyBuilder b;
    b.i32(0).i32(static_cast<int32_t>(places.size()));
    for (int32_t p : places) b.i32(p).i32(0).i32(1000 - p).i32(0).str("盟" + std::to_string(p)).str("");
    return b;
}

class LeagueWarHall : public LeagueWarTest {
protected:
    // The home city again with its 24 sites built, once it takes presses.
    void openHome() {
        logintest::fillCity(leaguetest::kOwnId);
        homecity::S_HomeScreen screen;
        ASSERT_TRUE(homecity::openHome(screen));
        sceneLayer = home = screen.home;
        map = dynamic_cast<HometownLayer*>(harness::byDeepTag(home, HometownLayer::kTag));
        ASSERT_NE(map, nullptr);
        awaitReady();
    }
    // A touch on the alliance hall where the city shows it.
    void tapHall() { ASSERT_TRUE(logintest::tapSite(home, map, kHall)); }

    static constexpr int kHall = 107;
    LeagueBuildingLayer* panel() { return dynamic_cast<LeagueBuildingLayer*>(home->getChildByTag(1035)); }
    std::string disabledTitle(engine::Node* button) {
        auto* b = dynamic_cast<engine::Button*>(button);
        return b ? b->titleForState(engine::kControlStateDisabled) : std::string();
    }

    HometownScene* home = nullptr;
    HometownLayer* map = nullptr;
};

TEST_F(LeagueWarHall, TheTapOpensThePanelWithoutAWinner) {
    openHome();
    const size_t infos = count(22601);
    ASSERT_NO_FATAL_FAILURE(tapHall());
    EXPECT_EQ(count(22601), infos + 1);
    EXPECT_EQ(requests(22608).back(), BodyBuilder().i32(1).i32(10).bytes());
    reply(42601, warInfo(0, 600, 0, 0));
    EXPECT_FALSE(map->leagueWarRequested);
    LeagueBuildingLayer* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getZOrder(), 10);
    EXPECT_FALSE(home->awaitingReply);
    harness::advance(0.5);
    EXPECT_FLOAT_EQ(p->getPositionY(), 0.f) << "slid in";
    EXPECT_EQ(text(p->currTopLeagueName), "(暂无联盟获胜)");
    EXPECT_FALSE(enabled(p->btnGetReward));
    EXPECT_EQ(LeagueInfo::getInstance()->warSeconds, 600);

    // An open panel and no winner: unchanged. The panel covers the hall, so no touch asks again
    // while it is open: the hall's own request stands for the second ask.
    map->onLeagueWar();
    reply(42601, warInfo(0, 600, 0, 1));
    EXPECT_EQ(text(p->currTopLeagueName), "(暂无联盟获胜)");
    EXPECT_FALSE(enabled(p->btnGetReward));
    // A winner without a reward.
    map->onLeagueWar();  // the same: the hall is under the panel
    reply(42601, warInfo(0, 600, 1, 0, "虎盟"));
    EXPECT_EQ(text(p->currTopLeagueName), "虎盟");
    EXPECT_FALSE(enabled(p->btnGetReward));
    EXPECT_EQ(disabledTitle(p->btnGetReward), "无奖励可领取");
    EXPECT_EQ(harness::allByType<LeagueBuildingLayer>(home).size(), 1u);
}

TEST_F(LeagueWarHall, RowsAndTheOneClaim) {
    openHome();
    ASSERT_NO_FATAL_FAILURE(tapHall());
    reply(42601, warInfo(0, 600, 1, 1));
    LeagueBuildingLayer* p = panel();
    ASSERT_NE(p, nullptr);
    harness::advance(0.5);  // slid in
    EXPECT_EQ(text(p->currTopLeagueName), "龙盟");
    EXPECT_TRUE(enabled(p->btnGetReward));
    reply(42608, ranking({4, 1, 2, 2}));
    auto* view = dynamic_cast<engine::ScrollView*>(p->svList);
    const auto& rows = view->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), 3u) << "places 1, 2, 4";
    const float h = view->getViewSize().height;
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), h - 45);
    EXPECT_FLOAT_EQ(rows[2]->getPositionY(), h - 135);
    struct Case {
        size_t row;
        int place;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        engine::Node* row = rows[c.row];
        EXPECT_EQ(visible(row->getChildByTag(1)), c.place % 2 == 1);
        EXPECT_EQ(visible(row->getChildByTag(2)), c.place % 2 == 0);
        engine::Node* place = row->getChildByTag(3);
        for (int tag = 1; tag <= 3; ++tag) EXPECT_EQ(visible(place->getChildByTag(tag)), tag == c.place);
        EXPECT_EQ(visible(place->getChildByTag(4)), c.place > 3);
        if (c.place > 3) {
            EXPECT_EQ(text(place->getChildByTag(4)), "4");
        }
        EXPECT_EQ(text(place->getChildByTag(5)), "盟" + std::to_string(c.place));
        EXPECT_EQ(text(place->getChildByTag(7)), std::to_string(1000 - c.place));
    }
    EXPECT_FALSE(p->isLoadingShown());

    const size_t claims = count(22610);
    ASSERT_TRUE(player::pressIn(p, "onGetReward"));
    EXPECT_FALSE(enabled(p->btnGetReward)) << "off before the request leaves";
    EXPECT_NE(disabledTitle(p->btnGetReward), "已领取") << "not claimed before the reply";
    EXPECT_EQ(count(22610), claims + 1);
    reply(42610, BodyBuilder().i32(3001));
    EXPECT_EQ(disabledTitle(p->btnGetReward), "已领取");
    EXPECT_TRUE(hasTip(p, "获得军令"));
    auto t = tips(p);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().color, (engine::Color3B{0, 255, 0}));
}

TEST_F(LeagueWarHall, ARankingReplyWithoutThePanelOpensIt) {
    openHome();
    // The ranking reply of the hall's two requests comes first.
    ASSERT_NO_FATAL_FAILURE(tapHall());
    EXPECT_TRUE(home->awaitingReply);
    reply(42608, ranking({1}));
    LeagueBuildingLayer* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(home->awaitingReply);
    EXPECT_EQ(dynamic_cast<engine::ScrollView*>(p->svList)->getContainer()->getChildren().size(), 1u);
}

TEST_F(LeagueWarHall, WarInfoWithoutATapLeavesThePanelClosed) {
    openHome();
    reply(42601, warInfo(1, 90, 1, 1));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(LeagueBuildingInfo::getInstance()->winnerName, "龙盟");
    EXPECT_EQ(LeagueInfo::getInstance()->warState, 1);
}

}  // namespace
