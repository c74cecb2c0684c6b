/*
 * Reads two lists that are kept in reverse wire order, emptying each before its body and turning
 * it round afterwards.
 */
#include <algorithm>

#include "Protocol/Welfare/WelfareMessages.h"

int PacketActivityWonderfulInfo::read(SocketInputStream* in) {
    activities.clear();
    const int n = readBody<Reply>(in);
    std::reverse(activities.begin(), activities.end());
    return n;
}

int PacketAnnouncementInfo::read(SocketInputStream* in) {
    announcements.clear();
    const int n = readBody<Reply>(in);
    std::reverse(announcements.begin(), announcements.end());
    return n;
}
