/*
 * Adds logging to the invite request and reorders or indexes two reply lists after their described
 * bodies are read.
 */
#include <algorithm>
#include <cstdio>

#include "Protocol/Gift/GiftMessages.h"
#include "engine/Log.h"

int PacketBindInvite::write(SocketOutputStream* out) {
    char line[64];
    std::snprintf(line, sizeof line, "----------- tgCode = %d", code);
    engine::log("%s", line);
    return writeBody<Request>(out);
}

int PacketBindList::read(SocketInputStream* in) {
    friends.clear();
    const int n = readBody<Reply>(in);
    std::reverse(friends.begin(), friends.end());
    return n;
}

int PacketBindInfo::read(SocketInputStream* in) {
    // Only the staging list is emptied; goods keeps its entries and is overwritten index by index.
    received.clear();
    const int n = readBody<Reply>(in);
    for (size_t i = 0; i < received.size(); ++i) goods[static_cast<int32_t>(i)] = received[i];
    return n;
}
