#pragma once
// The request senders of the Mail feature, which AppServer inherits; AppServerMail.cpp
// defines them.

#include <string>

class MailRequests {
public:
    // ---- chat, friends and mail
    virtual int sendEmailList(int type, int start, int count);
    virtual int sendEmailDetails(int mailId);
    virtual int sendDelEmail(int mailId);
    virtual int sendEmail(int receiverId, const std::string& title, const std::string& content);
    virtual int sendEmailCount(int value);
    virtual int sendEmailItems(int claimId);
    // The battle record first, the replay kind second; the kind goes first on the wire.
    virtual int sendWarEmail(int recordId, int kind);

    // ---- the mine fights nobody calls, the rank reward, the battle reports' revenge and delete
    virtual int sendLeagueEmail(const std::string& title, const std::string& content);

    static MailRequests* get();

protected:
    virtual ~MailRequests() = default;
};
