// The demo account's state as the requests change it, read back through the client's own reader: an
// upgrade spends its silver and the building list shows the new level, a sale empties its slot, a read
// mail stays read and a deleted one is gone; what the account cannot do is refused with the error reply.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoAnswerTest.h"
#include "Protocol/Building/BuildingMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

using demotest::ints;

class DemoAccountTest : public demotest::DemoAnswerTest {
protected:
    int32_t levelInList(int32_t buildId) {
        EXPECT_EQ(ask(20101, ints({0})), std::vector<uint16_t>{40101});
        for (const S_BuildingInfo& b : PacketBuildingList::getInstance()->buildings)
            if (b.buildId == buildId) return b.level;
        return -1;
    }
    // The error the last refused request got: its code and the request it names.
    std::pair<int, int> lastError() {
        PacketError* e = PacketError::getInstance();
        return {e->errorCode, e->failedRequestId};
    }
    bool bagHolds(int32_t itemId) {
        EXPECT_EQ(ask(20601, {}), std::vector<uint16_t>{40601});
        const auto& items = PacketGetPack::getInstance()->items;
        return std::any_of(items.begin(), items.end(), [&](const S_PackItem& i) { return i.itemId == itemId; });
    }
};

TEST_F(DemoAccountTest, AnUpgradeSpendsTheSilverTheCheckNamedAndRaisesTheLevel) {
    const int32_t site = 3;
    const int32_t before = levelInList(site);
    ASSERT_GT(before, 0);
    EXPECT_EQ(ask(20102, ints({0, site, 0})), std::vector<uint16_t>{40102});
    const int32_t cost = PacketBuildingCheck::getInstance()->upgradeCost;
    ASSERT_GT(cost, 0);
    ASSERT_EQ(ask(20107, ints({0, site, 0})), (std::vector<uint16_t>{40107, 40003}));
    EXPECT_EQ(PacketBuildOrUp::getInstance()->level, before + 1);
    const int32_t silverAfterOne = PacketInfoChange::getInstance()->silver;
    EXPECT_EQ(levelInList(site), before + 1);
    // The next one costs what the new level's check names, from what is left.
    EXPECT_EQ(ask(20102, ints({0, site, 0})), std::vector<uint16_t>{40102});
    const int32_t nextCost = PacketBuildingCheck::getInstance()->upgradeCost;
    EXPECT_GT(nextCost, cost);
    ASSERT_EQ(ask(20107, ints({0, site, 0})), (std::vector<uint16_t>{40107, 40003}));
    EXPECT_EQ(PacketInfoChange::getInstance()->silver, silverAfterOne - nextCost);
}

TEST_F(DemoAccountTest, AnUpgradeWithoutTheSilverIsRefusedAndChangesNothing) {
    const int32_t site = 10;
    // Spend until the purse cannot pay the next level.
    int upgrades = 0;
    for (; upgrades < 1000; ++upgrades) {
        const std::vector<uint16_t> ids = ask(20107, ints({0, site, 0}));
        ASSERT_FALSE(ids.empty());
        if (ids[0] == 49991) break;
    }
    ASSERT_LT(upgrades, 1000);
    EXPECT_EQ(lastError(), std::make_pair(12, 20107));
    const int32_t level = levelInList(site);
    EXPECT_EQ(ask(20107, ints({0, site, 0})), std::vector<uint16_t>{49991});
    EXPECT_EQ(levelInList(site), level);
    // A site that does not exist is refused too.
    EXPECT_EQ(ask(20107, ints({0, 25, 0})), std::vector<uint16_t>{49991});
    EXPECT_EQ(lastError(), std::make_pair(1, 20107));
}

TEST_F(DemoAccountTest, ASoldItemLeavesTheBagAndPays) {
    ASSERT_TRUE(bagHolds(100003));
    // Slot 2 holds three of item 100003.
    ASSERT_EQ(ask(20603, ints({2, 100003, 3})), (std::vector<uint16_t>{40602, 40003}));
    const int32_t silver = PacketInfoChange::getInstance()->silver;
    EXPECT_FALSE(bagHolds(100003));
    // The emptied slot has nothing more to sell, and another item's id does not sell the slot.
    EXPECT_EQ(ask(20603, ints({2, 100003, 3})), std::vector<uint16_t>{49991});
    EXPECT_EQ(lastError(), std::make_pair(1, 20603));
    EXPECT_EQ(ask(20603, ints({0, 100003, 5})), std::vector<uint16_t>{49991});
    EXPECT_TRUE(bagHolds(100001));
    ASSERT_EQ(ask(20603, ints({1, 100002, 1})), (std::vector<uint16_t>{40602, 40003}));
    EXPECT_GT(PacketInfoChange::getInstance()->silver, silver);
}

TEST_F(DemoAccountTest, UsingItemsTakesThemFromTheSlot) {
    // Slot 0 holds five of item 100001: two used, then three more than are left refused.
    ASSERT_EQ(ask(20614, ints({10003, 0, 100001, 2})), (std::vector<uint16_t>{40602, 40607}));
    EXPECT_EQ(ask(20614, ints({10003, 0, 100001, 4})), std::vector<uint16_t>{49991});
    ASSERT_EQ(ask(20604, ints({10003, 0, 100001})), (std::vector<uint16_t>{40602, 40607}));
    ASSERT_EQ(ask(20601, {}), std::vector<uint16_t>{40601});
    for (const S_PackItem& item : PacketGetPack::getInstance()->items) {
        if (item.slot == 0) {
            EXPECT_EQ(item.count, 2);
        }
    }
}

// The list reply's third value is the page's start, which the mail box reads to tell a first page
// (which replaces its list) from a later one (which extends it).
TEST_F(DemoAccountTest, AMailListReplyCarriesItsPagesStart) {
    ASSERT_EQ(ask(21301, ints({0, 0, 10})), std::vector<uint16_t>{41301});
    const int32_t total = PacketEmailList::getInstance()->total;
    ASSERT_GT(total, 1);
    EXPECT_EQ(PacketEmailList::getInstance()->start, 0);
    EXPECT_EQ(static_cast<int32_t>(PacketEmailList::getInstance()->mails.size()), total);
    ASSERT_EQ(ask(21301, ints({0, 1, 10})), std::vector<uint16_t>{41301});
    EXPECT_EQ(PacketEmailList::getInstance()->start, 1);
    EXPECT_EQ(static_cast<int32_t>(PacketEmailList::getInstance()->mails.size()), total - 1);
}

TEST_F(DemoAccountTest, AReadMailStaysReadAndADeletedOneIsGone) {
    ASSERT_EQ(ask(21306, ints({0})), std::vector<uint16_t>{41307});
    const int32_t total = PacketEmailCount::getInstance()->count;
    const int32_t unread = PacketEmailCount::getInstance()->unread;
    ASSERT_GT(unread, 0);
    ASSERT_EQ(ask(21301, ints({0, 0, 10})), std::vector<uint16_t>{41301});
    ASSERT_FALSE(PacketEmailList::getInstance()->mails.empty());
    const S_EmailDetails first = PacketEmailList::getInstance()->mails.front();
    EXPECT_EQ(first.read, 0);
    EXPECT_FALSE(first.title.empty());

    ASSERT_EQ(ask(21302, ints({first.id})), std::vector<uint16_t>{41302});
    EXPECT_EQ(PacketEmailDetails::getInstance()->details.title, first.title);
    EXPECT_FALSE(PacketEmailDetails::getInstance()->details.content.empty());
    ASSERT_EQ(ask(21306, ints({0})), std::vector<uint16_t>{41307});
    EXPECT_EQ(PacketEmailCount::getInstance()->unread, unread - 1);
    ASSERT_EQ(ask(21301, ints({0, 0, 10})), std::vector<uint16_t>{41301});
    EXPECT_EQ(PacketEmailList::getInstance()->mails.front().read, 1);

    ASSERT_EQ(ask(21303, ints({first.id})), std::vector<uint16_t>{41303});
    ASSERT_EQ(ask(21306, ints({0})), std::vector<uint16_t>{41307});
    EXPECT_EQ(PacketEmailCount::getInstance()->count, total - 1);
    EXPECT_EQ(ask(21302, ints({first.id})), std::vector<uint16_t>{49991});
}

}  // namespace

namespace {

class DemoAccountCityTest : public DemoAccountTest {};

TEST_F(DemoAccountCityTest, ARecruitedHeroJoinsTheHeroListUntilTheSeatsAreFull) {
    auto heroIds = [&] {
        EXPECT_EQ(ask(20201, ints({80001})), std::vector<uint16_t>{40201});
        std::vector<int32_t> ids;
        for (const S_WarriorData& h : PacketWarriorList::getInstance()->heroes) ids.push_back(h.heroId);
        return ids;
    };
    const std::vector<int32_t> before = heroIds();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(PacketWarriorList::getInstance()->seatCount, 5);
    ASSERT_EQ(ask(20802, ints({0, 10004})), std::vector<uint16_t>{40802});
    std::vector<int32_t> after = heroIds();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NE(std::find(after.begin(), after.end(), 10004), after.end());
    EXPECT_EQ(after.back(), before.back()) << "the head hero stays last";
    // His record is there to ask for, and the tavern offers him no more.
    EXPECT_EQ(ask(20211, ints({10004})), std::vector<uint16_t>{40207});
    ASSERT_EQ(ask(20801, {}), std::vector<uint16_t>{40801});
    const auto& offered = PacketBPubInfo::getInstance()->heroIds;
    EXPECT_EQ(std::find(offered.begin(), offered.end(), 10004), offered.end());
    // The fifth seat takes one more; the sixth hero finds none and nothing changes.
    ASSERT_EQ(ask(20802, ints({0, 10007})), std::vector<uint16_t>{40802});
    EXPECT_EQ(ask(20802, ints({0, 10017})), std::vector<uint16_t>{49991});
    EXPECT_EQ(lastError().second, 20802);
    EXPECT_EQ(heroIds().size(), 5u);
}

TEST_F(DemoAccountCityTest, TheQueuesSpeedUpSpendsItsGoldOnceAndFreesTheQueue) {
    ASSERT_EQ(ask(20114, {}), std::vector<uint16_t>{40115});
    ASSERT_FALSE(PacketGetArray::getInstance()->queues.empty());
    const S_QueueState busy = PacketGetArray::getInstance()->queues[0];
    ASSERT_EQ(busy.busy, 1);
    ASSERT_GT(busy.price, 0);
    ASSERT_EQ(ask(20115, ints({busy.queueId, busy.queueType})), (std::vector<uint16_t>{40116, 40003}));
    const int32_t gold = PacketInfoChange::getInstance()->gold;
    ASSERT_EQ(ask(20114, {}), std::vector<uint16_t>{40115});
    EXPECT_EQ(PacketGetArray::getInstance()->queues[0].busy, 0);
    // A free queue costs nothing.
    ASSERT_EQ(ask(20115, ints({busy.queueId, busy.queueType})), (std::vector<uint16_t>{40116, 40003}));
    EXPECT_EQ(PacketInfoChange::getInstance()->gold, gold);
}

TEST_F(DemoAccountCityTest, AMarketTradeMovesSilverAndReikiAndIsRefusedBeyondThePurse) {
    auto trade = [&](int16_t action, int32_t amount) {
        return ask(20110, demo::BodyWriter().i32(80001).i16(action).i32(amount).bytes());
    };
    ASSERT_EQ(trade(0, 100), std::vector<uint16_t>{40110});
    const PacketBMBusiness* m = PacketBMBusiness::getInstance();
    const int32_t silver = m->silver, reiki = m->reiki;
    // Selling back what was bought pays the same price: the purse is where it began.
    ASSERT_EQ(trade(2, 100), std::vector<uint16_t>{40110});
    EXPECT_EQ(m->reiki, reiki - 100);
    EXPECT_EQ(m->silver, silver + 150);
    EXPECT_EQ(m->amount, 200) << "the traded volume adds up";
    // More reiki than the stock, more silver than the purse: refused, nothing moves.
    EXPECT_EQ(trade(2, 1000000), std::vector<uint16_t>{49991});
    EXPECT_EQ(trade(0, 1000000), std::vector<uint16_t>{49991});
    EXPECT_EQ(lastError(), (std::pair<int, int>{12, 20110}));
    ASSERT_EQ(trade(0, 1), std::vector<uint16_t>{40110});
    EXPECT_EQ(m->silver, silver + 150 - 2);
}

TEST_F(DemoAccountCityTest, HouseIncomeIsCollectedOnceIntoThePurse) {
    ASSERT_EQ(ask(20013, {}), std::vector<uint16_t>{40001});
    ASSERT_EQ(ask(20120, ints({2})), (std::vector<uint16_t>{40121, 40003}));
    const int32_t silver = PacketInfoChange::getInstance()->silver;
    EXPECT_EQ(PacketHouseEarn::getInstance()->collected[0], 120);
    EXPECT_EQ(ask(20120, ints({2})), std::vector<uint16_t>{40121});
    EXPECT_EQ(PacketHouseEarn::getInstance()->collected[0], 0);
    ASSERT_EQ(ask(20118, ints({10})), (std::vector<uint16_t>{40119, 40003}));
    EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver + 1000);
}

TEST_F(DemoAccountCityTest, StaminaIsOfferedThenBoughtWithGoldUpToTheCap) {
    ASSERT_EQ(ask(21405, ints({0})), std::vector<uint16_t>{41405});
    const int32_t price = PacketVipShop::getInstance()->powerPrice;
    ASSERT_GT(price, 0);
    ASSERT_EQ(ask(20013, {}), std::vector<uint16_t>{40001});
    ASSERT_EQ(ask(21405, ints({1})), (std::vector<uint16_t>{40003, 41405}));
    const PacketInfoChange* purse = PacketInfoChange::getInstance();
    EXPECT_EQ(purse->stamina, purse->staminaCap);
    const int32_t gold = purse->gold;
    ASSERT_EQ(ask(21405, ints({1})), (std::vector<uint16_t>{40003, 41405}));
    EXPECT_EQ(purse->gold, gold - price);
}

}  // namespace
