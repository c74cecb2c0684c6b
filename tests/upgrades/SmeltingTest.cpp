// The smelting panel on a real connection: the list reply opens or rebuilds it, the recipes show the
// product and each material owned against needed, a synthesis goes out and its reply refreshes.
#include <fstream>
#include <iterator>
#include <memory>

#include "UpgradesFixture.h"

#include "Common/CommonDefine.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Player/Item.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace upgradestest {
namespace {

using economytest::clearTips;
using economytest::hasTip;
using economytest::tipsUnder;

// The smelting as a player opens it: a touch on the alchemy's site of the home city, the smelting
// list's request answered with the recipes of the items tab (kind 3) and of the heroes tab (kind 1).
class Smelting : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        // Recipes of the items tab (type 1) and the heroes tab (type 2).
        auto el = [](const char* n, const std::string& v) { return "<" + std::string(n) + ">" + v + "</" + n + ">"; };
        std::vector<std::string> rows;
        auto recipe = [&](int type, int id, int good) {
            rows.push_back(el("type", std::to_string(type)) + el("id", std::to_string(id)) + el("goodId", std::to_string(good)) +
                           el("count", "1") + el("des", "配方" + std::to_string(id)));
        };
        recipe(1, 1, 200001);  // two materials
        recipe(1, 2, 200002);  // one material
        recipe(1, 3, 100001);  // no materials, a plain item
        recipe(1, 4, 999999);  // unknown product
        recipe(2, 5, 10001);
        recipe(2, 6, 10002);
        temp().write("writable/producegood_c.xml", economytest::tableXml("producegood", rows));
        Player::getInstance()->packageCapacity = 20;
    }
    SmeltLayer* open(const std::vector<std::pair<int, int>>& list) {
        return dynamic_cast<SmeltLayer*>(openSiteAnswered(kAlchemySite, kTagSmeltLayer, 20612, 40608, pairList(list)));
    }
    SmeltLayer* panel() { return dynamic_cast<SmeltLayer*>(m_home->getChildByTag(kTagSmeltLayer)); }
    static engine::Node* owned(SmeltLayer* p, int k) { return p->material(k)->childAt(6); }
    // The heroes tab reached by its tab button.
    static SmeltLayer* openHeroTab(SmeltLayer* s) {
        if (!s) return nullptr;
        if (!player::tap(s->nodeTab->getChildByTag(kSmeltTabHeroes))) return nullptr;
        return s->currentTab == kSmeltTabHeroes ? s : nullptr;
    }
};

std::string shownText(engine::Node* n) { return player::shownText(n); }

TEST_F(Smelting, ListReplyOpensTheItemTabAndSplitsTheKinds) {
    SmeltLayer* s = open({{1, 5}, {3, 1}, {1, 6}, {3, 4}, {3, 2}});
    Player* p = Player::getInstance();
    EXPECT_EQ(p->smeltHeroIds, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(p->smeltEquipmentIds, (std::vector<int32_t>{1, 4, 2}));
    EXPECT_FALSE(m_home->isLoadingShown());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getZOrder(), 10);
    EXPECT_EQ(s->currentTab, kSmeltTabItems);
    // The unknown product is skipped; rows 100 apart.
    EXPECT_EQ(s->recipes, (std::vector<int>{1, 2}));
    ASSERT_NE(s->row(1), nullptr);
    EXPECT_FLOAT_EQ(s->row(1)->getPositionX() - s->row(0)->getPositionX(), 100.f);
    EXPECT_EQ(s->selectedRow, 0);
    EXPECT_EQ(s->selectedRecipe, 1);

    // Open on the heroes tab: the list reply rebuilds that tab.
    ASSERT_EQ(openHeroTab(s), s);
    EXPECT_EQ(s->recipes, (std::vector<int>{5, 6}));
    send(40608, pairList({{1, 6}}));
    EXPECT_EQ(panel(), s);
    EXPECT_EQ(s->currentTab, kSmeltTabHeroes);
    EXPECT_EQ(s->recipes, (std::vector<int>{6}));
}

// The item card names the equipment's main and auxiliary attributes beside their values (recipe 1
// makes 200001: attack 120, crit 15).
TEST_F(Smelting, TheItemCardNamesBothAttributes) {
    SmeltLayer* s = open({{3, 1}});
    ASSERT_NE(s, nullptr);
    engine::Node* card = s->getChildByTag(kSmeltTabItems);
    ASSERT_NE(card, nullptr);
    struct Row {
        int nameTag, valueTag;
        const char* name;
        const char* value;
    };
    for (const Row& r : {Row{3, 4, "攻击", "120"}, Row{5, 6, "暴击", "15"}}) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(player::shown(card->getChildByTag(r.nameTag)));
        EXPECT_EQ(player::shownText(card->getChildByTag(r.nameTag)), r.name);
        EXPECT_TRUE(player::shown(card->getChildByTag(r.valueTag)));
        EXPECT_EQ(player::shownText(card->getChildByTag(r.valueTag)), r.value);
    }
}


TEST_F(Smelting, MaterialsOwnedAgainstNeededAndTheButton) {
    Player* p = Player::getInstance();
    p->pushItem(std::make_unique<Item>(0, 100001, 5, 0), 0);
    p->pushItem(std::make_unique<Item>(1, 100002, 1, 0), 1);
    SmeltLayer* s = open({{3, 1}, {3, 3}});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->selectedRecipe, 1);
    EXPECT_EQ(shownText(owned(s, 0)), "5");
    EXPECT_EQ(owned(s, 0)->getColor(), kGreen);
    EXPECT_EQ(shownText(owned(s, 1)), "1");
    EXPECT_EQ(owned(s, 1)->getColor(), kRed);
    EXPECT_EQ(s->material(1)->childAt(1)->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(shownText(s->material(1)->childAt(8)), "2");
    EXPECT_FALSE(enabled(s->btnSynthetic));
    EXPECT_FALSE(shown(s->material(2)->childAt(1)));
    // A recipe without materials is always ready.
    ASSERT_TRUE(player::tap(s->row(1)));
    EXPECT_TRUE(enabled(s->btnSynthetic));
    ASSERT_TRUE(player::pressIn(s, "onSynthetic"));
    EXPECT_EQ(requests(20613), (std::vector<Bytes>{BodyBuilder().i32(3).bytes()}));
    EXPECT_EQ(s->rememberedRow, 1);
}

TEST_F(Smelting, SmeltReplyKeepsTheRowOrTakesTheLastAndTipsWithoutThePanel) {
    // Ten silver bags, the material of recipe 2, so that its synthesis can be pressed.
    Player::getInstance()->pushItem(std::make_unique<Item>(0, 100003, 10, 0), 0);
    SmeltLayer* s = open({{3, 1}, {3, 2}, {3, 3}});
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(player::tap(s->row(1)));
    ASSERT_TRUE(enabled(s->btnSynthetic));
    ASSERT_TRUE(player::pressIn(s, "onSynthetic"));
    clearTips(s);
    send(40610, BodyBuilder().i32(0).i32(0));
    EXPECT_EQ(s->selectedRow, 1);
    auto tips = tipsUnder(s);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "合成成功");
    EXPECT_EQ(tips[0].color, kGreen);
    EXPECT_EQ(tips[0].size, 20);
    ASSERT_TRUE(player::tap(s->row(2)));
    ASSERT_TRUE(player::pressIn(s, "onSynthetic"));
    Player::getInstance()->setSynEquipment({1, 2});
    send(40610, BodyBuilder().i32(0).i32(0));
    EXPECT_EQ(s->selectedRow, 1) << "the list got shorter: the last row";

    close(s);
    clearTips(m_home);
    send(40610, BodyBuilder().i32(0).i32(0));
    EXPECT_TRUE(hasTip(m_home, "合成成功"));
}

TEST_F(Smelting, EmptyTabAndBadRows) {
    SmeltLayer* s = open({});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(hasTip(s, "暂无可合成物品"));
    EXPECT_FALSE(shown(s->nodeSynthetic));
    const int before = s->selectedRow;
    // A row and a tab no touch can reach: the guards are asked directly.
    s->setSynthetic(3, -1);  // outside the list: the assertion box, nothing else
    s->setCurrTab(-1);
    EXPECT_EQ(s->selectedRow, before);
    EXPECT_EQ(s->currentTab, kSmeltTabItems);
}

// A tab without recipes leaves nothing to synthesize: the button, ready on the other tab, is
// disabled, and a touch on it sends nothing.
TEST_F(Smelting, AnEmptyTabDisablesTheSynthesis) {
    SmeltLayer* s = open({{3, 3}});
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(enabled(s->btnSynthetic)) << "a recipe without materials is ready";
    ASSERT_NE(s->nodeTab, nullptr);
    engine::Node* heroesTab = s->nodeTab->getChildByTag(kSmeltTabHeroes);
    ASSERT_TRUE(player::tap(heroesTab));
    EXPECT_EQ(s->currentTab, kSmeltTabHeroes);
    EXPECT_TRUE(hasTip(s, "暂无可合成物品"));
    EXPECT_FALSE(enabled(s->btnSynthetic));
    EXPECT_EQ(s->selectedRecipe, -1);
    if (player::shown(s->btnSynthetic)) player::tap(s->btnSynthetic);
    EXPECT_TRUE(requests(20613).empty());
}

TEST_F(Smelting, HeroTabShowsTheHeroProduct) {
    SmeltLayer* s = open({{1, 5}});
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(player::tap(s->nodeTab->getChildByTag(kSmeltTabHeroes)));
    ASSERT_EQ(s->selectedRecipe, 5);
    EXPECT_TRUE(shown(s->getChildByTag(kSmeltTabHeroes)));
    EXPECT_FALSE(shown(s->getChildByTag(kSmeltTabItems)));
    EXPECT_FLOAT_EQ(s->nodeSynthetic->getChildByTag(SmeltLayer::kTagProductIcon)->getScale(), 0.8f);
    EXPECT_FALSE(shownText(s->ttfWarriorStrength).empty());
    EXPECT_TRUE(enabled(s->btnSynthetic)) << "no materials";
}


// The hero card names the product hero in the hero's own colour and shows his profession's picture
// (recipe 5 makes 赵云, colour 4, a warrior).
TEST_F(Smelting, TheHeroCardShowsTheNameAndTheProfession) {
    logintest::addStandInFrame("pro_1.png");  // the profession pictures come with the downloads
    SmeltLayer* s = openHeroTab(open({{1, 5}}));
    ASSERT_NE(s, nullptr);
    engine::Node* card = s->getChildByTag(kSmeltTabHeroes);
    engine::Node* name = harness::byText(card, "赵云");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(player::shown(name));
    EXPECT_EQ(name->getColor(), kQualityColors[4]);
    engine::Node* profession = harness::findNode(card, [](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite && sprite->displayedFrameName() == "pro_1.png";
    });
    ASSERT_NE(profession, nullptr);
    EXPECT_TRUE(player::shown(profession));
}

// The skill icon opens the skill pop-up, whose range diagram lights the skill's cells (skill 1001
// hits the front row: cells 4 to 6) and keeps its backdrop.
TEST_F(Smelting, TheSkillPopUpLightsTheSkillsRange) {
    SmeltLayer* s = openHeroTab(open({{1, 5}}));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(player::tap(s->sprWarriorSkill));
    ASSERT_TRUE(player::shown(s->nodeSkillInfo));
    EXPECT_EQ(logintest::litRangeCells(s->nodeSkillInfo->getChildByTag(25)), (std::vector<int>{4, 5, 6}));
}

TEST_F(Smelting, MissingMemberRaisesTheBoxAndThePanelWorksOn) {
    std::string layout;
    {
        std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/Build-smelt.ccbi", std::ios::binary);
        layout.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string member = "member=\"btnSynthetic\" ";
    const size_t at = layout.find(member);
    ASSERT_NE(at, std::string::npos);
    layout.erase(at, member.size());
    temp().write("writable/Build-smelt.ccbi", layout);
    engine::LogRecorder::clear();
    SmeltLayer* s = open({{3, 3}});
    ASSERT_NE(s, nullptr);
    int boxes = 0;
    for (const auto& b : engine::LogRecorder::messageBoxes()) boxes += b.title == "Assert error";
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(s->btnSynthetic, nullptr);
    EXPECT_EQ(s->selectedRecipe, 3);
    ASSERT_TRUE(player::pressIn(s, "onSynthetic"));
    EXPECT_EQ(requests(20613), (std::vector<Bytes>{BodyBuilder().i32(3).bytes()}));
}

TEST(SmeltFigures, HeroPowerAndBars) {
    EXPECT_EQ(panelText("%.0f", static_cast<double>(SmeltLayer::heroPower(1, 0, 0, 0, 0, 0, 0, 0, 0))), "2");
    EXPECT_FLOAT_EQ(SmeltLayer::changeImageScale(50, 200), 0.25f);
    EXPECT_FLOAT_EQ(SmeltLayer::changeImageScale(500, 200), 1.f);
    EXPECT_FLOAT_EQ(SmeltLayer::changeImageScale(50, 0), 0.f);
    EXPECT_FLOAT_EQ(SmeltLayer::changeImageScale(-5, 200), 0.f);
}

}  // namespace
}  // namespace upgradestest
