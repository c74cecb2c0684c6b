// The VIP check, the VIP-level refusal, the recharge switch and the shop's replies: the VIP and shop
// models, and the VIP panel, the recharge panel and the shop they refresh or open.
#include "Common/TextPattern.h"
#include "Network/AppClientShop.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Vip/VipMessages.h"
#include "System/Hometown/HometownScene.h"
#include "System/Trading/ShopInfo.h"
#include "System/Trading/ShopLayer.h"
#include "System/VIP/IAPLayer.h"
#include "System/VIP/VipInfo.h"
#include "System/VIP/VipLayer.h"
#include "System/Warrior/RebirthLayer.h"

namespace {

// Must match the tag the hero screen is added under; otherwise onShopBuyResponse skips the rebirth
// badge without any sign.
constexpr int kTagHeroScreen = 1002;
constexpr float kTipSize = 20.f;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

std::string text(const char* t) { return PlatformServices::localizedString(t); }

// The tap that sent the request has its answer: the busy mark cleared, the spinner hidden.
void finishTap() {
    // Outside the hometown there is no busy mark to clear, and only the spinner is hidden.
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(response::runningLayer(), 0);
}

// A template because the list and refresh replies are separate types with the same field names;
// both replace the shop model through this one call.
template <class M>
void fillShop(M* m) {
    ShopInfo::getInstance()->fill(m->kindEcho, m->order, m->items, m->refreshSeconds, m->refreshPrice);
}

}  // namespace

void registerShopResponses(ResponseTable& t) {
    t.add<PacketVipCheck, 41401, &ShopResponses::onVipCheckResponse>();
    t.add<PacketVipLvNeed, 41406, &ShopResponses::onVipLvNeedResponse>();
    t.add<PacketRecharge, 41407, &ShopResponses::onRechargeEnableResponse>();
    t.add<PacketShopList, 42501, &ShopResponses::onShopListResponse>();
    t.add<PacketShopBuy, 42502, &ShopResponses::onShopBuyResponse>();
    t.add<PacketShopBlack, 42503, &ShopResponses::onShopBlackResponse>();
}

// The model is updated first, so it is current even when no panel can be shown. An open panel is
// refreshed in place; otherwise a new one is added to the running layer and the tap is finished.
void ShopResponses::onVipCheckResponse(PacketVipCheck* m) {
    VipInfo* vip = VipInfo::getInstance();
    vip->level = m->level;
    vip->goldToNext = m->goldToNext;
    if (auto* panel = response::direct<VipLayer>(kTagVipLayer)) {
        panel->setVipInfo();
        return;
    }
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    if (VipLayer* panel = VipLayer::layer()) layer->addChild(panel, VipLayer::kZPanel, kTagVipLayer);
    finishTap();
}

void ShopResponses::onVipLvNeedResponse(PacketVipLvNeed* m) {
    engine::Node* top = response::topLayer(false);
    if (!top) return;
    FloatingTip::flyTip(top, fillIntPattern(text("需要%d级VIP才能使用该功能！"), {m->needLevel}), kRed, kTipSize);
}

// Ignored when the recharge panel is closed. The panel is told of the answer before the branch, so
// it stops waiting whether recharge is open or not. An empty server text falls back to the
// built-in notice.
void ShopResponses::onRechargeEnableResponse(PacketRecharge* m) {
    auto* panel = response::searched<IAPLayer>(kTagIAPLayer);
    if (!panel) return;
    panel->exchangeAnswered();
    if (m->openFlag == 1) panel->recharge();
    else panel->showMessage(m->text.empty() ? text("充值服务暂停！") : m->text);
}

// One reply serves both an open shop and a request to open it. An open shop recounts its pages
// before reloading the current one, so a second panel is never stacked over the first.
void ShopResponses::onShopListResponse(PacketShopList* m) {
    fillShop(m);
    if (auto* shop = response::direct<ShopLayer>(kTagShopLayer)) {
        shop->setTotalPages();
        shop->loadScrollView(shop->currentPage());
        shop->toHideLoading();
        return;
    }
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    finishTap();
    if (ShopLayer* shop = ShopLayer::layer()) layer->addChild(shop, ShopLayer::kZPanel, kTagShopLayer);
}

// Unlike the list reply, this one never opens the shop; with the panel closed only the model
// changes.
void ShopResponses::onShopBlackResponse(PacketShopBlack* m) {
    fillShop(m);
    auto* shop = response::direct<ShopLayer>(kTagShopLayer);
    if (!shop) return;
    shop->setTotalPages();
    shop->loadScrollView(shop->currentPage());
    shop->toHideLoading();
    FloatingTip::flyTip(shop, text("刷新成功！"), kGreen, kTipSize);
    shop->updateBlackSuccess();
}

// The reply's content is not used. The shop, the rebirth tab and the tip are handled
// independently, so a purchase answered while the shop is closed still refreshes the badge count
// and shows the tip.
void ShopResponses::onShopBuyResponse(PacketShopBuy*) {
    if (auto* shop = response::direct<ShopLayer>(kTagShopLayer)) {
        shop->toHideLoading();
        shop->updateBuySuccesed();
    }
    if (engine::Node* heroes = response::findDirect(kTagHeroScreen)) {
        if (auto* rebirth = dynamic_cast<RebirthLayer*>(heroes->getChildByTag(kTagRebirthLayer))) rebirth->refreshBadgeCount();
    }
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text("购买成功！"), kGreen, kTipSize);
}
