#pragma once
// Arena and world-boss messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// ArenaMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketArenaInfo : public Message<PacketArenaInfo, Ids<23001, 43001>> {
public:
    static constexpr std::string_view kName = "PacketArenaInfo";
};

class PacketArenaRanking : public Message<PacketArenaRanking, Ids<23002, 43003>> {
public:
    static constexpr std::string_view kName = "PacketArenaRanking";
};

class PacketArenaGetReward : public Message<PacketArenaGetReward, Ids<23004, 43004>> {
public:
    static constexpr std::string_view kName = "PacketArenaGetReward";
};

class PacketArenaReward : public Message<PacketArenaReward, Ids<23005, 43002>> {
public:
    static constexpr std::string_view kName = "PacketArenaReward";
};

class PacketArenaAdd : public Message<PacketArenaAdd, Ids<23006, 43005>> {
public:
    static constexpr std::string_view kName = "PacketArenaAdd";
};

class PacketArenaGroup : public Message<PacketArenaGroup, Ids<43006>> {
public:
    static constexpr std::string_view kName = "PacketArenaGroup";
};

class PacketBossWorldRank : public Message<PacketBossWorldRank, Ids<23101, 43101>> {
public:
    static constexpr std::string_view kName = "PacketBossWorldRank";
};

class PacketBossLeague : public Message<PacketBossLeague, Ids<23102, 43102>> {
public:
    static constexpr std::string_view kName = "PacketBossLeague";
};

class PacketAttactBoss : public Message<PacketAttactBoss, Ids<23103, 43103>> {
public:
    static constexpr std::string_view kName = "PacketAttactBoss";
};

class PacketGetBossRankReward : public Message<PacketGetBossRankReward, Ids<23104, 43104>> {
public:
    static constexpr std::string_view kName = "PacketGetBossRankReward";
};

class PacketBuyBossAttackRes : public Message<PacketBuyBossAttackRes, Ids<23105, 43105>> {
public:
    static constexpr std::string_view kName = "PacketBuyBossAttackRes";
};

class PacketArenaMatch : public Message<PacketArenaMatch, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketArenaMatch";
};

class PacketRechargeBossAttack : public Message<PacketRechargeBossAttack, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketRechargeBossAttack";
};

using ArenaMessages = TypeList<
    PacketArenaInfo,
    PacketArenaRanking,
    PacketArenaGetReward,
    PacketArenaReward,
    PacketArenaAdd,
    PacketArenaGroup,
    PacketBossWorldRank,
    PacketBossLeague,
    PacketAttactBoss,
    PacketGetBossRankReward,
    PacketBuyBossAttackRes,
    PacketArenaMatch,
    PacketRechargeBossAttack>;
