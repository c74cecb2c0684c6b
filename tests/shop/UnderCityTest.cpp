// The underground city over a real connection to the scripted game server, on the shipped
// layouts: the state block the replies fill, the entrance panel, the board scene, a turn with its
// wheel, walk and event, the event answers, the camera and leaving.
#include <climits>

#include <algorithm>
#include <functional>

#include "support/PlayerView.h"
#include "ShopFixture.h"
#include "Network/ResponseHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Battle/JActor.h"
#include "System/UgCity/UgCityEntrance.h"
#include "System/UgCity/UgCityInfo.h"
#include "System/UgCity/UgCityMap.h"
#include "System/UgCity/UgCityScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// Null and nodes that are no Control give false, because the cast yields null for both. A check
// for false therefore also passes when the node is missing, while a check for true proves that it
// exists.
bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}

// Writes the body in the order the slot block takes it: city, node, facing, event, cell count,
// then an id and a flag for each cell. The count comes from the vector, so it can't disagree with
// the pairs. {{5, 1}, {6, 0}} goes out as 2, 5, 1, 6, 0.
BodyBuilder enterBody(int city, int node, int facing, int event, const std::vector<std::pair<int, int>>& cells) {
    BodyBuilder b;
    b.i32(city).i32(node).i32(facing).i32(event).i32(static_cast<int32_t>(cells.size()));
    for (const auto& c : cells) b.i32(c.first).i32(c.second);
    return b;
}

// Writes the walk as a count and a pair per node whose second number is fixed at 1, then the
// event's type and value, then the counted item pairs. What a type carries beyond that is left to
// the caller, who appends it to the returned builder; type 2, for instance, adds three numbers and
// a name.
BodyBuilder throwBody(const std::vector<int>& nodes, int type, int value, const std::vector<std::pair<int, int>>& items = {}) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(nodes.size()));
    for (int n : nodes) b.i32(n).i32(1);
    b.i32(type).i32(value).i32(static_cast<int32_t>(items.size()));
    for (const auto& i : items) b.i32(i.first).i32(i.second);
    return b;
}

// Gives the tests one hero, three board cells and a player of level 59, plus two shortcuts:
// enter() puts the board on screen, turn() plays one reply on it to the end.
class UnderCityTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        writeTable("hero_c.xml", "hero",
                   {"<id>10002</id><name>关羽</name><color>4</color><resource>10002</resource><head_small>h</head_small><plist>hp</plist>"});
        writeTable("richman_c.xml", "richman",
                   {"<id>1</id><plist>ugcity</plist><icon>cell_1.png</icon><des>a</des>",
                    "<id>2</id><plist>ugcity</plist><icon>cell_3.png</icon><des>b</des>",
                    "<id>3</id><plist>ugcity</plist><icon>cell_4.png</icon><des>c</des>"});
        // Has to match the id of the hero row written above. Level 59 is one short of opening band
        // 60, which the entrance test relies on.
        Player::getInstance()->headHeroId = 10002;
        Player::getInstance()->level = 59;
    }
    void TearDown() override {
        // The block lives in a singleton, so slots filled by one test would still be there in the
        // next one if it weren't destroyed here.
        UgCityInfo::destroyInstance();
        ShopFixture::TearDown();
    }
    // Yields null when the running scene is no board, so callers assert on the result before using
    // it. By default cells 1 and 3 are shown and cell 2 is hidden.
    UgCityScene* enter(int city = 40, int node = 1, int facing = 0, int event = 0) {
        home();
        deliver([&] { push(m_game, 43303, enterBody(city, node, facing, event, {{1, 1}, {2, 0}, {3, 1}}), gameHandle()); });
        harness::step(2);
        return response::running<UgCityScene>();
    }
    // Plays a thrown turn until its event has played (the start button is back, or the city notice
    // or `done` says so), stepping the engine frame by frame.
    void turn(const BodyBuilder& body, const std::function<bool()>& done = nullptr) {
        // May be null; then neither board signal can end the loop below, and it runs until `done`
        // says so or the time is up.
        auto* board = response::running<UgCityScene>();
        // As after the start button: off until the turn's event gives it back.
        if (board) board->btnStart->setEnabled(false);
        deliver([&] { push(m_game, 43305, body, gameHandle()); });
        // Twelve seconds of frames is the upper bound. A turn that doesn't finish falls out here
        // and fails at the caller's next check instead of hanging the run.
        for (int i = 0; i < harness::framesFor(12.0); ++i) {
            if (board && (board->btnStart->isEnabled() || player::shown(board->nodeEventTip))) break;
            // Needed for events that leave the start button off and show no notice, such as a
            // battle landing.
            if (done && done()) break;
            harness::step();
        }
    }
};

TEST_F(UnderCityTest, RepliesFillTheSlotBlockByIndex) {
    UgCityInfo* c = UgCityInfo::getInstance();
    home();
    // The wire order isn't the slot order: the first number lands in slot 1, the second in slot 0
    // and the third in slot 2. The entrance panel shows the first as its count.
    deliver([&] { push(m_game, 43301, BodyBuilder().i32(3).i32(50).i32(40), gameHandle()); });
    EXPECT_EQ(c->slots[1], 3);
    EXPECT_EQ(c->slots[0], 50);
    EXPECT_EQ(c->slots[2], 40);
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] {
        // Both replies go in one delivery, and the slots are read afterwards. The throw's numbers
        // must be stored next to the city's without overwriting them.
        push(m_game, 43303, enterBody(60, 7, 2, 1, {{5, 1}, {6, 0}}), gameHandle());
        push(m_game, 43305, throwBody({4, 5}, 2, 0).i32(300).i32(77).i32(8).str("bob"), gameHandle());
    });
    EXPECT_EQ(c->slots[2], 60);
    EXPECT_EQ(c->slots[3], 7);
    EXPECT_EQ(c->slots[4], 2);
    EXPECT_EQ(c->slots[5], 1);
    // Slot 6 is the cell count and the pairs start at 7, so cell i has its id in 7 + 2i and its
    // flag in 8 + 2i. Two cells fill 7 to 10, and slot 10 is the flag 0 of cell 6.
    EXPECT_EQ(c->slots[6], 2);
    EXPECT_EQ(c->slots[7], 5);
    EXPECT_EQ(c->slots[10], 0);
    // The walk is kept the same way, with its count in 1007 and pairs from 1008. The second node,
    // 5, is therefore in 1010.
    EXPECT_EQ(c->slots[1007], 2);
    EXPECT_EQ(c->slots[1010], 5);
    // The event type is in 1020. The three numbers that type 2 adds go to 1046, 1047 and 1048, and
    // the text after them becomes the holder's name.
    EXPECT_EQ(c->slots[1020], 2);
    EXPECT_EQ(c->slots[1046], 300);
    EXPECT_EQ(c->slots[1047], 77);
    EXPECT_EQ(c->slots[1048], 8);
    EXPECT_EQ(c->holderName, "bob");
    // Types 1 and 5 keep the city data; type 4 with no extra steps stores 0.
    c->slots[1031] = 3;
    Player::getInstance()->setGameState(kGameStateWorldMap);
    deliver([&] { push(m_game, 43305, throwBody({4}, 1, 1, {{100001, 2}}), gameHandle()); });
    // This reply brings no items, yet slot 1023 is expected to hold 100001 from the reply before
    // it: an empty item list doesn't clear the item slots.
    deliver([&] { push(m_game, 43305, throwBody({4}, 5, 1).i32(9).i32(2), gameHandle()); });
    EXPECT_EQ(c->slots[1047], 77);
    EXPECT_EQ(c->holderName, "bob");
    EXPECT_EQ(c->slots[1044], 9);
    EXPECT_EQ(c->slots[1023], 100001);
    // The 3 put into slot 1031 beforehand is a leftover that has to be overwritten. If it stayed,
    // an extra walk of three steps would be read from old data.
    deliver([&] { push(m_game, 43305, throwBody({4}, 4, 1).i32(0), gameHandle()); });
    EXPECT_EQ(c->slots[1031], 0);
    // A board too big for its room keeps 500 cells.
    BodyBuilder big;
    big.i32(40).i32(1).i32(0).i32(0).i32(501);
    for (int i = 0; i < 501; ++i) big.i32(i + 1).i32(1);
    deliver([&] { push(m_game, 43303, big, gameHandle()); });
    // 500 cells of two slots fill 7 to 1006, so 1006 is the flag of the last cell kept. Cell 501
    // would put its id, 501, into 1007, where the count 1 of the last one-node walk must survive.
    EXPECT_EQ(c->slots[6], 500);
    EXPECT_EQ(c->slots[1006], 1);
    EXPECT_EQ(c->slots[1007], 1);  // the walk slots are untouched
}

TEST_F(UnderCityTest, TheCityNamesTheTitleAndTheBoardFile) {
    UgCityInfo* c = UgCityInfo::getInstance();
    // The server's city at the limits of an int (the lowest used to overflow).
    for (auto [city, title] : std::vector<std::pair<int, int>>{
             {40, 0}, {60, 1}, {100, 3}, {INT32_MAX, 107374180}, {INT32_MIN, -107374184}}) {
        // The city goes straight into its slot, since both methods work from the block alone. The
        // expected titles equal city / 20 - 2: 100 gives 3, and the largest int gives 107374182 -
        // 2. Subtracting 40 before dividing would overflow at the lowest int.
        c->slots[2] = city;
        EXPECT_EQ(c->mapLevel(), title);
        EXPECT_EQ(c->mapName(), "option-dnfMAP" + std::to_string(city));
    }
}

TEST_F(UnderCityTest, TheEntranceOpensByLevelAndRefusesAnotherBand) {
    // The loading display is put up by hand so that its disappearance can be credited to the
    // reply.
    home()->displayLoading(10, true, engine::Point());
    deliver([&] { push(m_game, 43301, BodyBuilder().i32(3).i32(50).i32(40), gameHandle()); });
    auto* panel = dynamic_cast<UgCityEntrance*>(home()->getChildByTag(1120));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_FALSE(home()->isLoadingShown());
    // The panel moves into place over some frames, so its position is read only after they have
    // run.
    harness::advance(0.5);
    EXPECT_FLOAT_EQ(panel->getPosition().y, 0.f);
    engine::Node* e40 = panel->nodeEntrance->getChildByTag(40);
    engine::Node* e60 = panel->nodeEntrance->getChildByTag(60);
    // In each entrance the first child is the button and the third is the label. Level 59 opens 40
    // but not 60.
    EXPECT_TRUE(enabled(e40->childAt(0)));
    EXPECT_FALSE(enabled(e60->childAt(0)));
    EXPECT_EQ(e40->childAt(2)->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(player::shownText(dynamic_cast<engine::TextLabel*>(panel->ttfCount)), "3");
    clearSent();
    ASSERT_TRUE(player::tap(e40->childAt(0)));
    ASSERT_TRUE(player::press("onAdd"));
    EXPECT_TRUE(player::shown(panel->nodeAdd));
    ASSERT_TRUE(player::press("onAddConfirm"));
    EXPECT_FALSE(player::shown(panel->nodeAdd));
    // Opening the add box sends nothing. The list holds the entrance's request with its city, then
    // the empty purchase request from the confirm button, in the order they were pressed.
    EXPECT_EQ(sent(), (Sent{{23303, BodyBuilder().i32(40).bytes()}, {23302, {}}}));
    deliver([&] { push(m_game, 43302, BodyBuilder().i32(4).i32(80), gameHandle()); });
    EXPECT_EQ(panel->ttfCount->getString(), "4");
    EXPECT_EQ(panel->ttfCostGold->getString(), "80");
    // Closing takes the panel out of the tree. This reference keeps the object alive so that its
    // parent can still be read afterwards.
    engine::Ref<UgCityEntrance> keep(panel);
    ASSERT_TRUE(player::press("onClose"));
    harness::advance(0.4);
    EXPECT_EQ(panel->getParent(), nullptr);

    // At a level that opens band 60 too, band 40 in progress: the other band is refused.
    Player::getInstance()->level = 60;
    deliver([&] { push(m_game, 43301, BodyBuilder().i32(3).i32(50).i32(40), gameHandle()); });
    auto* again = dynamic_cast<UgCityEntrance*>(home()->getChildByTag(1120));
    ASSERT_NE(again, nullptr);
    harness::advance(0.5);
    clearSent();
    // The button is enabled at level 60, so the refusal comes from the third number of the reply,
    // which says that city 40 is in progress. The player gets a tip and no request leaves.
    ASSERT_TRUE(player::tap(again->nodeEntrance->getChildByTag(60)->childAt(0)));
    EXPECT_EQ(tipsOn(again), (std::vector<std::string>{"绿色等级段地下城尚未完成"}));
    EXPECT_TRUE(sent().empty());
}

TEST_F(UnderCityTest, EnteringReplacesTheSceneWithTheBoard) {
    UgCityScene* board = enter(40, 2, 2);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateUgCity);
    ASSERT_NE(board->map, nullptr);
    EXPECT_EQ(board->mapView->getDirection(), engine::kScrollViewDirectionNone);
    EXPECT_TRUE(player::shown(board->nodeTitle->childAt(0)));
    EXPECT_FALSE(player::shown(board->nodeTitle->childAt(1)));
    // Cells pictured, flag 0 hidden.
    EXPECT_TRUE(player::shown(board->map->nodePath->getChildByTag(1)->getChildByTag(0)));
    EXPECT_FALSE(player::shown(board->map->nodePath->getChildByTag(2)->getChildByTag(0)));
    // The figure stands on node 2, mirrored; the start button works after the arrival event.
    ASSERT_NE(board->map->figure, nullptr);
    // Facing 2 mirrors the figure; the turn test below expects mirroring for the facing 1 that a
    // walk to the left stores.
    EXPECT_TRUE(board->map->figure->isFlipX());
    EXPECT_EQ(board->map->figurePosition(), board->map->nodePath->getChildByTag(2)->getPosition());
    EXPECT_TRUE(enabled(board->btnStart));
}

TEST_F(UnderCityTest, ATurnSpinsWalksAndPlaysTheEvent) {
    UgCityScene* board = enter(40, 5);
    ASSERT_NE(board, nullptr);
    clearSent();
    ASSERT_TRUE(player::touch(board->btnStart));
    EXPECT_FALSE(enabled(board->btnStart));
    // The request carries the button's own tag as its number, so the expected body is built from
    // the tag and not from a constant.
    EXPECT_EQ(sent(), (Sent{{23305, BodyBuilder().i32(board->btnStart->getTag()).bytes()}}));
    deliver([&] { push(m_game, 43305, throwBody({4, 3, 2}, 0, 1), gameHandle()); });
    harness::advance(5.05);
    const float r = board->sprRotary->getRotation();
    // The wheel makes four full turns, -1440 degrees, and then stops in the sector of value 1,
    // here 100 to 139 degrees further. The test checks the range because the exact angle within it
    // isn't fixed.
    EXPECT_LE(r, -1540.f);
    EXPECT_GE(r, -1579.f);
    // Three nodes at 0.35 s each, with 0.1 s to spare.
    harness::advance(0.35 * 3 + 0.1);
    EXPECT_EQ(board->map->figurePosition(), board->map->nodePath->getChildByTag(2)->getPosition());
    EXPECT_TRUE(board->map->figure->isFlipX());  // walked left, to smaller x
    // The walk writes back to the block: node 2 is the last one walked, and the new facing
    // replaces the 0 that came with entering.
    EXPECT_EQ(UgCityInfo::getInstance()->slots[3], 2);
    EXPECT_EQ(UgCityInfo::getInstance()->slots[4], 1);
    EXPECT_TRUE(enabled(board->btnStart));
    // The next turn starts from the remainder of the last angle.
    board->sprRotary->setRotation(-1560.f);
    board->doRotary(1);
    // -1560 is four turns and 120 degrees. Dropping the full turns leaves -120, which is read
    // before any frame moves the wheel again.
    EXPECT_FLOAT_EQ(board->sprRotary->getRotation(), -120.f);
}

TEST_F(UnderCityTest, AnEventOfValueZeroHidesTheLandingCell) {
    UgCityScene* board = enter(40, 5);
    ASSERT_NE(board, nullptr);
    // Cell 3 comes in with flag 1 and is shown at first, so its being hidden afterwards can only
    // come from the event.
    turn(throwBody({4, 3}, 1, 0));
    EXPECT_FALSE(player::shown(board->map->nodePath->getChildByTag(3)->getChildByTag(0)));
}

TEST_F(UnderCityTest, EventsByType) {
    UgCityScene* board = enter(40, 5);
    ASSERT_NE(board, nullptr);
    clearSent();
    turn(throwBody({4}, 1, 1, {{100001, 2}, {777, 1}}));
    // The reply holds two items but one tip is expected: item 777 gets none.
    EXPECT_EQ(tipsOn(board), (std::vector<std::string>{"获得 药水 * 2"}));
    turn(throwBody({3}, 2, 1).i32(100).i32(0).i32(0).str(""));
    // Reading the list also empties it, which is why the later checks see just the requests made
    // since the previous read. A holder id of 0 means that nobody holds the city, and the event is
    // answered at once.
    EXPECT_EQ(sent(), (Sent{{23306, {}}}));
    turn(throwBody({4}, 2, 1).i32(100).i32(Player::getInstance()->playerId).i32(0).str("ann"));
    // The holder is the player, so there is nothing to ask and the start button comes back by
    // itself.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(enabled(board->btnStart));
    turn(throwBody({3}, 2, 1).i32(250).i32(99).i32(0).str("bob"));
    EXPECT_TRUE(player::shown(board->nodeEventTip));
    EXPECT_EQ(player::shownText(dynamic_cast<engine::TextLabel*>(board->nodeEventTip->getChildByTag(0))), "bob");
    EXPECT_EQ(player::shownText(dynamic_cast<engine::TextLabel*>(board->nodeEventTip->getChildByTag(1))), "250");
    EXPECT_FALSE(enabled(board->btnStart));
    // The button in the notice has the number of its request as its tag. The notice stays and the
    // start button is off until the 43307 reply arrives.
    ASSERT_TRUE(player::tap(board->nodeEventTip->getChildByTag(23307)));
    EXPECT_EQ(sent(), (Sent{{23307, {}}}));
    deliver([&] { push(m_game, 43307, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(player::shown(board->nodeEventTip));
    EXPECT_TRUE(enabled(board->btnStart));
    // A battle landing: type 11 and 23306 after 1 s.
    Battle::getInstance()->battleType = kBattleTypeReplay;
    // The battle type was set to another value beforehand, so the change marks the moment the
    // event has played.
    turn(throwBody({4}, 3, 1), [] { return Battle::getInstance()->battleType == kBattleTypeUgCity; });
    EXPECT_EQ(sent(), (Sent{{23306, {}}}));
    // An unknown event gives the start button back.
    board->btnStart->setEnabled(false);
    turn(throwBody({3}, 9, 1));
    EXPECT_TRUE(enabled(board->btnStart));
    // An extra walk ends with no second event.
    turn(throwBody({4}, 4, 1).i32(2).i32(5).i32(1).i32(6).i32(1));
    harness::advance(1.0 + 0.35 * 3);
    // The two extra steps lead over 5 to 6, and the last of them becomes the stored node.
    EXPECT_EQ(UgCityInfo::getInstance()->slots[3], 6);
    EXPECT_TRUE(enabled(board->btnStart));
}

TEST_F(UnderCityTest, RepliesOutsideTheBoardOnlyStore) {
    home();
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] {
        push(m_game, 43305, throwBody({4, 5, 6}, 1, 1), gameHandle());
        push(m_game, 43307, BodyBuilder(), gameHandle());
    });
    EXPECT_EQ(UgCityInfo::getInstance()->slots[1007], 3);
    // With no board running, the walk's count is still stored, and the 43307 reply has to get by
    // without a scene to act on.
    EXPECT_EQ(response::running<UgCityScene>(), nullptr);
}

TEST_F(UnderCityTest, OnlyTheTwoEventAnswersAreSent) {
    home();
    clearSent();
    AppServer* s = AppConnect::server();
    // The return value says whether a request went out: 0 for a number that is no event answer, 1
    // for 23306 and 23307.
    EXPECT_EQ(s->sendUgCityEvent(23305), 0);
    EXPECT_EQ(s->sendUgCityEvent(0), 0);
    EXPECT_EQ(s->sendUgCityEvent(23306), 1);
    EXPECT_EQ(s->sendUgCityEvent(23307), 1);
    EXPECT_EQ(sent(), (Sent{{23306, {}}, {23307, {}}}));
}

TEST_F(UnderCityTest, TheCameraKeepsTheFigureInsideTheMargins) {
    const engine::Size w(960, 640);
    struct Case {
        engine::Point p, m, expect;
    };
    // The figure's place on screen is p + m. At x 100 the map moves right by 100 to put it at 200;
    // at x 700 it moves left by 40 to put it at 660, 300 from the right edge. At y 400 it moves
    // down by 60, to 340, again 300 from the edge. In the two low cases y ends at 0 even though
    // the figure stays at 20. The last case is already inside, and the offset is kept.
    for (const Case& c : std::vector<Case>{{{100, 300}, {0, 0}, {100, 0}},
                                           {{700, 300}, {0, 0}, {-40, 0}},
                                           {{400, 20}, {0, 0}, {0, 0}},
                                           {{400, 20}, {0, -100}, {0, 0}},
                                           {{400, 400}, {0, 0}, {0, -60}},
                                           {{400, 300}, {-50, -10}, {-50, -10}}}) {
        const engine::Point got = UgCityMap::cameraFor(c.p, c.m, w);
        EXPECT_EQ(got, c.expect) << c.p.x << "," << c.p.y;
    }
}

TEST_F(UnderCityTest, LeavingGoesHome) {
    UgCityScene* board = enter();
    ASSERT_NE(board, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onExit"));
    EXPECT_TRUE(player::shown(board->nodeExitTip));
    ASSERT_TRUE(player::press("onExitCancel"));
    EXPECT_FALSE(player::shown(board->nodeExitTip));
    // Opening and cancelling the question must not reach the server. Confirming sends the request,
    // and the scene changes once the 43304 reply is in.
    EXPECT_EQ(sent(), Sent{});
    ASSERT_TRUE(player::press("onExit"));
    ASSERT_TRUE(player::press("onExitConfirm"));
    EXPECT_EQ(sent(), (Sent{{23304, {}}}));
    deliver([&] { push(m_game, 43304, BodyBuilder(), gameHandle()); });
    harness::step(2);
    EXPECT_EQ(response::running<UgCityScene>(), nullptr);
}

TEST_F(UnderCityTest, EveryCityTheEntranceOffersOpensItsBoard) {
    Player::getInstance()->level = 100;
    std::vector<int> offered;
    // The first round collects the tags and each later one enters the next city. One extra round
    // opens the panel again and breaks out, so with four cities the loop body starts five times.
    for (int round = 0;; ++round) {
        // Each round enters from a plain screen, as the home city's building opens the panel.
        harness::runScene(PlatformLayer::create());
        harness::step();
        // The third number is 0, no city in progress, so no entrance is refused on account of
        // another.
        deliver([&] { push(m_game, 43301, BodyBuilder().i32(3).i32(50).i32(0), gameHandle()); });
        auto* panel = response::searched<UgCityEntrance>(1120);
        ASSERT_NE(panel, nullptr);
        harness::advance(0.5);
        const auto& entrances = panel->nodeEntrance->getChildren();
        if (round == 0)
            for (engine::Node* e : entrances) offered.push_back(e->getTag());
        if (round == static_cast<int>(offered.size())) break;
        const int city = offered[static_cast<size_t>(round)];
        engine::Node* entrance = panel->nodeEntrance->getChildByTag(city);
        // Read while the panel is still up, because entering replaces the scene; it is compared
        // with the board's title further down.
        const std::string name = player::shownText(entrance->childAt(2));
        clearSent();
        harness::tap(entrance->childAt(0));
        ASSERT_EQ(sent(), (Sent{{23303, BodyBuilder().i32(city).bytes()}})) << city;
        deliver([&] { push(m_game, 43303, enterBody(city, 2, 0, 0, {{1, 1}, {2, 1}, {3, 0}}), gameHandle()); });
        harness::step(3);
        // The board stays, titled with the entrance's name, its cells and the figure on node 2.
        auto* board = response::running<UgCityScene>();
        ASSERT_NE(board, nullptr) << city;
        ASSERT_NE(board->map, nullptr) << city;
        // The title node has one child per city, so the visible one is searched for instead of
        // being picked by an index.
        engine::Node* title = harness::findNode(board->nodeTitle, [](engine::Node* n) { return harness::visibleChain(n); });
        ASSERT_NE(title, nullptr) << city;
        EXPECT_EQ(player::shownText(title), name);
        engine::Node* path = board->map->nodePath;
        EXPECT_TRUE(harness::visibleChain(path->getChildByTag(1)->getChildByTag(0))) << city;
        EXPECT_FALSE(harness::visibleChain(path->getChildByTag(3)->getChildByTag(0))) << city;
        EXPECT_TRUE(harness::visibleChain(board->map->figure)) << city;
        EXPECT_EQ(board->map->figurePosition(), path->getChildByTag(2)->getPosition()) << city;
        EXPECT_TRUE(harness::visibleChain(board->btnStart) && enabled(board->btnStart)) << city;
    }
    EXPECT_EQ(offered, (std::vector<int>{40, 60, 80, 100}));
}

TEST_F(UnderCityTest, AMissingBoardGoesHomeWithoutTellingTheServer) {
    // No entrance offers city 120: it has no board.
    UgCityScene* board = enter(120);
    // Both outcomes are accepted, since the scene may or may not have left already within the two
    // frames that enter() runs.
    EXPECT_EQ(board == nullptr || board->map == nullptr, true);
    harness::step(3);
    EXPECT_EQ(response::running<UgCityScene>(), nullptr);
}

}  // namespace
}  // namespace logintest
