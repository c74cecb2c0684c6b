// The leaderboards on the shipped layouts: opening on the hero board, pages and rows, paging by
// pulling the list, the battle-power and war-wins boards, last week's reward and its claim, the
// time-out, and the other player's hero pop-up a hero row opens.
#include "ArenaFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Charts/PlayerWarriorInfoLayer.h"
#include "System/League/LeagueModels.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Item.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

#include <algorithm>

namespace logintest {
namespace {

bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}
std::string title(engine::Node* n, unsigned state) {
    auto* b = dynamic_cast<engine::Button*>(n);
    return b ? b->titleForState(state) : std::string();
}

// A hero-board push: own place, total, page, and the places given.
BodyBuilder heroBoard(int own, int total, int page, const std::vector<int>& places) {
    BodyBuilder b;
    b.i32(own).i32(total).i32(page).i32(static_cast<int32_t>(places.size()));
    for (int p : places) b.i32(p).i32(1000 + p).str("p" + std::to_string(p)).i32(10002).str("关羽").i32(50).i32(9000);
    return b;
}
std::vector<int> placesFrom(int first, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(first + i);
    return out;
}

class ChartsTest : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        writeTable("charts_c.xml", "charts",
                   {"<Id>1</Id><name>勇者榜</name><des>勇者的排名</des>", "<Id>3</Id><name>战力榜</name><des>战力</des>"});
    }
    // The boards the way a player opens them: the menu bar's entry (function 16) on the real home.
    ChartsLayer* open() {
        if (!city({16})) return nullptr;
        clearSent();
        if (!realhome::pressMenuEntry(m_bar, "onCharts")) return nullptr;
        return dynamic_cast<ChartsLayer*>(m_city->getChildByTag(kTagChartsLayer));
    }
    // Opened, with the first page of the hero board answered: the panel takes presses again.
    ChartsLayer* openAnswered(int total = 40) {
        ChartsLayer* c = open();
        if (c) board(heroBoard(3, total, 0, placesFrom(1, 20)));
        clearSent();
        return c;
    }
    engine::ScrollView* list(ChartsLayer* c) { return dynamic_cast<engine::ScrollView*>(c->svList); }
    void board(const BodyBuilder& b, uint16_t id = 41901) {
        deliver([&] { push(m_game, id, b, gameHandle()); });
    }
    // A finger drag on the list, held still a frame before it lifts, that leaves the container at
    // y: the list follows the finger past its ends.
    void pull(ChartsLayer* c, float y) {
        const engine::Point at = harness::worldCenter(c->svList);
        player::dragAndHold(at, at + engine::Point(0, y - list(c)->getContainer()->getPositionY()));
    }
    // Up past the last row, and down past the first, each by twice the margin a pull needs.
    void pullUp(ChartsLayer* c) { pull(c, 2 * ChartsLayer::kPullMargin); }
    void pullDown(ChartsLayer* c) {
        pull(c, list(c)->getViewSize().height - list(c)->getContainer()->getContentSize().height -
                    2 * ChartsLayer::kPullMargin);
    }
};

TEST_F(ChartsTest, TheMenuOpensTheHeroBoardAndItsFirstPage) {
    ChartsLayer* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(sent(), (Sent{{21901, BodyBuilder().i32(1).i32(0).i32(20).bytes()}}));
    EXPECT_FALSE(enabled(c->getChildByTag(1)));
    EXPECT_TRUE(player::shown(c->nodeWarriorTitle));
    EXPECT_FALSE(player::shown(c->nodeStrength));
    EXPECT_EQ(player::shownText(c->ttfDes), "勇者的排名");
    EXPECT_TRUE(c->isLoadingShown());

    board(heroBoard(3, 40, 0, placesFrom(1, 20)));
    EXPECT_FALSE(c->isLoadingShown());
    EXPECT_EQ(player::shownText(c->ttfMyPlace), "3");
    EXPECT_EQ(c->total, 40);
    engine::Node* rows = list(c)->getContainer();
    ASSERT_EQ(rows->childrenCount(), 20u);
    EXPECT_EQ(rows->getContentSize().height, 1420);
    EXPECT_EQ(rows->childAt(0)->getPositionY() - rows->childAt(1)->getPositionY(), 71);
    EXPECT_EQ(rows->childAt(0)->getPositionY(), 1420 - 71);
    // Place 2: the second medal and the even background; place 7: the number and the odd one.
    engine::Node* second = rows->childAt(1);
    EXPECT_TRUE(player::shown(second->childAt(2)->childAt(1)));
    EXPECT_FALSE(player::shown(second->childAt(2)->childAt(0)));
    EXPECT_FALSE(player::shown(second->childAt(0)));
    EXPECT_TRUE(player::shown(second->childAt(1)));
    engine::Node* seventh = rows->childAt(6);
    for (size_t m = 0; m < 3; ++m) EXPECT_FALSE(player::shown(seventh->childAt(2)->childAt(m))) << m;
    EXPECT_TRUE(player::shown(dragIntoView(seventh->childAt(0))));  // the list drawn up to it
    EXPECT_EQ(player::shownText(seventh->childAt(2)->childAt(3)), "7");
    EXPECT_EQ(player::shownText(seventh->childAt(2)->childAt(8)), "p7");
    EXPECT_EQ(seventh->getTag(), 1007);
    EXPECT_EQ(seventh->childAt(2)->getTag(), 10002);
}

TEST_F(ChartsTest, PullingPastTheEndsPagesThroughTheBoard) {
    ChartsLayer* c = openAnswered();
    ASSERT_NE(c, nullptr);
    // Pulled up past the last row on page 0: the next page.
    pullUp(c);
    EXPECT_EQ(sent(), (Sent{{21901, BodyBuilder().i32(1).i32(1).i32(20).bytes()}}));
    board(heroBoard(3, 40, 1, placesFrom(21, 20)));
    EXPECT_EQ(c->page, 1);
    EXPECT_EQ(list(c)->getContainer()->childrenCount(), 20u);
    // On the last page pulling up asks for nothing; pulling down goes back.
    pullUp(c);
    EXPECT_TRUE(sent().empty());
    pullDown(c);
    EXPECT_EQ(sent(), (Sent{{21901, BodyBuilder().i32(1).i32(0).i32(20).bytes()}}));
}

TEST_F(ChartsTest, ASmallBoardDoesNotPageAndAReleasedMarkAsksForTheSamePage) {
    ChartsLayer* c = openAnswered(20);
    ASSERT_NE(c, nullptr);
    pullUp(c);
    pullDown(c);
    EXPECT_TRUE(sent().empty());
    // A mark set while pulling, released where neither pull holds: the same page again. The board
    // grows to 40, the finger pulls up past the end and stays; the page's refresh puts the list
    // back at its top under the finger, which lifts there.
    board(heroBoard(3, 40, 0, placesFrom(1, 20)));
    const engine::Point at = harness::worldCenter(c->svList);
    const float by = 2 * ChartsLayer::kPullMargin - list(c)->getContainer()->getPositionY();
    harness::touchDown(1, at);
    harness::step();
    // Four moves up, then the finger held still: the board reads the list where the last move left it.
    for (int move = 1; move <= 5; ++move) {
        harness::touchMove(1, at + engine::Point(0, by * static_cast<float>(std::min(move, 4)) / 4));
        harness::step();
    }
    EXPECT_TRUE(c->pullMark);
    board(heroBoard(3, 40, 0, placesFrom(1, 20)));
    clearSent();
    harness::touchUp(1, at + engine::Point(0, by));
    EXPECT_EQ(sent(), (Sent{{21901, BodyBuilder().i32(1).i32(0).i32(20).bytes()}}));
}

TEST_F(ChartsTest, AnEmptyPageHidesTheIndicatorAndKeepsTheRows) {
    ChartsLayer* c = open();
    ASSERT_NE(c, nullptr);
    board(heroBoard(3, 40, 0, placesFrom(1, 20)));
    c->displayLoading(10, true, engine::Point());
    board(heroBoard(3, 40, 1, {}));
    EXPECT_FALSE(c->isLoadingShown());
    EXPECT_EQ(c->page, 0);
    EXPECT_EQ(list(c)->getContainer()->childrenCount(), 20u);
    // No network warning later.
    stepSeconds(11);
    EXPECT_TRUE(tipsOn(m_city).empty());
}

TEST_F(ChartsTest, AnEmptyPowerBoardIsADataError) {
    ChartsLayer* c = openAnswered();
    ASSERT_NE(c, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onStrength"));
    EXPECT_EQ(sent(), (Sent{{21901, BodyBuilder().i32(3).i32(0).i32(20).bytes()}}));
    EXPECT_TRUE(enabled(c->getChildByTag(1)));
    EXPECT_FALSE(player::shown(c->nodeWarriorTitle));
    board(BodyBuilder().i32(0).i32(0).i32(0).i32(0), 41905);
    EXPECT_FALSE(c->isLoadingShown());
    EXPECT_EQ(tipsOn(m_city), (std::vector<std::string>{"数据错误"}));
}

TEST_F(ChartsTest, TheWarBoardAndItsReward) {
    ChartsLayer* c = openAnswered();
    ASSERT_NE(c, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onLeagueWarRank"));
    EXPECT_EQ(sent(), (Sent{{22609, BodyBuilder().i32(1).i32(20).bytes()}}));
    auto war = [&](int place, int reward) {
        BodyBuilder b;
        b.i32(place).i32(0).i32(0).i32(0).str("").i32(0).str("").i32(reward).i32(2).i32(2);
        b.i32(1).i32(9).i32(8).i32(10003).str("联盟甲").i32(10002).str("s");
        b.i32(2).i32(7).i32(6).i32(10002).str("联盟乙").i32(10003).str("t");
        board(b, 42609);
    };
    war(2, 30);
    EXPECT_EQ(LeagueWarInfo::getInstance()->ownPlace, 2);
    EXPECT_EQ(LeagueWarInfo::getInstance()->topLeagues.size(), 2u);
    EXPECT_EQ(player::shownText(c->ttfMyPlace), "2");
    EXPECT_TRUE(enabled(c->btnReward));
    EXPECT_EQ(title(c->btnReward, engine::kControlStateNormal), "荣誉奖励:30");
    engine::Node* rows = list(c)->getContainer();
    ASSERT_EQ(rows->childrenCount(), 2u);
    // Never lower than the view.
    EXPECT_EQ(rows->getContentSize().height, list(c)->getViewSize().height);
    EXPECT_EQ(rows->childAt(1)->getTag(), 10002);
    EXPECT_EQ(player::shownText(rows->childAt(1)->childAt(5)->getChildByTag(6)), "联盟乙");
    // The wins come first on the wire (7), the second figure after them (6).
    EXPECT_EQ(player::shownText(rows->childAt(1)->childAt(5)->getChildByTag(7)), "7");
    EXPECT_EQ(player::shownText(rows->childAt(1)->childAt(5)->getChildByTag(8)), "6");
    EXPECT_FALSE(player::shown(rows->childAt(1)->getChildByTag(1)));
    clearSent();
    ASSERT_TRUE(player::press("onGetReward"));
    EXPECT_EQ(sent(), (Sent{{22615, {}}}));
    board(BodyBuilder().i32(1), 42615);
    EXPECT_FALSE(enabled(c->btnReward));
    war(2, 0);
    EXPECT_FALSE(enabled(c->btnReward));
    EXPECT_EQ(title(c->btnReward, engine::kControlStateDisabled), "无奖励可领取");
}

TEST_F(ChartsTest, OnlyAWarRewardAboveZeroCanBeClaimed) {
    ChartsLayer* c = openAnswered();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(player::press("onLeagueWarRank"));
    struct Case {
        int reward;
        std::string shown;
        Sent claim;
    };
    const Case cases[] = {{30, "荣誉奖励:30", {{22615, {}}}}, {0, "无奖励可领取", {}}, {-5, "无奖励可领取", {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reward);
        BodyBuilder b;
        b.i32(2).i32(0).i32(0).i32(0).str("").i32(0).str("").i32(k.reward).i32(1).i32(1);
        b.i32(1).i32(9).i32(8).i32(10003).str("联盟甲").i32(10002).str("s");
        board(b, 42609);
        EXPECT_TRUE(player::shown(c->btnReward));
        EXPECT_EQ(player::shownText(c->btnReward), k.shown);
        clearSent();
        ASSERT_TRUE(player::tap(c->btnReward));
        EXPECT_EQ(sent(), k.claim);
    }
}

TEST_F(ChartsTest, WithoutTheBoardTheWarScreenRefreshesItsTopThree) {
    LeagueWarLayer* screen = engine::createAutoreleased<LeagueWarLayer>();
    auto* first = engine::TextLabel::create();
    screen->ttfFirstPName = first;
    screen->addChild(first);
    auto* firstWins = engine::TextLabel::create();
    screen->firstWinCount = firstWins;
    screen->addChild(firstWins);
    harness::runScene(screen);
    harness::step();
    BodyBuilder b;
    b.i32(1).i32(0).i32(0).i32(0).str("").i32(0).str("").i32(0).i32(1).i32(1);
    b.i32(1).i32(9).i32(8).i32(501).str("联盟甲").i32(10002).str("s");
    board(b, 42609);
    EXPECT_EQ(player::shownText(first), "联盟甲");
    EXPECT_EQ(player::shownText(firstWins), "9") << "the wins, not the second figure";
    EXPECT_EQ(LeagueWarInfo::getInstance()->topLeagues.at(1).name, "联盟甲");
}

TEST_F(ChartsTest, LastWeeksRewardByState) {
    ChartsLayer* c = openAnswered();
    ASSERT_NE(c, nullptr);
    struct Case {
        int board, place, state, amount;
        bool on;
        std::string normal, disabled, placeText;
    };
    const std::vector<Case> cases = {
        {1, 4, 1, 50, true, "功勋奖励:50", "", "4"},
        {3, 4, 2, 300, false, "", "声望奖励:300", "4"},
        {1, 4, 2, 0, false, "", "奖励已领取", "4"},
        {1, 9, 0, 0, false, "", "未上榜继续努力", "9"},
        {1, 0, 0, 0, false, "", "未上榜继续努力", "未上榜"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.board * 1000 + k.state * 100 + k.amount);
        c->currentBoard = k.board;
        board(BodyBuilder().i32(0).i32(k.place).i32(k.state).i32(0).i32(k.amount), 41903);
        EXPECT_EQ(enabled(c->btnReward), k.on);
        if (!k.normal.empty()) {
            EXPECT_EQ(title(c->btnReward, engine::kControlStateNormal), k.normal);
        }
        if (!k.disabled.empty()) {
            EXPECT_EQ(title(c->btnReward, engine::kControlStateDisabled), k.disabled);
        }
        EXPECT_EQ(player::shownText(c->ttfLastWeekPlace), k.placeText);
    }
    // The claim on the hero board.
    c->currentBoard = 1;
    board(BodyBuilder().i32(0).i32(4).i32(1).i32(0).i32(50), 41903);
    clearSent();
    ASSERT_TRUE(player::press("onGetReward"));
    EXPECT_EQ(sent(), (Sent{{21902, BodyBuilder().i32(1).bytes()}}));
    board(BodyBuilder().i32(1).i32(7).i32(50), 41904);
    EXPECT_EQ(tipsOn(m_city), (std::vector<std::string>{"恭喜您获得勇者排行的榜奖励 50功勋"}));
    EXPECT_FALSE(enabled(c->btnReward));
    EXPECT_EQ(title(c->btnReward, engine::kControlStateDisabled), "奖励已领取");
}

TEST_F(ChartsTest, ATimeOutWarnsAndGivesTheTouchesBack) {
    ChartsLayer* c = open();
    ASSERT_NE(c, nullptr);
    stepSeconds(10.5);
    EXPECT_FALSE(c->isLoadingShown());
    EXPECT_EQ(tipsOn(m_city), (std::vector<std::string>{"请检查网络，稍后再试"}));
    EXPECT_TRUE(c->isAcceptTouch());
}

class HeroPopupTest : public ChartsTest {
protected:
    ChartsLayer* withRows() {
        ChartsLayer* c = open();
        if (!c) return nullptr;
        board(heroBoard(3, 40, 0, placesFrom(1, 3)));
        clearSent();
        return c;
    }
    // The row touched where it is shown, once the list has settled; the pop-up it opens.
    PlayerWarriorInfoLayer* openHero(ChartsLayer* c, size_t row) {
        stepSeconds(0.2);
        if (!player::tap(list(c)->getContainer()->childAt(row))) return nullptr;
        return dynamic_cast<PlayerWarriorInfoLayer*>(c->getChildByTag(kTagPlayerWarriorInfoLayer));
    }
    // The other player's hero record: 30 of 60 hit points, attack 50, defense 90, spell 0, power
    // 1234.4, never reborn.
    static BodyBuilder heroRecord(int32_t heroId, int32_t level) {
        BodyBuilder record;
        record.i32(0).str("").i32(heroId).str("关羽").i32(level).i32(0).i32(0).i32(0).i32(100).f32(1.25f).f32(30).f32(60);
        for (float v : {50.f, 90.f, 0.f, 10.f, 5.f, 95.f, 5.f, 90.f}) record.f32(v);
        record.i32(1).f32(1234.4f).i32(1001).i32(1);
        return record;
    }
    static BodyBuilder pieces(const std::vector<std::vector<int32_t>>& list) {
        BodyBuilder b;
        b.i32(0).str("").i32(0).i16(static_cast<int16_t>(list.size()));
        for (const auto& p : list)
            for (int32_t v : p) b.i32(v);
        return b;
    }
};

TEST_F(HeroPopupTest, AHeroRowOpensThePopUpAndAsksForTheHeroAndItsPieces) {
    ChartsLayer* c = withRows();
    ASSERT_NE(c, nullptr);
    stepSeconds(0.2);
    engine::Node* row = list(c)->getContainer()->childAt(1);
    harness::tap(harness::worldCenter(row));
    harness::step();
    auto* pop = dynamic_cast<PlayerWarriorInfoLayer*>(c->getChildByTag(kTagPlayerWarriorInfoLayer));
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isLoadingShown());
    EXPECT_FALSE(c->isAcceptTouch());
    EXPECT_EQ(sent(), (Sent{{20212, BodyBuilder().i32(1002).i32(10002).bytes()},
                            {20609, BodyBuilder().i32(1002).i32(10002).bytes()}}));
    // A tap on another row while it is open opens nothing more.
    player::tap(harness::worldCenter(list(c)->getContainer()->childAt(0)));
    EXPECT_EQ(harness::allByType<PlayerWarriorInfoLayer>(c).size(), 1u);
    EXPECT_TRUE(sent().empty());

    // The pieces: part 1 at level 0 with two gems; part 0, part 7, count 0 and an unknown id dropped.
    deliver([&] {
        push(m_game, 40606,
             pieces({{1, 200001, 1, 0, 2, 500001, 500002},
                     {0, 200001, 1, 3, 0},
                     {7, 200001, 1, 3, 0},
                     {2, 200001, 0, 3, 0},
                     {3, 999999, 1, 3, 0},
                     {4, 200001, 1, 5, 8, 1, 2, 3, 4, 5, 6, 7, 8}}),
             gameHandle());
    });
    EXPECT_FALSE(pop->isLoadingShown());
    ASSERT_EQ(pop->pieces().size(), 2u);
    EXPECT_EQ(pop->pieces().at(4)->gemCount, 6);
    engine::Node* slot1 = pop->nodeWarriorInfo->getChildByTag(1);
    EXPECT_TRUE(player::shown(slot1->childAt(1)));
    EXPECT_FALSE(player::shown(slot1->childAt(4)));
    EXPECT_TRUE(player::shown(slot1->childAt(5)));
    EXPECT_TRUE(player::shown(pop->nodeWarriorInfo->getChildByTag(4)->childAt(4)));
    EXPECT_FALSE(player::shown(pop->nodeWarriorInfo->getChildByTag(2)->childAt(1)));

    // Closing releases the pieces and gives the board its touches.
    ASSERT_TRUE(player::press("onClose"));
    harness::step();
    EXPECT_EQ(c->getChildByTag(kTagPlayerWarriorInfoLayer), nullptr);
    EXPECT_TRUE(c->isAcceptTouch());
}

TEST_F(HeroPopupTest, TheHeroCardEitherBeforeOrAfterThePieces) {
    // The caps of a level 12 hero never reborn: attack 50, spell 40, defense 60.
    writeTable("heromaxattr_c.xml", "heromaxattr",
               {"<level>12</level><rebornNum>0</rebornNum><health>60</health><attack>50</attack><defense>60</defense>"
                "<magic>40</magic><ductility>10</ductility><crit>10</crit><hit>10</hit><dodge>10</dodge><speed>10</speed>"});
    ChartsLayer* c = withRows();
    ASSERT_NE(c, nullptr);
    for (bool heroFirst : {true, false}) {
        SCOPED_TRACE(heroFirst);
        PlayerWarriorInfoLayer* pop = openHero(c, 1);
        ASSERT_NE(pop, nullptr);
        auto card = [&] { deliver([&] { push(m_game, 40212, heroRecord(10002, 12), gameHandle()); }); };
        auto slots = [&] { deliver([&] { push(m_game, 40606, pieces({{2, 200001, 1, 3, 0}}), gameHandle()); }); };
        if (heroFirst) {
            card();
            slots();
        } else {
            slots();
            card();
        }
        EXPECT_EQ(player::shownText(pop->ttfWarriorStrength), "1234");
        EXPECT_EQ(player::shownText(pop->ttfWarriorAttack), "50");
        EXPECT_EQ(pop->sprWarriorAttack->getScaleX(), 1.f);
        EXPECT_EQ(pop->sprWarriorSpell->getScaleX(), 0.f);
        EXPECT_EQ(pop->sprWarriorDefense->getScaleX(), 1.f);
        EXPECT_EQ(pop->sprWarriorHP->getScaleX(), 0.5f);
        EXPECT_EQ(player::shownText(pop->ttfWarriorHP), "30/60");
        EXPECT_EQ(player::shownText(pop->ttfWarriorName), "关羽");
        engine::Node* slot = pop->nodeWarriorInfo->getChildByTag(2);
        EXPECT_TRUE(player::shown(slot->childAt(1)));
        EXPECT_EQ(player::shownText(slot->childAt(4)), "3");
        ASSERT_TRUE(player::press("onClose"));
        harness::step();
        ASSERT_EQ(c->getChildByTag(kTagPlayerWarriorInfoLayer), nullptr);
    }
    // Hero id 0: the warning, and the card all the same.
    PlayerWarriorInfoLayer* pop = openHero(c, 1);
    ASSERT_NE(pop, nullptr);
    deliver([&] { push(m_game, 40212, heroRecord(0, 7), gameHandle()); });
    EXPECT_EQ(tipsOn(home()), (std::vector<std::string>{"勇者ID <= 0"}));
    EXPECT_EQ(player::shownText(pop->ttfWarriorLv), "7");
}

TEST_F(HeroPopupTest, PiecesWithThePopUpClosedAreDropped) {
    ChartsLayer* c = withRows();
    ASSERT_NE(c, nullptr);
    deliver([&] { push(m_game, 40606, pieces({{1, 200001, 1, 0, 0}}), gameHandle()); });
    EXPECT_EQ(harness::allByType<PlayerWarriorInfoLayer>(m_city).size(), 0u);
    // Opened afterwards, the pop-up shows none of them.
    stepSeconds(0.2);
    harness::tap(harness::worldCenter(list(c)->getContainer()->childAt(1)));
    harness::step();
    auto* pop = dynamic_cast<PlayerWarriorInfoLayer*>(c->getChildByTag(kTagPlayerWarriorInfoLayer));
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->pieces().empty());
    for (int part = 1; part <= 6; ++part)
        EXPECT_FALSE(player::shown(pop->nodeWarriorInfo->getChildByTag(part)->childAt(1))) << "part " << part;
}

// The other player's hero arrives through the game's reader: a level of 0 is shown as 0 (only the
// own hero list turns 0 into 1).
TEST_F(HeroPopupTest, TheOtherPlayersLevelZeroHeroStaysAtZero) {
    ChartsLayer* c = withRows();
    ASSERT_NE(c, nullptr);
    PlayerWarriorInfoLayer* pop = openHero(c, 1);
    ASSERT_NE(pop, nullptr);
    deliver([&] { push(m_game, 40212, heroRecord(10002, 0), gameHandle()); });
    EXPECT_TRUE(player::shown(pop->ttfWarriorLv));
    EXPECT_EQ(player::shownText(pop->ttfWarriorLv), "0");
    EXPECT_EQ(player::shownText(pop->ttfWarriorName), "关羽");
    EXPECT_EQ(player::shownText(pop->ttfWarriorHP), "30/60");
    EXPECT_EQ(player::shownText(pop->ttfWarriorAttack), "50");
}

TEST_F(HeroPopupTest, BarsFollowTheirCaps) {
    struct Case {
        long long value, cap;
        float scale;
    };
    const Case cases[] = {{50, 50, 1.f}, {0, 50, 0.f}, {80, 50, 1.f}, {25, 50, 0.5f}, {10, 0, 0.f}, {10, -3, 0.f}};
    for (const Case& k : cases)
        EXPECT_EQ(PlayerWarriorInfoLayer::changeImageScale(k.value, k.cap), k.scale) << k.value << "/" << k.cap;
}

}  // namespace
}  // namespace logintest
