// The events a tap inside a step's rectangle runs: against the real panels what each presses or
// asks for, and every event again without its panel, where the tour still moves on.
#include <algorithm>
#include <functional>

#include "Common/MainUINewLayer.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "TutorialFixture.h"
#include "engine/Button.h"

namespace tutorialtest {
namespace {

// Runs one event at a time through a single tap: a test writes the step table, opens a screen,
// offers the step and taps, then looks at the overlay's step number, the requests sent and the
// state of the panels. Campaign and the player's game state are shared instances, so they are put
// back around each test.
class EventsTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        Campaign::destroyInstance();
    }
    void TearDown() override {
        // Shared state is put back before the base fixture is taken down.
        Campaign::destroyInstance();
        Player::getInstance()->setGameState(kGameStateNone);
        TutorialTest::TearDown();
    }
    // Step 1 runs the event on a tap anywhere and leads to step 2.
    void writeEvent(int event, int param1 = 0, int param2 = 0) {
        StepRow r;
        // Step 2 exists only to be arrived at: an overlay whose tutorialId is 2 after the tap
        // shows that the tour has moved on.
        r.event = event, r.param1 = param1, r.param2 = param2, r.nextId = 2;
        StepRow next;
        next.id = 2;
        writeSteps({r, next});
    }
    // The home screen with its HUD, menu bar and city map, past its start-up jobs.
    HometownScene* openHome() {
        HometownScene* home = HometownScene::layer();
        // ASSERT macros need a function returning void, so this one records the failure and
        // returns null; callers assert on the result.
        EXPECT_NE(home, nullptr);
        if (!home) return nullptr;
        harness::runScene(home);
        Player::getInstance()->setGameState(kGameStateHometown);
        stepSeconds(0.5);
        screen = home;
        return home;
    }
    std::vector<uint16_t> requestsBut20005() {
        std::vector<uint16_t> ids = newIds();
        // Only 20005 is taken out and the rest keep their order, so comparing with a list also
        // checks the order of sending. Tests call newIds() once and drop the result just before
        // the tap, to leave out what opening the screen has sent.
        ids.erase(std::remove(ids.begin(), ids.end(), uint16_t{20005}), ids.end());
        return ids;
    }
    void tapAnywhere() { harness::tap(engine::Point(480, 20)); }
};

TEST_F(EventsTest, WithoutTheirPanelsEventsDoNothingAndTheStepAdvances) {
    std::vector<int> events;
    // Every number from 0 to 64, then some outside that range on both sides, which must be just as
    // harmless.
    for (int e = 0; e <= 64; ++e) events.push_back(e);
    for (int e : {-1, 65, 99}) events.push_back(e);
    // These events take the overlay away even when their panel is not there, so for them the sign
    // of success is a missing parent instead of step 2.
    const std::vector<int> closing = {2, 3, 4, 5, 29, 39};
    for (int e : events) {
        SCOPED_TRACE(e);
        writeEvent(e);
        // A screen of no game state: none of the panels the events look for is open.
        Player::getInstance()->setGameState(kGameStateLogin);
        openScreen();
        TutorialLayer* t = offer(screen, 1);
        ASSERT_NE(t, nullptr);
        // Keeps the overlay alive after its removal from the screen, so that its parent and step
        // number can still be read.
        engine::Ref<TutorialLayer> keep(t);
        tapAnywhere();
        const bool closes = std::find(closing.begin(), closing.end(), e) != closing.end();
        if (closes) {
            EXPECT_EQ(t->getParent(), nullptr);
        } else {
            EXPECT_EQ(t->tutorialId, 2);
        }
        EXPECT_EQ(assertBoxes(), 0);
        harness::step(2);
    }
}

TEST_F(EventsTest, RequestEventsAskTheServer) {
    struct Case {
        const char* what;
        int event, param1, param2;
        std::vector<uint16_t> ids;
        // The checks capture nothing and get the fixture as an argument; a null one means that the
        // list of requests is the whole check.
        std::function<void(EventsTest&)> check;
    };
    const Case cases[] = {
        {"15: the stage's strategies and detail", 15, 4, 3, {22401, 21005},
         [](EventsTest& t) {
             // The parameters 4 and 3 show up differently in the two bodies: 22401 carries 6 and
             // 3, 21005 carries 4 and 3.
             EXPECT_EQ(t.bodiesOf(22401).back(), BodyBuilder().i32(6).i32(3).bytes());
             EXPECT_EQ(t.bodiesOf(21005).back(), BodyBuilder().i32(4).i32(3).bytes());
             Campaign* c = Campaign::getInstance();
             EXPECT_EQ(c->storedCampaign, 4);
             // Event 15 stores the campaign only; its second parameter goes out in the requests
             // and leaves the stored level at 0.
             EXPECT_EQ(c->storedLevel, 0);
             EXPECT_FALSE(t.screen->isAcceptTouch());
         }},
        {"2: no campaigns known yet", 2, 3, 5, {21008},
         [](EventsTest& t) {
             Campaign* c = Campaign::getInstance();
             // Event 2 keeps both parameters in Campaign while the list is being asked for, here
             // campaign 3 and level 5.
             EXPECT_EQ(c->storedCampaign, 3);
             EXPECT_EQ(c->storedLevel, 5);
             EXPECT_FALSE(c->storedAdvance);
             EXPECT_FALSE(c->storedReopenDetail);
             EXPECT_EQ(overlayOn(t.screen), nullptr);
         }},
        {"32: a world map's information", 32, 6, 0, {20902},
         [](EventsTest& t) { EXPECT_EQ(t.bodiesOf(20902).back(), BodyBuilder().i32(6).bytes()); }},
        {"20: nothing", 20, 0, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Campaign for each case, so that values stored by the case before cannot satisfy
        // the checks of this one.
        Campaign::destroyInstance();
        writeEvent(c.event, c.param1, c.param2);
        Player::getInstance()->setGameState(kGameStateLogin);
        openScreen();
        ASSERT_NE(offer(screen, 1), nullptr);
        (void)newIds();
        tapAnywhere();
        // Compares the full list, so an extra request fails the case too, and the empty list of
        // event 20 means that nothing may be sent.
        EXPECT_EQ(requestsBut20005(), c.ids);
        if (c.check) c.check(*this);
    }
}

TEST_F(EventsTest, CampaignEventOpensTheCampaignSceneWhenCampaignsAreKnown) {
    writeEvent(2, 1, 2);
    openScreen();
    // A count above zero is enough for the campaigns to be taken as known. Event 2 then opens the
    // scene at once, where with no campaigns it sends 21008.
    Campaign::getInstance()->campaignListCount = 1;
    ASSERT_NE(offer(screen, 1), nullptr);
    (void)newIds();
    tapAnywhere();
    // Frames are run first so that the scene change can take place before the running scene is
    // looked at.
    harness::step(2);
    EXPECT_NE(dynamic_cast<CampaignScene*>(harness::runningScene()->childAt(0)), nullptr);
    EXPECT_EQ(requestsBut20005(), (std::vector<uint16_t>{}));
}

TEST_F(EventsTest, HomeScreenEventsPressTheHudTheMenuBarAndTheCityMap) {
    struct Case {
        const char* what;
        int event;
        std::function<bool(HometownScene*)> pressed;
        bool closes;
    };
    const Case cases[] = {
        {"2 with no campaign: the HUD's battle button", 2, nullptr, true},
        {"3: the menu bar's world map", 3, nullptr, true},
        {"7: the city hall on the map", 7, [](HometownScene* h) { return h->awaitingReply; }, false},
        {"8: the training ground on the map", 8, [](HometownScene* h) { return h->awaitingReply; }, false},
    };
    // Matched to the cases by index, so both tables must keep the same order and length. An empty
    // list here does not mean that no request is sent: for the two map buildings the test asks for
    // at least one, whichever it is.
    const std::vector<uint16_t> expected[] = {{21008}, {20901}, {}, {}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        writeEvent(c.event);
        HometownScene* home = openHome();
        ASSERT_NE(home, nullptr);
        (void)newIds();
        TutorialLayer* t = offer(home, 1);
        ASSERT_NE(t, nullptr);
        engine::Ref<TutorialLayer> keep(t);
        // Cleared before the tap, so that a true value afterwards can only come from the press on
        // the map.
        home->awaitingReply = false;
        home->ready = true;
        tapAnywhere();
        const std::vector<uint16_t> ids = requestsBut20005();
        if (!expected[i].empty()) {
            EXPECT_EQ(ids, expected[i]);
        } else {
            EXPECT_FALSE(ids.empty());
        }
        if (c.pressed) {
            EXPECT_TRUE(c.pressed(home));
        }
        // The battle and world map events remove the overlay, the two building events leave it on
        // the home screen.
        EXPECT_EQ(t->getParent() == nullptr, c.closes);
    }
}

TEST_F(EventsTest, EventZeroRunsTheHomeCheckAfterAMoment) {
    StepRow first;
    // With nextId 0 the tap ends this run of steps, so an overlay that appears later must come
    // from the home check, which finds step 21 in the table.
    first.id = 103, first.event = 0, first.nextId = 0;
    StepRow due;
    due.id = 21;
    writeSteps({first, due});
    HometownScene* home = openHome();
    ASSERT_NE(home, nullptr);
    TutorialLayer* t = offer(home, 103);
    ASSERT_NE(t, nullptr);
    tapAnywhere();
    EXPECT_EQ(overlayOn(home), nullptr);
    // Brackets the delay: still no overlay after 0.2 s, the one for step 21 after 0.4 s in all.
    stepSeconds(0.2);
    EXPECT_EQ(overlayOn(home), nullptr);
    stepSeconds(0.2);
    TutorialLayer* next = overlayOn(home);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->tutorialId, 21);
}

TEST_F(EventsTest, TheMoveEventTellsWhyTheMoveIsRefused) {
    writeEvent(19);
    Player::getInstance()->worldMapId = 2;
    // No screen is opened by hand here. The pushed 40901 message brings up the world map scene,
    // and the test then finds it as the first child of the running scene, with the information
    // panel under its tag.
    deliver([&] {
        BodyBuilder b;
        b.i32(2).i32(1).i32(0).i32(0).i32(2).i32(1).i32(0);
        push(m_game, 40901, b, gameHandle());
    });
    harness::step(1);
    auto* scene = dynamic_cast<WorldMapScene*>(harness::runningScene()->childAt(0));
    ASSERT_NE(scene, nullptr);
    auto* panel = dynamic_cast<WorldMapInfoLayer*>(scene->getChildByTag(kTagWorldMapInfoLayer));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->btnMove, nullptr);
    // A disabled move button stands for a refused move: the event must then show the tip with the
    // reason.
    panel->btnMove->setEnabled(false);
    ASSERT_NE(offer(scene, 1), nullptr);
    tapAnywhere();
    const std::vector<std::string> tips = tipsOn(scene);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "迁移条件不满足"), tips.end());
    // Player is shared between tests, so the map id set above is taken back.
    Player::getInstance()->worldMapId = 0;
}

TEST_F(EventsTest, CityHallEventsPressThePanelTheOverlaySitsOn) {
    struct Case {
        const char* what;
        int event;
        std::vector<uint16_t> ids;
        // False where the event closes the hall itself.
        bool panelStays;
    };
    const Case cases[] = {
        {"21: upgrade", 21, {20107}, true},
        {"64: upgrade", 64, {20107}, true},
        {"22: the levy page", 22, {20103}, true},
        {"38: levy", 38, {20104}, true},
        {"63: the state page", 63, {}, true},
        {"35: close", 35, {}, false},
        {"24: a forge event on the city hall does nothing", 24, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEvent(c.event);
        openScreen();
        auto* hall = CityLayer::layer();
        ASSERT_NE(hall, nullptr);
        // Keeps the hall alive through the closing case, so its parent can still be asked for.
        engine::Ref<CityLayer> keep(hall);
        screen->addChild(hall, 10, kTagCityLayer);
        hall->display(true);
        stepSeconds(1.0);  // dropped in
        // The overlay is offered on the hall and not on the screen, so the events act on the panel
        // that holds it.
        TutorialLayer* t = offer(hall, 1);
        ASSERT_NE(t, nullptr);
        (void)newIds();
        tapAnywhere();
        EXPECT_EQ(requestsBut20005(), c.ids);
        // Gives a closing panel 30 frames to leave before its parent is checked.
        harness::step(30);
        EXPECT_EQ(hall->getParent() != nullptr, c.panelStays);
        // The step moves on on the panel that is still there.
        if (c.panelStays) {
            EXPECT_EQ(t->tutorialId, 2);
        }
    }
}

TEST_F(EventsTest, PanelEventsFindTheirPanelsOnTheScreen) {
    struct Case {
        const char* what;
        int event;
        // Tag and maker are separate so that a panel of the wrong type can be put under a tag. The
        // last case does this with a gem panel under the smelting tag, and event 60 must leave it
        // alone.
        int tag;
        std::function<engine::Node*()> make;
        std::function<void(engine::Node*)> check;
    };
    // Shared by the closing cases. It can ask the removed panel for its parent because the loop
    // holds a reference to it.
    auto closed = [](engine::Node* panel) { EXPECT_EQ(panel->getParent(), nullptr); };
    const Case cases[] = {
        {"60: the smelting panel's second tab", 60, kTagSmeltLayer, [] { return SmeltLayer::layer(); },
         [](engine::Node* panel) { EXPECT_EQ(static_cast<SmeltLayer*>(panel)->currentTab, 1); }},
        {"62: the smelting panel closes", 62, kTagSmeltLayer, [] { return SmeltLayer::layer(); }, closed},
        {"59: the gem panel closes", 59, kTagGemLayer, [] { return GemLayer::layer(); }, closed},
        {"47: the forge closes", 47, kTagForgeLayer, [] { return ForgeLayer::layer(); }, closed},
        {"43: the training panel closes", 43, kTagTrainingLayer, [] { return TrainingLayer::layer(); }, closed},
        {"42: the hero screen closes", 42, kTagWarriorInfoLayer, [] { return WarriorInfoLayer::layer(); }, closed},
        {"60 with another panel under the tag: nothing", 60, kTagSmeltLayer, [] { return GemLayer::layer(); },
         [](engine::Node* panel) { EXPECT_NE(panel->getParent(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEvent(c.event);
        Player::getInstance()->setGameState(kGameStateLogin);
        openScreen();
        engine::Node* panel = c.make();
        ASSERT_NE(panel, nullptr);
        engine::Ref<engine::Node> keep(panel);
        screen->addChild(panel, 10, c.tag);
        // Here the overlay sits on the screen beside the panel, so it outlives a panel that closes
        // and the step number can be checked in every case.
        TutorialLayer* t = offer(screen, 1);
        ASSERT_NE(t, nullptr);
        tapAnywhere();
        EXPECT_EQ(t->tutorialId, 2);
        // The step moves on at the tap itself, while the panel is checked only after 1.5 s, when a
        // closing one has had time to go.
        stepSeconds(1.5);
        c.check(panel);
        EXPECT_EQ(assertBoxes(), 0);
    }
}

TEST_F(EventsTest, TheGemEventAsksToProcessTheSelectedGem) {
    writeEvent(57);
    openScreen();
    GemLayer* gems = GemLayer::layer();
    ASSERT_NE(gems, nullptr);
    screen->addChild(gems, 0, kTagGemLayer);
    // The selected id must come back as the first number of the 22902 body, followed by 0.
    gems->setSelecetedGemId(500123);
    ASSERT_NE(offer(screen, 1), nullptr);
    (void)newIds();
    tapAnywhere();
    EXPECT_EQ(requestsBut20005(), (std::vector<uint16_t>{22902}));
    EXPECT_EQ(bodiesOf(22902).back(), BodyBuilder().i32(500123).i32(0).bytes());
}

TEST_F(EventsTest, ClosingEventsNeverTouchTheOverlayTheyRemoved) {
    // Built-in checks (ASan) catch a use of the removed overlay; the step's values still arrive.
    for (int e : {2, 3, 4, 5, 29, 39, 41}) {
        SCOPED_TRACE(e);
        StepRow r;
        r.event = e, r.param1 = 3, r.param2 = 4, r.nextId = 0;
        writeSteps({r});
        Player::getInstance()->setGameState(kGameStateLogin);
        // Event 29 replaces the running scene: the screen is kept to be asked afterwards.
        engine::Ref<engine::Node> keep(openScreen());
        ASSERT_NE(offer(screen, 1), nullptr);
        (void)newIds();
        tapAnywhere();
        harness::step(2);
        EXPECT_EQ(overlayOn(screen), nullptr);
        // Event 2 must still hand over its parameters, 3 as the campaign and 4 as the level,
        // although its overlay is removed on the way.
        if (e == 2) {
            EXPECT_EQ(Campaign::getInstance()->storedCampaign, 3);
            EXPECT_EQ(Campaign::getInstance()->storedLevel, 4);
        }
    }
}

}  // namespace
}  // namespace tutorialtest
