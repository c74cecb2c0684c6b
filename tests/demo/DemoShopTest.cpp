// The demo server's shop and VIP answers, read by the client's own frame reader: every answer is a
// frame the client accepts, with the sample offers' values.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Vip/VipMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;

class DemoShop : public demotest::DemoAnswerTest {};

TEST_F(DemoShop, EachTabHasItsOfferAndTheBlackMarketRotates) {
    EXPECT_EQ(ask(22501, ints({4})), std::vector<uint16_t>{42501});
    auto* list = PacketShopList::getInstance();
    EXPECT_EQ(list->kindEcho, 4);
    EXPECT_EQ(list->order, (std::vector<int32_t>{401, 402, 403}));
    EXPECT_EQ(list->items.at(402).needRank, 5);
    EXPECT_EQ(list->refreshSeconds, 3600);
    EXPECT_EQ(list->refreshPrice, 20);
    for (int tab : {1, 2, 3}) {
        EXPECT_EQ(ask(22501, ints({tab})), std::vector<uint16_t>{42501});
        EXPECT_EQ(PacketShopList::getInstance()->kindEcho, tab);
        EXPECT_FALSE(PacketShopList::getInstance()->order.empty()) << tab;
    }
    EXPECT_EQ(ask(22501, ints({5})), std::vector<uint16_t>{42501});
    EXPECT_TRUE(PacketShopList::getInstance()->order.empty());

    // The rotation is paid for, and a purchase puts its item into the package: both push the purse.
    EXPECT_EQ(ask(22503, {}), (std::vector<uint16_t>{42503, 40003}));
    EXPECT_EQ(PacketShopBlack::getInstance()->order, (std::vector<int32_t>{411, 412}));
    EXPECT_EQ(ask(22502, ints({1, 101, 2, 3})), (std::vector<uint16_t>{42502, 40602, 40003}));
}

TEST_F(DemoShop, TheVipCheckAndTheClosedRechargeSwitch) {
    EXPECT_EQ(ask(21401, {}), std::vector<uint16_t>{41401});
    EXPECT_EQ(PacketVipCheck::getInstance()->level, 1);
    EXPECT_EQ(PacketVipCheck::getInstance()->goldToNext, 400);
    EXPECT_EQ(ask(21407, {}), std::vector<uint16_t>{41407});
    EXPECT_EQ(PacketRecharge::getInstance()->openFlag, 0);
    EXPECT_EQ(PacketRecharge::getInstance()->text, "演示服务器不支持充值");
}

}  // namespace
