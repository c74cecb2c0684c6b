#pragma once
// Gift, gift-code and binding messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// GiftMessages.cpp of this folder.
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "System/Reward/Reward.h"

namespace giftbody {

// The flag of a gift-check row: set when the row's fourth int is negative.
struct IsNegative {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = w < 0;
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return v ? W(-1) : W(0);
    }
};

// An {item id, count} pair of a reward row.
using Pair = body::Fields<body::I32<&S_RewardPair::itemId>, body::I32<&S_RewardPair::count>>;
// A reward row's pairs: the first S_GiftState::kMaxItems are kept, the rest read and dropped.
using GiftItems = body::Room<body::Int32, &S_GiftState::items, &S_GiftState::itemCount, Pair>;

}  // namespace giftbody

class PacketGiftCheck : public Message<PacketGiftCheck, Ids<21601, 41601>> {
public:
    static constexpr std::string_view kName = "PacketGiftCheck";
    int32_t refreshFlag = 0;  // 1: only the home screen's gift buttons
    int32_t kind = -1;        // E_GiftKind, -1 all
    // The states of the reply, in wire order; handed over to the reward model by the handler.
    std::vector<S_GiftState> states;
    using Request = body::Fields<body::I32<&PacketGiftCheck::refreshFlag>, body::I32<&PacketGiftCheck::kind>>;
    using Reply = body::Fields<
        body::I32<&PacketGiftCheck::refreshFlag>, body::I32<&PacketGiftCheck::kind>,
        body::List<body::Int32, &PacketGiftCheck::states,
                   body::Fields<body::I32<&S_GiftState::kind>, body::I32<&S_GiftState::order>,
                                body::I32<&S_GiftState::value>, body::I32<&S_GiftState::negative, giftbody::IsNegative>,
                                body::I32<&S_GiftState::extra>>>>;
};

class PacketGiftGet : public Message<PacketGiftGet, Ids<21602, 41602>, kRegistryFresh, Ids<41602>> {
public:
    static constexpr std::string_view kName = "PacketGiftGet";
    int32_t kind = 0;  // E_GiftKind
    int32_t order = 0;  // the step now due
    int32_t value = 0;  // its value, as in S_GiftState
    using Request = body::Fields<body::I32<&PacketGiftGet::kind>>;
    using Reply = body::Fields<body::I32<&PacketGiftGet::kind>, body::I32<&PacketGiftGet::order>,
                               body::I32<&PacketGiftGet::value>>;
};

class PacketGiftIsNew : public Message<PacketGiftIsNew, Ids<41605>> {
public:
    static constexpr std::string_view kName = "PacketGiftIsNew";
    int32_t value = 0;  // 1: an online gift became claimable
    using Reply = body::Fields<body::I32<&PacketGiftIsNew::value>>;
};

class PacketGiftCode : public Message<PacketGiftCode, Ids<21606, 41606>> {
public:
    static constexpr std::string_view kName = "PacketGiftCode";
};

class PacketGiftCodeGet : public Message<PacketGiftCodeGet, Ids<21607, 41607>> {
public:
    static constexpr std::string_view kName = "PacketGiftCodeGet";
};

class PacketBindInvite : public Message<PacketBindInvite, Ids<21608, 41608>> {
public:
    static constexpr std::string_view kName = "PacketBindInvite";
};

class PacketBindList : public Message<PacketBindList, Ids<21609, 41609>> {
public:
    static constexpr std::string_view kName = "PacketBindList";
};

class PacketBindGift : public Message<PacketBindGift, Ids<21610, 41610>> {
public:
    static constexpr std::string_view kName = "PacketBindGift";
};

class PacketBindInfo : public Message<PacketBindInfo, Ids<21611, 41611>> {
public:
    static constexpr std::string_view kName = "PacketBindInfo";
};

using GiftMessages = TypeList<
    PacketGiftCheck,
    PacketGiftGet,
    PacketGiftIsNew,
    PacketGiftCode,
    PacketGiftCodeGet,
    PacketBindInvite,
    PacketBindList,
    PacketBindGift,
    PacketBindInfo>;
