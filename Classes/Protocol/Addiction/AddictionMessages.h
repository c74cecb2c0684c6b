#pragma once
// Anti-addiction and push-token messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// AddictionMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketAddictionCheck : public Message<PacketAddictionCheck, Ids<23401, 43401, 43403>> {
public:
    static constexpr std::string_view kName = "PacketAddictionCheck";
};

class PacketAddictionUndo : public Message<PacketAddictionUndo, Ids<23402, 43402>> {
public:
    static constexpr std::string_view kName = "PacketAddictionUndo";
};

class PacketSendToken : public Message<PacketSendToken, Ids<22701, 42701>> {
public:
    static constexpr std::string_view kName = "PacketSendToken";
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
