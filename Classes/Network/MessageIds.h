#pragma once
// Which ids a message class may be sent or received under, checked when a sender or a dispatch row
// compiles: a sender names its id in Outgoing<M, Id>, a row in ResponseTable::add<M, Id, &Fn>().
#include <array>
#include <cstdint>
#include <type_traits>

#include "Network/Packet.h"
#include "Protocol/Message.h"

// Ids the client sends lie below 40000 (the test message, the game-server requests, the heartbeat,
// the login-server requests); replies and pushes lie from 40000 up.
constexpr bool isRequestId(uint16_t id) { return id < 40000; }

// Request ids that no message class declares: they go out as a header with an empty body, carried
// by the default message.
inline constexpr std::array<uint16_t, 2> kBareRequestIds{20011, 23003};

// Reply ids that no message class declares: the registry hands them to the dispatcher as the
// default message (PacketManager.cpp checks that no class claims them).
inline constexpr std::array<uint16_t, 2> kBareReplyIds{40611, 42018};

// Request ids the server also answers under, with the request's own class: the test message, the
// session resume and the handshake.
inline constexpr std::array<uint16_t, 3> kEchoedRequestIds{11023, 20004, 20012};

template <size_t N>
constexpr bool listed(const std::array<uint16_t, N>& ids, uint16_t id) {
    for (uint16_t own : ids)
        if (own == id) return true;
    return false;
}

// Whether a sender may send message class M under the id.
template <class M>
constexpr bool isRequestIdOf(uint16_t id) {
    if (!isRequestId(id)) return false;
    if constexpr (std::is_same_v<M, Packet>) {
        return listed(kBareRequestIds, id);
    } else {
        if (M::kRegistryMode == kRegistryReceiveOnly || M::kRegistryMode == kRegistryNever) return false;
        return listed(M::kIds, id);
    }
}

// Whether a received message of the id reaches its handler as class M: one of the class's reply
// ids (or a request id the server echoes), or for the default message an id no class declares.
template <class M>
constexpr bool isReplyIdOf(uint16_t id) {
    if (isRequestId(id) && !listed(kEchoedRequestIds, id)) return false;
    if constexpr (std::is_same_v<M, Packet>) {
        return listed(kBareReplyIds, id);
    } else {
        if (M::kRegistryMode == kRegistryNever) return false;
        return listed(M::kIds, id);
    }
}
