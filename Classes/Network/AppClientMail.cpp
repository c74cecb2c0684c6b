// The mail replies and pushes: the unread count in the mail model, and what an open mail box, the
// main HUD's badge or the alliance panel show.
#include "Common/MainUINewLayer.h"
#include "Network/AppClient.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingData.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "System/League/LeagueLayer.h"
#include "System/Mail/Email.h"
#include "System/Mail/EmailLayer.h"

namespace {

const engine::Color3B kGreen{0, 255, 0};

void tipOnScene(const std::string& text) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, kGreen, 20.f);
}

void refreshBadge(bool newMail) {
    if (auto* hud = response::searched<MainUINewLayer>(kTagMainUINewLayer)) {
        if (newMail) hud->newMailSound = true;
        hud->setUnreadEmailCount(-1);
    }
}

}  // namespace

void registerMailResponses(ResponseTable& t) {
    t.add<PacketEmailList, &AppClient::onEmailListResponse>(41301);
    t.add<PacketEmailDetails, &AppClient::onEmailDetailsResponse>(41302);
    t.add<PacketDelEMail, &AppClient::onDelEmailResponse>(41303);
    t.add<PacketSendEmail, &AppClient::onSendEmailResponse>(41304);
    t.add<PacketEmailNotice, &AppClient::onEmailNoticeResponse>(41306);
    t.add<PacketEmailCount, &AppClient::onEmailCountResponse>(41307);
    t.add<PacketUnreadEmail, &AppClient::onUnreadEmailResponse>(41308);
    t.add<PacketEmailItems, &AppClient::onEmailItemsResponse>(41309);
    t.add<PacketLeagueEmail, &AppClient::onLeagueEmailResponse>(41721);
}

void AppClient::onEmailListResponse(PacketEmailList* m) {
    EmailLayer* box = response::direct<EmailLayer>(kTagEmailLayer);
    if (!box) return;
    std::list<Email> mails;
    for (const S_EmailDetails& d : m->mails) mails.emplace_back(d);
    box->listType = m->listType;
    box->loaded = m->nextIndex;
    box->total = m->total;
    box->lastCount = m->count;
    box->viewEmailPanelData(mails, false);
    box->hideLoading(0);
}

void AppClient::onEmailDetailsResponse(PacketEmailDetails* m) {
    if (EmailLayer* box = response::searched<EmailLayer>(kTagEmailLayer))
        box->readEmail(m->details, m->claimId, m->count, m->attachments);
}

void AppClient::onDelEmailResponse(PacketDelEMail* m) {
    if (EmailLayer* box = response::searched<EmailLayer>(kTagEmailLayer)) box->delEmail(m->mailId);
}

void AppClient::onSendEmailResponse(PacketSendEmail*) { tipOnScene("发送成功"); }

void AppClient::onEmailNoticeResponse(PacketEmailNotice*) {
    Email* mail = Email::getInstance();
    // One more, except when the server's count is already the highest there is.
    mail->setUnreadCount(saturatingAdd(mail->unreadCount(), 1));
    refreshBadge(true);
}

void AppClient::onEmailCountResponse(PacketEmailCount* m) {
    Email* mail = Email::getInstance();
    mail->countRequest = m->requestValue;
    mail->mailCount = m->count;
    mail->setUnreadCount(m->unread);
}

void AppClient::onUnreadEmailResponse(PacketUnreadEmail* m) {
    Email::getInstance()->setUnreadCount(m->unread);
    refreshBadge(false);
}

void AppClient::onEmailItemsResponse(PacketEmailItems* m) {
    if (m->result >= 1) return;
    tipOnScene("领取成功");
    if (EmailLayer* box = response::direct<EmailLayer>(kTagEmailLayer)) {
        box->claimAccepted();
        box->onCloseDetails(nullptr, 0);
    }
}

void AppClient::onLeagueEmailResponse(PacketLeagueEmail*) {
    LeagueLayer* panel = response::direct<LeagueLayer>(kTagLeagueLayer);
    if (!panel) return;
    TouchSwitch::setAcceptTouch(panel, true, true);
    FloatingTip::flyTip(panel, "发送成功！", kGreen, 20.f);
}
