// The mine-area chooser, the paged mine scene and its page bar, the silver-mine and medicine-field
// pages and their place pop-up, on a real connection with the shipped layouts and stepped frames.
#include <utility>

#include "Common/Tips.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "MinesFixture.h"
#include "Platform/PlatformLayer.h"
#include "System/Area/MedicineTianLayer.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Area/MineScene.h"
#include "System/Area/MineUILayer.h"
#include "System/Area/SilverMineLayer.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "support/RetinaResources.h"

namespace minestest {
namespace {

struct Place {
    int32_t id;
    int32_t occupant;
    int32_t countdown;
    int32_t state;
    std::string name;
};

BodyBuilder minePage(int kind, int page, int pageCount, const std::vector<Place>& places) {
    BodyBuilder b;
    b.i32(kind).i32(30).i32(page).i32(pageCount).i32(static_cast<int32_t>(places.size()));
    for (const Place& p : places) b.i32(p.id).i32(15).i32(p.occupant).i32(p.countdown).i32(p.state).str(p.name).i32(33).i32(10002);
    return b;
}

class MineScreensTest : public MinesTest {
protected:
    MineScene* openPage(const BodyBuilder& body) {
        deliverGame(40511, body);
        harness::step(1);
        return dynamic_cast<MineScene*>(harness::runningScene()->childAt(0));
    }
    static engine::Node* slotChild(MinePage* page, int slot, size_t child) {
        engine::Node* s = page ? page->slot(slot) : nullptr;
        return s ? s->childAt(child) : nullptr;
    }
    // The home city on its way back to the mines (home jump 1066), which opens the chooser.
    static void chooserOnTheCity(homecity::S_HomeScreen& city, MineAreaLayer*& chooser) {
        Player::getInstance()->jumpTarget = 1066;
        ASSERT_TRUE(realhome::open(city));
        chooser = dynamic_cast<MineAreaLayer*>(city.home->getChildByTag(kTagMineAreaLayer));
        ASSERT_NE(chooser, nullptr);
    }
    static void pull(MineScene* scene, float y) { pullListTo(scene->svMineList, y); }
};

TEST_F(MineScreensTest, TheChooserFillsItsEntriesAndAsksForTheFirstPage) {
    auto* home = PlatformLayer::create();
    harness::runScene(home);
    MineAreaLayer* chooser = MineAreaLayer::layer();
    ASSERT_NE(chooser, nullptr);
    home->addChild(chooser, 10, kTagMineAreaLayer);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateMineArea);
    BodyBuilder body;
    body.i32(2).i32(2).i32(30).i32(0).i32(1).i32(3).i32(3).i32(50).i32(0).i32(0).i32(0);
    deliverGame(40510, body);
    auto* open = dynamic_cast<engine::Button*>(chooser->entry(0)->childAt(MineAreaLayer::kChildButton));
    auto* locked = dynamic_cast<engine::Button*>(chooser->entry(1)->childAt(MineAreaLayer::kChildButton));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(player::shown(chooser->entry(0)->childAt(MineAreaLayer::kChildLevel)));
    EXPECT_TRUE(player::shown(chooser->entry(0)->childAt(MineAreaLayer::kChildBadge)));
    EXPECT_EQ(text(chooser->entry(0)->childAt(MineAreaLayer::kChildBadge)->childAt(0)), "3");
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_TRUE(player::shown(chooser->entry(1)->childAt(MineAreaLayer::kChildLevel)));
    EXPECT_EQ(text(chooser->entry(1)->childAt(MineAreaLayer::kChildLevel)), "50级");
    EXPECT_FALSE(player::shown(chooser->entry(1)->childAt(MineAreaLayer::kChildBadge)));
    // An entry beyond the reply keeps its layout.
    EXPECT_TRUE(dynamic_cast<engine::Button*>(chooser->entry(2)->childAt(MineAreaLayer::kChildButton))->isEnabled());

    // A touch on the open entry asks for its first page, the screen's touches off meanwhile.
    m_game.clearFrames();
    ASSERT_TRUE(player::tap(open));
    EXPECT_EQ(requests(20511), (std::vector<Bytes>{ints({2, 30, 1})}));
    EXPECT_FALSE(home->isAcceptTouch());
}

TEST_F(MineScreensTest, TheChooserTheCityOpensClosesWithItsButtonAndGivesTheCityItsTouches) {
    // On its way back to the mines the home city opens the chooser, its own touches off.
    homecity::S_HomeScreen city;
    MineAreaLayer* chooser = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooserOnTheCity(city, chooser));
    EXPECT_FALSE(city.home->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(chooser, "onClose"));
    EXPECT_EQ(city.home->getChildByTag(kTagMineAreaLayer), nullptr);
    EXPECT_TRUE(city.home->isAcceptTouch());
    engine::Control* hudButton = player::button("onBBS");
    ASSERT_NE(hudButton, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(hudButton), hudButton)) << "the HUD takes touches again";
}

TEST_F(MineScreensTest, AnEntryWhosePageNeverComesGivesTheChooserBackAfterItsLoading) {
    homecity::S_HomeScreen city;
    MineAreaLayer* chooser = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooserOnTheCity(city, chooser));
    deliverGame(40510, BodyBuilder().i32(1).i32(2).i32(30).i32(0).i32(1).i32(0));
    auto* entry = dynamic_cast<engine::Button*>(chooser->entry(0)->childAt(MineAreaLayer::kChildButton));
    ASSERT_NE(entry, nullptr);
    // The server takes the request and never answers: the loading shows over the chooser meanwhile.
    m_game.clearFrames();
    ASSERT_TRUE(player::tap(entry));
    EXPECT_EQ(requests(20511), (std::vector<Bytes>{ints({2, 30, 1})}));
    EXPECT_TRUE(chooser->isLoadingShown());
    EXPECT_FALSE(city.home->isAcceptTouch());
    (void)player::pressIn(chooser, "onClose");
    EXPECT_NE(city.home->getChildByTag(kTagMineAreaLayer), nullptr) << "no touch while it waits";
    // Its time-out gives the chooser its touches back: its close button closes it and the city
    // takes touches again.
    harness::advance(10.0);
    EXPECT_FALSE(chooser->isLoadingShown());
    ASSERT_TRUE(player::pressIn(chooser, "onClose"));
    EXPECT_EQ(city.home->getChildByTag(kTagMineAreaLayer), nullptr);
    engine::Control* hudButton = player::button("onBBS");
    ASSERT_NE(hudButton, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(hudButton), hudButton)) << "the HUD takes touches again";
}

TEST_F(MineScreensTest, APageOpensTheSceneAndFillsSlotsInPlaceOrder) {
    auto* home = PlatformLayer::create();
    harness::runScene(home);
    MineScene* scene = openPage(minePage(2, 1, 3, {{9, 0, 0, 1, ""}, {2, kSelf, 3, 1, "我"}, {5, 90001, 100, 2, "乙"}}));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), kTagMineScene);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateMine);
    MineUILayer* bar = scene->pageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getZOrder(), 10);
    EXPECT_EQ(text(bar->ttfCurrPage), "1");
    EXPECT_EQ(text(bar->ttfMaxPage), "3");
    EXPECT_FALSE(player::shown(bar->btnSilverMine));
    EXPECT_TRUE(player::shown(bar->btnMedicineTian));
    auto* page = dynamic_cast<SilverMineLayer*>(scene->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownPlaces(), (std::vector<int32_t>{2, 5, 9}));
    EXPECT_EQ(slotChild(page, 0, MinePage::kChildButton)->getTag(), 2);
    // The own place counts down; another's doubled place is drawn free; the free place stays free.
    EXPECT_EQ(page->pictureOf(0), "pic-mine01.png");
    EXPECT_TRUE(player::shown(dragIntoView(slotChild(page, 0, MinePage::kChildBackdrop))));
    EXPECT_EQ(text(dragIntoView(slotChild(page, 0, MinePage::kChildTime))), "00:03");
    EXPECT_EQ(page->pictureOf(1), "pic-mine03.png");
    EXPECT_FALSE(player::shown(slotChild(page, 1, MinePage::kChildBackdrop)));
    EXPECT_FALSE(player::shown(slotChild(page, 1, MinePage::kChildTime)));
    EXPECT_EQ(page->pictureOf(2), "pic-mine03.png");
    EXPECT_EQ(slotChild(page, 1, MinePage::kChildName)->getTag(), 5);  // silver mines: the place id

    // At the end of the countdown the notices are asked for.
    m_game.clearFrames();
    harness::advance(4.1);
    EXPECT_EQ(sent(20515).size(), 1u);
    EXPECT_FALSE(page->isCounting(0));

    // A page on the scene reloads it in place.
    deliverGame(40511, minePage(3, 2, 3, {{4, 90002, 0, 1, "丙"}}));
    EXPECT_EQ(harness::runningScene()->childAt(0), scene);
    auto* fields = dynamic_cast<MedicineTianLayer*>(scene->page());
    ASSERT_NE(fields, nullptr);
    EXPECT_TRUE(player::shown(bar->btnSilverMine));
    EXPECT_FALSE(player::shown(bar->btnMedicineTian));
    EXPECT_EQ(fields->pictureOf(0), "pic-field01.png");
    EXPECT_EQ(slotChild(fields, 0, MinePage::kChildName)->getTag(), 90002);  // medicine fields: the occupant
}

TEST_F(MineScreensTest, OtherKindsAndCrowdedPagesStayWithinTheLayout) {
    MineScene* scene = openPage(minePage(1, 1, 1, {{1, 0, 0, 1, ""}}));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->page(), nullptr);
    std::vector<Place> many;
    for (int i = 1; i <= 20; ++i) many.push_back({i, 0, 0, 1, "p" + std::to_string(i)});
    deliverGame(40511, minePage(2, 1, 0, many));
    auto* page = dynamic_cast<SilverMineLayer*>(scene->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownPlaces().size(), 16u);
    EXPECT_EQ(text(scene->pageBar()->ttfMaxPage), "0");
}

TEST_F(MineScreensTest, ThePlacePopUp) {
    MineScene* scene = openPage(minePage(2, 1, 3, {{2, kSelf, 30, 2, "我"}, {5, 90001, 100, 2, "乙"}, {6, 90003, 100, 1, "丁"}}));
    auto* page = dynamic_cast<SilverMineLayer*>(scene->page());
    ASSERT_NE(page, nullptr);
    struct Case {
        int slot;
        std::string line3, line5, output;
        bool occupy, twice, twiceEnabled;
    } cases[] = {
        {0, "我", "33", "30", false, true, false},    // own doubled place: the double button disabled
        {1, "无人占领", "乙", "30", true, false, true},  // another's doubled field reads as free
        {2, "丁", "33", "15", true, false, true},
    };
    harness::advance(0.6);  // slid in: the page takes touches
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(player::pressIn(page->slot(c.slot), "onMineInfo"));
        auto* tips = harness::byType<Tips>(scene);
        ASSERT_NE(tips, nullptr);
        engine::Node* node = tips->getChildByTag(kTipsNodeMine);
        EXPECT_TRUE(player::shown(node));
        EXPECT_EQ(tips->placeId, page->shownPlaces()[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(text(node->childAt(3)), c.line3);
        EXPECT_EQ(text(node->childAt(5)), c.line5);
        EXPECT_EQ(text(node->childAt(7)), c.output);
        EXPECT_EQ(player::shown(node->childAt(9)), c.occupy);
        EXPECT_EQ(player::shown(node->childAt(10)), c.twice);
        EXPECT_EQ(dynamic_cast<engine::Button*>(node->childAt(10))->isEnabled(), c.twiceEnabled);
        ASSERT_TRUE(player::pressIn(tips, "onClose"));
        EXPECT_EQ(harness::byType<Tips>(scene), nullptr);
    }
    EXPECT_EQ(AreaNew::getInstance()->mineId, 6);
}

TEST_F(MineScreensTest, PullsTurnPagesOnceAndOnlyPastTenPoints) {
    MineScene* scene = openPage(minePage(2, 2, 3, {{1, 0, 0, 1, ""}}));
    ASSERT_NE(scene, nullptr);
    harness::advance(0.6);
    m_game.clearFrames();
    pull(scene, 10);
    EXPECT_TRUE(sent(20511).empty());
    pull(scene, 11);
    EXPECT_EQ(requests(20511), (std::vector<Bytes>{ints({2, 30, 3})}));
    // The reply never comes: once the loading has timed out, the same pull asks for nothing more
    // (the last page).
    harness::advance(10.1);
    ASSERT_FALSE(scene->isLoadingShown());
    pull(scene, 11);
    EXPECT_EQ(sent(20511).size(), 1u);
}

// A page is 768 points high, 320 with double-size art.
TEST_F(MineScreensTest, ThePageHeightFollowsTheArtSize) {
    for (auto [retina, height] : {std::pair{false, 768.f}, std::pair{true, 320.f}}) {
        SCOPED_TRACE(retina);
        support::RetinaResources art(retina);
        harness::runScene(PlatformLayer::create());
        MineScene* scene = openPage(minePage(2, 2, 3, {{1, 0, 0, 1, ""}}));
        ASSERT_NE(scene, nullptr);
        harness::advance(0.6);
        engine::Node* container = scene->svMineList->getContainer();
        EXPECT_FLOAT_EQ(container->getContentSize().height, height);
        EXPECT_TRUE(harness::visibleChain(scene->page()));
    }
}

TEST_F(MineScreensTest, ThePageBarTurnsWithinTheCountAndSwitchesTabs) {
    MineScene* scene = openPage(minePage(2, 1, 2, {{1, 0, 0, 1, ""}}));
    MineUILayer* bar = scene->pageBar();
    ASSERT_NE(bar, nullptr);
    m_game.clearFrames();
    // The page turns are answered by nothing here (the loading times out before the next press); the
    // medicine fields come, and their bar shows the silver-mine tab.
    for (const char* selector : {"onTopPage", "onBtmPage", "onBtmPage", "onMedicineTian", "onSilverMine"}) {
        SCOPED_TRACE(selector);
        ASSERT_TRUE(player::press(selector));
        EXPECT_EQ(harness::byType<Tips>(scene), nullptr) << "no slot under the bar takes the touch";
        if (std::string(selector) == "onMedicineTian")
            deliverGame(40511, minePage(3, 1, 2, {{1, 0, 0, 1, ""}}));
        else
            harness::advance(10.1);
    }
    // page 1: nothing; then page 2; on the last page: nothing; the medicine fields; the silver mines.
    EXPECT_EQ(requests(20511), (std::vector<Bytes>{ints({2, 30, 2}), ints({3, 30, 1}), ints({2, 30, 1})}));
}

TEST_F(MineScreensTest, DoublingAndGivingUpReachTheOwnPlace) {
    MineScene* scene = openPage(minePage(2, 1, 1, {{2, kSelf, 300, 1, "我"}}));
    auto* page = dynamic_cast<SilverMineLayer*>(scene->page());
    ASSERT_NE(page, nullptr);
    deliverGame(40513, BodyBuilder());
    EXPECT_EQ(AreaNew::getInstance()->getMapMineInfo().at(2).mineState, 2);
    EXPECT_TRUE(page->isCounting(0));
    m_game.clearFrames();
    deliverGame(40514, BodyBuilder());
    EXPECT_FALSE(page->isCounting(0));
    EXPECT_EQ(sent(20515).size(), 1u);
}

// Rows of slots stick out above the list's view, under the bar: only a slot's part inside the view
// takes a finger, and the bar's buttons over the rest take theirs.
TEST_F(MineScreensTest, ASlotTakesATouchOnlyInsideTheListsView) {
    MineScene* scene = openPage(minePage(2, 1, 2, {{1, 0, 0, 1, ""}}));
    ASSERT_NE(scene, nullptr);
    auto* page = dynamic_cast<SilverMineLayer*>(scene->page());
    ASSERT_NE(page, nullptr);
    harness::advance(0.6);
    const engine::Rect view = scene->svMineList->viewRectInWorld();
    // The slot across the view's top edge.
    engine::Node* slot = nullptr;
    engine::Point low, high;
    for (int i = 0; i < MinePage::kSlots && !slot; ++i) {
        engine::Node* button = slotChild(page, i, MinePage::kChildButton);
        const engine::Rect box = button->boundingBox();
        low = button->getParent()->convertToWorldSpace(box.origin);
        high = button->getParent()->convertToWorldSpace(engine::Point(box.getMaxX(), box.getMaxY()));
        if (low.y < view.getMaxY() && high.y > view.getMaxY()) slot = button;
    }
    ASSERT_NE(slot, nullptr) << "a row sticks out above the list";
    const float x = (low.x + high.x) / 2;
    const engine::Point above(x, (view.getMaxY() + high.y) / 2), inside(x, (low.y + view.getMaxY()) / 2);
    EXPECT_FALSE(player::reaches(above, slot));
    player::tap(above);
    EXPECT_EQ(harness::byType<Tips>(scene), nullptr) << "the part above the view takes no touch";
    EXPECT_TRUE(player::reaches(inside, slot));
    player::tap(inside);
    EXPECT_NE(harness::byType<Tips>(scene), nullptr) << "the part inside the view opens the place";
}

}  // namespace
}  // namespace minestest
