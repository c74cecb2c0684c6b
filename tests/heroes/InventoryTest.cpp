// The inventory tab of the hero screen against the scripted game server: the grid by device type,
// the cells, selection and taps, using (one, at once, or a typed count), selling, expanding, and the
// package and body pushes that keep the player's package and the worn pieces in step.
#include <string>

#include "Common/CommonDefine.h"
#include "HeroHome.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Package/PackageMessages.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/GemWarriorInfoLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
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

// Props by category: 7 and 8 (coloured marker), 10 (used at once), 1 (a stack opens the count panel).
const char* kProps[] = {
    "<id>100001</id><name>体力药水</name><level>1</level><price>100</price><des>d</des><plist>prop</plist>"
    "<icon>prop_1.png</icon><type>1</type><quality>3</quality>",
    "<id>100007</id><name>将魂</name><level>1</level><price>10</price><des>d</des><plist>prop</plist>"
    "<icon>prop_7.png</icon><type>7</type><quality>4</quality>",
    "<id>100008</id><name>碎片</name><level>1</level><price>10</price><des>d</des><plist>prop</plist>"
    "<icon>prop_8.png</icon><type>8</type><quality>2</quality>",
    "<id>100010</id><name>礼包</name><level>1</level><price>10</price><des>d</des><plist>prop</plist>"
    "<icon>prop_10.png</icon><type>10</type><quality>1</quality>",
};

class Inventory : public HeroHomeTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        prepareHome();
        std::vector<std::string> props(std::begin(kProps), std::end(kProps));
        temp().write("writable/prop_c.xml", tableXml("prop", props));
        configregistry::destroyAll();
        PlatformServices::setDeviceType(21);
        Player::getInstance()->militaryRank = 1;
        enterCity({kPackageFunction});
    }
    void TearDown() override {
        PlatformServices::setDeviceType(0);
        HeroHomeTest::TearDown();
    }
    // Slots 0 .. : a stack of 5 potions, category 7, 8 and 10 props, a blue armour, a purple sword
    // strengthened 3 with two gems; capacity `capacity`.
    static BodyBuilder package(int16_t capacity) {
        BodyBuilder b;
        b.i16(capacity).i32(88).i16(4);
        b.i32(0).i32(100001).i32(5);
        b.i32(1).i32(100007).i32(1);
        b.i32(2).i32(100008).i32(1);
        b.i32(3).i32(100010).i32(1);
        b.i16(2);
        b.i32(4).i32(200002).i32(1).i32(0).i32(0);
        b.i32(5).i32(200001).i32(1).i32(3).i32(2).i32(7).i32(8);
        return b;
    }
    // The hero screen on its inventory tab with heroes 10001 and 10002 (10001 current) and the package.
    PackageLayer* open(int16_t capacity = 23) {
        BodyBuilder heroes;
        heroes.i32(5).i32(2);
        heroBlock(heroes, {10001});
        heroBlock(heroes, {10002});
        send(40201, heroes);
        send(40601, package(capacity));
        Player::getInstance()->appendOpenFunc(3);
        // The menu bar's package entry opens the screen on this tab.
        m_screen = dynamic_cast<WarriorInfoLayer*>(openFromMenu("onPackage", kTagWarriorInfoLayer));
        if (!m_screen) return nullptr;
        Player::getInstance()->currentHeroId = 10001;
        return m_screen->package();
    }
    static engine::Button* button(engine::Node* n) { return dynamic_cast<engine::Button*>(n); }
    static std::string title(engine::Node* n) { return button(n)->titleForState(engine::kControlStateNormal); }
    static engine::Node* child(PackageLayer* inv, int slot, int i) { return inv->cell(slot)->childAt(static_cast<size_t>(i)); }
    // The hero screen closed with its own button, then the workshop the gem bag's reply opens, slid in.
    GemLayer* closeAndOpenTheGemWorkshop() {
        if (!player::pressIn(m_screen, "onClose")) return nullptr;
        send(42901, BodyBuilder().i32(0));
        harness::step(harness::framesFor(0.5));
        return dynamic_cast<GemLayer*>(m_layer->getChildByTag(kTagGemLayer));
    }
    void tapSlot(PackageLayer* inv, int slot) { ASSERT_TRUE(player::touch(child(inv, slot, PackageLayer::kTouch))); }

    static constexpr int kPackageFunction = 10;  // the menu bar's package entry
    WarriorInfoLayer* m_screen = nullptr;
};

TEST(InventoryGrid, ColumnsByDeviceType) {
    struct Case {
        int device;
        int columns;
    } cases[] = {{11, 7}, {14, 7}, {15, 6}, {17, 6}, {21, 5}, {10, 5}, {18, 5}};
    for (const Case& c : cases) EXPECT_EQ(PackageLayer::columnsFor(c.device), c.columns) << c.device;
}

TEST_F(Inventory, TheGridAndItsCells) {
    PackageLayer* inv = open(23);
    ASSERT_NE(inv, nullptr);
    auto* view = dynamic_cast<engine::ScrollView*>(inv->svList);
    engine::Node* grid = inv->gridContainer();
    ASSERT_EQ(grid->childrenCount(), 23u);
    EXPECT_EQ(grid->getContentSize().height, 400.f);  // 5 rows of 5
    EXPECT_EQ(inv->cell(0)->getPosition(), engine::Point(0, 320));
    EXPECT_EQ(inv->cell(6)->getPosition(), engine::Point(80, 240));
    EXPECT_EQ(inv->cell(22)->getPosition(), engine::Point(160, 0));
    EXPECT_EQ(view->getContentOffset(), engine::Point(0, 320 - 400));
    EXPECT_EQ(view->getDirection(), engine::kScrollViewDirectionVertical);
    EXPECT_EQ(inv->currGridIndex, 0);
    EXPECT_EQ(text(inv->ttfCurrCapacity), "6");
    EXPECT_EQ(text(inv->ttfCapacity), "23");
    // Count, category marker and strengthen labels draw a border.
    for (int i : {3, 5, 7}) EXPECT_TRUE(dynamic_cast<LabelEffects*>(child(inv, 0, i))->getBorder()) << i;

    // The stack of five: quality frame, count; no marker.
    EXPECT_TRUE(player::shown(child(inv, 0, PackageLayer::kQuality)));
    EXPECT_TRUE(player::shown(child(inv, 0, PackageLayer::kCount)));
    EXPECT_EQ(text(child(inv, 0, PackageLayer::kCount)), "5");
    EXPECT_FALSE(player::shown(child(inv, 0, PackageLayer::kCategory)));
    EXPECT_TRUE(player::shown(child(inv, 0, PackageLayer::kIcon)));
    // Categories 7 and 8 colour their marker by quality; single pieces show no count.
    EXPECT_TRUE(player::shown(child(inv, 1, PackageLayer::kCategory)));
    EXPECT_EQ(child(inv, 1, PackageLayer::kCategory)->getColor(), kQualityColors[4]);
    EXPECT_EQ(child(inv, 2, PackageLayer::kCategory)->getColor(), kQualityColors[2]);
    EXPECT_FALSE(player::shown(child(inv, 1, PackageLayer::kCount)));
    EXPECT_FALSE(player::shown(child(inv, 3, PackageLayer::kCategory)));
    // The sword: strengthen level and socket marker; the armour neither.
    EXPECT_EQ(text(child(inv, 5, PackageLayer::kLevel)), "3");
    EXPECT_TRUE(player::shown(child(inv, 5, PackageLayer::kSocket)));
    EXPECT_FALSE(player::shown(child(inv, 4, PackageLayer::kLevel)));
    EXPECT_FALSE(player::shown(child(inv, 4, PackageLayer::kSocket)));
    // An empty slot draws nothing.
    EXPECT_FALSE(player::shown(child(inv, 9, PackageLayer::kIcon)));
    EXPECT_FALSE(player::shown(child(inv, 9, PackageLayer::kQuality)));

    // A package that fits does not scroll.
    send(40605, BodyBuilder().i32(10).i32(99));
    EXPECT_EQ(inv->gridContainer()->childrenCount(), 10u);
    EXPECT_EQ(view->getDirection(), engine::kScrollViewDirectionNone);
    EXPECT_EQ(view->getContentOffset(), engine::Point(0, 320 - 160));
    EXPECT_EQ(Player::getInstance()->packageExpansionPrice, 99);
    EXPECT_EQ(text(inv->ttfCapacity), "10");
}

TEST_F(Inventory, AnExpansionBeyondWhatThePackageCanSayIsBounded) {
    PackageLayer* inv = open(23);
    ASSERT_NE(inv, nullptr);
    send(40605, BodyBuilder().i32(-5).i32(1));
    EXPECT_EQ(inv->gridContainer()->childrenCount(), 0u);
    EXPECT_FALSE(button(inv->btnSale)->isEnabled());
    send(40605, BodyBuilder().i32(40000).i32(1));
    EXPECT_EQ(inv->cellCount, PackageLayer::kMaxCells);
    bool logged = false;
    for (const std::string& line : engine::LogRecorder::logLines())
        logged = logged || line.find("package: capacity 40000 out of range") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Inventory, SelectionTitlesAndEnablesTheButtons) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    struct Case {
        int slot;
        const char* title;
        bool use, sale;
    } cases[] = {{9, "使用", false, false}, {5, "装备", true, true}, {0, "使用", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        inv->btnUse->setTag(9);
        tapSlot(inv, c.slot);
        EXPECT_EQ(title(inv->btnUse), c.title);
        EXPECT_EQ(button(inv->btnUse)->isEnabled(), c.use);
        EXPECT_EQ(button(inv->btnSale)->isEnabled(), c.sale);
        EXPECT_EQ(inv->btnUse->getTag(), -1);
        EXPECT_TRUE(player::shown(child(inv, c.slot, PackageLayer::kFrame)));
    }
    EXPECT_FALSE(player::shown(child(inv, 5, PackageLayer::kFrame)));
    inv->setCurrGridIndex(-1);
    EXPECT_FALSE(button(inv->btnSale)->isEnabled());
}

TEST_F(Inventory, ASingleTapComparesADoubleTapUses) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    // The current hero wears armour on part 2: the sword's part is 1, the armour's 2.
    send(40603, BodyBuilder().i32(10001).i32(200002).i32(2).i32(1).i32(0).i32(0));
    Player::getInstance()->currentHeroId = 10001;
    tapSlot(inv, 4);
    EXPECT_EQ(inv->currGridIndex, 4);
    harness::step(7);
    EXPECT_FALSE(player::shown(inv->nodeCompare)) << "0.294 s";
    harness::step(1);
    ASSERT_TRUE(player::shown(inv->nodeCompare)) << "0.336 s";
    EXPECT_TRUE(player::shown(inv->nodePackItem));
    EXPECT_EQ(text(inv->nodePackItem->getChildByTag(0)), "铁甲");
    EXPECT_TRUE(player::shown(inv->nodeMyItem));
    EXPECT_FALSE(player::shown(inv->nodeItem));
    // A prop shows the item tooltip only.
    tapSlot(inv, 0);
    EXPECT_FALSE(player::shown(inv->nodeCompare));
    harness::step(8);
    EXPECT_TRUE(player::shown(inv->nodeItem));
    EXPECT_FALSE(player::shown(inv->nodePackItem));
    EXPECT_EQ(text(inv->nodeItem->getChildByTag(0)), "体力药水");

    // Two taps within the window use the item: category 10 at once.
    tapSlot(inv, 3);
    harness::step(2);
    tapSlot(inv, 3);
    auto used = requests(20604);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], ints({10001, 3, 100010}));
    harness::step(10);
    EXPECT_FALSE(player::shown(inv->nodeCompare));
}

TEST_F(Inventory, Use) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    // Take off: the body's selected part, tagged 9.
    send(40603, BodyBuilder().i32(10001).i32(200002).i32(2).i32(1).i32(0).i32(0));
    auto* body = dynamic_cast<WarriorInfo*>(m_screen->getChildByTag(kTagWarriorInfo));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->heroId, 10001);
    // A touch on the worn piece selects it and turns the use button into its take-off.
    ASSERT_TRUE(player::touch(body->getChildByTag(2)->getChildren()[0]));
    EXPECT_EQ(inv->btnUse->getTag(), 9);
    ASSERT_TRUE(player::pressIn(inv, "onUse"));
    auto off = requests(20605);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0], ints({10001, 2, 200002}));

    struct Case {
        int slot;
        Bytes body;
    } atOnce[] = {{1, ints({10001, 1, 100007})}, {2, ints({10001, 2, 100008})}, {3, ints({10001, 3, 100010})},
                  {4, ints({10001, 4, 200002})}};
    for (const Case& c : atOnce) {
        tapSlot(inv, c.slot);
        ASSERT_TRUE(player::pressIn(inv, "onUse"));
    }
    auto used = requests(20604);
    ASSERT_EQ(used.size(), 4u);
    for (size_t i = 0; i < used.size(); ++i) EXPECT_EQ(used[i], atOnce[i].body) << i;
    EXPECT_FALSE(player::shown(inv->nodeUseTip));

    // A stack of five opens the count panel preset to the whole count.
    tapSlot(inv, 0);
    ASSERT_TRUE(player::pressIn(inv, "onUse"));
    ASSERT_TRUE(player::shown(inv->nodeUseTip));
    ASSERT_NE(inv->countBox(), nullptr);
    EXPECT_EQ(inv->countBox()->getText(), "5");
    EXPECT_FALSE(m_screen->isAcceptTouch());
    struct Typed {
        const char* text;
        const char* tip;
    } refused[] = {{"6", "输入数量超过已有数量!"}, {"", "请输入正确数量!"}, {"012", "请输入正确数量!"}, {"1a", "请输入正确数量!"}};
    for (const Typed& t : refused) {
        SCOPED_TRACE(t.text);
        clearTips(inv);
        inv->countBox()->setText(t.text);
        ASSERT_TRUE(player::pressIn(inv, "onConfirm"));
        auto tips = tipsUnder(inv);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].text, t.tip);
        EXPECT_EQ(tips[0].color, (engine::Color3B{255, 0, 0}));
        EXPECT_TRUE(player::shown(inv->nodeUseTip));
    }
    EXPECT_TRUE(requests(20614).empty());
    inv->countBox()->setText("3");
    ASSERT_TRUE(player::pressIn(inv, "onConfirm"));
    EXPECT_FALSE(player::shown(inv->nodeUseTip));
    EXPECT_TRUE(m_screen->isAcceptTouch());
    auto several = requests(20614);
    ASSERT_EQ(several.size(), 1u);
    EXPECT_EQ(several[0], ints({10001, 0, 100001, 3}));
}

TEST_F(Inventory, SaleExpandTidyAndEquipBest) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    // Quality 3: sold at once.
    tapSlot(inv, 4);
    ASSERT_TRUE(player::pressIn(inv, "onSale"));
    auto sold = requests(20603);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0], ints({4, 200002, 1}));
    // Quality 4 with gems: the gem warning, then the sale warning, then the sale.
    tapSlot(inv, 5);
    ASSERT_TRUE(player::pressIn(inv, "onSale"));
    EXPECT_TRUE(player::shown(inv->nodeSaleTip));
    EXPECT_FALSE(player::shown(inv->nodeAdd));
    ASSERT_TRUE(player::pressIn(inv, "onSaleConfirm"));
    EXPECT_FALSE(player::shown(inv->nodeSaleTip));
    ASSERT_TRUE(player::shown(inv->nodeAdd));
    EXPECT_FALSE(player::shown(inv->nodeAdd->getChildByTag(10)));
    EXPECT_TRUE(player::shown(inv->nodeAdd->getChildByTag(11)));
    EXPECT_EQ(inv->btnConfirm->getTag(), 1);
    EXPECT_EQ(requests(20603).size(), 1u);
    ASSERT_TRUE(player::pressIn(inv, "onAddConfirm"));
    sold = requests(20603);
    ASSERT_EQ(sold.size(), 2u);
    EXPECT_EQ(sold[1], ints({5, 200001, 1}));
    EXPECT_TRUE(m_screen->isAcceptTouch());

    // Expand: the price, tag -1, the request on confirm.
    ASSERT_TRUE(player::pressIn(inv, "onAdd"));
    EXPECT_TRUE(player::shown(inv->nodeAdd->getChildByTag(10)));
    EXPECT_FALSE(player::shown(inv->nodeAdd->getChildByTag(11)));
    EXPECT_EQ(text(inv->ttfCostGold), "88");
    EXPECT_EQ(inv->btnConfirm->getTag(), -1);
    ASSERT_TRUE(player::pressIn(inv, "onAddConfirm"));
    EXPECT_EQ(requests(20608).size(), 1u);
    ASSERT_TRUE(player::pressIn(inv, "onAdd"));
    ASSERT_TRUE(player::pressIn(inv, "onAddCancel"));
    EXPECT_FALSE(player::shown(inv->nodeAdd));
    EXPECT_EQ(requests(20608).size(), 1u);

    ASSERT_TRUE(player::pressIn(inv, "onReform"));
    ASSERT_TRUE(player::pressIn(inv, "onQuickEquip"));
    EXPECT_EQ(requests(20611).size(), 1u);
    auto best = requests(20610);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0], ints({10001}));
}

TEST_F(Inventory, ThePackageListRebuildsTheModel) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    Player* p = Player::getInstance();
    BodyBuilder b;
    b.i16(6).i32(10).i16(3);
    b.i32(0).i32(100001).i32(0);   // a count of 0 is skipped
    b.i32(1).i32(100007).i32(2);
    b.i32(9).i32(100008).i32(1);   // a slot beyond the capacity is refused
    b.i16(1).i32(2).i32(200001).i32(1).i32(1).i32(0);
    send(40601, b);
    EXPECT_EQ(p->packageCapacity, 6);
    EXPECT_EQ(p->getItemAtIndex(0), nullptr);
    ASSERT_NE(p->getItemAtIndex(1), nullptr);
    EXPECT_EQ(p->getItemAtIndex(1)->count, 2);
    EXPECT_EQ(p->getItemAtIndex(9), nullptr);
    ASSERT_NE(dynamic_cast<Equipment*>(p->getItemAtIndex(2)), nullptr);
    EXPECT_EQ(p->getItemAtIndex(5), nullptr);
    // The grid redrew (it keeps its 23 cells until an expansion).
    EXPECT_EQ(text(inv->ttfCurrCapacity), "2");
    EXPECT_FALSE(player::shown(child(inv, 5, PackageLayer::kIcon)));
}

TEST_F(Inventory, SlotPushes) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    Player* p = Player::getInstance();
    auto push = [&](int32_t itemId, int32_t slot, int32_t count) {
        send(40602, BodyBuilder().i32(0).i32(itemId).i32(slot).i32(count).i32(1).i32(0));
    };
    push(100010, 3, 0);
    EXPECT_EQ(p->getItemAtIndex(3), nullptr);
    EXPECT_FALSE(player::shown(child(inv, 3, PackageLayer::kIcon)));
    const ItemBase* before = p->getItemAtIndex(0);
    push(100001, 0, 7);
    ASSERT_NE(p->getItemAtIndex(0), nullptr);
    EXPECT_EQ(p->getItemAtIndex(0)->count, 7);
    EXPECT_EQ(text(child(inv, 0, PackageLayer::kCount)), "7");
    (void)before;
    struct Case {
        int32_t itemId;
        bool equipment;
    } kinds[] = {{200000, true}, {299999, true}, {199999, false}, {300000, false}};
    for (const Case& c : kinds) {
        push(c.itemId, 10, 1);
        EXPECT_EQ(dynamic_cast<Equipment*>(p->getItemAtIndex(10)) != nullptr, c.equipment) << c.itemId;
        EXPECT_NE(p->getItemAtIndex(10), nullptr) << c.itemId;
    }
    push(100001, -1, 3);
    EXPECT_EQ(p->getItemAtIndex(0)->count, 7);

    // Without the inventory the gem workshop's bag is redrawn.
    GemLayer* gems = closeAndOpenTheGemWorkshop();
    ASSERT_NE(gems, nullptr);
    auto* bag = dynamic_cast<GemPacketLayer*>(gems->getChildByTag(GemLayer::kTagBag));
    ASSERT_NE(bag, nullptr);
    // A whole redraw shows the chosen cell's highlight again.
    bag->currentCell = 3;
    engine::Node* highlight = bag->cell(3) ? bag->cell(3)->childAt(2) : nullptr;
    ASSERT_NE(highlight, nullptr);
    highlight->setVisible(false);
    push(100001, 0, 2);
    EXPECT_TRUE(player::shown(highlight));
    EXPECT_EQ(p->getItemAtIndex(0)->count, 2);
}

TEST_F(Inventory, BodyPushes) {
    PackageLayer* inv = open();
    ASSERT_NE(inv, nullptr);
    Player* p = Player::getInstance();
    WarriorInfo* body = dynamic_cast<WarriorInfo*>(m_screen->getChildByTag(kTagWarriorInfo));
    ASSERT_NE(body, nullptr);
    body->heroId = 10002;
    auto bodyPush = [](int32_t hero, int32_t itemId, int32_t part, int32_t count, int gems = 0) {
        BodyBuilder b;
        b.i32(hero).i32(itemId).i32(part).i32(count).i32(4).i32(gems);
        for (int g = 0; g < gems; ++g) b.i32(290001 + g);
        return b;
    };
    // Hero 10001 made current; eight gems: six kept.
    p->currentHeroId = 10002;
    send(40603, bodyPush(10001, 200001, 1, 1, 8));
    EXPECT_EQ(p->currentHeroId, 10001);
    Warrior* hero = p->getAllWarrior().at(10001);
    Equipment* sword = hero->getCurrEquipmentWithPart(1);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->name, "青釭剑");
    EXPECT_EQ(sword->strengthenLevel, 4);
    EXPECT_EQ(sword->gemCount, 6);
    EXPECT_EQ(sword->gemIds[5], 290006);
    EXPECT_EQ(sword->part, 1);
    // The same part again updates the piece in place.
    send(40603, bodyPush(10001, 200001, 1, 2));
    EXPECT_EQ(hero->getCurrEquipmentWithPart(1), sword);
    EXPECT_EQ(sword->count, 2);
    EXPECT_EQ(PacketUpdateBody::getInstance()->parts[1].itemId, 0) << "emptied once applied";

    // A missing row stops the rest: two parts pushed together, the first unknown.
    deliver([&] {
        push(m_game, 40603, bodyPush(10001, 299998, 3, 1), gameHandle());
        push(m_game, 40603, bodyPush(10001, 200002, 4, 1), gameHandle());
    });
    EXPECT_EQ(hero->getCurrEquipmentWithPart(3), nullptr);
    EXPECT_EQ(hero->getCurrEquipmentWithPart(4), nullptr);
    PacketUpdateBody::getInstance()->parts = {};

    // Count 0 takes it off and clears that part on the card, though the card shows another hero.
    send(40603, bodyPush(10001, 200001, 1, 0));
    EXPECT_EQ(hero->getCurrEquipmentWithPart(1), nullptr);

    // The redraw goes to the gem workshop's card when no hero card shows this hero.
    GemLayer* gems = closeAndOpenTheGemWorkshop();
    ASSERT_NE(gems, nullptr);
    ASSERT_TRUE(player::pressIn(gems, "onSettingGem"));  // the socket page holds the hero card
    engine::Node* holder = gems->getChildByTag(GemLayer::kTagSocket);
    auto* card = holder ? dynamic_cast<GemWarriorInfoLayer*>(holder->getChildByTag(GemLayer::kTagHeroPanel)) : nullptr;
    ASSERT_NE(card, nullptr);
    engine::Node* slot = card->slot(2);
    ASSERT_NE(slot, nullptr);
    auto drawn = [slot] {
        for (engine::Node* c : slot->getChildren())
            if (player::shown(c)) return true;
        return false;
    };
    auto blank = [slot] {
        for (engine::Node* c : slot->getChildren()) c->setVisible(false);
    };
    card->currentHeroId = 10001;
    blank();
    send(40603, bodyPush(10001, 200002, 2, 1));
    EXPECT_TRUE(drawn());
    card->currentHeroId = 10002;
    blank();
    send(40603, bodyPush(10001, 200002, 2, 1));
    EXPECT_FALSE(drawn());
    // A hero not held: nothing.
    send(40603, bodyPush(19999, 200001, 1, 1));
    EXPECT_EQ(p->currentHeroId, 10001);
}

TEST_F(Inventory, EveryHerosPiecesStopAtTheFirstHeroNotHeld) {
    ASSERT_NE(open(), nullptr);
    Player* p = Player::getInstance();
    BodyBuilder b;
    b.i16(3);
    b.i32(10001).i16(1).i32(1).i32(200001).i32(1).i32(0).i32(0);
    b.i32(10005).i16(1).i32(2).i32(200002).i32(1).i32(0).i32(0);
    b.i32(10007).i16(0);
    send(40604, b);
    EXPECT_NE(p->getAllWarrior().at(10001)->getCurrEquipmentWithPart(1), nullptr);
    // 10002 comes after 10005 in id order, which is not held.
    BodyBuilder c;
    c.i16(2);
    c.i32(10000).i16(1).i32(2).i32(200002).i32(1).i32(0).i32(0);
    c.i32(10002).i16(1).i32(2).i32(200002).i32(1).i32(0).i32(0);
    send(40604, c);
    EXPECT_EQ(p->getAllWarrior().at(10002)->getCurrEquipmentWithPart(2), nullptr);
}

TEST_F(Inventory, AUsedCardTellsTheGain) {
    ASSERT_NE(open(), nullptr);
    clearTips(m_layer);
    send(40607, BodyBuilder().i32(0).i32(100001).i32(5));
    auto tips = tipsUnder(m_layer);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "体力药水+5");
    EXPECT_EQ(tips[0].color, (engine::Color3B{0, 255, 0}));
    send(40607, BodyBuilder().i32(0).i32(123456).i32(5));
    EXPECT_EQ(tipsUnder(m_layer).size(), 1u);
}

}  // namespace
}  // namespace economytest
