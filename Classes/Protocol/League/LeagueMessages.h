#pragma once
// Alliance messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// LeagueMessages.cpp of this folder.
#include <string>
#include <string_view>

#include "Protocol/Message.h"

class PacketLeagueList : public Message<PacketLeagueList, Ids<21701, 41701>> {
public:
    static constexpr std::string_view kName = "PacketLeagueList";
    int32_t page = 1;  // from 1
    int32_t pageSize = 12;
    using Request = body::Fields<body::I32<&PacketLeagueList::page>, body::I32<&PacketLeagueList::pageSize>>;
};

class PacketLeagueCheck : public Message<PacketLeagueCheck, Ids<21702, 41702>> {
public:
    static constexpr std::string_view kName = "PacketLeagueCheck";
};

class PacketLeagueCreate : public Message<PacketLeagueCreate, Ids<21703, 41703>> {
public:
    static constexpr std::string_view kName = "PacketLeagueCreate";
};

class PacketLeagueJoin : public Message<PacketLeagueJoin, Ids<21704, 41704>> {
public:
    static constexpr std::string_view kName = "PacketLeagueJoin";
};

class PacketLeagueApply : public Message<PacketLeagueApply, Ids<21705, 41705>> {
public:
    static constexpr std::string_view kName = "PacketLeagueApply";
};

class PacketLeagueAgree : public Message<PacketLeagueAgree, Ids<21706, 41706>> {
public:
    static constexpr std::string_view kName = "PacketLeagueAgree";
};

class PacketLeagueIconUp : public Message<PacketLeagueIconUp, Ids<21707, 41707>> {
public:
    static constexpr std::string_view kName = "PacketLeagueIconUp";
};

class PacketLeagueLeave : public Message<PacketLeagueLeave, Ids<21708, 41708>> {
public:
    static constexpr std::string_view kName = "PacketLeagueLeave";
};

class PacketLeagueRemove : public Message<PacketLeagueRemove, Ids<21709, 41709>> {
public:
    static constexpr std::string_view kName = "PacketLeagueRemove";
};

class PacketLeagueMember : public Message<PacketLeagueMember, Ids<21710, 41710>> {
public:
    static constexpr std::string_view kName = "PacketLeagueMember";
};

class PacketLeagueIconChange : public Message<PacketLeagueIconChange, Ids<21711, 41711>> {
public:
    static constexpr std::string_view kName = "PacketLeagueIconChange";
};

class PacketLeagueDesChange : public Message<PacketLeagueDesChange, Ids<21712, 41712>> {
public:
    static constexpr std::string_view kName = "PacketLeagueDesChange";
};

class PacketLeagueTechList : public Message<PacketLeagueTechList, Ids<21713, 41713>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechList";
};

class PacketLeagueTechInfo : public Message<PacketLeagueTechInfo, Ids<21714, 41714>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechInfo";
};

class PacketLeagueTechDonate : public Message<PacketLeagueTechDonate, Ids<21715, 41715>, kRegistryFresh, Ids<41715>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechDonate";
};

class PacketLeagueTechDefault : public Message<PacketLeagueTechDefault, Ids<21716, 41716>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechDefault";
};

class PacketLeagueOwner : public Message<PacketLeagueOwner, Ids<21717, 41719>> {
public:
    static constexpr std::string_view kName = "PacketLeagueOwner";
};

class PacketLeaguePassed : public Message<PacketLeaguePassed, Ids<41717>> {
public:
    static constexpr std::string_view kName = "PacketLeaguePassed";
};

class PacketLeagueKicked : public Message<PacketLeagueKicked, Ids<41718>> {
public:
    static constexpr std::string_view kName = "PacketLeagueKicked";
};

class PacketLeagueStrength : public Message<PacketLeagueStrength, Ids<21719, 41720>> {
public:
    static constexpr std::string_view kName = "PacketLeagueStrength";
};

class PacketLeagueEmail : public Message<PacketLeagueEmail, Ids<21720, 41721>> {
public:
    static constexpr std::string_view kName = "PacketLeagueEmail";
    std::string title;
    std::string content;  // a mail to every member; the reply is empty
    using Request = body::Fields<body::Str<&PacketLeagueEmail::title>, body::Str<&PacketLeagueEmail::content>>;
};

class PacketLeagueMakeJob : public Message<PacketLeagueMakeJob, Ids<21721, 41722>> {
public:
    static constexpr std::string_view kName = "PacketLeagueMakeJob";
};

using LeagueMessages = TypeList<
    PacketLeagueList,
    PacketLeagueCheck,
    PacketLeagueCreate,
    PacketLeagueJoin,
    PacketLeagueApply,
    PacketLeagueAgree,
    PacketLeagueIconUp,
    PacketLeagueLeave,
    PacketLeagueRemove,
    PacketLeagueMember,
    PacketLeagueIconChange,
    PacketLeagueDesChange,
    PacketLeagueTechList,
    PacketLeagueTechInfo,
    PacketLeagueTechDonate,
    PacketLeagueTechDefault,
    PacketLeagueOwner,
    PacketLeaguePassed,
    PacketLeagueKicked,
    PacketLeagueStrength,
    PacketLeagueEmail,
    PacketLeagueMakeJob>;
