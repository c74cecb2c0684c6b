// Request senders of the mail box, the compose form and the alliance mail.
#include "Network/AppServerMail.h"
#include "Network/Outgoing.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/Mail/MailMessages.h"

// The arguments go out unconverted: (1, 20, 10) sets requestType 1, requestStart 20 and
// requestCount 10. A caller that counts in pages must turn the page into a start value first.
int MailRequests::sendEmailList(int type, int start, int count) {
    Outgoing<PacketEmailList, 21301> message;
    if (!message) return 0;
    message->requestType = type;
    message->requestStart = start;
    message->requestCount = count;
    return message.send();
}

// The id goes into requestId here but into mailId in sendDelEmail, since the two message classes
// name their fields differently.
int MailRequests::sendEmailDetails(int mailId) {
    Outgoing<PacketEmailDetails, 21302> message;
    if (!message) return 0;
    message->requestId = mailId;
    return message.send();
}

int MailRequests::sendDelEmail(int mailId) {
    Outgoing<PacketDelEMail, 21303> message;
    if (!message) return 0;
    message->mailId = mailId;
    return message.send();
}

// Title and content are copied into the message without trimming or a length check, so form rules
// such as a maximum length belong before this call.
int MailRequests::sendEmail(int receiverId, const std::string& title, const std::string& content) {
    Outgoing<PacketSendEmail, 21304> message;
    if (!message) return 0;
    message->receiverId = receiverId;
    message->title = title;
    message->content = content;
    return message.send();
}

int MailRequests::sendEmailCount(int value) {
    Outgoing<PacketEmailCount, 21306> message;
    if (!message) return 0;
    message->requestValue = value;
    return message.send();
}

int MailRequests::sendEmailItems(int claimId) {
    Outgoing<PacketEmailItems, 21307> message;
    if (!message) return 0;
    message->claimId = claimId;
    return message.send();
}

// The battle record first, the replay kind second; the kind goes first on the wire.
int MailRequests::sendWarEmail(int recordId, int kind) {
    Outgoing<PacketWarEamil, 21305> message;
    if (!message) return 0;
    // The parameters and these assignments run in opposite order, and both values are ints, so a
    // mix-up compiles silently. sendWarEmail(501, 2) must end with replayKind 2 and recordId 501.
    message->replayKind = kind;
    message->recordId = recordId;
    return message.send();
}

// Unlike sendEmail, it takes no receiver: only the title and the content are filled in, under an
// id and a message class of its own.
int MailRequests::sendLeagueEmail(const std::string& title, const std::string& content) {
    Outgoing<PacketLeagueEmail, 21720> message;
    if (!message) return 0;
    message->title = title;
    message->content = content;
    return message.send();
}
