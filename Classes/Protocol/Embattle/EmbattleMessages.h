#pragma once
// Formation messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// EmbattleMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketEmbattleList : public Message<PacketEmbattleList, Ids<20301, 40301>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleList";
};

class PacketEmbattleActive : public Message<PacketEmbattleActive, Ids<20302, 40302>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleActive";
};

class PacketEmbattleIn : public Message<PacketEmbattleIn, Ids<20303, 40303>, kRegistryFresh, Ids<40303>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleIn";
};

class PacketEmbattleOut : public Message<PacketEmbattleOut, Ids<20304, 40304>, kRegistryFresh, Ids<40304>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleOut";
};

class PacketEmbattleMove : public Message<PacketEmbattleMove, Ids<20305, 40305>, kRegistryFresh, Ids<40305>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleMove";
};

using EmbattleMessages = TypeList<
    PacketEmbattleList,
    PacketEmbattleActive,
    PacketEmbattleIn,
    PacketEmbattleOut,
    PacketEmbattleMove>;
