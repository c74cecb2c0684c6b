// The hero screen's practice and rebirth tabs against the scripted game server: the practice replies
// and the board by type and mode, practising, keeping and discarding, the mode chooser, and the
// rebirth figures, requests and badge purchase.
#include <cmath>
#include <limits>
#include <string>

#include "HeroHome.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/PracticeLayer.h"
#include "System/Warrior/PrctModeChoose.h"
#include "System/Warrior/RebirthLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

namespace economytest {
namespace {

using logintest::BodyBuilder;
using Bytes = std::vector<uint8_t>;

// Practice vectors travel as floats in wire order: hit points, hit, dodge, crit, attack, defense, spell,
// resistance.
BodyBuilder practiceVector(int32_t hero, const S_PracticeSlots& slots) {
    // The slots stay in the order the hero data uses, and kPracticeWireSlots names the slot that
    // goes out at each wire position. A test can therefore compare the stored hero data directly
    // with the array it passed in.
    BodyBuilder b;
    b.i32(hero);
    for (int wire = 0; wire < 8; ++wire)
        b.f32(static_cast<float>(slots[static_cast<size_t>(kPracticeWireSlots[static_cast<size_t>(wire)])]));
    return b;
}

// Fixture for both tabs. A test calls open() first, which fills m_screen, and then reaches the
// layer through practice() or rebirth(). The server's replies are played in with send(), and what
// the client sent is read back with requests().
class PracticeRebirth : public HeroHomeTest {
protected:
    // Calls LoginTest::SetUp directly and does the remaining steps itself, because the mode table
    // has to be written before the city is entered.
    void SetUp() override {
        LoginTest::SetUp();
        prepareHome();
        // Two modes with reach limits of 80 and 33 percent, which give 800 and 330 on a maximum of
        // 1000. Mode 2 needs VIP 3 or an opening cost of 100. The tests depend on these numbers,
        // and on there being no mode 9.
        temp().write("writable/heroprctmode_c.xml",
                     tableXml("heroprctmode",
                              {"<mode>1</mode><title>普通</title><costType>100001</costType><costValue>1000</costValue>"
                               "<limit>80</limit><openVIP>0</openVIP><openCost>0</openCost><des>d</des>",
                               "<mode>2</mode><title>高级</title><costType>100002</costType><costValue>10</costValue>"
                               "<limit>33</limit><openVIP>3</openVIP><openCost>100</openCost><des>d</des>"}));
        // Comes after the write and before enterCity, so that tables loaded earlier do not stand
        // in for the file just written.
        configregistry::destroyAll();
        Player::getInstance()->militaryRank = 1;
        enterCity({kHeroesFunction});
    }
    // The assertion boxes are counted before the base class takes the scene down; a test that
    // raised one fails even if its own checks passed.
    void TearDown() override {
        EXPECT_EQ(assertBoxes(), 0);
        HeroHomeTest::TearDown();
    }
    // The screen on the practice or rebirth tab the way a player comes to it: the server opens the
    // function (practice 21, rebirth 22), the fresh city's unlock notice points at its menu bar
    // button, and the hero entry pressed while that button pulses opens the screen on its tab.
    WarriorInfoLayer* open(int tab) {
        BodyBuilder heroes;
        // The 3 matches the three hero blocks that follow. Heroes 5 and 7 are the ones the tests
        // work on; 99 is left out so that replies for it can serve as the unknown hero case.
        heroes.i32(5).i32(3);
        for (int32_t id : {5, 7, 10001}) heroBlock(heroes, {id});
        send(40201, heroes);
        Player::getInstance()->appendOpenFunc(3);
        const int16_t function = tab == WarriorInfoLayer::kTabPractice ? 21 : 22;
        send(40006, BodyBuilder().i16(function));
        // The push puts up a fresh city, which shows the function's unlock notice.
        pumpUntil([] { return player::button("onGoTo") != nullptr; });
        followCity();
        // A fatal assertion inside a helper only leaves that helper, so it has to be looked for
        // here before the press goes ahead.
        if (HasFatalFailure() || !player::press("onGoTo")) return nullptr;
        stepSeconds(1.0);  // the notice's icon flies to the button
        m_screen = dynamic_cast<WarriorInfoLayer*>(openFromMenu("onWarrior", kTagWarriorInfoLayer));
        if (m_screen) {
            // An EXPECT because the ASSERT macros need a function returning void. Callers assert
            // on the returned pointer instead.
            EXPECT_EQ(m_screen->currTab, tab);
        }
        // Set after the screen is up, so each test starts on hero 5; the practice requests checked
        // below carry this id first.
        Player::getInstance()->currentHeroId = 5;
        return m_screen;
    }
    static constexpr int kHeroesFunction = 9;  // the menu bar's hero entry
    // Neither accessor checks m_screen, so open() must have returned a screen before they are
    // used. A missing layer comes back as null, which the tests assert on.
    PracticeLayer* practice() { return dynamic_cast<PracticeLayer*>(m_screen->getChildByTag(kTagPracticeLayer)); }
    RebirthLayer* rebirth() { return dynamic_cast<RebirthLayer*>(m_screen->getChildByTag(kTagRebirthLayer)); }
    Warrior* hero(int32_t id) { return Player::getInstance()->getAllWarrior().at(id); }
    // Child 0 of the board is its title, so the four rows are numbered 1 to 4.
    static engine::Node* row(PracticeLayer* t, int i) { return t->nodeBoard->childAt(static_cast<size_t>(i)); }

    // Not owned by the fixture; null until open() finds the screen.
    WarriorInfoLayer* m_screen = nullptr;
};

// 999 at 33 percent is 329.67 and must give 329, so the fraction is dropped. The extremes at 200
// percent overflow 32 bits both in the product and in the result, and must stop at the type's own
// limits.
TEST(PracticeLimit, TheReachableLimitIsComputedWideAndSaturates) {
    struct Case {
        int32_t maximum, percent, limit;
    } cases[] = {{1000, 80, 800},
                 {1000, 33, 330},
                 {999, 33, 329},
                 {std::numeric_limits<int32_t>::max(), 200, std::numeric_limits<int32_t>::max()},
                 {std::numeric_limits<int32_t>::min(), 200, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) EXPECT_EQ(PracticeLayer::reachableLimit(c.maximum, c.percent), c.limit) << c.maximum;
}

// The replies are sent in sequence and each step builds on the one before: maxima leave the type
// at 0, gains choose type 1 and show the board, and the practice result then swaps the buttons.
TEST_F(PracticeRebirth, PracticeRepliesFillTheHeroAndTheTab) {
    ASSERT_NE(open(WarriorInfoLayer::kTabPractice), nullptr);
    PracticeLayer* tab = practice();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->practiceMode, 1);
    EXPECT_FALSE(player::shown(tab->nodeBoard));
    // A leftover result planted by hand, so that the 0 read after the maxima reply proves it was
    // cleared.
    tab->pending[2] = 9;
    // Maxima: stored, the pending result cleared, no redraw.
    S_PracticeSlots maxima{1000, 1000, 2000, 3000, 4000, 500, 600, 700};
    send(40213, practiceVector(5, maxima));
    EXPECT_EQ(hero(5)->data.practiceMax, maxima);
    EXPECT_EQ(tab->pending[2], 0);
    EXPECT_EQ(tab->practiceType, 0);
    // Gains: stored; type 1 chosen since none was.
    S_PracticeSlots gains{10, 20, 30, 40, 50, 60, 70, 80};
    send(40214, practiceVector(5, gains));
    EXPECT_EQ(hero(5)->data.practice, gains);
    EXPECT_EQ(tab->practiceType, 1);
    EXPECT_TRUE(player::shown(tab->nodeBoard));
    // Row 1 of type 1 is attack, which is slot 1 of the gains, hence 20.
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kChange)), "+ 20");
    // A hero not held changes nothing.
    send(40214, practiceVector(99, S_PracticeSlots{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kChange)), "+ 20");

    // A practice result: pending copied, drawn, the hero screen's indicator hidden.
    m_screen->displayLoading(10, true, engine::Point());
    BodyBuilder roll;
    roll.i32(5).i32(1);
    // pending counts from 1 while this array counts from 0: the 7 in slot 1 arrives in pending[2],
    // and the -12 in slot 2 in pending[3].
    S_PracticeSlots rolled{0, 7, -12, 3, 0, 0, 0, 0};
    for (int wire = 0; wire < 8; ++wire)
        roll.f32(static_cast<float>(rolled[static_cast<size_t>(kPracticeWireSlots[static_cast<size_t>(wire)])]));
    send(40202, roll);
    EXPECT_FALSE(m_screen->isLoadingShown());
    EXPECT_EQ(tab->pending[2], 7);
    EXPECT_EQ(tab->pending[3], -12);
    // While a result waits, the keep and discard buttons take the place of the practise button.
    EXPECT_FALSE(player::shown(tab->nodePrctBtn));
    EXPECT_TRUE(player::shown(tab->nodeSaveBtn));
}

TEST_F(PracticeRebirth, TheBoardByTypeAndMode) {
    ASSERT_NE(open(WarriorInfoLayer::kTabPractice), nullptr);
    PracticeLayer* tab = practice();
    ASSERT_NE(tab, nullptr);
    // A reference into the held hero, so the values set here are what the tab reads when it is
    // next drawn.
    S_WarriorData& h = hero(5)->data;
    // Equal maxima, so the limit text checked below varies with the mode alone.
    h.practiceMax = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    h.practice = {1, 2, 3, 4, 5, 6, 7, 8};
    h.attack = 300;
    h.capAttack = 200;  // above its cap: a full bar
    h.defense = 50;
    h.capDefense = 200;
    h.capSpell = 0;  // no cap: an empty bar
    struct Case {
        int type;
        const char* title;
        std::vector<std::string> names;
    } cases[] = {{1, "战斗修行", {"攻击", "防御", "法术", "抗性"}}, {2, "技巧修行", {"生命", "命中", "闪避", "暴击"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        tab->setPracticeType(c.type);
        EXPECT_EQ(text(tab->nodeBoard->childAt(0)), c.title);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(text(row(tab, i + 1)->getChildByTag(PracticeLayer::kName)), c.names[static_cast<size_t>(i)]);
        // The two type buttons are tagged 1 and 2, so 3 - type is the other one. The chosen type's
        // button is disabled.
        EXPECT_FALSE(dynamic_cast<engine::Button*>(tab->getChildByTag(c.type))->isEnabled());
        EXPECT_TRUE(dynamic_cast<engine::Button*>(tab->getChildByTag(3 - c.type))->isEnabled());
    }
    // The loop ended on type 2; type 1 holds the attack, defense and spell rows prepared above.
    // Their bars are 300 of 200 held at 1, 50 of 200 for 0.25, and 0 for the missing cap, while
    // the value text still reads the full 300.
    tab->setPracticeType(1);
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kLimit)), "800");
    EXPECT_EQ(row(tab, 1)->getChildByTag(PracticeLayer::kBar)->getScaleX(), 1.f);
    EXPECT_EQ(row(tab, 2)->getChildByTag(PracticeLayer::kBar)->getScaleX(), 0.25f);
    EXPECT_EQ(row(tab, 3)->getChildByTag(PracticeLayer::kBar)->getScaleX(), 0.f);
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kValue)), "300");
    tab->setPracticeMode(2);
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kLimit)), "330");
    tab->setPracticeMode(9);  // no row: the raw maximum
    EXPECT_EQ(text(row(tab, 1)->getChildByTag(PracticeLayer::kLimit)), "1000");

    // Nothing pending: the gain so far in yellow; pending: red loss or green gain with the arrow.
    engine::Node* change = row(tab, 1)->getChildByTag(PracticeLayer::kChange);
    EXPECT_EQ(text(change), "+ 2");
    EXPECT_EQ(change->getColor(), (engine::Color3B{255, 255, 0}));
    EXPECT_FALSE(player::shown(row(tab, 1)->getChildByTag(PracticeLayer::kLoss)));
    // pending[2] belongs to row 1 and pending[3] to row 2. Setting them draws nothing by itself,
    // hence the displayPracticeInfo call.
    tab->pending[2] = -12;
    tab->pending[3] = 7;
    tab->displayPracticeInfo(false);
    EXPECT_EQ(text(change), "- 12");
    EXPECT_EQ(change->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_TRUE(player::shown(row(tab, 1)->getChildByTag(PracticeLayer::kLoss)));
    EXPECT_FALSE(player::shown(row(tab, 1)->getChildByTag(PracticeLayer::kGain)));
    engine::Node* up = row(tab, 2)->getChildByTag(PracticeLayer::kChange);
    EXPECT_EQ(text(up), "+ 7");
    EXPECT_EQ(up->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_TRUE(player::shown(row(tab, 2)->getChildByTag(PracticeLayer::kGain)));
    // A pending row whose own result is 0 reads "+ 0" in green.
    EXPECT_EQ(text(row(tab, 3)->getChildByTag(PracticeLayer::kChange)), "+ 0");
}

TEST_F(PracticeRebirth, PractiseKeepAndDiscard) {
    ASSERT_NE(open(WarriorInfoLayer::kTabPractice), nullptr);
    PracticeLayer* tab = practice();
    ASSERT_NE(tab, nullptr);
    tab->setPracticeType(2);
    ASSERT_TRUE(player::pressIn(tab, "onPractice"));
    EXPECT_TRUE(m_screen->isLoadingShown());
    auto practised = requests(20202);
    ASSERT_EQ(practised.size(), 1u);
    // Hero 5, type 2, mode 1.
    EXPECT_EQ(practised[0], ints({5, 2, 1}));
    // No reply is sent in this test, so the indicator is taken down by hand before the next
    // presses.
    m_screen->hideLoading(0);

    tab->pending[1] = 4;
    tab->displayPracticeInfo(false);
    ASSERT_TRUE(player::pressIn(tab, "onPrctSave"));
    // Keeping clears the waiting result at once but leaves the buttons as they are, whereas
    // discarding, further down, also brings the practise button back immediately.
    EXPECT_EQ(tab->pending[1], 0);
    EXPECT_TRUE(player::shown(tab->nodeSaveBtn)) << "until the next reply";
    auto kept = requests(20214);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], ints({5, 2}));
    // Keeping has emptied the result, so a new one is planted for the discard.
    tab->pending[1] = 4;
    tab->displayPracticeInfo(false);
    ASSERT_TRUE(player::pressIn(tab, "onPrctCancel"));
    EXPECT_TRUE(player::shown(tab->nodePrctBtn)) << "at once";
    EXPECT_FALSE(player::shown(tab->nodeSaveBtn));
    auto discarded = requests(20219);
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(discarded[0], ints({5, 2}));
    // The keep and discard requests above use 20214 and 20219; another code makes the call return
    // 0.
    EXPECT_EQ(AppConnect::server()->sendPracticeReplace(20213, 5, 2), 0);
}

TEST_F(PracticeRebirth, TheModeChooser) {
    // The chooser is built with the tab, for the VIP level the player has then.
    Player::getInstance()->vip[0] = 1;
    ASSERT_NE(open(WarriorInfoLayer::kTabPractice), nullptr);
    PracticeLayer* tab = practice();
    ASSERT_NE(tab, nullptr);
    PrctModeChoose* chooser = tab->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->cellOf(2)->getPosition(), engine::Point(250, 0));
    EXPECT_EQ(text(chooser->cellOf(2)->getChildByTag(PrctModeChoose::kLimitText)), "33%");

    ASSERT_TRUE(player::pressIn(tab, "onCostMode"));
    EXPECT_TRUE(player::shown(chooser));
    // VIP 1: mode 2 (VIP 3) is locked.
    engine::Node* lock = chooser->cellOf(2)->getChildByTag(PrctModeChoose::kLock);
    EXPECT_TRUE(player::shown(lock));
    EXPECT_EQ(dynamic_cast<engine::Button*>(lock)->titleForState(engine::kControlStateNormal), "花费100金币开启");
    EXPECT_FALSE(player::shown(chooser->cellOf(1)->getChildByTag(PrctModeChoose::kLock)));
    // The screen underneath stops taking touches while the chooser is up, and confirming must give
    // them back.
    EXPECT_FALSE(m_screen->isAcceptTouch());
    EXPECT_TRUE(player::shown(chooser->cellOf(1)->getChildByTag(PrctModeChoose::kCheck)));
    ASSERT_TRUE(player::pressIn(chooser, "onOpen"));
    chooser->setSelectMode(2);
    EXPECT_FALSE(player::shown(chooser->cellOf(1)->getChildByTag(PrctModeChoose::kCheck)));
    ASSERT_TRUE(player::pressIn(chooser, "onConfirm"));
    EXPECT_FALSE(player::shown(chooser));
    EXPECT_TRUE(m_screen->isAcceptTouch());
    EXPECT_EQ(tab->practiceMode, 2);
    // The cost sits in the second child of the practise node: its child 2 is the amount, here mode
    // 2's costValue of 10, and child 3 is drawn at a scale of 0.6.
    engine::Node* cost = tab->nodePrctBtn->childAt(1);
    EXPECT_EQ(text(cost->childAt(2)), "10");
    EXPECT_EQ(cost->childAt(3)->getScale(), 0.6f);
}

TEST_F(PracticeRebirth, RebirthFiguresRequestsAndBadges) {
    ASSERT_NE(open(WarriorInfoLayer::kTabRebirth), nullptr);
    RebirthLayer* tab = rebirth();
    ASSERT_NE(tab, nullptr);
    // Read before a reply changes the bar, because later widths are checked as fractions of this
    // scale.
    const float full = tab->fullRateScale;
    S_WarriorData& h = hero(7)->data;
    h.maxHealth = 1000;
    h.capAttack = 100;
    h.capDefense = 0;  // no cap: an empty bar
    // Starts on hero 5, so that the move to hero 7 in both the tab and the player comes from the
    // reply.
    tab->displayInfo(5);
    // Field order: hero, rebirth level, then the level, badges and prestige needed, the rate in
    // percent, eight gains, and the badges and prestige given back.
    auto reply = [](int32_t heroId, float rate, std::initializer_list<float> gains) {
        BodyBuilder b;
        b.i32(heroId).i32(2).i32(40).i32(30).i32(500).f32(rate);
        for (float g : gains) b.f32(g);
        b.i32(6).i32(250);
        return b;
    };
    send(40215, reply(7, 37.5f, {500, 300, 20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tab->heroId, 7);
    EXPECT_EQ(Player::getInstance()->currentHeroId, 7);
    EXPECT_EQ(text(tab->ttfRebirthLV), "2");
    EXPECT_EQ(text(tab->ttfUpLevel), "40");
    EXPECT_EQ(text(tab->ttfUpBadge), "30");
    EXPECT_EQ(text(tab->ttfUpPrestige), "500");
    EXPECT_EQ(text(tab->ttfUpRate), "37.50%");
    EXPECT_FLOAT_EQ(tab->sprUpRate->getScaleX(), full * 0.375f);
    EXPECT_EQ(text(tab->ttfBackBadge), "6");
    EXPECT_EQ(text(tab->ttfBackPrestige), "250");
    // Each bar is the gain over the hero's cap: 500 of 1000 is 0.5, 300 of 100 stops at 1, and 20
    // with no cap is 0. The text tagged 12 still shows the full 300.
    EXPECT_FLOAT_EQ(tab->nodeInfo->getChildByTag(1)->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(tab->nodeInfo->getChildByTag(2)->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(tab->nodeInfo->getChildByTag(3)->getScaleX(), 0.f);
    EXPECT_EQ(text(tab->nodeInfo->getChildByTag(12)), "300");
    // A rate above 100 must not stretch the bar past its full scale, and a NaN rate, which fails
    // ordinary range comparisons, must leave it empty.
    send(40215, reply(7, 120.f, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(tab->sprUpRate->getScaleX(), full);
    EXPECT_FLOAT_EQ(tab->nodeInfo->getChildByTag(1)->getScaleX(), 0.f);
    send(40215, reply(7, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(tab->sprUpRate->getScaleX(), 0.f);
    // A hero not held: ignored.
    send(40215, reply(99, 50.f, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tab->heroId, 7);

    ASSERT_TRUE(player::pressIn(tab, "onUpgrade"));
    ASSERT_TRUE(player::pressIn(tab, "onUpgradeAuto"));
    // Demotion only opens a confirmation, which blocks the screen's touches until it is answered;
    // its request is checked after the confirm press.
    ASSERT_TRUE(player::pressIn(tab, "onDemotion"));
    EXPECT_TRUE(player::shown(tab->layerDemotionTip));
    EXPECT_FALSE(m_screen->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(tab, "onDemotionConfirm"));
    EXPECT_FALSE(player::shown(tab->layerDemotionTip));
    EXPECT_TRUE(m_screen->isAcceptTouch());
    EXPECT_FALSE(m_screen->isLoadingShown());
    // The three requests carry just the hero the last accepted reply selected, 7.
    EXPECT_EQ(requests(20216), (std::vector<Bytes>{ints({7})}));
    EXPECT_EQ(requests(20217), (std::vector<Bytes>{ints({7})}));
    EXPECT_EQ(requests(20218), (std::vector<Bytes>{ints({7})}));

    // Badges: the typed count must be a plain positive number.
    engine::Node* buy = harness::findNode(tab, [](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->titleForState(engine::kControlStateNormal) == "+";
    });
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(player::pressIn(tab, "onAdd"));
    EXPECT_TRUE(player::shown(tab->layerBuyTip));
    ASSERT_NE(tab->countBox(), nullptr);
    EXPECT_TRUE(player::shown(tab->countBox()));
    for (const char* typed : {"", "0", "012", "1a", "-1"}) {
        SCOPED_TRACE(typed);
        // Earlier tips are removed so that the single tip counted below belongs to this input.
        clearTips(tab);
        tab->countBox()->setText(typed);
        ASSERT_TRUE(player::pressIn(tab, "onAddConfirm"));
        ASSERT_EQ(tipsUnder(tab).size(), 1u);
        EXPECT_EQ(tipsUnder(tab)[0].text, "请输入正确数量!");
        EXPECT_TRUE(player::shown(tab->layerBuyTip));
    }
    // None of the five refused inputs may have sent a purchase.
    EXPECT_TRUE(requests(22502).empty());
    tab->countBox()->setText("12");
    ASSERT_TRUE(player::pressIn(tab, "onAddConfirm"));
    EXPECT_FALSE(player::shown(tab->layerBuyTip));
    EXPECT_TRUE(m_screen->isAcceptTouch());
    // The second field is the tag of the "+" button, and the last is the typed count as a number.
    EXPECT_EQ(requests(22502), (std::vector<Bytes>{ints({3, buy->getTag(), 1, 12})}));
}

}  // namespace
}  // namespace economytest
