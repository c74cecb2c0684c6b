#pragma once
// Battle record messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// BattleMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketPVE : public Message<PacketPVE, Ids<20401>> {
public:
    static constexpr std::string_view kName = "PacketPVE";
};

class PacketPVESeat : public Message<PacketPVESeat, Ids<40401, 40501, 41305>> {
public:
    static constexpr std::string_view kName = "PacketPVESeat";
};

class PacketPVEProcess : public Message<PacketPVEProcess, Ids<40402, 40502>> {
public:
    static constexpr std::string_view kName = "PacketPVEProcess";
};

class PacketPVEResult : public Message<PacketPVEResult, Ids<40403>> {
public:
    static constexpr std::string_view kName = "PacketPVEResult";
};

using BattleMessages = TypeList<
    PacketPVE,
    PacketPVESeat,
    PacketPVEProcess,
    PacketPVEResult>;
