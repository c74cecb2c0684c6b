#include "Protocol/Mail/MailMessages.h"

// The counts follow what was read: a count the body cannot hold leaves the body short and the
// reply is refused by the frame reader.
int PacketEmailList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(mails.size());
    return consumed;
}

int PacketEmailDetails::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(attachments.size());
    return consumed;
}
