// The home screen and its city map read from the shipped layouts, against the scripted game server:
// drawing, taps and their requests, coins, occupations, the start-up jobs, jumps and the queue-busy
// road. The engine clock is stepped.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Common/UnlockInfo.h"
#include "Common/UnlockLayer.h"
#include "Config/CityTables.h"
#include "AnsweredSites.h"
#include "HomeScreenFixture.h"
#include "LoginFixture.h"
#include "System/Hometown/NoticeLayer.h"
#include "Platform/PlatformLayer.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Hometown/BuildingShapes.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Warrior.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/League/LeagueModels.h"
#include "engine/Sprite.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"
#include "System/Player/Player.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

constexpr int32_t kOwner = 77;
constexpr int32_t kPlayer = 4711;

class HometownMapTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        BuildingListInfo::destroyInstance();
        UnlockInfo::getInstance()->resetData();
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The building names come from the shipped table.
        std::filesystem::copy_file(std::string(GAME_RESOURCES_DIR) + "/tables/architecture_c.xml",
                                   files->getWritablePath() + "architecture_c.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        ConfigArchitecture::destroyInstance();
        Player::getInstance()->playerId = kPlayer;
        Player::getInstance()->missionCheckPending = 0;
        connectToGame();
    }
    void TearDown() override {
        ConfigArchitecture::destroyInstance();
        LoginTest::TearDown();
    }

    // The 24 sites, levels 1 to 10; `occupied` maps build ids to seconds of occupation left.
    void fillList(const std::map<int, int>& occupied = {}) { fillCity(kOwner, occupied); }

    // Opens the home screen and runs past its start-up jobs and the income request.
    void openHome() {
        m_home = HometownScene::layer();
        ASSERT_NE(m_home, nullptr) << [] {
            std::string all;
            for (const std::string& l : engine::LogRecorder::logLines()) all += l + "\n";
            return all;
        }();
        harness::runScene(m_home);
        m_map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_home, HometownLayer::kTag));
        ASSERT_NE(m_map, nullptr);
        stepSeconds(0.6);
        sendMarker(m_game);
        m_seen = m_game.frames().size();
    }

    // Scrolls the site into the window and taps it where its outline takes the tap.
    void tapSite(int tag) { ASSERT_TRUE(logintest::tapSite(m_home, m_map, tag)); }

    // Lets the next tap through the way the game does when a tap's request goes unanswered: the
    // home screen's loading time-out gives the touches back.
    void settle() {
        if (m_home->isLoadingShown()) stepSeconds(10.1);
    }

    // The frames sent since the last call (after a marker).
    std::vector<ReceivedFrame> newFrames() {
        sendMarker(m_game);
        std::vector<ReceivedFrame> out;
        const auto all = m_game.frames();
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].header.id != kMarkerId) out.push_back(all[i]);
        m_seen = all.size();
        return out;
    }

    // The server refuses an upgrade with that error code.
    void refuse(int code) {
        deliver([&] { push(m_game, 49991, BodyBuilder().str("").i32(20107), gameHandle(), static_cast<uint16_t>(code)); });
    }

    static std::string text(engine::Node* node) { return player::shownText(node); }
    // The site scrolled into the window (the map is wider than the window), for what it shows.
    engine::Node* siteInView(int tag) {
        engine::Point at;
        (void)logintest::sitePoint(m_home, m_map, tag, at);  // scrolls first; a site may take no tap
        return m_map->getChildByTag(tag);
    }

    HometownScene* m_home = nullptr;
    HometownLayer* m_map = nullptr;
    size_t m_seen = 0;
};

TEST_F(HometownMapTest, AnEmptyListAsksForItAndShowsNoSiteUntilTheReply) {
    openHome();
    const auto list = framesOf(m_game, 20101);
    ASSERT_EQ(list.size(), 1u);
    expectFrame(list[0], 20101, BodyBuilder().i32(kPlayer).bytes());
    for (int tag = 101; tag <= 124; ++tag) EXPECT_FALSE(player::shown(m_map->getChildByTag(tag)->getChildByTag(tag))) << tag;
    EXPECT_EQ(framesOf(m_game, 20119).size(), 1u);

    BodyBuilder body;
    body.i32(kOwner).i32(24);
    for (int id = 1; id <= 24; ++id)
        body.i32(id).i32(BuildingListInfo::buildIdToType(id)).i32(id % 10 + 1).i32(0).i32(0).i32(0).str("").i32(0).i32(0);
    deliver([&] { push(m_game, 40101, body, gameHandle()); });
    for (int id = 1; id <= 24; ++id) {
        const int tag = HometownLayer::getBuildingTag(id);
        engine::Node* site = siteInView(tag);
        EXPECT_TRUE(player::shown(site->getChildByTag(tag))) << tag;
        const bool hidden = tag == 104 || tag == 107 || tag == 115 || tag == 121 || tag == 124;
        EXPECT_EQ(text(site->childAt(3)), hidden ? "" : "Lv" + std::to_string(id % 10 + 1)) << tag;
        EXPECT_EQ(player::shown(site->childAt(3)), !hidden) << tag;
    }
    stepSeconds(6);
    EXPECT_EQ(framesOf(m_game, 20119).size(), 1u);
}

TEST_F(HometownMapTest, EachSiteSendsItsRequestsWithTheSpinner) {
    fillList();
    openHome();
    struct Case {
        int tag;
        std::vector<std::pair<uint16_t, Bytes>> frames;
    };
    const auto check = [](int owner, int id, int type) { return BodyBuilder().i32(owner).i32(id).i32(type).bytes(); };
    const Case cases[] = {
        {118, {{20116, {}}, {20102, check(kOwner, 1, 1)}}},
        {109, {{20114, {}}, {20102, check(kOwner, 19, 10)}}},
        {120, {{20102, check(kPlayer, 20, 11)}}},
        {117, {{20114, {}}, {20102, check(kOwner, 18, 9)}}},
        {112, {{20120, BodyBuilder().i32(2).bytes()}, {20102, check(kOwner, 2, 2)}}},
        {101, {{20120, BodyBuilder().i32(6).bytes()}, {20102, check(kOwner, 6, 2)}}},
        {104, {{20803, {}}, {20801, {}}}},
        {107, {{22601, {}}, {22608, BodyBuilder().i32(1).i32(10).bytes()}}},
        {108, {{20102, check(kOwner, 12, 3)}}},
        {115, {{20612, {}}}},
        {116, {{20102, check(kOwner, 15, 6)}}},
        {119, {{20102, check(kOwner, 17, 8)}}},
        {121, {{23001, {}}}},
        {122, {{22901, {}}}},
        {124, {{23301, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        settle();
        tapSite(c.tag);
        EXPECT_TRUE(m_home->awaitingReply);
        EXPECT_TRUE(m_home->isLoadingShown());
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), c.frames.size());
        for (size_t i = 0; i < sent.size(); ++i) expectFrame(sent[i], c.frames[i].first, c.frames[i].second);
    }
    EXPECT_TRUE(m_map->leagueWarRequested);
    EXPECT_EQ(PubInfo::getInstance()->openOnReply, 1);
}

TEST_F(HometownMapTest, TheLowerTagWinsAndADragOpensNothing) {
    fillList();
    openHome();
    // 101 and 118 share the main city's outline and overlap: a point both claim goes to 101.
    engine::Node* s101 = m_map->getChildByTag(101)->getChildByTag(101);
    engine::Node* s118 = m_map->getChildByTag(118)->getChildByTag(118);
    const float seam = (s101->getPosition().x + s118->getPosition().x) * 0.5f;
    m_home->moveSvPos(engine::Point(-(seam - 480.f), 0));
    bool overlapFound = false;
    for (float y = 20; y < 330 && !overlapFound; y += 4) {
        for (float x = seam - 120; x < seam + 120; x += 4) {
            const engine::Point world = m_map->convertToWorldSpace(engine::Point(x, y));
            engine::Touch touch;
            touch.begin(harness::toRaw(world));
            if (m_map->hitsSite(101, &touch) && m_map->hitsSite(118, &touch)) {
                EXPECT_EQ(m_map->siteAt(&touch), 101);
                overlapFound = true;
                break;
            }
        }
    }
    EXPECT_TRUE(overlapFound);

    // A finger that moves 60 units opens nothing, yet the highlight goes.
    settle();
    engine::Point at;
    m_home->moveSvPos(engine::Point(-(s118->getPosition().x - 480.f), 0));
    ASSERT_TRUE(m_map->tapPointOf(118, at));
    harness::touchDown(1, at);
    EXPECT_EQ(m_map->highlightedTag, 118);
    harness::touchMove(1, engine::Point(at.x + 61, at.y));
    harness::touchUp(1, engine::Point(at.x + 61, at.y));
    EXPECT_EQ(m_map->highlightedTag, 0);
    EXPECT_FLOAT_EQ(s118->getScale(), 1.f);
    EXPECT_TRUE(newFrames().empty());
}

TEST_F(HometownMapTest, ACoinIsCollectedAloneAndNotOverAnOccupiedHouse) {
    fillList({{3, 600}});
    openHome();
    deliver([&] {
        push(m_game, 40120, BodyBuilder().i32(3).i32(2).i32(40).i32(3).i32(25).i32(4).i32(0), gameHandle());
    });
    engine::Node* coin = siteInView(112)->childAt(4);
    ASSERT_TRUE(player::shown(coin));
    EXPECT_EQ(text(coin->childAt(3)), "40");
    EXPECT_FALSE(player::shown(m_map->getChildByTag(105)->childAt(4)));  // amount 0
    newFrames();

    const engine::Point offset = m_home->svHometown->getContentOffset();
    const engine::Point world = coin->childAt(0)->convertToWorldSpace(engine::Point(24, 24));
    m_home->moveSvPos(engine::Point(offset.x - (world.x - 480.f), 0));
    ASSERT_TRUE(player::tap(coin->childAt(0)));
    EXPECT_FALSE(player::shown(coin));
    auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    expectFrame(sent[0], 20120, BodyBuilder().i32(2).bytes());
    EXPECT_FALSE(m_home->awaitingReply && m_home->isLoadingShown());

    // House 3 (tag 113) is occupied: its coin is not collectable; the touch goes to the building,
    // which shows the ransom dialog.
    engine::Node* occupiedCoin = m_map->getChildByTag(113)->childAt(4);
    ASSERT_TRUE(player::shown(occupiedCoin));
    const engine::Point o = m_home->svHometown->getContentOffset();
    const engine::Point w2 = occupiedCoin->childAt(0)->convertToWorldSpace(engine::Point(24, 24));
    m_home->moveSvPos(engine::Point(o.x - (w2.x - 480.f), 0));
    ASSERT_TRUE(player::tap(occupiedCoin->childAt(0)));
    EXPECT_TRUE(player::shown(occupiedCoin));
    for (const auto& f : newFrames()) EXPECT_NE(f.header.id, 20120);
}

TEST_F(HometownMapTest, AnOccupiedTavernShowsTheRansomDialog) {
    fillList({{16, 600}});
    openHome();
    engine::Node* tavern = m_map->getChildByTag(104);
    EXPECT_TRUE(player::shown(tavern->childAt(4)));
    EXPECT_EQ(text(tavern->childAt(6)), "10:00");
    settle();
    tapSite(104);
    auto* dialog = dynamic_cast<TipsSmall*>(m_home->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 20);
    EXPECT_EQ(dialog->tipType, kTipSmallCompensation);
    EXPECT_EQ(dialog->tipValue, 300);
    EXPECT_EQ(std::vector<int>(dialog->compensationArgs, dialog->compensationArgs + 3), (std::vector<int>{16, 7, 104}));
    engine::Node* box = dialog->getChildByTag(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->childAt(4)), "20:00");
    EXPECT_EQ(text(box->childAt(6)), "Rook (Lv7) 侵占了您的 酒馆");
    EXPECT_EQ(text(box->childAt(8)), "支付300银币让侵略者滚出你的世界");
    EXPECT_FALSE(m_home->isAcceptTouch());
    for (const auto& f : newFrames()) EXPECT_NE(f.header.id, 20801);
}

TEST_F(HometownMapTest, CountdownsEndAndTheTimerStops) {
    fillList({{16, 3}, {12, 600}});
    openHome();
    engine::Node* tavern = m_map->getChildByTag(104);
    ASSERT_EQ(m_map->countdownNodes.size(), 2u);
    stepSeconds(3.5);
    for (int i = 4; i <= 6; ++i) EXPECT_FALSE(player::shown(tavern->childAt(i))) << i;
    EXPECT_EQ(BuildingListInfo::getInstance()->getBuildInfo(16).occupyState, 0);
    EXPECT_TRUE(m_map->isScheduled(&HometownLayer::updateCoolTime));
    // A ransom reply for the other one: nothing runs any more.
    m_map->resetBuildingState(108);
    EXPECT_TRUE(m_map->countdownNodes.empty());
    EXPECT_FALSE(m_map->isScheduled(&HometownLayer::updateCoolTime));
}

TEST_F(HometownMapTest, AnOccupationWhileClosedCountsFromItsArrival) {
    fillList();
    deliver([&] { push(m_game, 40117, BodyBuilder().i32(16), gameHandle()); });
    stepSeconds(300);
    openHome();
    EXPECT_TRUE(BuildingListInfo::getInstance()->pendingOccupations.empty());
    const std::string shown = text(m_map->getChildByTag(104)->childAt(6));
    EXPECT_TRUE(shown == "15:00" || shown == "14:59") << shown;
}

TEST_F(HometownMapTest, AnUnansweredTapGivesTouchesBackAfterTenSeconds) {
    fillList();
    openHome();
    settle();
    tapSite(116);
    EXPECT_FALSE(m_map->isAcceptTouch());
    stepSeconds(10.2);
    EXPECT_TRUE(m_map->isAcceptTouch());
    EXPECT_EQ(tipsOn(m_home), (std::vector<std::string>{"请检查网络，稍后再试"}));
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_TRUE(m_home->ready);

    // An answer hides the spinner without giving the touches back.
    m_home->awaitingReply = true;
    m_home->displayLoading(10, true, engine::Point());
    m_home->hideLoading(0);
    EXPECT_FALSE(m_home->isLoadingShown());
    EXPECT_FALSE(m_map->isAcceptTouch());
    EXPECT_EQ(tipsOn(m_home).size(), 1u);
}

TEST_F(HometownMapTest, IncomeRepliesHideTheCoinsAndFlyTips) {
    fillList();
    openHome();
    deliver([&] { push(m_game, 40120, BodyBuilder().i32(2).i32(2).i32(40).i32(5).i32(25), gameHandle()); });
    // Each coin touched (houses 2 and 5) and its collection answered with the silver.
    settle();
    for (auto [tag, silver] : {std::pair{112, 40}, std::pair{106, 25}}) {
        ASSERT_TRUE(player::tap(siteInView(tag)->childAt(4)->childAt(0))) << tag;
        deliver([&, silver = silver] { push(m_game, 40121, BodyBuilder().i32(silver), gameHandle()); });
    }
    PacketHouseEarn* m = PacketHouseEarn::getInstance();
    EXPECT_FALSE(player::shown(m_map->getChildByTag(112)->childAt(4)));
    EXPECT_FALSE(player::shown(m_map->getChildByTag(106)->childAt(4)));
    EXPECT_EQ(tipsOn(m_map->getChildByTag(112)), (std::vector<std::string>{"银币 +40"}));
    EXPECT_EQ(tipsOn(m_map->getChildByTag(106)), (std::vector<std::string>{"银币 +25"}));
    EXPECT_EQ(m->collected, (std::array<int32_t, 10>{}));
}

TEST_F(HometownMapTest, StartUpJobsRunInOrderAndReadyFollows) {
    fillList();
    Player::getInstance()->missionCheckPending = 1;
    UnlockInfo::getInstance()->unlockFunction(9, false);
    openHome();
    std::vector<uint16_t> ids;
    for (uint16_t id : idsOf(m_game))
        if (id == 20515 || id == 21601 || id == 21501 || id == 22601) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{20515, 21601, 21501, 22601}));
    expectFrame(framesOf(m_game, 21601)[0], 21601, BodyBuilder().i32(1).i32(-1).bytes());
    // The queued notice is shown by the start-up check.
    EXPECT_TRUE(UnlockInfo::getInstance()->notices.empty());
    EXPECT_NE(harness::byDeepTag(m_home, kTagUnlockLayer), nullptr);
    EXPECT_FALSE(m_home->ready);
    stepSeconds(15.1);
    EXPECT_TRUE(m_home->ready);
}

TEST_F(HometownMapTest, StoredNoticesOpenOnceAtLoadWhenTheirFunctionIsOpen) {
    fillList();
    Player* p = Player::getInstance();
    p->tutorialsOn = 0;
    struct Case {
        const char* what;
        bool flag, functionOpen;
        bool opens;
    } cases[] = {
        {"flag set, function 19 open", true, true, true},
        {"flag set, function 19 closed", true, false, false},
        {"flag not set", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->noticeFlag = c.flag ? 1 : 0;
        p->removeOpenFunc(-1);
        if (c.functionOpen) p->appendOpenFunc(19);
        openHome();
        engine::Node* panel = m_home->getChildByTag(kTagNoticeLayer);
        EXPECT_EQ(dynamic_cast<NoticeLayer*>(panel) != nullptr, c.opens);
        if (panel) {
            EXPECT_EQ(panel->getZOrder(), 12);
        }
        EXPECT_EQ(p->noticeFlag, c.flag && !c.opens ? 1 : 0) << "cleared only when shown";
        EXPECT_EQ(m_home->isAcceptTouch(), !c.opens);
    }
}

struct JumpCase {
    int code;
    std::vector<std::pair<uint16_t, Bytes>> frames;
};

class HomeJumpTest : public HometownMapTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(HomeJumpTest, TheJumpCodeActsOnceAfterTheLoad) {
    fillList();
    Player::getInstance()->jumpTarget = GetParam().code;
    openHome();
    EXPECT_EQ(Player::getInstance()->jumpTarget, 0);
    std::vector<std::pair<uint16_t, Bytes>> sent;
    for (const auto& f : m_game.frames()) {
        const uint16_t id = f.header.id;
        if (id == 20801 || id == 20114 || id == 20102 || id == 20510 || id == 20301 || id == 21501 || id == 20508)
            sent.emplace_back(id, f.body);
    }
    EXPECT_EQ(sent, GetParam().frames);
    if (GetParam().code == 1066) {
        EXPECT_NE(dynamic_cast<MineAreaLayer*>(m_home->getChildByTag(kTagMineAreaLayer)), nullptr);
        EXPECT_FALSE(m_home->awaitingReply);
    }
}

Bytes checkBody(int id, int type) { return BodyBuilder().i32(kPlayer).i32(id).i32(type).bytes(); }

INSTANTIATE_TEST_SUITE_P(
    Codes, HomeJumpTest,
    ::testing::Values(JumpCase{104, {{20801, {}}}}, JumpCase{109, {{20114, {}}, {20102, checkBody(19, 10)}}},
                      JumpCase{115, {{20102, checkBody(14, 5)}}}, JumpCase{116, {{20102, checkBody(15, 6)}}},
                      JumpCase{117, {{20114, {}}, {20102, checkBody(18, 9)}}}, JumpCase{118, {{20102, checkBody(1, 1)}}},
                      JumpCase{119, {{20102, checkBody(17, 8)}}}, JumpCase{120, {{20102, checkBody(20, 11)}}},
                      JumpCase{1066, {{20510, {}}}}, JumpCase{77777, {{20301, {}}}}, JumpCase{99998, {{21501, {}}}},
                      JumpCase{555666, {{20508, BodyBuilder().i32(0).bytes()}}}, JumpCase{4242, {}}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return "code" + std::to_string(info.param.code); });

TEST_F(HometownMapTest, QueueBusyErrorsOfferToClearTheBusyQueue) {
    fillList();
    openHome();
    settle();
    auto queues = [](int busyBuildingCost) {
        return BodyBuilder().i32(1).i32(2).i32(3).i32(5).i32(2).i32(0).i32(99).i32(0).i32(6).i32(2).i32(1)
            .i32(busyBuildingCost).i32(300).i32(8).i32(7).i32(0).i32(4).i32(60);
    };
    const auto error = [&](uint16_t code, int32_t failed) {
        push(m_game, 49991, BodyBuilder().str("").i32(failed), gameHandle(), code);
    };
    deliver([&] { error(18, 20107); });
    EXPECT_EQ(m_home->lastErrorCode, 18);
    EXPECT_EQ(Player::getInstance()->queueSelector, 5);
    deliver([&] { push(m_game, 40115, queues(25), gameHandle()); });
    auto* dialog = dynamic_cast<TipsSmall*>(harness::byDeepTag(m_home, kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallBuildQueueCD);
    EXPECT_EQ(dialog->bodyText(), "是否花费25金币消除冷却?");
    EXPECT_EQ(dialog->getZOrder(), 1);
    EXPECT_EQ(m_home->queueId, 6);
    // A second busy error while the dialog is open shows nothing new.
    deliver([&] { error(18, 20107); });
    deliver([&] { push(m_game, 40115, queues(30), gameHandle()); });
    EXPECT_EQ(harness::findAll(m_home, [](engine::Node* n) { return n->getTag() == kTagTipsSmall; }).size(), 1u);
    newFrames();
    m_home->clearCoolQueue();
    auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    expectFrame(sent[0], 20115, BodyBuilder().i32(6).i32(2).bytes());

    // The clear reply: blue tip on the dialog's parent and the dialog goes.
    engine::Node* parent = dialog->getParent();
    deliver([&] { push(m_game, 40116, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(harness::byDeepTag(m_home, kTagTipsSmall), nullptr);
    EXPECT_EQ(tipsOn(parent).back(), "消除成功!");
}

TEST_F(HometownMapTest, TheBusyCodesChooseQueueAndDialog) {
    openHome();
    struct Case {
        int code;
        int type;
        int kind;
    };
    for (const Case& c : {Case{16, 1, 8}, Case{18, 2, 7}, Case{24, 3, 9}, Case{40, 4, 14}, Case{81, 5, 16},
                          Case{146, 7, 10}}) {
        SCOPED_TRACE(c.code);
        newFrames();
        refuse(c.code);
        EXPECT_EQ(m_home->queueType, c.type);
        EXPECT_EQ(m_home->queueTipKind, c.kind);
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].header.id, 20114);
    }
    // Asked directly: the id is the queue of the hero selected on the training page, which the
    // queue reply hands over only while that page is open.
    // 146 takes the training panel's queue whatever its busy flag.
    Player* p = Player::getInstance();
    const S_QueueState records[] = {{3, 7, 1, 10, 5}, {4, 7, 0, 12, 0}};
    p->queueFigures = {0, 0, 2};
    p->setQueue(records, 2);
    m_home->getCoolQueueId(4);
    auto* dialog = dynamic_cast<TipsSmall*>(harness::byDeepTag(m_home, kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->bodyText(), "是否花费12金币消除冷却?");
    EXPECT_EQ(m_home->queueId, 4);
    stepSeconds(0.5);
    ASSERT_TRUE(player::pressIn(dialog, "onCancel"));
    stepSeconds(0.5);
    ASSERT_EQ(harness::byDeepTag(m_home, kTagTipsSmall), nullptr);
    // Unknown codes change nothing; 144 shows the seats-full dialog at once.
    refuse(999);
    EXPECT_EQ(m_home->queueType, 7);
    EXPECT_TRUE(newFrames().empty());
    refuse(144);
    dialog = dynamic_cast<TipsSmall*>(harness::byDeepTag(m_home, kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallHeroSeatFull);
    EXPECT_TRUE(newFrames().empty());
}

TEST_F(HometownMapTest, UnlockScrollsTheBuildingIntoTheMiddleWithinTheEdges) {
    fillList();
    openHome();
    // Without the unlock animation the building stays hidden after the scroll.
    m_map->moveToBuilding(22);  // the gem building, near the right edge
    stepSeconds(0.5);
    const float width = m_map->getContentSize().width;
    EXPECT_FLOAT_EQ(m_map->getPosition().x, -std::trunc((width - 960.f) * 0.5f));
    engine::Node* gem = m_map->getChildByTag(122);
    EXPECT_FALSE(player::shown(gem->childAt(0)));
    EXPECT_EQ(m_map->unlockNode, gem);
    m_map->stopFadeAction();
    EXPECT_TRUE(player::shown(gem->childAt(0)));
    EXPECT_TRUE(player::shown(gem->childAt(3)));
    EXPECT_FALSE(player::shown(gem->childAt(4)));  // the marker's tag is 0
    EXPECT_EQ(m_map->unlockNode, nullptr);
    // A build id without a site does nothing.
    m_map->moveToBuilding(25);
    EXPECT_EQ(m_map->unlockNode, nullptr);
}

TEST_F(HometownMapTest, JumpKindsActOnOneSiteEach) {
    struct Case {
        int kind;
        uint16_t id;
        Bytes body;
    };
    const auto check = [](int id, int type) { return BodyBuilder().i32(kOwner).i32(id).i32(type).bytes(); };
    const Case cases[] = {
        {1, 20102, check(1, 1)},   {2, 20102, check(2, 2)},   {3, 20102, check(12, 3)}, {4, 22608, BodyBuilder().i32(1).i32(10).bytes()},
        {5, 20612, {}},            {6, 20102, check(15, 6)},  {7, 20801, {}},           {8, 20102, check(17, 8)},
        {9, 20102, check(18, 9)},  {10, 20102, check(19, 10)}, {11, 20102, BodyBuilder().i32(kPlayer).i32(20).i32(11).bytes()}, {12, 23001, {}},
        {13, 22901, {}},           {14, 23101, {}},           {15, 23301, {}},
    };
    fillList();
    openHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        settle();
        Player::getInstance()->jumpBuildingType = c.kind;
        m_home->goToBuilding(0);
        EXPECT_EQ(Player::getInstance()->jumpBuildingType, -1);
        const auto sent = newFrames();
        ASSERT_FALSE(sent.empty());
        expectFrame(sent.back(), c.id, c.body);
    }
    // An occupied site shows its ransom dialog instead.
    settle();
    m_map->setBuildingState(17);
    Player::getInstance()->jumpBuildingType = 8;
    m_home->goToBuilding(0);
    auto* dialog = dynamic_cast<TipsSmall*>(m_home->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->compensationArgs[2], 119);
    EXPECT_TRUE(newFrames().empty());
    dialog->removeFromParent();

    // The league hall's marker child is also its alliance badge: shown, the jump still opens the
    // league war as a tap on the hall does.
    settle();
    m_map->getChildByTag(107)->childAt(4)->setVisible(true);
    Player::getInstance()->jumpBuildingType = 4;
    m_home->goToBuilding(0);
    EXPECT_EQ(m_home->getChildByTag(kTagTipsSmall), nullptr);
    const auto sent = newFrames();
    ASSERT_FALSE(sent.empty());
    expectFrame(sent.back(), 22608, BodyBuilder().i32(1).i32(10).bytes());
}

// The clear reply (40116) refreshes the first open panel that shows the queue. A player has one of
// them open at a time (the queue list closes at any touch outside it, and the building panels take
// the HUD's touches), so each case opens its own: the queue list from the HUD's speed-up button,
// the training page and the city hall by a touch on their sites.
class ClearReplyTest : public AnsweredSitesTest {
protected:
    void SetUp() override {
        AnsweredSitesTest::SetUp();
        // Two busy queues (id, type, busy, cost, seconds); a training queue to buy for 20.
        m_game.onFrame(20114, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40115, BodyBuilder().i32(0).i32(20).i32(2).i32(3).i32(2).i32(1).i32(10).i32(50).i32(4).i32(7).i32(1)
                              .i32(12).i32(90),
                   gameHandle());
        });
        // A clear request is answered by the clear push.
        m_game.onFrame(20115, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(40116, BodyBuilder(), gameHandle()); });
    }

    // The queue list opened by the HUD's speed-up button, once it has slid in.
    StateArrayLayer* openQueueList() {
        openCity();
        if (!map) return nullptr;
        settle();
        press("onSpeedUp");
        StateArrayLayer* list = nullptr;
        pumpUntil([&] {
            list = dynamic_cast<StateArrayLayer*>(m_home->getChildByTag(kTagStateArrayLayer));
            return list && player::shown(list->svList);
        });
        stepSeconds(0.5);
        return list;
    }
    static engine::Node* row(StateArrayLayer* list, int tag) { return list->svList->getContainer()->getChildByTag(tag); }
    static engine::Node* confirmOf(StateArrayLayer* list, int tag) {
        engine::Node* part = row(list, tag) ? row(list, tag)->getChildByTag(0) : nullptr;
        return part ? part->childAt(2) : nullptr;
    }
    static std::string costOf(StateArrayLayer* list, int tag) {
        return row(list, tag) ? player::shownText(row(list, tag)->getChildByTag(2)) : "(no row)";
    }
};

TEST_F(ClearReplyTest, OnTheQueueListTheSelectedRowIsClearedAndNothingElseIsAsked) {
    StateArrayLayer* list = openQueueList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(costOf(list, 1), "12");
    newFrames();
    ASSERT_TRUE(player::tap(confirmOf(list, 1)));
    const auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    expectFrame(sent[0], 20115, BodyBuilder().i32(4).i32(7).bytes());
    pumpUntil([&] { return costOf(list, 1) == "0"; });
    EXPECT_EQ(costOf(list, 1), "0");
    EXPECT_FALSE(player::shown(confirmOf(list, 1))) << "a cleared queue offers no clearing";
    EXPECT_EQ(costOf(list, 0), "10");
    EXPECT_TRUE(player::shown(confirmOf(list, 0)));
    Player* p = Player::getInstance();
    EXPECT_EQ(p->getQueue(1)->busy, 0);
    EXPECT_EQ(p->getQueue(1)->price, 0);
    EXPECT_EQ(p->getQueue(0)->busy, 1);
    EXPECT_TRUE(newFrames().empty());
}

TEST_F(ClearReplyTest, OnTheQueueListASelectedRowPastTheRecordsChangesNothing) {
    StateArrayLayer* list = openQueueList();
    ASSERT_NE(list, nullptr);
    // The training queue's purchase row (the row after the records) is the one last pressed.
    engine::Node* buy = row(list, 2) ? row(list, 2)->getChildByTag(1) : nullptr;
    ASSERT_NE(buy, nullptr);
    newFrames();
    ASSERT_TRUE(player::tap(buy->childAt(1)));
    auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header.id, 21402);
    send(40116, BodyBuilder());
    EXPECT_EQ(costOf(list, 0), "10");
    EXPECT_EQ(costOf(list, 1), "12");
    EXPECT_EQ(Player::getInstance()->getQueue(0)->busy, 1);
    EXPECT_EQ(Player::getInstance()->getQueue(1)->busy, 1);
    EXPECT_EQ(m_home->getChildByTag(kTagStateArrayLayer), list);
}

TEST_F(ClearReplyTest, OnTheTrainingPagesTrainingTabTheHerosTrainingEndsAndOnItsStateTabNothing) {
    // The hero 10002 trains in queue 7 for 600 s, on the one seat.
    auto hero = std::make_unique<Warrior>();
    hero->init();
    hero->data.heroId = 10002;
    Player::getInstance()->insertWarrior(std::move(hero));
    Player::getInstance()->heroCount = 1;
    auto* training = dynamic_cast<TrainingLayer*>(openSiteAnswered(
        119, kTagTrainingLayer, 20208, 40208, BodyBuilder().i32(2).i32(3).i32(0).i32(0).i32(0).i32(1).i32(7).i32(10002).i32(600)));
    ASSERT_NE(training, nullptr);
    TrainingInfo* model = TrainingInfo::getInstance();
    ASSERT_EQ(model->groups.size(), 1u);
    // The HUD's speed-up button is out of reach while the page is open: the queue list cannot be
    // opened over it.
    engine::Control* speedUp = nullptr;
    for (engine::Node* n : harness::findAll(hud, [](engine::Node* n) {
             auto* c = dynamic_cast<engine::Control*>(n);
             return c && c->boundSelector() == "onSpeedUp";
         }))
        speedUp = dynamic_cast<engine::Control*>(n);
    ASSERT_NE(speedUp, nullptr);
    EXPECT_FALSE(player::reaches(harness::worldCenter(speedUp), speedUp));
    // The page opens on its state tab: the clear reply leaves the training as it is.
    send(40116, BodyBuilder());
    EXPECT_EQ(model->groups.size(), 1u);
    EXPECT_EQ(model->seatsUsed, 1);
    // On the training tab the hero's training ends and the seats show it.
    ASSERT_TRUE(player::press("onTraining"));
    send(40116, BodyBuilder());
    EXPECT_TRUE(model->groups.empty());
    EXPECT_EQ(model->seatsUsed, 0);
    EXPECT_EQ(player::shownText(training->ttfSeat), "0/1");
    // Back on the state tab another clear reply changes nothing more.
    ASSERT_TRUE(player::press("onState"));
    send(40116, BodyBuilder());
    EXPECT_EQ(model->seatsUsed, 0);
}

TEST_F(ClearReplyTest, OnTheCityHallsLevyPageTheTimeToTheNextLevyEnds) {
    // The levy page: 2 of 5 levies taken, the next in 500 s.
    m_game.onFrame(20103, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40103, BodyBuilder().i32(kOwner).i32(900).i32(80).i32(120).i32(2).i32(5).i32(500).i32(30).i32(0).i32(60),
               gameHandle());
    });
    auto* hall = dynamic_cast<CityLayer*>(openSite(118, kTagCityLayer, 3));
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(player::press("toLevyUI"));
    CityInfo* city = CityInfo::getInstance();
    pumpUntil([&] { return city->levySeconds > 0; });
    EXPECT_GT(city->levySeconds, 490);
    EXPECT_EQ(player::shownText(hall->ttfNextTime), ctimeString(city->levySeconds, true));
    send(40116, BodyBuilder());
    EXPECT_EQ(city->levySeconds, 0);
    EXPECT_EQ(player::shownText(hall->ttfNextTime), ctimeString(0, true));
}

TEST_F(HometownMapTest, BadBuildIdsAreNeverDrawnAndRepeatsTakeTheFirst) {
    std::vector<S_BuildingInfo> list{cityEntry(0, 3), cityEntry(25, 3), cityEntry(16, 2), cityEntry(16, 9), cityEntry(12, 4, -30)};
    BuildingListInfo::getInstance()->takeList(kOwner, 5, list);
    openHome();
    EXPECT_TRUE(player::shown(siteInView(104)->getChildByTag(104)));
    // The tavern shows no level label; the value drawn into it is read.
    EXPECT_EQ(harness::textOf(m_map->getChildByTag(104)->childAt(3)), "Lv9");  // drawn in list order: the last draw shows
    EXPECT_EQ(BuildingListInfo::getInstance()->getBuildInfo(16).level, 2);
    // Negative remaining time: ended at the first tick.
    stepSeconds(1.1);
    EXPECT_FALSE(player::shown(m_map->getChildByTag(108)->childAt(4)));
    EXPECT_TRUE(m_map->countdownNodes.empty());
    deliver([&] {
        push(m_game, 40117, BodyBuilder().i32(0), gameHandle());
        push(m_game, 40117, BodyBuilder().i32(25), gameHandle());
        push(m_game, 40120, BodyBuilder().i32(3).i32(0).i32(5).i32(25).i32(5).i32(1).i32(5), gameHandle());
    });
    EXPECT_TRUE(m_map->countdownNodes.empty());
    // Income for a site without a coin (the main city) shows nothing: its child 4 is the occupied marker.
    EXPECT_FALSE(player::shown(m_map->getChildByTag(118)->childAt(4)));
    EXPECT_FALSE(m_map->isOccupied(118));
    // A refused building with an empty queue list offers nothing.
    refuse(18);
    deliver([&] { push(m_game, 40115, BodyBuilder().i32(0).i32(0).i32(0), gameHandle()); });
    EXPECT_EQ(harness::byDeepTag(m_home, kTagTipsSmall), nullptr);
}

TEST_F(HometownMapTest, AMapWithoutAMemberWarnsAndTheRestWorks) {
    fillList();
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/Hometown.ccbi");
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    const std::string pub = " member=\"btnPub\"";
    ASSERT_NE(layout.find(pub), std::string::npos);
    layout.erase(layout.find(pub), pub.size());
    engine::LoaderLibrary::shared()->registerLoader(HometownLayer::kLoaderName,
                                                   std::make_shared<engine::NodeLoaderFor<HometownLayer>>());
    // The outlines are set once per process; this map's tavern has none only when it is the first.
    // Afterwards they are cleared again, so the next map sets them with its tavern.
    struct ClearOutlines {
        ClearOutlines() { clear(); }
        ~ClearOutlines() { clear(); }
        static void clear() {
            for (auto& shape : buildingshapes::store()) shape = b2PolygonShape();
            HometownLayer::outlinesSet = false;
        }
    } outlines;
    auto* map = dynamic_cast<HometownLayer*>(engine::LayoutReader::readFromData(layout, "Hometown.ccbi"));
    ASSERT_NE(map, nullptr);
    harness::runScene(map);
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "Assert error");
    engine::Point at;
    EXPECT_FALSE(map->tapPointOf(104, at));
    EXPECT_TRUE(map->tapPointOf(116, at));
    EXPECT_TRUE(HometownLayer::outlinesSet);
}

TEST_F(HometownMapTest, UnlockPlaysTheEffectFadesTheBuildingInAndPulsesUntilTouched) {
    // The unlock animation: four frames of 0.1 s.
    temp().write("writable/unlock.png", support::pngBytes(64, 64));
    std::vector<support::FrameSpec> frames;
    support::AnimationSpec unlock{"unlock", 0.1f, "", "", {}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "unlock_" + std::to_string(i) + ".png";
        frames.push_back({name, engine::Rect(static_cast<float>(i) * 16, 0, 16, 48), false, {}, {}, {}});
        unlock.frames.push_back(name);
    }
    temp().write("writable/unlock.plist", support::frameListXml("unlock.png", frames));
    temp().write("writable/unlock-building.xml", support::descriptionXml({"unlock.plist"}, {unlock}));
    engine::FileUtils::getInstance()->addSearchPath(engine::FileUtils::getInstance()->getWritablePath());
    fillList();
    openHome();
    engine::Node* arena = m_map->getChildByTag(121);
    auto* sprite = dynamic_cast<engine::Sprite*>(arena->childAt(0));
    m_map->moveToBuilding(21);
    EXPECT_EQ(m_map->unlockSprite, sprite);
    EXPECT_FALSE(player::shown(sprite));
    engine::Node* effect = harness::findNode(arena, [](engine::Node* n) { return n->getZOrder() == 99; });
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->getContentSize().height, 48.f);
    stepSeconds(0.55);
    EXPECT_TRUE(player::shown(sprite));
    EXPECT_LT(sprite->getOpacity(), 255);
    stepSeconds(0.8);
    EXPECT_EQ(sprite->getOpacity(), 255);
    // The effect played once (0.6 s + 0.4 s) and went.
    EXPECT_EQ(harness::findNode(arena, [](engine::Node* n) { return n->getZOrder() == 99; }), nullptr);
    stepSeconds(0.2);  // the pulse: fading out at 1.4 s
    EXPECT_LT(sprite->getOpacity(), 255);
    // A touch on the building ends the pulse and shows what the unlock hid.
    const engine::Point offset = m_home->svHometown->getContentOffset();
    const engine::Point world = sprite->convertToWorldSpace(engine::Point(0, 0));
    m_home->moveSvPos(engine::Point(offset.x - (world.x - 300.f), 0));
    settle();
    engine::Point at;
    ASSERT_TRUE(m_map->tapPointOf(121, at));
    harness::touchDown(3, at);
    EXPECT_EQ(m_map->unlockSprite, nullptr);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_TRUE(player::shown(arena->childAt(1)));
    EXPECT_FALSE(player::shown(arena->childAt(3)));  // the arena's level stays hidden
    harness::touchUp(3, at);
}

TEST_F(HometownMapTest, AMapNarrowerThanTheWindowDoesNotScroll) {
    fillList();
    openHome();
    m_map->setContentSize(engine::Size(600, 640));
    const engine::Point before = m_map->getPosition();
    m_map->moveToBuilding(22);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(m_map->getPosition().x, before.x);
}

TEST_F(HometownMapTest, TheMainCityOutlineAroundItsCentre) {
    fillList();
    openHome();
    engine::Node* city = m_map->getChildByTag(118)->getChildByTag(118);
    m_home->moveSvPos(engine::Point(-(city->getPosition().x - 480.f), 0));
    const engine::Point centre = city->convertToWorldSpace(engine::Point(201.5f, 164));
    auto hits = [&](float dx, float dy) {
        engine::Touch touch;
        touch.begin(harness::toRaw(engine::Point(centre.x + dx, centre.y + dy)));
        return m_map->hitsSite(118, &touch);
    };
    EXPECT_FALSE(hits(0, 0));    // the centre lies outside the outline
    EXPECT_FALSE(hits(50, 0));   // tests (100, 0)
    EXPECT_TRUE(hits(-100, -50));
}

TEST_F(HometownMapTest, LevelsAndTheAllianceBadge) {
    fillList();
    openHome();
    m_map->updateLevel(19, 109, 7);
    EXPECT_EQ(BuildingListInfo::getInstance()->getBuildInfo(19).level, 7);
    EXPECT_EQ(text(m_map->getChildByTag(109)->childAt(3)), "Lv7");
    LeagueBuildingInfo* league = LeagueBuildingInfo::getInstance();
    league->winnerBadgeLevel = 0;
    league->winnerBadgeText = "Ravens";
    m_map->setLeagueBadge();
    EXPECT_FALSE(player::shown(m_map->getChildByTag(107)->childAt(6)));
    league->winnerBadgeLevel = 2;
    m_map->setLeagueBadge();
    EXPECT_TRUE(player::shown(m_map->getChildByTag(107)->childAt(6)));
    EXPECT_EQ(text(m_map->getChildByTag(107)->childAt(6)), "Ravens");
    league->winnerBadgeLevel = 0;
}

TEST_F(HometownMapTest, WithTheMapOpenOccupationAndRansomReachTheSite) {
    fillList();
    openHome();
    engine::Node* tavern = m_map->getChildByTag(104);
    deliver([&] { push(m_game, 40117, BodyBuilder().i32(16), gameHandle()); });
    EXPECT_TRUE(m_map->isOccupied(104));
    EXPECT_EQ(text(tavern->childAt(6)), "20:00");
    EXPECT_EQ(m_map->currentNode, tavern);
    EXPECT_TRUE(BuildingListInfo::getInstance()->pendingOccupations.empty());
    // The ransom reply ends it by the node tag the request kept.
    ASSERT_EQ(AppConnect::server()->sendCompensation(16, 7, 104), 1);
    deliver([&] { push(m_game, 40113, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(m_map->isOccupied(104));
    EXPECT_FALSE(player::shown(tavern->childAt(6)));
    EXPECT_EQ(BuildingListInfo::getInstance()->getBuildInfo(16).occupyEndTime, 0);
    EXPECT_FALSE(m_map->isScheduled(&HometownLayer::updateCoolTime));
}

}  // namespace
}  // namespace logintest
