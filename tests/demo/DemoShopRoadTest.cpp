// The shop and recharge road against the demo server on loopback, the way the home screen's buttons
// take it: the shop request opens the shop on the black market, a tab loads its offer, a purchase is
// answered; the VIP check opens the VIP panel, whose recharge button opens the recharge panel, and
// the demo's closed recharge switch is shown in its tip.

#include "DemoServer.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"
#include "support/RealHome.h"
#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "System/Trading/ShopInfo.h"
#include "System/Trading/ShopLayer.h"
#include "System/VIP/IAPLayer.h"
#include "System/VIP/VipInfo.h"
#include "System/VIP/VipLayer.h"
#include "engine/EditBox.h"

namespace {

using namespace logintest;

class DemoShopRoad : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The shop's tab switches, as the resource package brings them.
        shipped::copyTables({"shopopen_c.xml"}, temp().writable());
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        demo::S_DemoSettings settings;
        settings.gamePort = 0;
        settings.updatePort = 0;
        m_demo = std::make_unique<demo::DemoServer>(settings);
        ASSERT_TRUE(m_demo->start());
        m_client->port = m_demo->gamePort();
        AppConnect::server();
        ASSERT_TRUE(pumpUntil([&] { return sessionHandle() != 0; })) << "no handshake with the demo server";
        // The real home scene with its HUD, whose buttons open the shop and the VIP panel.
        homecity::S_HomeScreen home;
        ASSERT_TRUE(realhome::open(home));
        m_screen = home.home;
    }
    void TearDown() override {
        LoginTest::TearDown();
        if (m_demo) m_demo->stop();
    }
    std::unique_ptr<demo::DemoServer> m_demo;
    PlatformLayer* m_screen = nullptr;
};

TEST_F(DemoShopRoad, TheShopOpensLoadsATabAndBuys) {
    Player::getInstance()->gold = 1000;
    ASSERT_TRUE(player::press("onShop"));
    ShopLayer* shop = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (shop = dynamic_cast<ShopLayer*>(m_screen->getChildByTag(kTagShopLayer))); }));
    EXPECT_EQ(shop->currentTab(), ShopLayer::kTabBlack);
    EXPECT_EQ(ShopInfo::getInstance()->order, (std::vector<int32_t>{401, 402, 403}));
    ASSERT_NE(shop->pagedView(), nullptr);
    EXPECT_EQ(shop->pagedView()->pageAt(0)->childrenCount(), 4u);  // three offers and the refresh cell

    ASSERT_TRUE(player::press("onEquipt"));
    ASSERT_TRUE(pumpUntil([&] { return !shop->isBusy(); }));
    EXPECT_EQ(ShopInfo::getInstance()->order, (std::vector<int32_t>{101, 102}));

    ASSERT_TRUE(player::tap(harness::byDeepTag(shop->pagedView()->pageAt(0), 101)));
    ASSERT_TRUE(player::press("onBuyProp01"));
    shop->countBox()->setText("2");
    ASSERT_TRUE(player::press("onNagative"));
    ASSERT_TRUE(pumpUntil([&] { return !shop->isLoadingShown(); }));
    EXPECT_EQ(ShopInfo::getInstance()->find(101)->bought, 2);
}

TEST_F(DemoShopRoad, TheVipPanelLeadsToTheRechargePanelWhichTheDemoRefuses) {
    ASSERT_TRUE(player::press("onRecharge"));
    VipLayer* vip = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (vip = dynamic_cast<VipLayer*>(m_screen->getChildByTag(kTagVipLayer))); }));
    EXPECT_EQ(VipInfo::getInstance()->level, 1);
    EXPECT_EQ(VipInfo::getInstance()->goldToNext, 400);
    Player::getInstance()->vip[0] = 1;
    ASSERT_TRUE(player::press("onRecharge"));
    auto* panel = dynamic_cast<IAPLayer*>(vip->getChildByTag(kTagIAPLayer));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::press("onExchange"));
    ASSERT_TRUE(pumpUntil([&] { return player::shown(panel->nodeEnableTip); }));
    EXPECT_EQ(player::shownText(panel->nodeEnableTip->getChildByTag(1)), "演示服务器不支持充值");
}

}  // namespace
