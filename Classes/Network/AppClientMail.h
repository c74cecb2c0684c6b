#pragma once
// The reply handlers of the Mail feature, which AppClient inherits; AppClientMail.cpp defines
// them and lists their rows.

class PacketDelEMail;
class PacketEmailCount;
class PacketEmailDetails;
class PacketEmailItems;
class PacketEmailList;
class PacketEmailNotice;
class PacketLeagueEmail;
class PacketSendEmail;
class PacketUnreadEmail;

class MailResponses {
public:
    // ---- chat, announcements, friends and mail
    virtual void onEmailListResponse(PacketEmailList* message);
    virtual void onEmailDetailsResponse(PacketEmailDetails* message);
    virtual void onDelEmailResponse(PacketDelEMail* message);
    virtual void onSendEmailResponse(PacketSendEmail* message);
    virtual void onEmailNoticeResponse(PacketEmailNotice* message);
    virtual void onEmailCountResponse(PacketEmailCount* message);
    virtual void onUnreadEmailResponse(PacketUnreadEmail* message);
    virtual void onEmailItemsResponse(PacketEmailItems* message);
    virtual void onLeagueEmailResponse(PacketLeagueEmail* message);

protected:
    virtual ~MailResponses() = default;
};
