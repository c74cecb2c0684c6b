#pragma once
// Mail and battle-report messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// MailMessages.cpp of this folder.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Mail/MailContent.h"
#include "Protocol/Message.h"

namespace mailwire {
using body::I32;
using body::Str;
using ListEntry = body::Fields<I32<&S_EmailDetails::id>, I32<&S_EmailDetails::type>, I32<&S_EmailDetails::time>,
                               I32<&S_EmailDetails::read>, I32<&S_EmailDetails::senderId>,
                               Str<&S_EmailDetails::senderName>, Str<&S_EmailDetails::title>,
                               I32<&S_EmailDetails::extra>>;
using DetailsHead = body::Fields<I32<&S_EmailDetails::id>, Str<&S_EmailDetails::senderName>,
                                 I32<&S_EmailDetails::time>, Str<&S_EmailDetails::title>,
                                 Str<&S_EmailDetails::content>>;
using Attachment = body::Fields<I32<&S_AttachmentItems::kept>, I32<&S_AttachmentItems::itemId>,
                                I32<&S_AttachmentItems::count>>;
}  // namespace mailwire

class PacketEmailList : public Message<PacketEmailList, Ids<21301, 41301>> {
public:
    static constexpr std::string_view kName = "PacketEmailList";
    // The request.
    int32_t requestType = 0;
    int32_t requestStart = 0;
    int32_t requestCount = 0;
    // The reply: list type, total of that type, the start index of the page it carries (the
    // request's start: the box tells a first page from a next one by it), count.
    int32_t listType = 0;
    int32_t total = 0;
    int32_t start = 0;
    int32_t count = 0;
    std::vector<S_EmailDetails> mails;
    using Request = body::Fields<body::I32<&PacketEmailList::requestType>, body::I32<&PacketEmailList::requestStart>,
                                 body::I32<&PacketEmailList::requestCount>>;
    using Reply = body::Fields<body::I32<&PacketEmailList::listType>, body::I32<&PacketEmailList::total>,
                               body::I32<&PacketEmailList::start>,
                               body::List<body::Int32, &PacketEmailList::mails, mailwire::ListEntry>>;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
};

class PacketEmailDetails : public Message<PacketEmailDetails, Ids<21302, 41302>> {
public:
    static constexpr std::string_view kName = "PacketEmailDetails";
    int32_t requestId = 0;
    // Mail id, sender name, time, title and content; the other fields keep what they held.
    S_EmailDetails details;
    int32_t claimId = 0;
    int32_t count = 0;
    std::vector<S_AttachmentItems> attachments;
    using Request = body::Fields<body::I32<&PacketEmailDetails::requestId>>;
    using Reply = body::Fields<body::Rec<&PacketEmailDetails::details, mailwire::DetailsHead>,
                               body::I32<&PacketEmailDetails::claimId>,
                               body::List<body::Int32, &PacketEmailDetails::attachments, mailwire::Attachment>>;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
};

class PacketDelEMail : public Message<PacketDelEMail, Ids<21303, 41303>, kRegistryFresh, Ids<41303>> {
public:
    static constexpr std::string_view kName = "PacketDelEMail";
    int32_t mailId = 0;
    using Request = body::Fields<body::I32<&PacketDelEMail::mailId>>;
    using Reply = body::Fields<body::I32<&PacketDelEMail::mailId>>;
};

class PacketSendEmail : public Message<PacketSendEmail, Ids<21304, 41304>> {
public:
    static constexpr std::string_view kName = "PacketSendEmail";
    int32_t receiverId = 0;
    std::string title;
    std::string content;
    using Request = body::Fields<body::I32<&PacketSendEmail::receiverId>, body::Str<&PacketSendEmail::title>,
                                 body::Str<&PacketSendEmail::content>>;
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
    int32_t requestValue = 0;  // stays beside the reply's two fields
    int32_t count = 0;
    int32_t unread = 0;
    using Request = body::Fields<body::I32<&PacketEmailCount::requestValue>>;
    using Reply = body::Fields<body::I32<&PacketEmailCount::count>, body::I32<&PacketEmailCount::unread>>;
};

class PacketEmailNotice : public Message<PacketEmailNotice, Ids<41306>> {
public:
    static constexpr std::string_view kName = "PacketEmailNotice";
};

class PacketUnreadEmail : public Message<PacketUnreadEmail, Ids<41308>> {
public:
    static constexpr std::string_view kName = "PacketUnreadEmail";
    int32_t unread = 0;
    using Reply = body::Fields<body::I32<&PacketUnreadEmail::unread>>;
};

class PacketEmailItems : public Message<PacketEmailItems, Ids<21307, 41309>> {
public:
    static constexpr std::string_view kName = "PacketEmailItems";
    int32_t claimId = 0;
    int32_t result = 0;  // below 1: claimed
    using Request = body::Fields<body::I32<&PacketEmailItems::claimId>>;
    using Reply = body::Fields<body::I32<&PacketEmailItems::result>>;
};

namespace mailwire {
using Report = body::Fields<I32<&S_PVPEmailInfo::reportId>, I32<&S_PVPEmailInfo::kept>,
                            Str<&S_PVPEmailInfo::attackerName>,
                            body::Repeat<&S_PVPEmailInfo::heroes, body::Elem<body::Int32>>,
                            I32<&S_PVPEmailInfo::kind>, I32<&S_PVPEmailInfo::attackCount>,
                            I32<&S_PVPEmailInfo::revengeCount>, I32<&S_PVPEmailInfo::time>,
                            I32<&S_PVPEmailInfo::result>, I32<&S_PVPEmailInfo::kept2>,
                            I32<&S_PVPEmailInfo::silver>, I32<&S_PVPEmailInfo::recordId>>;
}  // namespace mailwire

// The battle reports, in order of time. Two reports of the same second both stay: the key is the
// time and then the position in the reply.
using PVPReportKey = std::pair<int32_t, int32_t>;
using PVPReportMap = std::map<PVPReportKey, S_PVPEmailInfo>;

class PacketViewPVPEmail : public Message<PacketViewPVPEmail, Ids<22301, 42301>> {
public:
    static constexpr std::string_view kName = "PacketViewPVPEmail";
    static constexpr bool kHandReader = true;
    int32_t count = 0;
    int32_t unread = 0;  // kind 1 reports with no revenge count, counted per report read
    PVPReportMap reports;

    int read(SocketInputStream* in) override;
};

class PacketRevenge : public Message<PacketRevenge, Ids<22302, 42302>> {
public:
    static constexpr std::string_view kName = "PacketRevenge";
    int32_t reportId = 0;
    int32_t mode = 0;      // below 2: attack at once; else ask first
    int32_t mineId = 0;    // above 0: the attacker holds one of the player's mines
    int32_t targetId = 0;  // the attacker's city
    using Request = body::Fields<body::I32<&PacketRevenge::reportId>>;
    using Reply = body::Fields<body::I32<&PacketRevenge::mode>, body::I32<&PacketRevenge::mineId>,
                               body::I32<&PacketRevenge::targetId>>;
};

class PacketPVPEmailCount : public Message<PacketPVPEmailCount, Ids<22303, 42303>> {
public:
    static constexpr std::string_view kName = "PacketPVPEmailCount";
    int32_t unread = 0;
    using Reply = body::Fields<body::I32<&PacketPVPEmailCount::unread>>;
};

class PacketPVPDelete : public Message<PacketPVPDelete, Ids<22304, 42304>, kRegistryFresh, Ids<42304>> {
public:
    static constexpr std::string_view kName = "PacketPVPDelete";
    int32_t reportId = 0;
    using Request = body::Fields<body::I32<&PacketPVPDelete::reportId>>;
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
