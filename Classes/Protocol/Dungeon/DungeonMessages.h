#pragma once
// Team-dungeon and elite-dungeon messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// DungeonMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketMFBList : public Message<PacketMFBList, Ids<22001, 42001>> {
public:
    static constexpr std::string_view kName = "PacketMFBList";
};

class PacketMFBDetail : public Message<PacketMFBDetail, Ids<22002, 42002>> {
public:
    static constexpr std::string_view kName = "PacketMFBDetail";
};

class PacketMFBCreate : public Message<PacketMFBCreate, Ids<22003, 42003>> {
public:
    static constexpr std::string_view kName = "PacketMFBCreate";
};

class PacketMFBJoin : public Message<PacketMFBJoin, Ids<22004, 42019>> {
public:
    static constexpr std::string_view kName = "PacketMFBJoin";
};

class PacketMFBQuit : public Message<PacketMFBQuit, Ids<22005, 42006>> {
public:
    static constexpr std::string_view kName = "PacketMFBQuit";
};

class PacketMFBKicked : public Message<PacketMFBKicked, Ids<22006, 42007, 42008>> {
public:
    static constexpr std::string_view kName = "PacketMFBKicked";
};

class PacketMFBDissolution : public Message<PacketMFBDissolution, Ids<22007, 42009>> {
public:
    static constexpr std::string_view kName = "PacketMFBDissolution";
};

class PacketMFBView : public Message<PacketMFBView, Ids<22008, 42010>> {
public:
    static constexpr std::string_view kName = "PacketMFBView";
};

class PacketMFBActiveEb : public Message<PacketMFBActiveEb, Ids<22009, 42011>, kRegistryFresh, Ids<42011>> {
public:
    static constexpr std::string_view kName = "PacketMFBActiveEb";
};

class PacketMFBEmbattle : public Message<PacketMFBEmbattle, Ids<22010, 42012>> {
public:
    static constexpr std::string_view kName = "PacketMFBEmbattle";
};

class PacketMFBInvite : public Message<PacketMFBInvite, Ids<22011, 42014>> {
public:
    static constexpr std::string_view kName = "PacketMFBInvite";
};

class PacketMFBRefuse : public Message<PacketMFBRefuse, Ids<22012, 42017>> {
public:
    static constexpr std::string_view kName = "PacketMFBRefuse";
    int32_t dungeonId = 0;
    int32_t teamId = 0;
    bool checked = false;  // the invitation dialog's check mark
    using Request = body::Fields<body::I32<&PacketMFBRefuse::dungeonId>, body::I32<&PacketMFBRefuse::teamId>,
                                 body::I32<&PacketMFBRefuse::checked, body::IsOne>>;
};

class PacketMFBAccept : public Message<PacketMFBAccept, Ids<22013, 42020>> {
public:
    static constexpr std::string_view kName = "PacketMFBAccept";
};

class PacketMFBStart : public Message<PacketMFBStart, Ids<22015, 42021>> {
public:
    static constexpr std::string_view kName = "PacketMFBStart";
};

class PacketMFBUpdate : public Message<PacketMFBUpdate, Ids<22016>> {
public:
    static constexpr std::string_view kName = "PacketMFBUpdate";
};

class PacketMFBMemer : public Message<PacketMFBMemer, Ids<42004>> {
public:
    static constexpr std::string_view kName = "PacketMFBMemer";
};

class PacketMFBTeam : public Message<PacketMFBTeam, Ids<42005>> {
public:
    static constexpr std::string_view kName = "PacketMFBTeam";
};

class PacketSFBCamp : public Message<PacketSFBCamp, Ids<22201, 42201>> {
public:
    static constexpr std::string_view kName = "PacketSFBCamp";
};

class PacketSFBList : public Message<PacketSFBList, Ids<22202, 42202>> {
public:
    static constexpr std::string_view kName = "PacketSFBList";
};

class PacketSFBBattle : public Message<PacketSFBBattle, Ids<22203>> {
public:
    static constexpr std::string_view kName = "PacketSFBBattle";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    bool lowHpFight = false;
    using Request = body::Fields<body::I32<&PacketSFBBattle::campaignId>, body::I32<&PacketSFBBattle::stageId>,
                                 body::I32<&PacketSFBBattle::lowHpFight, body::IsOne>>;
};

class PacketSFBDetail : public Message<PacketSFBDetail, Ids<22204, 42204>> {
public:
    static constexpr std::string_view kName = "PacketSFBDetail";
};

class PacketSFBAll : public Message<PacketSFBAll, Ids<22205, 42206>> {
public:
    static constexpr std::string_view kName = "PacketSFBAll";
};

class PacketSFBUnlock : public Message<PacketSFBUnlock, Ids<42205>, kRegistryFresh, Ids<42205>> {
public:
    static constexpr std::string_view kName = "PacketSFBUnlock";
};

class PacketSFBReward : public Message<PacketSFBReward, Ids<42203>> {
public:
    static constexpr std::string_view kName = "PacketSFBReward";
};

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
