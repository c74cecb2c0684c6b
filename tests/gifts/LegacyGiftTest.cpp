// The older gift centre and gift-code panel on their shipped layouts: the claim reply's refresh of
// a gift centre under tag 1047 (hero reward, plain reward, no next step, a countdown) and the
// gift-code panel's send.
#include <fstream>

#include "Config/ConfigTable.h"
#include "support/PlayerView.h"
#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "System/Reward/GiftCodeLayer.h"
#include "System/Reward/GiftLayer.h"
#include "System/Reward/GiftOptionLayer.h"
#include "System/Reward/Reward.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace logintest {
namespace {

// Drives the older gift centre and the gift-code panel over small config tables written for the
// test and a Reward model filled by hand. SetUp writes the tables, drops loaded configs and runs a
// scene; the tests then add the layer under test to that scene. Claim replies are not sent over
// the network: lastClaim sets three fields on the shared Reward and updateGiftFirst refreshes the
// cards from them. Outgoing claims and codes do cross the real connection and are checked as
// frames.
void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
    xml += "  </" + group + ">\n</config>\n";
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
}

// Sets only kind, order and value; a test that needs another field, such as the title, sets it on
// the returned copy.
S_GiftState state(int32_t kind, int32_t order, int32_t value) {
    S_GiftState s;
    s.kind = kind;
    s.order = order;
    s.value = value;
    return s;
}

// What a gift claim's reply leaves in the model.
void lastClaim(int32_t kind, int32_t order, int32_t value) {
    // These fields describe one claim at a time, so updateGiftFirst has to run before the next
    // call overwrites them. The order is the next step, not the one just claimed.
    Reward* reward = Reward::getInstance();
    reward->lastClaimKind = kind;
    reward->lastClaimOrder = order;
    reward->lastClaimValue = value;
}

class LegacyGiftTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
        // Both factories are registered before the first layer is created further down.
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        // Each of the two kinds has steps 1 and 2 only. An order of 3 therefore finds no row,
        // which the no-next-step case relies on.
        writeTable("gift_c.xml", "gift",
                   {"<id>11</id><giftType>1</giftType><order>1</order><giftName>首充</giftName><describe>d1</describe>",
                    "<id>12</id><giftType>1</giftType><order>2</order><giftName>再充</giftName><describe>d2</describe>",
                    "<id>21</id><giftType>2</giftType><order>1</order><giftName>在线1</giftName><describe>o1</describe>",
                    "<id>22</id><giftType>2</giftType><order>2</order><giftName>在线2</giftName><describe>o2</describe>"});
        // Gift 11 points through gainThing 10001 to the hero row written below, while gift 21 has
        // gainThing 0 and names no hero. That difference selects between the two success messages.
        writeTable("giftreward_c.xml", "giftreward",
                   {"<giftId>11</giftId><type>40</type><num>1</num><gainThing>10001</gainThing>",
                    "<giftId>21</giftId><type>4</type><num>100</num><gainThing>0</gainThing>"});
        writeTable("hero_c.xml", "hero", {"<id>10001</id><name>关羽</name><color>4</color><head_small>h</head_small><plist>p</plist>"});
        // Configs loaded by an earlier test would hide the files just written, so they are dropped
        // before anything reads them.
        configregistry::destroyAll();
        Reward* r = Reward::getInstance();
        r->giftStateList = {state(1, 1, 0), state(2, 1, 0)};
        Player::getInstance()->gold = 321;
        screen = PlatformLayer::create();
        harness::runScene(screen);
    }
    void TearDown() override {
        // Configs and the Reward lists outlive the fixture, so they are emptied here to keep these
        // rows out of the next test.
        configregistry::destroyAll();
        Reward::getInstance()->giftStateList.clear();
        Reward::getInstance()->giftCodeList.clear();
        LoginTest::TearDown();
    }
    // No screen of the game opens the older gift centre: it waits above the window where no player
    // sees it, so its labels are read as filled, not as shown.
    GiftLayer* open() {
        // A null layer is handed back without being added, and the callers assert on it before
        // use.
        GiftLayer* gifts = GiftLayer::layer();
        if (gifts) screen->addChild(gifts, 0, kTagGiftLayer);
        return gifts;
    }
    PlatformLayer* screen = nullptr;
};

TEST_F(LegacyGiftTest, TheCentreShowsOneCardPerGiftKind) {
    GiftLayer* gifts = open();
    ASSERT_NE(gifts, nullptr);
    // A failed engine assertion while the layout loads is recorded as a message box with this
    // title, so none may be present.
    for (const auto& b : engine::LogRecorder::messageBoxes()) EXPECT_NE(b.title, "Assert error") << b.text;
    // The offset is 1.1 times the layer's own height: a layer 640 high would wait at y 704.
    EXPECT_FLOAT_EQ(gifts->getPosition().y, 1.1f * gifts->getContentSize().height);
    EXPECT_EQ(harness::textOf(gifts->ttfGold), "321");
    ASSERT_NE(gifts->card(1), nullptr);
    ASSERT_NE(gifts->card(2), nullptr);
    EXPECT_EQ(harness::textOf(gifts->card(1)->ttfTitle), "首充");
    EXPECT_TRUE(gifts->card(1)->btnReceive->isEnabled());
    // The game opens no older gift centre and it waits above the window, where no finger reaches
    // it: its card's button is called directly.
    EXPECT_FALSE(player::shown(gifts->card(2)->btnReceive));
    gifts->card(2)->onReceive(nullptr, 0);
    // The marker follows the claim on the same connection, so once it has arrived any claim frame
    // sent before it has too.
    sendMarker(m_game);
    const auto claims = framesOf(m_game, 21602);
    ASSERT_EQ(claims.size(), 1u);
    // The body carries the gift kind, 2, and not the gift id 21.
    expectFrame(claims[0], 21602, BodyBuilder().i32(2).bytes());
}

// Kind 1 stands at order 1, which is gift 11, and the reply moves it to order 2. The message is
// built from the claimed gift, 11, whose reward leads to hero 10001, while the card's title
// already comes from gift 12.
TEST_F(LegacyGiftTest, AClaimWithAHeroRewardNamesTheHero) {
    GiftLayer* gifts = open();
    ASSERT_NE(gifts, nullptr);
    lastClaim(1, 2, 0);
    gifts->updateGiftFirst();
    EXPECT_EQ(tipsOn(gifts), (std::vector<std::string>{"领取成功!\n可招募勇者: 关羽。请到酒馆中招募!"}));
    EXPECT_EQ(harness::textOf(gifts->card(1)->ttfTitle), "再充");
    EXPECT_EQ(Reward::getInstance()->giftStateList[0].order, 2);
}

// Kind 2 moves from order 1 to 2 with value 30, which the card treats as seconds to wait before
// the next claim.
TEST_F(LegacyGiftTest, APlainClaimWithACountdownThenNoNextStep) {
    GiftLayer* gifts = open();
    ASSERT_NE(gifts, nullptr);
    lastClaim(2, 2, 30);
    gifts->updateGiftFirst();
    EXPECT_EQ(tipsOn(gifts), (std::vector<std::string>{"领取成功!"}));
    GiftOptionLayer* card = gifts->card(2);
    EXPECT_FALSE(card->btnReceive->isEnabled());
    EXPECT_EQ(card->btnReceive->titleForState(engine::kControlStateDisabled), "00:30");
    harness::advance(1.0);
    EXPECT_EQ(card->btnReceive->titleForState(engine::kControlStateDisabled), "00:29");
    // One second has already passed, so 31 in all run past the 30 and the button is enabled again
    // with its normal title.
    harness::advance(30.0);
    EXPECT_TRUE(card->btnReceive->isEnabled());
    EXPECT_EQ(card->btnReceive->titleForState(engine::kControlStateNormal), "领取");
    // No next step: the button goes.
    lastClaim(2, 3, 0);
    // Kind 2 has no row for order 3, so the refresh hides the button instead of starting another
    // countdown.
    gifts->updateGiftFirst();
    EXPECT_FALSE(player::shown(card->btnReceive));
}

TEST_F(LegacyGiftTest, TheGiftCodePanelSendsTheCodeAndClearsTheBox) {
    S_GiftState code = state(1, 71, 1);
    code.title = "礼包";
    Reward::getInstance()->giftCodeList = {code, code};
    GiftCodeLayer* panel = GiftCodeLayer::layer();
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel);
    for (const auto& b : engine::LogRecorder::messageBoxes()) EXPECT_NE(b.title, "Assert error") << b.text;
    // With two codes listed, the first is selected before any touch.
    EXPECT_EQ(panel->selected(), 0);
    ASSERT_NE(panel->codeBox(), nullptr);
    EXPECT_EQ(panel->codeBox()->getMaxLength(), 20);
    // The first press finds the box empty and only shows a tip. The single frame expected at the
    // end covers both presses, so it also shows that this one sent nothing.
    ASSERT_TRUE(player::press("onCodeReward"));
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"请填入礼包码！"}));
    panel->codeBox()->setText("XY9");
    ASSERT_TRUE(player::press("onCodeReward"));
    EXPECT_EQ(panel->codeBox()->getText(), "");
    sendMarker(m_game);
    const auto codes = framesOf(m_game, 21607);
    ASSERT_EQ(codes.size(), 1u);
    expectFrame(codes[0], 21607, BodyBuilder().str("XY9").bytes());
}

}  // namespace
}  // namespace logintest
