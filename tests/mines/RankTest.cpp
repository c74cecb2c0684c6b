// The military-rank ladder on a real connection: its cards, the claim button's cool-down, the claim
// and the hero card.
#include <algorithm>
#include <utility>

#include "MinesFixture.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "Platform/PlatformLayer.h"
#include "System/Rank/RankLayer.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "support/RetinaResources.h"

namespace minestest {
namespace {

// Opens the rank ladder over a platform screen, feeds it replies of the game server and reads back
// what its cards, button and tips show. openLadder writes the rank into the shared Player before
// it creates the layer, then hangs the layer on the screen under kTagRankLayer so that it can be
// found again. Reply 41102 sets the state of the claim button; a press on it sends 21101, and
// reply 41101 marks the card as claimed. The last test reaches the ladder through the real home
// scene instead, to check who holds the touches.
class RankTest : public MinesTest {
protected:
    // Each call runs a new platform screen, so a test can open the ladder several times in a loop,
    // and `screen` then points at the latest one. If the layer cannot be created nothing is added
    // and null comes back, so callers assert on the result before using it.
    RankLayer* openLadder(int rank) {
        Player::getInstance()->militaryRank = rank;
        screen = PlatformLayer::create();
        harness::runScene(screen);
        RankLayer* ladder = RankLayer::layer();
        if (ladder) screen->addChild(ladder, 0, kTagRankLayer);
        return ladder;
    }
    engine::Node* screen = nullptr;
};

TEST_F(RankTest, CardsSideBySideWithTheCurrentRankFirst) {
    // Drops what was sent before, so that the count of 21102 at the end covers only the opening of
    // the ladder.
    m_game.clearFrames();
    RankLayer* ladder = openLadder(2);
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(ladder->cards().size(), 3u);
    engine::Node* container = ladder->svRankList->getContainer();
    // Three cards of 330 points make 990. The container is moved left by one card, to -330, which
    // puts the second card, the current rank, at the left edge of the view.
    EXPECT_FLOAT_EQ(container->getContentSize().width, 990.f);
    EXPECT_FLOAT_EQ(container->getPosition().x, -330.f);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ladder->cards()[i]->getPosition().x, 330.f * static_cast<float>(i));
    RankNode* first = ladder->cards()[0];
    RankNode* current = ladder->cards()[1];
    RankNode* above = ladder->cards()[2];
    EXPECT_EQ(text(ladder->nodeRes->childAt(1)), "50");
    EXPECT_EQ(text(current->ttfRankName), "伍长");
    EXPECT_EQ(text(current->ttfMeritorious), "200");
    EXPECT_EQ(text(current->ttfSpiritCount), "20");
    EXPECT_EQ(text(current->ttfReward), "200");
    EXPECT_EQ(text(current->ttfWarriorCount), "4");
    // Of the three cards, the current rank's is the one that offers the button.
    EXPECT_TRUE(player::shown(current->btnOn));
    EXPECT_FALSE(player::shown(first->btnOn));
    EXPECT_FALSE(player::shown(above->btnOn));
    EXPECT_FALSE(player::shown(first->sprOff));
    EXPECT_EQ(text(above->ttfOff), "未开启");
    EXPECT_EQ(above->ttfOff->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_TRUE(player::shown(above->sprOff));
    EXPECT_TRUE(player::shown(current->ttfTip));
    EXPECT_EQ(text(current->ttfTip), "非活跃用户会扣除功勋值");
    EXPECT_FALSE(player::shown(above->ttfTip));
    // No hero at rank 2: "无" and no hero block.
    EXPECT_EQ(text(current->ttfWarriorName), "无");
    EXPECT_FALSE(player::shown(current->sprHero));
    EXPECT_EQ(first->sprHero->getTag(), 10002);
    // The first card begins at 0 - 330 = -330, outside the view, so it has to be dragged in before
    // its hero and text can be read as shown.
    EXPECT_TRUE(player::shown(dragIntoView(first->sprHero)));
    // The first card, dragged into view, reads as open.
    EXPECT_EQ(text(first->ttfOff), "已开启");
    EXPECT_EQ(first->ttfOff->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(sent(21102).size(), 1u);
}

// Cards stand one card width apart, the current rank first: 330 points, 165 with double-size art.
TEST_F(RankTest, TheCardPitchFollowsTheArtSize) {
    // With double-size art the cards stand at 0, 165 and 330 instead of 0, 330 and 660.
    for (auto [retina, pitch] : {std::pair{false, 330.f}, std::pair{true, 165.f}}) {
        SCOPED_TRACE(retina);
        // Has to come before openLadder, so that the cards are laid out with this art size.
        support::RetinaResources art(retina);
        RankLayer* ladder = openLadder(2);
        ASSERT_NE(ladder, nullptr);
        ASSERT_EQ(ladder->cards().size(), 3u);
        engine::Node* container = ladder->svRankList->getContainer();
        // Three narrow cards make only 495 points, which may be less than the view; the container
        // is then as wide as the view.
        EXPECT_FLOAT_EQ(container->getContentSize().width, std::max(ladder->svRankList->getViewSize().width, 3 * pitch));
        for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ladder->cards()[i]->getPosition().x, pitch * static_cast<float>(i));
        // The current rank's card is the one at the view's left edge.
        EXPECT_FLOAT_EQ(container->getPosition().x + ladder->cards()[1]->getPosition().x, 0.f);
        EXPECT_TRUE(harness::visibleChain(ladder->cards()[1]->btnOn));
    }
}

// Rank 1 owns the first card, so there is no lower card to scroll past and the container stays at
// 0.
TEST_F(RankTest, TheFirstRankHasNoClaimButton) {
    RankLayer* ladder = openLadder(1);
    ASSERT_NE(ladder, nullptr);
    for (RankNode* card : ladder->cards()) EXPECT_FALSE(player::shown(card->btnOn));
    EXPECT_FLOAT_EQ(ladder->svRankList->getContainer()->getPosition().x, 0.f);
}

// Reply 41102 carries a claimable flag and then the seconds to wait. A flag of 1 enables the
// button, 0 with no seconds leaves it disabled, and 0 with seconds starts the cool-down. The case
// with five seconds has to stay last, because the check after the loop goes on with its running
// countdown.
TEST_F(RankTest, TheRankStateDrivesTheClaimButton) {
    struct Case {
        int claimable, seconds;
        bool enabled;
        bool cooling;
    } cases[] = {{1, 0, true, false}, {0, 0, false, false}, {0, 5, false, true}};
    for (const Case& c : cases) {
        // Gives each case its own number in the trace: 1, 0 and 50.
        SCOPED_TRACE(c.seconds * 10 + c.claimable);
        RankLayer* ladder = openLadder(2);
        ASSERT_NE(ladder, nullptr);
        deliverGame(41102, BodyBuilder().i32(c.claimable).i32(c.seconds));
        engine::Button* button = ladder->cards()[1]->btnOn;
        EXPECT_EQ(ladder->claimTarget(), ladder->cards()[1]);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(ladder->isCoolingDown(), c.cooling);
        if (!c.claimable) {
            EXPECT_EQ(button->currentTitle(), "已领取");
        }
    }
    // Five seconds: enabled at the sixth one-second tick, not the fifth.
    engine::Button* button = RankTest::screen->getChildByTag(kTagRankLayer)
                                 ? dynamic_cast<RankLayer*>(screen->getChildByTag(kTagRankLayer))->cards()[1]->btnOn
                                 : nullptr;
    // This is the button of the last case, looked up again by tag because the loop's own pointers
    // are out of scope.
    ASSERT_NE(button, nullptr);
    // 24 steps of 0.042 s make 1.008 s, just enough for one tick. So 120 steps hold five ticks,
    // and the next 24 bring the sixth.
    harness::stepDt(0.042, 120);  // 5.04 s
    EXPECT_FALSE(button->isEnabled());
    harness::stepDt(0.042, 24);  // 6.048 s
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "领取");
}

// The state reply with flag 1 has to come first, since it enables the button that is pressed next.
// The press only sends the request; it is the reply that disables the button, changes its title
// and raises the green tip.
TEST_F(RankTest, ClaimingSendsAndTheReplyMarksTheCard) {
    RankLayer* ladder = openLadder(2);
    ASSERT_NE(ladder, nullptr);
    deliverGame(41102, BodyBuilder().i32(1).i32(0));
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(ladder->cards()[1], "onReceive"));
    EXPECT_EQ(sent(21101).size(), 1u);
    deliverGame(41101, BodyBuilder().i32(0));
    EXPECT_FALSE(ladder->cards()[1]->btnOn->isEnabled());
    EXPECT_EQ(ladder->cards()[1]->btnOn->currentTitle(), "已领取");
    EXPECT_EQ(tipsWithColour(screen), (std::vector<std::pair<std::string, engine::Color3B>>{{"领取成功", {0, 255, 0}}}));
}

// The ladder still opens at rank 7, unscrolled, but no card matches the rank. Both replies are
// then handled without a claim target, and even the reply that elsewhere means success raises no
// tip.
TEST_F(RankTest, ARankWithoutARowHasNoClaimTarget) {
    RankLayer* ladder = openLadder(7);
    ASSERT_NE(ladder, nullptr);
    EXPECT_FLOAT_EQ(ladder->svRankList->getContainer()->getPosition().x, 0.f);
    deliverGame(41102, BodyBuilder().i32(1).i32(0));
    deliverGame(41101, BodyBuilder().i32(0));
    EXPECT_EQ(ladder->claimTarget(), nullptr);
    EXPECT_TRUE(tipsWithColour(screen).empty());
}

// Rank 0 takes the same two replies as a successful claim would, so a missing tip shows that they
// were ignored.
TEST_F(RankTest, WithoutARankTheRepliesChangeNothing) {
    RankLayer* ladder = openLadder(0);
    ASSERT_NE(ladder, nullptr);
    deliverGame(41102, BodyBuilder().i32(1).i32(0));
    deliverGame(41101, BodyBuilder().i32(0));
    EXPECT_EQ(ladder->claimTarget(), nullptr);
    EXPECT_TRUE(tipsWithColour(screen).empty());
}

// Rank 1 is used because its card has a hero, unlike rank 2's, and is in view without dragging.
TEST_F(RankTest, TappingAHeroShowsItsCardAndElsewhereHidesIt) {
    RankLayer* ladder = openLadder(1);
    ASSERT_NE(ladder, nullptr);
    RankNode* first = ladder->cards()[0];
    ASSERT_TRUE(player::shown(first->sprHero));
    harness::tap(first->sprHero);
    EXPECT_TRUE(player::shown(ladder->nodeWarriorInfo));
    // Any point away from the hero will do; the tap there is what closes the hero card.
    harness::tap(engine::Point(900, 300));
    EXPECT_FALSE(player::shown(ladder->nodeWarriorInfo));
}

TEST_F(RankTest, CloseLeavesAndGivesTheTouchesBack) {
    // Opened the way a player opens it: the menu bar's rank entry (function 17) on the real home
    // scene, which holds the city's touches while the ladder is open.
    Player::getInstance()->militaryRank = 2;
    homecity::S_HomeScreen city;
    ASSERT_TRUE(realhome::open(city, {17}));
    screen = city.home;
    ASSERT_TRUE(realhome::pressMenuEntry(city.bar, "onRank"));
    auto* ladder = dynamic_cast<RankLayer*>(screen->getChildByTag(kTagRankLayer));
    ASSERT_NE(ladder, nullptr);
    EXPECT_FALSE(screen->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(ladder, "onClose"));
    // Lets half a second of engine time pass before checking that the layer is gone and the
    // touches are back.
    harness::advance(0.5);
    EXPECT_EQ(screen->getChildByTag(kTagRankLayer), nullptr);
    EXPECT_TRUE(screen->isAcceptTouch());
}

}  // namespace
}  // namespace minestest
