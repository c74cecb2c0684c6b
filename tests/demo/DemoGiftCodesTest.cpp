// Gift codes and the invitation on the demo account, read back through the client's own reader: roads of
// requests in order (bytes in -> reply ids and the fields the gift-code page and the invitation panel show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;
using demotest::S_Step;

// The body of a redeem request is nothing but the typed text, written as one string.
Bytes code(const std::string& typed) { return demo::BodyWriter().str(typed).bytes(); }

// Searches the list reply last read by the client and gives null when no row has that number. The
// pointer leads into the message's own list, so use it within the step's check and don't keep it
// for a later step.
const S_GiftState* codeRow(int32_t id) {
    for (const S_GiftState& g : PacketGiftCode::getInstance()->codes)
        if (g.order == id) return &g;
    return nullptr;
}

// Finds a friend by name in the last invitation list, or null. As with the code rows, the pointer
// is only for use at once.
const S_PlayerGiftList* invitee(const std::string& name) {
    for (const S_PlayerGiftList& f : PacketBindList::getInstance()->friends)
        if (f.name == name) return &f;
    return nullptr;
}

// Reads the shared error message, so the text belongs to the current step only when that step's
// reply is 49991.
std::string errorText() { return PacketError::getInstance()->errorText; }

class DemoGiftCodes : public demotest::DemoStepTest {};

TEST_F(DemoGiftCodes, ACodeRedeemsItsRowOnceAndItsItemsGoIntoThePackage) {
    // The list is asked for before and after redeeming, so the change in row 2 can come only from
    // the code sent between. The refused codes in the road must leave it alone.
    const S_Step road[] = {
        {"three codes, two to redeem", 21606, {}, {41606}, [] {
             // A value other than 0 means the row can still be claimed, and 0 means it has been.
             // The null check comes first because the lines below it read through the pointer.
             ASSERT_EQ(PacketGiftCode::getInstance()->codes.size(), 3u);
             ASSERT_NE(codeRow(2), nullptr);
             EXPECT_EQ(codeRow(2)->title, "贵宾礼包");
             EXPECT_NE(codeRow(2)->value, 0) << "not yet claimed";
             EXPECT_EQ(codeRow(2)->itemCount, 2);
             EXPECT_EQ(codeRow(3)->value, 0) << "claimed";
         }},
        {"an unknown code", 21607, code("NOPE"), {49991}, [] { EXPECT_EQ(errorText(), "礼包码无效"); }},
        {"VIP888: row 2, two items into the package", 21607, code("VIP888"), {41607, 40602, 40602}, [] {
             // The reply names the row by its number, 2, and that row's two items match the two
             // package replies.
             EXPECT_EQ(PacketGiftCodeGet::getInstance()->giftId, 2);
         }},
        {"not twice", 21607, code("VIP888"), {49991}, [] { EXPECT_EQ(errorText(), "该礼包码已领取"); }},
        {"the row shows it claimed", 21606, {}, {41606}, [] { EXPECT_EQ(codeRow(2)->value, 0); }},
    };
    walk(road);
}

TEST_F(DemoGiftCodes, TheInvitationsGiftsAreClaimedOnceAndTheBindingIsMadeOnce) {
    // The claim requests carry the friend's id and the gift's level, so 90013 with 20 is one gift
    // of one friend. The refused bindings come before the good one, because after it the server
    // turns down further codes as already bound.
    const S_Step road[] = {
        {"the own code and two friends, in the order of the rows", 21609, {}, {41609}, [] {
             // The second gift is the level-20 one, and its state 1 means ready to claim. The next
             // step claims exactly this gift.
             const auto* list = PacketBindList::getInstance();
             EXPECT_EQ(list->ownCode, 180001);
             ASSERT_EQ(list->friends.size(), 2u);
             EXPECT_EQ(list->friends[0].name, "黄忠");
             EXPECT_EQ(list->friends[1].name, "诸葛亮");
             EXPECT_EQ(list->friends[0].giftCount, 3);
             EXPECT_EQ(list->friends[0].gifts[1].level, 20);
             EXPECT_EQ(list->friends[0].gifts[1].state, 1);
         }},
        {"黄忠's level-20 gift", 21610, ints({90013, 20}), {41610, 40602}, nullptr},
        {"not twice", 21610, ints({90013, 20}), {49991}, [] { EXPECT_EQ(errorText(), "奖励已领取"); }},
        {"a locked one", 21610, ints({90014, 20}), {49991}, [] { EXPECT_EQ(errorText(), "好友尚未达到该等级"); }},
        {"a stranger has no gift", 21610, ints({12345, 10}), {49991}, nullptr},
        {"the list shows it claimed", 21609, {}, {41609}, [] {
             // The state has gone from 1 to 0 through the claim, on the same gift that was ready
             // in the first list.
             ASSERT_NE(invitee("黄忠"), nullptr);
             EXPECT_EQ(invitee("黄忠")->gifts[1].state, 0);
         }},
        {"not bound: the bind form with its two gifts", 21611, {}, {41611}, [] {
             // While unbound, the reply lists the gifts a binding would pay. The two rows here
             // agree with the two package replies when the code binds.
             const auto* info = PacketBindInfo::getInstance();
             EXPECT_EQ(info->bindState, 0);
             ASSERT_EQ(info->received.size(), 2u);
             EXPECT_EQ(info->received[0].itemId, 100001);
             EXPECT_EQ(info->received[0].count, 3);
         }},
        {"the own code does not bind", 21608, ints({180001}), {49991}, nullptr},
        {"nor an unknown one", 21608, ints({4242}), {49991}, [] { EXPECT_EQ(errorText(), "推广号不存在"); }},
        {"赵云's code binds and pays the binding gifts", 21608, ints({190011}), {41608, 40602, 40602}, nullptr},
        {"once only", 21608, ints({190011}), {49991}, [] { EXPECT_EQ(errorText(), "你已绑定过推广号"); }},
        {"the bound view: the promoter's code, name and level", 21611, {}, {41611}, [] {
             // Once bound, the same request answers with the promoter instead. The level arrives
             // as finished text, not as a number.
             const auto* info = PacketBindInfo::getInstance();
             EXPECT_EQ(info->bindState, 1);
             EXPECT_EQ(info->promoterValue, 190011);
             EXPECT_EQ(info->promoterText1, "赵云");
             EXPECT_EQ(info->promoterText2, "25级");
         }},
    };
    walk(road);
}

}  // namespace
