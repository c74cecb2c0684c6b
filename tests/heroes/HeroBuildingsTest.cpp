// The college, the forge, the training ground and its mode chooser against the scripted game server:
// the panels as the building replies open them, the requests their buttons send, the replies' texts
// and the pacing of the invention light, batch learning and the training countdowns.
#include <climits>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/RewardTables.h"
#include "HeroHome.h"
#include "support/PlayerView.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Hometown/TrainingSelectLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace economytest {
namespace {

using logintest::BodyBuilder;
using logintest::SenderCase;
using Bytes = std::vector<uint8_t>;

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kBlue{0, 0, 255};

class HeroBuildings : public HeroHomeTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        prepareHome();
        writeOwnTables();
        Player* p = Player::getInstance();
        p->level = 1;
        p->silver = 5000;
        p->gold = 300;
        p->vip[0] = 0;
        answerBuildingChecks();
        enterCity();
    }
    void writeOwnTables() {
        auto el = [](const char* n, long v) { return "<" + std::string(n) + ">" + std::to_string(v) + "</" + n + ">"; };
        std::vector<std::string> rows;
        for (int l = 1; l <= 3; ++l)
            rows.push_back(el("level", l) + el("output", 1) + el("time", 60) + el("silver", 100) + el("useReiki", 10) +
                           el("heroTrainPrestige", 5 * l) + el("heroTrainPrestige2", l == 1 ? 200 : 100) +
                           el("skillLevelUpSilverNeed", 1) + el("inventionSilverNeed", 1001));
        temp().write("writable/maincity_c.xml", tableXml("maincity", rows));
        rows.clear();
        for (int l = 1; l <= 3; ++l)
            rows.push_back(el("skillId", 1001) + el("level", l) + "<des>d</des><name>横扫</name>" + el("career", 1) +
                           el("skillBook", 1) + el("anger", 100) + "<icon>skill_1001.png</icon>" + el("scope", 2) +
                           "<plist>skill_icon</plist>");
        temp().write("writable/skill_c.xml", tableXml("skill", rows));
        rows.clear();
        // Rates in tenths of a per cent; level 2's is 0: shown as 100 %.
        rows.push_back(el("level", 1) + el("silverNeed", 100) + el("skillBookNeed", 1) + el("successRate", 500));
        rows.push_back(el("level", 2) + el("silverNeed", 200) + el("skillBookNeed", 2) + el("successRate", 0));
        rows.push_back(el("level", 3) + el("silverNeed", 400) + el("skillBookNeed", 3) + el("successRate", 250));
        temp().write("writable/skilllevelupinfo_c.xml", tableXml("skilllevelupinfo", rows));
    }
    // A hero of the player: id, level, skill 1001 at the given level.
    static Warrior* addHero(int32_t id, int32_t skillLevel, float power = 0) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = id;
        w->data.name = "英雄" + std::to_string(id);
        w->data.level = 1;
        w->data.skillId = 1001;
        w->data.skillLevel = skillLevel;
        w->data.power = power;
        Warrior* raw = w.get();
        Player* p = Player::getInstance();
        p->insertWarrior(std::move(w));
        p->heroCount = p->getWarriorMapSize();
        return raw;
    }
    // Opened by touching its site; the building check's reply opens it.
    CollegeLayer* openCollege() { return dynamic_cast<CollegeLayer*>(openSite(kCollegeSite, kTagCollegeLayer)); }
    // The same with the flag another screen sets to send the player to the learning tab.
    CollegeLayer* openLearning() {
        Player::getInstance()->jumpFlag = 1;
        return openCollege();
    }
    ForgeLayer* openForge() { return dynamic_cast<ForgeLayer*>(openSite(kForgeSite, kTagForgeLayer)); }
    static constexpr int kForgeSite = 117, kCollegeSite = 109, kTrainingSite = 119;
    static std::string text(engine::Node* n) { return player::shownText(n); }
    // The confirm dialog a press opened over the panel, shown with its kind and text at its depth;
    // null (a failure) when there is none.
    static TipsSmall* shownDialog(engine::Node* panel, int z, int kind, const std::string& body) {
        auto* dialog = dynamic_cast<TipsSmall*>(panel->getChildByTag(1051));
        if (!dialog) {
            ADD_FAILURE() << "no confirm dialog over the panel";
            return nullptr;
        }
        EXPECT_TRUE(player::shown(dialog));
        EXPECT_EQ(dialog->getZOrder(), z);
        EXPECT_EQ(dialog->tipType, kind);
        EXPECT_EQ(dialog->bodyText(), body);
        return dialog;
    }
    static bool tipIs(const Tip& t, const std::string& s, const engine::Color3B& c, float size) {
        return t.text == s && t.color == c && t.size == size;
    }
    // The tip that asks for a VIP level.
    static std::string vipNeeded(int level) { return "需要" + std::to_string(level) + "级VIP才能使用该功能！"; }
    // A tip of that text, colour and size flies under the node (the whole screen when none is given).
    bool anyTip(const std::string& s, const engine::Color3B& c, float size, engine::Node* under = nullptr) {
        for (const Tip& t : tipsUnder(under ? under : m_layer))
            if (tipIs(t, s, c, size)) return true;
        return false;
    }
};

// ---- senders

TEST_F(HeroBuildings, SendersWriteTheirBodies) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"learn, choice true", 21208, [s] { return s->sendLearnSkills(10002, true); }, ints({10002})},
        {"learn, choice false", 21202, [s] { return s->sendLearnSkills(10003, false); }, ints({10003})},
        {"book count", 21203, [s] { return s->sendLearnSkillsCount(2); }, ints({2})},
        {"invent", 21201, [s] { return s->sendInventSkills(3); }, ints({3})},
        {"invention figures", 21204, [s] { return s->sendInventSkillsInfo(1); }, ints({1})},
        {"store size", 21205, [s] { return s->sendPreDebrisSize(); }, {}},
        {"delete card", 21207, [s] { return s->sendDeleteDebris(2, 3); }, ints({2, 3})},
        {"forge rate", 20703, [s] { return s->sendStrengthenRate(); }, {}},
        {"training", 20209, [s] { return s->sendTaniningWarrior(1, 10002); }, ints({1, 10002})},
        {"open mode", 20210, [s] { return s->sendBBuySeat(4); }, ints({4})},
    });
}

// ---- college

TEST_F(HeroBuildings, CollegeOpensOnTheBuildingTabAndUpgrades) {
    CollegeLayer* college = openCollege();
    ASSERT_NE(college, nullptr);
    EXPECT_EQ(college->getZOrder(), 10);
    EXPECT_EQ(college->currentTab, 1);
    EXPECT_EQ(text(college->ttfCurrLevel), "2");
    EXPECT_EQ(text(college->ttfUpTime), "升级所需时间: " + ctimeString(90, true));
    ASSERT_TRUE(player::pressIn(college, "onUpgrade"));
    EXPECT_EQ(requests(20107), (std::vector<Bytes>{ints({5, 19, 10})}));
}

TEST_F(HeroBuildings, CollegeOpensOnLearningWhenAsked) {
    addHero(10001, 1);
    addHero(10002, 1);
    CollegeLayer* college = openLearning();
    ASSERT_NE(college, nullptr);
    EXPECT_EQ(Player::getInstance()->jumpFlag, 0);
    EXPECT_EQ(college->currentTab, 2);
    EXPECT_EQ(college->selectedRow, 0);
    auto* view = dynamic_cast<engine::ScrollView*>(college->svWarriorList);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainer()->getChildByTag(1)->getPosition().x, 100.f);
    // The hero's skill-book kind (its career) is what the count request carries.
    EXPECT_EQ(requests(21203), (std::vector<Bytes>{ints({1})}));
    // Level 1 -> 2: rate 0 reads as 100 %, the bar full.
    EXPECT_EQ(text(college->ttfSkillRate), "100%");
    EXPECT_FLOAT_EQ(college->sprSkillRate->getScaleX(), 1.0f);
    EXPECT_EQ(text(college->ttfSkillCost), "200");
    // No row above the last level.
    college->loadLearnSkills(1001, 3);
    EXPECT_EQ(text(college->ttfSkillCost), "0");
    EXPECT_EQ(text(college->ttfSkillRate), "100%");
    EXPECT_EQ(text(college->ttfBookNum), "0");
    EXPECT_FLOAT_EQ(college->sprSkillRate->getScaleX(), 1.0f);
    college->loadLearnSkills(1001, 2);
    EXPECT_EQ(text(college->ttfSkillRate), "25%");
    EXPECT_FLOAT_EQ(college->sprSkillRate->getScaleX(), 0.25f);
}

TEST_F(HeroBuildings, LearningRepliesShowTheirResult) {
    Warrior* hero = addHero(10001, 3);
    CollegeLayer* college = openLearning();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onBeginLearn"));
    EXPECT_EQ(requests(21208), (std::vector<Bytes>{ints({10001})}));
    struct Case {
        uint16_t id;
        std::vector<int32_t> body;
        std::string tip;
        engine::Color3B colour;
        int32_t level;
    };
    const Case cases[] = {
        {41209, {9, 3, 3}, "升级失败！技能等级不变", kRed, 3},
        {41209, {9, 3, 2}, "升级失败！技能等级降低至2级", kRed, 2},
        {41209, {9, 2, 3}, "升级成功！技能等级提升至3级", kGreen, 3},
        {41202, {9, 2}, "升级成功！技能等级提升至2级", kGreen, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        clearTips(m_layer);
        BodyBuilder b;
        for (int32_t v : c.body) b.i32(v);
        send(c.id, b);
        EXPECT_EQ(CollegeInfo::getInstance()->newSkillLevel, c.level);
        EXPECT_EQ(hero->data.skillLevel, c.level);
        EXPECT_TRUE(anyTip(c.tip, c.colour, 18));
        EXPECT_EQ(text(college->ttfWSkillLevel), std::to_string(c.level));
    }
}

TEST_F(HeroBuildings, LearningReplyWithoutASelectedHeroChangesNothing) {
    CollegeLayer* college = openCollege();
    ASSERT_NE(college, nullptr);
    const std::string level = text(college->ttfWSkillLevel);
    send(41209, BodyBuilder().i32(1).i32(1).i32(2));
    EXPECT_EQ(CollegeInfo::getInstance()->newSkillLevel, 2);  // the model still takes it
    EXPECT_EQ(text(college->ttfWSkillLevel), level);
    EXPECT_TRUE(tipsUnder(m_layer).empty());
}

TEST_F(HeroBuildings, BatchLearningAtTheLastLevelOnlyFliesATip) {
    addHero(10001, 3);
    CollegeLayer* college = openLearning();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onLearnAuto"));
    EXPECT_TRUE(anyTip("技能已经是最高级", kRed, 12));
    EXPECT_FALSE(player::shown(college->nodeChooseLevel));
}

TEST_F(HeroBuildings, BatchLearningRetriesEveryThreeSecondsUntilTheTarget) {
    Warrior* hero = addHero(10001, 1);
    CollegeLayer* college = openLearning();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onLearnAuto"));
    // Rows for levels 3 and 2, 46 apart, the highest first and preselected.
    auto* levels = dynamic_cast<engine::ScrollView*>(college->svLevelList);
    ASSERT_NE(levels, nullptr);
    engine::Node* rows = levels->getContainer();
    ASSERT_EQ(rows->getChildren().size(), 2u);
    EXPECT_EQ(rows->getChildByTag(3)->getPosition().y, 0.f);
    EXPECT_EQ(rows->getChildByTag(2)->getPosition().y, 46.f);
    EXPECT_EQ(college->targetLevel, 3);
    EXPECT_TRUE(player::shown(college->nodeChooseLevel));
    // A row's button picks its level and moves the mark.
    engine::Node* button2 = rows->getChildByTag(2)->childAt(0)->childAt(0);
    ASSERT_TRUE(player::tap(button2));
    EXPECT_EQ(college->targetLevel, 2);
    EXPECT_TRUE(player::shown(rows->getChildByTag(2)->childAt(0)->childAt(1)));
    EXPECT_FALSE(player::shown(rows->getChildByTag(3)->childAt(0)->childAt(1)));
    ASSERT_TRUE(player::tap(rows->getChildByTag(3)->childAt(0)->childAt(0)));
    EXPECT_EQ(college->targetLevel, 3);

    // Touched with no frames after: the first try is timed from the press.
    ASSERT_TRUE(player::touch(player::button("onStartUpgrade")));
    stepSeconds(2.9);
    EXPECT_TRUE(requests(21208).empty());
    stepSeconds(0.2);
    EXPECT_EQ(requests(21208).size(), 1u);
    // A failure writes the first log line at the top and tries again 3 s later.
    send(41209, BodyBuilder().i32(0).i32(1).i32(1));
    auto* log = dynamic_cast<engine::ScrollView*>(college->svDisplay);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->getContainer()->getChildren().size(), 1u);
    engine::Node* line = log->getContainer()->getChildren()[0];
    EXPECT_EQ(text(line), "第1次: 升级失败！技能等级不变");
    EXPECT_EQ(line->getPosition().y, log->getViewSize().height - 32);
    EXPECT_EQ(line->getColor(), kRed);
    stepSeconds(3.1);
    EXPECT_EQ(requests(21208).size(), 2u);
    // A rise to 2 is not yet the target; the rise to 3 ends it with a tip and no further line.
    send(41209, BodyBuilder().i32(0).i32(1).i32(2));
    EXPECT_EQ(log->getContainer()->getChildren().size(), 2u);
    send(41209, BodyBuilder().i32(0).i32(2).i32(3));
    EXPECT_EQ(log->getContainer()->getChildren().size(), 2u);
    EXPECT_EQ(college->targetLevel, 0);
    EXPECT_TRUE(anyTip("升级成功！技能等级提升至3级", kGreen, 18));
    EXPECT_EQ(hero->data.skillLevel, 3);
    stepSeconds(3.5);
    EXPECT_EQ(requests(21208).size(), 2u);  // the reply that reached the target stopped the pending try
}

TEST_F(HeroBuildings, AnOverflowingLogKeepsTheNewestLineAtTheBottom) {
    addHero(10001, 1);
    CollegeLayer* college = openLearning();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onLearnAuto"));
    ASSERT_TRUE(player::pressIn(college, "onStartUpgrade"));
    auto* log = dynamic_cast<engine::ScrollView*>(college->svDisplay);
    const int fit = static_cast<int>(log->getViewSize().height / 32);  // 8 lines in 256
    for (int i = 0; i < fit + 2; ++i) send(41209, BodyBuilder().i32(0).i32(1).i32(1));
    const auto& lines = log->getContainer()->getChildren();
    ASSERT_EQ(static_cast<int>(lines.size()), fit + 2);
    EXPECT_EQ(lines.back()->getPosition().y, 0.f);
    EXPECT_EQ(text(lines.back()), "第" + std::to_string(fit + 2) + "次: 升级失败！技能等级不变");
    EXPECT_EQ(lines[lines.size() - 2]->getPosition().y, 32.f);
    EXPECT_EQ(lines[0]->getPosition().y, 32.f * static_cast<float>(fit + 1));
    // Stopping sends nothing more.
    ASSERT_TRUE(player::pressIn(college, "onStopUpgrade"));
    const size_t before = requests(21208).size();
    stepSeconds(4);
    EXPECT_EQ(requests(21208).size(), before);
}

// ---- invention

class Invention : public HeroBuildings {
protected:
    CollegeLayer* openInvention() {
        CollegeLayer* college = openCollege();
        if (!college) return nullptr;
        if (!player::pressIn(college, "onInventSkills")) return nullptr;
        send(41204, BodyBuilder().i32(40).i32(5).i32(4).i32(1).i32(2));
        send(41205, BodyBuilder().i32(120).i32(7).i32(50));
        return college;
    }
    // Runs the roulette to its end; returns the tick on which it stopped and the ticks the light moved.
    static int runRoulette(CollegeLayer* college, std::vector<int>& moves) {
        int lit = college->lightIndex;
        for (int tick = 1; tick <= 60; ++tick) {
            harness::step();
            if (college->lightIndex != lit || (!college->isScheduled(&CollegeLayer::runAnimationFun) && college->lightIndex == 0)) {
                if (college->lightIndex != lit) moves.push_back(tick);
                lit = college->lightIndex;
            }
            if (!college->isScheduled(&CollegeLayer::runAnimationFun)) return tick;
        }
        return -1;
    }
};

TEST_F(Invention, OpeningShowsTheFiguresAndTheCoolDownOnce) {
    CollegeLayer* college = openInvention();
    ASSERT_NE(college, nullptr);
    EXPECT_EQ(college->currentTab, 3);
    EXPECT_EQ(requests(21204), (std::vector<Bytes>{ints({1})}));
    EXPECT_EQ(requests(21205).size(), 1u);
    EXPECT_EQ(text(college->ttfPart1Count), "4 / 5");
    EXPECT_EQ(text(college->ttfPart3Count), "2 / 5");
    EXPECT_EQ(text(college->ttfSuccessRate), "40%");
    EXPECT_EQ(text(college->ttfInventCost), "1001");
    // The layout keeps the refund slot's figure hidden: it is what the refund tip reads.
    EXPECT_EQ(harness::textOf(college->nodeInventSkills->getChildByTag(104)->childAt(3)), "500");
    EXPECT_EQ(text(college->ttfDebrisCount), "7 / 50");
    EXPECT_EQ(college->cdShownFor, 1);
    EXPECT_EQ(text(college->ttfCDTime), ctimeString(120, true));
    // A later store reply does not show the cool-down again.
    send(41205, BodyBuilder().i32(600).i32(7).i32(50));
    EXPECT_EQ(text(college->ttfCDTime), ctimeString(120, true));
}

TEST_F(Invention, TheLightStepsSlowlyThenEveryTickAndStopsOnTheResult) {
    struct Case {
        int32_t kind;
        int slot;
    };
    for (const Case c : {Case{1, 101}, Case{2, 102}, Case{3, 103}, Case{0, 104}, Case{7, 104}, Case{-1, 104}}) {
        SCOPED_TRACE(c.kind);
        CollegeLayer* college = openInvention();
        ASSERT_NE(college, nullptr);
        ASSERT_TRUE(player::pressIn(college, "onBeginInvent"));
        EXPECT_FALSE(college->btnInvent->isEnabled());
        EXPECT_EQ(requests(21201).back(), ints({1}));
        // The reply's figures, then the roulette counted from the frame it starts on.
        CollegeInfo* m = CollegeInfo::getInstance();
        m->inventSuccess = c.kind > 0 ? 1 : 0;
        m->resultKind = c.kind;
        m->amount = 2;
        m->combined = 0;
        college->updateInventData();
        std::vector<int> moves;
        const int r = c.slot - 100;
        EXPECT_EQ(runRoulette(college, moves), 29 + r);
        ASSERT_GE(moves.size(), 5u);
        EXPECT_EQ((std::vector<int>{moves[0], moves[1], moves[2], moves[3], moves[4]}), (std::vector<int>{5, 9, 12, 14, 15}));
        for (size_t i = 4; i < moves.size(); ++i) EXPECT_EQ(moves[i], 11 + static_cast<int>(i));
        // The last step lit the result slot.
        EXPECT_TRUE(player::shown(college->nodeInventSkills->getChildByTag(c.slot)->childAt(2)));
        EXPECT_TRUE(college->btnInvent->isEnabled());
        EXPECT_EQ(college->delayMs, CollegeLayer::kRouletteRest);
        ASSERT_TRUE(player::pressIn(college, "onClose"));
        ASSERT_EQ(m_layer->getChildByTag(kTagCollegeLayer), nullptr);
    }
}

TEST_F(Invention, TheEndFliesTheGainOrTheRefund) {
    CollegeLayer* college = openInvention();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onBeginInvent"));
    send(41201, BodyBuilder().i32(1).i32(35).i32(2).i32(3).i32(1).i32(0).i32(60).i32(0));
    std::vector<int> moves;
    runRoulette(college, moves);
    EXPECT_TRUE(anyTip("获得 战士技能残卷卡B x3", kGreen, 18));
    EXPECT_EQ(text(college->ttfPart2Count), "4 / 5");
    EXPECT_EQ(CollegeInfo::getInstance()->held, 10);
    // A completed book: counts and cards held drop by the book's needs, the figures are asked again.
    clearTips(m_layer);
    ASSERT_TRUE(player::pressIn(college, "onBeginInvent"));
    send(41201, BodyBuilder().i32(1).i32(35).i32(1).i32(1).i32(1).i32(1).i32(60).i32(0));
    runRoulette(college, moves);
    EXPECT_TRUE(anyTip("获得 战士技能残卷卡A x1", kGreen, 18));
    EXPECT_TRUE(anyTip("战士 残卷足够，自动合成技能书，战士 技能书+1", kGreen, 18));
    CollegeInfo* m = CollegeInfo::getInstance();
    EXPECT_EQ(m->countA, 0);
    EXPECT_EQ(m->countB, -1);
    EXPECT_EQ(m->held, 10 + 1 - 15);
    EXPECT_EQ(requests(21204).size(), 2u);
    // Nothing collected: the refund read from slot 104.
    clearTips(m_layer);
    ASSERT_TRUE(player::pressIn(college, "onBeginInvent"));
    send(41201, BodyBuilder().i32(0).i32(35).i32(0).i32(0).i32(1).i32(0).i32(60).i32(0));
    runRoulette(college, moves);
    EXPECT_TRUE(anyTip("没有收集残卷, 返还银币500", kGreen, 18));
}

// The bought capacity comes from the server and may be any int: the tip's price is worked out in 64
// bits (it used to overflow).
TEST_F(Invention, APurchasedCapacityAtTheLimitsOfAnIntTellsItsPrice) {
    CollegeLayer* college = openInvention();
    ASSERT_NE(college, nullptr);
    send(41206, BodyBuilder().i32(INT32_MAX));
    EXPECT_TRUE(anyTip("金币 -10737417985, 容量 +1", kGreen, 18));
    send(41206, BodyBuilder().i32(INT32_MIN));
    EXPECT_TRUE(anyTip("金币 --10737418490, 容量 +1", kGreen, 18));
}

TEST_F(Invention, TheCapacitysPriceAtTheLimitsOfAnIntStopsAtTheLimit) {
    CollegeLayer* college = openInvention();
    ASSERT_NE(college, nullptr);
    for (const auto& [capacity, body] : std::vector<std::pair<int32_t, std::string>>{
             {INT32_MAX, "是否花费2147483647金币购买残卷容量?"}, {INT32_MIN, "是否花费-2147483648金币购买残卷容量?"}}) {
        send(41206, BodyBuilder().i32(capacity));
        ASSERT_TRUE(player::press("onDebris"));
        SCOPED_TRACE(capacity);
        ASSERT_NE(shownDialog(college, 11, kTipSmallBuyDebrisSize, body), nullptr);
        ASSERT_TRUE(player::press("onCancel"));
    }
}

TEST_F(Invention, StorePurchaseAndDelete) {
    CollegeLayer* college = openInvention();
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onDebris"));
    ASSERT_NE(shownDialog(college, 11, kTipSmallBuyDebrisSize, "是否花费5金币购买残卷容量?"), nullptr);
    EXPECT_EQ(text(college->nodeRes->childAt(1)), "300");  // the gold while it is open
    ASSERT_TRUE(player::press("onCancel"));
    send(41206, BodyBuilder().i32(51));
    EXPECT_TRUE(anyTip("金币 -5, 容量 +1", kGreen, 18));
    EXPECT_EQ(text(college->ttfDebrisCount), "7 / 51");
    // Delete the selected card B.
    ASSERT_TRUE(player::tap(college->nodeInventSkills->getChildByTag(102)->childAt(0)));
    ASSERT_TRUE(player::pressIn(college, "onDelete"));
    ASSERT_TRUE(player::tap(college->nodeInventSkills->getChildByTag(104)->childAt(0)));
    ASSERT_TRUE(player::pressIn(college, "onDelete"));
    EXPECT_EQ(requests(21207), (std::vector<Bytes>{ints({1, 2}), ints({1, 0})}));
    college->btnInvent->setEnabled(false);
    send(41207, BodyBuilder().i32(0).i32(2).i32(0));
    EXPECT_EQ(CollegeInfo::getInstance()->held, 6);
    EXPECT_EQ(text(college->ttfPart2Count), "0 / 5");
    EXPECT_TRUE(college->btnInvent->isEnabled());
}

TEST_F(Invention, CardsWonElsewhereFlyTheirTips) {
    send(41208, BodyBuilder().i32(2).i32(1).i32(3).i32(0));
    EXPECT_TRUE(anyTip("获得 射手技能残卷卡A x3", kGreen, 18, m_layer));
    clearTips(m_layer);
    // Kind 4 with the flag: only the combine tip.
    send(41208, BodyBuilder().i32(2).i32(4).i32(3).i32(1));
    const std::vector<Tip> tips = tipsUnder(m_layer);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_TRUE(tipIs(tips[0], "射手 残卷足够，自动合成技能书，射手 技能书+1", kGreen, 20));
}

// ---- forge

class Forge : public HeroBuildings {
protected:
    static Equipment* wear(Warrior* w, int part, int itemId, int level, int strengthen) {
        auto e = std::make_unique<Equipment>();
        e->itemId = itemId;
        e->part = part;
        e->level = level;
        e->strengthenLevel = strengthen;
        e->name = "剑" + std::to_string(itemId);
        e->mainKind = 2;
        e->color = 3;
        Equipment* raw = e.get();
        w->insertEquipment(std::move(e));
        return raw;
    }
};

TEST_F(Forge, StrengthenTabOpensOnTheFirstHeroAndItsBestItem) {
    Warrior* hero = addHero(10001, 1, 100.f);
    addHero(10002, 1);
    // Item ids with rows in the shipped item table.
    wear(hero, 2, 200001, 5, 0);
    wear(hero, 4, 200002, 9, 0);
    wear(hero, 5, 200001, 9, 0);
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    EXPECT_EQ(forge->currentTab, 1);
    forge->selectedRow = 1;
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    EXPECT_EQ(requests(20703).size(), 1u);
    EXPECT_EQ(Player::getInstance()->queueSelector, 4);
    EXPECT_EQ(forge->currentTab, 2);
    EXPECT_EQ(forge->selectedRow, 0);
    EXPECT_EQ(forge->selectedPart, 4);  // the first of the highest level, by part
    EXPECT_EQ(hero->selectedPart, 4);
    // The remembered part wins next time.
    hero->selectedPart = 2;
    ASSERT_TRUE(player::pressIn(forge, "onState"));  // the shown tab's button takes no press
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    EXPECT_EQ(forge->selectedPart, 2);
}

TEST_F(Forge, RateAndBag) {
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    send(40703, BodyBuilder().i32(0).i32(0));
    EXPECT_FLOAT_EQ(forge->sprSuccessRate->getScaleX(), 0.f);
    EXPECT_EQ(text(forge->ttfCostGold), "100");
    send(40703, BodyBuilder().i32(100).i32(30));
    EXPECT_EQ(text(forge->ttfCostGold), "0");
    EXPECT_EQ(text(forge->ttfSuccessRate), "100%");
    EXPECT_EQ(text(forge->ttfStrengthenCD), ctimeString(30, true));
    // Capacity 10: three rows of four, 80 apart, from the top left.
    auto* bag = dynamic_cast<engine::ScrollView*>(forge->svEquipmentList);
    ASSERT_NE(bag, nullptr);
    engine::Node* cells = bag->getContainer();
    ASSERT_EQ(cells->getChildren().size(), 10u);
    EXPECT_EQ(cells->getContentSize().height, 240.f);
    EXPECT_EQ(cells->getChildByTag(0)->getPosition(), (engine::Point{0, 160}));
    EXPECT_EQ(cells->getChildByTag(5)->getPosition(), (engine::Point{80, 80}));
    EXPECT_EQ(cells->getChildByTag(9)->getPosition(), (engine::Point{80, 0}));
    forge->resetEquiInfo();
    EXPECT_EQ(text(forge->ttfEquipName), "请放入装备");
    EXPECT_EQ(text(forge->ttfAttrName), "属性:");
    EXPECT_EQ(text(forge->ttfEquipAttack), "0");
}

TEST_F(Forge, NothingPlacedSendsNothing) {
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    engine::Button* button = dynamic_cast<engine::Button*>(forge->btnBeginStrengthen);
    ASSERT_TRUE(player::pressIn(forge, "onBeginStrengthen"));
    EXPECT_TRUE(anyTip("没有装备", kRed, 18, button));
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20702).empty());
    EXPECT_TRUE(framesOf(m_game, 20701).empty());
}

TEST_F(Forge, StrengthenRepliesTipByTheForceChange) {
    Warrior* hero = addHero(10001, 1, 1000.f);
    Equipment* sword = wear(hero, 1, 200001, 5, 0);
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    ASSERT_TRUE(player::pressIn(forge, "onBeginStrengthen"));
    EXPECT_EQ(requests(20702), (std::vector<Bytes>{ints({10001, 1, 200001, 0})}));
    struct Case {
        float change;
        const char* suffix;
    };
    int level = 0;
    for (const Case c : {Case{150.f, "+150"}, Case{1.f, "+1.00"}, Case{0.f, "0.00"}, Case{-2.5f, "-2.50"}}) {
        SCOPED_TRACE(c.suffix);
        clearTips(m_layer);
        ++level;
        const float force = forge->recordedForce + c.change;
        send(40702, BodyBuilder().i32(10001).i32(1).i32(200001).i32(level).i32(20).i32(0).f32(force));
        EXPECT_TRUE(anyTip(std::string("恭喜您, 剑200001 强化到 +") + std::to_string(level) + " 战斗力 " + c.suffix, kGreen, 18));
        EXPECT_EQ(sword->strengthenLevel, level);
        EXPECT_FLOAT_EQ(hero->data.power, force);
    }
    // The strengthen badge 80 above the centre, gone after 2 s.
    auto badges = [forge] {
        return harness::findAll(forge, [](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            return s && s->displayedFrameName() == "font-qh.png";
        });
    };
    ASSERT_FALSE(badges().empty());
    EXPECT_EQ(badges().back()->getPosition(), (engine::Point{480, 400}));
    stepSeconds(2.1);
    EXPECT_TRUE(badges().empty());
    // A level not above the item's: no tip, but the figures and the cool-down.
    clearTips(m_layer);
    Player::getInstance()->silver = 1234;
    send(40702, BodyBuilder().i32(10001).i32(1).i32(200001).i32(level).i32(45).i32(0).f32(9999.f));
    EXPECT_TRUE(tipsUnder(m_layer).empty());
    EXPECT_EQ(sword->strengthenLevel, level);
    EXPECT_EQ(text(forge->nodeRes->childAt(1)), "1234");
    EXPECT_EQ(forge->ttfStrengthenCD->getTag(), 45);
    // A hero or slot the client lacks: only the figures.
    send(40702, BodyBuilder().i32(77777).i32(1).i32(50001).i32(9).i32(50).i32(0).f32(1.f));
    EXPECT_EQ(forge->ttfStrengthenCD->getTag(), 50);
    send(40701, BodyBuilder().i32(3).i32(50009).i32(9).i32(55).i32(0));
    EXPECT_EQ(forge->ttfStrengthenCD->getTag(), 55);
    EXPECT_TRUE(tipsUnder(m_layer).empty());
}

TEST_F(Forge, KindsAndColoursOutsideTheTablesReadNothingPastThem) {
    Warrior* hero = addHero(10001, 1, 10.f);
    Equipment* odd = wear(hero, 1, 200001, 5, 0);
    odd->mainKind = 11;
    odd->color = 7;
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    EXPECT_EQ(text(forge->ttfAttrName), "属性:");  // unchanged
    EXPECT_EQ(forge->ttfEquipName->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(text(forge->ttfEquipName), "剑200001");
    EXPECT_EQ(text(forge->ttfStrengthenCost), "- -");
    odd->color = -3;
    forge->viewEquipmentInfo(200001, true);
    EXPECT_EQ(forge->ttfEquipName->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST_F(Forge, SuperStrengthenAsksFirst) {
    Warrior* hero = addHero(10001, 1, 10.f);
    wear(hero, 3, 200001, 5, 0);
    ForgeLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    send(40703, BodyBuilder().i32(35).i32(0));
    ASSERT_TRUE(player::pressIn(forge, "onSuperStrengthen"));
    TipsSmall* dialog = shownDialog(forge, 11, kTipSmallSuperStrengthen, "是否花费65金币使用100%强化?");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipValue, 0);  // the worn form
    EXPECT_EQ(dialog->extraArgs[1], 10001);
    EXPECT_EQ(dialog->extraArgs[2], 3);
    EXPECT_EQ(dialog->extraArgs[3], 200001);
    EXPECT_EQ(dialog->extraArgs[4], 1);
}

// ---- training ground

class Training : public HeroBuildings {
protected:
    // Opened by touching its site: the building check's reply asks for the heroes in training,
    // whose reply opens it.
    TrainingLayer* openTraining(int seats, std::initializer_list<std::array<int32_t, 3>> entries) {
        // Hero cells need the level rows of the experience table.
        BodyBuilder b;
        // The seat count is the number of seat entries; the ones not given are empty.
        b.i32(2).i32(3).i32(0).i32(0).i32(0).i32(seats);
        int given = 0;
        for (const auto& e : entries) {
            b.i32(e[0]).i32(e[1]).i32(e[2]);
            ++given;
        }
        for (; given < seats; ++given) b.i32(0).i32(0).i32(0);
        m_game.onFrame(20208, [this, b](logintest::ScriptedPeer& p, const logintest::ReceivedFrame&) { p.send(40208, b, gameHandle()); });
        auto* panel = dynamic_cast<TrainingLayer*>(openSite(kTrainingSite, kTagTrainingLayer));
        EXPECT_EQ(requests(20208).size(), 1u);
        return panel;
    }
};

TEST(TrainingFigures, DurationsAndCosts) {
    EXPECT_EQ(TrainingLayer::trainingSeconds(8, 3), 33120);  // a double product gives 33119
    EXPECT_EQ(TrainingLayer::trainingSeconds(2, 1), 7559);
    EXPECT_EQ(TrainingLayer::trainingSeconds(24, 2), 95040);
    EXPECT_EQ(ctimeString(std::min(95040, TrainingLayer::kMaxShownSeconds), true), "24:00:00");
    EXPECT_EQ(ctimeString(33120, true), "9:12:00");
    EXPECT_EQ(TrainingLayer::specialCost(200, 3), 229);
    EXPECT_EQ(TrainingLayer::specialCost(100, 1), 105);
    // Peer factors that would overflow saturate.
    EXPECT_EQ(TrainingLayer::trainingSeconds(1 << 30, 1 << 30), std::numeric_limits<int>::max());
    EXPECT_EQ(TrainingLayer::specialCost(1 << 30, -(1 << 30)), std::numeric_limits<int>::min());
}

TEST(TrainingFigures, ModeRowsCentreAndShift) {
    // Five rows at 296 in 960: the first centre would be -112, so the line shifts by 112 + 125.
    EXPECT_EQ(TrainingSelectLayer::firstCentre(5, 296, 960, 250), 125.f);
    EXPECT_EQ(TrainingSelectLayer::firstCentre(2, 296, 960, 250), 332.f);
}

TEST_F(Training, TheListReplyOpensThePanel) {
    addHero(10001, 1);
    addHero(10002, 1);
    TrainingLayer* panel = openTraining(4, {{1, 10001, 600}, {2, 0, 500}, {3, 10002, 0}});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), 10);
    TrainingInfo* m = TrainingInfo::getInstance();
    EXPECT_EQ(m->seatsUsed, 1);
    EXPECT_EQ(m->seatCount, 4);
    EXPECT_EQ(m->renownFactor, 2);
    EXPECT_EQ(m->durationFactor, 3);
    ASSERT_EQ(m->groups.size(), 1u);
    EXPECT_EQ(m->groups.at(10001).queueId, 1);
    ASSERT_TRUE(player::pressIn(panel, "onUpgrade"));
    EXPECT_EQ(requests(20107), (std::vector<Bytes>{ints({5, 17, 8})}));
}

TEST_F(Training, StartingATraining) {
    addHero(10001, 1);
    addHero(10002, 1);
    TrainingLayer* panel = openTraining(1, {{1, 10001, 600}});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    EXPECT_EQ(text(panel->ttfTrainingTime), ctimeString(TrainingLayer::trainingSeconds(8, 3), true));
    // Hero 0 is training: the clear-queue road, no request.
    ASSERT_TRUE(player::pressIn(panel, "onBeginTraining"));
    // All seats taken for hero 1, chosen by touching its cell.
    engine::Node* cells = dynamic_cast<engine::ScrollView*>(panel->svWarriorList)->getContainer();
    ASSERT_TRUE(player::tap(cells->getChildByTag(1)->childAt(0)));
    ASSERT_TRUE(player::pressIn(panel, "onBeginTraining"));
    EXPECT_TRUE(anyTip("训练位已满!", kBlue, 20, panel));
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20209).empty());
    // A seat more: the request, the reply, the countdown.
    TrainingInfo::getInstance()->seatCount = 2;
    ASSERT_TRUE(player::pressIn(panel, "onBeginTraining"));
    EXPECT_EQ(requests(20209), (std::vector<Bytes>{ints({1, 10002})}));
    send(40209, BodyBuilder().i32(2).i32(3).i32(9).i32(2));
    TrainingInfo* m = TrainingInfo::getInstance();
    EXPECT_EQ(m->seatsUsed, 2);
    EXPECT_EQ(m->groups.at(10002).queueId, 9);
    EXPECT_TRUE(anyTip("训练成功！", kBlue, 18, panel));
    engine::Node* cell = cells->getChildByTag(1);
    EXPECT_TRUE(player::shown(cell->childAt(5)));
    EXPECT_TRUE(player::shown(cell->childAt(4)));
    // The countdown ticks once a second from the panel's own clock, wherever the reply fell: it
    // shows 1 within a second, and the tick after hides it.
    for (int frame = 0; frame < harness::framesFor(1.0) && text(cell->childAt(5)) != ctimeString(1, true); ++frame)
        harness::step();
    EXPECT_EQ(text(cell->childAt(5)), ctimeString(1, true));
    stepSeconds(1.0);
    EXPECT_FALSE(player::shown(cell->childAt(5)));
    EXPECT_FALSE(player::shown(cell->childAt(4)));
}

TEST_F(Training, TheClearQueueOfferAsksThePanelForTheShownHerosQueue) {
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {{12, 10001, 300}});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    ASSERT_TRUE(Player::links().trainingQueueId);
    EXPECT_EQ(Player::links().trainingQueueId(panel), 12);
    EXPECT_EQ(Player::links().trainingQueueId(m_layer), 0);
}

TEST_F(Training, BuyingASeatAsksForTheVipLevelOrConfirms) {
    temp().write("writable/vipfuntionprice_c.xml",
                 tableXml("vipfuntionprice", {"<type>2</type><num>3</num><price>50</price>"}));
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    stepSeconds(0.5);  // slid in: its dialogs' buttons are where a finger finds them
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    ConfigVip* vip = ConfigVip::getInstance();
    const int needed = vip->getTrainSeatLv(0, 2);
    if (needed >= 1) {
        ASSERT_TRUE(player::pressIn(panel, "onTrainingSeat"));
        EXPECT_TRUE(anyTip(vipNeeded(needed), kRed, 20, panel));
        EXPECT_EQ(panel->getChildByTag(1051), nullptr);
        Player::getInstance()->vip[0] = vip->getSupremeLv();
    }
    ASSERT_LT(vip->getTrainSeatLv(Player::getInstance()->vip[0], 2), 1);
    ASSERT_TRUE(player::pressIn(panel, "onTrainingSeat"));
    ASSERT_NE(shownDialog(panel, 1, kTipSmallBuyTrainSeat, "是否花费50金币购买训练位?"), nullptr);
    EXPECT_FALSE(panel->isAcceptTouch());
    // No price row for the next seat: nothing.
    ASSERT_TRUE(player::press("onCancel"));
    TrainingInfo::getInstance()->seatCount = 5;
    ASSERT_TRUE(player::pressIn(panel, "onTrainingSeat"));
    EXPECT_EQ(panel->getChildByTag(1051), nullptr);
}

TEST_F(Training, AReplyWithoutTimeShowsNoCountdown) {
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    send(40209, BodyBuilder().i32(0).i32(0).i32(4).i32(-30));
    engine::Node* cell = dynamic_cast<engine::ScrollView*>(panel->svWarriorList)->getContainer()->getChildByTag(0);
    EXPECT_FALSE(player::shown(cell->childAt(5)));
    EXPECT_FALSE(player::shown(cell->childAt(4)));
    EXPECT_GE(cell->childAt(5)->getTag(), 0);
}

TEST_F(Training, SpecialTrainingFromTheSpecialPage) {
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onSpecial"));
    TrainingInfo::getInstance()->specialMode = 2;
    // Without the VIP level: the tip, no request.
    const int needed = ConfigVip::getInstance()->getCanSpecialTrainVipLv(0, 2);
    ASSERT_GE(needed, 1);
    ASSERT_TRUE(player::pressIn(panel, "onBeginSpecial"));
    EXPECT_TRUE(anyTip(vipNeeded(needed), kRed, 20, panel));
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20209).empty());
    Player::getInstance()->vip[0] = ConfigVip::getInstance()->getSupremeLv();
    ASSERT_TRUE(player::pressIn(panel, "onBeginSpecial"));
    EXPECT_EQ(requests(20209), (std::vector<Bytes>{ints({7, 10001})}));
    send(40209, BodyBuilder().i32(0).i32(0).i32(4).i32(0));
    EXPECT_EQ(TrainingInfo::getInstance()->seatsUsed, 0);  // special training takes no seat
}

TEST_F(Training, TheExperiencePushSkipsHeroesThePlayerLacks) {
    Warrior* a = addHero(10001, 1);
    Warrior* c = addHero(10003, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));  // the hero page, where the bar is shown
    // Three pushes in one delivery: the middle hero is not the player's.
    deliver([&] {
        push(m_game, 40210, BodyBuilder().i32(10001).i32(4).i32(40).i32(400), gameHandle());
        push(m_game, 40210, BodyBuilder().i32(10002).i32(5).i32(50).i32(500), gameHandle());
        push(m_game, 40210, BodyBuilder().i32(10003).i32(6).i32(60).i32(600), gameHandle());
    });
    EXPECT_EQ(a->data.level, 4);
    EXPECT_EQ(c->data.level, 6);
    EXPECT_EQ(c->data.nextExp, 600);
    EXPECT_EQ(TrainingInfo::getInstance()->expHeroId, 10003);
    // The panel shows the named hero's bar, figures and level.
    EXPECT_EQ(player::shownText(panel->ttfWarriorExp), "60/600");
    EXPECT_EQ(player::shownText(panel->ttfLevel), "6");
    EXPECT_FLOAT_EQ(panel->sprWarriorExp->getScaleX(), 0.1f);
    // A zero denominator draws an empty bar.
    send(40210, BodyBuilder().i32(10001).i32(4).i32(40).i32(0));
    EXPECT_FLOAT_EQ(panel->sprWarriorExp->getScaleX(), 0.f);
}

TEST_F(Training, TheChooserAtLevelZeroAndItsTaps) {
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    TrainingInfo::getInstance()->level = 0;
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    ASSERT_TRUE(player::pressIn(panel, "onTrainingMode"));
    auto* chooser = dynamic_cast<TrainingSelectLayer*>(panel->getChildByTag(kTagTrainingSelectLayer));
    ASSERT_NE(chooser, nullptr);
    engine::Node* rows = dynamic_cast<engine::ScrollView*>(chooser->svNormal)->getContainer();
    ASSERT_EQ(rows->getChildren().size(), 3u);
    for (engine::Node* row : rows->getChildren()) {
        auto* mode = dynamic_cast<TrainModeLayer*>(row);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(text(mode->ttfcost), "0");
        EXPECT_EQ(text(mode->ttfexp), "0");
    }
    // Three rows at 296 in 960: centred at 184, 480, 776; the container is the view's width.
    EXPECT_EQ(rows->getChildByTag(1)->getPosition().x, 184.f);
    EXPECT_EQ(rows->getChildByTag(3)->getPosition().x, 776.f);
    EXPECT_EQ(rows->getContentSize().width, 960.f);
    // The chosen row, or a mode not yet opened, changes nothing on a tap.
    const engine::Point world1 = rows->getChildByTag(1)->convertToWorldSpace({125, 150});
    const engine::Point world3 = rows->getChildByTag(3)->convertToWorldSpace({125, 150});
    player::tap(world1);
    EXPECT_EQ(chooser->chosenNormal, 1);
    player::tap(world3);
    EXPECT_EQ(chooser->chosenNormal, 1);
    // Cancelling keeps the model's modes and gives the panel its touches back.
    ASSERT_TRUE(player::pressIn(chooser, "onCancel"));
    EXPECT_EQ(TrainingInfo::getInstance()->normalMode, 1);
    EXPECT_TRUE(panel->isAcceptTouch());
}

TEST_F(Training, TheChooserListsModesAndOpensOne) {
    addHero(10001, 1);
    TrainingLayer* panel = openTraining(2, {});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onTraining"));
    ASSERT_TRUE(player::pressIn(panel, "onTrainingMode"));
    auto* chooser = dynamic_cast<TrainingSelectLayer*>(panel->getChildByTag(kTagTrainingSelectLayer));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getZOrder(), 100);
    auto* list = dynamic_cast<engine::ScrollView*>(chooser->svNormal);
    engine::Node* rows = list->getContainer();
    ASSERT_EQ(rows->getChildren().size(), 3u);  // the shipped table has modes 1 to 3
    auto* third = dynamic_cast<TrainModeLayer*>(rows->getChildByTag(3));
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->btnOpen, nullptr);
    EXPECT_EQ(dynamic_cast<TrainModeLayer*>(rows->getChildByTag(1))->btnOpen, nullptr);
    EXPECT_EQ(player::shownText(third->ttfTime), "24 小时");
    // Level 2 of the training ground: exp = heroExp x coefficient.
    EXPECT_EQ(text(third->ttfexp), "400");
    // The open button: the VIP level first, then the request.
    ConfigVip* vip = ConfigVip::getInstance();
    const engine::Point open = third->btnOpen->convertToWorldSpace(
        {third->btnOpen->getContentSize().width / 2, third->btnOpen->getContentSize().height / 2});
    const int needed = vip->getCanTrainVipLv(0, 3);
    if (needed >= 1) {
        player::tap(open);
        EXPECT_TRUE(anyTip(vipNeeded(needed), kRed, 20, chooser));
        EXPECT_EQ(chooser->pendingOpenMode, 0);
        Player::getInstance()->vip[0] = vip->getSupremeLv();
    }
    player::tap(open);
    EXPECT_EQ(chooser->pendingOpenMode, 3);
    EXPECT_EQ(requests(20210), (std::vector<Bytes>{ints({3})}));
    send(40211, BodyBuilder());
    EXPECT_EQ(TrainingInfo::getInstance()->modeFlags[0], 1);
    EXPECT_EQ(third->btnOpen, nullptr);
    EXPECT_TRUE(anyTip("开通成功!!!", kGreen, 18, chooser));
    // Cancelling keeps the model's modes; confirming stores the normal one only.
    ASSERT_TRUE(player::tap(third));
    EXPECT_EQ(chooser->chosenNormal, 3);
    // The normal page's chooser lists no special modes: a special choice is set to show it is not stored.
    chooser->chosenSpecial = 2;
    ASSERT_TRUE(player::pressIn(chooser, "onConfirm"));
    EXPECT_EQ(TrainingInfo::getInstance()->normalMode, 3);
    EXPECT_EQ(TrainingInfo::getInstance()->specialMode, 1);
    EXPECT_EQ(panel->getChildByTag(kTagTrainingSelectLayer), nullptr);
    EXPECT_TRUE(panel->isAcceptTouch());
}

}  // namespace
}  // namespace economytest
