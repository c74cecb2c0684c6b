// The shops, the black market and the VIP functions: each tab's offers with what was bought, a
// purchase (the chosen price paid in gold or silver, the item into the package, the limit kept),
// the black market rotated for gold, the VIP level, and the training seats, building queues and
// hero seats bought for gold.
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerShop.h"
#include "Protocol/Vip/VipMessages.h"

namespace demo {
namespace {

constexpr int32_t kCurrencySilver = 3;
constexpr int32_t kCurrencyGold = 4;
constexpr int32_t kGoldToNextVip = 400;
constexpr int32_t kSeatGold = 50;
constexpr int32_t kQueueGold = 100;
constexpr int32_t kHeroSeatGold = 100;
constexpr int32_t kSeatsMax = 10;

bool rotatedFor(const S_DemoAccount& account, int32_t tab) {
    return tab == kDemoBlackMarket && account.menu.blackMarketRotated;
}

std::vector<S_ShopItemInfo> offersOf(const S_DemoAccount& account, int32_t tab) {
    std::vector<S_ShopItemInfo> offers = demoShopOffers(tab, rotatedFor(account, tab));
    for (S_ShopItemInfo& o : offers) {
        const auto it = account.menu.shopBought.find(o.entryId);
        if (it != account.menu.shopBought.end()) o.bought += it->second;
    }
    return offers;
}

// The price type the client names a price by: its currency's (silver 1, gold 2, 3 and 4 the others).
int32_t priceTypeOf(int32_t currency) {
    switch (currency) {
    case kCurrencySilver: return 1;
    case kCurrencyGold: return 2;
    case 5: return 3;
    case 14:
    case 16: return 4;
    default: return 0;
    }
}

// Item ids the package holds (heroes and gems go elsewhere).
bool packageItem(int32_t itemId) { return itemId >= 100000 && itemId < 500000; }

template <class M>
std::vector<uint8_t> listBody(const S_DemoAccount& account, int32_t tab) {
    M list;
    list.init();
    list.kindEcho = tab;
    list.records = offersOf(account, tab);
    list.refreshSeconds = kDemoRotationSeconds;
    list.refreshPrice = kDemoRotationPrice;
    return replyBody(list);
}

// A VIP purchase of one more seat of a kind (the seat replies' one int: how many now).
void buySeat(DemoCall& call, int32_t& seats, int32_t gold, uint16_t replyId) {
    if (seats >= kSeatsMax) return call.refuse(kErrorBadParameter, "已达上限");
    if (call.account.gold < gold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= gold;
    ++seats;
    PacketVipShop bought;
    bought.init();
    bought.seatKept = seats;
    call.reply(replyId, DeclaredBody().put<PacketVipShop::SeatReply>(bought).bytes());
    call.pushFigures();
}

}  // namespace

void answerShopList(DemoCall& call) { call.reply(42501, listBody<PacketShopList>(call.account, call.intAt(0))); }

void answerShopBuy(DemoCall& call) {
    PacketShopBuy asked;
    if (!readRequest(call, asked) || asked.count <= 0) return call.refuse(kErrorBadParameter);
    const std::vector<S_ShopItemInfo> offers = offersOf(call.account, asked.shopTab);
    const S_ShopItemInfo* offer = nullptr;
    for (const S_ShopItemInfo& o : offers)
        if (o.entryId == asked.entryId) offer = &o;
    if (!offer) return call.refuse(kErrorBadParameter, "该商品已下架");
    if (offer->needVip > call.account.vipLevel) return call.refuse(kErrorBadParameter, "VIP等级不足");
    if (offer->needRank > call.account.militaryRank) return call.refuse(kErrorBadParameter, "军阶不足");
    if (offer->limit >= 0 && offer->bought + asked.count > offer->limit) return call.refuse(kErrorBadParameter, "已达购买上限");
    // The offer's price in the currency the chosen price type names.
    const bool first = offer->priceItem1 > 0 && priceTypeOf(offer->priceItem1) == asked.priceKind;
    const bool second = !first && offer->priceItem2 > 0 && priceTypeOf(offer->priceItem2) == asked.priceKind;
    const int32_t currency = first ? offer->priceItem1 : offer->priceItem2;
    const int32_t price = first ? offer->price1 : offer->price2;
    if ((!first && !second) || price <= 0) return call.refuse(kErrorBadParameter, "没有这种价格");
    if (currency != kCurrencyGold && currency != kCurrencySilver) return call.refuse(kErrorBadParameter, "演示服务器不收这种货币");
    const int64_t total = static_cast<int64_t>(price) * asked.count;
    int32_t& purse = currency == kCurrencyGold ? call.account.gold : call.account.silver;
    if (purse < total) return call.refuse(currency == kCurrencyGold ? kErrorNotEnoughGold : kErrorNotEnoughSilver);
    const bool intoPackage = packageItem(offer->itemId);
    if (intoPackage && !bagHasRoomFor(call.account, offer->itemId)) return call.refuse(kErrorBadParameter, "背包已满");
    purse -= static_cast<int32_t>(total);
    call.account.menu.shopBought[offer->entryId] += asked.count;
    call.reply(42502, BodyWriter());
    if (intoPackage) grantItem(call, offer->itemId, offer->bundleCount * asked.count);
    call.pushFigures();
}

void answerBlackMarketRotate(DemoCall& call) {
    if (call.account.gold < kDemoRotationPrice) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= kDemoRotationPrice;
    call.account.menu.blackMarketRotated = true;
    for (const S_ShopItemInfo& o : demoShopOffers(kDemoBlackMarket, true)) call.account.menu.shopBought.erase(o.entryId);
    call.reply(42503, listBody<PacketShopBlack>(call.account, kDemoBlackMarket));
    call.pushFigures();
}

void answerVipCheck(DemoCall& call) {
    PacketVipCheck vip;
    vip.init();
    vip.level = call.account.vipLevel;
    vip.goldToNext = kGoldToNextVip;
    call.reply(41401, replyBody(vip));
}

void answerBuyTrainingSeat(DemoCall& call) { buySeat(call, call.account.menu.trainingSeats, kSeatGold, 41402); }

void answerBuyBuildingQueue(DemoCall& call) { buySeat(call, call.account.menu.buildingQueues, kQueueGold, 41403); }

void answerBuyHeroSeat(DemoCall& call) { buySeat(call, call.account.heroSeats, kHeroSeatGold, 41404); }

}  // namespace demo
