// The building replies as the game server sends them on 127.0.0.1: the panels they open by build id,
// the refreshes and tips of the upgrade reply, and the city hall's levy and shield road.
#include "Common/TipsSmall.h"
#include "AlchemyLayout.h"
#include "TabledSites.h"
#include "System/Hometown/AlchemyLayer.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "Platform/NodeHelpers.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "engine/Button.h"
#include "Common/LackLayer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <climits>
#include "support/PlayerView.h"

namespace economytest {
namespace {

using logintest::BodyBuilder;
using Bytes = std::vector<uint8_t>;

class BuildingReplies : public logintest::ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        m_layer = prepare(temp());
        Player::getInstance()->playerId = 4242;
        Player::getInstance()->gameState = kGameStateHometown;
        connectToGame();
    }
    void TearDown() override {
        finish();
        LoginTest::TearDown();
    }
public:
    static BodyBuilder check(int32_t owner, int32_t buildId, int32_t level, int32_t cost, int32_t time) {
        return BodyBuilder().i32(owner).i32(buildId).i32(0).i32(level).i32(cost).i32(time).i32(0).str("").i32(0);
    }
    static BodyBuilder levy(int32_t owner, int32_t used, int32_t allowed, int32_t seconds, int32_t eventId) {
        return BodyBuilder().i32(owner).i32(100).i32(60).i32(30).i32(used).i32(allowed).i32(seconds).i32(50).i32(eventId)
            .i32(7);
    }

protected:
    PlatformLayer* m_layer = nullptr;
};

// The city map's site node of a build id, and the index of its level label.
constexpr int kSiteLevelIndex = 3;
engine::Node* siteOf(HometownLayer* map, int buildId) {
    return NodeHelpers::getChildByTag(map, HometownLayer::getBuildingTag(buildId), true);
}

// The same panels as a player opens them: a touch on the site of the real home city, the building
// check answered (level 1, cost 100, time 60 unless the test says otherwise), the level tables above.
class CityReplies : public TabledSitesTest {
protected:
    static constexpr int kCityHall = 118;
    static BodyBuilder levy(int32_t owner, int32_t used, int32_t allowed, int32_t seconds, int32_t eventId) {
        return BuildingReplies::levy(owner, used, allowed, seconds, eventId);
    }
    static BodyBuilder check(int32_t owner, int32_t buildId, int32_t level, int32_t cost, int32_t time) {
        return BuildingReplies::check(owner, buildId, level, cost, time);
    }
    CityLayer* openCityHall(int level) { return dynamic_cast<CityLayer*>(openSite(kCityHall, kTagCityLayer, level)); }
    static ::testing::AssertionResult press(engine::Node* panel, const char* selector) {
        return player::pressIn(panel, selector);
    }
    static std::string text(engine::Node* n) { return player::shownText(n); }
    // The level label of a build id's site, the site scrolled into the window.
    engine::Node* siteLevel(int buildId) {
        const int tag = HometownLayer::getBuildingTag(buildId);
        engine::Point at;
        (void)logintest::sitePoint(m_home, map, tag, at);  // scrolls first
        engine::Node* site = map ? siteOf(map, buildId) : nullptr;
        return site ? site->childAt(kSiteLevelIndex) : nullptr;
    }
};

// The build ids whose site sends no building check (13, 16, 21, 24 have no panel of the check;
// the alchemy's site, 14, asks for its smelting list instead): no touch brings their check reply,
// so it is delivered to a bare layer.
TEST_F(BuildingReplies, ACheckReplyOfABuildIdNoSiteAsksForIsDispatchedByItsId) {
    struct Case {
        int32_t buildId;
        int tag;  // the panel opened, 0 none
    } cases[] = {{14, kTagSmeltLayer}, {13, 0}, {16, 0}, {21, 0}, {24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildId);
        const size_t before = m_layer->getChildren().size();
        m_layer->displayLoading(0, false, {0, 0});
        send(40102, check(33, c.buildId, 2, 100, 60));
        engine::Node* panel = c.tag ? m_layer->getChildByTag(c.tag) : nullptr;
        if (c.tag) {
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), 10);
            EXPECT_FALSE(m_layer->isLoadingShown()) << "the tap is finished";
            stepSeconds(0.5);
            ASSERT_TRUE(player::pressIn(panel, "onClose"));
            stepSeconds(0.5);
            EXPECT_EQ(m_layer->getChildByTag(c.tag), nullptr);
        } else {
            EXPECT_EQ(m_layer->getChildren().size(), before);
            EXPECT_TRUE(m_layer->isLoadingShown()) << "the tap still waits";
        }
        m_layer->hideLoading(0);
    }
}

// A touch on each site that sends the building check: the reply opens the site's panel (closed
// again with its own button) or sends the site's next request, the tap waiting for its answer.
TEST_F(CityReplies, ACheckReplyOpensThePanelOfTheTouchedSitesBuildId) {
    struct Case {
        int32_t buildId;
        int tag;           // the panel opened, 0 none
        uint16_t request;  // the request sent instead, 0 none
    } cases[] = {{1, kTagCityLayer, 0},       {2, kTagHouseLayer, 0},   {11, kTagHouseLayer, 0},
                 {12, kTagMagicStoneLayer, 0}, {18, kTagForgeLayer, 0}, {19, kTagCollegeLayer, 0},
                 {15, 0, 20109},               {17, 0, 20208},          {20, 0, 20111}};
    openCity();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildId);
        settle();
        const size_t checks = requests(20102).size();
        const size_t sent = c.request ? requests(c.request).size() : 0;
        ASSERT_TRUE(tapSite(HometownLayer::getBuildingTag(c.buildId)));
        if (c.tag) {
            engine::Node* panel = awaitPanel(c.tag);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), 10);
            EXPECT_FALSE(m_home->isLoadingShown()) << "the tap is finished";
            close(panel);
            EXPECT_EQ(m_home->getChildByTag(c.tag), nullptr);
        } else {
            pumpUntil([&] { return requests(c.request).size() > sent; });
            const auto bodies = requests(c.request);
            ASSERT_EQ(bodies.size(), sent + 1);
            if (c.request == 20109) {
                EXPECT_EQ(bodies.back(), BodyBuilder().i32(kOwner).bytes());
            } else {
                EXPECT_TRUE(bodies.back().empty());
            }
            EXPECT_TRUE(m_home->isLoadingShown()) << "the tap still waits";
        }
        EXPECT_EQ(requests(20102).size(), checks + 1);
    }
    // The city hall slides in from above and is in place after 0.4 s.
    settle();
    m_time = 3725;
    ASSERT_TRUE(tapSite(kCityHall));
    CityLayer* city = nullptr;
    pumpUntil([&] { return (city = dynamic_cast<CityLayer*>(m_home->getChildByTag(kTagCityLayer))) != nullptr; });
    ASSERT_NE(city, nullptr);
    EXPECT_FLOAT_EQ(city->getPositionY(), 640 * 1.1f);
    stepSeconds(0.42);
    EXPECT_FLOAT_EQ(city->getPositionY(), 0);
    EXPECT_EQ(text(city->ttfbuildTime), "升级所需时间 : 1:02:05");
    EXPECT_EQ(CityInfo::getInstance()->ownerId, kOwner);
    EXPECT_EQ(CityInfo::getInstance()->level, 1);
}

// The market touched, its check unanswered until the tap's loading has timed out; then the forge
// touched: the market's late reply is dropped and the forge's opens the forge.
TEST_F(CityReplies, AnEarlierTapsLateReplyIsDropped) {
    auto checks = std::make_shared<std::atomic<int>>(0);
    m_game.onFrame(20102, [checks](testpeer::ScriptedPeer&, const testpeer::ReceivedFrame&) { ++*checks; });
    openCity();
    ASSERT_NE(map, nullptr);
    settle();
    ASSERT_TRUE(tapSite(HometownLayer::getBuildingTag(15)));
    pumpUntil([&] { return checks->load() == 1; });
    settle();
    ASSERT_TRUE(tapSite(HometownLayer::getBuildingTag(18)));
    pumpUntil([&] { return checks->load() == 2; });
    send(40102, check(kOwner, 15, 2, 100, 60));
    EXPECT_TRUE(requests(20109).empty());
    EXPECT_EQ(MarketInfo::getInstance()->buildId, 0);
    send(40102, check(kOwner, 18, 4, 100, 60));
    EXPECT_NE(awaitPanel(kTagForgeLayer), nullptr);
    EXPECT_EQ(ForgeInfo::getInstance()->level, 4);
}

TEST_F(CityReplies, UpgradeReplyRefreshesTheOpenPanelAndTheMap) {
    BodyBuilder technologies;
    technologies.i32(30).u8(2).i32(1).i32(1).i32(40).i32(2).i32(1).i32(50);
    struct Case {
        int32_t buildId;
        int tag;
    } cases[] = {{1, kTagCityLayer},  {5, kTagHouseLayer},   {12, kTagMagicStoneLayer}, {15, kTagMarketLayer},
                 {18, kTagForgeLayer}, {19, kTagCollegeLayer}, {20, kTagLabLayer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildId);
        // Each panel opened by a touch on its site (the market's and the institute's by the answer
        // to the request their site sends).
        const int site = HometownLayer::getBuildingTag(c.buildId);
        engine::Node* panel = c.buildId == 15   ? openMarket(BodyBuilder().i32(8).f32(2.5f).i32(100).i32(2))
                              : c.buildId == 20 ? openSiteAnswered(site, c.tag, 20111, 40111, technologies)
                                                : openSite(site, c.tag, 1);
        ASSERT_NE(panel, nullptr);
        send(40107, BodyBuilder().i32(kOwner).i32(c.buildId).i32(3).i32(700).i32(90));
        bool green20 = false;
        for (const Tip& t : tipsUnder(panel))
            green20 |= t.text == "升级成功" && t.color == engine::Color3B{0, 255, 0} && t.size == 20;
        EXPECT_TRUE(green20);
        if (c.buildId == 5) {
            EXPECT_EQ(text(dynamic_cast<HouseLayer*>(panel)->ttfLevel), "3");
            EXPECT_EQ(HouseInfo::getInstance()->buildId, 5);
        }
        if (c.buildId == 18) {
            // The forge's building tab shows the new figures.
            auto* forge = dynamic_cast<ForgeLayer*>(panel);
            ASSERT_NE(forge, nullptr);
            EXPECT_EQ(text(forge->ttfCurrLevel), "3");
            EXPECT_EQ(text(forge->ttfNeedRes), "700");
        }
        close(panel);
        EXPECT_EQ(text(siteLevel(c.buildId)), "Lv3");
    }

    // The tavern's upgrade opens the tavern, without a tip or a map level.
    // The tavern's and the alchemy's sites show no level label: what is drawn into it is read.
    const std::string tavernLevel = harness::textOf(siteOf(map, 16)->childAt(kSiteLevelIndex));
    const std::string alchemyLevel = harness::textOf(siteOf(map, 14)->childAt(kSiteLevelIndex));
    send(40107, BodyBuilder().i32(kOwner).i32(16).i32(2).i32(0).i32(0));
    auto* pub = dynamic_cast<PubLayer*>(m_home->getChildByTag(kTagPubLayer));
    ASSERT_NE(pub, nullptr);
    EXPECT_TRUE(tipsUnder(pub).empty());
    EXPECT_EQ(harness::textOf(siteOf(map, 16)->childAt(kSiteLevelIndex)), tavernLevel);
    EXPECT_EQ(PubInfo::getInstance()->level, 2);

    // Without its panel only the model changes.
    send(40107, BodyBuilder().i32(kOwner).i32(14).i32(6).i32(1).i32(1));
    EXPECT_EQ(AlchemyInfo::getInstance()->level, 6);
    EXPECT_EQ(harness::textOf(siteOf(map, 14)->childAt(kSiteLevelIndex)), alchemyLevel);
}

TEST_F(CityReplies, CityHallLevyRoad) {
    CityLayer* city = openCityHall(1);
    ASSERT_NE(city, nullptr);
    EXPECT_FALSE(m_home->isAcceptTouch());

    ASSERT_TRUE(press(city, "toLevyUI"));
    EXPECT_EQ(requests(20103).back(), BodyBuilder().i32(kPlayer).bytes());
    send(40103, levy(9, 3, 3, 40, 0));
    EXPECT_FALSE(player::shown(city->getChildByTag(0)));
    EXPECT_TRUE(player::shown(city->getChildByTag(1)));
    EXPECT_EQ(text(city->ttfNextTime), "征收次数将在第二天恢复！");
    EXPECT_FALSE(dynamic_cast<engine::Control*>(city->btnLevy)->isEnabled());
    EXPECT_EQ(text(city->ttfTax2), "7");

    send(40103, levy(9, 1, 3, 5, 0));
    EXPECT_TRUE(dynamic_cast<engine::Control*>(city->btnLevy)->isEnabled());
    EXPECT_EQ(text(city->ttfNextTime), "00:05");
    stepSeconds(1.01);
    EXPECT_EQ(text(city->ttfNextTime), "00:04");

    ASSERT_TRUE(press(city, "onLevy"));
    ASSERT_TRUE(press(city, "onForce"));
    EXPECT_EQ(requests(20104), (std::vector<Bytes>{BodyBuilder().i32(9).i16(0).bytes(), BodyBuilder().i32(9).i16(1).bytes()}));

    send(40104, levy(9, 2, 3, 5, 1));
    EXPECT_TRUE(hasTip(city, "征收成功"));
    EXPECT_TRUE(hasTip(city, "有惊喜哟！！！"));
    EXPECT_EQ(text(city->ttfAdes), "A: 收留他们");
    EXPECT_TRUE(player::shown(city->btnA));
    // The event's two answers, each pressed while the event shows.
    ASSERT_TRUE(press(city, "onAselect"));
    send(40104, levy(9, 2, 3, 5, 1));
    ASSERT_TRUE(press(city, "onBselect"));
    EXPECT_EQ(requests(20105), (std::vector<Bytes>{BodyBuilder().i32(9).i16(1).bytes(), BodyBuilder().i32(9).i16(2).bytes()}));

    // Rewards by type; 9 raises the support figure before the redraw.
    struct Reward {
        int32_t type, amount;
        const char* tip;  // null: none
    } rewards[] = {{3, 10, "恭喜！奖励 金币10"}, {4, 11, "恭喜！奖励 银币11"}, {5, 12, "恭喜！奖励 声望12"},
                   {7, 13, "恭喜！奖励 功勋13"}, {8, 14, "恭喜！奖励 功勋14"}, {9, 50, "恭喜！奖励 民心50"},
                   {6, 15, nullptr}};
    for (const Reward& r : rewards) {
        clearTips(city);
        const size_t tips = tipsUnder(city).size();
        const int support = CityInfo::getInstance()->support;
        send(40105, BodyBuilder().i32(0).i32(r.type).i32(r.amount));
        EXPECT_EQ(tipsUnder(city).size(), tips + (r.tip ? 1 : 0)) << r.type;
        if (r.tip) {
            EXPECT_TRUE(hasTip(city, r.tip)) << r.type;
        }
        EXPECT_EQ(CityInfo::getInstance()->support, support + (r.type == 9 ? r.amount : 0));
        EXPECT_EQ(text(city->ttfSupport), std::to_string(CityInfo::getInstance()->support));
        EXPECT_FALSE(player::shown(city->btnA));
    }
    EXPECT_EQ(text(city->ttfEvent), "暂无事件...");

    // An event without a row: only the surprise tip.
    clearTips(city);
    const size_t tips = tipsUnder(city).size();
    send(40104, levy(9, 2, 3, 5, 777));
    EXPECT_EQ(tipsUnder(city).size(), tips + 2);  // "征收成功" and "有惊喜哟！！！"
    EXPECT_EQ(text(city->ttfEvent), "暂无事件...");
    EXPECT_FALSE(player::shown(city->btnA));

    // Closing: the home layer takes touches again as the slide-out starts, the panel goes after it.
    engine::Node* closeButton = nullptr;
    for (engine::Node* n : harness::findAll(city, [](engine::Node* c) {
             auto* b = dynamic_cast<engine::Control*>(c);
             return b && b->boundSelector() == "onClose" && player::shown(b);
         }))
        closeButton = n;
    ASSERT_TRUE(player::touch(closeButton));
    EXPECT_TRUE(m_home->isAcceptTouch());
    EXPECT_EQ(m_home->getChildByTag(kTagCityLayer), city);
    stepSeconds(0.35);
    EXPECT_EQ(m_home->getChildByTag(kTagCityLayer), nullptr);
}

TEST_F(CityReplies, CityHallShield) {
    CityLayer* city = openCityHall(3);
    ASSERT_NE(city, nullptr);
    // At the top level the upgrade is off.
    EXPECT_FALSE(dynamic_cast<engine::Control*>(city->btnUpgrade)->isEnabled());
    auto title = [&] { return dynamic_cast<engine::Button*>(city->btnAvoid)->currentTitle(); };
    struct Case {
        int16_t state;
        int32_t seconds;
        int buttonState;
        const char* title;
        int dialogKind;  // 0: the request instead
    } cases[] = {{0, 0, 1, "免战", 0}, {1, 60, 2, "01:00", kTipSmallCancelAvoidWar}, {1, 0, 3, "免战", kTipSmallBuyAvoidWar},
                 {0, 60, 4, "01:00", kTipSmallCancelAvoidWar}, {2, 5, 4, "00:05", kTipSmallCancelAvoidWar}};
    for (const Case& c : cases) {
        Player::getInstance()->avoidWarState = c.state;
        Player::getInstance()->avoidWarSeconds = c.seconds;
        city->setAvoidState();
        EXPECT_EQ(city->avoidButtonState, c.buttonState) << c.state << "," << c.seconds;
        EXPECT_EQ(title(), c.title) << c.state << "," << c.seconds;
        const size_t sent = requests(20106).size();
        ASSERT_TRUE(press(city, "onAvoid"));
        auto* dialog = dynamic_cast<TipsSmall*>(city->getChildByTag(kTagTipsSmall));
        if (c.dialogKind) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->tipType, c.dialogKind);
            EXPECT_EQ(dialog->getZOrder(), 1);
            EXPECT_TRUE(player::shown(dialog));
            ASSERT_TRUE(press(dialog, "onCancel"));
            EXPECT_EQ(city->getChildByTag(kTagTipsSmall), nullptr);
            EXPECT_EQ(requests(20106).size(), sent) << "cancelled";
        } else {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_EQ(requests(20106).size(), sent + 1);
            EXPECT_EQ(requests(20106).back(), BodyBuilder().i32(kOwner).i16(1).i16(0).bytes());
        }
    }
    // The countdown writes the player's seconds and shows "免战" at 0; a tap still opens the dialog.
    Player::getInstance()->avoidWarState = 1;
    Player::getInstance()->avoidWarSeconds = 2;
    city->setAvoidState();
    stepSeconds(1.01);
    EXPECT_EQ(title(), "00:01");
    stepSeconds(1.01);
    EXPECT_EQ(title(), "免战");
    EXPECT_EQ(Player::getInstance()->avoidWarSeconds, 0);
    ASSERT_TRUE(press(city, "onAvoid"));
    ASSERT_NE(city->getChildByTag(kTagTipsSmall), nullptr);
    ASSERT_TRUE(press(city->getChildByTag(kTagTipsSmall), "onCancel"));

    // A countdown from 0 stops at once instead of running below 0.
    Player::getInstance()->avoidWarState = 2;
    Player::getInstance()->avoidWarSeconds = 0;
    city->setAvoidState();
    EXPECT_EQ(city->avoidButtonState, 4);
    stepSeconds(3.1);
    EXPECT_EQ(Player::getInstance()->avoidWarSeconds, 0);
    EXPECT_FALSE(city->isScheduled(&CityLayer::updateAvoidTime));

    // What the two dialogs' confirmations send, and the upgrade, whose button the top level turns off
    // (no player reaches it there): asked for directly.
    city->sendCancelAvoid();
    city->sendAddTime();
    city->upGrade();
    const auto shield = requests(20106);
    EXPECT_EQ(shield[shield.size() - 2], BodyBuilder().i32(kOwner).i16(0).i16(0).bytes());
    EXPECT_EQ(shield.back(), BodyBuilder().i32(kOwner).i16(1).i16(1).bytes());
    EXPECT_EQ(requests(20107).back(), BodyBuilder().i32(kOwner).i32(1).i32(1).bytes());

    // The shield reply: with seconds a blue tip and a countdown, with 0 the countdown stops.
    send(40106, BodyBuilder().i32(0).i32(60).i32(1));
    EXPECT_TRUE(hasTip(city, "免战剩余时间还有 01:00"));
    EXPECT_TRUE(city->isScheduled(&CityLayer::updateAvoidTime));
    send(40106, BodyBuilder().i32(0).i32(0).i32(0));
    EXPECT_FALSE(city->isScheduled(&CityLayer::updateAvoidTime));
    EXPECT_EQ(Player::getInstance()->avoidWarState, 0);
}

TEST_F(CityReplies, MarketAndLaboratoryReplies) {
    Player::getInstance()->silver = 100000;
    Player::getInstance()->medicine = 100000;
    m_level = 3;
    MarketLayer* market = openMarket(BodyBuilder().i32(8).f32(2.5f).i32(100).i32(2));
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(press(market, "onBusiness"));
    // Cap reached: the tip and no request.
    MarketInfo::getInstance()->tradedVolume = 1000;
    ASSERT_TRUE(press(market, "onBuy"));
    EXPECT_TRUE(hasTip(market, "交易量已达上限!"));
    EXPECT_TRUE(requests(20110).empty());
    MarketInfo::getInstance()->tradedVolume = 100;
    market->upDateBuyInfo(0);
    ASSERT_TRUE(press(market, "onBuy"));
    ASSERT_TRUE(press(market, "onSell"));
    ASSERT_TRUE(press(market, "onBlackBuy"));
    const auto trades = requests(20110);
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[0], BodyBuilder().i32(8).i16(0).i32(market->buyAmount).bytes());
    EXPECT_EQ(trades[1], BodyBuilder().i32(8).i16(2).i32(market->sellAmount).bytes());
    EXPECT_EQ(trades[2], BodyBuilder().i32(8).i16(1).i32(market->blackAmount).bytes());
    send(40110, BodyBuilder().i32(8).i32(300).i32(555).i32(66));
    EXPECT_TRUE(hasTip(market, "交易成功"));
    EXPECT_EQ(Player::getInstance()->silver, 555);
    EXPECT_EQ(Player::getInstance()->reikiStock, 66);
    // The price countdown's end asks for the market again.
    stepSeconds(2.05);
    EXPECT_EQ(requests(20102).back(), BodyBuilder().i32(kPlayer).i32(15).i32(6).bytes());
    close(market);

    BodyBuilder list;
    list.i32(30).u8(2).i32(1).i32(1).i32(40).i32(2).i32(1).i32(50);
    auto* lab = dynamic_cast<LabLayer*>(openSiteAnswered(HometownLayer::getBuildingTag(20), kTagLabLayer, 20111, 40111, list));
    ASSERT_NE(lab, nullptr);
    send(40111, list);  // a second list refreshes the open panel
    EXPECT_EQ(m_home->getChildByTag(kTagLabLayer), lab);
    ASSERT_TRUE(press(lab, "onLab"));
    ASSERT_TRUE(press(lab, "onResearch"));
    EXPECT_EQ(requests(20112).back(), BodyBuilder().i32(1).bytes());
    send(40112, BodyBuilder().i32(1).i32(2).i32(0).i32(90).i32(4320).i32(2));
    EXPECT_TRUE(hasTip(lab, "升级成功!"));
    EXPECT_EQ(LabInfo::getInstance()->technologies[0].level, 2);
    EXPECT_EQ(text(lab->ttfneedTime), "1:12:00");
    ASSERT_TRUE(press(lab, "onState"));
    ASSERT_TRUE(press(lab, "onUpgrade"));
    EXPECT_EQ(requests(20107).back(), BodyBuilder().i32(kPlayer).i32(20).i32(11).bytes());
}

// The price countdown starts from the server's seconds, whatever int they are: the lowest ends at
// the first tick and asks for the market again, as every countdown at or below zero does (it used to
// wrap round to the highest); the highest counts down from its hours.
TEST_F(CityReplies, MarketCountdownFromSecondsAtTheLimitsOfAnInt) {
    m_level = 3;
    MarketLayer* market = openMarket(BodyBuilder().i32(8).f32(2.5f).i32(100).i32(INT32_MIN));
    ASSERT_NE(market, nullptr);
    // Half a second after the reply: the trade page touched at once, before the first tick.
    const size_t asked = requests(20102).size();
    ASSERT_TRUE(player::touch(player::button("onBusiness")));
    EXPECT_EQ(text(market->ttfLossTime), "00:00");
    stepSeconds(1.05);
    EXPECT_EQ(text(market->ttfLossTime), "00:00");
    EXPECT_EQ(requests(20102).size(), asked + 1);
    stepSeconds(3.05);
    EXPECT_EQ(requests(20102).size(), asked + 1);

    // A second reply restarts the countdown on the open panel.
    send(40109, BodyBuilder().i32(8).f32(2.5f).i32(100).i32(INT32_MAX));
    EXPECT_EQ(m_home->getChildByTag(kTagMarketLayer), market);
    EXPECT_EQ(text(market->ttfLossTime), "596523:14:07");
    stepSeconds(1.05);
    EXPECT_EQ(text(market->ttfLossTime), "596523:14:06");
    EXPECT_EQ(requests(20102).size(), asked + 1);
}

TEST_F(CityReplies, HouseUpgradesAndTheBlackMarketShortage) {
    // Both house upgrades go out.
    auto* house = dynamic_cast<HouseLayer*>(openSite(HometownLayer::getBuildingTag(4), kTagHouseLayer, 1));
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(press(house, "onUpgrade"));
    ASSERT_TRUE(press(house, "onUpgrade"));
    EXPECT_EQ(requests(20107), (std::vector<Bytes>(2, BodyBuilder().i32(kOwner).i32(4).i32(2).bytes())));
    close(house);

    // The black market without silver: the tip and the shortage dialog on the top layer.
    Player* p = Player::getInstance();
    p->silver = 0;
    MarketLayer* market = openMarket(BodyBuilder().i32(8).f32(1.f).i32(0).i32(60));
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(press(market, "onBusiness"));
    market->upDateBuyInfo(0);
    ASSERT_TRUE(press(market, "onBlackBuy"));
    EXPECT_TRUE(hasTip(market, "银币不足!"));
    engine::Node* lack = harness::byDeepTag(m_home, kTagLackLayer);
    ASSERT_NE(lack, nullptr);
    EXPECT_TRUE(player::shown(lack));
    EXPECT_TRUE(requests(20110).empty());
}

// The game never opens this panel (the alchemy's site opens the smelting), so it stands on the bare
// layer and its buttons are asked for directly: no player reaches them.
TEST_F(BuildingReplies, AlchemyPanel) {
    // The alchemy panel: full HP, too little reiki, then the two requests and the reply's tip.
    prepareAlchemy(temp(), 6);
    Player* p = Player::getInstance();
    p->medicine = 1000;
    p->reikiStock = 0;
    AlchemyLayer* panel = AlchemyLayer::layer();
    ASSERT_NE(panel, nullptr);
    m_layer->addChild(panel, 10, kTagAlchemyLayer);
    panel->onSwapRk();
    EXPECT_TRUE(hasTip(panel, "气血值已满!"));
    p->medicine = 400;
    panel->upDateInfo(0);
    panel->onConfirm();
    EXPECT_TRUE(hasTip(panel, "灵气不足!"));
    EXPECT_TRUE(requests(20108).empty());
    panel->onSwapRk();
    p->reikiStock = 100000;
    panel->upDateInfo(0);
    const int chosen = panel->chosenHp;
    EXPECT_GT(chosen, 0);
    panel->onConfirm();
    EXPECT_EQ(requests(20108), (std::vector<Bytes>{BodyBuilder().i32(6).i32(0).i32(1).bytes(),
                                                   BodyBuilder().i32(6).i32(1).i32(chosen / 100).bytes()}));
    send(40108, BodyBuilder().i32(0).i32(0).i32(2).i32(700));
    EXPECT_TRUE(hasTip(panel, "获得气血: 300 (剩余次数: 2)"));
    EXPECT_EQ(p->medicine, 700);
}

TEST_F(CityReplies, OpenedFromTheShortageDialog) {
    Player* p = Player::getInstance();
    p->jumpFlag = 1;
    p->levyTabFlag = 1;
    CityLayer* city = openCityHall(1);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(p->jumpFlag, 0);
    EXPECT_EQ(requests(20103).size(), 1u);
    send(40103, levy(9, 1, 3, 30, 0));
    EXPECT_EQ(p->levyTabFlag, 0);
    // The forced levy pulses until pressed.
    float largest = 1.f;
    for (int i = 0; i < 20; ++i) {
        harness::step();
        largest = std::max(largest, city->btnForce->getScale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    ASSERT_TRUE(press(city, "onForce"));
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(city->btnForce->getScale(), 1.f);
    close(city);

    // The market opens on its trade page.
    p->jumpFlag = 1;
    MarketLayer* market = openMarket(BodyBuilder().i32(8).f32(1.f).i32(0).i32(60));
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(player::shown(market->getChildByTag(1)));
    EXPECT_FALSE(player::shown(market->getChildByTag(0)));
    EXPECT_EQ(p->jumpFlag, 0);
}

}  // namespace
}  // namespace economytest
