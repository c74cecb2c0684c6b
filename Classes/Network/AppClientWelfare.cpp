// Replies of the welfare pages: a check reply opens its page under the home layer (or refills the
// open one), a claim reply marks the button pressed.
#include "Network/AppClient.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/BattleGift.h"
#include "System/Welfare/ConsumeProfit.h"
#include "System/Welfare/DailyReward.h"
#include "System/Welfare/DailySignIn.h"
#include "System/Welfare/LoginReward.h"
#include "System/Welfare/MouthCard.h"
#include "System/Welfare/NewWelfare.h"

void registerWelfareResponses(ResponseTable& t) {
    t.add<PacketGiftConsumeInfo, &AppClient::onGiftConsumeInfoResponse>(43507);
    t.add<PacketGiftConsume, &AppClient::onGetGiftConsumeResponse>(43508);
    t.add<PacketWelfareInfo, &AppClient::onWelfareInfoResponse>(43510);
    t.add<PacketWelfareReward, &AppClient::onWelfareRewardResponse>(43511);
    t.add<PacketLoginGift, &AppClient::onLoginGiftInfoResponse>(43520);
    t.add<PacketLoginGiftGet, &AppClient::onLoginGiftRewardResponse>(43521);
    t.add<PacketRegisterInfo, &AppClient::onRegisterInfoResponse>(43530);
    t.add<PacketDoRegister, &AppClient::onDoRegisterResponse>(43531);
    t.add<PacketRegisterReward, &AppClient::onGetRegisterRewardResponse>(43532);
    t.add<PacketGiftPowerInfo, &AppClient::onGiftPowerInfoResponse>(43540);
    t.add<PacketGiftPowerReward, &AppClient::onGetGiftPowerResponse>(43541);
    t.add<PacketDailyRewardInfo, &AppClient::onDailyRewardResponse>(43550);
    for (uint16_t id = 43551; id <= 43554; ++id) t.add<PacketDailyReward, &AppClient::onGetDailyRewardResponse>(id);
    t.add<PacketMouthCardInfo, &AppClient::onMouthCardResponse>(43560);
    t.add<PacketGetMouthCard, &AppClient::onGetMouthCardResponse>(43561);
}

namespace {

// The page under its tag, or a new one added under the home layer at z 12; it takes touches.
template <class T>
T* openPage(int tag) {
    engine::Node* home = response::runningLayer();
    response::hideLoading(home, 0);
    if (!home) return nullptr;
    T* page = response::direct<T>(tag);
    if (!page) {
        page = T::layer();
        if (!page) return nullptr;
        home->addChild(page, 12, tag);
    }
    TouchSwitch::setAcceptTouch(page, true, false);
    return page;
}

template <class T>
T* openedPage(int tag) {
    return response::direct<T>(tag);
}

}  // namespace

void AppClient::onGiftConsumeInfoResponse(PacketGiftConsumeInfo* message) {
    if (auto* page = openPage<ConsumeProfit>(kTagConsumeProfit)) page->updateData(message, response::runningLayer());
}

void AppClient::onGetGiftConsumeResponse(PacketGiftConsume* message) {
    auto* page = openedPage<ConsumeProfit>(kTagConsumeProfit);
    if (!page) return;
    page->markClaimed();
    const std::vector<std::string> records = message->records;
    page->updateRecordList(records, message->recordCount, response::runningLayer());
}

void AppClient::onWelfareInfoResponse(PacketWelfareInfo* message) {
    if (auto* page = openPage<NewWelfare>(kTagNewWelfare)) page->updateData(message, response::runningLayer());
}

void AppClient::onWelfareRewardResponse(PacketWelfareReward*) {
    if (auto* page = openedPage<NewWelfare>(kTagNewWelfare)) page->markClaimed();
}

void AppClient::onLoginGiftInfoResponse(PacketLoginGift* message) {
    if (auto* page = openPage<LoginReward>(kTagLoginReward)) page->updateData(message, response::runningLayer());
}

void AppClient::onLoginGiftRewardResponse(PacketLoginGiftGet*) {
    if (auto* page = openedPage<LoginReward>(kTagLoginReward)) page->markClaimed();
}

void AppClient::onRegisterInfoResponse(PacketRegisterInfo* message) {
    if (auto* page = openPage<DailySignIn>(kTagDailySignIn)) page->updateData(message, response::runningLayer());
}

void AppClient::onDoRegisterResponse(PacketDoRegister*) {
    if (auto* page = openedPage<DailySignIn>(kTagDailySignIn)) page->signedIn();
}

void AppClient::onGetRegisterRewardResponse(PacketRegisterReward*) {
    if (auto* page = openedPage<DailySignIn>(kTagDailySignIn)) page->tierClaimed();
}

void AppClient::onGiftPowerInfoResponse(PacketGiftPowerInfo* message) {
    if (auto* page = openPage<BattleGift>(kTagBattleGift)) page->updateData(message, response::runningLayer());
}

void AppClient::onGetGiftPowerResponse(PacketGiftPowerReward*) {
    if (auto* page = openedPage<BattleGift>(kTagBattleGift)) page->markClaimed();
}

void AppClient::onDailyRewardResponse(PacketDailyRewardInfo* message) {
    if (auto* page = openPage<DailyReward>(kTagDailyReward)) page->updateData(message, response::runningLayer());
}

void AppClient::onGetDailyRewardResponse(PacketDailyReward*) {
    if (auto* page = openedPage<DailyReward>(kTagDailyReward)) page->markClaimed();
}

void AppClient::onMouthCardResponse(PacketMouthCardInfo* message) {
    if (auto* page = openPage<MouthCard>(kTagMouthCard)) page->updateData(message);
}

void AppClient::onGetMouthCardResponse(PacketGetMouthCard*) {}
