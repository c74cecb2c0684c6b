// The shared dialogs on the shipped layouts over a real connection to the scripted game server,
// with the engine stepped in 0.042 s frames: the confirm dialog's kinds, the occupation pop-up and
// the silver-shortage dialog.
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "EconomyFixture.h"
#include "LoginFixture.h"
#include "Common/LackLayer.h"
#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Common/TipsSmall.h"
#include "Config/CampaignTables.h"
#include "Config/WorldTables.h"
#include "Network/AppClient.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Area/AreaNew.h"
#include "System/Area/AreaScene.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Area/MineScene.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/MFBSet.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "Common/CommonDefine.h"
#include "engine/Clock.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Mail/SendEmailLayer.h"
#include "System/Mail/WarEmailLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "engine/Sprite.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "hometown/HomeScreenFixture.h"
#include "mines/MapReplies.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

constexpr double kFrame = 0.042;

// A frame the game server sends: its id, its body and its result code.
struct Push {
    uint16_t id;
    BodyBuilder body;
    uint16_t code = 0;
};

// The server refusing a request (its id plays no part in the dialog) with an error code.
Push refusal(uint16_t code) { return {49991, BodyBuilder().str("").i32(20103), code}; }

// The answer to a fight with too little health: campaign 5, stage 6, forced.
Push hpLess() { return {41008, BodyBuilder().i32(5).i32(6).i32(1)}; }

// A building's check reply, which opens its panel: the player's own building at level 3.
Push buildingCheck(int32_t buildId) {
    return {40102, BodyBuilder().i32(4711).i32(buildId).i32(0).i32(3).i32(100).i32(60).i32(0).str("").i32(0)};
}
constexpr int32_t kCityHall = 1;
constexpr int32_t kCollege = 19;
constexpr int32_t kTraining = 17;
// The training panel's seats: two, both free.
Push trainingSeats() { return {40208, BodyBuilder().i32(2).i32(3).i32(0).i32(0).i32(0).i32(2).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)}; }
// The college's capacity reply: a capacity of 50.
Push collegeCapacity() { return {41205, BodyBuilder().i32(0).i32(0).i32(50)}; }

// The queue list: building price, training price, then (id, type, busy, price, seconds) per queue.
Push queues(std::initializer_list<std::array<int32_t, 5>> list) {
    BodyBuilder b;
    b.i32(0).i32(0).i32(static_cast<int32_t>(list.size()));
    for (const auto& q : list) b.i32(q[0]).i32(q[1]).i32(q[2]).i32(q[3]).i32(q[4]);
    return {40115, b};
}

class PopupDialogsTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
        Player* p = Player::getInstance();
        p->playerId = 4711;
        p->silver = 500;
        p->gold = 100;
        Email::getInstance()->init();
        AreaNew::getInstance()->mineId = 0;
        TipsSmall::switchAccountTicks = 0;
        // The shipped tables the dialogs read, where the update leaves them.
        shipped::copyTables({"pvpbattle_c.xml", "map_c.xml", "multiplayerinstance_c.xml", "biz_c.xml"}, writable());
    }
    static std::filesystem::path writable() { return engine::FileUtils::getInstance()->getWritablePath(); }
    void TearDown() override {
        configregistry::destroyAll();
        LoginTest::TearDown();
    }


    void frames(int n) { harness::stepDt(kFrame, n); }

    HometownScene* home() {
        auto* screen = HometownScene::layer();
        harness::runScene(screen);
        // Past the start-up jobs (their requests go out then), so a press sends only its own.
        harness::step(harness::framesFor(0.6));
        sent();  // the city map asks for its building list
        // The queue the queue-busy road remembered: clearing sends it.
        screen->queueId = kRememberedQueue;
        screen->queueType = kRememberedQueueType;
        return screen;
    }

    static constexpr int kForgeSite = 117, kCollegeSite = 109, kTavernSite = 104;
    // Every building check answered with the player's building (buildingCheck), which opens its panel.
    void answerBuildingChecks() {
        m_game.onFrame(20102, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            // The request is the owner, then the build id.
            const int32_t build = f.body.size() >= 8 ? static_cast<int32_t>(f.body[4] | f.body[5] << 8 |
                                                                            f.body[6] << 16 | f.body[7] << 24)
                                                      : 0;
            const Push check = buildingCheck(build);
            p.send(check.id, check.body, gameHandle());
        });
    }
    // The city past its start-up and taking touches: its loading (a request the server leaves
    // unanswered) timed out.
    void awaitCity(HometownScene* screen) {
        while (!screen->ready) frames(24);
        if (screen->isLoadingShown()) harness::advance(HometownScene::kLoadingSeconds + 0.1);
    }
    // The site touched where it is shown on the city, once the city has started and takes touches.
    ::testing::AssertionResult touchSite(HometownScene* screen, int site) {
        awaitCity(screen);
        return tapSite(screen, dynamic_cast<HometownLayer*>(harness::byDeepTag(screen, HometownLayer::kTag)), site);
    }
    // The site touched where it is shown on the city, once the city takes touches; the panel of that
    // tag once the reply opened it and it has slid in (null when none came).
    engine::Node* openSite(HometownScene* screen, int site, int tag) {
        if (!touchSite(screen, site)) return nullptr;
        pumpUntil([&] { return screen->getChildByTag(tag) != nullptr && !screen->isLoadingShown(); });
        harness::advance(0.5);
        return screen->getChildByTag(tag);
    }

    static constexpr int32_t kRememberedQueue = 3;
    static constexpr int32_t kRememberedQueueType = 2;

    // Touches the button where it is shown.
    static void press(engine::Button* button) { EXPECT_TRUE(player::tap(button)); }
    // The server's frame, handled.
    void serve(const Push& frame) { deliver([&] { push(m_game, frame.id, frame.body, gameHandle(), frame.code); }); }
    // The same, and the confirm dialog on the running screen after it.
    TipsSmall* dialogBy(const Push& frame) {
        serve(frame);
        return harness::byType<TipsSmall>(harness::runningScene());
    }
    static constexpr engine::Point kMiddle{480, 320};
    // While the dialog is shown, a touch on the city under it reaches none of the city.
    static void expectTheCityBehindTakesNoTouch(HometownScene* screen) {
        HometownLayer* city = harness::byType<HometownLayer>(screen);
        ASSERT_NE(city, nullptr);
        EXPECT_FALSE(player::reaches(kMiddle, city));
    }
    // The dialog's question line (its title or its text) as it is shown.
    static std::string shownLine(TipsSmall* dialog, int index) {
        engine::Node* question = dialog->getChildByTag(TipsSmall::kQuestionNode);
        return question ? player::shownText(question->childAt(static_cast<size_t>(index))) : std::string();
    }
};

Bytes ints(std::initializer_list<int32_t> values) {
    BodyBuilder b;
    for (int32_t v : values) b.i32(v);
    return b.bytes();
}

// ------------------------------------------------------------------ the kinds in one table

struct KindCase {
    const char* what;
    // The server's frames that open the dialog on the home city; when there are none, no reply or
    // touch on the home city opens the kind as set here, and `choose` sets the dialog shown directly.
    std::vector<Push> road;
    std::function<void(TipsSmall*)> choose;
    const char* title;  // null: not checked
    const char* text;
    const char* caption;
    Sent requests;
    bool stays;
    std::function<void(HometownScene*)> check;
    bool confirmShown = true;  // false: the kind shows no node, so there is nothing to confirm
    std::vector<const char*> openers = {};  // the buttons, on the panel the road opened, that lead to the dialog
    int site = 0;  // the city's site touched before the road's frames (their answer), if any
    int siteTag = 0;  // the panel the site's building check opens, awaited before the road's frames
};

TEST_F(PopupDialogsTest, EveryKindShowsItsTextsAndConfirmsItsWay) {
    // The seat prices: the third training seat, the first hero seat beyond the rank's.
    std::ofstream(writable() / "vipfuntionprice_c.xml")
        << economytest::tableXml("vipfuntionprice", {"<type>2</type><num>3</num><price>40</price>",
                                                     "<type>3</type><num>1</num><price>60</price>"});
    shipped::copyTables({"rankinfo_c.xml", "prop_c.xml", "equiment_c.xml"}, writable());
    answerBuildingChecks();
    fillCity(4711);
    Player* p = Player::getInstance();
    p->militaryRank = 1;  // three hero seats of the rank's, all taken
    p->heroSeats = 3;
    p->vip[0] = 0;
    // A hero wearing item 200001 (a row of the shipped tables) on part 3: the forge's strengthen tab
    // shows it.
    {
        auto hero = std::make_unique<Warrior>();
        hero->init();
        hero->data.heroId = 10002;
        hero->data.name = "英雄";
        hero->data.level = 1;
        auto item = std::make_unique<Equipment>();
        item->itemId = 200001;
        item->part = 3;
        item->level = 5;
        item->name = "剑";
        item->mainKind = 2;
        item->color = 3;
        hero->insertEquipment(std::move(item));
        p->insertWarrior(std::move(hero));
        p->heroCount = p->getWarriorMapSize();
    }
    const KindCase cases[] = {
        {"7: the busy building queue's error, then the queue list; clears that queue",
         {refusal(18), queues({{3, 2, 1, 25, 300}})}, nullptr, "建筑队列已满", "是否花费25金币消除冷却?", "确定",
         {{20115, ints({3, 2})}}, true, nullptr},
        {"8: the levy's cool-down error, then the queue list", {refusal(16), queues({{4, 1, 1, 3, 300}})}, nullptr,
         "征收还在冷却中", "是否花费3金币消除冷却?", "确定", {{20115, ints({4, 1})}}, true, nullptr},
        {"11: the stamina offer buys stamina", {{41405, BodyBuilder().i32(10).i32(3).i32(50)}}, nullptr, "购买体力",
         "是否花费10金币购买50体力?", "购买", {{21405, ints({1})}}, true,
         [](HometownScene*) { EXPECT_EQ(Player::getInstance()->staminaPurchaseArgument, 1); }},
        {"12: the training panel's seat button, its third seat at 40 gold",
         {buildingCheck(kTraining), trainingSeats()}, nullptr, "购买训练位", "是否花费40金币购买训练位?", "购买",
         {{21402, {}}}, true, nullptr, true, {"onTraining", "onTrainingSeat"}},
        // (The hero panel's and the magic stone's seat buttons open the same.)
        {"13: the tavern's seat button, its first extra seat at 60 gold", {{40801, BodyBuilder().i32(1).i32(10001)}},
         nullptr, "购买勇者位", "是否花费60金币购买勇者位?", "购买", {{21404, {}}}, true, nullptr, true, {"onAddSeat"},
         kTavernSite},
        // The forge's strengthen button opens it with the item's figures.
        {"20 from the package", {},
         [](TipsSmall* d) {
             d->setTipType(kTipSmallSuperStrengthen, 30);
             d->tipValue = 1;
             d->extraArgs[3] = 30012;
             d->extraArgs[4] = 1;
             d->extraArgs[5] = 6;
         },
         "强化", "是否花费30金币使用100%强化?", "确定", {{20701, ints({6, 30012, 1})}}, false, nullptr},
        {"20: the forge's 100% button on the hero's item, at a rate of 70",
         {{40703, BodyBuilder().i32(70).i32(0)}}, nullptr, "强化", "是否花费30金币使用100%强化?", "确定",
         {{20702, ints({10002, 3, 200001, 1})}}, false, nullptr, true, {"onStrengthen", "onSuperStrengthen"}, kForgeSite,
         kTagForgeLayer},
        {"21: the college's capacity button, at a capacity of 50",
         {buildingCheck(kCollege), collegeCapacity()},
         nullptr, "购买残卷容量", "是否花费5金币购买残卷容量?", "确定", {{21206, {}}}, false, nullptr, true, {"onInventSkills", "onDebris"}},
        {"26: revenge on a player whose mine is gone attacks his city",
         {{42302, BodyBuilder().i32(2).i32(0).i32(8080)}}, nullptr, "复仇", "该玩家占领的矿区不存在了，是否侵略他的主城。",
         "确定", {{20502, ints({8080, 4, 0})}}, true,
         [](HometownScene*) { EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeReplay); }},
        // The storm error opens it on the territory screens and the report list only
        // (StormCityThroughTheErrorHandlerAttacksTheRememberedTarget); the int is the cost.
        {"28 attacks tipValue", {},
         [](TipsSmall* d) {
             d->setTipType(kTipSmallStormCity, 5);
             d->tipValue = 8080;
         },
         "强攻主城", "该玩家已经被你打地屁滚尿流\n是否花费5金币强攻该玩家主城?", "强攻", {{20502, ints({8080, 8, 0})}}, true,
         [](HometownScene*) { EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeReplay); }},
        {"15: news of an attack asks for the report", {{40507, BodyBuilder().i32(-3).i32(44)}}, nullptr, "战报",
         "遭到不明袭击，是否观战？", "确定", {{20505, ints({-3, 44})}}, true, nullptr},
        {"23: the team battle's start replays it", {{42021, BodyBuilder().i32(777).i32(999999)}}, nullptr, nullptr,
         nullptr, nullptr, {{21305, ints({0, 777})}}, true,
         [](HometownScene*) {
             Campaign* c = Campaign::getInstance();
             EXPECT_EQ(c->storedCampaign, -1);
             EXPECT_EQ(c->storedLevel, 0);
             EXPECT_FALSE(c->storedAdvance);
             EXPECT_FALSE(c->storedReopenDetail);
             EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeMFB);
             // No such dungeon row: the battle keeps its sound.
             EXPECT_EQ(Battle::getInstance()->battleMusic, "kept.mp3");
         }},
        // The welfare hub's month card page buys it (WelfareTest's MonthCardAsksBeforeBuying presses it there).
        {"33 buys the month card", {}, [](TipsSmall* d) { d->setTipType(kTipSmallMonthCard, 0); }, "提示",
         "    我要消费300金币购买一张月卡。\n享受有效时间30天得月卡福利。（月卡\n时间可累加）", "购买", {{23561, {}}}, false,
         nullptr},
        // The city hall's shield button opens these over its panel
        // (TheShieldKindsGoThroughTheCityPanelWhenItIsOpen); without the panel no touch reaches them.
        {"5 without the city panel", {}, [](TipsSmall* d) { d->setTipType(kTipSmallCancelAvoidWar, 0); }, "取消免战",
         "其他玩家将可侵略你,是否继续?", "确定", {{20106, BodyBuilder().i32(4711).i16(0).i16(0).bytes()}}, false, nullptr},
        {"6 without the city panel sends nothing", {}, [](TipsSmall* d) { d->setTipType(kTipSmallBuyAvoidWar, 0); },
         "增加免战时间", "是否花费20金币购买2小时免战时间?", "确定", {}, false, nullptr},
        {"27: the full hero seats' error leads to the arena", {refusal(144)}, nullptr, "勇者位已满",
         "提升军阶可获得更多勇者位\n与其他玩家战斗可提升军阶!", "前往对战", {{20508, ints({0})}}, true,
         [](HometownScene* h) { EXPECT_TRUE(h->isLoadingShown()) << "waits for the rival list"; }},
        // Nothing opens the recharge kind.
        {"1 recharges and closes", {},
         [](TipsSmall* d) {
             d->setTipType(kTipSmallRecharge);
             d->tipValue = 1;
         },
         nullptr, nullptr, nullptr, {}, false, nullptr},
        {"31: the play-time warning closes", {{43403, BodyBuilder().i32(1)}}, nullptr, nullptr, nullptr, nullptr, {},
         false, nullptr},
        // Kinds nothing in the game opens: the dialog takes them without harm.
        {"29 does nothing", {}, [](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(29), 1); }, nullptr,
         nullptr, nullptr, {}, true, nullptr},
        {"32 shows nothing to confirm", {}, [](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(32)); },
         nullptr, nullptr, nullptr, {}, true, nullptr, false},
        {"0 shows nothing to confirm", {}, [](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(0), 1, 2); },
         nullptr, nullptr, nullptr, {}, true, nullptr, false},
        {"34 does nothing", {}, [](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(34), 1); }, nullptr,
         nullptr, nullptr, {}, true, nullptr},
        {"-5 shows nothing to confirm", {}, [](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(-5)); },
         nullptr, nullptr, nullptr, {}, true, nullptr, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        HometownScene* screen = home();
        Player::getInstance()->staminaPurchaseArgument = 0;
        Battle::getInstance()->battleType = kBattleTypeMine;
        Battle::getInstance()->battleMusic = "kept.mp3";
        TipsSmall* dialog = nullptr;
        if (c.road.empty()) {
            dialog = presentTipsSmall(screen, 1, c.choose);
        } else {
            // The replies come to a city the player has been using: past its start-up.
            awaitCity(screen);
            if (c.siteTag) {
                ASSERT_NE(openSite(screen, c.site, c.siteTag), nullptr);
            } else if (c.site) {
                ASSERT_TRUE(touchSite(screen, c.site));
            }
            for (const Push& f : c.road) dialog = dialogBy(f);
            if (!c.openers.empty()) harness::advance(0.5);  // the panel has slid in
            for (const char* opener : c.openers) EXPECT_TRUE(player::press(opener));
            if (!c.openers.empty()) dialog = harness::byType<TipsSmall>(screen);
            sent();  // what the road asked on its way
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTag(), kTagTipsSmall);
        expectTheCityBehindTakesNoTouch(screen);
        if (c.title) {
            EXPECT_TRUE(player::shown(dialog->getChildByTag(TipsSmall::kQuestionNode)));
            EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), c.title);
            EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), c.text);
            EXPECT_EQ(player::shownText(dialog->btnConfirm), c.caption);
        }
        if (c.confirmShown) {
            ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
        } else {
            EXPECT_EQ(player::button("onConfirm"), nullptr);
        }
        EXPECT_EQ(sent(), c.requests);
        EXPECT_EQ(harness::byType<TipsSmall>(screen) != nullptr, c.stays);
        if (c.check) c.check(screen);
        // Closed by its confirm or else by its cancel, it gives the city its touches back (unless the
        // city now waits for the reply to what was confirmed).
        if (screen->isLoadingShown()) continue;
        if (c.stays && c.confirmShown) {
            ASSERT_TRUE(player::pressIn(dialog, "onCancel"));
            EXPECT_EQ(harness::byType<TipsSmall>(screen), nullptr);
        }
        if (!c.openers.empty()) {
            // The panel under it takes touches again: its close button closes it.
            ASSERT_TRUE(player::press("onClose"));
            harness::advance(0.5);
        }
        if (c.confirmShown) {
            EXPECT_TRUE(screen->isAcceptTouch());
            EXPECT_TRUE(player::reaches(kMiddle, harness::byType<HometownLayer>(screen)));
        }
    }
}

TEST_F(PopupDialogsTest, ASecondConfirmBeforeTheReplyIsIgnoredForTenSeconds) {
    HometownScene* screen = home();
    // The stamina offer opens it.
    TipsSmall* dialog = dialogBy({41405, BodyBuilder().i32(10).i32(3).i32(50)});
    ASSERT_NE(dialog, nullptr);
    press(dialog->btnConfirm);
    press(dialog->btnConfirm);
    frames(200);  // 8.4 s
    press(dialog->btnConfirm);
    // (The home screen's start-up requests go out meanwhile; only the purchase counts here.)
    Sent purchases;
    for (const auto& f : sent())
        if (f.first == 21405) purchases.push_back(f);
    EXPECT_EQ(purchases, (Sent{{21405, ints({1})}}));
    frames(48);  // past 10 s: the reply never came, the player may ask again
    press(dialog->btnConfirm);
    EXPECT_EQ(sent(), (Sent{{21405, ints({1})}}));
    // Its cancel closes it.
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(harness::byType<TipsSmall>(screen), nullptr);
}

TEST_F(PopupDialogsTest, ThePanelsOfTheQueueKindsRefreshAfterTheClear) {
    // The city's 24 sites; every building check answered with the player's building, the forge's rate
    // with a 50 s cool-down and the college's capacity with one ending 50 s from now.
    fillCity(4711);
    // The invention tab lists the shipped skill books.
    shipped::copyTables({"skillbooks_c.xml"}, writable());
    answerBuildingChecks();
    m_game.onFrame(20703, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40703, BodyBuilder().i32(50).i32(50), gameHandle());
    });
    m_game.onFrame(21205, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41205, BodyBuilder().i32(50).i32(0).i32(50), gameHandle());
    });
    HometownScene* screen = home();

    // The forge by its site, its strengthen tab asking for the rate: the cool-down runs. A strengthen
    // the server refuses as cooling down, then the queue list, asks to clear the forge's queue.
    auto* forge = dynamic_cast<ForgeLayer*>(openSite(screen, kForgeSite, kTagForgeLayer));
    ASSERT_NE(forge, nullptr);
    ASSERT_TRUE(player::pressIn(forge, "onStrengthen"));
    pumpUntil([&] { return forge->ttfStrengthenCD->getTag() > 0; });
    EXPECT_EQ(player::shownText(forge->ttfStrengthenCD), ctimeString(50, true));
    serve(refusal(40));
    TipsSmall* dialog = dialogBy(queues({{5, 4, 1, 9, 300}}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), "强化冷却中");
    sent();  // the tab's and the road's requests
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    ASSERT_TRUE(player::pressIn(dialog, "onCancel"));
    EXPECT_EQ(sent(), (Sent{{20115, ints({5, 4})}}));
    EXPECT_EQ(forge->ttfStrengthenCD->getTag(), 0);
    EXPECT_EQ(player::shownText(forge->ttfStrengthenCD), ctimeString(0, true));
    // The forge's timer stops on its next tick.
    harness::step(harness::framesFor(1.0));
    EXPECT_FALSE(forge->isScheduled(&ForgeLayer::strengthenCoolTime));
    ASSERT_TRUE(player::pressIn(forge, "onClose"));
    harness::advance(0.5);

    // The college by its site, its invention tab asking for the capacity: the cool-down runs. Its
    // invent button, pressed, waits for the answer; the server refuses it as cooling down.
    auto* college = dynamic_cast<CollegeLayer*>(openSite(screen, kCollegeSite, kTagCollegeLayer));
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::pressIn(college, "onInventSkills"));
    pumpUntil([&] { return college->ttfCDTime->getTag() > 0; });
    EXPECT_EQ(player::shownText(college->ttfCDTime), ctimeString(50, true));
    ASSERT_TRUE(player::pressIn(college, "onBeginInvent"));
    EXPECT_FALSE(college->btnInvent->isEnabled());
    serve(refusal(81));
    dialog = dialogBy(queues({{6, 5, 1, 9, 300}}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), "收集冷却中");
    sent();
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    ASSERT_TRUE(player::pressIn(dialog, "onCancel"));
    EXPECT_EQ(sent(), (Sent{{20115, ints({6, 5})}}));
    EXPECT_EQ(college->ttfCDTime->getTag(), 0);
    EXPECT_EQ(player::shownText(college->ttfCDTime), ctimeString(0, true));
    EXPECT_FALSE(college->isScheduled(&CollegeLayer::inventCoolTime));
    EXPECT_TRUE(college->btnInvent->isEnabled());
}

TEST_F(PopupDialogsTest, TheShieldKindsGoThroughTheCityPanelWhenItIsOpen) {
    HometownScene* screen = home();
    // A shield running (its dialog cancels it), then one run out (its dialog buys more time).
    struct Case {
        int seconds;
        const char* title;
    } cases[] = {{600, "取消免战"}, {0, "增加免战时间"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Player::getInstance()->avoidWarState = 1;
        Player::getInstance()->avoidWarSeconds = c.seconds;
        // The city hall's check reply opens the panel.
        serve(buildingCheck(kCityHall));
        harness::step(harness::framesFor(0.5));
        auto* city = dynamic_cast<CityLayer*>(screen->getChildByTag(kTagCityLayer));
        ASSERT_NE(city, nullptr);
        ASSERT_TRUE(player::press("onAvoid"));
        auto* dialog = dynamic_cast<TipsSmall*>(city->getChildByTag(kTagTipsSmall));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(player::shown(dialog->getChildByTag(TipsSmall::kQuestionNode)));
        EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), c.title);
        EXPECT_FALSE(city->isAcceptTouch());
        press(dialog->btnConfirm);
        EXPECT_TRUE(city->isAcceptTouch());
        ASSERT_TRUE(player::press("onClose"));
    }
    // The panel's own shield requests: cancel (owner, 0, 0), then more time (owner, 1, 1).
    EXPECT_EQ(sent(), (Sent{{20106, BodyBuilder().i32(4711).i16(0).i16(0).bytes()},
                            {20106, BodyBuilder().i32(4711).i16(1).i16(1).bytes()}}));
}

// ------------------------------------------------------------------ kind 3

TEST_F(PopupDialogsTest, TheRansomNeedsTheSilver) {
    // The tavern (build 16, site 104) occupied, its ransom 300 silver: a touch on it opens the dialog.
    fillCity(4711, {{16, 600}});
    HometownScene* screen = home();
    Player::getInstance()->silver = 299;
    ASSERT_TRUE(touchSite(screen, 104));
    auto* dialog = dynamic_cast<TipsSmall*>(screen->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(player::shown(dialog->getChildByTag(kTipSmallCompensation)));
    sent();
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(tipsOn(screen), (std::vector<std::string>{"银币不足"}));
    ASSERT_EQ(screen->getChildByTag(kTagTipsSmall), dialog);
    // Exactly the ransom is enough.
    Player::getInstance()->silver = 300;
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    EXPECT_EQ(sent(), (Sent{{20113, ints({16, 7})}}));
    EXPECT_EQ(PacketCompensation::getInstance()->nodeTag, 104);
    EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
}

// ------------------------------------------------------------------ kind 4

struct FightAgainCase {
    const char* what;
    E_GameState state;
    int mineFight;
    int rival;
    Sent requests;
};

TEST_F(PopupDialogsTest, FightAgainFollowsTheGameState) {
    const FightAgainCase cases[] = {
        {"home, a mine fight", kGameStateHometown, 31, 32, {{20512, ints({31, 1})}}},
        {"home, a rival", kGameStateHometown, 0, 32, {{20502, ints({32, 1, 1})}}},
        {"home, nothing remembered", kGameStateHometown, 0, 0, {}},
        {"campaign", kGameStateCampaign, 0, 0, {{21003, ints({5, 6, 1, 1})}}},
        {"rival list", kGameStateArea, 0, 0, {{20502, ints({41, 1, 1})}}},
        {"mine", kGameStateMine, 0, 0, {{20512, ints({42, 1})}}},
        {"medicine field", kGameStateMedicineTian, 0, 0, {{20512, ints({42, 1})}}},
        {"elite dungeon", kGameStateSFB, 0, 0, {{22203, ints({5, 6, 1})}}},
        {"world map", kGameStateWorldMap, 31, 32, {}},
    };
    for (const FightAgainCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The player's buildings, the market among them: the reply offers the fight again only then.
        fillCity(4711);
        // At home the real home city; elsewhere only the game state chooses the fight, so a plain
        // screen of that state stands for the screen the fight was lost on.
        PlatformLayer* screen = nullptr;
        if (c.state == kGameStateHometown) {
            screen = home();
        } else {
            screen = PlatformLayer::create();
            harness::runScene(screen);
            Player::getInstance()->setGameState(c.state);
        }
        m_game.clearFrames();
        Email::getInstance()->revengeMineId = c.mineFight;
        Email::getInstance()->revengeTargetId = c.rival;
        AreaNew::getInstance()->rivalId = 41;
        AreaNew::getInstance()->mineId = 42;
        // The server's answer to a fight with too little health opens it: campaign 5, stage 6, forced.
        TipsSmall* dialog = dialogBy(hpLess());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(player::shown(dialog->getChildByTag(kTipSmallHpLess)));
        ASSERT_TRUE(player::press("onConfirm"));
        EXPECT_EQ(sent(), c.requests);
        EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
        EXPECT_TRUE(screen->isAcceptTouch());
    }
}

TEST_F(PopupDialogsTest, TheOtherButtonOfFightAgainGoesToTheMarket) {
    fillCity(4711);
    auto* screen = PlatformLayer::create();
    harness::runScene(screen);
    Player::getInstance()->setGameState(kGameStateCampaign);
    ASSERT_NE(dialogBy(hpLess()), nullptr);
    ASSERT_TRUE(player::press("onOther"));
    EXPECT_NE(dynamic_cast<HometownScene*>(harness::runningScene()->getChildren().at(0)), nullptr);
    EXPECT_EQ(Player::getInstance()->jumpFlag, 1);
    // The home city's start-up takes the jump: it asks for the market's building.
    bool market = false;
    for (const auto& [id, body] : sent())
        market = market || (id == 20102 && body.size() >= 8 && Bytes(body.begin() + 4, body.begin() + 8) == ints({15}));
    EXPECT_TRUE(market);
    EXPECT_TRUE(AppConnect::processing());
}

// ------------------------------------------------------------------ kind 2

TEST_F(PopupDialogsTest, TheInvitationMarkRidesWithTheRefusal) {
    HometownScene* screen = home();
    // A player's invitation to team dungeon 11, team 22, opens it.
    const Push invitation{42014, BodyBuilder().i32(11).i32(22).str("勇者小明")};
    TipsSmall* dialog = dialogBy(invitation);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(ConfigMFB::getInstance(), nullptr);
    engine::Node* node = dialog->getChildByTag(kTipSmallMFBInvite);
    ASSERT_TRUE(player::shown(node));
    EXPECT_EQ(player::shownText(node->getChildByTag(0)), "勇者小明");
    EXPECT_EQ(player::shownText(node->getChildByTag(1)), ConfigMFB::getInstance()->getLevelName(11));
    engine::Node* mark = node->getChildByTag(2)->getChildren().at(1);
    ASSERT_TRUE(player::press("onOther"));
    EXPECT_TRUE(player::shown(mark));
    EXPECT_EQ(dialog->tipValue, 1);
    ASSERT_TRUE(player::press("onOther"));
    EXPECT_FALSE(player::shown(mark));
    EXPECT_EQ(dialog->tipValue, 0);
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(sent(), (Sent{{22012, ints({11, 22, 0})}}));
    EXPECT_TRUE(screen->isAcceptTouch());

    // Asked again: marked, then refused.
    ASSERT_NE(dialogBy(invitation), nullptr);
    ASSERT_TRUE(player::press("onOther"));
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(sent(), (Sent{{22012, ints({11, 22, 1})}}));
}

TEST_F(PopupDialogsTest, AcceptingTheInvitationHandsTheScreenToTheHeroPick) {
    HometownScene* screen = home();
    TipsSmall* dialog = dialogBy({42014, BodyBuilder().i32(11).i32(22).str("勇者小明")});
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    ASSERT_TRUE(player::press("onConfirm"));
    EXPECT_EQ(dialog->tipType, kTipSmallNone);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
    auto picks = harness::allByType<MFBSet>(screen);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]->getTag(), kTagMFBSet);
    // On the layer the invitation came to, shown, its buttons taking the touches.
    EXPECT_EQ(picks[0]->getParent(), harness::byDeepTag(screen, kTagHomeUINewLayer));
    EXPECT_TRUE(player::shown(picks[0]));
    engine::Control* close = player::button("onClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(close), picks[0]));
    EXPECT_TRUE(picks[0]->invite);
    EXPECT_EQ(picks[0]->dungeonId, 11);
    EXPECT_EQ(picks[0]->teamId, 22);
    // The pick lists the heroes with no power limit.
    EXPECT_TRUE(picks[0]->built);
    EXPECT_FALSE(screen->isAcceptTouch());
    EXPECT_TRUE(sent().empty());
}

// ------------------------------------------------------------------ kinds 24, 25 and the rob-back button

TEST_F(PopupDialogsTest, TheMineNoticesAskForThePageOnlyOnTheMinePage) {
    // The server takes the harvest: its answer drops the notice, so the next one is shown again.
    m_game.onFrame(20516, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        p.send(40516, BodyBuilder().raw(f.body).i32(0).i32(0), gameHandle());
    });
    struct Case {
        bool minePage;
        const char* taker;  // "": the player's own harvest
        Sent requests;
    } cases[] = {
        {true, "", {{20511, ints({2, 3, 4})}, {20516, ints({77})}}},
        {true, "乙", {{20516, ints({77})}, {20511, ints({2, 3, 4})}}},
        {false, "", {{20516, ints({77})}}},
        {false, "乙", {{20516, ints({77})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taker);
        SCOPED_TRACE(c.minePage);
        PlatformLayer* screen = nullptr;
        if (c.minePage) {
            // The silver mines' page 4 of area 3 as its reply opens it, empty.
            serve({40511, BodyBuilder().i32(2).i32(3).i32(4).i32(5).i32(0)});
            harness::step(1);
            screen = dynamic_cast<MineScene*>(harness::runningScene()->childAt(0));
        } else {
            HometownScene* city = home();
            awaitCity(city);
            screen = city;
        }
        ASSERT_NE(screen, nullptr);
        sent();
        // The server's notice of a silver mine harvested, or taken by another player.
        TipsSmall* dialog = dialogBy({40515, BodyBuilder().i32(77).i32(2).i32(3600).i32(100).str(c.taker)});
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(player::shown(dialog->getChildByTag(*c.taker ? kTipSmallMineTaken : kTipSmallMineHarvested)));
        ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
        EXPECT_EQ(sent(), c.requests);
        EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
    }
}

TEST_F(PopupDialogsTest, RobbingBackFightsForTheMineAndStays) {
    for (int row : {2, 999}) {
        SCOPED_TRACE(row);
        // The fight's scene change takes the dialog away: each row starts on a screen of its own.
        auto* screen = PlatformLayer::create();
        harness::runScene(screen);
        m_game.clearFrames();
        Battle* battle = Battle::getInstance();
        battle->battleMusic = "kept.mp3";
        battle->background = "kept.png";
        TipsSmall* dialog = presentTipsSmall(screen, 1, [row](TipsSmall* d) {
            d->displayNodeWithTag(kTipSmallMineTaken);
            d->tipValue = 88;
            d->tipArg1 = row;
        });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(player::press("onRobback"));
        ASSERT_TRUE(player::press("onRobback"));  // held until the battle comes
        EXPECT_EQ(sent(), (Sent{{20516, ints({88})}, {20512, ints({88, 0})}}));
        EXPECT_EQ(battle->battleType, kBattleTypeSpirit);
        ASSERT_NE(ConfigPVPBattle::getInstance(), nullptr);
        const PVPBattle* pvp = ConfigPVPBattle::getInstance()->getItem(row);
        // The reset restores the default music; a missing row copies nothing over it.
        EXPECT_EQ(battle->battleMusic, pvp ? pvp->sound : kDefaultBattleMusic);
        EXPECT_EQ(battle->background, pvp ? pvp->background : "kept.png");
        EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), dialog);
    }
    ASSERT_NE(ConfigPVPBattle::getInstance()->getItem(2), nullptr) << "the shipped table has row 2";
}

// ------------------------------------------------------------------ kinds 18, 17, 30

TEST_F(PopupDialogsTest, SwitchingAccountClosesTheConnectionThenLogsOff) {
    HometownScene* screen = home();
    awaitCity(screen);
    int logOffs = 0;
    const auto previous = Player::links().logOffPlatform;
    Player::links().logOffPlatform = [&] { ++logOffs; };
    m_client->online = 1;
    // The HUD's force button opens the profile; its switch-account button opens the dialog over it.
    ASSERT_TRUE(player::press("onForce"));
    auto* profile = dynamic_cast<PlayerInfoLayer*>(screen->getChildByTag(kTagPlayerInfoLayer));
    ASSERT_NE(profile, nullptr);
    harness::advance(0.5);  // slid in
    ASSERT_TRUE(player::pressIn(profile, "onLogOff"));
    auto* dialog = dynamic_cast<TipsSmall*>(profile->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    sent();  // the profile's own request
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), "切换账号");
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), "是否切换账号?\n点确定将退出至登陆界面。");
    const double pressed = engine::Clock::now();
    const auto stepTo = [&](double seconds) {
        while (engine::Clock::now() < pressed + seconds) frames(1);
    };
    // Touched down and up at the button, without the press's cool-down frames: the request must
    // reach the server (its thread runs on the wall clock) before the first tick closes the line.
    ASSERT_TRUE(player::touch(dialog->btnConfirm));
    EXPECT_EQ(m_client->online, 0);
    EXPECT_TRUE(dialog->isLoadingShown());
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20011).empty(); }));
    stepTo(0.46);
    EXPECT_EQ(TipsSmall::switchAccountTicks, 0);
    stepTo(0.52);
    EXPECT_EQ(TipsSmall::switchAccountTicks, 1);
    ASSERT_TRUE(waitUntil([&] { return !ClientConnect::getInstance()->connected(); }));
    std::vector<uint16_t> ids;
    for (uint16_t id : idsOf(m_game))
        if (id != 29999 && id != 20012) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{20011}));
    stepTo(1.49);
    EXPECT_TRUE(dialog->isLoadingShown());
    EXPECT_EQ(logOffs, 0);
    stepTo(1.52);
    EXPECT_FALSE(dialog->isLoadingShown());
    EXPECT_EQ(logOffs, 1);
    EXPECT_EQ(TipsSmall::switchAccountTicks, 0);
    Player::links().logOffPlatform = previous;
}

TEST_F(PopupDialogsTest, TheMoveConditionsFollowTheMapRow) {
    HometownScene* screen = home();
    ConfigMap* maps = ConfigMap::getInstance();
    ASSERT_NE(maps, nullptr);
    const CMap* row = nullptr;
    for (const auto& [id, r] : maps->getMapInfo())
        if (maps->getDesInfo(r.level) == &r) {
            row = &r;
            break;
        }
    ASSERT_NE(row, nullptr);
    std::string lines;
    if (row->des != "null")
        lines = row->des + "\n" + row->des1 + "\n" + row->des2;
    else if (row->des1 != "null")
        lines = row->des1 + "\n" + row->des2;
    else
        lines = row->des2;
    const std::string hint = "\n*进入世界迁移至其它地图可解除主城等级限制!";
    TipsSmall* dialog =
        presentTipsSmall(screen, 1, [&](TipsSmall* d) { d->setTipType(kTipSmallMoveCondition, row->level); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), "迁移条件");
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), lines + hint);
    EXPECT_EQ(player::shownText(dialog->btnConfirm), "进入世界");
    ASSERT_TRUE(player::press("onCancel"));

    dialog = presentTipsSmall(screen, 1, [](TipsSmall* d) { d->setTipType(kTipSmallMoveCondition, -12345); });
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), hint);
    Player::getInstance()->openMapInfoFlag = 0;
    press(dialog->btnConfirm);
    EXPECT_EQ(Player::getInstance()->openMapInfoFlag, 1);
    // The menu bar asks for the world map, the home city waiting for it.
    EXPECT_EQ(sent(), (Sent{{20901, {}}}));
    EXPECT_TRUE(screen->isLoadingShown());
    EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), dialog);
}

TEST_F(PopupDialogsTest, TheForumKindClosesOnceWithoutThePlayTimeCheck) {
    HometownScene* screen = home();
    // The HUD's forum button opens it.
    ASSERT_TRUE(player::press("onBBS"));
    auto* dialog = harness::byType<TipsSmall>(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTitleIndex), "进入论坛");
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), "进入论坛游戏将切到后台，是否进入论坛？");
    EXPECT_EQ(player::shownText(dialog->btnConfirm), "进入");
    press(dialog->btnConfirm);
    EXPECT_EQ(harness::byType<TipsSmall>(screen), nullptr);
    EXPECT_TRUE(sent().empty());
}

// ------------------------------------------------------------------ forms, cancel, the presenter

TEST_F(PopupDialogsTest, TheOneArgumentFormHidesThePreviousNode) {
    // A dialog on no screen: which node each form leaves visible, whoever opens it.
    TipsSmall* dialog = TipsSmall::layer();
    ASSERT_NE(dialog, nullptr);
    dialog->setTipType(kTipSmallHpLess);
    EXPECT_TRUE(dialog->getChildByTag(kTipSmallHpLess)->isVisible());
    dialog->setTipType(kTipSmallCompensation);
    EXPECT_FALSE(dialog->getChildByTag(kTipSmallHpLess)->isVisible());
    EXPECT_TRUE(dialog->getChildByTag(kTipSmallCompensation)->isVisible());
    dialog->setTipType(kTipSmallMonthCard);
    EXPECT_EQ(dialog->tipType, kTipSmallMonthCard);
    for (engine::Node* child : dialog->getChildren())
        if (child->getTag() > 0) {
            EXPECT_FALSE(child->isVisible()) << child->getTag();
        }
    // Out of range in every form: stored, nothing shown beyond node 1 as laid out, nothing crashes.
    for (int bad : {-7, 0, 34, 1000}) {
        dialog->setTipType(static_cast<E_TipSmallType>(bad));
        dialog->setTipType(static_cast<E_TipSmallType>(bad), 5);
        dialog->setTipType(static_cast<E_TipSmallType>(bad), 5, 6);
        EXPECT_EQ(dialog->displayNodeWithTag(bad), nullptr);
        EXPECT_EQ(dialog->tipType, bad);
    }
}

TEST_F(PopupDialogsTest, CancelGivesTouchesBackToTheScreenBehindABar) {
    HometownScene* screen = home();
    for (bool hud : {true, false}) {
        SCOPED_TRACE(hud);
        PlatformLayer* bar = hud ? static_cast<PlatformLayer*>(HomeUINewLayer::create()) : MainUINewLayer::layer();
        screen->addChild(bar, 0, hud ? kTagHomeUINewLayer : kTagMainUINewLayer);
        TipsSmall* dialog =
            presentTipsSmall(bar, 20, [](TipsSmall* d) { d->setTipType(kTipSmallBuildQueueCD, 1); }, screen);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getZOrder(), 20);
        EXPECT_FALSE(screen->isAcceptTouch());
        // One dialog at a time.
        EXPECT_EQ(presentTipsSmall(screen, 1, nullptr), nullptr);
        EXPECT_EQ(harness::allByType<TipsSmall>(screen).size(), 1u);
        ASSERT_TRUE(player::press("onCancel"));
        EXPECT_TRUE(screen->isAcceptTouch());
        EXPECT_EQ(harness::allByType<TipsSmall>(screen).size(), 0u);
        bar->removeFromParent();
    }
    // A panel host gets its own touches back.
    auto* panel = PlatformLayer::create();
    screen->addChild(panel);
    TipsSmall* dialog = presentTipsSmall(panel, 11, [](TipsSmall* d) { d->setTipType(kTipSmallBuyDebrisSize, 1); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(panel->isAcceptTouch());
    press(dialog->btnConfirm);
    EXPECT_TRUE(panel->isAcceptTouch());
    // Without a parent, closing only drops the dialog.
    TipsSmall* loose = TipsSmall::layer();
    loose->retain();
    loose->onCancel(nullptr, 0);  // not on any screen: no player can touch it, only a reply closes it
    loose->release();
}

TEST_F(PopupDialogsTest, ALayoutWithoutItsPartsRaisesTheAssertBoxAndDoesNotCrash) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "Tips0.ccbi";
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1"><layer class="TipsSmall" size="960,640"><node tag="3" visible="false"/></layer></layout>)";
    engine::LogRecorder::clear();
    HometownScene* screen = home();
    TipsSmall* dialog = presentTipsSmall(screen, 1, [](TipsSmall* d) {
        d->setTipType(kTipSmallBuildQueueCD, 5);
        d->setTipType(kTipSmallBuyPower, 5, 6);
        d->setTipType(kTipSmallWarInfo);
    });
    ASSERT_NE(dialog, nullptr);
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_EQ(dialog->btnConfirm, nullptr);
    EXPECT_EQ(dialog->titleText(), "");
    // The broken layout shows no button a player could touch: the handlers are called as the
    // replies would, and must not crash.
    dialog->onConfirm(nullptr, 0);
    dialog->onCancel(nullptr, 0);
    EXPECT_EQ(player::button("onConfirm"), nullptr);
    std::remove(path.c_str());
}

// ------------------------------------------------------------------ the storm-city error

TEST_F(PopupDialogsTest, StormCityThroughTheErrorHandlerAttacksTheRememberedTarget) {
    auto* screen = PlatformLayer::create();
    harness::runScene(screen);
    Player::getInstance()->setGameState(kGameStateArea);
    Email::getInstance()->revengeTargetId = 9090;
    m_game.clearFrames();
    deliver([&] { push(m_game, 49991, BodyBuilder().str("").i32(20502), gameHandle(), 218); });
    auto* dialog = harness::byType<TipsSmall>(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallStormCity);
    EXPECT_EQ(shownLine(dialog, TipsSmall::kTextIndex), "该玩家已经被你打地屁滚尿流\n是否花费5金币强攻该玩家主城?");
    press(dialog->btnConfirm);
    Sent requests = sent();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), (std::pair<uint16_t, Bytes>{20502, ints({9090, 8, 0})}));
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

// ------------------------------------------------------------------ the silver-shortage dialog

class SilverShortageTest : public PopupDialogsTest {
protected:
    // A request the server refuses for want of silver opens the dialog on the top layer.
    LackLayer* lackBy() {
        serve(refusal(12));
        return dynamic_cast<LackLayer*>(harness::byDeepTag(harness::runningScene(), kTagLackLayer));
    }
    // The market by its site (the city filled first), the server answering its prices.
    engine::Node* openMarket(HometownScene* screen) {
        answerBuildingChecks();
        m_game.onFrame(20109, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40109, BodyBuilder().i32(8).f32(1.f).i32(0).i32(60), gameHandle());
        });
        return openSite(screen, 116, kTagMarketLayer);
    }
};

struct CostCase {
    int64_t amount;
    int rate;
    const char* shown;
};

TEST_F(SilverShortageTest, TheCostGrowsWithTheAmount) {
    const CostCase cases[] = {
        {30, 3, "55"}, {33, 3, "69"}, {2, 3, "1"}, {0, 3, "0"}, {-5, 3, "0"},
        {2147483647LL, 1, "2305843010287435765"},  // far above int: computed in 64 bits
        {9999999999LL, 1, "7"},                    // cannot be bought: the label stays
        {30, 0, "7"},                               // no rate: the label stays
    };
    LackLayer* dialog = LackLayer::layer();
    ASSERT_NE(dialog, nullptr);
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.amount);
        // The dialog is on no screen: the estimate's arithmetic alone, read off its label.
        static_cast<engine::TextLabel*>(dialog->ttfCostGold)->setString("7");
        Player::getInstance()->silverPerGold = c.rate;
        dialog->updateCostGold(c.amount);
        EXPECT_EQ(harness::textOf(dialog->ttfCostGold), c.shown);
    }
    EXPECT_EQ(LackLayer::parseAmount("2147483647"), 2147483647);
    for (const char* bad : {"2147483648", "9999999999", "", "12a", "-1", "12345678901"})
        EXPECT_EQ(LackLayer::parseAmount(bad), -1) << bad;
}

TEST_F(SilverShortageTest, TheRateOpensTheBoxOnceAndAPurchaseClosesIt) {
    HometownScene* screen = home();
    awaitCity(screen);
    LackLayer* dialog = lackBy();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Player::getInstance()->lackPanelOpen, 1);
    EXPECT_FALSE(player::shown(dialog->nodeBuy));
    // No button asks for the rate (its reply comes of the server's accord): the loading stands for
    // a wait the reply ends.
    dialog->displayLoading(10, true, engine::Point());
    deliver([&] { push(m_game, 40118, BodyBuilder().i32(3), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->silverPerGold, 3);
    EXPECT_FALSE(dialog->isLoadingShown());
    ASSERT_TRUE(player::shown(dialog->nodeBuy));
    engine::EditBox* box = dialog->editBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), dialog->spr9Number->getParent());
    EXPECT_EQ(box->getInputMode(), engine::kEditBoxInputModeNumeric);
    EXPECT_EQ(box->getMaxLength(), 10);
    EXPECT_EQ(box->getInputFlag(), 4);
    EXPECT_EQ(player::shownText(dialog->ttfPrice), "单价: 1:3");
    EXPECT_EQ(player::shownText(dialog->ttfCostGold), "0");
    EXPECT_FALSE(dialog->isAcceptTouch());
    EXPECT_TRUE(dialog->nodeBuy->isAcceptTouch());

    // A second rate changes nothing.
    deliver([&] { push(m_game, 40118, BodyBuilder().i32(5), gameHandle()); });
    EXPECT_EQ(dialog->editBox(), box);
    EXPECT_EQ(player::shownText(dialog->ttfPrice), "单价: 1:3");

    // Typing runs the estimate through the delegate.
    box->openKeyboard();
    box->insertText("33");
    // The second answer's rate was stored: 33 / 5 = 6 gives 21.
    EXPECT_EQ(player::shownText(dialog->ttfCostGold), "21");

    deliver([&] { push(m_game, 40119, BodyBuilder().i32(1234).i32(0), gameHandle()); });
    EXPECT_EQ(tipsOn(dialog), (std::vector<std::string>{"购买成功！\n现有银币1234"}));
    // The box closes; its estimate is back to 0 for the next time it opens.
    EXPECT_FALSE(player::shown(dialog->nodeBuy));
    EXPECT_EQ(harness::textOf(dialog->ttfCostGold), "0");
    EXPECT_EQ(dialog->editBox(), nullptr);
    EXPECT_TRUE(dialog->isAcceptTouch());
}

TEST_F(SilverShortageTest, BuyingChecksTheAmountAndTheGold) {
    HometownScene* screen = home();
    awaitCity(screen);
    LackLayer* dialog = lackBy();
    ASSERT_NE(dialog, nullptr);
    // The server's rate opens the buy box.
    serve({40118, BodyBuilder().i32(3)});
    sent();
    engine::EditBox* box = dialog->editBox();
    ASSERT_NE(box, nullptr);
    Player::getInstance()->gold = 68;
    struct Case {
        const char* typed;
        const char* tip;  // null: the request goes
    } cases[] = {
        {"", "银币数量不能为空！"},
        {"33", "您的金币不足！"},   // 69 gold
        {"9999999999", "您的金币不足！"},  // never sent: does not fit the request
        {"30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(c.typed);
        dialog->updateCostGold(LackLayer::parseAmount(c.typed));
        for (engine::Node* tip : harness::findAll(dialog, [](engine::Node* n) { return n->getTag() == kTagFlyTip; }))
            tip->removeFromParent();
        ASSERT_TRUE(player::press("onConfirm"));
        if (c.tip) {
            EXPECT_EQ(tipsOn(dialog), (std::vector<std::string>{c.tip}));
            EXPECT_TRUE(sent().empty());
        } else {
            EXPECT_TRUE(tipsOn(dialog).empty());
            EXPECT_EQ(sent(), (Sent{{20118, ints({30})}}));
        }
    }
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(dialog->editBox(), nullptr);
    EXPECT_FALSE(player::shown(dialog->nodeBuy));
}

struct RoadCase {
    const char* what;
    std::string button;
    bool atHome;
    bool fromPanel;
    int function;
    Sent requests;
    int jump;  // elsewhere: the home jump code; 0 when the dialog stays on this screen
};

TEST_F(SilverShortageTest, TheRoadButtonsAtHomeAndElsewhere) {
    const RoadCase cases[] = {
        {"levy at home", "onLevy", true, false, -1, {{20102, ints({31, 1, 1})}}, 0},
        {"buy at home, from a panel", "onBuy", true, true, -1, {{20102, ints({4711, 1, 1})}}, 0},
        {"mine at home", "onMine", true, false, 7, {{20510, {}}}, 0},
        {"fight at home", "onFight", true, false, 6, {{20508, ints({0})}}, 0},
        {"task at home", "onTask", true, false, 8, {{21501, {}}}, 0},
        {"task elsewhere", "onTask", false, false, 8, {{21501, {}}}, 0},
        // Elsewhere the button goes home with a jump code; the home city's start-up then asks for
        // what the code names.
        {"levy elsewhere", "onLevy", false, false, -1, {{20102, ints({4711, 1, 1})}}, 118},
        {"buy elsewhere", "onBuy", false, false, -1, {{20102, ints({4711, 1, 1})}}, 118},
        {"mine elsewhere", "onMine", false, false, 7, {{20510, {}}}, 1066},
        {"fight elsewhere", "onFight", false, false, 6, {{20508, ints({0})}}, 555666},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Player* player = Player::getInstance();
        player->openedFunctions = {6, 7, 8};
        player->jumpFlag = player->levyTabFlag = 0;
        player->jumpTarget = -1;
        PacketBuildingList::getInstance()->ownerId = 31;
        // At home the real home city; elsewhere only the game state tells the buttons apart, so a
        // plain screen of another state stands for the screen the request was refused on.
        PlatformLayer* screen = nullptr;
        if (c.atHome) {
            fillCity(4711);  // the market among the sites
            HometownScene* city = home();
            awaitCity(city);
            screen = city;
        } else {
            screen = PlatformLayer::create();
            harness::runScene(screen);
            player->setGameState(kGameStateCampaign);
        }
        engine::Ref<engine::Node> panel;  // kept, to see it taken off the screen
        LackLayer* dialog = nullptr;
        if (c.fromPanel) {
            // The market by its site; its black market without silver opens the dialog over it.
            panel = openMarket(static_cast<HometownScene*>(screen));
            ASSERT_NE(panel.get(), nullptr);
            player->silver = 0;
            ASSERT_TRUE(player::pressIn(panel.get(), "onBusiness"));
            ASSERT_TRUE(player::pressIn(panel.get(), "onBlackBuy"));
            dialog = dynamic_cast<LackLayer*>(harness::byDeepTag(screen, kTagLackLayer));
        } else {
            dialog = lackBy();
        }
        ASSERT_NE(dialog, nullptr);
        sent();  // what the road asked on its way
        // The home screen waited for what the city asked at its start-up; what counts is what the
        // button sets.
        if (c.atHome) static_cast<HometownScene*>(screen)->awaitingReply = false;
        ASSERT_TRUE(player::press(c.button));
        // (A jump home builds the city map, which asks for its building list: not the button's.)
        Sent requests;
        for (const auto& f : sent())
            if (f.first != 20101) requests.push_back(f);
        if (c.jump) {
            // The home city's start-up sends its other requests beside the jump's.
            for (const auto& r : c.requests) EXPECT_NE(std::find(requests.begin(), requests.end(), r), requests.end());
            EXPECT_EQ(player->lackPanelOpen, 0);
            EXPECT_NE(dynamic_cast<HometownScene*>(harness::runningScene()->getChildren().at(0)), nullptr);
            EXPECT_EQ(player->jumpTarget, 0);  // taken
            EXPECT_EQ(player->jumpFlag, 1);
            continue;
        }
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(player->lackPanelOpen, 0);
        EXPECT_EQ(harness::allByType<LackLayer>(screen).size(), 0u);
        if (c.fromPanel) {
            EXPECT_EQ(panel->getParent(), nullptr);
        }
        if (c.button == "onBuy") {
            EXPECT_EQ(player->levyTabFlag, 1);
        }
        if (c.atHome && c.button != "onMine") {
            EXPECT_TRUE(screen->isLoadingShown());
        }
        if (c.button == "onMine") {
            auto* chooser = dynamic_cast<MineAreaLayer*>(screen->getChildByTag(kTagMineAreaLayer));
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->getZOrder(), 10);
            EXPECT_FALSE(screen->isAcceptTouch());
        }
        if (c.atHome) {
            const bool awaits = c.button == "onLevy" || c.button == "onBuy" ||
                                c.button == "onTask";
            EXPECT_EQ(static_cast<HometownScene*>(screen)->awaitingReply, awaits);
        }
    }
}

TEST_F(SilverShortageTest, ClosedFunctionsSayWhyAndSendNothing) {
    struct Case {
        const char* button;
        const char* tip;
    } cases[] = {
        {"onTask", "该功能还没开放！"},
        {"onMine", "该功能还没开发！"},
        {"onFight", "该功能还没开发！"},
    };
    HometownScene* screen = home();
    awaitCity(screen);
    Player::getInstance()->openedFunctions.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        LackLayer* dialog = lackBy();
        ASSERT_NE(dialog, nullptr);
        engine::Node* host = dialog->getParent();
        sent();
        ASSERT_TRUE(player::press(c.button));
        EXPECT_EQ(tipsOn(dialog), (std::vector<std::string>{c.tip}));
        EXPECT_EQ(host->getChildByTag(kTagLackLayer), dialog);
        EXPECT_EQ(Player::getInstance()->lackPanelOpen, 1);
        ASSERT_TRUE(player::press("onClose"));
        EXPECT_EQ(Player::getInstance()->lackPanelOpen, 0);
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(SilverShortageTest, CloseGivesTouchesToTheScreenBehindTheBar) {
    HometownScene* screen = home();
    // The home city's own HUD.
    engine::Node* hud = screen->getChildByTag(kTagHomeUINewLayer);
    ASSERT_NE(hud, nullptr);
    // A request the server refuses for want of silver opens the dialog over the top layer.
    deliver([&] { push(m_game, 49991, BodyBuilder().str("").i32(20102), gameHandle(), 12); });
    auto* dialog = dynamic_cast<LackLayer*>(hud->getChildByTag(kTagLackLayer));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(hud->isAcceptTouch());
    EXPECT_TRUE(dialog->onTouchBegan(nullptr));
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_TRUE(screen->isAcceptTouch());
    EXPECT_EQ(hud->getParent(), screen);
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(PopupDialogsTest, TheMenuBarAsksForTheWorldMapUnlessItIsOpen) {
    // A map's castle page as its reply opens it, with the page bar's menu; the world (function 3) open.
    Player::getInstance()->openedFunctions = {3};
    Player::getInstance()->setGameState(kGameStateWorldMap);
    deliver([&] { push(m_game, 40905, minestest::areaPage(3, 1, 5, 1, {}), gameHandle()); });
    harness::step(1);
    harness::advance(0.35);  // slid in: the scene takes touches
    auto* scene = dynamic_cast<AreaScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    m_game.clearFrames();
    Campaign::getInstance()->storeCampLevel(4, 5, true, true);
    // The menu opens by its toggle; its world entry asks for the world map, the scene waiting.
    ASSERT_TRUE(player::press("onSwitchOption"));
    harness::advance(0.4);
    ASSERT_TRUE(player::press("onWorldMap"));
    EXPECT_EQ(sent(), (Sent{{20901, {}}}));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
    EXPECT_TRUE(scene->isLoadingShown());
    EXPECT_FALSE(player::reaches(harness::worldCenter(scene->svAreaList), scene->svAreaList));

    // The home city's menu bar shows no world entry: the tutorial's step calls its operation, which
    // asks for the same, and asks for nothing when the world map is open.
    Campaign::getInstance()->storeCampLevel(4, 5, true, true);
    HometownScene* city = home();
    auto* bar = dynamic_cast<MainUINewLayer*>(harness::byDeepTag(city, kTagMainUINewLayer));
    ASSERT_NE(bar, nullptr);
    bar->onWorldMap();  // no button is bound to it
    EXPECT_EQ(sent(), (Sent{{20901, {}}}));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);
    EXPECT_TRUE(city->isLoadingShown());
    EXPECT_FALSE(city->isAcceptTouch());
    // The world map as the reply opens it: its screens show no world entry to press again.
    deliver([&] { push(m_game, 40901, BodyBuilder().i32(1).i32(1).i32(1).i32(0), gameHandle()); });
    harness::step(1);
    harness::advance(0.35);
    auto* map = dynamic_cast<WorldMapScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(player::button("onWorldMap"), nullptr);
    sent();
    // No screen shows the menu bar over the world map: a bar on no screen calls the operation, which
    // finds the map open and asks for nothing.
    engine::Ref<MainUINewLayer> loose(MainUINewLayer::layer());
    ASSERT_NE(loose.get(), nullptr);
    loose->onWorldMap();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(map->isLoadingShown());
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(PopupDialogsTest, CancellingTheStorePurchaseShowsTheSilverAgain) {
    HometownScene* screen = home();
    Player::getInstance()->silver = 4321;
    Player::getInstance()->gold = 100;
    // The college as its check reply opens it, with its capacity; its invention tab's capacity
    // button asks, the gold shown meanwhile.
    serve(buildingCheck(kCollege));
    serve(collegeCapacity());
    harness::advance(0.5);
    auto* college = dynamic_cast<CollegeLayer*>(screen->getChildByTag(kTagCollegeLayer));
    ASSERT_NE(college, nullptr);
    ASSERT_TRUE(player::press("onInventSkills"));
    ASSERT_TRUE(player::press("onDebris"));
    ASSERT_NE(harness::byType<TipsSmall>(college), nullptr);
    EXPECT_EQ(player::shownText(college->nodeRes->childAt(1)), "100");
    sent();
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(player::shownText(college->nodeRes->childAt(1)), "4321");
    EXPECT_TRUE(college->isAcceptTouch());
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace logintest
