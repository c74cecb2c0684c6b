#pragma once
// Gift, gift-code and binding messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// GiftMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketGiftCheck : public Message<PacketGiftCheck, Ids<21601, 41601>> {
public:
    static constexpr std::string_view kName = "PacketGiftCheck";
    int32_t refreshFlag = 0;  // 1: only the home screen's gift buttons
    int32_t kind = -1;        // E_GiftKind, -1 all
    using Request = body::Fields<body::I32<&PacketGiftCheck::refreshFlag>, body::I32<&PacketGiftCheck::kind>>;
};

class PacketGiftGet : public Message<PacketGiftGet, Ids<21602, 41602>, kRegistryFresh, Ids<41602>> {
public:
    static constexpr std::string_view kName = "PacketGiftGet";
};

class PacketGiftIsNew : public Message<PacketGiftIsNew, Ids<41605>> {
public:
    static constexpr std::string_view kName = "PacketGiftIsNew";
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
