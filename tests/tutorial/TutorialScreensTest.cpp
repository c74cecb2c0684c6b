// The screens that offer steps of their own, and the server's list of done steps.
#include "System/Embattle/EmbattleLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "TutorialFixture.h"

namespace tutorialtest {
namespace {

// These tests write a step table, bring up real screens and check which overlay each one puts up.
// The formation and inventory layers offer their steps by themselves, so overlayOn finds the
// result without any call to offer. The table has to be written, and earlier steps marked done,
// before the layer is created.
class ScreensTest : public TutorialTest {};

TEST_F(ScreensTest, TheFormationScreenOffersTheFirstOfItsDueSteps) {
    // With 266 due, 260 and 263 are marked done and 270 is still open, so 266 must win. Going
    // upward, each round's done ids include those of the round before.
    for (int due : {260, 263, 266, 270}) {
        SCOPED_TRACE(due);
        std::vector<StepRow> rows;
        for (int id : {260, 263, 266, 270}) {
            StepRow r;
            r.id = id;
            rows.push_back(r);
        }
        writeSteps(rows);
        for (int done : {260, 263, 266, 270})
            if (done < due) Player::getInstance()->appendTutorial(done);
        openScreen();
        EmbattleLayer* formation = EmbattleLayer::layer();
        ASSERT_NE(formation, nullptr);
        screen->addChild(formation);
        TutorialLayer* t = overlayOn(formation);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tutorialId, due);
        EXPECT_EQ(reports(), (std::vector<int>{due}));
    }
}

TEST_F(ScreensTest, TheInventoryOffersItsStep) {
    StepRow r;
    r.id = 282;
    writeSteps({r});
    openScreen();
    Player::getInstance()->appendOpenFunc(3);
    Player::getInstance()->appendOpenFunc(4);
    WarriorInfoLayer* heroes = WarriorInfoLayer::open(screen, WarriorInfoLayer::kTabPackage);
    ASSERT_NE(heroes, nullptr);
    PackageLayer* inventory = heroes->package();
    ASSERT_NE(inventory, nullptr);
    TutorialLayer* t = overlayOn(inventory);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tutorialId, 282);
}

TEST_F(ScreensTest, TheServersTourLeftMarkKeepsEveryOverlayAway) {
    StepRow r;
    writeSteps({r});
    deliver([&] { push(m_game, 40005, BodyBuilder().i32(1).i16(999), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->tutorialsOn, 0);
    openScreen();
    // The row keeps its default id, 1, so a step exists and the null comes from the server's mark.
    EXPECT_EQ(offer(screen, 1), nullptr);
    EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace tutorialtest
