// The gem workshop on a real connection: the gem-bag reply opens it or redraws its bag, the compose
// preview and its requests, the set mode's set and remove requests with their replies.
#include <algorithm>

#include "UpgradesFixture.h"

#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/GemWarriorInfoLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

namespace upgradestest {
namespace {

using economytest::clearTips;
using economytest::hasTip;
using economytest::tipsUnder;

std::string text(engine::Node* n) { return player::shownText(n); }

class GemWorkshop : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        Player::getInstance()->packageCapacity = 30;
    }
    // The workshop opened by a touch on its site, its gem-bag request answered with the entries.
    GemLayer* openWith(const std::vector<std::pair<int, int>>& entries) {
        return dynamic_cast<GemLayer*>(openSiteAnswered(kGemSite, kTagGemLayer, 22901, 42901, pairList(entries)));
    }
    // A touch on a bag cell picks it; a second one at once is the double tap.
    static ::testing::AssertionResult pick(GemPacketLayer* packet, int cell) { return player::touch(packet->cell(cell)->childAt(0)); }
    static ::testing::AssertionResult doubleTap(GemPacketLayer* packet, int cell) {
        if (::testing::AssertionResult first = pick(packet, cell); !first) return first;
        return pick(packet, cell);
    }
    static std::string lastTip(engine::Node* n) {
        auto tips = tipsUnder(n);
        return tips.empty() ? std::string() : tips.back().text;
    }
};

TEST_F(GemWorkshop, BagReplyOpensTheWorkshopAndFillsUpToTheCapacity) {
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < 40; ++i) entries.push_back({500001, i + 1});
    GemLayer* gem = openWith(entries);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getZOrder(), 10);
    EXPECT_FALSE(m_home->isLoadingShown());
    Player* p = Player::getInstance();
    EXPECT_EQ(p->gemBagSize(), 30u);
    ASSERT_NE(p->getGemItemAtIndex(29), nullptr);
    EXPECT_EQ(p->getGemItemAtIndex(30), nullptr);
    GemPacketLayer* packet = gem->packet();
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(text(packet->cell(29)->childAt(3)), "30");
    EXPECT_TRUE(shown(packet->cell(29)->childAt(1)));
    EXPECT_FALSE(shown(packet->cell(30)->childAt(1)));
    EXPECT_EQ(text(packet->cell(0)->childAt(7)), "红宝石");
    // The grid: 90 cells, six a row, 80 apart, content as wide as the view and 1200 high.
    auto* view = dynamic_cast<engine::ScrollView*>(packet->svList);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainer()->getChildren().size(), 90u);
    EXPECT_FLOAT_EQ(view->getContainerSize().height, 1200.f);
    EXPECT_FLOAT_EQ(view->getContainerSize().width, view->getViewSize().width);
    EXPECT_FLOAT_EQ(packet->cell(1)->getPositionX() - packet->cell(0)->getPositionX(), 80.f);
    EXPECT_FLOAT_EQ(packet->cell(0)->getPositionY() - packet->cell(6)->getPositionY(), 80.f);
    EXPECT_EQ(packet->cell(90), nullptr);

    // Open: the bag is redrawn in place.
    send(42901, pairList({{500002, 7}}));
    EXPECT_EQ(dynamic_cast<GemLayer*>(m_home->getChildByTag(kTagGemLayer)), gem);
    EXPECT_EQ(text(packet->cell(0)->childAt(3)), "7");
    EXPECT_FALSE(shown(packet->cell(1)->childAt(1)));
}

TEST_F(GemWorkshop, ComposePreviewAndItsRequests) {
    GemLayer* gem = openWith({{500001, 3}, {500002, 9}, {500001, 9}});
    ASSERT_NE(gem, nullptr);
    GemPacketLayer* packet = gem->packet();
    ASSERT_NE(packet, nullptr);
    // Quick compose with no gem cell picked yet (a touch on an empty cell picks none) is refused.
    clearTips(gem);
    ASSERT_TRUE(pick(packet, 12));
    ASSERT_TRUE(player::pressIn(gem, "onQuickCompoud"));
    EXPECT_EQ(lastTip(gem), "暂时无法一键合成");
    EXPECT_TRUE(requests(22902).empty());
    // A double tap on a cell previews its gems' composition: three are too few, the top kind has
    // no next one, nine of the first kind fill the preview.
    clearTips(gem);
    ASSERT_TRUE(doubleTap(packet, 0));
    EXPECT_EQ(lastTip(gem), "宝石数量不足4个,不能合成");
    ASSERT_TRUE(doubleTap(packet, 1));
    EXPECT_EQ(lastTip(gem), "宝石不能合成");
    EXPECT_FALSE(gem->ready);
    ASSERT_TRUE(player::pressIn(gem, "onCompoud"));
    EXPECT_TRUE(requests(22902).empty()) << "no request without a full preview";
    ASSERT_TRUE(doubleTap(packet, 2));
    EXPECT_TRUE(gem->ready);
    for (int tag = 10; tag <= 14; ++tag) EXPECT_TRUE(shown(gem->composeSlot(tag)->childAt(1))) << tag;
    EXPECT_EQ(text(gem->silverCostLabel), "1000");
    ASSERT_TRUE(player::pressIn(gem, "onCompoud"));
    EXPECT_EQ(requests(22902), (std::vector<Bytes>{BodyBuilder().i32(500001).i32(0).bytes()}));

    // Quick compose: a gem without a next kind is refused.
    clearTips(gem);
    ASSERT_TRUE(pick(packet, 1));
    ASSERT_TRUE(player::pressIn(gem, "onQuickCompoud"));
    EXPECT_EQ(lastTip(gem), "暂时无法一键合成");
    ASSERT_TRUE(pick(packet, 2));
    ASSERT_TRUE(player::pressIn(gem, "onQuickCompoud"));
    EXPECT_TRUE(gem->isLoadingShown());
    EXPECT_FALSE(gem->ready);
    EXPECT_EQ(requests(22902).back(), BodyBuilder().i32(500001).i32(1).bytes());

    // One made: no tip, the bag asked again; three made: the red tip.
    const size_t asked = requests(22901).size();
    clearTips(gem);
    send(42902, BodyBuilder().i32(1).i32(1000));
    EXPECT_TRUE(tipsUnder(gem).empty());
    EXPECT_EQ(requests(22901).size(), asked + 1);
    send(42902, BodyBuilder().i32(3).i32(3000));
    auto tips = tipsUnder(gem);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "成功合成2级红宝石3个，消费银币3000");
    EXPECT_EQ(tips[0].color, kRed);
    EXPECT_EQ(tips[0].size, 18);
}

TEST_F(GemWorkshop, SetModeSetAndRemove) {
    GemLayer* gem = openWith({{500001, 3}, {500002, 1}});
    ASSERT_NE(gem, nullptr);
    GemPacketLayer* packet = gem->packet();
    ASSERT_NE(packet, nullptr);
    auto* view = dynamic_cast<engine::ScrollView*>(packet->svList);
    const float height = view->getViewSize().height;
    const float bottom = view->getPositionY();
    ASSERT_TRUE(player::pressIn(gem, "onSettingGem"));
    EXPECT_TRUE(packet->setMode);
    EXPECT_TRUE(shown(packet->childAt(2)));
    EXPECT_FLOAT_EQ(view->getViewSize().height, height - 100.f);
    EXPECT_FLOAT_EQ(view->getPositionY(), bottom + 100.f);
    EXPECT_TRUE(shown(gem->getChildByTag(GemLayer::kTagSocket)));

    clearTips(packet);
    ASSERT_TRUE(player::pressIn(packet, "onSet"));
    EXPECT_EQ(lastTip(packet), "请选择要镶嵌的宝石");
    ASSERT_TRUE(pick(packet, 0));
    ASSERT_TRUE(player::pressIn(packet, "onSet"));
    EXPECT_EQ(lastTip(packet), "请选择要镶嵌的宝石的装备");
    ASSERT_TRUE(player::pressIn(packet, "onRemove"));
    EXPECT_EQ(lastTip(packet), "请选择装备");
    // The piece the bag works on, as the hero strip's choice leaves it (the player has no hero here).
    packet->heroId = 10002;
    packet->part = 3;
    ASSERT_TRUE(player::pressIn(packet, "onSet"));
    ASSERT_TRUE(player::pressIn(packet, "onRemove"));
    EXPECT_EQ(requests(22903), (std::vector<Bytes>{BodyBuilder().i32(500001).i32(10002).i32(3).bytes()}));
    EXPECT_EQ(requests(22904), (std::vector<Bytes>{BodyBuilder().i32(10002).i32(3).bytes()}));

    // One of several: the count goes down; the last one: the bag is asked again.
    clearTips(gem);
    send(42903, BodyBuilder().i32(-12));
    auto tips = tipsUnder(gem);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "镶嵌成功\n战斗力 - 12");
    EXPECT_EQ(tips[0].color, kGreen);
    EXPECT_EQ(tips[0].size, 18);
    EXPECT_EQ(Player::getInstance()->getGemItemAtIndex(0)->count, 2);
    EXPECT_EQ(text(packet->cell(0)->childAt(3)), "2");
    const size_t asked = requests(22901).size();
    ASSERT_TRUE(pick(packet, 1));
    send(42903, BodyBuilder().i32(5));
    EXPECT_EQ(requests(22901).size(), asked + 1);
    EXPECT_TRUE(hasTip(gem, "镶嵌成功\n战斗力 + 5"));

    clearTips(gem);
    send(42904, BodyBuilder().i32(0));
    EXPECT_EQ(lastTip(gem), "队伍战斗力没有变化");
    EXPECT_EQ(requests(22901).size(), asked + 2);

    ASSERT_TRUE(player::pressIn(gem, "onCompoudGem"));
    EXPECT_FALSE(packet->setMode);
    EXPECT_FLOAT_EQ(view->getViewSize().height, height);
    EXPECT_FLOAT_EQ(view->getPositionY(), bottom);
}

TEST_F(GemWorkshop, CellOutsideTheGridRaisesTheBoxAndChangesNothing) {
    GemLayer* gem = openWith({{500001, 3}});
    ASSERT_NE(gem, nullptr);
    GemPacketLayer* packet = gem->packet();
    ASSERT_TRUE(pick(packet, 4));
    // Cells outside the grid: no touch reaches them, the guard is asked directly.
    packet->setCurrGridIndex(90);
    EXPECT_EQ(packet->currentCell, 4);
    packet->setCurrGridIndex(-1);
    EXPECT_EQ(packet->currentCell, 4);
}

}  // namespace
}  // namespace upgradestest

namespace upgradestest {
namespace {

class GemSockets : public GemWorkshop {
protected:
    static Warrior* addHero(int id) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = id;
        w->data.name = "英雄" + std::to_string(id);
        Warrior* raw = w.get();
        Player* p = Player::getInstance();
        p->insertWarrior(std::move(w));
        p->heroCount = p->getWarriorMapSize();
        return raw;
    }
};

TEST_F(GemSockets, HeroStripPartsAndTheWaitedHero) {
    Warrior* first = addHero(10001);
    addHero(10002);
    // The first hero wears a piece with one gem on part 1 (two holes); part 2 is empty.
    auto* worn = new Equipment(0, 200001, 1, 0, 1, {500001});
    worn->part = 1;
    worn->holeCount = 2;
    first->insertEquipment(worn);
    GemLayer* gem = openWith({{500001, 3}});
    ASSERT_NE(gem, nullptr);
    ASSERT_TRUE(player::pressIn(gem, "onSettingGem"));
    GemWarriorInfoLayer* heroes = gem->heroPanel();
    ASSERT_NE(heroes, nullptr);
    GemPacketLayer* packet = gem->packet();
    EXPECT_EQ(heroes->heroCount, 2);
    EXPECT_EQ(heroes->currentHeroId, 10001);
    EXPECT_EQ(packet->heroId, 10001);
    EXPECT_EQ(text(heroes->ttfWarriorName), "英雄10001");

    // A piece: selected, its tooltip with the gem row, the open hole and the unused rows.
    Equipment* piece = first->getCurrEquipmentWithPart(1);
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(player::tap(heroes->slot(1)->childAt(0)));
    EXPECT_EQ(heroes->selectedPart, 1);
    EXPECT_EQ(packet->part, 1);
    ASSERT_TRUE(shown(heroes->nodeEquiInfo));
    EXPECT_EQ(text(heroes->nodeEquiInfo->getChildByTag(10)->childAt(0)), "红宝石");
    EXPECT_EQ(text(heroes->nodeEquiInfo->getChildByTag(11)->childAt(0)), "OOOOO");
    EXPECT_EQ(text(heroes->nodeEquiInfo->getChildByTag(12)->childAt(0)), "------------");
    // An empty part: selected, no tooltip, the bag's part 0.
    ASSERT_TRUE(player::tap(heroes->slot(2)->childAt(0)));
    EXPECT_EQ(heroes->selectedPart, 2);
    EXPECT_EQ(packet->part, 0);
    EXPECT_FALSE(shown(heroes->nodeEquiInfo));

    // The current hero's row again: nothing.
    engine::Node* rows = dynamic_cast<engine::ScrollView*>(heroes->svwarrList)->getContainer();
    ASSERT_TRUE(player::tap(rows->childAt(0)->childAt(0)));
    EXPECT_TRUE(requests(20211).empty());
    EXPECT_EQ(heroes->currentIndex, 0);

    // A hero the model no longer holds: the indicator, the request, the old hero kept.
    Player::getInstance()->deleteWarrior(10002);
    heroes->showCurrWarrior(1);
    EXPECT_TRUE(gem->isLoadingShown());
    EXPECT_EQ(requests(20211), (std::vector<Bytes>{BodyBuilder().i32(10002).bytes()}));
    EXPECT_EQ(heroes->currentHeroId, 10001);
    EXPECT_EQ(text(heroes->ttfWarriorName), "英雄10001");
    // The hero's record arrives: the panel shows him and the indicator goes.
    BodyBuilder record;
    record.i32(10002).str("英雄10002").i32(10).i32(0).i32(0).i32(50).i32(200).f32(1.25f).f32(800).f32(1000).f32(120);
    for (float v : {100.f, 40.f, 60.f, 5.f, 95.f, 5.f, 90.f}) record.f32(v);
    record.i32(1).f32(300).i32(1001).i32(1);
    send(40207, record);
    EXPECT_EQ(heroes->currentHeroId, 10002);
    EXPECT_EQ(text(heroes->ttfWarriorName), "英雄10002");
    EXPECT_EQ(packet->heroId, 10002);
    EXPECT_FALSE(gem->isLoadingShown());

    // After a hero change the bag has no part: a set asks for a piece.
    heroes->showCurrWarrior(0);
    ASSERT_TRUE(pick(packet, 0));
    clearTips(packet);
    ASSERT_TRUE(player::pressIn(packet, "onSet"));
    EXPECT_EQ(lastTip(packet), "请选择要镶嵌的宝石的装备");
}

// A piece taken off the hero the socket tab shows leaves his card: its icon (cell child 1) and
// quality frame (child 3) go.
TEST_F(GemSockets, ATakeOffEmptiesThePiecesCell) {
    Warrior* hero = addHero(10001);
    auto* worn = new Equipment(0, 200001, 1, 0, 1, {500001});
    worn->part = 1;
    hero->insertEquipment(worn);
    GemLayer* gem = openWith({{500001, 3}});
    ASSERT_NE(gem, nullptr);
    ASSERT_TRUE(player::pressIn(gem, "onSettingGem"));
    GemWarriorInfoLayer* heroes = gem->heroPanel();
    ASSERT_NE(heroes, nullptr);
    engine::Node* icon = heroes->slot(1)->childAt(1);
    ASSERT_TRUE(player::shown(icon));
    ASSERT_TRUE(player::shown(heroes->slot(1)->childAt(3)));

    send(40603, BodyBuilder().i32(10001).i32(200001).i32(1).i32(0).i32(0).i32(0));
    EXPECT_EQ(hero->getCurrEquipmentWithPart(1), nullptr);
    EXPECT_FALSE(player::shown(icon));
    EXPECT_FALSE(player::shown(heroes->slot(1)->childAt(3)));
}

}  // namespace
}  // namespace upgradestest
