/*
 * Describes the messages exchanged for both kinds of dungeon, from listing and team building to
 * formations, battle start and rewards. A class gets its body in one of two ways: Request and
 * Reply aliases that name members in wire order, or its own read, marked by kHandReader. Where a
 * member appears in both directions, the reply overwrites what the request sent. The type list at
 * the end gathers the classes, so a new message has to be added there as well as declared.
 */
#pragma once
// Team-dungeon and elite-dungeon messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// DungeonMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Campaign/CampaignData.h"
#include "Protocol/Dungeon/DungeonData.h"
#include "Protocol/Message.h"
#include "System/Embattle/Embattle.h"

// Has no Request fields. The reply is three ints, then a counted list of rows, and init must have
// run before it is read.
class PacketMFBList : public Message<PacketMFBList, Ids<22001, 42001>> {
public:
    static constexpr std::string_view kName = "PacketMFBList";
    static constexpr bool kHandReader = true;
    bool init() override;
    int read(SocketInputStream* in) override;
    int32_t count = 0;
    // Allocated length of entries. It is raised when a reply brings more rows and is not lowered
    // again, so loops over the list must stop at count, not here.
    int32_t capacity = 20;
    std::array<int32_t, 3> values{};  // the first two are shown in the list
    std::vector<S_MFBLevelData> entries;  // `count` of them are this reply's
};

// The request sends dungeonId alone; the reply starts with that field and fills the rest.
class PacketMFBDetail : public Message<PacketMFBDetail, Ids<22002, 42002>> {
public:
    static constexpr std::string_view kName = "PacketMFBDetail";
    // Pairs beyond this number are read from the wire and dropped, which keeps rewardCount within
    // the array.
    static constexpr int kRewardRoom = 5;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t dungeonId = 0;
    bool open = false;
    int32_t third = 0, fourth = 0;  // not used
    int32_t maxMembers = 0;
    int32_t sixth = 0, seventh = 0;  // not used
    bool inTeam = false;
    int32_t rewardCount = 0;  // 0..5
    // Each cell is {item id, count}; cells from rewardCount on are zero after a read.
    std::array<std::array<int32_t, 2>, kRewardRoom> rewards{};
    using Request = body::Fields<body::I32<&PacketMFBDetail::dungeonId>>;
};

// Only the request has fields. Their wire order is the order in the Request alias, so reordering
// the members changes nothing, while reordering the alias changes the protocol.
class PacketMFBCreate : public Message<PacketMFBCreate, Ids<22003, 42003>> {
public:
    static constexpr std::string_view kName = "PacketMFBCreate";
    int32_t dungeonId = 0;
    int32_t powerLimit = 0;
    // Travels as a whole int, converted by body::IsOne.
    bool allianceOnly = false;
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketMFBCreate::dungeonId>, body::I32<&PacketMFBCreate::powerLimit>,
                                 body::I32<&PacketMFBCreate::allianceOnly, body::IsOne>,
                                 body::I32<&PacketMFBCreate::heroId>>;
};

// The second id does not follow the request's number: 42004 belongs to PacketMFBMemer, so this
// class uses 42019.
class PacketMFBJoin : public Message<PacketMFBJoin, Ids<22004, 42019>> {
public:
    static constexpr std::string_view kName = "PacketMFBJoin";
    int32_t dungeonId = 0;
    int32_t teamId = 0;
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketMFBJoin::dungeonId>, body::I32<&PacketMFBJoin::teamId>,
                                 body::I32<&PacketMFBJoin::heroId>>;
};

// Carries no fields in either direction; the id is the whole message. 42005 is taken by
// PacketMFBTeam, hence 42006.
class PacketMFBQuit : public Message<PacketMFBQuit, Ids<22005, 42006>> {
public:
    static constexpr std::string_view kName = "PacketMFBQuit";
};

// One class serves three ids. The int and the text are described for the request only, so code
// that must tell 42007 from 42008 cannot do it by these fields.
class PacketMFBKicked : public Message<PacketMFBKicked, Ids<22006, 42007, 42008>> {
public:
    static constexpr std::string_view kName = "PacketMFBKicked";
    int32_t value = 0;
    std::string text;
    using Request = body::Fields<body::I32<&PacketMFBKicked::value>, body::Str<&PacketMFBKicked::text>>;
};

// No body either way, as with PacketMFBQuit.
class PacketMFBDissolution : public Message<PacketMFBDissolution, Ids<22007, 42009>> {
public:
    static constexpr std::string_view kName = "PacketMFBDissolution";
};

// The team's formations. Every read empties the map: the formation panel keeps copies.
class PacketMFBView : public Message<PacketMFBView, Ids<22008, 42010>> {
public:
    static constexpr std::string_view kName = "PacketMFBView";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    // Number of formations sent; 0 when the reply ran short.
    int32_t count = 0;
    int32_t activeId = -1;  // -1: none active
    // Keyed by embattleId, so iteration goes by ascending id and not by wire order.
    std::map<int32_t, Embattle> embattles;
};

// Request and reply share one body, a single int, so reading the reply replaces the embattleId
// that was asked for.
class PacketMFBActiveEb : public Message<PacketMFBActiveEb, Ids<22009, 42011>, kRegistryFresh, Ids<42011>> {
public:
    static constexpr std::string_view kName = "PacketMFBActiveEb";
    int32_t embattleId = 0;
    using Request = body::Fields<body::I32<&PacketMFBActiveEb::embattleId>>;
    using Reply = Request;
};

// A move on the team formation. The reply's slots are kept 0-based.
class PacketMFBEmbattle : public Message<PacketMFBEmbattle, Ids<22010, 42012>> {
public:
    static constexpr std::string_view kName = "PacketMFBEmbattle";
    int32_t embattleId = 0;
    // Written as stored. Only the reply's slots pass through MinusOne, so the caller has to set
    // the very number that should travel.
    int32_t fromSlot = 0;   // request: the cell the figure was taken from
    int32_t toSlot = 0;     // request: the cell it was dropped on
    int32_t memberTag = 0;  // request: the dragged figure's tag
    // One cell of the reply. MinusOne turns wire slot 1 into 0 on reading, so slot can index a
    // 0-based grid directly.
    struct S_Seat {
        int32_t slot = 0;  // 0-based
        int32_t memberId = 0;
        int32_t heroId = 0;
        std::string memberName;
    };
    // The reply holds two seats back to back, both read with the Seat body, between embattleId and
    // power.
    S_Seat first;
    S_Seat second;
    // Set by the reply alone; it is the last int of the body.
    int32_t power = 0;
    using Request = body::Fields<body::I32<&PacketMFBEmbattle::embattleId>, body::I32<&PacketMFBEmbattle::fromSlot>,
                                 body::I32<&PacketMFBEmbattle::toSlot>, body::I32<&PacketMFBEmbattle::memberTag>>;
    using Seat = body::Fields<body::I32<&S_Seat::slot, body::MinusOne>, body::I32<&S_Seat::memberId>,
                              body::I32<&S_Seat::heroId>, body::Str<&S_Seat::memberName>>;
    using Reply = body::Fields<body::I32<&PacketMFBEmbattle::embattleId>, body::Rec<&PacketMFBEmbattle::first, Seat>,
                               body::Rec<&PacketMFBEmbattle::second, Seat>, body::I32<&PacketMFBEmbattle::power>>;
};

// An invitation; the dungeon's name is looked up when it is read.
class PacketMFBInvite : public Message<PacketMFBInvite, Ids<22011, 42014>> {
public:
    static constexpr std::string_view kName = "PacketMFBInvite";
    // This class has both a Reply and its own read: read runs the Reply list first and then adds
    // the name.
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t dungeonId = 0;
    int32_t teamId = 0;
    std::string inviter;
    // Not on the wire. It is replaced at each read and is empty when the dungeon table is not
    // available.
    std::string dungeonName;
    using Reply = body::Fields<body::I32<&PacketMFBInvite::dungeonId>, body::I32<&PacketMFBInvite::teamId>,
                               body::Str<&PacketMFBInvite::inviter>>;
};

// The request opens with the same two numbers, dungeon and team, that an invitation delivers.
class PacketMFBRefuse : public Message<PacketMFBRefuse, Ids<22012, 42017>> {
public:
    static constexpr std::string_view kName = "PacketMFBRefuse";
    int32_t dungeonId = 0;
    int32_t teamId = 0;
    bool checked = false;  // the invitation dialog's check mark
    using Request = body::Fields<body::I32<&PacketMFBRefuse::dungeonId>, body::I32<&PacketMFBRefuse::teamId>,
                                 body::I32<&PacketMFBRefuse::checked, body::IsOne>>;
};

// The reply fills dungeonId only, so an object that reads it keeps its teamId, heroId and fourth
// as they were.
class PacketMFBAccept : public Message<PacketMFBAccept, Ids<22013, 42020>> {
public:
    static constexpr std::string_view kName = "PacketMFBAccept";
    int32_t dungeonId = 0;
    int32_t teamId = 0;
    int32_t heroId = 0;
    bool fourth = false;  // always false from the pick
    using Request = body::Fields<body::I32<&PacketMFBAccept::dungeonId>, body::I32<&PacketMFBAccept::teamId>,
                                 body::I32<&PacketMFBAccept::heroId>, body::I32<&PacketMFBAccept::fourth, body::IsOne>>;
    using Reply = body::Fields<body::I32<&PacketMFBAccept::dungeonId>>;
};

// The battle's start: the record's mail id comes first.
class PacketMFBStart : public Message<PacketMFBStart, Ids<22015, 42021>> {
public:
    static constexpr std::string_view kName = "PacketMFBStart";
    int32_t mailId = 0;
    int32_t dungeonId = 0;
    using Reply = body::Fields<body::I32<&PacketMFBStart::mailId>, body::I32<&PacketMFBStart::dungeonId>>;
};

// A single id and no fields.
class PacketMFBUpdate : public Message<PacketMFBUpdate, Ids<22016>> {
public:
    static constexpr std::string_view kName = "PacketMFBUpdate";
};

// Has no request id; the team's members come in under 42004.
class PacketMFBMemer : public Message<PacketMFBMemer, Ids<42004>> {
public:
    static constexpr std::string_view kName = "PacketMFBMemer";
    // Size of the members array and upper limit of count; further members on the wire are read and
    // dropped.
    static constexpr int kRoom = 9;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t count = 0;  // 0..9
    int32_t first = 0, second = 0;  // not used
    int32_t leaderId = 0;
    int32_t seconds = 0;  // until the joint battle starts; 0 or less: no countdown
    // Not cleared between replies: after nine members and then four, cells 4 to 8 still hold the
    // earlier ones. Use the first count cells.
    std::array<S_MFBMember, kRoom> members{};
};

// Has no request id. One dungeonId covers the whole list of teams.
class PacketMFBTeam : public Message<PacketMFBTeam, Ids<42005>> {
public:
    static constexpr std::string_view kName = "PacketMFBTeam";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t dungeonId = 0;
    int32_t count = 0;
    std::vector<S_MFBTeams> teams;  // exactly `count`
};

// The elite campaigns, each at the position of its 1-based number.
class PacketSFBCamp : public Message<PacketSFBCamp, Ids<22201, 42201>> {
public:
    static constexpr std::string_view kName = "PacketSFBCamp";
    static constexpr bool kHandReader = true;
    bool init() override;
    int read(SocketInputStream* in) override;
    // The larger of the number of pairs sent and the highest campaign number stored, so it can
    // exceed the number of pairs.
    int32_t count = 0;
    // Sized in init and not resized by a reply; a row's index is its campaign number minus 1.
    std::vector<S_MFBLevelData> entries;  // one per campaign of the elite table
};

// The request names a campaign and the reply lists its rows, growing entries the way PacketMFBList
// does.
class PacketSFBList : public Message<PacketSFBList, Ids<22202, 42202>> {
public:
    static constexpr std::string_view kName = "PacketSFBList";
    static constexpr bool kHandReader = true;
    bool init() override;
    int read(SocketInputStream* in) override;
    int32_t campaignId = 0;
    // Set by wire value 2 only; 1 leaves it false.
    bool flag = false;
    int32_t count = 0;
    int32_t capacity = 20;
    std::vector<S_MFBLevelData> entries;  // `count` of them are this reply's
    using Request = body::Fields<body::I32<&PacketSFBList::campaignId>>;
};

// Declares a request id only. 42203, the matching number, belongs to PacketSFBReward.
class PacketSFBBattle : public Message<PacketSFBBattle, Ids<22203>> {
public:
    static constexpr std::string_view kName = "PacketSFBBattle";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    bool lowHpFight = false;
    using Request = body::Fields<body::I32<&PacketSFBBattle::campaignId>, body::I32<&PacketSFBBattle::stageId>,
                                 body::I32<&PacketSFBBattle::lowHpFight, body::IsOne>>;
};

// The request sends campaign and stage; the reply repeats both before its details.
class PacketSFBDetail : public Message<PacketSFBDetail, Ids<22204, 42204>> {
public:
    static constexpr std::string_view kName = "PacketSFBDetail";
    // One more than PacketMFBDetail has, so the two reward arrays are different types.
    static constexpr int kRewardRoom = 6;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t campaignId = 0;
    int32_t stageId = 0;
    int32_t stamina = 0;
    // True for wire value 2 only.
    bool cleared = false;
    int32_t fifth = 0, sixth = 0;  // handed on, not used
    int32_t rewardCount = 0;  // 0..6
    std::array<std::array<int32_t, 2>, kRewardRoom> rewards{};
    using Request = body::Fields<body::I32<&PacketSFBDetail::campaignId>, body::I32<&PacketSFBDetail::stageId>>;
};

// Every elite campaign with its stages; each reply replaces the records of the one before.
class PacketSFBAll : public Message<PacketSFBAll, Ids<22205, 42206>> {
public:
    static constexpr std::string_view kName = "PacketSFBAll";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    // Largest campaignId of the last reply; 0 for an empty or short one.
    int32_t highest = 0;
    // Keyed by campaignId, so it iterates in campaign order whatever order was sent.
    std::map<int32_t, S_CampData> campaigns;
};

// Arrives without a request of its own and names one campaign and one stage.
class PacketSFBUnlock : public Message<PacketSFBUnlock, Ids<42205>, kRegistryFresh, Ids<42205>> {
public:
    static constexpr std::string_view kName = "PacketSFBUnlock";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    using Reply = body::Fields<body::I32<&PacketSFBUnlock::campaignId>, body::I32<&PacketSFBUnlock::stageId>>;
};

// No fields are described, so its arrival is all it tells.
class PacketSFBReward : public Message<PacketSFBReward, Ids<42203>> {
public:
    static constexpr std::string_view kName = "PacketSFBReward";
};

// An empty id list and kRegistryNever: the type has a name but no wire number. The next two
// classes are declared the same way.
class PacketMFBEbList : public Message<PacketMFBEbList, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketMFBEbList";
};

class PacketUpdateSFB : public Message<PacketUpdateSFB, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketUpdateSFB";
};

class PacketUpdateSFBLevel : public Message<PacketUpdateSFBLevel, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketUpdateSFBLevel";
};

using DungeonMessages = TypeList<
    PacketMFBList,
    PacketMFBDetail,
    PacketMFBCreate,
    PacketMFBJoin,
    PacketMFBQuit,
    PacketMFBKicked,
    PacketMFBDissolution,
    PacketMFBView,
    PacketMFBActiveEb,
    PacketMFBEmbattle,
    PacketMFBInvite,
    PacketMFBRefuse,
    PacketMFBAccept,
    PacketMFBStart,
    PacketMFBUpdate,
    PacketMFBMemer,
    PacketMFBTeam,
    PacketSFBCamp,
    PacketSFBList,
    PacketSFBBattle,
    PacketSFBDetail,
    PacketSFBAll,
    PacketSFBUnlock,
    PacketSFBReward,
    PacketMFBEbList,
    PacketUpdateSFB,
    PacketUpdateSFBLevel>;
