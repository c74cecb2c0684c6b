// The VIP, recharge and shop bodies byte for byte: every request written through the frame writer,
// every reply parsed from a real frame.
#include "BodyTables.h"

#include <vector>

#include "Protocol/Vip/VipMessages.h"
#include "support/ScriptedPeer.h"

namespace {

using namespace bodytables;

// Each row of a request table prepares a shared message object in its lambda and gives the body
// expected on the wire; each row of a reply table gives a body and the checks to run once it is
// parsed. Rows using the same message work on the same object, so a later row also shows what a
// read does to the values left by an earlier one.
class ShopBodies : public BodyTableTest {};

// Twelve ints of one offer, from its entry id and item id.
BodyBuilder& offer(BodyBuilder& b, int32_t entry, int32_t item, int32_t bought, int32_t limit) {
    // In wire order after the entry and item ids: bundle count 2, city level 3, rank 4, VIP 5,
    // first price item 4 at 100, second price item 16 at 7, then bought and limit. The values are
    // appended to the caller's builder.
    return b.i32(entry).i32(item).i32(2).i32(3).i32(4).i32(5).i32(4).i32(100).i32(16).i32(7).i32(bought).i32(limit);
}

// Builds a list reply: the kind 4, the record count, the records, then the refresh time and price.
// Each record has bought 1 and limit 3. One entry makes 2 + 12 + 2 = 16 ints, or 64 bytes.
Bytes listBody(const std::vector<std::pair<int32_t, int32_t>>& entries, int32_t seconds, int32_t price) {
    BodyBuilder b;
    b.i32(4).i32(static_cast<int32_t>(entries.size()));
    for (const auto& e : entries) offer(b, e.first, e.second, 1, 3);
    return b.i32(seconds).i32(price).bytes();
}

TEST_F(ShopBodies, Requests) {
    expectRequests({
        {"VIP check: bare", 21401, [] { return PacketVipCheck::getInstance(); }, {}},
        {"recharge switch: bare", 21407, [] { return PacketRecharge::getInstance(); }, {}},
        {"black-market rotation: bare", 22503, [] { return PacketShopBlack::getInstance(); }, {}},
        {"shop list: the tab", 22501,
         [] {
             PacketShopList::getInstance()->shopTab = 4;
             return PacketShopList::getInstance();
         },
         BodyBuilder().i32(4).bytes()},
        {"purchase: tab, entry, price kind, count", 22502,
         [] {
             auto* m = PacketShopBuy::getInstance();
             // The four values differ, so two fields written in the wrong order would change the
             // body.
             m->shopTab = 1;
             m->entryId = 501;
             m->priceKind = 2;
             m->count = 3;
             return m;
         },
         BodyBuilder().i32(1).i32(501).i32(2).i32(3).bytes()},
    });
}

TEST_F(ShopBodies, VipAndRechargeReplies) {
    expectReplies({
        {"VIP check: level, gold to the next", 41401, BodyBuilder().i32(3).i32(250).bytes(),
         [] {
             EXPECT_EQ(PacketVipCheck::getInstance()->level, 3);
             EXPECT_EQ(PacketVipCheck::getInstance()->goldToNext, 250);
         }},
        {"VIP level needed", 41406, BodyBuilder().i32(5).bytes(),
         [] { EXPECT_EQ(PacketVipLvNeed::getInstance()->needLevel, 5); }},
        {"recharge switch: flag and text", 41407, BodyBuilder().i32(0).str("%s%n").bytes(),
         [] {
             EXPECT_EQ(PacketRecharge::getInstance()->openFlag, 0);
             // The text holds format specifiers and has to arrive as plain characters.
             EXPECT_EQ(PacketRecharge::getInstance()->text, "%s%n");
         }},
    });
}

TEST_F(ShopBodies, ShopListsKeepTheOrderAndTheRecords) {
    expectReplies({
        {"shop list", 42501, listBody({{9, 500001}, {3, 400001}, {7, 10002}}, 3600, 50),
         [] {
             auto* m = PacketShopList::getInstance();
             EXPECT_EQ(m->kindEcho, 4);
             // The ids are sent unsorted on purpose: order keeps the sequence of the reply, while
             // items is looked up by entry id and could not give it back.
             EXPECT_EQ(m->order, (std::vector<int32_t>{9, 3, 7}));
             ASSERT_EQ(m->items.size(), 3u);
             // Entry 3 is the second record sent, which shows that the key is the entry id and not
             // the position.
             const S_ShopItemInfo& r = m->items.at(3);
             EXPECT_EQ(r.itemId, 400001);
             EXPECT_EQ(r.bundleCount, 2);
             EXPECT_EQ(r.needCityLevel, 3);
             EXPECT_EQ(r.needRank, 4);
             EXPECT_EQ(r.needVip, 5);
             EXPECT_EQ(r.priceItem1, 4);
             EXPECT_EQ(r.price1, 100);
             EXPECT_EQ(r.priceItem2, 16);
             EXPECT_EQ(r.price2, 7);
             EXPECT_EQ(r.bought, 1);
             EXPECT_EQ(r.limit, 3);
             EXPECT_EQ(m->refreshSeconds, 3600);
             EXPECT_EQ(m->refreshPrice, 50);
             EXPECT_TRUE(m->records.empty());
         }},
        {"black market: the same layout, the old offer replaced", 42503, listBody({{1, 2}}, 10, 20),
         [] {
             auto* m = PacketShopBlack::getInstance();
             EXPECT_EQ(m->order, (std::vector<int32_t>{1}));
             EXPECT_EQ(m->items.size(), 1u);
             EXPECT_EQ(m->refreshSeconds, 10);
             EXPECT_EQ(m->refreshPrice, 20);
         }},
        {"an empty list empties both", 42501, listBody({}, 0, 0),
         [] {
             // The first row left three offers in this object, so both containers are cleared even
             // when no record follows.
             EXPECT_TRUE(PacketShopList::getInstance()->order.empty());
             EXPECT_TRUE(PacketShopList::getInstance()->items.empty());
         }},
        {"a repeated id: both places, the last record", 42501, listBody({{5, 1}, {5, 2}}, 0, 0),
         [] {
             // order can thus be longer than items. Both places lead to the one record kept, the
             // later one with item 2.
             EXPECT_EQ(PacketShopList::getInstance()->order, (std::vector<int32_t>{5, 5}));
             EXPECT_EQ(PacketShopList::getInstance()->items.at(5).itemId, 2);
         }},
        {"purchase reply: header only", 42502, {}, [] {}},
    });
}

// A million records of 12 ints would need 48 million bytes, and 8 are left. The false at the end
// of the call marks a body whose reading is expected to fail.
TEST_F(ShopBodies, ACountTheBodyCannotHoldIsRefused) {
    // A count of a million records with only two ints after it.
    expectReplies({{"too many records", 42501, BodyBuilder().i32(4).i32(1000000).i32(1).i32(2).bytes(),
                    [] { EXPECT_TRUE(PacketShopList::getInstance()->items.empty()); }}},
                  false);
}

// Covers the request and the reply ids used in the tables above; a row with a new id needs its id
// here too.
const idtables::IdTable kIds{"21401, 21407, 22501 to 22503, 41401, 41406, 41407, 42501 to 42503"};

}  // namespace
