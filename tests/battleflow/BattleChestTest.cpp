// The result panel's reward chest on a real connection: a tap on the gift claims the chest.
#include "LoginFixture.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "engine/FileUtils.h"
#include "support/PlayerView.h"
#include "support/WidgetFixtures.h"

namespace logintest {
namespace {

class BattleChest : public LoginTest {
protected:
    // Both battle records are cleared before the test and again after it, so that the chest id set
    // below does not reach a later test.
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);  // the panel's layout
        Battle::destroyInstance();
        BattleLBInfo::getInstance()->reset();
        connectToGame();
    }
    void TearDown() override {
        Battle::destroyInstance();
        BattleLBInfo::getInstance()->reset();
        LoginTest::TearDown();
    }
};

TEST_F(BattleChest, ATapOnTheGiftSendsTheChestIdAndTakesTheChestAway) {
    // The gift's animation libao is made of one 32 by 32 frame that covers its whole picture.
    // These files must be there before the result state builds the panel.
    support::FrameSpec frame;
    frame.name = "libao_0000.png";
    frame.rect = engine::Rect(0, 0, 32, 32);
    temp().write("writable/libao.plist", support::frameListXml("libao.png", {frame}));
    temp().write("writable/libao.png", support::pngBytes(32, 32));
    temp().write("writable/libao.xml",
                 support::descriptionXml({"libao.plist"}, {{"libao", 0.1f, "", "", {"libao_0000.png"}}}));
    BattleLBInfo::getInstance()->rewardIndex = 4711;
    BattleScene* playback = BattleScene::layer();
    harness::runScene(playback);
    Battle* battle = Battle::getInstance();
    // Fight is written directly; only the change to result runs, and it hangs the panel on
    // playback under tag 1004.
    battle->state = kBattleStateFight;
    battle->changeState(kBattleStateResult, playback);
    auto* panel = dynamic_cast<BattleOverLayer*>(playback->getChildByTag(1004));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->gift(), nullptr);
    harness::tap(engine::Point(20, 20));  // outside the gift: nothing
    // The marker follows the tap, so a claim sent by the tap would already be among the frames
    // when they are read.
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 21004).empty());
    EXPECT_TRUE(player::touch(panel->gift()));
    sendMarker(m_game);
    const auto frames = framesOf(m_game, 21004);
    ASSERT_EQ(frames.size(), 1u);
    expectFrame(frames[0], 21004, BodyBuilder().i32(4711).bytes());
    // Besides the gift, the nodes tagged 86 to 89 must be gone from the panel.
    EXPECT_EQ(panel->gift(), nullptr);
    for (int tag : {86, 87, 88, 89}) EXPECT_EQ(panel->getChildByTag(tag), nullptr) << tag;
}

}  // namespace
}  // namespace logintest
