#pragma once
// Login-server messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// LoginMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketRegist : public Message<PacketRegist, Ids<30001, 50001>> {
public:
    static constexpr std::string_view kName = "PacketRegist";
};

class PacketLogin : public Message<PacketLogin, Ids<30002, 50002>> {
public:
    static constexpr std::string_view kName = "PacketLogin";
};

class PacketLastGZone : public Message<PacketLastGZone, Ids<30004, 50005, 50006>> {
public:
    static constexpr std::string_view kName = "PacketLastGZone";
};

class PacketGZoneList : public Message<PacketGZoneList, Ids<30005, 50004>> {
public:
    static constexpr std::string_view kName = "PacketGZoneList";
};

class PacketCheckBIZ : public Message<PacketCheckBIZ, Ids<30006>> {
public:
    static constexpr std::string_view kName = "PacketCheckBIZ";
};

class PacketCheckBIZNew : public Message<PacketCheckBIZNew, Ids<30007>> {
public:
    static constexpr std::string_view kName = "PacketCheckBIZNew";
};

class PacketGetPlayer : public Message<PacketGetPlayer, Ids<30101, 30104, 50101, 50105>> {
public:
    static constexpr std::string_view kName = "PacketGetPlayer";
};

class PacketCreatePlayer : public Message<PacketCreatePlayer, Ids<30102, 50102>> {
public:
    static constexpr std::string_view kName = "PacketCreatePlayer";
};

class PacketGSInfo : public Message<PacketGSInfo, Ids<30103, 50103>> {
public:
    static constexpr std::string_view kName = "PacketGSInfo";
};

using LoginMessages = TypeList<
    PacketRegist,
    PacketLogin,
    PacketLastGZone,
    PacketGZoneList,
    PacketCheckBIZ,
    PacketCheckBIZNew,
    PacketGetPlayer,
    PacketCreatePlayer,
    PacketGSInfo>;
