// The hero screen against the scripted game server: the hero list and record replies, the strip and
// its tabs, buying a seat, the equipment body's slots and tooltip, the attributes tab's power tips,
// and the reopening through the player model.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "Common/CommonDefine.h"
#include "support/PlayerView.h"
#include "Common/TipsSmall.h"
#include "Platform/SpriteFrameHelpers.h"
#include "HeroHome.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorAssistant.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Warrior/WarriorState.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "engine/Value.h"

namespace economytest {
namespace {

using logintest::BodyBuilder;
using Bytes = std::vector<uint8_t>;

// Tip colours the tests compare against: red goes with the network failure, the VIP refusal and a
// power loss, green with a bought seat and a power gain.
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};

using logintest::addStandInFrame;

engine::TouchDispatcher* touches() { return engine::Director::getInstance()->getTouchDispatcher(); }

// Fixture for the hero tests. A test sends the server's replies over the scripted connection,
// touches the screen as shown, and then reads three places: the player model, the nodes of the
// open screen and the requests the peer has received.
class HeroScreen : public HeroHomeTest {
protected:
    // The price table and the rank are in place before enterCity, as prepareHome asks. The three
    // rows of type 3 price the first, second and third bought seat and there is no fourth row on
    // purpose: BuyingASeat relies on a fourth purchase finding no price.
    void SetUp() override {
        LoginTest::SetUp();
        prepareHome();
        temp().write("writable/vipfuntionprice_c.xml",
                     tableXml("vipfuntionprice", {"<type>3</type><num>1</num><price>100</price>",
                                                  "<type>3</type><num>2</num><price>200</price>",
                                                  "<type>3</type><num>3</num><price>300</price>"}));
        Player::getInstance()->militaryRank = 1;  // three free seats
        // Both functions are opened before the city is built, so that openWith and the exploration
        // test find their menu bar entries. enterCity also empties the message box log last, so
        // boxes from the start-up don't count in TearDown.
        enterCity({kHeroesFunction, kExplorationFunction});
    }
    // Compares the number of assert boxes before the base class finishes the connection and the
    // city. With the default of 0, a layout member that fails to bind fails whichever test opened
    // that layout, even if the test itself checks nothing about it.
    void TearDown() override {
        EXPECT_EQ(assertBoxes(), m_expectedAsserts);
        HeroHomeTest::TearDown();
    }
    // Sends the hero list: seats, count, then one block per hero. The count is taken from the
    // vector and so agrees with the blocks; a test that wants a count that disagrees has to build
    // the body itself.
    void heroList(int32_t seats, const std::vector<Hero>& heroes) {
        BodyBuilder b;
        b.i32(seats).i32(static_cast<int32_t>(heroes.size()));
        for (const Hero& h : heroes) heroBlock(b, h);
        send(40201, b);
    }
    // Sends the single-record reply, which is one hero block with no count in front of it.
    void record(const Hero& h) {
        BodyBuilder b;
        heroBlock(b, h);
        send(40207, b);
    }
    // Sends the list first, so that the screen finds its heroes in the model when it opens. The
    // result is null when the menu entry can't be pressed, no panel came or it is of another
    // class, which is why callers assert on it before use. The default of 5 seats with three
    // heroes gives the "3/5" that other tests expect.
    WarriorInfoLayer* openWith(const std::vector<Hero>& heroes, int seats = 5) {
        heroList(seats, heroes);
        Player::getInstance()->appendOpenFunc(3);
        // The menu bar's hero entry opens it, on the attributes tab.
        return dynamic_cast<WarriorInfoLayer*>(openFromMenu("onWarrior", kTagWarriorInfoLayer));
    }
    static constexpr int kHeroesFunction = 9;        // the menu bar's hero entry
    static constexpr int kExplorationFunction = 13;  // and its exploration entry
    // The ids are consecutive, so the hero in cell i is 10001 + i. Several tests work out the
    // expected id that way and would break if the order or the ids changed.
    static std::vector<Hero> three() { return {{10001}, {10002}, {10003}}; }
    // A cell is read by child position: 0 is the part the tests touch, 1 the selection frame, 2
    // the portrait whose tag is the hero id. A change to the order of the cell's children breaks
    // these lookups.
    static bool framed(WarriorInfoLayer* s, int i) { return player::shown(s->cell(i)->getChildren()[1]); }

    // Raised by a test that provokes assert boxes on purpose. Googletest builds a new fixture
    // object for each test, so the value doesn't carry over.
    int m_expectedAsserts = 0;
};

// ---------------------------------------------------------------- replies

TEST_F(HeroScreen, HeroListStoresEveryRecordTheCountAndTheSeats) {
    Player* p = Player::getInstance();
    Hero first{10002};
    first.level = 3;
    Hero again{10002};
    again.level = 9;
    // Three blocks with two different ids: the map ends with 2 entries, while heroCount is the 3
    // the message announced. The count is therefore not the map's size, and the later block for
    // 10002 (level 9) wins over the earlier one (level 3).
    heroList(6, {{10001}, first, again});
    EXPECT_EQ(p->getWarriorMapSize(), 2);
    EXPECT_EQ(p->getAllWarrior().at(10002)->data.level, 9) << "a repeated id keeps the last record";
    EXPECT_EQ(p->heroCount, 3);
    EXPECT_EQ(p->heroSeats, 6);
    EXPECT_EQ(m_layer->getChildByTag(kTagWarriorInfoLayer), nullptr);

    // Heroes missing from a later list stay; a count the body cannot hold drops the message.
    heroList(7, {{10003}});
    EXPECT_EQ(p->getWarriorMapSize(), 3);
    // Announces 100000 heroes but carries four bytes after the count. Seats must stay at 7 and the
    // count at 1, so the handler has to judge the count before it stores anything, including the 9
    // seats that come ahead of it.
    send(40201, BodyBuilder().i32(9).i32(100000).i32(10001));
    EXPECT_EQ(p->heroSeats, 7);
    EXPECT_EQ(p->heroCount, 1);
}

TEST_F(HeroScreen, RecordReplyCopiesAHeldHeroAndRefillsTheOpenScreen) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    Player* p = Player::getInstance();
    Warrior* held = p->getAllWarrior().at(10003);
    // Figures planted in the model that the record must leave alone. The pointer is kept across
    // the reply: reading the new level through it shows that the record is copied into the
    // existing hero and the hero isn't replaced by a new object.
    held->data.practice[1] = 77;
    held->data.rebirthLevel = 4;
    // Set to another hero so that the later check proves the reply itself moves the current hero
    // to 10003.
    p->currentHeroId = 10001;

    Hero h{10003};
    h.level = 42;
    h.power = 555;
    record(h);
    EXPECT_EQ(held->data.level, 42);
    EXPECT_EQ(held->data.practice[1], 77) << "practice figures stay";
    EXPECT_EQ(held->data.rebirthLevel, 4) << "rebirth figures stay";
    EXPECT_EQ(p->currentHeroId, 10003);
    EXPECT_EQ(text(screen->body()->ttfWarriorLv), "42");
    EXPECT_EQ(text(screen->attributes()->ttfWarriorStrength), "555");

    // A hero the player does not hold changes no hero but still fills the screen.
    Hero stranger{10004};
    // After this record the model and the screen differ on purpose: the current hero stays 10003,
    // while the attributes tab shows 10004.
    stranger.level = 7;
    record(stranger);
    EXPECT_EQ(p->getAllWarrior().count(10004), 0u);
    EXPECT_EQ(p->currentHeroId, 10003);
    EXPECT_EQ(text(screen->body()->ttfWarriorLv), "7");
    EXPECT_EQ(screen->attributes()->heroId, 10004);
}

TEST_F(HeroScreen, RecordReplyFillsAScreenInsideTheExplorationScreenOnly) {
    heroList(5, three());
    // The exploration screen from the menu bar, its reward bag, and the bag's package button, which
    // opens the hero screen inside the exploration screen.
    m_game.onFrame(21804, [this](logintest::ScriptedPeer& p, const logintest::ReceivedFrame&) {
        p.send(41804, BodyBuilder().i32(0).i32(600), gameHandle());
    });
    m_game.onFrame(21802, [this](logintest::ScriptedPeer& p, const logintest::ReceivedFrame&) {
        p.send(41802, BodyBuilder().i32(0).i32(0).i32(0), gameHandle());
    });
    constexpr int kTagExploration = 1059;
    engine::Node* adventure = openFromMenu("onAdventure", kTagExploration);
    ASSERT_NE(adventure, nullptr);
    ASSERT_TRUE(player::pressIn(adventure, "onPackage"));
    // The bag's node is expected directly after the press, before it is visible. The test
    // therefore waits for it to be shown, plus half a second for it to settle, before touching
    // anything in it.
    engine::Node* bag = adventure->getChildByTag(AdventureLayer::kTagBag);
    ASSERT_NE(bag, nullptr);
    pumpUntil([&] { return player::shown(bag); });
    stepSeconds(0.5);
    // The exploration screen and its bag both have a button with the selector onPackage. pressIn
    // names the node to search, so this one is the bag's and leads to the hero screen.
    ASSERT_TRUE(player::pressIn(bag, "onPackage"));
    auto* inside = dynamic_cast<WarriorInfoLayer*>(adventure->getChildByTag(kTagWarriorInfoLayer));
    ASSERT_NE(inside, nullptr);
    Hero h{10002};
    h.level = 31;
    record(h);
    EXPECT_EQ(text(inside->body()->ttfWarriorLv), "31");

    // Under another top layer the screen is left alone (a bare layer stands in for any panel above).
    PlatformLayer* cover = PlatformLayer::create();
    m_layer->addChild(cover, 20);
    // A new level tells the two effects apart: the model must take 32 while the covered screen
    // keeps showing 31. With 31 sent again the test couldn't see whether the screen had been
    // refilled.
    h.level = 32;
    record(h);
    EXPECT_EQ(text(inside->body()->ttfWarriorLv), "31");
    EXPECT_EQ(Player::getInstance()->getAllWarrior().at(10002)->data.level, 32);
}

TEST_F(HeroScreen, Senders) {
    // Each row gives a label, the message id, the call and the exact body expected on the
    // connection; empty braces mean a message without a body. The integers are compared in order,
    // so a sender that swaps part and item fails here.
    expectSenders({
        {"practice values", 20203, [] { return AppConnect::server()->sendPracticeInfo(10001); }, BodyBuilder().i32(10001).bytes()},
        {"add hero: empty", 20205, [] { return AppConnect::server()->sendAddWarrior(); }, {}},
        {"replace hero: empty", 20207, [] { return AppConnect::server()->sendReplaceWarrior(); }, {}},
        {"practice maxima", 20213, [] { return AppConnect::server()->sendPracticeMax(10002); }, BodyBuilder().i32(10002).bytes()},
        {"rebirth info", 20215, [] { return AppConnect::server()->sendRebirthInfo(10003); }, BodyBuilder().i32(10003).bytes()},
        {"take off: hero, part, item", 20605, [] { return AppConnect::server()->sendTakeEquiment(10001, 2, 200002); },
         BodyBuilder().i32(10001).i32(2).i32(200002).bytes()},
    });
}

// ---------------------------------------------------------------- the screen

TEST_F(HeroScreen, OpensOnTheAttributesTabWithTheStrip) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), m_layer);
    EXPECT_EQ(screen->getZOrder(), 10);
    EXPECT_EQ(screen->getTag(), kTagWarriorInfoLayer);
    EXPECT_FALSE(m_layer->isAcceptTouch());
    // The strip places the cells 100 apart, at x 0, 100 and 200 for the three heroes. The first
    // one is selected on opening, and the others must have their frames hidden.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen->cell(i), nullptr) << i;
        EXPECT_FLOAT_EQ(screen->cell(i)->getPosition().x, 100.f * i);
        EXPECT_EQ(screen->cell(i)->getChildren()[2]->getTag(), 10001 + i) << "the portrait carries the hero id";
        EXPECT_EQ(framed(screen, i), i == 0);
    }
    EXPECT_EQ(text(screen->ttfWarriorCount), "3/5");
    EXPECT_EQ(screen->currIndex, 0);
    EXPECT_EQ(screen->currTab, 1);
    EXPECT_TRUE(player::shown(screen->btnState));
    EXPECT_FALSE(player::shown(screen->btnPackage)) << "function 4 is not open";
    EXPECT_FALSE(player::shown(screen->btnPractice));
    EXPECT_FALSE(player::shown(screen->btnRebirth));
    // The button of the tab in use is disabled, which marks it as current and keeps it from being
    // pressed again; TabsSwitchButtonsPanelsAndRequests follows this state from tab to tab.
    EXPECT_FALSE(dynamic_cast<engine::Control*>(screen->btnState)->isEnabled());
    EXPECT_TRUE(player::shown(screen->attributes()));
    EXPECT_FALSE(player::shown(screen->package()));
    // The practice and rebirth panels are children from the moment the screen opens and are merely
    // hidden, so switching tabs changes visibility and creates nothing.
    ASSERT_NE(screen->getChildByTag(kTagPracticeLayer), nullptr);
    ASSERT_NE(screen->getChildByTag(kTagRebirthLayer), nullptr);
    EXPECT_FALSE(player::shown(screen->getChildByTag(kTagPracticeLayer)));
    EXPECT_FALSE(player::shown(screen->getChildByTag(kTagRebirthLayer)));
    EXPECT_EQ(text(screen->body()->ttfWarriorName), "英雄10001");
    EXPECT_EQ(screen->attributes()->heroId, 10001);
    EXPECT_TRUE(requests(20211).empty()) << "a held hero is filled from the model";

    // A second opener does nothing while the screen is there.
    EXPECT_EQ(WarriorInfoLayer::open(m_layer, 2), nullptr);
}

TEST_F(HeroScreen, NoHeroesGiveAnEmptyStrip) {
    WarriorInfoLayer* screen = openWith({}, 4);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen->ttfWarriorCount), "0/4");
    EXPECT_EQ(screen->cell(0), nullptr);
    // With no heroes the index is -1, not 0, so code that uses currIndex must expect a value that
    // names no cell. No record is requested either, since there is no hero to ask for.
    EXPECT_EQ(screen->currIndex, -1);
    EXPECT_TRUE(requests(20211).empty());
}

TEST_F(HeroScreen, TabsSwitchButtonsPanelsAndRequests) {
    // Opened before the screen is, because the inventory's tab button stays hidden without
    // function 4 and the first case could not press it.
    Player::getInstance()->appendOpenFunc(4);
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    PackageLayer* inventory = screen->package();
    // The cases run as one walk, 1 to 2, 3, 4 and back to 1, and each starts from the tab the one
    // before it left. Reordering them is fine as long as none repeats the tab it starts from,
    // since the previous tab's button is expected to be enabled again.
    struct Case {
        const char* selector;
        int tab;
        engine::Node* panel;
        std::vector<uint16_t> sent;
        bool shown;  // the screen shows the tab's button
    } cases[] = {
        {"onPacket", 2, inventory, {}, true},
        {"onPractice", 3, screen->getChildByTag(kTagPracticeLayer), {20213, 20203}, false},
        {"onRebirth", 4, screen->getChildByTag(kTagRebirthLayer), {20215}, false},
        {"onState", 1, screen->attributes(), {}, true},
    };
    // Index 0 is filled with null so that the tab numbers 1 to 4 can be used as indexes directly,
    // here and in the panels below.
    engine::Node* buttons[] = {nullptr, screen->btnState, screen->btnPackage, screen->btnPractice, screen->btnRebirth};
    engine::Node* panels[] = {nullptr, screen->attributes(), inventory, screen->getChildByTag(kTagPracticeLayer),
                              screen->getChildByTag(kTagRebirthLayer)};
    int previous = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // The inventory's redraw rewrites its counters.
        dynamic_cast<engine::TextLabel*>(inventory->ttfCurrCapacity)->setString("x");
        // The peer keeps the requests of the whole test, so a switch is judged by how many were
        // added since this point and not by the total.
        std::map<uint16_t, size_t> before;
        for (uint16_t id : c.sent) before[id] = requests(id).size();
        auto* button = dynamic_cast<engine::Control*>(buttons[c.tab]);
        if (c.shown) {
            ASSERT_TRUE(player::press(c.selector));
        } else {
            // The screen keeps the practice and rebirth tab buttons hidden: no finger reaches them.
            EXPECT_FALSE(player::shown(button));
            // Enabled first, so that the later check that the button is disabled proves the tab
            // switch did it and not an earlier state. The event is then raised on the button
            // itself, which still runs the handler bound in the layout.
            button->setEnabled(true);
            button->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
        }
        EXPECT_EQ(screen->currTab, c.tab);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(player::shown(c.panel));
        EXPECT_TRUE(dynamic_cast<engine::Control*>(buttons[previous])->isEnabled());
        EXPECT_FALSE(player::shown(panels[previous]));
        // The inventory is in the touch dispatcher while its own tab is shown and out of it on the
        // others. Were it left registered while hidden, it could take touches meant for the panel
        // in front.
        EXPECT_EQ(touches()->isRegistered(inventory), c.tab == 2);
        // Off its tab the inventory is hidden: its counter is read to show no redraw rewrote it.
        EXPECT_EQ(c.tab == 2 ? player::shownText(inventory->ttfCurrCapacity) : harness::textOf(inventory->ttfCurrCapacity),
                  c.tab == 2 ? "0" : "x");
        for (uint16_t id : c.sent) {
            const auto sent = requests(id);
            ASSERT_EQ(sent.size(), before[id] + 1) << id;
            EXPECT_EQ(sent.back(), BodyBuilder().i32(10001).bytes()) << id << ": the current hero";
        }
        previous = c.tab;
    }
}

TEST_F(HeroScreen, CellsFillTheTabsOrAskForTheRecord) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    // A held hero: both tabs from the model, nothing sent.
    ASSERT_TRUE(player::tap(screen->cell(1)->getChildren()[0]));
    EXPECT_EQ(screen->currIndex, 1);
    EXPECT_TRUE(framed(screen, 1));
    EXPECT_FALSE(framed(screen, 0));
    EXPECT_EQ(screen->body()->heroId, 10002);
    EXPECT_EQ(screen->attributes()->heroId, 10002);
    EXPECT_EQ(Player::getInstance()->currentHeroId, 10002);
    EXPECT_TRUE(requests(20211).empty());

    // The current cell, or a move of 60, does nothing.
    ASSERT_TRUE(player::tap(screen->cell(1)->getChildren()[0]));
    // The drag starts on cell 2, whose hero is not the current one, and ends 60 higher after three
    // moves. That the index stays 1 shows the movement cancels the selection; started on cell 1 it
    // would prove nothing.
    const engine::Point from = harness::worldCenter(screen->cell(2)->getChildren()[0]);
    player::drag(from, from + engine::Point{0, 60}, 3);
    EXPECT_EQ(screen->currIndex, 1);

    // A hero the model no longer holds: the indicator and the record request.
    Player::getInstance()->deleteWarrior(10003);
    ASSERT_TRUE(player::tap(screen->cell(2)->getChildren()[0]));
    EXPECT_TRUE(screen->isLoadingShown());
    EXPECT_EQ(requests(20211).back(), BodyBuilder().i32(10003).bytes());
    EXPECT_EQ(screen->body()->heroId, 10002) << "the tabs wait for the record";

    // On time-out the touches come back with the tip.
    stepSeconds(10.1);
    EXPECT_FALSE(screen->isLoadingShown());
    EXPECT_TRUE(screen->isAcceptTouch());
    auto tips = tipsUnder(screen);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, "请检查网络，稍后再试");
    EXPECT_EQ(tips.back().color, kRed);
    EXPECT_EQ(tips.back().size, 20);
}

TEST_F(HeroScreen, ChangingHeroOnPracticeOrRebirthAlsoAsksForTheirFigures) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    struct Case {
        int tab;
        int index;
        std::vector<uint16_t> sent;
    } cases[] = {{3, 1, {20213, 20203}}, {4, 2, {20215}}, {1, 0, {}}};
    // The practice and rebirth tabs have no shown button and hold the strip under their loading
    // until the figures come (the peer sends none): tab and hero are chosen directly.
    for (const Case& c : cases) {
        // setState sends the new tab's requests for the hero selected so far. The counts are taken
        // after it, so what the loop measures comes from the change of hero alone.
        screen->setState(c.tab);
        std::map<uint16_t, size_t> before;
        for (uint16_t id : {20213, 20203, 20215}) before[id] = requests(id).size();
        screen->setCurrWarrior(c.index);
        // All three ids are checked in every case, not just the wanted ones: on tab 4 a change to
        // cell 2 must send 20215 for hero 10003 and leave 20213 and 20203 as they were.
        for (uint16_t id : {20213, 20203, 20215}) {
            const bool wanted = std::find(c.sent.begin(), c.sent.end(), id) != c.sent.end();
            const auto sent = requests(id);
            ASSERT_EQ(sent.size(), before[id] + (wanted ? 1 : 0)) << "tab " << c.tab << " id " << id;
            if (wanted) {
                EXPECT_EQ(sent.back(), BodyBuilder().i32(10001 + c.index).bytes());
            }
        }
        EXPECT_EQ(screen->isLoadingShown(), !c.sent.empty()) << c.tab;
        // Takes the loading down before the next case. Without it the last case, which expects
        // none after its change of hero, could see the one left by the rebirth tab.
        screen->hideLoading(0);
    }
}

TEST_F(HeroScreen, BuyingASeat) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    Player* p = Player::getInstance();
    struct Case {
        int seats;
        int vip;
        int price;         // 0: no dialog
        int neededVip;     // > 0: the VIP tip
        bool buttonShown;  // after updateWarriorCount
    } cases[] = {
        {3, 0, 100, 0, true},   // none bought: row (3, 1)
        {5, 0, 300, 0, true},   // two bought: row (3, 3)
        {1, 0, 100, 0, true},   // fewer than the rank's: row (3, 1)
        {6, 0, 0, 2, false},    // three bought: the VIP level that allows a fourth
        {6, 5, 0, 0, false},    // no row (3, 4): no dialog, the button hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seats);
        p->heroSeats = c.seats;
        p->vip[0] = c.vip;
        // Shown again by hand before each update, so that a hidden button afterwards is the work
        // of updateWarriorCount. Otherwise the last case would pass on what the case before it
        // left behind.
        screen->btnAddWarr->setVisible(true);
        // The two cases with 6 seats both hide the button but part in the handler: at VIP 0 the
        // level is refused with a tip that names level 2, while at VIP 5 the level passes and the
        // missing price row ends the purchase without a word.
        screen->updateWarriorCount(c.seats);
        EXPECT_EQ(text(screen->ttfWarriorCount), "3/" + std::to_string(c.seats));
        EXPECT_EQ(player::shown(screen->btnAddWarr), c.buttonShown);
        clearTips(screen);
        if (c.buttonShown) {
            ASSERT_TRUE(player::tap(screen->btnAddWarr));
        } else {
            // The hidden button takes no touch: its handler is called directly.
            screen->onWarriorCount();
        }
        auto* dialog = dynamic_cast<TipsSmall*>(screen->getChildByTag(kTagTipsSmall));
        if (c.neededVip > 0) {
            EXPECT_EQ(dialog, nullptr);
            auto tips = tipsUnder(screen);
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0].text, "需要" + std::to_string(c.neededVip) + "级VIP才能使用该功能！");
            EXPECT_EQ(tips[0].color, kRed);
            EXPECT_EQ(tips[0].size, 20);
            continue;
        }
        if (c.price == 0) {
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->tipType, kTipSmallBuyHeroSeat);
        EXPECT_EQ(dialog->bodyText(), "是否花费" + std::to_string(c.price) + "金币购买勇者位?");
        EXPECT_EQ(dialog->getZOrder(), 1);
        EXPECT_FALSE(screen->isAcceptTouch());
        ASSERT_TRUE(player::tap(screen->btnAddWarr));
        // The dialogs are counted among the children because getChildByTag returns a single match
        // and would not reveal a second one.
        int dialogs = 0;
        for (engine::Node* child : screen->getChildren()) dialogs += child->getTag() == kTagTipsSmall;
        EXPECT_EQ(dialogs, 1) << "a second tap opens none";
        ASSERT_TRUE(player::press("onCancel"));
        EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
        EXPECT_TRUE(screen->isAcceptTouch()) << "the cancelled dialog gives the touches back";
    }

    // Confirm sends a bare 21404; the reply closes the dialog and rewrites the count.
    p->heroSeats = 3;
    p->vip[0] = 0;
    screen->btnAddWarr->setVisible(true);
    screen->updateWarriorCount(3);
    ASSERT_TRUE(player::tap(screen->btnAddWarr));
    auto* dialog = dynamic_cast<TipsSmall*>(screen->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(player::press("onConfirm"));
    // Compared with the whole list, not just the last entry: exactly one empty request also proves
    // that the dialogs cancelled in the loop sent nothing.
    EXPECT_EQ(requests(21404), (std::vector<Bytes>{Bytes{}}));
    // The seat figure is set by hand before the reply arrives. The label must then read "3/4",
    // which shows that the handler rewrites it from the model and doesn't add a seat of its own.
    p->heroSeats = 4;
    clearTips(screen);
    send(41404, BodyBuilder().i32(1));
    EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
    EXPECT_TRUE(screen->isAcceptTouch()) << "the closed dialog gives the touches back";
    EXPECT_EQ(text(screen->ttfWarriorCount), "3/4");
    auto tips = tipsUnder(screen);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "购买成功!勇者位+1");
    EXPECT_EQ(tips[0].color, kGreen);
    EXPECT_EQ(tips[0].size, 20);
}

TEST_F(HeroScreen, SeatReplyWithoutTheScreenRefreshesTheTavernOrTheWorkshop) {
    // Both panels open at once is no player's state: they are placed by hand to show which one the
    // reply looks for first.
    MagicStoneLayer* workshop = MagicStoneLayer::layer();
    ASSERT_NE(workshop, nullptr);
    m_layer->addChild(workshop, 10, kTagMagicStoneLayer);
    Player::getInstance()->heroCount = 2;
    Player::getInstance()->heroSeats = 6;
    send(41404, BodyBuilder().i32(1));
    EXPECT_EQ(text(workshop->ttfHeroNum), "2/6");
    EXPECT_TRUE(hasTip(workshop, "购买成功!勇者位+1"));

    PubLayer* tavern = PubLayer::layer();
    ASSERT_NE(tavern, nullptr);
    m_layer->addChild(tavern, 10, kTagPubLayer);
    // Changed from 6 to 8 so that a refreshed label and a stale one can be told apart: the tavern
    // must show 8 while the workshop still shows "2/6".
    Player::getInstance()->heroSeats = 8;
    send(41404, BodyBuilder().i32(1));
    EXPECT_EQ(text(tavern->ttfMaxNum), "8");
    EXPECT_TRUE(hasTip(tavern, "购买成功!勇者位+1"));
    EXPECT_EQ(text(workshop->ttfHeroNum), "2/6") << "only the first found is refreshed";
}

TEST_F(HeroScreen, CloseRemovesTheScreenAndItsTouchHandlers) {
    Player::getInstance()->appendOpenFunc(4);  // the inventory tab's button
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    // The inventory registers for touches on its own tab alone, so the screen is switched there
    // first. Only then are all four handlers registered, and their removal can be checked after
    // closing.
    ASSERT_TRUE(player::pressIn(screen, "onPacket"));
    engine::TouchHandler* handlers[] = {screen, screen->body(), screen->attributes(), screen->package()};
    for (engine::TouchHandler* h : handlers) EXPECT_TRUE(touches()->isRegistered(h));
    // The extra reference keeps the screen alive once its parent drops it. Without it the reads of
    // currIndex and the handler checks after the close could touch freed memory; the release at
    // the end gives the reference back.
    screen->retain();
    ASSERT_TRUE(player::pressIn(screen, "onClose"));
    EXPECT_EQ(screen->currIndex, -1);
    EXPECT_EQ(m_layer->getChildByTag(kTagWarriorInfoLayer), nullptr) << "removed at once";
    for (engine::TouchHandler* h : handlers) EXPECT_FALSE(touches()->isRegistered(h));
    EXPECT_TRUE(m_layer->isAcceptTouch());
    screen->release();
}

TEST_F(HeroScreen, AssistantTipTakesAndGivesBackTheTouches) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    // The tip is a hidden child of the screen from the start. Showing it hands the touches over
    // from the screen to the tip, and closing it hides it and hands them back without removing the
    // node.
    auto* tip = dynamic_cast<WarriorAssistant*>(screen->getChildByTag(kTagWarriorAssistant));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(player::shown(tip));
    ASSERT_TRUE(player::pressIn(screen->attributes(), "onAssistant"));
    EXPECT_TRUE(player::shown(tip));
    EXPECT_FALSE(screen->isAcceptTouch());
    EXPECT_TRUE(tip->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(tip, "onClose"));
    EXPECT_FALSE(player::shown(tip));
    EXPECT_TRUE(screen->isAcceptTouch());
}

TEST_F(HeroScreen, PlayerViewLayerOpensTheAttributesOrTheInventory) {
    heroList(5, three());
    Player* p = Player::getInstance();
    // Opens the screen through the player model, with no menu entry touched: argument 1 leads to
    // the attributes tab and 2 to the inventory.
    p->viewLayer(1);
    auto* screen = dynamic_cast<WarriorInfoLayer*>(m_layer->getChildByTag(kTagWarriorInfoLayer));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currTab, 1);

    // The seat dialog holds the screen's touches.
    ASSERT_TRUE(player::tap(screen->btnAddWarr));
    ASSERT_FALSE(screen->isAcceptTouch());
    // A marker the inventory's redraw overwrites. The "0" expected below can therefore only come
    // from the redraw.
    dynamic_cast<engine::TextLabel*>(screen->package()->ttfCurrCapacity)->setString("x");
    p->viewLayer(2);
    EXPECT_EQ(m_layer->getChildByTag(kTagWarriorInfoLayer), screen) << "the open screen is reused";
    EXPECT_EQ(screen->currTab, 2);
    EXPECT_TRUE(screen->isAcceptTouch());
    EXPECT_EQ(player::shownText(screen->package()->ttfCurrCapacity), "0") << "the inventory redrawn";

    ASSERT_TRUE(player::press("onClose"));
    // The screen was closed, so this call has to create one and land directly on tab 2. It does so
    // although function 4, which shows the inventory's tab button, is not opened in this test.
    p->viewLayer(2);
    screen = dynamic_cast<WarriorInfoLayer*>(m_layer->getChildByTag(kTagWarriorInfoLayer));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currTab, 2);
}

// ---------------------------------------------------------------- the body and the attributes

TEST_F(HeroScreen, BodyShowsTheRecordWithBarsAndTheFigureOnlyOnAHeroChange) {
    for (const char* frame : {"pro_1.png", "pro_2.png", "pro_3.png"}) addStandInFrame(frame);
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    WarriorInfo* body = screen->body();
    // A copy, so that the figures changed below don't reach the hero in the model, which is loaded
    // again later for comparison.
    S_WarriorData d = Player::getInstance()->getAllWarrior().at(10001)->data;
    // The bars are value over maximum, held between 0 and 1: 500 of 1000 gives 0.5, 1500 of 1000
    // stays at 1 and -5 of 200 at 0. A maximum of 0 or below gives an empty bar and no division.
    // The labels keep the raw figures, such as "1500/1000".
    struct Case {
        int hp, maxHp, exp, nextExp;
        float hpBar, expBar;
    } cases[] = {{500, 1000, 50, 200, 0.5f, 0.25f}, {1500, 1000, 300, 200, 1.f, 1.f},
                 {0, 1000, -5, 200, 0.f, 0.f},      {10, 0, 10, -1, 0.f, 0.f}};
    for (const Case& c : cases) {
        d.health = c.hp, d.maxHealth = c.maxHp, d.exp = c.exp, d.nextExp = c.nextExp;
        // A loading is put up each time to show that filling the body takes it down. This is how
        // the wait begun by tapping a cell without a held hero ends.
        screen->displayLoading(10, true, {0, 0});
        body->loadWarriorInfo(d);
        EXPECT_EQ(text(body->ttfWarriorHP), std::to_string(c.hp) + "/" + std::to_string(c.maxHp));
        EXPECT_EQ(text(body->ttfWarriorEXP), std::to_string(c.exp) + "/" + std::to_string(c.nextExp));
        EXPECT_FLOAT_EQ(body->sprWarriorHP->getScaleX(), c.hpBar) << c.hp;
        EXPECT_FLOAT_EQ(body->sprWarriorEXP->getScaleX(), c.expBar) << c.exp;
        EXPECT_FALSE(screen->isLoadingShown());
    }
    EXPECT_EQ(text(body->ttfWarriorPotential), "1.2");  // 1.25 as a float
    EXPECT_EQ(text(body->ttfWarriorLv), "10");
    EXPECT_EQ(body->ttfWarriorName->getColor(), kQualityColors[4]);
    auto* emblem = dynamic_cast<engine::Sprite*>(body->sprWarriorType);
    EXPECT_EQ(emblem->displayedFrameName(), "pro_1.png");

    // The figure node carries the id of the hero it draws as a string in its user object, which
    // lets the test tell what is drawn without comparing pictures. Empty means that none is
    // attached.
    auto figureOf = [&] {
        auto* hero = dynamic_cast<engine::String*>(body->sprHero->getUserObject());
        return hero ? hero->getString() : std::string();
    };
    EXPECT_EQ(figureOf(), "10001");
    EXPECT_EQ(body->sprHero->getParent(), body);
    EXPECT_EQ(body->sprHero->getZOrder(), 0);

    // The same hero again keeps the emblem and the figure; a hero change redraws both; a hero without
    // a row keeps them.
    emblem->setDisplayFrame(SpriteFrameHelpers::spriteFrameByName("pro_3.png", "pro"));
    body->sprHero->setUserObject(engine::String::create("kept"));
    body->loadWarriorInfo(d);
    EXPECT_EQ(emblem->displayedFrameName(), "pro_3.png");
    EXPECT_EQ(figureOf(), "kept");
    body->loadWarriorInfo(Player::getInstance()->getAllWarrior().at(10002)->data);
    EXPECT_EQ(emblem->displayedFrameName(), "pro_2.png");
    EXPECT_EQ(figureOf(), "10002");
    S_WarriorData unknown = d;
    unknown.heroId = 19999;
    // Profession 1 would bring back pro_1.png if the emblem were taken from the record. It stays
    // pro_2.png, so the emblem depends on the hero's table row, while the body still takes over
    // the new id.
    unknown.profession = 1;
    body->loadWarriorInfo(unknown);
    EXPECT_EQ(emblem->displayedFrameName(), "pro_2.png");
    EXPECT_EQ(body->heroId, 19999);
    // The cast picks the overload that takes a pointer; the calls above pass the record itself.
    // Null must leave the id from the last record in place.
    body->loadWarriorInfo(static_cast<const S_WarriorData*>(nullptr));
    EXPECT_EQ(body->heroId, 19999) << "no record, no change";
}

// Adds to the hero screen two worn pieces on the first hero, for the tests of the slots, the
// tooltip and taking off.
class HeroBody : public HeroScreen {
protected:
    void SetUp() override {
        HeroScreen::SetUp();
        addStandInFrame("equip_1.png");
        addStandInFrame("equip_2.png");
        Player::getInstance()->appendOpenFunc(4);  // the inventory tab's button
        screen = openWith(three());
        ASSERT_NE(screen, nullptr);
        hero = Player::getInstance()->getAllWarrior().at(10001);
        // Worn on part 1: colour 4, strengthened twice, two gems; on part 2: colour 3, plain.
        hero->insertEquipment(std::make_unique<Equipment>(0, 200001, 1, 2, 2, std::vector<int32_t>{500001, 500001}));
        hero->insertEquipment(std::make_unique<Equipment>(0, 200002, 1, 0, 0, std::vector<int32_t>{}));
        // The pieces were put on after the screen had opened, so the first hero is shown once
        // more; until then the slots are drawn without them.
        screen->viewWarriorInfo(0);
        body = screen->body();
    }
    // Finds a slot by its part number as tag, then a child by position: 0 the touch area, 1 the
    // icon, 2 the selection frame, 3 the quality frame, 4 the level, 5 the gem marker. The slot's
    // node must exist, since the result of the lookup is used without a check.
    engine::Node* slot(int part, size_t child) { return body->getChildByTag(part)->getChildren()[child]; }
    WarriorInfoLayer* screen = nullptr;
    Warrior* hero = nullptr;
    WarriorInfo* body = nullptr;
};

TEST_F(HeroBody, SlotsShowIconQualityLevelAndSockets) {
    auto frameOf = [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n)->displayedFrameName(); };
    EXPECT_TRUE(player::shown(slot(1, 1)));
    EXPECT_EQ(frameOf(slot(1, 1)), "equip_1.png");
    EXPECT_EQ(frameOf(slot(1, 3)), "pic-purple.png");
    EXPECT_EQ(text(slot(1, 4)), "2");
    EXPECT_TRUE(player::shown(slot(1, 4)));
    EXPECT_TRUE(player::shown(slot(1, 5)));
    EXPECT_EQ(frameOf(slot(1, 5)), "ico-mosaic-2.png");
    EXPECT_EQ(frameOf(slot(2, 3)), "pic-blue.png");
    EXPECT_FALSE(player::shown(slot(2, 4))) << "level 0 shows no level";
    EXPECT_FALSE(player::shown(slot(2, 5))) << "no gems, no marker";
    // An empty slot hides children 1 to 5. Child 0 is left out of the loop because it is the area
    // that takes the touch, and an empty slot can still be tapped.
    for (size_t child = 1; child <= 5; ++child) EXPECT_FALSE(player::shown(slot(3, child))) << child;

    // The body update: none on a part empties that slot and disables the inventory's button.
    auto* use = dynamic_cast<engine::Control*>(screen->package()->btnUse);
    use->setEnabled(true);
    body->updaBadyEquipment(nullptr, 2);
    for (size_t child = 1; child <= 5; ++child) EXPECT_FALSE(player::shown(slot(2, child))) << child;
    EXPECT_FALSE(use->isEnabled());
    use->setEnabled(true);
    // One value on each side of the accepted parts. The button was enabled just before, so if it
    // is still enabled neither call was treated as emptying a slot.
    for (int part : {0, 7}) body->updaBadyEquipment(nullptr, part);
    EXPECT_TRUE(use->isEnabled()) << "parts 0 and 7 are ignored";
    EXPECT_TRUE(player::shown(slot(1, 1)));
    // The part argument is 0 here, which is ignored when there is no piece. With a piece the
    // argument doesn't decide: 200002 belongs to part 2 and is drawn there, with level 1.
    Equipment again(0, 200002, 1, 1, 0, {});
    body->updaBadyEquipment(&again, 0);
    EXPECT_TRUE(player::shown(slot(2, 1))) << "a piece goes to its own part";
    EXPECT_EQ(text(slot(2, 4)), "1");
    EXPECT_TRUE(player::shown(slot(2, 4)));
}

TEST_F(HeroBody, APartWithoutASlotNodeIsNotDrawn) {
    // With the node gone, both filling and emptying part 2 have to pass over it without using a
    // null slot, and the drawing of the whole hero must go on to the others.
    body->removeChildByTag(2, true);
    screen->viewWarriorInfo(0);
    Equipment piece(0, 200002, 1, 1, 1, {500001});
    body->updaBadyEquipment(&piece, 2);
    body->updaBadyEquipment(nullptr, 2);
    body->showEquiInfo(2);
    EXPECT_TRUE(player::shown(slot(1, 1))) << "the other slots are drawn";
    EXPECT_TRUE(player::shown(body->nodeEquiInfo)) << "the tooltip reads the worn piece, slot or not";
}

TEST_F(HeroBody, ASingleTapShowsTheTooltipAfterTheWindowAndRetitlesTheInventory) {
    ASSERT_TRUE(player::pressIn(screen, "onPacket"));
    PackageLayer* inventory = screen->package();
    // Pretends that a grid cell of the inventory is selected. Touching a worn piece must clear it
    // to -1, so that the shared button acts on the worn piece and not on the grid.
    inventory->currGridIndex = 5;
    ASSERT_TRUE(player::touch(slot(2, 0)));
    EXPECT_EQ(body->selectedSlot, 2);
    EXPECT_TRUE(player::shown(slot(2, 2))) << "the selection frame";
    EXPECT_EQ(inventory->currGridIndex, -1);
    auto* use = dynamic_cast<engine::Button*>(inventory->btnUse);
    EXPECT_EQ(use->titleForState(engine::kControlStateNormal), "脱下");
    EXPECT_EQ(use->getTag(), 9);
    EXPECT_TRUE(use->isEnabled());
    // A step is 0.042 s, so seven steps are 0.294 s and the eighth reaches 0.336 s. The tooltip
    // waits out the time for a second tap, and the test pins its end between these two moments;
    // another step length would need other counts.
    harness::step(7);
    EXPECT_FALSE(player::shown(body->nodeEquiInfo)) << "0.294 s";
    harness::step(1);
    EXPECT_TRUE(player::shown(body->nodeEquiInfo)) << "0.336 s";
    EXPECT_EQ(text(body->nodeEquiInfo->getChildByTag(0)), "铁甲");
    EXPECT_TRUE(requests(20605).empty());

    // An empty part: the button is disabled and the tooltip stays hidden.
    ASSERT_TRUE(player::touch(slot(4, 0)));
    EXPECT_FALSE(player::shown(body->nodeEquiInfo));
    EXPECT_FALSE(use->isEnabled());
    EXPECT_FALSE(player::shown(slot(2, 2)));
    // Ten steps, 0.42 s, go past the double-tap window and show that the tap on the empty part
    // left no tooltip to appear later.
    harness::step(10);
    EXPECT_FALSE(player::shown(body->nodeEquiInfo));
}

TEST_F(HeroBody, ASecondTapOnTheIconWithinTheWindowTakesThePieceOff) {
    ASSERT_TRUE(player::touch(slot(1, 0)));
    // Three steps are 0.126 s, well inside the window. The second tap lands on the icon, where the
    // first was on the slot's touch area; both count for the same slot.
    harness::step(3);
    ASSERT_TRUE(player::touch(slot(1, 1)));
    EXPECT_EQ(requests(20605), (std::vector<Bytes>{BodyBuilder().i32(10001).i32(1).i32(200001).bytes()}));
    harness::step(10);
    EXPECT_FALSE(player::shown(body->nodeEquiInfo)) << "no tooltip after a take-off";

    // On an empty slot nothing is sent.
    ASSERT_TRUE(player::touch(slot(5, 0)));
    harness::step(2);
    ASSERT_TRUE(player::touch(slot(5, 0)));
    EXPECT_EQ(requests(20605).size(), 1u);

    // The piece is read from the hero when the tap comes: a piece replaced meanwhile is the one sent.
    harness::step(10);
    hero->insertEquipment(std::make_unique<Equipment>(0, 200001, 1, 0, 0, std::vector<int32_t>{}));
    ASSERT_TRUE(player::touch(slot(1, 0)));
    hero->takeCurrEquipmentWithID(200001);
    auto other = std::make_unique<Equipment>(0, 200002, 1, 0, 0, std::vector<int32_t>{});
    // 200002 is a piece for part 2; its part is overwritten so that it takes the place of 200001
    // between the two taps. The request must then name part 1 with item 200002, which a piece
    // remembered from the first tap would get wrong.
    other->part = 1;
    hero->insertEquipment(std::move(other));
    ASSERT_TRUE(player::touch(slot(1, 1)));
    const auto sent = requests(20605);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back(), BodyBuilder().i32(10001).i32(1).i32(200002).bytes());
}

TEST_F(HeroScreen, PowerTips) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    WarriorState* state = screen->attributes();
    S_WarriorData d = Player::getInstance()->getAllWarrior().at(10001)->data;
    S_WarriorData other = Player::getInstance()->getAllWarrior().at(10002)->data;
    // The change is written with two decimals up to and including 1 and as a whole number above
    // that: 100.5 gives "+0.50", 101 gives "+1.00" and 101.01 gives "+1". No change, or a change
    // of hero, gives no tip even when the figures differ.
    struct Case {
        float from, to;
        bool sameHero;
        const char* tip;
        engine::Color3B colour;
    } cases[] = {
        {100.f, 100.5f, true, "战斗力 +0.50", kGreen}, {100.f, 101.f, true, "战斗力 +1.00", kGreen},
        {100.f, 101.01f, true, "战斗力 +1", kGreen},   {300.f, 150.f, true, "战斗力 -150", kRed},
        {100.f, 100.f, true, nullptr, kGreen},         {100.f, 200.f, false, nullptr, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        d.power = c.from;
        state->loadWarriorState(d);
        // The load that sets the starting power can raise a tip of its own. The 0.6 s lets the
        // half-second spacing between tips pass, and the tips are then cleared, so that what is
        // found later belongs to the second load.
        stepSeconds(0.6);
        clearTips(m_layer);
        S_WarriorData next = c.sameHero ? d : other;
        next.power = c.to;
        state->loadWarriorState(next);
        auto tips = tipsUnder(m_layer);
        if (!c.tip) {
            EXPECT_TRUE(tips.empty());
        } else {
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0].text, c.tip);
            EXPECT_EQ(tips[0].color, c.colour);
            EXPECT_EQ(tips[0].size, 18);
        }
        stepSeconds(0.6);
    }
    // The first fill of a new screen shows none either: the power shown last starts at 0.
    EXPECT_EQ(text(state->ttfWarriorStrength), "200");
}

TEST_F(HeroScreen, QuickPowerChangesRiseHalfASecondApart) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    WarriorState* state = screen->attributes();
    S_WarriorData d = Player::getInstance()->getAllWarrior().at(10001)->data;
    stepSeconds(0.6);
    clearTips(m_layer);
    // Three changes without a step in between. All three tips exist at once, as the count of 3
    // below shows, but they become visible one after another.
    for (float power : {400.f, 500.f, 600.f}) {
        d.power = power;
        state->loadWarriorState(d);
    }
    // Counts the tips that are visible now, where tipsUnder also finds those still waiting their
    // turn. The expected 1, 2 and 3 also need a tip to stay visible while the next two appear.
    auto shown = [&] {
        int n = 0;
        for (engine::Node* t : harness::findAll(m_layer, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
            n += player::shown(t);
        return n;
    };
    EXPECT_EQ(tipsUnder(m_layer).size(), 3u);
    harness::step(1);
    EXPECT_EQ(shown(), 1);
    stepSeconds(0.5);
    EXPECT_EQ(shown(), 2);
    stepSeconds(0.5);
    EXPECT_EQ(shown(), 3);
}

TEST_F(HeroScreen, AttributesWithBarsAndTheSkill) {
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    WarriorState* state = screen->attributes();
    S_WarriorData d = Player::getInstance()->getAllWarrior().at(10001)->data;
    // The power is shown without its fraction. The pairs below cover the bar rules: 75 of 150
    // gives half, 300 of 150 stops at 1, -4 gives 0, and a cap of 0 or -3 gives an empty bar. The
    // labels print the value as it is, even -4.
    d.power = 1234.4f;
    d.attack = 75, d.capAttack = 150;
    d.spell = 300, d.capSpell = 150;
    d.defense = 0, d.capDefense = 100;
    d.resistance = -4, d.capResistance = 100;
    d.hit = 50, d.capHit = 0;
    d.crit = 10, d.capCrit = -3;
    d.dodge = 25, d.capDodge = 100;
    d.speed = 100, d.capSpeed = 100;
    d.skillId = 1001;
    d.skillLevel = 2;
    state->loadWarriorState(d);
    EXPECT_EQ(text(state->ttfWarriorStrength), "1234");
    const struct {
        engine::Node* label;
        engine::Node* bar;
        const char* value;
        float scale;
    } rows[] = {{state->ttfWarriorAttack, state->sprWarriorAttack, "75", 0.5f},
                {state->ttfWarriorSpell, state->sprWarriorSpell, "300", 1.f},
                {state->ttfWarriorDefense, state->sprWarriorDefense, "0", 0.f},
                {state->ttfWarriorResistance, state->sprWarriorResistance, "-4", 0.f},
                {state->ttfWarriorHit, state->sprWarriorHit, "50", 0.f},
                {state->ttfWarriorCrit, state->sprWarriorCrit, "10", 0.f},
                {state->ttfWarriorDodge, state->sprWarriorDodge, "25", 0.25f},
                {state->ttfWarriorSpeed, state->sprWarriorSpeed, "100", 1.f}};
    for (const auto& r : rows) {
        EXPECT_EQ(text(r.label), r.value);
        EXPECT_FLOAT_EQ(r.bar->getScaleX(), r.scale) << r.value;
    }
    EXPECT_TRUE(player::shown(state->sprWarriorSkill));
    EXPECT_EQ(text(state->ttfSikllLevel), "2");
    state->loadWarriorState(static_cast<const S_WarriorData*>(nullptr));
    EXPECT_EQ(text(state->ttfWarriorStrength), "1234") << "no record, no change";

    // A tap on the icon opens the panel by child positions; elsewhere hides it.
    ASSERT_TRUE(player::tap(state->sprWarriorSkill));
    engine::Node* panel = state->nodeSkillInfo;
    EXPECT_TRUE(player::shown(panel));
    // The panel's texts are reached by their position among its children, so the order of nodes in
    // the layout is part of what is tested: 13 is the skill's name, 19 its damage kind and 20 its
    // level.
    EXPECT_EQ(text(panel->getChildren()[13]), "横扫");
    EXPECT_EQ(text(panel->getChildren()[20]), "2");
    EXPECT_EQ(text(panel->getChildren()[19]), "物理");
    EXPECT_EQ(panel->getChildren()[25]->getChildren()[5]->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(panel->getChildren()[25]->getChildren()[1]->getColor(), (engine::Color3B{67, 24, 13}));
    // A point away from the icon. The result of the tap isn't asserted, since what counts is that
    // the panel closes.
    player::tap(engine::Point{900, 300});
    EXPECT_FALSE(player::shown(panel));

    // A skill without a row: the icon stays, its level is written, the panel stays closed.
    for (auto [id, level] : {std::pair{1001, 9}, std::pair{0, 1}, std::pair{1001, 0}}) {
        d.skillId = id;
        d.skillLevel = level;
        state->loadWarriorState(d);
        EXPECT_EQ(text(state->ttfSikllLevel), std::to_string(level));
        EXPECT_TRUE(player::shown(state->sprWarriorSkill));
        // Called directly so that the refusal is tested in the panel's own code: level 9 and level
        // 0 have no row for skill 1001, and skill 0 has none at level 1.
        state->showSkillInfo();
        EXPECT_FALSE(player::shown(panel)) << id << "/" << level;
    }
}

TEST_F(HeroScreen, AMissingLayoutMemberIsReportedAndTheScreenWorksOn) {
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/option-warrior2.ccbi");
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const std::string member = " member=\"ttfWarriorStrength\"";
    // Makes sure the binding is really in the layout. If it had been renamed, find would return
    // npos and the erase below would throw in place of a clear failure.
    ASSERT_NE(xml.find(member), std::string::npos);
    xml.erase(xml.find(member), member.size());
    // The altered copy goes to the writable folder, which is searched for layouts, and must be
    // there before the screen opens and reads it. The resource itself stays unchanged.
    temp().write("writable/option-warrior2.ccbi", xml);
    m_expectedAsserts = 1;  // checked when the test ends
    WarriorInfoLayer* screen = openWith(three());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->attributes()->ttfWarriorStrength, nullptr);
    S_WarriorData d = Player::getInstance()->getAllWarrior().at(10002)->data;
    // The load has to pass over the unbound power label and still fill the other fields; the
    // attack figure of 120 shows that it went on.
    screen->attributes()->loadWarriorState(d);
    EXPECT_EQ(text(screen->attributes()->ttfWarriorAttack), "120");
}

}  // namespace
}  // namespace economytest
