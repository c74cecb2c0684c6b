/*
 * Describes the alliance-war messages: the state of the war, the mines with their battles and
 * armies, moves, orders and summons, and the rankings and rewards. Request and Reply aliases list
 * member pointers in wire order, and leaguewarwire holds most of the block layouts used by list
 * replies. Replies with lists are decoded into a vector and then reshaped by a read override,
 * which the kHandReader flag accompanies. Paged requests keep their page and size in the same
 * object as the reply, so a handler sees both. The type list at the end gathers the group.
 */
#pragma once
// Alliance-war messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// LeagueWarMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/LeagueWar/LeagueWarData.h"
#include "Protocol/Message.h"

namespace leaguewarwire {
using body::I32;
using body::Str;
using Mine = body::Fields<I32<&S_LeagueMine::id>, Str<&S_LeagueMine::name>, I32<&S_LeagueMine::ownerId>,
                          I32<&S_LeagueMine::ownerBadgeLevel>, Str<&S_LeagueMine::keptText>,
                          Str<&S_LeagueMine::ownerName>, I32<&S_LeagueMine::troops>, I32<&S_LeagueMine::silver>,
                          I32<&S_LeagueMine::silverMax>>;
using Battle = body::Fields<I32<&S_LeagueBattleField::keptValue>, Str<&S_LeagueBattleField::leftText1>,
                            I32<&S_LeagueBattleField::leftBadgeLevel>, Str<&S_LeagueBattleField::leftText2>,
                            Str<&S_LeagueBattleField::leftText3>, I32<&S_LeagueBattleField::reportKey>,
                            Str<&S_LeagueBattleField::rightText1>, I32<&S_LeagueBattleField::rightBadgeLevel>,
                            Str<&S_LeagueBattleField::rightText2>, Str<&S_LeagueBattleField::rightText3>,
                            I32<&S_LeagueBattleField::result>, I32<&S_LeagueBattleField::battleId>,
                            I32<&S_LeagueBattleField::seconds>>;
using Army = body::Fields<I32<&S_LeagueArmy::keptValue>, Str<&S_LeagueArmy::name>, I32<&S_LeagueArmy::figure>,
                          I32<&S_LeagueArmy::seconds>>;
using Ranking = body::Fields<I32<&S_LeagueRanking::place>, I32<&S_LeagueRanking::keptValue>,
                             I32<&S_LeagueRanking::figure>, I32<&S_LeagueRanking::keptValue2>,
                             Str<&S_LeagueRanking::name>, Str<&S_LeagueRanking::keptText>>;
using MineSilver = body::Fields<I32<&S_LeagueMineSilver::keptValue>, I32<&S_LeagueMineSilver::silver>>;
}  // namespace leaguewarwire

class PacketLeagueWarInfo : public Message<PacketLeagueWarInfo, Ids<22601, 42601>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarInfo";
    int32_t warState = 0;  // 1 while the war runs
    int32_t warSeconds = 0;
    // The winner's badge, name and badge text are on the wire whatever this says, since the Reply
    // list is fixed; test it before showing them.
    int32_t hasWinner = 0;
    int32_t winnerBadgeLevel = 0;
    std::string winnerName;
    std::string winnerBadgeText;
    int32_t rewardReady = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarInfo::warState>, body::I32<&PacketLeagueWarInfo::warSeconds>,
                               body::I32<&PacketLeagueWarInfo::hasWinner>,
                               body::I32<&PacketLeagueWarInfo::winnerBadgeLevel>,
                               body::Str<&PacketLeagueWarInfo::winnerName>,
                               body::Str<&PacketLeagueWarInfo::winnerBadgeText>,
                               body::I32<&PacketLeagueWarInfo::rewardReady>>;
};

class PacketLWMines : public Message<PacketLWMines, Ids<22602, 42602>> {
public:
    static constexpr std::string_view kName = "PacketLWMines";
    static constexpr bool kHandReader = true;
    // This and the next four ints precede the mine list on the wire. read leaves them as decoded
    // and reshapes only the list.
    int32_t warLeagueId = 0;
    int32_t orderRight = 0;
    int32_t orderedMine = 0;
    int32_t currentMine = 0;
    int32_t moveCooldown = 0;
    std::vector<S_LeagueMine> entries;      // the blocks as they arrived
    // A mine number sent twice keeps the later block, and a number absent from the reply is absent
    // here. Use find for a lookup, because operator[] would insert a blank mine with id 0.
    std::map<int32_t, S_LeagueMine> mines;  // by mine number; emptied by each read
    using Reply = body::Fields<body::I32<&PacketLWMines::warLeagueId>, body::I32<&PacketLWMines::orderRight>,
                               body::I32<&PacketLWMines::orderedMine>, body::I32<&PacketLWMines::currentMine>,
                               body::I32<&PacketLWMines::moveCooldown>,
                               body::List<body::Int32, &PacketLWMines::entries, leaguewarwire::Mine>>;
    int read(SocketInputStream* in) override;
};

// Three ints with no request fields. As they share a type, swapping two in the Reply list would
// compile and silently exchange the figures.
class PacketLeagueWarINReward : public Message<PacketLeagueWarINReward, Ids<22603, 42603>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarINReward";
    int32_t victories = 0;
    int32_t battles = 0;
    int32_t props = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarINReward::victories>,
                               body::I32<&PacketLeagueWarINReward::battles>, body::I32<&PacketLeagueWarINReward::props>>;
};

// The request has no fields, so the sender cannot name an item or an amount; what was handed out
// is known only from itemId and count in the reply.
class PacketLeagueWarGetINReward : public Message<PacketLeagueWarGetINReward, Ids<22604, 42604>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarGetINReward";
    int32_t propsLeft = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarGetINReward::propsLeft>,
                               body::I32<&PacketLeagueWarGetINReward::itemId>,
                               body::I32<&PacketLeagueWarGetINReward::count>>;
};

class PacketLWMove : public Message<PacketLWMove, Ids<22605, 42605>> {
public:
    static constexpr std::string_view kName = "PacketLWMove";
    int32_t targetMine = 0;
    using Request = body::Fields<body::I32<&PacketLWMove::targetMine>>;
    // Separate from targetMine, so the handler can tell the mine that was asked for from the one
    // the reply reports.
    int32_t mineAfter = 0;
    int32_t stamina = 0;
    // PacketLWMines carries a cooldown as well. The two are independent members, so code that
    // keeps one on screen must take over the value of the later reply itself.
    int32_t moveCooldown = 0;
    using Reply = body::Fields<body::I32<&PacketLWMove::mineAfter>, body::I32<&PacketLWMove::stamina>,
                               body::I32<&PacketLWMove::moveCooldown>>;
};

// One page of the battles on a mine. The map key is the arrival index within this reply and starts
// again at 0 on every page: with 20 per page, the first battle of page 2 is battles[0], not
// battles[20]. To identify a battle across pages use its battleId.
class PacketLWCheck : public Message<PacketLWCheck, Ids<22606, 42606>> {
public:
    static constexpr std::string_view kName = "PacketLWCheck";
    static constexpr bool kHandReader = true;
    int32_t mine = 0;
    int32_t page = 1;  // from 1
    int32_t pageSize = 20;
    using Request = body::Fields<body::I32<&PacketLWCheck::mine>, body::I32<&PacketLWCheck::page>,
                                 body::I32<&PacketLWCheck::pageSize>>;
    // Comes from the wire ahead of the list and is not derived from it; the number of battles held
    // here is battles.size().
    int32_t battleTotal = 0;
    // Copied into battles rather than moved, so both containers hold the full blocks after a read.
    std::vector<S_LeagueBattleField> entries;
    std::map<int32_t, S_LeagueBattleField> battles;  // 0 .. n - 1 in arrival order; emptied by each read
    using Reply = body::Fields<body::I32<&PacketLWCheck::battleTotal>,
                               body::List<body::Int32, &PacketLWCheck::entries, leaguewarwire::Battle>>;
    int read(SocketInputStream* in) override;
};

// Built like PacketLWCheck, but with two leading ints. armyCount comes first on the wire and
// armyTotal second; nothing in the types would reveal a swap.
class PacketLWArmy : public Message<PacketLWArmy, Ids<22607, 42607>> {
public:
    static constexpr std::string_view kName = "PacketLWArmy";
    static constexpr bool kHandReader = true;
    int32_t mine = 0;
    int32_t page = 1;  // from 1
    int32_t pageSize = 20;
    using Request = body::Fields<body::I32<&PacketLWArmy::mine>, body::I32<&PacketLWArmy::page>,
                                 body::I32<&PacketLWArmy::pageSize>>;
    int32_t armyCount = 0;  // shown beside the summon button
    // With 20 per page, a total of 45 makes three pages, the last holding 5 armies. armies.size()
    // covers just the current reply and cannot be used for this.
    int32_t armyTotal = 0;  // the list's length, for paging
    std::vector<S_LeagueArmy> entries;
    std::map<int32_t, S_LeagueArmy> armies;  // 0 .. n - 1 in arrival order; emptied by each read
    using Reply = body::Fields<body::I32<&PacketLWArmy::armyCount>, body::I32<&PacketLWArmy::armyTotal>,
                               body::List<body::Int32, &PacketLWArmy::entries, leaguewarwire::Army>>;
    int read(SocketInputStream* in) override;
};

// Rows are keyed by the place sent with them, not by arrival index as in PacketLWCheck, so a page
// that brings places 11 to 20 has keys 11 to 20 and none at 0.
class PacketLeagueWarRank : public Message<PacketLeagueWarRank, Ids<22608, 42608>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarRank";
    int32_t page = 1;
    int32_t pageSize = 10;
    using Request = body::Fields<body::I32<&PacketLeagueWarRank::page>, body::I32<&PacketLeagueWarRank::pageSize>>;
    static constexpr bool kHandReader = true;
    // Stands before the list's count on the wire, so the list cannot be read correctly without it.
    int32_t keptValue = 0;
    // Keeps every row that arrived: two rows with place 3 are both here, while ranking has only
    // the second.
    std::vector<S_LeagueRanking> entries;
    std::map<int32_t, S_LeagueRanking> ranking;  // by place, a later row replacing an earlier; emptied by each read
    using Reply = body::Fields<body::I32<&PacketLeagueWarRank::keptValue>,
                               body::List<body::Int32, &PacketLeagueWarRank::entries, leaguewarwire::Ranking>>;
    int read(SocketInputStream* in) override;
};

// Its read is defined here in the class. Unlike the other readers that build maps, it moves the
// rows out of the vector, so that rows is their only holder afterwards.
class PacketLeagueWarWinCountRank : public Message<PacketLeagueWarWinCountRank, Ids<22609, 42609>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarWinCountRank";
    int32_t page = 1;  // counted from 1
    int32_t pageSize = 3;
    using Request = body::Fields<body::I32<&PacketLeagueWarWinCountRank::page>,
                                 body::I32<&PacketLeagueWarWinCountRank::pageSize>>;
    // The reply: the own alliance's place, kept values, the honour reward to claim, the row total,
    // then the rows by place (a later row of the same place wins).
    static constexpr bool kHandReader = true;
    int32_t ownPlace = 0;
    // Three ints in a row with no count described before them. The length must match the wire, or
    // keptText1 and everything after it would be read from the wrong position.
    std::array<int32_t, 3> kept{};
    std::string keptText1;
    int32_t keptValue = 0;
    std::string keptText2;
    int32_t honourReward = 0;  // 0: none
    // Counts all rows of the ranking and not those of this page: with 3 per page, a total of 7
    // makes three pages, the last with one row.
    int32_t total = 0;
    // A landing place for the list only; read empties it again, so handlers must use rows.
    std::vector<S_LeagueWinCountRanking> arrived;
    // A std::map, so iterating gives the rows by ascending place whatever order they arrived in.
    std::map<int32_t, S_LeagueWinCountRanking> rows;
    using Row = body::Fields<body::I32<&S_LeagueWinCountRanking::place>, body::I32<&S_LeagueWinCountRanking::wins>,
                             body::I32<&S_LeagueWinCountRanking::figure>, body::I32<&S_LeagueWinCountRanking::key>,
                             body::Str<&S_LeagueWinCountRanking::name>, body::I32<&S_LeagueWinCountRanking::heroId>,
                             body::Str<&S_LeagueWinCountRanking::secondText>>;
    using Reply = body::Fields<body::I32<&PacketLeagueWarWinCountRank::ownPlace>,
                               body::Repeat<&PacketLeagueWarWinCountRank::kept, body::Elem<body::Int32>>,
                               body::Str<&PacketLeagueWarWinCountRank::keptText1>,
                               body::I32<&PacketLeagueWarWinCountRank::keptValue>,
                               body::Str<&PacketLeagueWarWinCountRank::keptText2>,
                               body::I32<&PacketLeagueWarWinCountRank::honourReward>,
                               body::I32<&PacketLeagueWarWinCountRank::total>,
                               body::List<body::Int32, &PacketLeagueWarWinCountRank::arrived, Row>>;
    int read(SocketInputStream* in) override {
        const int consumed = readBody<Reply>(in);
        // Without this, a page with fewer rows would leave places of the previous reply in the
        // map.
        rows.clear();
        // The loop takes a non-const reference so that the strings can be moved. The key is an
        // int, which moving does not change.
        for (S_LeagueWinCountRanking& r : arrived) rows[r.place] = std::move(r);
        // The strings in these elements have been moved from, so their contents can no longer be
        // relied on.
        arrived.clear();
        return consumed;
    }
};

// The reply names an item but no amount, unlike that of PacketLeagueWarGetINReward.
class PacketLeagueWarRankRewardGet : public Message<PacketLeagueWarRankRewardGet, Ids<22610, 42610>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarRankRewardGet";
    int32_t itemId = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarRankRewardGet::itemId>>;
};

// The request names no mine and no amount; the one int in the reply is all the handler learns.
class PacketLeagueWarGetSilver : public Message<PacketLeagueWarGetSilver, Ids<22611, 42611>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarGetSilver";
    int32_t silver = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarGetSilver::silver>>;
};

// The reply brings back only gold. Which mine was reinforced and with how many troops has to be
// taken from the sent values.
class PacketLWSummu : public Message<PacketLWSummu, Ids<22612, 42612>> {
public:
    static constexpr std::string_view kName = "PacketLWSummu";
    int32_t mine = 0;
    int32_t troops = 0;  // kept after sending for the reply's handler
    using Request = body::Fields<body::I32<&PacketLWSummu::mine>, body::I32<&PacketLWSummu::troops>>;
    int32_t gold = 0;
    using Reply = body::Fields<body::I32<&PacketLWSummu::gold>>;
};

class PacketLWOrder : public Message<PacketLWOrder, Ids<22613, 42613>> {
public:
    static constexpr std::string_view kName = "PacketLWOrder";
    int32_t mine = 0;  // 0 cancels the order
    using Request = body::Fields<body::I32<&PacketLWOrder::mine>>;
    // What the reply reports, held apart from the requested mine so that neither overwrites the
    // other.
    int32_t orderedMine = 0;
    using Reply = body::Fields<body::I32<&PacketLWOrder::orderedMine>>;
};

class PacketLeagueWarHelpInfo : public Message<PacketLeagueWarHelpInfo, Ids<22614, 42614>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarHelpInfo";
    static constexpr bool kHandReader = true;
    // The number of pairs in the reply, taken before pairs is emptied. Repeats count, so nine
    // pairs may still yield only three figures or fewer.
    int32_t count = 0;
    std::vector<S_LeagueMineSilver> pairs;  // read, then only the three figures are kept
    // The distinct silver values ascending: small, middle and big mine; 0 where there is none. With
    // more than three distinct values the three smallest are kept.
    int32_t smallSilver = 0;
    // A silver of 0 in a pair counts as a value: 0, 200, 500 give small 0, middle 200 and big 500.
    // A zero in smallSilver therefore does not prove that the list was empty.
    int32_t midSilver = 0;
    // The third smallest value, which need not be the largest: 100, 200, 300, 400 give 300 here.
    int32_t bigSilver = 0;
    using Reply = body::Fields<body::List<body::Int32, &PacketLeagueWarHelpInfo::pairs, leaguewarwire::MineSilver>>;
    int read(SocketInputStream* in) override;
};

class PacketLeagueWarWCRewardGet : public Message<PacketLeagueWarWCRewardGet, Ids<22615, 42615>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarWCRewardGet";
    int32_t kept = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueWarWCRewardGet::kept>>;
};

class PacketLeagueFailed : public Message<PacketLeagueFailed, Ids<22616, 42616>> {
public:
    static constexpr std::string_view kName = "PacketLeagueFailed";
    int32_t failedCount = 0;
    using Reply = body::Fields<body::I32<&PacketLeagueFailed::failedCount>>;
};

// The id list is empty and the mode is kRegistryNever, so there is no number by which a received
// message could be matched to this class.
class PacketLeagueWarGetReward : public Message<PacketLeagueWarGetReward, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarGetReward";
};

using LeagueWarMessages = TypeList<
    PacketLeagueWarInfo,
    PacketLWMines,
    PacketLeagueWarINReward,
    PacketLeagueWarGetINReward,
    PacketLWMove,
    PacketLWCheck,
    PacketLWArmy,
    PacketLeagueWarRank,
    PacketLeagueWarWinCountRank,
    PacketLeagueWarRankRewardGet,
    PacketLeagueWarGetSilver,
    PacketLWSummu,
    PacketLWOrder,
    PacketLeagueWarHelpInfo,
    PacketLeagueWarWCRewardGet,
    PacketLeagueFailed,
    PacketLeagueWarGetReward>;
