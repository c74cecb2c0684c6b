#pragma once
// Gift, gift-code and binding messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// GiftMessages.cpp of this folder.
#include <array>
#include <map>
#include <string>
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
// A gift-code row's flag: set by any non-zero wire value.
struct NotZeroFlag {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = (w != 0);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return v ? W(1) : W(0);
    }
};

// One friend bound to the player's promotion code, with that friend's level gifts.
struct S_PlayerGiftList {
    static constexpr int kMaxGifts = 5;
    struct Gift {
        int32_t level = 0;
        int32_t state = 0;  // -1 locked, 0 claimed, 1 claimable
    };
    std::string name;
    int32_t headHeroId = 0;
    int32_t friendId = 0;
    int32_t giftCount = 0;
    std::array<Gift, kMaxGifts> gifts{};
};

// An item or hero id with a count.
struct S_Goods {
    int32_t itemId = 0;
    int32_t count = 0;
};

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
    std::vector<S_GiftState> codes;  // wire order
    using CodeBody = body::Fields<body::I32<&S_GiftState::kind>, body::I32<&S_GiftState::order>, body::I32<&S_GiftState::value>,
                                  body::I32<&S_GiftState::negative, NotZeroFlag>, body::Str<&S_GiftState::title>,
                                  body::Str<&S_GiftState::text>, body::Str<&S_GiftState::picture>,
                                  body::Str<&S_GiftState::pictureSheet>,
                                  giftbody::GiftItems>;
    using Reply = body::Fields<body::List<body::Int32, &PacketGiftCode::codes, CodeBody>>;
};

class PacketGiftCodeGet : public Message<PacketGiftCodeGet, Ids<21607, 41607>> {
public:
    static constexpr std::string_view kName = "PacketGiftCodeGet";
    std::string code;  // as typed; stays in the message
    int32_t first = 0;
    int32_t giftId = 0;  // the gift-code row to mark claimed
    int32_t third = 0;
    using Request = body::Fields<body::Str<&PacketGiftCodeGet::code>>;
    using Reply = body::Fields<body::I32<&PacketGiftCodeGet::first>, body::I32<&PacketGiftCodeGet::giftId>,
                               body::I32<&PacketGiftCodeGet::third>>;
};

class PacketBindInvite : public Message<PacketBindInvite, Ids<21608, 41608>> {
public:
    static constexpr std::string_view kName = "PacketBindInvite";
    int32_t code = 0;  // the promoter's promotion code
    using Request = body::Fields<body::I32<&PacketBindInvite::code>>;
    // Writing also logs the code.
    int write(SocketOutputStream* out) override;
};

class PacketBindList : public Message<PacketBindList, Ids<21609, 41609>> {
public:
    static constexpr std::string_view kName = "PacketBindList";
    static constexpr bool kHandReader = true;
    int32_t ownCode = 0;
    // The friends in reverse wire order.
    std::vector<S_PlayerGiftList> friends;
    using GiftBody = body::Fields<body::I32<&S_PlayerGiftList::Gift::level>, body::I32<&S_PlayerGiftList::Gift::state>>;
    using FriendBody = body::Fields<body::Str<&S_PlayerGiftList::name>, body::I32<&S_PlayerGiftList::headHeroId>,
                                    body::I32<&S_PlayerGiftList::friendId>,
                                    body::Room<body::Int32, &S_PlayerGiftList::gifts, &S_PlayerGiftList::giftCount, GiftBody>>;
    using Reply = body::Fields<body::I32<&PacketBindList::ownCode>, body::List<body::Int32, &PacketBindList::friends, FriendBody>>;
    int read(SocketInputStream* in) override;
};

class PacketBindGift : public Message<PacketBindGift, Ids<21610, 41610>> {
public:
    static constexpr std::string_view kName = "PacketBindGift";
    int32_t friendId = 0;
    int32_t level = 0;
    using Request = body::Fields<body::I32<&PacketBindGift::friendId>, body::I32<&PacketBindGift::level>>;
};

class PacketBindInfo : public Message<PacketBindInfo, Ids<21611, 41611>> {
public:
    static constexpr std::string_view kName = "PacketBindInfo";
    static constexpr bool kHandReader = true;
    int32_t bindState = 0;  // 1: bound to a promoter
    // The binding gifts by index; a shorter later reply leaves the higher indices of an earlier one.
    std::map<int32_t, S_Goods> goods;
    int32_t promoterValue = 0;
    std::string promoterText1;
    std::string promoterText2;
    // The gifts of the last reply, in wire order, before they go into the map.
    std::vector<S_Goods> received;
    using GoodsBody = body::Fields<body::I32<&S_Goods::itemId>, body::I32<&S_Goods::count>>;
    using Reply = body::Fields<body::I32<&PacketBindInfo::bindState>, body::List<body::Int32, &PacketBindInfo::received, GoodsBody>,
                               body::I32<&PacketBindInfo::promoterValue>, body::Str<&PacketBindInfo::promoterText1>,
                               body::Str<&PacketBindInfo::promoterText2>>;
    int read(SocketInputStream* in) override;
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
