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
    t.add<PacketGiftConsumeInfo, 43507, &AppClient::onGiftConsumeInfoResponse>();
    t.add<PacketGiftConsume, 43508, &AppClient::onGetGiftConsumeResponse>();
    t.add<PacketWelfareInfo, 43510, &AppClient::onWelfareInfoResponse>();
    t.add<PacketWelfareReward, 43511, &AppClient::onWelfareRewardResponse>();
    t.add<PacketLoginGift, 43520, &AppClient::onLoginGiftInfoResponse>();
    t.add<PacketLoginGiftGet, 43521, &AppClient::onLoginGiftRewardResponse>();
    t.add<PacketRegisterInfo, 43530, &AppClient::onRegisterInfoResponse>();
    t.add<PacketDoRegister, 43531, &AppClient::onDoRegisterResponse>();
    t.add<PacketRegisterReward, 43532, &AppClient::onGetRegisterRewardResponse>();
    t.add<PacketGiftPowerInfo, 43540, &AppClient::onGiftPowerInfoResponse>();
    t.add<PacketGiftPowerReward, 43541, &AppClient::onGetGiftPowerResponse>();
    t.add<PacketDailyRewardInfo, 43550, &AppClient::onDailyRewardResponse>();
    t.add<PacketDailyReward, 43551, &AppClient::onGetDailyRewardResponse>();
    t.add<PacketDailyReward, 43552, &AppClient::onGetDailyRewardResponse>();
    t.add<PacketDailyReward, 43553, &AppClient::onGetDailyRewardResponse>();
    t.add<PacketDailyReward, 43554, &AppClient::onGetDailyRewardResponse>();
    t.add<PacketMouthCardInfo, 43560, &AppClient::onMouthCardResponse>();
    t.add<PacketGetMouthCard, 43561, &AppClient::onGetMouthCardResponse>();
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
