// The world boss on its shipped layout: the ranking reply opening the panel with the own alliance's
// boss, the ranking rows, the claim and its refusal, buying an attack, the challenge sub-layer and
// its taps, and the rank reward list.
#include "ArenaFixture.h"
#include "support/PlayerView.h"
#include "Config/CampaignTables.h"
#include "Platform/TapRule.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/BossWorldLayer.h"
#include "System/Mission/MissionLayer.h"
#include "support/RealHome.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace logintest {
namespace {

// Tests the world boss panel by walking a player's way to it: home city, task panel, the task's
// button, and then the scripted ranking reply that opens it. The entries of that reply are matched
// with alliance 44, set in SetUp(), to find the own boss, whose layer picks its name and rewards
// from the small tables written there. Once the panel is open, tests press its buttons, compare
// the requests with sent() and push further replies. The first ranking reply fills the panel and
// later ones leave it alone, so each test passes its figures to open().
bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}

// One alliance in the ranking. `layer` is looked up in the layer table, and `health` is a
// percentage: 37 shows "37%" and a bar scaled to 0.37.
struct Entry {
    int32_t place, league;
    std::string name;
    int32_t layer, figure, health;
};

// Builds the body of message 43101: the attacks left, the total, the claim flag, the seconds until
// the reward, then the number of entries and the entries themselves. The fields must keep this
// order, as the message carries no names.
BodyBuilder rankBody(int count, int total, int flag, int seconds, const std::vector<Entry>& rows) {
    BodyBuilder b;
    b.i32(count).i32(total).i32(flag).i32(seconds).i32(static_cast<int32_t>(rows.size()));
    for (const Entry& e : rows) b.i32(e.place).i32(e.league).str(e.name).i32(e.layer).i32(e.figure).i32(e.health);
    return b;
}

// Adds the boss tables and the longer way to the panel to what the arena fixture offers.
class BossWorldTest : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        // Only layers 1 and 4 exist. An entry on another layer, such as 9, has no row to be drawn
        // from.
        writeTable("unionbosslayerinfo_c.xml", "unionbosslayerinfo",
                   {"<layer>1</layer><layerName>第一层</layerName><bossId>10003</bossId><icon>b1.png</icon><plist>union</plist>",
                    "<layer>4</layer><layerName>第四层</layerName><bossId>10002</bossId><icon>b4.png</icon><plist>union</plist>"});
        // Layer 4 has three rewards, and their order in the table is their index on the panel:
        // index 1 is the equipment 200001, index 2 the prop with amount 9.
        writeTable("unionbosslayerreward_c.xml", "unionbosslayerreward",
                   {"<layer>1</layer><itemId>100001</itemId><itemNumber>5</itemNumber><itemName>a</itemName>",
                    "<layer>4</layer><itemId>100001</itemId><itemNumber>7</itemNumber><itemName>a</itemName>",
                    "<layer>4</layer><itemId>200001</itemId><itemNumber>1</itemNumber><itemName>b</itemName>",
                    "<layer>4</layer><itemId>100001</itemId><itemNumber>9</itemNumber><itemName>c</itemName>"});
        // Five rows for three ranks. Rank 2 owns three of them, so the reward list has to group by
        // rank and not draw one line per table row.
        writeTable("unionbosstopreward_c.xml", "unionbosstopreward",
                   {"<top>1</top><itemId>100001</itemId><itemNumber>10</itemNumber>",
                    "<top>2</top><itemId>100001</itemId><itemNumber>6</itemNumber>",
                    "<top>2</top><itemId>100001</itemId><itemNumber>5</itemNumber>",
                    "<top>2</top><itemId>200001</itemId><itemNumber>1</itemNumber>",
                    "<top>3</top><itemId>100001</itemId><itemNumber>2</itemNumber>"});
        writeTable("unionbossinfo_c.xml", "unionbossinfo", {"<maxAttackCount>5</maxAttackCount><attackGold>10</attackGold>"});
        // Decides which ranking entry is the player's own. It has to be set before the panel
        // opens; the fixture's TearDown() puts it back to 0.
        Player::getInstance()->allianceId = 44;
    }
    // The world boss the way a player reaches it from the home city: the menu bar's task entry,
    // the task panel listing a building task that leads to the world boss, its action button. The
    // server answers the task list with that task and the world boss's request with `body`; the
    // panel once it has slid in.
    BossWorldLayer* open(const BodyBuilder& body) {
        writeTable("task_c.xml", "task",
                   {"<id>900</id><name>世界首领</name><frontTask>0</frontTask><level>1</level><type>9</type>"
                    "<campId>0</campId><mark>14</mark><number>1</number><open>1</open><des>挑战首领</des>"});
        if (!city({kTaskFunction})) return nullptr;
        // A task list with one entry, whose id 900 is the row written above. Both answers are
        // scripted before the first press, so they are ready when the requests arrive.
        answer(21501, 41503, BodyBuilder().i32(1).i32(900).i32(0));
        answer(23101, 43101, body);
        // Returns null as soon as a stage fails, so a test stops at its ASSERT_NE and does not
        // press buttons on the wrong panel.
        if (!realhome::pressMenuEntry(m_bar, "onMission") || !awaitPanel(kTagMissionLayer)) return nullptr;
        if (!player::press("onReward")) return nullptr;
        return dynamic_cast<BossWorldLayer*>(awaitPanel(kTagBossWorldLayer));
    }
    static constexpr int kTaskFunction = 8;  // the menu bar's task entry
    // The usual ranking: the own alliance 44 is third, on layer 4 with 37% health. The fourth
    // entry is on layer 9, which has no table row, and the last has place 7, beyond the medals.
    // 3661 seconds is one hour, one minute and one second.
    BossWorldLayer* standard(int flag = 0, int seconds = 3661) {
        return open(rankBody(2, 5, flag, seconds,
                             {{1, 31, "甲", 4, 900, 10},
                              {2, 32, "乙", 4, 800, 20},
                              {3, 44, "丙", 4, 500, 37},
                              {4, 55, "丁", 9, 100, 50},
                              {7, 66, "戊", 1, 50, 80}}));
    }
    engine::Node* rows(BossWorldLayer* b) { return dynamic_cast<engine::ScrollView*>(b->svList)->getContainer(); }
};

// Checks the main page, the challenge page and a late second reply in one run, all on the figures
// of standard().
TEST_F(BossWorldTest, TheRankingOpensThePanelOnTheOwnAlliancesBoss) {
    // The task's button put up the city's loading; the reply took it down.
    BossWorldLayer* b = standard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getZOrder(), 10);
    EXPECT_FALSE(home()->isLoadingShown());
    stepSeconds(0.5);  // the countdown a second on
    EXPECT_EQ(player::shownText(b->leagueCurrRank), "3");
    EXPECT_EQ(b->bossId, 10002);
    // The second reward of layer 4, the own boss's layer, counted from 0.
    EXPECT_EQ(b->rewardIds[1], 200001);
    EXPECT_EQ(player::shownText(b->ttfResrCount), "2");
    EXPECT_FALSE(enabled(b->btnGetReward));
    // One second of the 3661 has gone by: half in awaitPanel() and half in the step above, which
    // leaves 3660, or 1:01:00.
    EXPECT_EQ(player::shownText(b->ttfRewardTime), "1:01:00");

    // Layer 9 has no table row: its entry gets no row. Rows 71 apart from the top.
    engine::Node* list = rows(b);
    ASSERT_EQ(list->childrenCount(), 4u);
    EXPECT_EQ(list->childAt(0)->getPositionY() - list->childAt(1)->getPositionY(), 71);
    // Children 5, 4 and 3 are the marks of places 1, 2 and 3. From place 4 on child 2 shows the
    // number instead, here "7", as the skipped layer 9 entry makes place 7 the fourth row.
    EXPECT_TRUE(player::shown(list->childAt(0)->childAt(5)));
    EXPECT_TRUE(player::shown(list->childAt(1)->childAt(4)));
    EXPECT_FALSE(player::shown(list->childAt(1)->childAt(5)));
    EXPECT_TRUE(player::shown(list->childAt(2)->childAt(3)));
    EXPECT_TRUE(player::shown(list->childAt(3)->childAt(2)));
    EXPECT_EQ(player::shownText(list->childAt(3)->childAt(2)), "7");
    EXPECT_EQ(player::shownText(list->childAt(2)->childAt(6)), "丙");
    EXPECT_EQ(player::shownText(list->childAt(2)->childAt(14)), "37%");

    // The challenge page shows the own alliance's boss, its layer's rewards and the attacks.
    ASSERT_TRUE(player::press("onChallenge"));
    // The bar's scale is the health divided by 100: 37 gives 0.37.
    EXPECT_FLOAT_EQ(b->spr9BossHp->getScaleX(), 0.37f);
    EXPECT_EQ(player::shownText(b->ttfBossHp), "37%");
    EXPECT_EQ(player::shownText(b->ttfCurrLevel), "4");
    EXPECT_EQ(player::shownText(b->ttfBossName), "第四层");
    // The cell tagged 2 holds the third reward of layer 4, with the amount 9.
    EXPECT_EQ(player::shownText(b->nodeBossInfo->getChildByTag(2)->childAt(3)), "9");
    EXPECT_EQ(player::shownText(b->ttfChalTotal), "5");
    ASSERT_TRUE(player::press("onBack"));

    // A second reply changes nothing.
    deliver([&] { push(m_game, 43101, rankBody(0, 9, 1, 0, {}), gameHandle()); });
    EXPECT_EQ(home()->getChildByTag(kTagBossWorldLayer), b);
    EXPECT_EQ(player::shownText(b->ttfResrCount), "2");
    EXPECT_EQ(rows(b)->childrenCount(), 4u);
    // Buying an attack asks first, with its price.
    ASSERT_TRUE(player::press("onAddResurrection"));
    // The price is the attackGold of the unionbossinfo table.
    EXPECT_EQ(player::shownText(b->ttfSilverConsume), "10");
}

// Neither entry belongs to alliance 44, so there is no own rank to show and the panel falls back
// to layer 1 with its boss 10003 and its reward.
TEST_F(BossWorldTest, AnUnrankedAllianceSeesTheFirstLayer) {
    BossWorldLayer* b = open(rankBody(1, 5, 0, 10, {{1, 31, "甲", 4, 900, 140}, {2, 32, "乙", 4, 900, -5}}));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(player::shown(b->leagueCurrRank));
    ASSERT_TRUE(player::press("onChallenge"));
    EXPECT_EQ(player::shownText(b->ttfCurrLevel), "1");
    EXPECT_EQ(player::shownText(b->ttfBossName), "第一层");
    EXPECT_EQ(b->bossId, 10003);
    EXPECT_EQ(b->rewardIds[0], 100001);
    // Health out of range: the bars stay between empty and full.
    EXPECT_EQ(rows(b)->childAt(0)->childAt(13)->getScaleX(), 1.f);
    EXPECT_EQ(rows(b)->childAt(1)->childAt(13)->getScaleX(), 0.f);
}

// Flag 1 with no seconds left opens the claim at once and hides the time. The button closes at the
// press and not at the reply, so a second touch cannot send the request again.
TEST_F(BossWorldTest, ClaimingDisablesAtOnceAndARefusalGivesTheButtonBack) {
    BossWorldLayer* b = standard(1, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(enabled(b->btnGetReward));
    EXPECT_FALSE(player::shown(b->ttfRewardTime));
    clearSent();
    ASSERT_TRUE(player::press("onGetReward"));
    EXPECT_FALSE(enabled(b->btnGetReward));
    EXPECT_EQ(sent(), (Sent{{23104, {}}}));
    // The disabled button is still shown; a second touch on it sends nothing.
    ASSERT_TRUE(player::tap(b->btnGetReward));
    EXPECT_TRUE(sent().empty());
    // The refusal carries a text and the id of the refused request, 23104. After it the player can
    // try again.
    deliver([&] { push(m_game, 49991, BodyBuilder().str("领取失败").i32(23104), gameHandle(), 5); });
    EXPECT_TRUE(enabled(b->btnGetReward));
}

// Confirming hides the question and sends the request, but the count stays at 2 until the server
// has agreed.
TEST_F(BossWorldTest, BuyingRaisesTheCountOnlyOnTheReply) {
    BossWorldLayer* b = standard();
    ASSERT_NE(b, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onAddResurrection"));
    EXPECT_TRUE(player::shown(b->nodeConfirmBuy));
    ASSERT_TRUE(player::tap(b->btnConfirmBuy));
    EXPECT_FALSE(player::shown(b->nodeConfirmBuy));
    EXPECT_EQ(sent(), (Sent{{23105, {}}}));
    EXPECT_EQ(player::shownText(b->ttfResrCount), "2");
    deliver([&] { push(m_game, 43105, BodyBuilder().i32(3), gameHandle()); });
    EXPECT_EQ(player::shownText(b->ttfResrCount), "3");
    EXPECT_EQ(tipsOn(b), (std::vector<std::string>{"购买成功"}));
}

// The reply carries 3, yet the count goes up by one from what was shown. Starting at 2147483647
// the result no longer fits 32 signed bits, so the sum has to be made in a wider type.
TEST_F(BossWorldTest, ABoughtAttackOnTheHighestCountShownStillAddsOne) {
    BossWorldLayer* b = open(rankBody(INT32_MAX, 5, 0, 3661, {{1, 44, "丙", 4, 500, 37}}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(player::shownText(b->ttfResrCount), "2147483647");
    deliver([&] { push(m_game, 43105, BodyBuilder().i32(3), gameHandle()); });
    EXPECT_EQ(player::shownText(b->ttfResrCount), "2147483648");
}

TEST_F(BossWorldTest, TheStartButtonStartsTheAttackUnlessTheTouchMovedTooFar) {
    BossWorldLayer* b = standard();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(player::press("onChallenge"));
    EXPECT_TRUE(player::shown(b->nodeSubLayer));
    clearSent();
    const engine::Point at = harness::worldCenter(b->btnStartChallege);
    // The limit itself already counts as too far: a touch moved by kTapDistance sends nothing, and
    // one moved by a unit less is still a tap.
    const float moved = TapRule::kTapDistance;
    harness::touchDown(1, at);
    harness::touchMove(1, at + engine::Point(moved, 0));
    harness::touchUp(1, at + engine::Point(moved, 0));
    harness::step();
    EXPECT_TRUE(sent().empty());
    harness::touchDown(1, at);
    harness::touchMove(1, at + engine::Point(moved - 1, 0));
    harness::touchUp(1, at + engine::Point(moved - 1, 0));
    harness::step();
    EXPECT_EQ(sent(), (Sent{{23103, {}}}));
    Battle* battle = Battle::getInstance();
    EXPECT_EQ(battle->battleType, kBattleTypeWorldBoss);
    // Music and background come from row 4 of the pvpbattle table, written by the fixture.
    const PVPBattle* row = ConfigPVPBattle::getInstance()->getItem(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(battle->battleMusic, row->sound);
    EXPECT_EQ(battle->background, row->background);
    EXPECT_EQ(battle->backgroundSheet, row->plist);
    EXPECT_TRUE(b->isLoadingShown());
    // The reward cell's pop-up, then the back button, once the unanswered attack's loading timed out.
    for (int second = 0; second < 30 && b->isLoadingShown(); ++second) stepSeconds(1.0);
    ASSERT_FALSE(b->isLoadingShown());
    // The cell tagged 1 holds the equipment 200001, so its touch opens nodeEquip.
    EXPECT_TRUE(player::touch(b->nodeBossInfo->getChildByTag(1)->childAt(0)));
    harness::step();
    EXPECT_TRUE(player::shown(b->nodeEquip));
    EXPECT_TRUE(player::touch(b->backBtn));
    harness::step();
    EXPECT_FALSE(player::shown(b->nodeSubLayer));
}

TEST_F(BossWorldTest, TheRankRewardList) {
    BossWorldLayer* b = standard();
    ASSERT_NE(b, nullptr);
    // The reward list belongs to the panel and exists before it is shown; the button only makes it
    // visible.
    BossWorldRewardLayer* list = b->rewardList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(player::press("onRewardInfo"));
    EXPECT_TRUE(player::shown(list));
    engine::Node* rowsNode = dynamic_cast<engine::ScrollView*>(list->svList)->getContainer();
    // Five table rows become three lines, one per rank, tagged from 10 upwards and 100 apart.
    ASSERT_EQ(rowsNode->childrenCount(), 3u);
    EXPECT_EQ(rowsNode->childAt(0)->getTag(), 10);
    EXPECT_EQ(rowsNode->childAt(2)->getTag(), 12);
    EXPECT_EQ(rowsNode->childAt(0)->getPositionY() - rowsNode->childAt(1)->getPositionY(), 100);
    EXPECT_EQ(player::shownText(rowsNode->childAt(1)->childAt(2)), "2");
    // Rank 2 fills its third place with a reward, while rank 1 has a single reward and leaves the
    // next place hidden.
    EXPECT_TRUE(player::shown(rowsNode->childAt(1)->childAt(5)));
    EXPECT_FALSE(player::shown(rowsNode->childAt(0)->childAt(4)));
    // Cell 2 of the second row: the equipment, reward 2 of rank 2.
    EXPECT_TRUE(player::touch(rowsNode->childAt(1)->getChildByTag(2)->childAt(1)));
    harness::step();
    EXPECT_TRUE(player::shown(list->nodeEquip));
    // A tap away from the cell closes the pop-up but leaves the list open, so the back button can
    // be pressed next.
    harness::tap(engine::Point(5, 5));
    harness::step();
    EXPECT_FALSE(player::shown(list->nodeEquip));
    ASSERT_TRUE(player::press("onBack"));
    EXPECT_FALSE(player::shown(list));
    // Once the list is closed the panel below must take touches again, or it could not be used any
    // more.
    EXPECT_TRUE(b->isAcceptTouch());
}

}  // namespace
}  // namespace logintest
