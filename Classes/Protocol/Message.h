#pragma once
// The common form of every message class: its ids, how the registry hands it out, its request and
// reply bodies as descriptions (Protocol/MessageBody.h), and the shared-object accessor.
//
//     class PacketX : public Message<PacketX, Ids<20101, 40101>> {
//     public:
//         static constexpr std::string_view kName = "PacketX";
//         int32_t playerId = 0;
//         using Request = body::Fields<body::I32<&PacketX::playerId>>;
//     };
//
// A class made fresh on receipt names the ids that are: Message<PacketY, Ids<20303, 40303>,
// kRegistryFresh, Ids<40303>>.
//
// write() and read() run the Request and Reply descriptions with the counting convention (bytes
// written / consumed). A class whose rules go beyond plain fields overrides them and calls
// writeBody<Desc>() / readBody<Desc>() for the plain parts.
#include <array>
#include <cstdint>
#include <string_view>

#include "Network/Packet.h"
#include "Protocol/MessageBody.h"

// How the registry hands out a class's objects.
enum E_RegistryMode {
    kRegistryShared,       // one shared object, for sending and receiving
    kRegistryFresh,        // shared object, except a fresh object per received frame of its fresh ids
    kRegistryReceiveOnly,  // only a fresh object per received frame; unknown when sending
    kRegistryNever,        // never created by the registry
};

template <uint16_t... I>
struct Ids {
    static constexpr std::array<uint16_t, sizeof...(I)> values{I...};
};

template <class... T>
struct TypeList {};

template <class... L>
struct JoinLists;
template <>
struct JoinLists<> {
    using type = TypeList<>;
};
template <class... A>
struct JoinLists<TypeList<A...>> {
    using type = TypeList<A...>;
};
template <class... A, class... B, class... Rest>
struct JoinLists<TypeList<A...>, TypeList<B...>, Rest...> {
    using type = typename JoinLists<TypeList<A..., B...>, Rest...>::type;
};

// FreshSet: the ids whose received frames get a fresh object (kRegistryFresh, kRegistryReceiveOnly).
template <class Self, class IdSet, E_RegistryMode Mode = kRegistryShared, class FreshSet = Ids<>>
class Message : public Packet {
public:
    using Request = body::Fields<>;
    using Reply = body::Fields<>;
    static constexpr E_RegistryMode kRegistryMode = Mode;
    static constexpr auto kIds = IdSet::values;
    static constexpr auto kFreshIds = FreshSet::values;
    static constexpr bool isFreshId(uint16_t id) {
        for (uint16_t f : FreshSet::values)
            if (f == id) return true;
        return false;
    }
    // True when the reader keeps rules beyond its Reply description (covered by the class's own tests).
    static constexpr bool kHandReader = false;
    // True when an empty reply body reads nothing and reports 0 bytes, every field keeping its value
    // (the server sends such bodies where it has nothing new to say).
    static constexpr bool kKeepOnEmptyBody = false;

    // The shared object: created on first use, init run; null (and retried next time) if init fails.
    static Self* getInstance() {
        static Self* instance = nullptr;
        if (!instance) {
            instance = new Self();
            if (!instance->init()) {
                delete instance;
                instance = nullptr;
            }
        }
        return instance;
    }

    // A fresh object for one received frame (shared flag 0); the caller owns it.
    static Self* createFresh() {
        Self* p = new Self();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->shared = 0;
        return p;
    }

    int write(SocketOutputStream* out) override { return writeBody<typename Self::Request>(out); }
    int read(SocketInputStream* in) override { return readBody<typename Self::Reply>(in); }

protected:
    template <class Desc>
    int writeBody(SocketOutputStream* out) {
        return body::write<Desc>(static_cast<Self&>(*this), *out);
    }
    template <class Desc>
    int readBody(SocketInputStream* in) {
        if constexpr (Self::kKeepOnEmptyBody)
            if (in->size() == 0) return 0;
        return body::read<Desc>(static_cast<Self&>(*this), *in);
    }
};
