/*
 * Describes the arena and world-boss messages as ordered field lists that decode a reply straight
 * into the members of its message object. The record layouts in arenawire are shared by these
 * lists, so a change there alters every message that uses the record. Variable-length data goes
 * either into a fixed array with a count of the entries kept, or into a vector that grows with the
 * reply. The type list at the end hands the classes to AllMessages, so a new class must be added
 * there too.
 */
#pragma once
// Arena and world-boss messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// ArenaMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Protocol/Arena/ArenaData.h"
#include "Protocol/Message.h"

namespace arenawire {
using body::I32;
using body::Str;
using Pair = body::Fields<I32<&S_ArenaPair::id>, I32<&S_ArenaPair::count>>;
using Group = body::Fields<I32<&S_ArenaGroup::id>, Str<&S_ArenaGroup::name>>;
using Ranking = body::Fields<I32<&S_ArenaRanking::place>, Str<&S_ArenaRanking::name>, I32<&S_ArenaRanking::score>>;
using Tier = body::Fields<I32<&S_ArenaReward::firstRank>, I32<&S_ArenaReward::lastRank>,
                          body::Room<body::Int32, &S_ArenaReward::pairs, &S_ArenaReward::count, Pair>>;
using BossRank = body::Fields<I32<&S_BossRank::place>, I32<&S_BossRank::leagueId>, Str<&S_BossRank::leagueName>,
                              I32<&S_BossRank::layer>, I32<&S_BossRank::figure>, I32<&S_BossRank::health>>;
}  // namespace arenawire

// Reply fixes the wire order, not the member declarations: nine ints come first, then a counted
// run of pairs. Moving an entry in Reply shifts the meaning of every later value, while reordering
// the members changes nothing on the wire.
class PacketArenaInfo : public Message<PacketArenaInfo, Ids<23001, 43001>> {
public:
    static constexpr std::string_view kName = "PacketArenaInfo";
    static constexpr int kPairs = 4;
    int32_t groupId = 0;
    int32_t score = 0;
    int32_t wins = 0;
    int32_t rank = 0;
    int32_t amount = 0;
    int32_t challenges = 0;  // left today
    int32_t addCost = 0;     // gold for one more challenge
    int32_t rewardSeconds = 0;
    int32_t rewardState = 0;  // 1 claimable, 2 claimed
    int32_t pairCount = 0;    // pairs kept, at most kPairs
    // Loop up to pairCount rather than kPairs: when two pairs arrive, only slots 0 and 1 belong to
    // the reply. A reply listing six pairs leaves pairCount at 4.
    std::array<S_ArenaPair, kPairs> pairs{};
    using Reply = body::Fields<body::I32<&PacketArenaInfo::groupId>, body::I32<&PacketArenaInfo::score>,
                               body::I32<&PacketArenaInfo::wins>, body::I32<&PacketArenaInfo::rank>,
                               body::I32<&PacketArenaInfo::amount>, body::I32<&PacketArenaInfo::challenges>,
                               body::I32<&PacketArenaInfo::addCost>, body::I32<&PacketArenaInfo::rewardSeconds>,
                               body::I32<&PacketArenaInfo::rewardState>,
                               body::Room<body::Int32, &PacketArenaInfo::pairs, &PacketArenaInfo::pairCount,
                                          arenawire::Pair>>;
};

// Request and reply numbers do not run in parallel in this group: 23002 goes with 43003, while
// 43002 belongs to PacketArenaReward and its 23005. Take the pairing from Ids, never from a fixed
// offset.
class PacketArenaRanking : public Message<PacketArenaRanking, Ids<23002, 43003>> {
public:
    static constexpr std::string_view kName = "PacketArenaRanking";
    int32_t group = 0;  // asked; the reply's replaces it
    using Request = body::Fields<body::I32<&PacketArenaRanking::group>>;
    std::vector<S_ArenaRanking> rows;
    using Reply = body::Fields<body::I32<&PacketArenaRanking::group>,
                               body::List<body::Int32, &PacketArenaRanking::rows, arenawire::Ranking>>;
};

// No body fields are declared, so the arrival of the reply is all it tells. Reading it leaves
// rewardState and rewardSeconds of PacketArenaInfo as they were.
class PacketArenaGetReward : public Message<PacketArenaGetReward, Ids<23004, 43004>> {
public:
    static constexpr std::string_view kName = "PacketArenaGetReward";
};

class PacketArenaReward : public Message<PacketArenaReward, Ids<23005, 43002>> {
public:
    static constexpr std::string_view kName = "PacketArenaReward";
    // Counts are nested: one int for the number of tiers, then one inside each tier for its pairs,
    // so tiers differ in length. A tier with two pairs takes 28 bytes: two ranks, the count and
    // two pairs of 8.
    std::vector<S_ArenaReward> tiers;
    using Reply = body::Fields<body::List<body::Int32, &PacketArenaReward::tiers, arenawire::Tier>>;
};

// The reply brings the new number of challenges but no new price, so addCost of PacketArenaInfo is
// not refreshed by it.
class PacketArenaAdd : public Message<PacketArenaAdd, Ids<23006, 43005>> {
public:
    static constexpr std::string_view kName = "PacketArenaAdd";
    int32_t challenges = 0;  // left after buying one more
    using Reply = body::Fields<body::I32<&PacketArenaAdd::challenges>>;
};

// Lists a reply id only, so there is no request number to pair it with.
class PacketArenaGroup : public Message<PacketArenaGroup, Ids<43006>> {
public:
    static constexpr std::string_view kName = "PacketArenaGroup";
    std::vector<S_ArenaGroup> groups;
    using Reply = body::Fields<body::List<body::Int32, &PacketArenaGroup::groups, arenawire::Group>>;
};

class PacketBossWorldRank : public Message<PacketBossWorldRank, Ids<23101, 43101>> {
public:
    static constexpr std::string_view kName = "PacketBossWorldRank";
    int32_t attackCount = 0;
    int32_t attackTotal = 0;
    int32_t rewardFlag = 0;  // not 0: the rank reward can be claimed
    int32_t rewardSeconds = 0;
    // Each reply therefore replaces the whole ranking instead of adding to it, and references to
    // old rows must not be held across a read.
    std::vector<S_BossRank> rows;  // emptied by every read
    using Reply = body::Fields<body::I32<&PacketBossWorldRank::attackCount>, body::I32<&PacketBossWorldRank::attackTotal>,
                               body::I32<&PacketBossWorldRank::rewardFlag>,
                               body::I32<&PacketBossWorldRank::rewardSeconds>,
                               body::List<body::Int32, &PacketBossWorldRank::rows, arenawire::BossRank>>;
};

class PacketBossLeague : public Message<PacketBossLeague, Ids<23102, 43102>> {
public:
    static constexpr std::string_view kName = "PacketBossLeague";
    // Repeat takes no count from the wire; the array size decides that four ints are read.
    // Resizing the array would change how much of the reply is consumed.
    std::array<int32_t, 4> kept{};
    using Reply = body::Fields<body::Repeat<&PacketBossLeague::kept, body::Elem<body::Int32>>>;
};

// Uses the same four-int layout as PacketBossLeague, but keeps its own copy, so neither reply
// overwrites the other.
class PacketAttactBoss : public Message<PacketAttactBoss, Ids<23103, 43103>> {
public:
    static constexpr std::string_view kName = "PacketAttactBoss";
    std::array<int32_t, 4> kept{};
    using Reply = body::Fields<body::Repeat<&PacketAttactBoss::kept, body::Elem<body::Int32>>>;
};

// Carries no data back; rewardFlag of PacketBossWorldRank keeps its value until that message is
// read again.
class PacketGetBossRankReward : public Message<PacketGetBossRankReward, Ids<23104, 43104>> {
public:
    static constexpr std::string_view kName = "PacketGetBossRankReward";
};

class PacketBuyBossAttackRes : public Message<PacketBuyBossAttackRes, Ids<23105, 43105>> {
public:
    static constexpr std::string_view kName = "PacketBuyBossAttackRes";
    int32_t value = 0;
    using Reply = body::Fields<body::I32<&PacketBuyBossAttackRes::value>>;
};

// The id list is empty, so no message number leads to this class.
class PacketArenaMatch : public Message<PacketArenaMatch, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketArenaMatch";
};

class PacketRechargeBossAttack : public Message<PacketRechargeBossAttack, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketRechargeBossAttack";
    int32_t value = 0;
    using Reply = body::Fields<body::I32<&PacketRechargeBossAttack::value>>;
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
