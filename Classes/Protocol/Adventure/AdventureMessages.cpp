/*
 * Handles the reading rules that a field list alone cannot express: a count taken from the
 * entries, pairing takes with replies, and a tail picked by event type.
 */
#include "Protocol/Adventure/AdventureMessages.h"

int PacketAdventurePackage::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // The entry count of the page stands where the request's count was.
    count = static_cast<int32_t>(entries.size());
    return consumed;
}

int32_t PacketGetPackageItems::answeredId() {
    if (sentIds.empty()) return entryId;
    const int32_t id = sentIds.front();
    sentIds.pop_front();
    return id;
}

void PacketGetPackageItems::keepNewest(size_t count) {
    while (sentIds.size() > count) sentIds.pop_front();
}

int PacketUgCityStart::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    body::read<Head>(*this, *in);
    // The head must be read first because it supplies eventType; types without a case read no tail
    // and leave the tail fields untouched.
    switch (eventType) {
        case 2: body::read<City>(*this, *in); break;
        case 4: body::read<ExtraWalk>(*this, *in); break;
        case 5: body::read<Teleport>(*this, *in); break;
        default: break;
    }
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}
