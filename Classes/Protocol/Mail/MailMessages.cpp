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

int PacketViewPVPEmail::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    reports.clear();
    unread = 0;
    count = 0;
    const uint32_t n = body::readCount<body::Int32, mailwire::Report>(*in);
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        S_PVPEmailInfo report;
        mailwire::Report::read(report, *in);
        if (in->isShort()) break;
        if (report.unread()) ++unread;
        reports[{report.time, static_cast<int32_t>(i)}] = report;
    }
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}
