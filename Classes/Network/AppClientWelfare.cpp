// Replies of the welfare pages: a check reply opens its page under the home layer (or refills the
// open one), a claim reply marks the button pressed.
#include "Network/AppClientWelfare.h"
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

// Ties the welfare reply numbers to handlers of two kinds. An info reply goes through openPage,
// which finds or creates the page, and then fills it with the packet. A claim reply goes through
// openedPage, which does not create anything, so a claim answered after its page was closed has no
// effect. The pages are found by tag under the running layer, and no welfare data is kept outside
// them.
void registerWelfareResponses(ResponseTable& t) {
    t.add<PacketGiftConsumeInfo, 43507, &WelfareResponses::onGiftConsumeInfoResponse>();
    t.add<PacketGiftConsume, 43508, &WelfareResponses::onGetGiftConsumeResponse>();
    t.add<PacketWelfareInfo, 43510, &WelfareResponses::onWelfareInfoResponse>();
    t.add<PacketWelfareReward, 43511, &WelfareResponses::onWelfareRewardResponse>();
    t.add<PacketLoginGift, 43520, &WelfareResponses::onLoginGiftInfoResponse>();
    t.add<PacketLoginGiftGet, 43521, &WelfareResponses::onLoginGiftRewardResponse>();
    t.add<PacketRegisterInfo, 43530, &WelfareResponses::onRegisterInfoResponse>();
    t.add<PacketDoRegister, 43531, &WelfareResponses::onDoRegisterResponse>();
    t.add<PacketRegisterReward, 43532, &WelfareResponses::onGetRegisterRewardResponse>();
    t.add<PacketGiftPowerInfo, 43540, &WelfareResponses::onGiftPowerInfoResponse>();
    t.add<PacketGiftPowerReward, 43541, &WelfareResponses::onGetGiftPowerResponse>();
    t.add<PacketDailyRewardInfo, 43550, &WelfareResponses::onDailyRewardResponse>();
    t.add<PacketDailyReward, 43551, &WelfareResponses::onGetDailyRewardResponse>();
    // The numbers 43551 to 43554 share one packet type and one handler, so the handler itself is
    // not told which of them arrived.
    t.add<PacketDailyReward, 43552, &WelfareResponses::onGetDailyRewardResponse>();
    t.add<PacketDailyReward, 43553, &WelfareResponses::onGetDailyRewardResponse>();
    t.add<PacketDailyReward, 43554, &WelfareResponses::onGetDailyRewardResponse>();
    t.add<PacketMouthCardInfo, 43560, &WelfareResponses::onMouthCardResponse>();
    t.add<PacketGetMouthCard, 43561, &WelfareResponses::onGetMouthCardResponse>();
}

namespace {

// The page under its tag, or a new one added under the home layer at z 12; it takes touches.
template <class T>
T* openPage(int tag) {
    engine::Node* home = response::runningLayer();
    // Hidden before the checks below, so the spinner goes away even if no page can be made.
    response::hideLoading(home, 0);
    if (!home) return nullptr;
    // A page that is already open is reused, so asking twice refills it instead of stacking a
    // second copy.
    T* page = response::direct<T>(tag);
    if (!page) {
        page = T::layer();
        if (!page) return nullptr;
        // Later replies look the page up by this same tag, so it must match the one passed to
        // openedPage.
        home->addChild(page, 12, tag);
    }
    // Applies to a reused page as well as a new one, in case its touches had been turned off.
    TouchSwitch::setAcceptTouch(page, true, false);
    return page;
}

// Null when the page is not open; callers test for that and do nothing.
template <class T>
T* openedPage(int tag) {
    return response::direct<T>(tag);
}

}  // namespace

void WelfareResponses::onGiftConsumeInfoResponse(PacketGiftConsumeInfo* message) {
    // A non-null page means openPage found a running layer, so the second lookup here has one to
    // return. The other info handlers that pass the layer rely on the same thing.
    if (auto* page = openPage<ConsumeProfit>(kTagConsumeProfit)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onGetGiftConsumeResponse(PacketGiftConsume* message) {
    auto* page = openedPage<ConsumeProfit>(kTagConsumeProfit);
    if (!page) return;
    page->markClaimed();
    // The page works from a copy of the records, so the list it is given does not depend on the
    // packet. The count goes along separately because it is its own field in the reply.
    const std::vector<std::string> records = message->records;
    page->updateRecordList(records, message->recordCount, response::runningLayer());
}

void WelfareResponses::onWelfareInfoResponse(PacketWelfareInfo* message) {
    if (auto* page = openPage<NewWelfare>(kTagNewWelfare)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onWelfareRewardResponse(PacketWelfareReward*) {
    // The packet is not read: the page is only told that its claim went through.
    if (auto* page = openedPage<NewWelfare>(kTagNewWelfare)) page->markClaimed();
}

void WelfareResponses::onLoginGiftInfoResponse(PacketLoginGift* message) {
    if (auto* page = openPage<LoginReward>(kTagLoginReward)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onLoginGiftRewardResponse(PacketLoginGiftGet*) {
    if (auto* page = openedPage<LoginReward>(kTagLoginReward)) page->markClaimed();
}

void WelfareResponses::onRegisterInfoResponse(PacketRegisterInfo* message) {
    if (auto* page = openPage<DailySignIn>(kTagDailySignIn)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onDoRegisterResponse(PacketDoRegister*) {
    // Signing in and claiming a tier are separate actions on one page, so each has its own call in
    // place of the markClaimed used by other pages.
    if (auto* page = openedPage<DailySignIn>(kTagDailySignIn)) page->signedIn();
}

void WelfareResponses::onGetRegisterRewardResponse(PacketRegisterReward*) {
    if (auto* page = openedPage<DailySignIn>(kTagDailySignIn)) page->tierClaimed();
}

void WelfareResponses::onGiftPowerInfoResponse(PacketGiftPowerInfo* message) {
    if (auto* page = openPage<BattleGift>(kTagBattleGift)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onGetGiftPowerResponse(PacketGiftPowerReward*) {
    if (auto* page = openedPage<BattleGift>(kTagBattleGift)) page->markClaimed();
}

void WelfareResponses::onDailyRewardResponse(PacketDailyRewardInfo* message) {
    // Fills the page whose buttons are later marked by the replies 43551 to 43554.
    if (auto* page = openPage<DailyReward>(kTagDailyReward)) page->updateData(message, response::runningLayer());
}

void WelfareResponses::onGetDailyRewardResponse(PacketDailyReward*) {
    // Makes the same call for each of the four reply numbers, so the packet plays no part in what
    // the page marks.
    if (auto* page = openedPage<DailyReward>(kTagDailyReward)) page->markClaimed();
}

void WelfareResponses::onMouthCardResponse(PacketMouthCardInfo* message) {
    // Unlike the other info pages, this one is not handed the running layer.
    if (auto* page = openPage<MouthCard>(kTagMouthCard)) page->updateData(message);
}

void WelfareResponses::onGetMouthCardResponse(PacketGetMouthCard*) {}
