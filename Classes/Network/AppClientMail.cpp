// The mail replies and pushes: the unread count in the mail model, and what an open mail box, the
// main HUD's badge or the alliance panel show.
#include "Common/MainUINewLayer.h"
#include "Network/AppClientMail.h"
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

// With no running layer to carry it, the text is dropped and not kept for later.
void tipOnScene(const std::string& text) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, kGreen, 20.f);
}

// Both callers store the new count in Email before this runs, so with no HUD found the model is
// still right. The HUD gets -1 and not the count itself.
void refreshBadge(bool newMail) {
    if (auto* hud = response::searched<MainUINewLayer>(kTagMainUINewLayer)) {
        // Raised for a new mail and not lowered otherwise, so a plain count update leaves an
        // earlier request for the sound standing.
        if (newMail) hud->newMailSound = true;
        hud->setUnreadEmailCount(-1);
    }
}

}  // namespace

void registerMailResponses(ResponseTable& t) {
    t.add<PacketEmailList, 41301, &MailResponses::onEmailListResponse>();
    t.add<PacketEmailDetails, 41302, &MailResponses::onEmailDetailsResponse>();
    t.add<PacketDelEMail, 41303, &MailResponses::onDelEmailResponse>();
    t.add<PacketSendEmail, 41304, &MailResponses::onSendEmailResponse>();
    t.add<PacketEmailNotice, 41306, &MailResponses::onEmailNoticeResponse>();
    t.add<PacketEmailCount, 41307, &MailResponses::onEmailCountResponse>();
    t.add<PacketUnreadEmail, 41308, &MailResponses::onUnreadEmailResponse>();
    t.add<PacketEmailItems, 41309, &MailResponses::onEmailItemsResponse>();
    t.add<PacketLeagueEmail, 41721, &MailResponses::onLeagueEmailResponse>();
}

void MailResponses::onEmailListResponse(PacketEmailList* m) {
    EmailLayer* box = response::direct<EmailLayer>(kTagEmailLayer);
    // The list lives in the open mail box and not in the Email model, so a reply that arrives
    // after the box has closed is dropped.
    if (!box) return;
    std::list<Email> mails;
    for (const S_EmailDetails& d : m->mails) mails.emplace_back(d);
    // The paging values are set before the entries are handed over, so the box has them when it
    // builds its view.
    box->listType = m->listType;
    box->loaded = m->start;
    box->total = m->total;
    box->lastCount = m->count;
    box->viewEmailPanelData(mails, false);
    box->hideLoading(0);
}

void MailResponses::onEmailDetailsResponse(PacketEmailDetails* m) {
    if (EmailLayer* box = response::searched<EmailLayer>(kTagEmailLayer))
        box->readEmail(m->details, m->claimId, m->count, m->attachments);
}

void MailResponses::onDelEmailResponse(PacketDelEMail* m) {
    if (EmailLayer* box = response::searched<EmailLayer>(kTagEmailLayer)) box->delEmail(m->mailId);
}

void MailResponses::onSendEmailResponse(PacketSendEmail*) { tipOnScene("发送成功"); }

// The push's own content is not read; the model counts up by itself, so 4 unread become 5. A later
// count reply replaces this tally with the server's number.
void MailResponses::onEmailNoticeResponse(PacketEmailNotice*) {
    Email* mail = Email::getInstance();
    // One more, except when the server's count is already the highest there is.
    mail->setUnreadCount(saturatingAdd(mail->unreadCount(), 1));
    refreshBadge(true);
}

// Updates the model alone; unlike onUnreadEmailResponse it does not refresh the HUD badge.
void MailResponses::onEmailCountResponse(PacketEmailCount* m) {
    Email* mail = Email::getInstance();
    mail->countRequest = m->requestValue;
    mail->mailCount = m->count;
    mail->setUnreadCount(m->unread);
}

void MailResponses::onUnreadEmailResponse(PacketUnreadEmail* m) {
    Email::getInstance()->setUnreadCount(m->unread);
    refreshBadge(false);
}

void MailResponses::onEmailItemsResponse(PacketEmailItems* m) {
    // Zero or less means the items were claimed; 1 or more ends here without a message.
    if (m->result >= 1) return;
    tipOnScene("领取成功");
    if (EmailLayer* box = response::direct<EmailLayer>(kTagEmailLayer)) {
        // The claim is reported to the box while its details are still open, and they are closed
        // after that. The success tip above appears even if the box is gone.
        box->claimAccepted();
        box->onCloseDetails(nullptr, 0);
    }
}

void MailResponses::onLeagueEmailResponse(PacketLeagueEmail*) {
    LeagueLayer* panel = response::direct<LeagueLayer>(kTagLeagueLayer);
    if (!panel) return;
    // The panel takes touches again once the reply is in, before the tip is shown on it.
    TouchSwitch::setAcceptTouch(panel, true, true);
    FloatingTip::flyTip(panel, "发送成功！", kGreen, 20.f);
}
