// The recharge panel's payment through the bridge and the stand-in Java part: the bill asked over
// loopback HTTP when the panel loads, the payment start with the selected goods' amount, and the
// addresses that are no web addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BIZFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/VIP/IAPLayer.h"
#include "support/JavaControl.h"

using namespace biztest;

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
