#pragma once
// Anti-addiction and push-token messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// AddictionMessages.cpp of this folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "Protocol/Message.h"

class PacketAddictionCheck : public Message<PacketAddictionCheck, Ids<23401, 43401, 43403>> {
public:
    static constexpr std::string_view kName = "PacketAddictionCheck";
    // 43401: the limit flag (1 = the play-time limit applies); 43403: the hours played.
    int32_t value = 0;
    using Reply = body::Fields<body::I32<&PacketAddictionCheck::value>>;
};

class PacketAddictionUndo : public Message<PacketAddictionUndo, Ids<23402, 43402>> {
public:
    static constexpr std::string_view kName = "PacketAddictionUndo";
};

class PacketSendToken : public Message<PacketSendToken, Ids<22701, 42701>> {
public:
    static constexpr std::string_view kName = "PacketSendToken";
    uint32_t value = 0;
    std::string firstText;
    std::string secondText;
    using Request = body::Fields<body::Field<body::Int32, &PacketSendToken::value>,
                                 body::Str<&PacketSendToken::firstText>, body::Str<&PacketSendToken::secondText>>;
};

class PacketGetAPN : public Message<PacketGetAPN, Ids<22702, 42702>> {
public:
    static constexpr std::string_view kName = "PacketGetAPN";
};

class PacketSetAPN : public Message<PacketSetAPN, Ids<22703, 42703>> {
public:
    static constexpr std::string_view kName = "PacketSetAPN";
};

using AddictionMessages = TypeList<
    PacketAddictionCheck,
    PacketAddictionUndo,
    PacketSendToken,
    PacketGetAPN,
    PacketSetAPN>;
