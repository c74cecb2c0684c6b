#pragma once
// Mail and battle-report messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// MailMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketEmailList : public Message<PacketEmailList, Ids<21301, 41301>> {
public:
    static constexpr std::string_view kName = "PacketEmailList";
};

class PacketEmailDetails : public Message<PacketEmailDetails, Ids<21302, 41302>> {
public:
    static constexpr std::string_view kName = "PacketEmailDetails";
};

class PacketDelEMail : public Message<PacketDelEMail, Ids<21303, 41303>, kRegistryFresh, Ids<41303>> {
public:
    static constexpr std::string_view kName = "PacketDelEMail";
};

class PacketSendEmail : public Message<PacketSendEmail, Ids<21304, 41304>> {
public:
    static constexpr std::string_view kName = "PacketSendEmail";
};

class PacketWarEamil : public Message<PacketWarEamil, Ids<21305>> {
public:
    static constexpr std::string_view kName = "PacketWarEamil";
    int32_t replayKind = 0;
    int32_t recordId = 0;
    // The kind goes first on the wire, although the sender takes the record id first.
    using Request = body::Fields<body::I32<&PacketWarEamil::replayKind>, body::I32<&PacketWarEamil::recordId>>;
};

class PacketEmailCount : public Message<PacketEmailCount, Ids<21306, 41307>> {
public:
    static constexpr std::string_view kName = "PacketEmailCount";
};

class PacketEmailNotice : public Message<PacketEmailNotice, Ids<41306>> {
public:
    static constexpr std::string_view kName = "PacketEmailNotice";
};

class PacketUnreadEmail : public Message<PacketUnreadEmail, Ids<41308>> {
public:
    static constexpr std::string_view kName = "PacketUnreadEmail";
};

class PacketEmailItems : public Message<PacketEmailItems, Ids<21307, 41309>> {
public:
    static constexpr std::string_view kName = "PacketEmailItems";
};

class PacketViewPVPEmail : public Message<PacketViewPVPEmail, Ids<22301, 42301>> {
public:
    static constexpr std::string_view kName = "PacketViewPVPEmail";
};

class PacketRevenge : public Message<PacketRevenge, Ids<22302, 42302>> {
public:
    static constexpr std::string_view kName = "PacketRevenge";
};

class PacketPVPEmailCount : public Message<PacketPVPEmailCount, Ids<22303, 42303>> {
public:
    static constexpr std::string_view kName = "PacketPVPEmailCount";
};

class PacketPVPDelete : public Message<PacketPVPDelete, Ids<22304, 42304>, kRegistryFresh, Ids<42304>> {
public:
    static constexpr std::string_view kName = "PacketPVPDelete";
};

using MailMessages = TypeList<
    PacketEmailList,
    PacketEmailDetails,
    PacketDelEMail,
    PacketSendEmail,
    PacketWarEamil,
    PacketEmailCount,
    PacketEmailNotice,
    PacketUnreadEmail,
    PacketEmailItems,
    PacketViewPVPEmail,
    PacketRevenge,
    PacketPVPEmailCount,
    PacketPVPDelete>;
