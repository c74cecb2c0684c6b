/*
 * Describes the alliance requests and replies as they travel on the wire, from listing and
 * founding alliances to members, jobs and technologies. Each class derives from Message with
 * itself and its ids as arguments, and its Request or Reply alias lists member pointers in wire
 * order. List replies take the layout of one block from leaguewire. Classes marked kHandReader
 * override read, either to build maps from the decoded blocks or to check a count before looping.
 * The type list at the end gathers the whole group.
 */
#pragma once
// Alliance messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// LeagueMessages.cpp of this folder.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/League/LeagueData.h"
#include "Protocol/Message.h"

namespace leaguewire {
using body::I32;
using body::Str;
using Entry = body::Fields<I32<&S_LeagueList::id>, Str<&S_LeagueList::name>, I32<&S_LeagueList::badgeLevel>>;
using Member = body::Fields<I32<&S_LeagueMember::id>, I32<&S_LeagueMember::job>, Str<&S_LeagueMember::name>,
                            I32<&S_LeagueMember::heroId>, I32<&S_LeagueMember::level>, I32<&S_LeagueMember::state>>;
using Applyer = body::Fields<I32<&S_LeagueApplyer::id>, Str<&S_LeagueApplyer::name>, I32<&S_LeagueApplyer::heroId>>;
using Tech = body::Fields<I32<&S_LeagueTechInfo::id>, I32<&S_LeagueTechInfo::level>, I32<&S_LeagueTechInfo::progress>>;
}  // namespace leaguewire

class PacketLeagueList : public Message<PacketLeagueList, Ids<21701, 41701>> {
public:
    static constexpr std::string_view kName = "PacketLeagueList";
    int32_t page = 1;  // from 1
    int32_t pageSize = 12;
    using Request = body::Fields<body::I32<&PacketLeagueList::page>, body::I32<&PacketLeagueList::pageSize>>;
    int32_t leagueTotal = 0;
    // Kept apart from page, so that decoding a reply does not overwrite the page that was asked
    // for.
    int32_t replyPage = 0;
    std::vector<S_LeagueList> entries;  // in arrival order
    using Reply = body::Fields<body::I32<&PacketLeagueList::leagueTotal>, body::I32<&PacketLeagueList::replyPage>,
                               body::List<body::Int32, &PacketLeagueList::entries, leaguewire::Entry>>;
};

// Sends one id and reads back a whole alliance record. The Reply list mixes ints and strings, so
// moving or dropping one entry would make every later field read from the wrong position.
class PacketLeagueCheck : public Message<PacketLeagueCheck, Ids<21702, 41702>> {
public:
    static constexpr std::string_view kName = "PacketLeagueCheck";
    int32_t requestId = 0;  // 0: the own alliance
    using Request = body::Fields<body::I32<&PacketLeagueCheck::requestId>>;
    int32_t relation = 0;  // 0: the player's own alliance
    int32_t leagueId = 0;
    int32_t memberCap = 0;
    int32_t memberCount = 0;
    std::string badgeText;
    std::string leagueName;
    int32_t level = 0;
    std::string description;
    // Sits between description and leaderName on the wire, so it has to be read even where nobody
    // uses it.
    std::string keptText;
    std::string leaderName;
    // Like keptText, this holds a place in the record: badgeLevel and createTime follow it.
    int32_t keptValue = 0;
    int32_t badgeLevel = 0;
    int32_t createTime = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueCheck::relation>, body::I32<&PacketLeagueCheck::leagueId>,
                               body::I32<&PacketLeagueCheck::memberCap>, body::I32<&PacketLeagueCheck::memberCount>,
                               body::Str<&PacketLeagueCheck::badgeText>, body::Str<&PacketLeagueCheck::leagueName>,
                               body::I32<&PacketLeagueCheck::level>, body::Str<&PacketLeagueCheck::description>,
                               body::Str<&PacketLeagueCheck::keptText>, body::Str<&PacketLeagueCheck::leaderName>,
                               body::I32<&PacketLeagueCheck::keptValue>, body::I32<&PacketLeagueCheck::badgeLevel>,
                               body::I32<&PacketLeagueCheck::createTime>>;
};

class PacketLeagueCreate : public Message<PacketLeagueCreate, Ids<21703, 41703>> {
public:
    static constexpr std::string_view kName = "PacketLeagueCreate";
    // Kept after sending for the reply's handler.
    std::string name;
    std::string description;
    using Request = body::Fields<body::Str<&PacketLeagueCreate::name>, body::Str<&PacketLeagueCreate::description>>;
    // The only member the reply writes, so name and description still hold the sent values when
    // the answer is handled.
    int32_t newId = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueCreate::newId>>;
};

// Only a request body is described, so the alliance asked for is known from leagueId and not from
// any reply field.
class PacketLeagueJoin : public Message<PacketLeagueJoin, Ids<21704, 41704>> {
public:
    static constexpr std::string_view kName = "PacketLeagueJoin";
    int32_t leagueId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueJoin::leagueId>>;
};

class PacketLeagueApply : public Message<PacketLeagueApply, Ids<21705, 41705>> {
public:
    static constexpr std::string_view kName = "PacketLeagueApply";
    // Goes with the read override below: the map has to be filled after the fields are decoded,
    // which the Reply alias alone does not express.
    static constexpr bool kHandReader = true;
    // The number of blocks received, not of distinct applicants: ids 7, 9, 7 give a count of 3 but
    // two map entries, with the later block for 7 winning.
    int32_t count = 0;
    std::vector<S_LeagueApplyer> entries;         // the blocks as they arrived
    std::map<int32_t, S_LeagueApplyer> applicants;  // by player id; emptied by each read
    using Reply = body::Fields<body::List<body::Int32, &PacketLeagueApply::entries, leaguewire::Applyer>>;
    int read(SocketInputStream* in) override;
};

// No Reply is described, so the sent values are the only record in this object of who was decided
// on and how.
class PacketLeagueAgree : public Message<PacketLeagueAgree, Ids<21706, 41706>> {
public:
    static constexpr std::string_view kName = "PacketLeagueAgree";
    int32_t applicantId = 0;
    int32_t decision = 0;  // 0 accept, 1 refuse; kept for the reply's handler
    using Request = body::Fields<body::I32<&PacketLeagueAgree::applicantId>, body::I32<&PacketLeagueAgree::decision>>;
};

// Describes no body fields in either direction; the id pair carries the whole meaning.
class PacketLeagueIconUp : public Message<PacketLeagueIconUp, Ids<21707, 41707>> {
public:
    static constexpr std::string_view kName = "PacketLeagueIconUp";
};

// Another id pair without body fields. Which alliance is meant is not part of the message.
class PacketLeagueLeave : public Message<PacketLeagueLeave, Ids<21708, 41708>> {
public:
    static constexpr std::string_view kName = "PacketLeagueLeave";
};

// The reply has no described fields, so a handler that needs the id has to take it from the sent
// message.
class PacketLeagueRemove : public Message<PacketLeagueRemove, Ids<21709, 41709>> {
public:
    static constexpr std::string_view kName = "PacketLeagueRemove";
    int32_t memberId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueRemove::memberId>>;
};

// Holds the member list in three forms: the blocks as read, a map for lookup by id, and groups of
// ids per job. The groups carry ids rather than records, so names and levels of a group are found
// through members.
class PacketLeagueMember : public Message<PacketLeagueMember, Ids<21710, 41710>> {
public:
    static constexpr std::string_view kName = "PacketLeagueMember";
    static constexpr bool kHandReader = true;
    // Set from entries.size(), so repeated ids are counted too and members.size() may be smaller.
    int32_t count = 0;
    std::vector<S_LeagueMember> entries;            // the blocks as they arrived
    std::map<int32_t, S_LeagueMember> members;      // by member id; emptied by each read
    // Keyed by the job number as received, so a value outside E_LeagueJobsId gets a group of its
    // own. A job without members has no key; look it up with find, because operator[] would insert
    // an empty group.
    std::map<int32_t, memberGroup> jobGroups;       // job -> member ids in arrival order; emptied by each read
    using Reply = body::Fields<body::List<body::Int32, &PacketLeagueMember::entries, leaguewire::Member>>;
    int read(SocketInputStream* in) override;
};

// The request consists of one string; no badge or icon number is sent.
class PacketLeagueIconChange : public Message<PacketLeagueIconChange, Ids<21711, 41711>> {
public:
    static constexpr std::string_view kName = "PacketLeagueIconChange";
    std::string name;
    using Request = body::Fields<body::Str<&PacketLeagueIconChange::name>>;
};

class PacketLeagueDesChange : public Message<PacketLeagueDesChange, Ids<21712, 41712>> {
public:
    static constexpr std::string_view kName = "PacketLeagueDesChange";
    std::string description;
    using Request = body::Fields<body::Str<&PacketLeagueDesChange::description>>;
};

// Has a Head alias instead of a Reply, because the default technology stands between the block
// count and the blocks, whereas a body::List describes count and blocks as one field. read decodes
// Head, then loops over the Tech blocks.
class PacketLeagueTechList : public Message<PacketLeagueTechList, Ids<21713, 41713>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechList";
    static constexpr bool kHandReader = true;
    // The number announced on the wire, unlike in the other hand-read lists, where it is the
    // number of blocks decoded. It may be negative, or larger than techs.size() after a short body
    // or with repeated ids, so iterate over techs rather than up to count.
    int32_t count = 0;
    // Part of Head, so it is read even when count is 0 and no blocks follow.
    int32_t defaultTechId = 0;
    std::map<int32_t, S_LeagueTechInfo> techs;  // by technology id; emptied by each read
    using Head = body::Fields<body::I32<&PacketLeagueTechList::count>, body::I32<&PacketLeagueTechList::defaultTechId>>;
    int read(SocketInputStream* in) override;
};

class PacketLeagueTechInfo : public Message<PacketLeagueTechInfo, Ids<21714, 41714>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechInfo";
    // Separate from techId, so the answer can be compared with what was asked.
    int32_t requestId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueTechInfo::requestId>>;
    int32_t techId = 0;
    int32_t level = 0;
    int32_t progress = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueTechInfo::techId>, body::I32<&PacketLeagueTechInfo::level>,
                               body::I32<&PacketLeagueTechInfo::progress>>;
};

// The one class of this group that passes a registry mode, along with a second id list naming only
// 41715. Its reply has the same three fields in the same order as that of PacketLeagueTechInfo.
class PacketLeagueTechDonate : public Message<PacketLeagueTechDonate, Ids<21715, 41715>, kRegistryFresh, Ids<41715>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechDonate";
    int32_t requestTechId = 0;
    int32_t amount = 0;  // silver
    using Request = body::Fields<body::I32<&PacketLeagueTechDonate::requestTechId>, body::I32<&PacketLeagueTechDonate::amount>>;
    int32_t techId = 0;
    int32_t level = 0;
    int32_t progress = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueTechDonate::techId>, body::I32<&PacketLeagueTechDonate::level>,
                               body::I32<&PacketLeagueTechDonate::progress>>;
};

// With no Reply described, the chosen technology is available to the handler only through the sent
// techId.
class PacketLeagueTechDefault : public Message<PacketLeagueTechDefault, Ids<21716, 41716>> {
public:
    static constexpr std::string_view kName = "PacketLeagueTechDefault";
    int32_t techId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueTechDefault::techId>>;
};

// Describes no request fields. The reply id is not the request id plus 20000 as in the classes
// above, since 41717 and 41718 belong to the two classes below.
class PacketLeagueOwner : public Message<PacketLeagueOwner, Ids<21717, 41719>> {
public:
    static constexpr std::string_view kName = "PacketLeagueOwner";
    int32_t leagueId = 0;  // 0: none
    using Reply = body::Fields<body::I32<&PacketLeagueOwner::leagueId>>;
};

// Has a single id and no Request, so it is a message to receive and not an answer with sent values
// to look back on.
class PacketLeaguePassed : public Message<PacketLeaguePassed, Ids<41717>> {
public:
    static constexpr std::string_view kName = "PacketLeaguePassed";
    int32_t leagueId = 0;  // above 0: accepted
    std::string leagueName;
    using Reply = body::Fields<body::I32<&PacketLeaguePassed::leagueId>, body::Str<&PacketLeaguePassed::leagueName>>;
};

// Also receive-only. The int precedes the name on the wire, so it must stay in the Reply list for
// the string to be read from the right place.
class PacketLeagueKicked : public Message<PacketLeagueKicked, Ids<41718>> {
public:
    static constexpr std::string_view kName = "PacketLeagueKicked";
    int32_t keptValue = 0;
    std::string leagueName;
    using Reply = body::Fields<body::I32<&PacketLeagueKicked::keptValue>, body::Str<&PacketLeagueKicked::leagueName>>;
};

// From here on the reply id is the request id plus 20001, as in 21719 and 41720, so one cannot be
// derived from the other by a single rule for the group.
class PacketLeagueStrength : public Message<PacketLeagueStrength, Ids<21719, 41720>> {
public:
    static constexpr std::string_view kName = "PacketLeagueStrength";
    int32_t requestId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueStrength::requestId>>;
    // The reply names its member, so a strength can be assigned correctly even when several
    // requests are under way.
    int32_t memberId = 0;
    int32_t strength = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueStrength::memberId>, body::I32<&PacketLeagueStrength::strength>>;
};

class PacketLeagueEmail : public Message<PacketLeagueEmail, Ids<21720, 41721>> {
public:
    static constexpr std::string_view kName = "PacketLeagueEmail";
    std::string title;
    std::string content;  // a mail to every member; the reply is empty
    using Request = body::Fields<body::Str<&PacketLeagueEmail::title>, body::Str<&PacketLeagueEmail::content>>;
};

// The request names a member but no job, and the reply is two ints that do not include a named
// member id.
class PacketLeagueMakeJob : public Message<PacketLeagueMakeJob, Ids<21721, 41722>> {
public:
    static constexpr std::string_view kName = "PacketLeagueMakeJob";
    int32_t memberId = 0;
    using Request = body::Fields<body::I32<&PacketLeagueMakeJob::memberId>>;
    int32_t keptFirst = 0;
    int32_t keptSecond = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueMakeJob::keptFirst>, body::I32<&PacketLeagueMakeJob::keptSecond>>;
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
