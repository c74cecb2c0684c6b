// The shops, the black market and VIP on the demo account, read back through the client's own
// reader: roads of requests in order (bytes in -> reply ids and the fields the shop panel shows).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Vip/VipMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// An item split over several package entries is counted whole, because the counts of matching
// entries are added up. The entries come from the last package list read, so a 20601 step has to
// run before the result means anything. An item that is not listed gives 0.
int32_t countInBag(int32_t itemId) {
    int32_t n = 0;
    for (const S_PackItem& i : PacketGetPack::getInstance()->items) n += i.itemId == itemId ? i.count : 0;
    return n;
}

class DemoShopVip : public demotest::DemoStepTest {};

// Price types: 1 silver, 2 gold (the client's names for the currencies of an offer's two prices).
TEST_F(DemoShopVip, APurchaseSpendsAddsToThePackageAndKeepsTheLimit) {
    // Filled by the first step's check while the road is walked, not when the table is built. It
    // stands outside the table so that a later step can compare the package with it.
    int32_t before = 0;
    const S_Step road[] = {
        {"the package", 20601, {}, {40601}, [&] { before = countInBag(100002); }},
        {"entry 102: two a bundle, one of five bought", 22501, ints({1}), {42501}, [] {
             // One bundle counted at the start leaves room for four more under the limit of five,
             // so the three bought next still fit.
             EXPECT_EQ(PacketShopList::getInstance()->items.at(102).bought, 1);
         }},
        {"three bundles for 60 gold", 22502, ints({1, 102, 2, 3}), {42502, 40602, 40003}, [] {
             // Three bundles at 20 gold make 60. The new balance comes with the 40003 push, not
             // with the purchase answer itself.
             EXPECT_EQ(PacketInfoChange::getInstance()->gold, 5000 - 60);
         }},
        {"the package holds six more", 20601, {}, {40601}, [&] { EXPECT_EQ(countInBag(100002), before + 6); }},
        {"the tab counts them", 22501, ints({1}), {42501}, [] {
             // The limit counts bundles, not pieces: 1 + 3 = 4, though six items went into the
             // package. Two more would make 6, over the limit of five, so the next step is
             // refused.
             EXPECT_EQ(PacketShopList::getInstance()->items.at(102).bought, 4);
         }},
        {"two more pass the limit of five", 22502, ints({1, 102, 2, 2}), {49991}, nullptr},
        {"entry 102 has no silver price", 22502, ints({1, 102, 1, 1}), {49991}, nullptr},
        {"entry 101 for silver", 22502, ints({1, 101, 1, 2}), {42502, 40602, 40003}, [] {
             // Two of entry 101 cost 1000 silver, 500 apiece. The full 50000 as the starting point
             // also shows that the refused silver purchase just before took nothing.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, 50000 - 1000);
         }},
        {"a VIP 2 gem is refused at VIP 1", 22502, ints({3, 302, 2, 1}), {49991}, nullptr},
        {"an entry no tab holds", 22502, ints({1, 999, 2, 1}), {49991}, nullptr},
        {"more silver than the purse holds", 22502, ints({3, 301, 1, 100}), {49991}, [] {
             // Refusals share the reply id 49991, so the code is checked to show that this one is
             // about the purse and not about a limit or a VIP level.
             EXPECT_EQ(PacketError::getInstance()->errorCode, 12);
         }},
    };
    // The walk ends at the first step whose reply ids differ, since the steps after it rely on the
    // account state that step should have left.
    walk(road);
}

// Entry 401 is bought up before the rotation and asked for again after it. The first refusal comes
// from its limit, the second from the entry no longer being on offer.
TEST_F(DemoShopVip, TheBlackMarketRotatesForGoldAndVipSeatsAreBought) {
    const S_Step road[] = {
        {"the black market", 22501, ints({4}), {42501}, [] {
             EXPECT_EQ(PacketShopList::getInstance()->order, (std::vector<int32_t>{401, 402, 403}));
         }},
        {"one of entry 401 bought", 22502, ints({4, 401, 2, 1}), {42502, 40602, 40003}, nullptr},
        {"its limit is one", 22502, ints({4, 401, 2, 1}), {49991}, nullptr},
        {"rotated for 20 gold", 22503, {}, {42503, 40003}, [] {
             // The rotation's answer brings the new offers in a packet of its own, apart from the
             // tab's list.
             EXPECT_EQ(PacketShopBlack::getInstance()->order, (std::vector<int32_t>{411, 412}));
         }},
        {"the tab shows the rotated offers from then on", 22501, ints({4}), {42501}, [] {
             // Asking for the tab again shows that the server kept the rotation and did not merely
             // send it once.
             EXPECT_EQ(PacketShopList::getInstance()->order, (std::vector<int32_t>{411, 412}));
         }},
        {"the old offer is gone", 22502, ints({4, 401, 2, 1}), {49991}, nullptr},
        {"the VIP level", 21401, {}, {41401}, [] {
             EXPECT_EQ(PacketVipCheck::getInstance()->level, 1);
             EXPECT_GT(PacketVipCheck::getInstance()->goldToNext, 0);
         }},
        {"a hero seat bought", 21404, {}, {41404, 40003}, [] {
             // The new total of hero seats is read from the 40003 push that follows the 41404
             // answer.
             EXPECT_EQ(PacketInfoChange::getInstance()->heroSeats, 6);
         }},
        {"a training seat", 21402, {}, {41402, 40003}, nullptr},
        {"a building queue", 21403, {}, {41403, 40003}, nullptr},
    };
    walk(road);
}

}  // namespace
