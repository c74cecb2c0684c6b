// The formation screen on the real connection: the list reply opens it, drags send the seat
// requests, the replies redraw the board from the player model, the activate button, the restraint
// tip, the refused request and the time-out, and closing.
#include <climits>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformLayer.h"
#include "Platform/PlatformServices.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "ScreenFixture.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Embattle/ProfRelationLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// `count` formations 1.., `active` flagged (-1 none); formation 2 holds hero 10001 on seat 1 and
// 10002 on seat 9, power 1200.
BodyBuilder formations(int count, int active) {
    BodyBuilder b;
    b.i32(count);
    for (int id = 1; id <= count; ++id) {
        b.i32(id).i32(1).i32(id == active ? 1 : 0).i32(id == 2 ? 1200 : 1000 + id);
        if (id == 2)
            b.i32(2).i32(1).i32(10001).i32(9).i32(10002);
        else
            b.i32(0);
    }
    return b;
}

class FormationTest : public ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        configregistry::destroyAll();
        std::string heroes;
        for (int id = 10001; id <= 10003; ++id)
            heroes += "<item><id>" + std::to_string(id) + "</id><name>将" + std::to_string(id) +
                      "</name><career>1</career><health>1200</health><power>300</power><skill>1001</skill>"
                      "<head_small>head_" + std::to_string(id) + "</head_small><plist>heads</plist></item>";
        temp().write("writable/hero_c.xml", tableFile("hero", heroes));
        std::string rows;
        for (int id = 1; id <= 8; ++id)
            rows += "<item><name>阵" + std::to_string(id) + "</name><id>" + std::to_string(id) +
                    "</id><level>1</level><des>说明" + std::to_string(id) +
                    "</des><resource>f.png</resource><plist>formation</plist></item>";
        temp().write("writable/formation_c.xml", tableFile("formation", rows));
        installWidgetKindFactories();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        PlatformServices::setDeviceType(21);
        connectToGame();
        for (int id = 10001; id <= 10003; ++id) {
            auto hero = std::make_unique<Warrior>();
            hero->init();
            hero->data.heroId = id;
            hero->data.name = "将" + std::to_string(id);
            Player::getInstance()->insertWarrior(std::move(hero));
        }
    }
    void TearDown() override {
        PlatformServices::setDeviceType(0);
        engine::FileUtils::getInstance()->clearSearchPaths();
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    // The screen opened by a list of eight formations, formation 2 active.
    EmbattleLayer* open(int active = 2) {
        m_home = plainScreen();
        send(40301, formations(8, active));
        auto* screen = dynamic_cast<EmbattleLayer*>(m_home->getChildByTag(kTagEmbattleLayer));
        if (!screen)
            for (const std::string& line : engine::LogRecorder::logLines()) ADD_FAILURE() << line;
        return screen;
    }
    static engine::Point at(engine::Node* node) { return harness::worldCenter(node); }
    static engine::Point cellAt(EmbattleLayer* s, int heroId) { return at(s->heroCell(heroId)->childAt(0)); }

    PlatformLayer* m_home = nullptr;
};

TEST_F(FormationTest, Senders) {
    expectSenders({
        {"activate", 20302, [] { return AppConnect::server()->sendEmbattleActive(3); }, ints({3})},
        {"place: formation, seat, hero", 20303, [] { return AppConnect::server()->sendEmbattleIn(2, 5, 10001); },
         ints({2, 5, 10001})},
        {"take off: arguments formation, hero, seat", 20304,
         [] { return AppConnect::server()->sendEmbattleOut(2, 10002, 7); }, ints({2, 7, 10002})},
        {"move: arguments formation, hero, source, target", 20305,
         [] { return AppConnect::server()->sendEmbattleMove(2, 10003, 1, 9); }, ints({2, 1, 9, 10003})},
    });
}

TEST_F(FormationTest, TheListReplyOpensTheScreenOnTheActiveRow) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getZOrder(), 10);
    Player* player = Player::getInstance();
    EXPECT_EQ(player->embattleCount, 8);
    EXPECT_EQ(player->activeEmbattleId, 2);
    EXPECT_EQ(s->selectedId, 2);
    EXPECT_EQ(s->selectedRow, 1);
    // View 400 high, 8 rows of 80: the chosen row comes to the top.
    EXPECT_EQ(s->svFList->getContentOffset(), engine::Point(0, 400 - 640 + 80));
    engine::Node* rows = s->rowContainer();
    ASSERT_EQ(rows->childrenCount(), 8u);
    EXPECT_EQ(rows->childAt(0)->getPosition(), engine::Point(0, 560));
    EXPECT_EQ(rows->childAt(1)->getPosition(), engine::Point(0, 480));
    EXPECT_EQ(rows->childAt(1)->getChildByTag(0)->getScale(), 1.1f);
    EXPECT_TRUE(player::shown(rows->childAt(1)->getChildByTag(1)));
    EXPECT_FALSE(player::shown(rows->childAt(0)->getChildByTag(1)));
    EXPECT_EQ(s->ttfName->getString(), "阵2");
    EXPECT_EQ(s->ttfDes->getString(), "说明2");
    EXPECT_EQ(s->ttfForce->getString(), "1200");
    EXPECT_EQ(s->btnActive->titleForState(engine::kControlStateNormal), "已激活");
    EXPECT_FALSE(s->btnActive->isEnabled());
    // Strip cells 100 apart; the placed heroes marked and their touch areas off.
    ASSERT_EQ(s->stripContainer()->childrenCount(), 3u);
    EXPECT_EQ(s->heroCell(10002)->getPosition(), engine::Point(100, 0));
    EXPECT_TRUE(s->isPlacedMarkShown(10001));
    EXPECT_TRUE(s->isPlacedMarkShown(10002));
    EXPECT_FALSE(s->isPlacedMarkShown(10003));
    EXPECT_FALSE(s->heroCell(10001)->childAt(0)->isAcceptTouch());
    // Figures on slots 1 and 9, layered by index % 3; the slot buttons hold the hero ids.
    EXPECT_EQ(s->heroOnSlot(1), 10001);
    EXPECT_EQ(s->heroOnSlot(9), 10002);
    ASSERT_NE(s->getChildByTag(10002), nullptr);
    EXPECT_EQ(s->getChildByTag(10002)->getZOrder(), 2);
    EXPECT_TRUE(s->slot(1)->isEnabled());
    EXPECT_FALSE(s->slot(5)->isEnabled());
    EXPECT_FALSE(player::shown(s->sprOut));

    // Another list while open changes only the model.
    send(40301, formations(3, 1));
    EXPECT_EQ(harness::allByType<EmbattleLayer>(m_home).size(), 1u);
    EXPECT_EQ(player->activeEmbattleId, 1);
    EXPECT_EQ(s->rowContainer()->childrenCount(), 8u);
    EXPECT_EQ(s->heroOnSlot(1), 10001);

    // A row tapped chooses it.
    s->setCurrSelect(0);
    EXPECT_EQ(s->btnActive->titleForState(engine::kControlStateNormal), "已激活");
    player::tap(at(s->rowContainer()->childAt(1)->getChildByTag(0)));
    EXPECT_EQ(s->selectedRow, 1);
    EXPECT_EQ(s->btnActive->titleForState(engine::kControlStateNormal), "激活");
    EXPECT_TRUE(s->btnActive->isEnabled());
}

TEST_F(FormationTest, ListsThatFitDoNotScrollAndWithoutAnActiveOneRowZeroIsChosen) {
    m_home = plainScreen();
    send(40301, formations(3, -1));
    auto* s = dynamic_cast<EmbattleLayer*>(m_home->getChildByTag(kTagEmbattleLayer));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Player::getInstance()->activeEmbattleId, -1);
    EXPECT_EQ(s->selectedRow, 0);
    EXPECT_EQ(s->svFList->getDirection(), engine::kScrollViewDirectionNone);
    EXPECT_EQ(s->svFList->getContentOffset(), engine::Point(0, 0));
    EXPECT_EQ(s->svWList->getDirection(), engine::kScrollViewDirectionNone);
    EXPECT_EQ(s->btnActive->titleForState(engine::kControlStateNormal), "激活");
}

TEST_F(FormationTest, DragsSendTheirRequestsAfterTheIndicator) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* what;
        std::function<void()> drag;
        uint16_t id;
        Bytes body;
    };
    const std::vector<Case> cases = {
        {"strip to slot 5", [&] { player::drag(cellAt(s, 10003), at(s->slot(5)), 4); }, 20303, ints({2, 5, 10003})},
        {"onto an occupied slot", [&] { player::drag(at(s->slot(1)), at(s->slot(9)), 4); }, 20305,
         ints({2, 1, 9, 10001})},
        {"onto the removal target", [&] { player::drag(at(s->slot(9)), at(s->sprOut), 4); }, 20304,
         ints({2, 9, 10002})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.drag();
        EXPECT_TRUE(s->isLoadingShown());
        auto frames = sent(c.id);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].body, c.body);
        s->hideLoading(0);
        s->updateCurrEmbattle();
        m_game.clearFrames();
    }

    // Onto its own slot, or released outside: nothing goes out, the figure returns, the ghost goes.
    const engine::Point home = s->getChildByTag(10001)->getPosition();
    player::drag(at(s->slot(1)), at(s->slot(1)), 3);
    player::drag(at(s->slot(1)), engine::Point(5, 630), 3);
    EXPECT_EQ(s->getChildByTag(10001)->getPosition(), home);
    player::drag(cellAt(s, 10003), engine::Point(5, 630), 4);
    EXPECT_EQ(s->getChildByTag(EmbattleLayer::kGhostTag), nullptr);
    EXPECT_FALSE(s->isLoadingShown());
    sendMarker(m_game);
    for (uint16_t id : {20303, 20304, 20305}) EXPECT_TRUE(framesOf(m_game, id).empty()) << id;

    // A placed hero's cell takes no drag but opens the hero card while held.
    harness::touchDown(0, cellAt(s, 10001));
    EXPECT_TRUE(player::shown(s->nodeInfo));
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(1)), "将10001");
    EXPECT_EQ(s->stripHero, -1);
    harness::touchUp(0, cellAt(s, 10001));
    EXPECT_FALSE(player::shown(s->nodeInfo));
}

TEST_F(FormationTest, RepliesRedrawTheBoardAndTellThePowerOnce) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    s->displayLoading(10, true, engine::Point());
    send(40303, BodyBuilder().i32(2).i32(5).i32(10003).i32(1350));
    EXPECT_FALSE(s->isLoadingShown());
    Embattle* f = Player::getInstance()->getEmbattle(2);
    EXPECT_EQ(f->getWarrior(4), 10003);
    EXPECT_EQ(f->power, 1350);
    EXPECT_EQ(f->powerChange, 0);  // shown, then cleared
    ASSERT_NE(s->getChildByTag(10003), nullptr);
    EXPECT_EQ(s->getChildByTag(10003)->getZOrder(), 1);
    EXPECT_TRUE(s->isPlacedMarkShown(10003));
    EXPECT_EQ(s->ttfForce->getString(), "1350");
    EXPECT_EQ(tipsOn(s), (std::vector<std::string>{"战斗力增加 150"}));
    s->updateCurrEmbattle();
    EXPECT_EQ(tipsOn(s).size(), 1u);

    // A move swaps the two heroes; a take-off empties the slot and lowers the power.
    send(40305, BodyBuilder().i32(2).i32(1).i32(10002).i32(9).i32(10001).i32(1350));
    EXPECT_EQ(s->heroOnSlot(1), 10002);
    EXPECT_EQ(s->heroOnSlot(9), 10001);
    send(40304, BodyBuilder().i32(2).i32(5).i32(10003).i32(1200));
    EXPECT_EQ(s->heroOnSlot(5), 0);
    EXPECT_FALSE(s->slot(5)->isEnabled());
    EXPECT_EQ(s->getChildByTag(10003), nullptr);
    EXPECT_FALSE(s->isPlacedMarkShown(10003));
    EXPECT_EQ(tipsOn(s).back(), "战斗力减少 150");

    // A reply for formation 3 changes formation 3 and redraws formation 2; 3 tells its change later.
    send(40303, BodyBuilder().i32(3).i32(2).i32(10003).i32(1003 - 150));
    EXPECT_EQ(Player::getInstance()->getEmbattle(3)->getWarrior(1), 10003);
    EXPECT_EQ(Player::getInstance()->getEmbattle(3)->powerChange, -150);
    EXPECT_EQ(s->heroOnSlot(2), 0);
    // Unknown formations and seats outside the board change nothing.
    send(40303, BodyBuilder().i32(77).i32(5).i32(10003).i32(1));
    send(40303, BodyBuilder().i32(2).i32(10).i32(10003).i32(1200));
    EXPECT_EQ(s->heroOnSlot(5), 0);
    EXPECT_EQ(Player::getInstance()->getEmbattle(77), nullptr);
}

// Seats from the server at the limits of an int are off the board: the seat replies change no seat
// and the board keeps what it shows (the lowest used to overflow when taken 0-based).
TEST_F(FormationTest, SeatRepliesAtTheLimitsOfAnIntChangeNoSeat) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    const struct {
        const char* what;
        uint16_t id;
        BodyBuilder body;
    } cases[] = {
        {"place on the lowest seat", 40303, BodyBuilder().i32(2).i32(INT32_MIN).i32(10003).i32(1200)},
        {"place on the highest seat", 40303, BodyBuilder().i32(2).i32(INT32_MAX).i32(10003).i32(1200)},
        {"take off the lowest seat", 40304, BodyBuilder().i32(2).i32(INT32_MIN).i32(10001).i32(1200)},
        {"take off the highest seat", 40304, BodyBuilder().i32(2).i32(INT32_MAX).i32(10001).i32(1200)},
        {"move between the lowest seats", 40305,
         BodyBuilder().i32(2).i32(INT32_MIN).i32(10002).i32(INT32_MIN).i32(10001).i32(1200)},
        {"move between the highest seats", 40305,
         BodyBuilder().i32(2).i32(INT32_MAX).i32(10002).i32(INT32_MAX).i32(10001).i32(1200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        send(c.id, c.body);
        const Embattle* f = Player::getInstance()->getEmbattle(2);
        ASSERT_NE(f, nullptr);
        for (int seat = 0; seat < Embattle::kSeats; ++seat)
            EXPECT_EQ(f->getWarrior(seat), seat == 0 ? 10001 : seat == 8 ? 10002 : 0) << "seat " << seat + 1;
        EXPECT_EQ(s->heroOnSlot(1), 10001);
        EXPECT_EQ(s->heroOnSlot(9), 10002);
        EXPECT_EQ(s->getChildByTag(10003), nullptr);
        EXPECT_EQ(player::shownText(s->ttfForce), "1200");
    }
}

// Powers from the server at the limits of an int: the board shows the power named and the tip tells
// the change, stopping at the int limits (the change from the lowest to the highest used to overflow).
TEST_F(FormationTest, PowersAtTheLimitsOfAnIntTellTheirChangeAtTheLimits) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    const struct {
        int32_t power;
        const char* shown;
        const char* tip;  // null: no new tip
    } rows[] = {
        {INT32_MIN, "-2147483648", "战斗力减少 2147483648"},
        {INT32_MAX, "2147483647", "战斗力增加 2147483647"},
        {INT32_MIN, "-2147483648", "战斗力减少 2147483648"},
        {INT32_MIN, "-2147483648", nullptr},
        {-1, "-1", "战斗力增加 2147483647"},
        {INT32_MAX, "2147483647", "战斗力增加 2147483647"},
        {0, "0", "战斗力减少 2147483647"},
    };
    size_t tips = tipsOn(s).size();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        send(40303, BodyBuilder().i32(2).i32(5).i32(10003).i32(row.power));
        EXPECT_EQ(player::shownText(s->ttfForce), row.shown);
        const std::vector<std::string> now = tipsOn(s);
        if (row.tip) {
            ASSERT_EQ(now.size(), tips + 1);
            EXPECT_EQ(now.back(), row.tip);
        } else {
            EXPECT_EQ(now.size(), tips);
        }
        tips = now.size();
        EXPECT_EQ(Player::getInstance()->getEmbattle(2)->power, row.power);
    }
}

// A swap redraws both figures, each standing visibly on its new slot; the strip keeps both heroes
// marked as placed, so neither can be dragged in a second time.
TEST_F(FormationTest, ASwapShowsBothFiguresOnTheirNewSlots) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    send(40305, BodyBuilder().i32(2).i32(1).i32(10002).i32(9).i32(10001).i32(1200));
    for (auto [slotIndex, heroId] : {std::pair{1, 10002}, std::pair{9, 10001}}) {
        SCOPED_TRACE(heroId);
        engine::Node* figure = s->getChildByTag(heroId);
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(harness::visibleChain(figure));
        EXPECT_EQ(figure->getPosition(), NodeHelpers::getPositionToNode(s->slot(slotIndex), s));
        EXPECT_TRUE(s->isPlacedMarkShown(heroId));
    }
    player::drag(cellAt(s, 10002), at(s->slot(5)), 4);
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20303).empty());
}

TEST_F(FormationTest, ARefusalAndTheTimeOutRedrawFromTheRecord) {
    EmbattleLayer* s = open();
    ASSERT_NE(s, nullptr);
    const engine::Point home = s->getChildByTag(10001)->getPosition();
    // The figure follows the touch; the request goes out; the server refuses with 73.
    player::drag(at(s->slot(1)), at(s->slot(5)), 4);
    ASSERT_TRUE(s->isLoadingShown());
    deliver([&] { push(m_game, 49991, BodyBuilder().str("").i32(20305), gameHandle(), 73); });
    EXPECT_FALSE(s->isLoadingShown());
    EXPECT_EQ(s->getChildByTag(10001)->getPosition(), home);
    EXPECT_EQ(s->heroOnSlot(1), 10001);

    // No answer at all: after 10 s the board is redrawn and the player told.
    player::drag(at(s->slot(9)), at(s->slot(5)), 4);
    ASSERT_TRUE(s->isLoadingShown());
    stepSeconds(8.9);  // with the half second of frames after the finger lifted: 9.4 s
    EXPECT_TRUE(s->isLoadingShown());
    stepSeconds(0.7);
    EXPECT_FALSE(s->isLoadingShown());
    EXPECT_EQ(s->heroOnSlot(9), 10002);
    EXPECT_EQ(tipsOn(s).back(), "请检查网络，稍后再试");
}

TEST_F(FormationTest, ActivateTipAndClose) {
    // Opened the way a player opens it: the menu bar's formation entry on the real home scene asks
    // for the list, whose reply opens the screen.
    homecity::S_HomeScreen home;
    ASSERT_TRUE(realhome::open(home, {12}));
    m_home = home.home;
    ASSERT_TRUE(realhome::pressMenuEntry(home.bar, "onFormation"));
    EXPECT_FALSE(m_home->isAcceptTouch());
    send(40301, formations(8, 2));
    auto* s = dynamic_cast<EmbattleLayer*>(m_home->getChildByTag(kTagEmbattleLayer));
    ASSERT_NE(s, nullptr);
    s->setCurrSelect(3);
    ASSERT_TRUE(s->btnActive->isEnabled());
    ASSERT_TRUE(player::tap(s->btnActive));
    EXPECT_FALSE(s->isLoadingShown());
    auto frames = sent(20302);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, ints({4}));
    send(40302, BodyBuilder().i32(4));
    EXPECT_EQ(Player::getInstance()->activeEmbattleId, 4);
    EXPECT_EQ(s->btnActive->titleForState(engine::kControlStateNormal), "已激活");
    EXPECT_FALSE(s->btnActive->isEnabled());

    // The restraint tip slides in; closing it gives the touches back and redraws the board.
    auto* tip = dynamic_cast<ProfRelationLayer*>(s->getChildByTag(kTagProfRelationLayer));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getZOrder(), 50);
    EXPECT_EQ(s->nodeInfo->getZOrder(), 49);
    ASSERT_TRUE(player::press("onFormation"));
    EXPECT_TRUE(player::shown(tip));
    EXPECT_FALSE(s->isAcceptTouch());
    harness::advance(0.25);
    EXPECT_EQ(tip->getPosition(), engine::Point(0, 0));
    Player::getInstance()->getEmbattle(4)->powerChange = 30;
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_TRUE(s->isAcceptTouch());
    EXPECT_EQ(tipsOn(s).back(), "战斗力增加 30");

    engine::Ref<EmbattleLayer> keep(s);
    ASSERT_FALSE(m_home->isAcceptTouch());
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(m_home->getChildByTag(kTagEmbattleLayer), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
    EXPECT_TRUE(Player::getInstance()->getEmbattle().empty());
    EXPECT_EQ(Player::getInstance()->activeEmbattleId, 4);
    // Without the screen the seat replies change nothing and redraw nothing.
    send(40303, BodyBuilder().i32(4).i32(5).i32(10003).i32(1));
}

}  // namespace
}  // namespace logintest
