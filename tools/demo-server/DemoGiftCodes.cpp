// Gift codes and the invitation: the gift-code page lists the codes (redeemed or not) and a typed code
// redeems its row once, its items going into the package; the invitation panel shows the player's own
// promotion code with the friends bound to it and their level gifts, which are claimed once each, and
// the player's own binding to a promoter, made once with the promoter's code and paid with the
// binding gifts.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Gift/GiftMessages.h"

namespace demo {
namespace {

// What a claimed level gift of a bound friend gives.
constexpr int32_t kLevelGiftItem = 100002;
constexpr int32_t kPromoterLevel = 25;

}  // namespace

void answerGiftCodeList(DemoCall& call) {
    PacketGiftCode list;
    list.init();
    for (const S_DemoGiftCode& c : call.account.menu.giftCodes) {
        S_GiftState row;
        row.order = c.id;
        row.value = c.redeemed ? 0 : 1;
        row.title = c.title;
        row.text = c.text;
        fillPairs(row.items, row.itemCount, c.items);
        list.codes.push_back(row);
    }
    call.reply(41606, replyBody(list));
}

void answerGiftCodeRedeem(DemoCall& call) {
    PacketGiftCodeGet typed;
    if (!readRequest(call, typed)) return call.refuse(kErrorBadParameter);
    auto& codes = call.account.menu.giftCodes;
    const auto it = std::find_if(codes.begin(), codes.end(), [&](const S_DemoGiftCode& c) { return c.code == typed.code; });
    if (it == codes.end()) return call.refuse(kErrorBadParameter, "礼包码无效");
    if (it->redeemed) return call.refuse(kErrorBadParameter, "该礼包码已领取");
    if (!bagHasRoomForAll(call.account, it->items)) return call.refuse(kErrorBadParameter, "背包已满");
    it->redeemed = true;
    PacketGiftCodeGet redeemed;
    redeemed.init();
    redeemed.giftId = it->id;
    call.reply(41607, replyBody(redeemed));
    grantAll(call, it->items);
}

void answerBindInvite(DemoCall& call) {
    auto& menu = call.account.menu;
    const int32_t code = call.intAt(0);
    if (menu.boundToPromoter) return call.refuse(kErrorBadParameter, "你已绑定过推广号");
    if (code == menu.promotionCode) return call.refuse(kErrorBadParameter, "不能绑定自己的推广号");
    if (code != menu.promoterCode) return call.refuse(kErrorBadParameter, "推广号不存在");
    if (!bagHasRoomForAll(call.account, menu.bindingGifts)) return call.refuse(kErrorBadParameter, "背包已满");
    menu.boundToPromoter = true;
    call.reply(41608, BodyWriter());
    grantAll(call, menu.bindingGifts);
}

void answerBindList(DemoCall& call) {
    PacketBindList list;
    list.init();
    list.ownCode = call.account.menu.promotionCode;
    for (const S_DemoInvitee& f : call.account.menu.invitees) {
        S_PlayerGiftList row;
        row.name = f.name;
        row.headHeroId = f.headHeroId;
        row.friendId = f.id;
        fillPairs(row.gifts, row.giftCount, f.gifts);
        list.friends.push_back(row);
    }
    // The list is written last first: the client reverses it back into the order of the rows.
    std::reverse(list.friends.begin(), list.friends.end());
    call.reply(41609, replyBody(list));
}

void answerBindGift(DemoCall& call) {
    S_DemoInvitee* f = findBy(call.account.menu.invitees, &S_DemoInvitee::id, call.intAt(0));
    if (!f) return call.refuse(kErrorBadParameter);
    const auto gift = std::find_if(f->gifts.begin(), f->gifts.end(), [&](const auto& g) { return g.first == call.intAt(4); });
    if (gift == f->gifts.end()) return call.refuse(kErrorBadParameter);
    if (gift->second != 1) return call.refuse(kErrorBadParameter, gift->second == 0 ? "奖励已领取" : "好友尚未达到该等级");
    if (!bagHasRoomFor(call.account, kLevelGiftItem)) return call.refuse(kErrorBadParameter, "背包已满");
    gift->second = 0;
    call.reply(41610, BodyWriter());
    grantItem(call, kLevelGiftItem, 1);
}

void answerBindInfo(DemoCall& call) {
    const auto& menu = call.account.menu;
    PacketBindInfo info;
    info.init();
    info.bindState = menu.boundToPromoter ? 1 : 0;
    for (const auto& [itemId, count] : menu.bindingGifts) info.received.push_back({itemId, count});
    if (menu.boundToPromoter) {
        info.promoterValue = menu.promoterCode;
        info.promoterText1 = menu.promoterName;
        info.promoterText2 = std::to_string(kPromoterLevel) + "级";
    }
    call.reply(41611, replyBody(info));
}

}  // namespace demo
