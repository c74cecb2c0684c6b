// The recharge panel's payment through the bridge and the stand-in Java part: the bill asked over
// loopback HTTP when the panel loads, the payment start with the selected goods' amount, and the
// addresses that are no web addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BIZFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/ButtonTouchRule.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/VIP/IAPLayer.h"
#include "engine/Button.h"
#include "support/JavaControl.h"
#include "support/PlayerView.h"

using namespace biztest;
using logintest::BodyBuilder;

namespace {

support::HttpReply answer(int status, const std::string& body) {
    support::HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

class RechargePaymentTest : public BIZTest {
protected:
    void SetUp() override {
        BIZTest::SetUp();
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        BIZInterface::getInstance()->gameId = 1;
        BIZInterface::getInstance()->notifyAddress = "http://pay.example:8081/appstore.jsp";
        m_screen = PlatformLayer::create();
        harness::runScene(m_screen);
        harness::step();
    }
    IAPLayer* openPanel() {
        IAPLayer* panel = IAPLayer::layer();
        if (panel) m_screen->addChild(panel, IAPLayer::kZPanel, kTagIAPLayer);
        httpMarker();
        return panel;
    }
    PlatformLayer* m_screen = nullptr;
};

TEST_F(RechargePaymentTest, TheLoadAsksTheBillAndTheRechargeStartsThePaymentOfTheSelectedGoods) {
    http->route("/bill", answer(200, "123"));
    IAPLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(requestsTo("/bill").size(), 1u);
    EXPECT_EQ(BIZInterface::billNo(), 123);
    ASSERT_EQ(panel->currentAmount(), 6);
    support::JavaControl::reset();
    panel->recharge();
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initPayEnv()", "sendStartPay(123,6.00,金币,60金币,"
                                                                     "http://pay.example:8081/appstore.jsp,1001,名字)"}));
}

// Two quick presses on the exchange button start one payment: the second press waits for the
// server's answer to the first. The server opens recharging for every request it gets.
TEST_F(RechargePaymentTest, ADoublePressOnExchangeStartsOnePayment) {
    connectToGame();
    http->route("/bill", answer(200, "123"));
    IAPLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->setPosition(0, 0);
    engine::Node* exchange = harness::findNode(panel, [](engine::Node* n) {
        return dynamic_cast<engine::Button*>(n) && player::shownText(n) == "兑换";
    });
    ASSERT_TRUE(harness::visibleChain(exchange));
    support::JavaControl::reset();
    auto payments = [] {
        const auto calls = javaCalls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("sendStartPay(", 0) == 0; });
    };
    size_t answered = 0;
    auto answerEach = [&] {
        sendMarker(m_game);
        const size_t asked = framesOf(m_game, 21407).size();
        deliver([&] {
            for (; answered < asked; ++answered) push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle());
        });
    };
    // The second press once the button's cool-down is over, before any answer is in.
    harness::tap(exchange);
    harness::advance(ButtonTouchRule::kCoolDown + 0.05);
    harness::tap(exchange);
    answerEach();
    EXPECT_EQ(answered, 1u);
    EXPECT_EQ(payments(), 1);
    // Answered: the button asks again.
    harness::advance(ButtonTouchRule::kCoolDown + 0.05);
    harness::tap(exchange);
    answerEach();
    EXPECT_EQ(answered, 2u);
}

TEST_F(RechargePaymentTest, ABadBillAddressSendsNothingAndTheRechargeSaysSo) {
    writePlatformTable("file:///etc/passwd");
    IAPLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(requestsTo("/bill").empty());
    support::JavaControl::reset();
    panel->recharge();
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initPayEnv()"}));
    const auto tips = tipsOn(m_screen);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "订单号获取失败，请稍后再试"), tips.end());
}

TEST_F(RechargePaymentTest, ABadNotifyAddressStartsNoPayment) {
    http->route("/bill", answer(200, "123"));
    IAPLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    BIZInterface::getInstance()->notifyAddress = "http://pay.example/a b";
    support::JavaControl::reset();
    panel->recharge();
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initPayEnv()"}));
    EXPECT_EQ(BIZInterface::billNo(), 123);
}

}  // namespace
