// The demo server's shop and VIP answers, read by the client's own frame reader: every answer is a
// frame the client accepts, with the sample offers' values.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "Network/MessageFrame.h"
#include "Protocol/Vip/VipMessages.h"
#include "support/WireBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ints(std::initializer_list<int32_t> values) {
    demo::BodyWriter b;
    for (int32_t v : values) b.i32(v);
    return b.bytes();
}

class DemoShop : public ::testing::Test {
protected:
    void SetUp() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler([](Packet*) {});
    }
    void TearDown() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler(nullptr);
    }

    // The ids of the answer's frames, each parsed and accepted by the client's reader.
    std::vector<uint16_t> ask(uint16_t id, const Bytes& body) {
        const uint16_t handle = 7;
        std::vector<uint16_t> ids;
        MessageFrame* frame = MessageFrame::getInstance();
        frame->sessionHandle = handle;
        for (const Bytes& bytes : server.answer(id, body, handle)) {
            SocketInputStream in;
            in.init();
            wirebytes::fill(in, bytes);
            const size_t before = frame->receivedPackets.size();
            frame->parsePacket(&in);
            EXPECT_EQ(frame->receivedPackets.size(), before + 1) << "frame after request " << id << " refused";
            if (!frame->receivedPackets.empty()) ids.push_back(frame->receivedPackets.back()->receivedId);
            frame->executeQueued(nullptr);
        }
        return ids;
    }

    demo::DemoServer server{demo::S_DemoSettings{}};
};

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

    EXPECT_EQ(ask(22503, {}), std::vector<uint16_t>{42503});
    EXPECT_EQ(PacketShopBlack::getInstance()->order, (std::vector<int32_t>{411, 412}));
    EXPECT_EQ(ask(22502, ints({1, 101, 2, 3})), std::vector<uint16_t>{42502});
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
