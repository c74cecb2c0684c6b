/*
 * Handles what plain field lists cannot express in login messages: replies whose form follows from
 * the body length or message id, a request ending in raw bytes, and the wiping of secrets.
 */
#include "Protocol/Login/LoginMessages.h"

#include <algorithm>

#include "Network/SecretBytes.h"

void wipeSecret(std::string& secret) {
    // Must come before clear(), after which size() is 0 and no byte would be overwritten.
    wipeBytes(secret.data(), secret.size());
    secret.clear();
    secret.shrink_to_fit();
}

bool PacketLastGZone::init() {
    zoneId = -1;
    zone.reset();
    return Message::init();
}

int PacketLastGZone::read(SocketInputStream* in) {
    // The two reply forms are told apart by the body length alone.
    if (in->size() == 4) {
        zone.reset();
        return readBody<ShortReply>(in);
    }
    zoneId = -1;
    // Decoded into a local first, so a body that ends early leaves no half-filled zone behind.
    S_GameZone record;
    const int consumed = body::read<GameZoneBody>(record, *in);
    if (in->isShort())
        zone.reset();
    else
        zone = std::move(record);
    return consumed;
}

int PacketCheckBIZ::write(SocketOutputStream* out) {
    const uint32_t start = out->getTail(0);
    writeBody<Request>(out);
    // Goes last: with no length before it, only the end of the body bounds it.
    if (!data.empty()) out->write(data.data(), static_cast<unsigned>(data.size()));
    return static_cast<int>(out->getTail(static_cast<int>(start)) - start);
}

bool PacketGetPlayer::init() {
    roles.clear();
    roles.reserve(5);
    return Message::init();
}

int PacketGetPlayer::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    result = in->readInt();
    roleId = 0;
    roleName.clear();
    roleCount = 0;
    if (result == kHasRole && !in->isShort()) {
        if (receivedId == 50105) {
            const size_t kept = roles.capacity();
            readBody<RoleList>(in);
            // Restores room the list read may have given up, say from 2 back to the 5 of init.
            if (roles.capacity() < kept) roles.reserve(kept);
            roleCount = static_cast<int32_t>(roles.size());
            if (!roles.empty()) {
                roleId = roles.front().roleId;
                roleName = roles.front().roleName;
            }
        } else {
            readBody<OneRole>(in);
            roleCount = 1;
        }
    }
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}
