// The magic-stone workshop on a real connection: the building check opens it, its requests go out
// byte for byte, the replies fill the model and redraw the output, fusion and package panels.
#include "UpgradesFixture.h"

#include "Common/TipsSmall.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Player/Warrior.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace upgradestest {
namespace {

using economytest::clearTips;
using economytest::hasTip;
using economytest::tipsUnder;

std::string text(engine::Node* n) { return player::shownText(n); }

// An output reply: summoners 1-5 all active (cost 100 x id), then the stones.
BodyBuilder outputReply(const std::vector<int32_t>& stones) {
    BodyBuilder b;
    b.i32(5);
    for (int id = 1; id <= 5; ++id) b.i32(id).i32(1).i32(100 * id);
    b.i32(static_cast<int32_t>(stones.size()));
    for (int32_t s : stones) b.i32(s).i32(0);
    return b;
}

class MagicStone : public WorkshopTest {
protected:
    // The workshop at that level, opened by a touch on the quarry's site.
    MagicStoneLayer* open(int level = 5) {
        return dynamic_cast<MagicStoneLayer*>(openSite(kQuarrySite, kTagMagicStoneLayer, level));
    }
    // The same, then the output tab pressed and its list answered with the stones.
    MagicStoneLayer* openOutput(const std::vector<int32_t>& stones, int level = 5) {
        MagicStoneLayer* panel = open(level);
        if (!panel) return nullptr;
        EXPECT_TRUE(press(panel, "onOutput"));
        send(42101, outputReply(stones));
        return panel;
    }
    // The same with the package tab and its bag.
    MagicStoneLayer* openPackage(const BodyBuilder& bag) { return openTab("onPackage", bag); }
    MagicStoneLayer* openFusion(const BodyBuilder& bag) { return openTab("onFusion", bag); }
    MagicStoneLayer* openTab(const char* tab, const BodyBuilder& bag) {
        MagicStoneLayer* panel = open();
        if (!panel) return nullptr;
        EXPECT_TRUE(press(panel, tab));
        send(42105, bag);
        return panel;
    }
    static ::testing::AssertionResult press(MagicStoneLayer* panel, const char* selector) {
        return player::pressIn(panel, selector);
    }
    static engine::Node* summonButton(MagicStoneLayer* p, int k) { return p->summoner(k)->childAt(2); }
};

TEST_F(MagicStone, OpensOnTheStatePanelAndAsksForTheOutput) {
    MagicStoneLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_EQ(panel->currentPanel, kMagicPanelState);
    EXPECT_TRUE(shown(panel->nodeState));
    EXPECT_FALSE(shown(panel->nodeOutput));
    EXPECT_EQ(text(panel->ttfCurrLevel), "5");
    EXPECT_TRUE(enabled(summonButton(panel, 1)));
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(enabled(summonButton(panel, k))) << k;
    // The fusion page's bar label, filled at opening while that page is hidden.
    EXPECT_EQ(harness::textOf(panel->ttfMixItemExp), "0/0");

    ASSERT_TRUE(press(panel, "onUpgrade"));
    EXPECT_EQ(requests(20107), (std::vector<Bytes>{BodyBuilder().i32(kPlayer).i32(12).i32(3).bytes()}));

    ASSERT_TRUE(press(panel, "onOutput"));
    EXPECT_TRUE(panel->busy);
    EXPECT_TRUE(panel->isLoadingShown());
    EXPECT_EQ(requests(22101), (std::vector<Bytes>{Bytes{}}));
    send(42101, outputReply({600001, 0, 600002}));
    EXPECT_FALSE(panel->busy);
    EXPECT_FALSE(panel->isLoadingShown());
    EXPECT_EQ(panel->currentPanel, kMagicPanelOutput);
    EXPECT_TRUE(shown(panel->nodeOutput));
    EXPECT_FALSE(shown(panel->nodeState));
    EXPECT_TRUE(shown(panel->outputCell(0)->childAt(1)));
    EXPECT_FALSE(shown(panel->outputCell(1)->childAt(1)));
    EXPECT_TRUE(shown(panel->outputCell(2)->childAt(3)));
    EXPECT_EQ(text(panel->ttfCallCost03), "300");
    // Fewer than 16 stones leave the missing cells out of the model.
    EXPECT_EQ(MagicStoneInfo::getInstance()->outputCells.size(), 3u);
    EXPECT_EQ(MagicStoneInfo::getInstance()->outputCells.count(15), 0u);
}

TEST_F(MagicStone, OutputFullnessDrivesTheSummonButtons) {
    struct Case {
        const char* what;
        int stones;      // non-empty output stones
        int level;       // workshop level (summoner 4 shows from 3)
        bool callOn;     // one-click summon
        bool specialOn;  // special summon
        bool summonOn;   // the summoners' own buttons
    } cases[] = {
        {"16 stones: full", 16, 5, false, false, false},
        {"15 stones: not full", 15, 5, true, true, true},
        {"summoner 4 locked: special off anyway", 15, 2, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MagicStoneLayer* panel = openOutput(std::vector<int32_t>(static_cast<size_t>(c.stones), 600002), c.level);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->outputFull, c.stones >= 16);
        EXPECT_EQ(enabled(panel->btnOneCall), c.callOn);
        EXPECT_EQ(enabled(panel->btnSpecial), c.specialOn);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(enabled(summonButton(panel, k)), c.summonOn) << k;
        EXPECT_EQ(shown(panel->summoner(4)->childAt(6)), c.level < 3);
        EXPECT_TRUE(enabled(panel->btnPickup));
        close(panel);
    }
}

TEST_F(MagicStone, PickingOrSellingOneCellOfAFullOutputOpensSummoning) {
    for (uint16_t reply : {42103, 42104}) {
        SCOPED_TRACE(reply);
        MagicStoneLayer* panel = openOutput(std::vector<int32_t>(16, 600002));
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(enabled(panel->btnOneCall));
        clearTips(panel);
        if (reply == 42103) send(42103, BodyBuilder().i32(0).i32(1).i32(6));
        else send(42104, BodyBuilder().i32(0).i32(1).i32(6).i32(250));
        EXPECT_TRUE(enabled(panel->btnOneCall));
        EXPECT_TRUE(enabled(panel->btnSpecial));
        EXPECT_TRUE(enabled(summonButton(panel, 1)));
        EXPECT_FALSE(shown(panel->outputCell(6)->childAt(1)));
        EXPECT_EQ(MagicStoneInfo::getInstance()->outputCells.at(6).stoneId, 0);
        const auto tips = tipsUnder(panel);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].text, reply == 42103 ? "已拾取！" : "卖出成功!\n获得银币250");
        EXPECT_EQ(tips[0].color, kGreen);
        close(panel);
    }
}

TEST_F(MagicStone, PickUpAndSaleRefusalsAndBagSaleSums) {
    MagicStoneLayer* panel = openOutput({600001, 600002});
    ASSERT_NE(panel, nullptr);
    // Each waits behind the indicator for its answer.
    clearTips(panel);
    ASSERT_TRUE(press(panel, "onPickup"));
    EXPECT_EQ(requests(22103), (std::vector<Bytes>{BodyBuilder().i32(-1).bytes()}));
    send(42103, BodyBuilder().i32(1).i32(0));
    ASSERT_TRUE(press(panel, "onSell"));
    EXPECT_EQ(requests(22104), (std::vector<Bytes>{BodyBuilder().i32(-1).i32(0).bytes()}));
    send(42104, BodyBuilder().i32(0).i32(0));
    auto tips = tipsUnder(panel);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, "无法拾取！");
    EXPECT_EQ(tips[0].color, kRed);
    EXPECT_EQ(tips[1].text, "没有可以卖的!");
    EXPECT_EQ(tips[1].color, kRed);
    EXPECT_FALSE(panel->busy);

    // A bag sale flies the running sum, one tip per sold cell.
    clearTips(panel);
    send(42104, BodyBuilder().i32(1).i32(2).i32(4).i32(120).i32(7).i32(80));
    std::vector<std::string> texts;
    for (const auto& t : tipsUnder(panel)) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"获得银币120", "获得银币200"}));
    EXPECT_EQ(MagicStoneInfo::getInstance()->source, 1) << "the sale reply's source files the next package reply";
}

TEST_F(MagicStone, SummonRequestsAndTheSpecialSummonGold) {
    MagicStoneLayer* panel = openOutput({});
    ASSERT_NE(panel, nullptr);
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(player::tap(summonButton(panel, k))) << k;
    EXPECT_FALSE(panel->isLoadingShown()) << "the summoners' own buttons show no indicator";
    ASSERT_TRUE(press(panel, "onCall"));
    EXPECT_TRUE(panel->isLoadingShown());
    std::vector<Bytes> expected;
    for (int k : {1, 2, 3, 4, 5, -1}) expected.push_back(BodyBuilder().i32(k).bytes());
    EXPECT_EQ(requests(22102), expected);
    send(42102, BodyBuilder().i32(1).i32(0));
    EXPECT_FALSE(panel->isLoadingShown());

    ASSERT_TRUE(press(panel, "onSpecial"));
    EXPECT_TRUE(shown(panel->nodeCallTip));
    Player::getInstance()->gold = 199;
    clearTips(panel);
    ASSERT_TRUE(press(panel, "onCallConfirm"));
    EXPECT_TRUE(hasTip(panel, "您的金币余额不够，请及时充值！"));
    EXPECT_TRUE(shown(panel->nodeCallTip)) << "the tip stays";
    Player::getInstance()->gold = 200;
    ASSERT_TRUE(press(panel, "onCallConfirm"));
    expected.push_back(BodyBuilder().i32(-2).bytes());
    EXPECT_EQ(requests(22102), expected);
}

TEST_F(MagicStone, ThreeStonesRevealOnePerTickOneStoneAtOnce) {
    MagicStoneLayer* panel = openOutput({});
    ASSERT_NE(panel, nullptr);
    // The model as the summon reply leaves it, drawn straight away: the frames a delivery takes would
    // run the reveal already.
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    m->lastResult = 0;
    m->summonResults = {{0, S_MagicStoneInfo{600001, 0, 0, 2}},
                        {1, S_MagicStoneInfo{600002, 0, 1, 3}},
                        {2, S_MagicStoneInfo{600001, 0, 2, 1}}};
    panel->updateInfoCall();
    for (int cell = 0; cell < 3; ++cell) EXPECT_FALSE(shown(panel->outputCell(cell)->childAt(1))) << cell;
    EXPECT_FALSE(enabled(panel->btnPickup));
    int revealed = 0;
    std::vector<int> frames;
    for (int frame = 1; frame <= 12 && revealed < 3; ++frame) {
        harness::stepDt(0.042);
        int now = 0;
        for (int cell = 0; cell < 3; ++cell) now += shown(panel->outputCell(cell)->childAt(1)) ? 1 : 0;
        if (now > revealed) frames.push_back(frame);
        EXPECT_LE(now, revealed + 1) << "one stone per tick";
        revealed = now;
    }
    EXPECT_EQ(revealed, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 2) << "a 0.06 s tick is every second 0.042 s frame";
    EXPECT_FALSE(enabled(panel->btnPickup)) << "off till the queue is exhausted";
    harness::stepDt(0.042, 3);
    EXPECT_TRUE(enabled(panel->btnPickup));
    EXPECT_TRUE(enabled(panel->btnOneSell));
    EXPECT_EQ(MagicStoneInfo::getInstance()->outputCells.size(), 3u);

    send(42102, BodyBuilder().i32(0).i32(1).i32(600002).i32(5).i32(3));
    EXPECT_TRUE(shown(panel->outputCell(5)->childAt(1))) << "one stone shows at once";
    EXPECT_TRUE(enabled(summonButton(panel, 3)));
    for (int k : {2, 4, 5}) EXPECT_FALSE(enabled(summonButton(panel, k))) << k;
}

TEST_F(MagicStone, OutputTipAndItsActions) {
    MagicStoneLayer* panel = openOutput({600001, 600004});
    ASSERT_NE(panel, nullptr);
    // Quality 1: "拾取" is off.
    panel->focusOutput = 0;
    panel->showStoneTip(kMStoneTipOutput, 600001, 10);
    EXPECT_TRUE(shown(panel->nodeStoneTip));
    EXPECT_EQ(text(panel->ttfStoneLv), "魔石1 Lv1");
    EXPECT_EQ(text(panel->ttfStoneExp), "10/100");
    EXPECT_EQ(text(panel->ttfAttr), "攻击  +15");
    EXPECT_FALSE(enabled(panel->btnConfirm));
    EXPECT_FALSE(panel->valuable);
    // A plain stone sells at once from the tip.
    ASSERT_TRUE(press(panel, "onCancel"));
    EXPECT_FALSE(shown(panel->nodeStoneTip));
    EXPECT_FALSE(shown(panel->nodeNagativeTip));
    EXPECT_EQ(requests(22104), (std::vector<Bytes>{BodyBuilder().i32(0).i32(0).bytes()}));
    // Quality 4 is valuable: the confirmation comes first.
    panel->focusOutput = 1;
    panel->showStoneTip(kMStoneTipOutput, 600004, 0);
    EXPECT_TRUE(panel->valuable);
    EXPECT_TRUE(enabled(panel->btnConfirm));
    ASSERT_TRUE(press(panel, "onCancel"));
    EXPECT_TRUE(shown(panel->nodeNagativeTip));
    EXPECT_EQ(requests(22104).size(), 1u);
    ASSERT_TRUE(press(panel, "onNagative"));
    EXPECT_EQ(requests(22104).back(), BodyBuilder().i32(1).i32(0).bytes());
    // The sale's answer frees the workshop; the confirmation is asked for once more and refused.
    send(42104, BodyBuilder().i32(0).i32(1).i32(1).i32(250));
    panel->showStoneTip(kMStoneTipOutput, 600004, 0);
    ASSERT_TRUE(press(panel, "onCancel"));
    ASSERT_TRUE(press(panel, "onNotSell"));
    EXPECT_FALSE(shown(panel->nodeNagativeTip));
    // Unknown stones draw no tip.
    panel->showStoneTip(kMStoneTipOutput, 699999, 0);
    EXPECT_FALSE(shown(panel->nodeStoneTip));
    // "onSell" never asks.
    ASSERT_TRUE(press(panel, "onSell"));
    EXPECT_FALSE(shown(panel->nodeNagativeTip));
}

TEST_F(MagicStone, ATapShowsTheTipOnlyWhenTheWindowEnds) {
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    MagicStoneLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    m->source = 1;
    ASSERT_TRUE(press(panel, "onPackage"));
    send(42105, BodyBuilder().i32(8).i32(2).i32(600002).i32(0).i32(600001).i32(0));
    ASSERT_EQ(panel->currentPanel, kMagicPanelPackage);
    engine::Node* cell = panel->gridCell(panel->svPackage, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(shown(cell->childAt(1)));
    ASSERT_TRUE(player::touch(cell->childAt(1)));
    EXPECT_EQ(panel->focusBag, 1);
    EXPECT_TRUE(enabled(panel->btnWear));
    for (int frame = 1; frame <= 7; ++frame) {
        harness::stepDt(0.042);
        EXPECT_FALSE(shown(panel->nodeStoneTip)) << frame;
    }
    harness::stepDt(0.042);
    EXPECT_TRUE(shown(panel->nodeStoneTip)) << "the eighth frame";
    auto* confirm = dynamic_cast<engine::Button*>(panel->btnConfirm);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleForState(engine::kControlStateNormal), "装备");
}

TEST_F(MagicStone, PkSellWearAndSeatRefusals) {
    MagicStoneLayer* panel = openPackage(BodyBuilder().i32(8).i32(1).i32(600002).i32(0));
    ASSERT_NE(panel, nullptr);
    // With no stone picked the sell button is off, so a player cannot press it; the refusal behind
    // it is asked for directly.
    EXPECT_FALSE(enabled(player::button("onPkSell")));
    clearTips(panel);
    panel->onPkSell();
    auto tips = tipsUnder(panel);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "请选择要卖的魔晶！");
    EXPECT_EQ(tips[0].color, kRed);
    // The stone picked (its tip would show once the double-tap window ends) and sold at once.
    ASSERT_TRUE(player::touch(panel->gridCell(panel->svPackage, 0)->childAt(1)));
    ASSERT_EQ(panel->focusBag, 0);
    ASSERT_TRUE(press(panel, "onPkSell"));
    EXPECT_EQ(requests(22104), (std::vector<Bytes>{BodyBuilder().i32(0).i32(1).bytes()}));
    EXPECT_FALSE(shown(panel->nodeNagativeTip)) << "no confirmation for the button";
}

TEST_F(MagicStone, FusionRefusalsInOrderAndTheRequests) {
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    // Bag: 0 a stone at its highest level, 1 and 2 plain stones, 3 a quality-4 stone.
    MagicStoneLayer* panel =
        openFusion(BodyBuilder().i32(8).i32(4).i32(600001).i32(300).i32(600002).i32(0).i32(600001).i32(0).i32(600004).i32(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(requests(22105), (std::vector<Bytes>{BodyBuilder().i32(1).bytes()}));
    ASSERT_EQ(m->bag.size(), 4u);
    ASSERT_EQ(panel->currentPanel, kMagicPanelFusion);
    auto lastTip = [&] {
        auto tips = tipsUnder(panel);
        return tips.empty() ? std::string() : tips.back().text;
    };
    clearTips(panel);
    ASSERT_TRUE(press(panel, "onMix"));
    EXPECT_EQ(lastTip(), "主位置要有魔晶才能合成！");
    panel->setInfoFusionItem(600001, 0);
    clearTips(panel);
    ASSERT_TRUE(press(panel, "onMix"));
    EXPECT_EQ(lastTip(), "已达最高级，不能合成！");
    panel->fusionSlots = {-1, -1, -1, -1, -1, -1, -1};
    panel->setInfoFusionItem(600002, 1);
    clearTips(panel);
    ASSERT_TRUE(press(panel, "onMix"));
    EXPECT_EQ(lastTip(), "魔晶数量至少需要两个！");
    // Slots 1 and 3 filled (2 left as a hole): the request lists only the filled slots.
    panel->fusionSlots[1] = 2;
    panel->fusionSlots[3] = 3;
    ASSERT_TRUE(press(panel, "onMix"));
    EXPECT_EQ(requests(22107), (std::vector<Bytes>{BodyBuilder().i32(2).i32(1).i32(2).i32(3).bytes()}));
    // Fuse all with a quality-4 stone in the bag asks first.
    ASSERT_TRUE(press(panel, "onMixAll"));
    EXPECT_TRUE(shown(panel->nodeMixTip));
    ASSERT_TRUE(press(panel, "onMixConfirm"));
    EXPECT_FALSE(shown(panel->nodeMixTip));
    EXPECT_EQ(requests(22107).back(), BodyBuilder().i32(-1).i32(1).bytes());

    // The fusion reply: materials emptied, consumed cells cleared, the main stone moved to the
    // first empty cell.
    send(42107, BodyBuilder().i32(3).i32(1).i32(600002).i32(60).i32(2).i32(0).i32(0).i32(3).i32(0).i32(0));
    EXPECT_EQ(m->bag.at(2).stoneId, 0);
    EXPECT_EQ(m->bag.at(1).exp, 50) << "an exp above the next level's is clamped";
    for (int s = 1; s < MagicStoneLayer::kFusionSlots; ++s) EXPECT_EQ(panel->fusionSlots[static_cast<size_t>(s)], -1);
    EXPECT_FALSE(shown(panel->gridCell(panel->svFusion, 2)->childAt(1)));
    EXPECT_TRUE(m->outputCells.empty()) << "bag stones never show as summon output";
    EXPECT_EQ(requests(22106), (std::vector<Bytes>{BodyBuilder().i32(1).i32(1).i32(1).i32(1).bytes()}));
    EXPECT_EQ(text(panel->ttfMixItemExp), "50/50");
}

TEST_F(MagicStone, MovePowerChangeTips) {
    MagicStoneLayer* panel = openPackage(BodyBuilder().i32(8).i32(1).i32(600002).i32(0));
    ASSERT_NE(panel, nullptr);
    panel->heroPower = 100.f;
    struct Case {
        float power;
        const char* tip;  // null: none
    } cases[] = {{112.5f, "战斗力 +12.5"}, {100.f, "战斗力 -12.5"}, {100.f, nullptr}};
    for (const Case& c : cases) {
        clearTips(panel);
        send(42106, BodyBuilder().i32(1).i32(0).i32(0).i32(0).i32(10002).i32(600002).i32(0).i32(0).f32(c.power));
        auto tips = tipsUnder(panel);
        if (!c.tip) {
            EXPECT_TRUE(tips.empty());
            continue;
        }
        ASSERT_EQ(tips.size(), 1u) << c.tip;
        EXPECT_EQ(tips[0].text, c.tip);
        EXPECT_EQ(tips[0].color, kGreen);
    }
    const auto& move = MagicStoneInfo::getInstance()->lastMove;
    EXPECT_EQ(move[1], (S_StoneSlot{10002, 0, 600002, 0}));
    EXPECT_EQ(MagicStoneInfo::getInstance()->bag.at(0).stoneId, 0);
}

TEST_F(MagicStone, PackageRepliesAreFiledByTheSource) {
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    m->bag[0] = {600001, 0, 0, 0};
    m->heroSeats[0] = {600002, 0, 0, 0};
    for (int source : {0, 2}) {
        m->source = source;
        send(42105, BodyBuilder().i32(9).i32(1).i32(600004).i32(0));
        EXPECT_EQ(m->capacity, 9);
        EXPECT_EQ(m->bag.at(0).stoneId, 600001) << source;
        EXPECT_EQ(m->heroSeats.at(0).stoneId, 600002) << source;
    }
    m->source = 10002;
    send(42105, BodyBuilder().i32(3).i32(7).i32(600004).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                    .i32(0).i32(0).i32(600001).i32(0));
    EXPECT_EQ(m->heroSeats.size(), 6u) << "seats beyond 5 are ignored";
    EXPECT_EQ(m->heroSeats.at(0).stoneId, 600004);
    // A fusion entry for a cell the bag lacks adds it; consumed ones stay with id 0.
    m->applyFusion({S_MagicStoneInfo{0, 0, 0, 0}, S_MagicStoneInfo{600002, 10, 12, 0}});
    EXPECT_EQ(m->bag.at(0).stoneId, 0);
    EXPECT_EQ(m->bag.at(12).exp, 10);
}

TEST_F(MagicStone, TimeOutWhileBusyWarnsAndTheErrorReplyFreesTheWorkshop) {
    MagicStoneLayer* panel = openOutput({});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(press(panel, "onCall"));
    ASSERT_TRUE(panel->busy);
    clearTips(panel);
    harness::advance(MagicStoneLayer::kLoadingSeconds + 0.5);
    auto tips = tipsUnder(panel);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, "请检查网络，稍后再试");
    EXPECT_EQ(tips.back().color, kRed);
    EXPECT_FALSE(panel->busy);
    // A refusal hides the indicator too: the flag goes with it.
    ASSERT_TRUE(press(panel, "onCall"));
    ASSERT_TRUE(panel->busy);
    panel->hideLoading(0);
    EXPECT_FALSE(panel->busy);
}

TEST_F(MagicStone, SeatsAndTheLockedSummonerTips) {
    Player* p = Player::getInstance();
    p->heroCount = 3;
    p->heroSeats = 5;
    MagicStoneLayer* panel = open(2);
    ASSERT_NE(panel, nullptr);
    // The package page's hero count, filled at opening while that page is hidden.
    EXPECT_EQ(harness::textOf(panel->ttfHeroNum), "3/5");
    ASSERT_TRUE(press(panel, "onOutput"));
    send(42101, outputReply({}));
    ASSERT_TRUE(shown(panel->summoner(4)->childAt(6)));
    clearTips(panel);
    ASSERT_TRUE(player::tap(panel->summoner(4)->childAt(6)));
    EXPECT_TRUE(hasTip(panel, "魔晶工坊等级提升到Lv3 可解锁！"));
}

}  // namespace
}  // namespace upgradestest

namespace upgradestest {
namespace {

class StonePackage : public MagicStone {
protected:
    void SetUp() override {
        MagicStone::SetUp();
        temp().write("writable/vipfuntionprice_c.xml",
                     economytest::tableXml("vipfuntionprice", {"<type>3</type><num>1</num><price>100</price>",
                                                              "<type>3</type><num>2</num><price>200</price>"}));
        for (int id : {10001, 10002}) {
            auto w = std::make_unique<Warrior>();
            w->init();
            w->data.heroId = id;
            w->data.name = "英雄" + std::to_string(id);
            w->data.power = 100.f;
            Player::getInstance()->insertWarrior(std::move(w));
        }
        Player::getInstance()->heroCount = 2;
    }
};

TEST_F(StonePackage, HeroStripSeatsWearAndTakeOff) {
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    MagicStoneLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(press(panel, "onPackage"));
    EXPECT_EQ(m->source, 1);
    send(42105, BodyBuilder().i32(8).i32(2).i32(600002).i32(0).i32(600001).i32(100));
    // The strip's first hero: his seats are asked for under his id.
    EXPECT_EQ(panel->shownHeroId, 10001);
    EXPECT_EQ(m->source, 10001);
    EXPECT_EQ(requests(22105), (std::vector<Bytes>{BodyBuilder().i32(1).bytes(), BodyBuilder().i32(10001).bytes()}));
    EXPECT_EQ(text(panel->gridCell(panel->svPackage, 1)->childAt(3)), "Lv2");
    send(42105, BodyBuilder().i32(3).i32(1).i32(600002).i32(0));
    for (int s = 0; s < 6; ++s) EXPECT_EQ(shown(panel->seat(s)->childAt(4)), s >= 3) << "seat lock " << s;
    EXPECT_TRUE(shown(panel->seat(0)->childAt(1)));
    EXPECT_EQ(m->heroSeats.at(0).stoneId, 600002);

    // The stone picked and worn before its tip would show.
    ASSERT_TRUE(player::touch(panel->gridCell(panel->svPackage, 1)->childAt(1)));
    ASSERT_EQ(panel->focusBag, 1);
    ASSERT_TRUE(press(panel, "onWear"));
    EXPECT_EQ(requests(22106), (std::vector<Bytes>{BodyBuilder().i32(1).i32(1).i32(10001).i32(-1).bytes()}));
    // The picked stone's tip came up as its double-tap window ended; a touch outside it puts it away.
    EXPECT_TRUE(shown(panel->nodeStoneTip));
    ASSERT_TRUE(player::touch(panel->seat(0)->childAt(1)));
    EXPECT_FALSE(shown(panel->nodeStoneTip));
    // A double tap on a seat's stone takes it off.
    ASSERT_TRUE(player::touch(panel->seat(0)->childAt(1)));
    ASSERT_TRUE(player::touch(panel->seat(0)->childAt(1)));
    EXPECT_EQ(requests(22106).back(), BodyBuilder().i32(10001).i32(0).i32(1).i32(-1).bytes());
    // A locked seat tells how to open it.
    clearTips(panel);
    ASSERT_TRUE(player::tap(panel->seat(4)->childAt(4)));
    auto tips = tipsUnder(panel);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "提升魔晶工坊等级可携带更多魔晶！");
    EXPECT_EQ(tips[0].color, kGreen);
}

// Choosing a hero with fewer open seats than the one before locks the extra seats again: their locks
// show, and a tap on one tells how to open it.
TEST_F(StonePackage, AHeroWithFewerSeatsShowsTheLocksAgain) {
    MagicStoneLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(press(panel, "onPackage"));
    send(42105, BodyBuilder().i32(8).i32(0));
    ASSERT_EQ(panel->shownHeroId, 10001);
    send(42105, BodyBuilder().i32(5).i32(0));
    for (int s = 0; s < 6; ++s) EXPECT_EQ(shown(panel->seat(s)->childAt(4)), s >= 5) << "seat " << s;

    ASSERT_TRUE(player::tap(dynamic_cast<engine::ScrollView*>(panel->svHero)->getContainer()->getChildByTag(10002)->childAt(0)));
    ASSERT_EQ(panel->shownHeroId, 10002);
    send(42105, BodyBuilder().i32(2).i32(0));
    for (int s = 0; s < 6; ++s) EXPECT_EQ(shown(panel->seat(s)->childAt(4)), s >= 2) << "seat " << s;
    clearTips(panel);
    ASSERT_TRUE(player::tap(panel->seat(3)->childAt(4)));
    EXPECT_TRUE(hasTip(panel, "提升魔晶工坊等级可携带更多魔晶！"));
}

TEST_F(StonePackage, SeatPurchaseOpensTheConfirmationOnce) {
    Player* p = Player::getInstance();
    p->heroSeats = 0;  // below the rank's seats: the first price row
    MagicStoneLayer* panel = openPackage(BodyBuilder().i32(8).i32(0));
    ASSERT_NE(panel, nullptr);
    engine::Control* seatButton = player::button("onAddSeat");
    ASSERT_NE(seatButton, nullptr);
    const engine::Point at = harness::worldCenter(seatButton);
    ASSERT_TRUE(player::tap(seatButton));
    auto* dialog = dynamic_cast<TipsSmall*>(panel->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallBuyHeroSeat);
    EXPECT_TRUE(shown(dialog));
    EXPECT_FALSE(panel->isAcceptTouch());
    // A second touch where the seat button shows opens no second dialog.
    player::tap(at);
    EXPECT_EQ(harness::findAll(panel, [](engine::Node* n) { return n->getTag() == kTagTipsSmall; }).size(), 1u);
}

TEST_F(StonePackage, LevelUpRunsTheBarFullThenToTheRatio) {
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    MagicStoneLayer* panel = openFusion(BodyBuilder().i32(8).i32(2).i32(600001).i32(10).i32(600001).i32(0));
    ASSERT_NE(panel, nullptr);
    panel->setInfoFusionItem(600001, 0);
    EXPECT_EQ(text(panel->ttfMixItemExp), "10/100");
    harness::stepDt(0.042, 15);
    EXPECT_FLOAT_EQ(panel->sprMixItemExp->getScaleX(), 0.1f);
    // Level 1 to 2: full in 0.5 s, then from 0 to the ratio in 0.5 s, and the tip.
    clearTips(panel);
    m->bag[0].exp = 200;
    panel->setInfoStones();
    EXPECT_EQ(text(panel->ttfMixItemExp), "200/300");
    EXPECT_TRUE(hasTip(panel->ttfMixItemExp, "升级啦！"));
    harness::stepDt(0.042, 11);
    EXPECT_GT(panel->sprMixItemExp->getScaleX(), 0.9f) << "on its way to full";
    harness::stepDt(0.042, 2);
    EXPECT_LT(panel->sprMixItemExp->getScaleX(), 0.1f) << "back from 0";
    harness::stepDt(0.042, 12);
    EXPECT_NEAR(panel->sprMixItemExp->getScaleX(), 200.f / 300.f, 1e-4);
    // An equal level only moves the bar.
    clearTips(panel);
    panel->setInfoStones();
    EXPECT_FALSE(hasTip(panel->ttfMixItemExp, "升级啦！"));
}

}  // namespace
}  // namespace upgradestest
