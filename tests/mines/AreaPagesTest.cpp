// The area pages of a map on a real connection to the scripted game server, with the shipped
// layouts and the engine's clock stepped: castle and mine pages, their countdowns, turning pages by
// pulling, the page bar, the spirit veins and the old give-up and harvest replies.
#include <algorithm>
#include <functional>

#include "Common/MainUINewLayer.h"
#include "support/PlayerView.h"
#include "Common/Tips.h"
#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "MapReplies.h"
#include "MinesFixture.h"
#include "ScreenFixture.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "System/Area/AreaLayer.h"
#include "System/Area/AreaScene.h"
#include "System/Area/AreaUILayer.h"
#include "Common/MainUILayer.h"
#include "System/Area/MineLayer.h"
#include "System/Area/SpiritLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"
#include "support/RetinaResources.h"

namespace logintest {
namespace {

// The player's own id. A record with this holder counts as the player's own castle, mine or vein.
constexpr int32_t kSelf = 80001;

using minestest::kCountryTable;
using minestest::Place;

using minestest::areaPage;

// A pop-up sub-node built off any screen: `count` children, pictures at `pictures`, buttons titled
// `title` from `firstButton` on, labels elsewhere.
engine::Node* popupNode(int count, std::initializer_list<int> pictures, int firstButton, const char* title) {
    // The picture positions are looked at first, so they win over the button range. With 18
    // children, pictures at 5 and 7 and buttons from 15 on, the node gets sprites at 5 and 7,
    // buttons at 15 to 17 and labels at the other positions. The fillers find their fields by
    // position, so the order of adding matters.
    engine::Node* node = engine::Node::create();
    for (int i = 0; i < count; ++i) {
        if (std::find(pictures.begin(), pictures.end(), i) != pictures.end())
            node->addChild(engine::Sprite::create());
        else if (i >= firstButton)
            node->addChild(engine::Button::create(title, "Helvetica", 12));
        else
            node->addChild(engine::TextLabel::create("", "Helvetica", 12));
    }
    return node;
}

class AreaPagesTest : public LoginTest {
protected:
    // The country table is written after the loaded tables are dropped, so the next read takes
    // this file and not an earlier test's copy. The area figures start at zero because the tests
    // read them to see what a reply has set. The world map state matters too: in the home town
    // state the same reply opens no scene.
    void SetUp() override {
        LoginTest::SetUp();
        configregistry::destroyAll();
        temp().write("writable/country_c.xml", kCountryTable);
        installWidgetKindFactories();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        Player* p = Player::getInstance();
        p->playerId = kSelf;
        p->countryId = 1;
        p->areaFigures = {};
        p->setGameState(kGameStateWorldMap);
        connectToGame();
    }
    // The player, the search paths and the loaded tables are shared by the whole process, so each
    // is put back here; otherwise the next test would start with this one's figures and paths.
    void TearDown() override {
        minestest::resetOwnFigures();
        engine::FileUtils::getInstance()->clearSearchPaths();
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    // Delivers a 40905 page reply and runs one frame so that the new scene is in place. The result
    // is null when the running scene's first child is not an area scene. The page is still sliding
    // in at that point, so a test that touches it must let about 0.35 s pass first.
    AreaScene* open(const BodyBuilder& reply) {
        deliver([&] { push(m_game, 40905, reply, gameHandle()); });
        harness::step(1);
        return dynamic_cast<AreaScene*>(harness::runningScene()->childAt(0));
    }
    // Seven records, each a case of its own. After the holder and the name come the nation, the
    // hatred and the truce seconds. Only the player's own castle has a truce that runs; the -5
    // stands for one that must not count. Holder 0 makes the last place free, and slots 7 to 15
    // get no record.
    static std::vector<Place> castles() {
        return {
            {kSelf, "我", 1, 0, 3725},    {90001, "甲", 2, 1, 0},   {90002, "乙", 3, 2, 0},
            {90003, "丙", 1, 3, -5},      {90004, "丁", 2, 4, 0},   {90005, "戊", 3, 9, 0},
            {0, "空地", 0, 0, 0},
        };
    }
    // The frames pile up over the whole test, so callers compare with an earlier count or expect
    // the full list. The marker lets a test claim that nothing was sent: without it a request
    // still on its way would be missed.
    std::vector<ReceivedFrame> sentAfterMarker(uint16_t id) {
        sendMarker(m_game);
        return framesOf(m_game, id);
    }
    // Gives null for a slot the page does not have. The child is picked by its position in the
    // layout, which the kChild constants name.
    static engine::Node* slotChild(AreaPage* page, int slot, size_t child) {
        engine::Node* s = page->slot(slot);
        return s ? s->childAt(child) : nullptr;
    }
};

TEST_F(AreaPagesTest, CastlePageOpensTheAreaScene) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    ASSERT_NE(scene, nullptr);
    Player* p = Player::getInstance();
    EXPECT_EQ(p->gameState, kGameStateArea);
    EXPECT_EQ(p->currentMapIndex, 3);
    // The page number is noted because the reply lists a castle held by the player; a page without
    // one leaves this figure at 0.
    EXPECT_EQ(p->areaFigures[kAreaFigureCastlePage], 2);  // the player's castle is on this page
    EXPECT_EQ(p->getAllArea().size(), 7u);
    EXPECT_EQ(scene->getTag(), kTagAreaScene);
    AreaUILayer* bar = scene->pageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getZOrder(), 10);
    // The page bar holds the expandable menu.
    EXPECT_EQ(harness::findAll(bar, [](engine::Node* n) { return dynamic_cast<MainUILayer*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(scene->currentPage, 2);
    EXPECT_EQ(scene->page()->getTag(), 2);
    EXPECT_NE(dynamic_cast<AreaLayer*>(scene->page()), nullptr);
    // The page takes no touches while it slides in. 0.35 s is enough for that to end, which is why
    // the touching tests wait this long before they press anything.
    EXPECT_FALSE(scene->isAcceptTouch());
    harness::advance(0.35);
    EXPECT_TRUE(scene->isAcceptTouch());
    EXPECT_EQ(player::shownText(bar->ttfCurrPage), "2");
    EXPECT_EQ(player::shownText(bar->ttfMaxPage), "5");
}

TEST_F(AreaPagesTest, CastleSlotsShowNationHatredTruceAndFreePlaces) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    auto* castlesPage = dynamic_cast<AreaLayer*>(scene->page());
    ASSERT_NE(castlesPage, nullptr);
    // One row for each held castle. The picture follows the nation: slots 0 and 3 are nation 1,
    // slots 1 and 4 nation 2, slots 2 and 5 nation 3. The name's colour differs with the hatred: 0
    // is white, 1 green, 2 blue, 3 magenta, 4 yellow and 9 red.
    struct Row {
        int slot;
        const char* picture;
        engine::Color3B color;
        bool enabled;
        bool truce;
    } rows[] = {
        {0, "pic-castle1.png", {255, 255, 255}, true, true},  {1, "pic-castle21.png", {0, 255, 0}, true, false},
        {2, "pic-castle31.png", {0, 0, 255}, true, false},    {3, "pic-castle1.png", {255, 0, 255}, true, false},
        {4, "pic-castle21.png", {255, 255, 0}, true, false},  {5, "pic-castle31.png", {255, 0, 0}, true, false},
    };
    // The truce counts down each second; the negative one never ticks (read before any finger
    // drags the list and lets time pass).
    engine::Node* time = dragIntoView(slotChild(castlesPage, 0, AreaLayer::kChildTime));
    // 3725 seconds are 3600 + 120 + 5, shown as 1:02:05. One second later the label must read
    // 1:02:04.
    EXPECT_EQ(player::shownText(time), "1:02:05");
    EXPECT_FALSE(castlesPage->isCounting(3));
    harness::advance(1.0);
    EXPECT_EQ(player::shownText(time), "1:02:04");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(castlesPage->pictureOf(r.slot), r.picture);
        auto* button = dynamic_cast<engine::Button*>(slotChild(castlesPage, r.slot, AreaLayer::kChildButton));
        EXPECT_EQ(button->isEnabled(), r.enabled);
        EXPECT_EQ(button->getTag(), 500 + r.slot);
        EXPECT_EQ(slotChild(castlesPage, r.slot, AreaLayer::kChildName)->getColor(), r.color);
        EXPECT_TRUE(player::shown(dragIntoView(slotChild(castlesPage, r.slot, AreaLayer::kChildMark))));
        // Badge and time go together and are shown for slot 0 alone: the other truces here are 0
        // or negative.
        EXPECT_EQ(player::shown(slotChild(castlesPage, r.slot, AreaLayer::kChildBadge)), r.truce);
        EXPECT_EQ(player::shown(slotChild(castlesPage, r.slot, AreaLayer::kChildTime)), r.truce);
    }
    // A free place shows its text, disabled; the slots without a record are free and empty.
    auto* freeButton = dynamic_cast<engine::Button*>(slotChild(castlesPage, 6, AreaLayer::kChildButton));
    EXPECT_FALSE(freeButton->isEnabled());
    EXPECT_EQ(player::shownText(dragIntoView(slotChild(castlesPage, 6, AreaLayer::kChildName))), "空地");
    EXPECT_FALSE(player::shown(slotChild(castlesPage, 6, AreaLayer::kChildMark)));
    EXPECT_EQ(harness::textOf(slotChild(castlesPage, 15, AreaLayer::kChildName)), "");  // blank, shown or not
    EXPECT_TRUE(player::shown(dragIntoView(castlesPage->btnSpirit)));
}

TEST_F(AreaPagesTest, SpiritButtonShowsOnlyWithThePlayersCastle) {
    AreaScene* scene = open(areaPage(3, 3, 5, 1, {{90001, "甲", 2, 1, 0}}));
    auto* castlesPage = dynamic_cast<AreaLayer*>(scene->page());
    ASSERT_NE(castlesPage, nullptr);
    EXPECT_FALSE(player::shown(castlesPage->btnSpirit));
    // The one castle on page 3 belongs to somebody else, so the page is not noted as the player's
    // own and the figure stays at the zero set by the fixture.
    EXPECT_EQ(Player::getInstance()->areaFigures[kAreaFigureCastlePage], 0);
}

TEST_F(AreaPagesTest, CastleCountdownEndsHidingBadgeAndLabel) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, {{kSelf, "我", 1, 0, 2}}));
    auto* castlesPage = dynamic_cast<AreaLayer*>(scene->page());
    // The truce has two seconds left; 3.1 s takes the count past its end, with a tick to spare.
    harness::advance(3.1);
    EXPECT_FALSE(player::shown(slotChild(castlesPage, 0, AreaLayer::kChildTime)));
    EXPECT_FALSE(player::shown(slotChild(castlesPage, 0, AreaLayer::kChildBadge)));
    EXPECT_FALSE(castlesPage->isCounting(0));
}

TEST_F(AreaPagesTest, MinePageDrawsOwnAndFreeMinesAndLeavesTheRestAsLaidOut) {
    // For mines the numbers after the nation are the output rate, the seconds left and the state,
    // where 2 means doubled. The own mine has three seconds to run. Ten records are sent in all,
    // so slots 10 to 15 must keep the layout's own text and have no picture.
    std::vector<Place> mines = {{kSelf, "我", 1, 40, 3, 2}, {90001, "甲", 2, 30, 100, 2}, {90002, "乙", 3, 30, 100, 1},
                                {0, "", 0, 10, 0, 1}};
    for (int i = 4; i < 10; ++i) mines.push_back({0, "空" + std::to_string(i), 0, 10, 0, 1});
    AreaScene* scene = open(areaPage(3, 4, 5, 2, mines));
    auto* minesPage = dynamic_cast<MineLayer*>(scene->page());
    ASSERT_NE(minesPage, nullptr);
    EXPECT_EQ(Player::getInstance()->areaFigures[kAreaFigureMinePage], 4);
    // The own doubled mine counts down and keeps its holder; another's doubled mine is drawn free.
    EXPECT_EQ(minesPage->pictureOf(0), "pic-mine1.png");
    EXPECT_TRUE(minesPage->isCounting(0));
    EXPECT_TRUE(player::shown(dragIntoView(slotChild(minesPage, 0, MineLayer::kChildBackdrop))));
    EXPECT_EQ(minesPage->pictureOf(1), "pic-mine.png");
    EXPECT_FALSE(player::shown(slotChild(minesPage, 1, MineLayer::kChildBackdrop)));
    EXPECT_FALSE(player::shown(slotChild(minesPage, 1, MineLayer::kChildTime)));
    // This mine also belongs to another player but is not doubled, so it is drawn as held, with
    // the picture of nation 3 and its holder's name.
    EXPECT_EQ(minesPage->pictureOf(2), "pic-mine3.png");
    EXPECT_TRUE(player::shown(dragIntoView(slotChild(minesPage, 2, MineLayer::kChildBackdrop))));
    EXPECT_EQ(player::shownText(slotChild(minesPage, 2, MineLayer::kChildName)), "乙");
    EXPECT_EQ(minesPage->pictureOf(3), "pic-mine.png");
    EXPECT_EQ(player::shownText(dragIntoView(slotChild(minesPage, 5, MineLayer::kChildName))), "空5");
    for (int i = 10; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(minesPage->pictureOf(i), "");
        EXPECT_EQ(player::shownText(dragIntoView(slotChild(minesPage, i, MineLayer::kChildName))), "无人占领");
    }

    // The own output ends: the record is cleared and the slot drawn emptied.
    harness::advance(4.1);
    const Area* own = Player::getInstance()->currAreaData(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->holderId, 0);
    EXPECT_EQ(own->mineState, 1);
    // A mine that runs out on screen gets another picture than one that arrived free:
    // pic-mine03.png here, pic-mine.png for slot 3 above.
    EXPECT_EQ(minesPage->pictureOf(0), "pic-mine03.png");
    for (size_t c = 1; c <= 3; ++c) EXPECT_FALSE(player::shown(slotChild(minesPage, 0, c)));
    EXPECT_FALSE(minesPage->isCounting(0));
}

// The mine page's slot buttons are bound by the layout: touching another's mine shows the mine's pop-up.
TEST_F(AreaPagesTest, TouchingAMineShowsItsPopUp) {
    std::vector<Place> mines;
    // State 1 throughout, since another player's doubled mine would be drawn as free. Each name
    // carries its slot number, so the pop-up's text tells which record it was filled from.
    for (int i = 0; i < 10; ++i) mines.push_back({90000 + i, "m" + std::to_string(i), 3, 30, 100, 1});
    AreaScene* scene = open(areaPage(3, 4, 5, 2, mines));
    auto* minesPage = dynamic_cast<MineLayer*>(scene->page());
    ASSERT_NE(minesPage, nullptr);
    EXPECT_EQ(harness::byType<Tips>(harness::runningScene()), nullptr);
    harness::advance(0.35);  // the page gives the screen its touches once it has slid in
    // The top row lies above the list's view: the finger drags the list to it first.
    EXPECT_FALSE(player::shown(slotChild(minesPage, 1, MineLayer::kChildButton)));
    ASSERT_TRUE(player::pressIn(minesPage->slot(1), "onMineInfo"));
    auto* tips = harness::byType<Tips>(harness::runningScene());
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(player::shown(tips->getChildByTag(kTipsNodeMine)));
    // Position 3 of the mine node holds the holder's name; m1 shows that the touched slot's own
    // record was used.
    EXPECT_EQ(player::shownText(tips->getChildByTag(kTipsNodeMine)->childAt(3)), "m1");
}

TEST_F(AreaPagesTest, OtherListKindsGiveAnEmptyPageAndExtraEntriesAreIgnored) {
    AreaScene* scene = open(areaPage(3, 1, 5, 3, {{0, "", 0, 0, 0}}));
    ASSERT_NE(scene, nullptr);
    // List kind 3 still opens the scene, only without a page. The next reply then goes to this
    // same scene and gives it a castle page.
    EXPECT_EQ(scene->page(), nullptr);
    std::vector<Place> many;
    // Twenty records for sixteen slots: p0 to p15 find a place and p16 to p19 are left out. The
    // last slot must show p15, not a later record that overwrote it.
    for (int i = 0; i < 20; ++i) many.push_back({90000 + i, "p" + std::to_string(i), 1, 0, 0});
    deliver([&] { push(m_game, 40905, areaPage(3, 2, 5, 1, many), gameHandle()); });
    auto* castlesPage = dynamic_cast<AreaLayer*>(scene->page());
    ASSERT_NE(castlesPage, nullptr);
    EXPECT_EQ(player::shownText(dragIntoView(slotChild(castlesPage, 15, AreaLayer::kChildName))), "p15");
}

TEST_F(AreaPagesTest, ReplyWithTheBarOpenReloadsInPlace) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    deliver([&] { push(m_game, 40905, areaPage(3, 4, 5, 2, {{0, "", 0, 10, 0, 1}}), gameHandle()); });
    harness::step(1);
    // The second reply changes the kind from castles to mines, so the page object is a new one of
    // another class, while the scene and its page bar stay.
    EXPECT_EQ(harness::runningScene()->childAt(0), scene);
    EXPECT_EQ(scene->currentPage, 4);
    EXPECT_NE(dynamic_cast<MineLayer*>(scene->page()), nullptr);
    EXPECT_EQ(player::shownText(scene->pageBar()->ttfCurrPage), "4");
}

TEST_F(AreaPagesTest, PullingPastAnEndTurnsThePageOnce) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    harness::advance(0.35);
    engine::Node* container = scene->svAreaList->getContainer();
    // The list's bound at the other end: the view's height less the page's height and 90 more. One
    // point below it asks for the page before, just as one point above 70 asks for the next.
    const float lower = scene->svAreaList->getViewSize().height - (container->getContentSize().height + 90.f);
    // The cases share one scene and their order counts. The third repeats the second's pull from
    // page 2 and must send nothing, because page 3 has been asked for already. The fifth asks for
    // page 2 and so makes a different request possible again.
    struct Case {
        const char* what;
        int page;
        float y;
        int sent;  // page asked for, 0 for none
    } cases[] = {
        {"70 is no pull", 2, 70.f, 0},
        {"71 turns to the next page", 2, 71.f, 3},
        {"the same page is asked for once", 2, 71.f, 0},
        {"the last page asks for nothing", 5, 71.f, 0},
        {"below the lower bound: the page before", 3, lower - 1, 2},
        {"page 1 never asks for page 0", 1, lower - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = sentAfterMarker(20905).size();
        // The current page is set directly, as no reply arrives in this test to move it on.
        scene->currentPage = c.page;
        minestest::pullListTo(scene->svAreaList, c.y);
        auto frames = sentAfterMarker(20905);
        if (c.sent == 0) {
            EXPECT_EQ(frames.size(), before);
        } else {
            ASSERT_EQ(frames.size(), before + 1);
            // The body is the map, 3, followed by the page wanted.
            expectFrame(frames.back(), 20905, BodyBuilder().i32(3).i32(c.sent).bytes());
            EXPECT_TRUE(scene->isLoadingShown());
            // No reply: the loading times out and gives the scene its touches back for the next pull.
            harness::advance(10.1);
            ASSERT_FALSE(scene->isLoadingShown());
        }
    }
}

// A page is 768 points high and a pull of more than 70 points turns it; with double-size art 320
// and 30.
TEST_F(AreaPagesTest, ThePageAndItsPullFollowTheArtSize) {
    struct Case {
        bool retina;
        float height, pull;
    };
    // Each pass starts over with an empty scene and the world map state, because opening the area
    // in the pass before left the player in the area state. The art object lives for one pass
    // only.
    for (const Case& c : {Case{false, 768.f, 70.f}, Case{true, 320.f, 30.f}}) {
        SCOPED_TRACE(c.retina);
        support::RetinaResources art(c.retina);
        harness::runScene();
        Player::getInstance()->setGameState(kGameStateWorldMap);
        AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
        ASSERT_NE(scene, nullptr);
        harness::advance(0.35);
        engine::Node* container = scene->svAreaList->getContainer();
        EXPECT_FLOAT_EQ(container->getContentSize().height, c.height);
        EXPECT_TRUE(harness::visibleChain(scene->page()));
        // The first pass's request is still in the list during the second, so the count is taken
        // just before the pull.
        const size_t before = sentAfterMarker(20905).size();
        minestest::pullListTo(scene->svAreaList, c.pull + 1);
        const auto frames = sentAfterMarker(20905);
        ASSERT_EQ(frames.size(), before + 1);
        // The first 3 is the map and the second is the page after page 2.
        expectFrame(frames.back(), 20905, BodyBuilder().i32(3).i32(3).bytes());
    }
}

TEST_F(AreaPagesTest, PageBarJumps) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    stepSeconds(0.35);  // past the scene's start-up, after which it takes touches
    AreaUILayer* bar = scene->pageBar();
    // Each jump waits for its page; unanswered here, its loading ends by its time-out.
    auto jump = [&](const char* selector) {
        // A failed assertion inside the lambda leaves the lambda only; the test goes on and the
        // list of requests at its end then comes out short.
        ASSERT_TRUE(player::press(selector));
        stepSeconds(AreaUILayer::kLoading + 0.1);
    };
    Player* p = Player::getInstance();
    // The position button names the place it leads to, and this depends on map and page. On map 3,
    // page 4 gives the silver mine and pages 3 and 1 the spirit veins; on map 1, page 2 gives the
    // silver mine. The expected frame name changes along with the text.
    struct Case {
        int map, pageNumber;
        const char* name;
        const char* frame;
    } cases[] = {{3, 4, "银矿", "bt-mine01.png"}, {3, 3, "灵气矿", "bt-spirit.png"}, {3, 1, "灵气矿", "bt-spirit.png"},
                 {1, 2, "银矿", "bt-mine01.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageNumber);
        p->currentMapIndex = c.map;
        bar->setPageNumber(c.pageNumber, 5);
        EXPECT_EQ(player::shownText(bar->ttfPosName), c.name);
        EXPECT_EQ(bar->positionFrame, c.frame);
        EXPECT_FLOAT_EQ(bar->btnPostion->getScale(), 1.1f);
    }
    // The newcomer map refuses the jump.
    ASSERT_TRUE(player::press("onPostion"));
    // The last case above left map 1 current, so this press meets the newcomer map. It shows the
    // tip and sends nothing, which the exact count of requests further down confirms.
    EXPECT_EQ(tipsOn(scene), (std::vector<std::string>{"新手区不开放此功能"}));
    jump("onTopPage");  // map 1: page 1
    // On map 3 the top button asks for page 4, not page 1 as on map 1, and the bottom button asks
    // for 5, the highest page the bar was given.
    p->currentMapIndex = 3;
    jump("onTopPage");
    jump("onBtmPage");
    bar->setPageNumber(4, 5);
    jump("onPostion");  // no own mine page yet: 1
    p->areaFigures[kAreaFigureMinePage] = 4;
    jump("onPostion");
    // With page 2 on map 3 the same button leads to the spirit veins, so the request goes out as
    // 20907 and does not appear among the page requests.
    bar->setPageNumber(2, 5);
    jump("onPostion");
    auto pages = sentAfterMarker(20905);
    ASSERT_EQ(pages.size(), 5u);
    const std::pair<int, int> expected[] = {{1, 1}, {3, 4}, {3, 5}, {3, 1}, {3, 4}};
    for (size_t i = 0; i < 5; ++i)
        expectFrame(pages[i], 20905, BodyBuilder().i32(expected[i].first).i32(expected[i].second).bytes());
    // Needs no marker of its own: the one sent for the page requests just above came after this
    // frame as well.
    auto veins = framesOf(m_game, 20907);
    ASSERT_EQ(veins.size(), 1u);
    expectFrame(veins[0], 20907, BodyBuilder().i32(3).i32(0).bytes());
    // The scene stays at 5, the number the bottom jump asked for, although later jumps asked for
    // pages 1 and 4 and no reply came.
    EXPECT_EQ(scene->currentPage, 5);
}

TEST_F(AreaPagesTest, CastleInfoOpensTheCastlePopUpAndAsksForTheTruce) {
    AreaScene* scene = open(areaPage(3, 2, 5, 1, castles()));
    auto* castlesPage = dynamic_cast<AreaLayer*>(scene->page());
    ASSERT_NE(castlesPage, nullptr);
    harness::advance(0.35);  // slid in: the page takes touches
    ASSERT_TRUE(player::pressIn(castlesPage->slot(1), "onCityInfo"));
    auto* tips = dynamic_cast<Tips*>(harness::byDeepTag(scene, kTagTips));
    ASSERT_NE(tips, nullptr);
    // The pop-up takes its target from the touched slot's record and its map from the open page,
    // and it keeps touches from the scene below while it is up. Opening it sends one 20116
    // request, without a further press.
    EXPECT_EQ(tips->shownNode, kTipsNodeCastle);
    EXPECT_EQ(tips->targetId, 90001);
    EXPECT_EQ(tips->mapId, 3);
    EXPECT_FALSE(scene->isAcceptTouch());
    EXPECT_EQ(sentAfterMarker(20116).size(), 1u);
}

TEST_F(AreaPagesTest, MinePopUpDescribesFreeOwnAndDoubledMines) {
    // A sub-node with the children the pop-up fills, by position: labels, then three buttons.
    auto build = [] { return popupNode(12, {}, 9, ""); };
    // The flags stand for the three buttons: occupy is position 9, and twice covers both 10 and
    // 11, which are shown or hidden together.
    struct Case {
        const char* what;
        Area area;
        const char* name;
        const char* output;
        bool occupy, twice, twiceEnabled;
    };
    Area free;
    free.value = 10;
    free.mineState = 1;
    Area ownDoubled;
    ownDoubled.holderId = kSelf;
    ownDoubled.holderName = "我";
    ownDoubled.holderFigure2 = 20;
    ownDoubled.value = 40;
    ownDoubled.mineState = 2;
    // A copy that differs only in its holder, so any difference in the pop-up comes from who owns
    // the mine.
    Area otherDoubled = ownDoubled;
    otherDoubled.holderId = 90001;
    otherDoubled.holderName = "甲";
    const Case cases[] = {
        {"free", free, "无人占领", "10", true, false, true},
        {"own doubled: rate x 2", ownDoubled, "我", "80", false, true, false},
        {"another's doubled: described free", otherDoubled, "无人占领", "40", true, false, true},
    };
    // The own doubled mine shows 40 x 2 = 80. Another player's doubled mine is described like a
    // free one: nobody's name, the plain rate of 40 and the button to occupy it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A node on no screen: what the filler writes, whichever screen shows it.
        engine::Ref<engine::Node> node(build());
        fillMinePopup(node.get(), &c.area, "pic-mine03.png", "mine-alpha02.plist");
        EXPECT_EQ(harness::textOf(node->childAt(3)), c.name);
        EXPECT_EQ(harness::textOf(node->childAt(7)), c.output);
        EXPECT_EQ(node->childAt(9)->isVisible(), c.occupy);
        EXPECT_EQ(node->childAt(10)->isVisible(), c.twice);
        EXPECT_EQ(node->childAt(11)->isVisible(), c.twice);
        // Checked on hidden buttons too. Only the own mine that is doubled already turns its
        // doubling button off; in the other two cases it is out of sight but still enabled.
        EXPECT_EQ(dynamic_cast<engine::Button*>(node->childAt(10))->isEnabled(), c.twiceEnabled);
    }
}

TEST_F(AreaPagesTest, GiveUpAndHarvestRepliesReachTheOwnMine) {
    // One record, the player's own mine in state 1. Both replies below have an empty body, so the
    // client must find the mine they are about by itself: 40909 raises its state to 2, and 40908
    // then clears the holder and redraws the slot emptied.
    AreaScene* scene = open(areaPage(3, 4, 5, 2, {{kSelf, "我", 1, 40, 100, 1}}));
    ASSERT_NE(scene, nullptr);
    deliver([&] { push(m_game, 40909, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->currAreaData(0)->mineState, 2);
    deliver([&] { push(m_game, 40908, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->currAreaData(0)->holderId, 0);
    EXPECT_EQ(dynamic_cast<MineLayer*>(scene->page())->pictureOf(0), "pic-mine03.png");
}

TEST_F(AreaPagesTest, SpiritVeinsOpenTheirSceneAndTabBack) {
    const BodyBuilder veins = minestest::veinList(3, 0, {{kSelf, "我", 1, 25, 600, 1}, {90001, "甲", 2, 25, 600, 2}});
    // Set beforehand to the castle kind, so the check further down can tell that the vein reply
    // left it alone.
    Player::getInstance()->areaFigures[kAreaFigureKind] = 1;
    deliver([&] { push(m_game, 40907, veins, gameHandle()); });
    harness::step(1);
    stepSeconds(0.35);  // past the scene's start-up, after which it takes touches
    auto* spirit = dynamic_cast<SpiritLayer*>(harness::runningScene()->childAt(0));
    ASSERT_NE(spirit, nullptr);
    Player* p = Player::getInstance();
    EXPECT_EQ(p->gameState, kGameStateSpirit);
    EXPECT_EQ(p->areaFigures[kAreaFigureKind], 1);  // the vein reply keeps the list kind
    // All sixteen slots have the same picture, whether their record is the player's, another's or
    // not there at all; what differs is the name, the backdrop and the countdown.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(spirit->pictureOf(i), "pic-spirit.png") << i;
    EXPECT_TRUE(spirit->isCounting(0));
    EXPECT_FALSE(player::shown(slotChild(spirit, 1, MineLayer::kChildName)));  // another's doubled vein
    EXPECT_FALSE(player::shown(slotChild(spirit, 5, MineLayer::kChildBackdrop)));
    EXPECT_NE(spirit->getChildByTag(kTagMainUINewLayer), nullptr);

    // The harvest reply reaches the veins through the menu bar's parent.
    deliver([&] { push(m_game, 40909, BodyBuilder(), gameHandle()); });
    // The vein came in with state 1, so the 2 can only stem from this reply.
    EXPECT_EQ(p->currAreaData(0)->mineState, 2);

    ASSERT_TRUE(player::press("onArea"));
    stepSeconds(SpiritLayer::kLoading + 0.1);  // unanswered: its loading ends by its time-out
    // Without an own mine page the tab has to fall back to page 1, as the second request below
    // shows.
    p->areaFigures[kAreaFigureMinePage] = 0;
    // The silver-mine tab lies clear of the top row of veins: the touch reaches it.
    engine::Control* mines = player::button("onMine");
    ASSERT_NE(mines, nullptr);
    // The button is cast to its touch handler side because that is the type the owner is returned
    // as. Comparing the two shows that a finger on the button's middle reaches the button and not
    // a vein lying over it.
    EXPECT_EQ(player::touchOwner(harness::worldCenter(mines)), dynamic_cast<engine::TouchHandler*>(mines));
    ASSERT_TRUE(player::tap(mines));
    auto frames = sentAfterMarker(20905);
    ASSERT_EQ(frames.size(), 2u);
    // The area tab asks for page 0, the mine tab for page 1, both on the map the veins belong to.
    expectFrame(frames[0], 20905, BodyBuilder().i32(3).i32(0).bytes());
    expectFrame(frames[1], 20905, BodyBuilder().i32(3).i32(1).bytes());
}

TEST_F(AreaPagesTest, APageAfterTheScreensWereLeftOnlyGoesIntoTheModel) {
    auto* home = PlatformLayer::create();
    harness::runScene(home);
    // The fixture starts in the world map state, where this reply would open the area scene. In
    // the home town state the records and the page number are stored, but the running scene must
    // stay as it is.
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 40905, areaPage(3, 2, 5, 1, castles()), gameHandle()); });
    harness::step(1);
    EXPECT_EQ(harness::runningScene()->childAt(0), home);
    EXPECT_EQ(Player::getInstance()->getAllArea().size(), 7u);
    EXPECT_EQ(Player::getInstance()->areaFigures[kAreaFigurePage], 2);
}

TEST_F(AreaPagesTest, CastlePopUpNamesTheNationAndGatesTheTruceButton) {
    // Labels with the nation's and the head's pictures at 5 and 7, then three buttons.
    auto build = [] { return popupNode(18, {5, 7}, 15, "攻打"); };
    // The player's country is 1, so a castle of nation 1 has its truce button off. A running truce
    // turns it off as well, under another title. The player's own castle is the exception: nation
    // 1 with 60 seconds left, yet the button stays enabled, as it is hidden there.
    struct Case {
        const char* what;
        int32_t holder, nation, truce;
        const char* nationName;
        bool icon, own, truceEnabled;
        const char* truceTitle;
    } cases[] = {
        {"another nation", 90001, 2, 0, "魏", true, false, true, ""},
        {"the player's nation", 90001, 1, 0, "蜀", true, false, false, "同盟"},
        {"in truce", 90001, 3, 60, "吴", true, false, false, "免战中"},
        {"nation 4: no icon", 90001, 4, 0, "", false, false, true, ""},
        {"the player's own castle", kSelf, 1, 60, "蜀", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Area a;
        a.holderId = c.holder;
        a.holderName = "甲";
        a.holderFigure2 = 33;
        a.hatred = 4;
        // For a castle the record's grade holds its nation.
        a.grade = c.nation;
        a.truceSeconds = c.truce;
        // A node on no screen: what the filler writes, whichever screen shows it.
        engine::Ref<engine::Node> node(build());
        fillCastlePopup(node.get(), &a);
        EXPECT_EQ(harness::textOf(node->childAt(4)), c.nationName);
        EXPECT_EQ(node->childAt(5)->isVisible(), c.icon);
        EXPECT_EQ(harness::textOf(node->childAt(9)), "甲");
        EXPECT_EQ(harness::textOf(node->childAt(11)), "33");
        EXPECT_EQ(harness::textOf(node->childAt(13)), "4");
        // Positions 15 and 16 are the buttons for somebody else's castle, 17 the one for the
        // player's own, so one set or the other is shown.
        EXPECT_EQ(node->childAt(15)->isVisible(), !c.own);
        EXPECT_EQ(node->childAt(16)->isVisible(), !c.own);
        EXPECT_EQ(node->childAt(17)->isVisible(), c.own);
        auto* truce = dynamic_cast<engine::Button*>(node->childAt(16));
        EXPECT_EQ(truce->isEnabled(), c.truceEnabled);
        // The title is compared only where the button is off; the empty titles in the table are
        // placeholders and are not checked.
        if (!c.truceEnabled) {
            EXPECT_EQ(truce->currentTitle(), c.truceTitle);
        }
    }
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

// The shipped pop-up's castle and mine nodes hold what the area pages write at each position.
TEST(AreaPopupLayout, TheCastleAndMineNodesHoldTheirFieldsWhereTheFillersWrite) {
    // This test has no fixture and needs no connection, so it sets up the engine, the widget
    // factories and the search path itself before it loads the pop-up.
    harness::resetEngine();
    installWidgetKindFactories();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    engine::Ref<Tips> tips(Tips::layer());
    ASSERT_NE(tips.get(), nullptr);
    auto label = [](engine::Node* n, size_t i) { return dynamic_cast<engine::TextLabel*>(n->childAt(i)) != nullptr; };
    auto sprite = [](engine::Node* n, size_t i) { return dynamic_cast<engine::Sprite*>(n->childAt(i)) != nullptr; };
    auto button = [](engine::Node* n, size_t i) { return dynamic_cast<engine::Button*>(n->childAt(i)) != nullptr; };
    engine::Node* castle = tips->getChildByTag(kTipsNodeCastle);
    ASSERT_NE(castle, nullptr);
    ASSERT_GE(castle->childrenCount(), 18u);
    // These are the positions the pop-up tests above read from nodes they build by hand. Those
    // tests would still pass if the shipped layout moved a field; this one would not.
    for (size_t i : {4, 9, 11, 13}) EXPECT_TRUE(label(castle, i)) << i;
    for (size_t i : {5, 7}) EXPECT_TRUE(sprite(castle, i)) << i;
    for (size_t i : {15, 16, 17}) EXPECT_TRUE(button(castle, i)) << i;
    // The mine and the spirit node are held to the same positions, so one way of filling them fits
    // both. Position 1 must be of the application's own sprite class, a plain sprite would not do.
    for (int tag : {kTipsNodeMine, kTipsNodeSpirit}) {
        engine::Node* mine = tips->getChildByTag(tag);
        ASSERT_NE(mine, nullptr);
        ASSERT_GE(mine->childrenCount(), 12u);
        EXPECT_NE(dynamic_cast<SpriteFrameHelpers*>(mine->childAt(1)), nullptr) << tag;
        for (size_t i : {3, 5, 7}) EXPECT_TRUE(label(mine, i)) << tag << " " << i;
        for (size_t i : {9, 10, 11}) EXPECT_TRUE(button(mine, i)) << tag << " " << i;
    }
    engine::FileUtils::getInstance()->clearSearchPaths();
}

}  // namespace
}  // namespace logintest
