// Request senders of the mailbox.
#include "Network/AppServer.h"
#include "Protocol/Mail/MailMessages.h"

int AppServer::sendWarEmail(int recordId, int replayKind) {
    Outgoing<PacketWarEamil, 21305> message;
    if (!message) return 0;
    message->replayKind = replayKind;
    message->recordId = recordId;
    return message.send(*this);
}
