/*
 * Adds the steps that a field list cannot express: player lists indexed by id and announcements
 * collected over several pushes.
 */
#include "Protocol/Chat/ChatMessages.h"

namespace {

// The blocks of a list reply keyed by player id, as copies.
void keyById(const std::vector<S_FriendInfo>& entries, std::map<int32_t, S_FriendInfo>& out) {
    out.clear();
    for (const S_FriendInfo& e : entries) out[e.playerId] = e;
}

}  // namespace

int PacketAnnouncement::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // A short push could store a half-read pair, which emplace would then keep against a later
    // complete one.
    if (!in->isShort()) announcements.emplace(lastId, lastText);
    return consumed;
}

int PacketFriendList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    keyById(entries, friends);
    return consumed;
}

int PacketOnlineList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    keyById(entries, online);
    return consumed;
}
