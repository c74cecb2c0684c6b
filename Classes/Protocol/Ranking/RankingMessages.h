/*
 * Asks for leaderboard pages, receives them and handles the reward for a past placing.
 * PacketRankingInfo names a board and a page; the rows arrive in separate messages, one class for
 * each row type. These three share the Board template: its Reply fills the header and a list in
 * wire order, then index() moves the list into a map by place. The order matters, since the map
 * holds the previous push until index() has run. Last week's result and the gift claim are plain
 * field messages without a board.
 */
#pragma once
// Ranking messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// RankingMessages.cpp of this folder.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Ranking/RankingData.h"

namespace rankingwire {
using body::I32;
using body::Str;
using Warrior = body::Fields<I32<&S_WarriorRanking::place>, I32<&S_WarriorRanking::playerId>,
                             Str<&S_WarriorRanking::playerName>, I32<&S_WarriorRanking::heroId>,
                             Str<&S_WarriorRanking::heroName>, I32<&S_WarriorRanking::figure1>,
                             I32<&S_WarriorRanking::figure2>>;
using Battle = body::Fields<I32<&S_BattleRanking::place>, I32<&S_BattleRanking::playerId>,
                            Str<&S_BattleRanking::playerName>, I32<&S_BattleRanking::campaignId>,
                            I32<&S_BattleRanking::stageId>>;
using Strength = body::Fields<I32<&S_StrengthRanking::place>, I32<&S_StrengthRanking::kept>,
                              I32<&S_StrengthRanking::heroId>, Str<&S_StrengthRanking::name>,
                              Str<&S_StrengthRanking::secondText>, I32<&S_StrengthRanking::figure1>,
                              I32<&S_StrengthRanking::figure2>>;
using Header = body::Fields<I32<&S_ChartsHeader::ownPlace>, I32<&S_ChartsHeader::total>, I32<&S_ChartsHeader::page>>;

// A board push: the header, then the rows into a map by place (a later row of the same place wins).
template <class Row, class Desc>
struct Board {
    S_ChartsHeader header;
    // Holds the rows in wire order between the read and index(), and is empty again afterwards.
    std::vector<Row> arrived;
    std::map<int32_t, Row> rows;
    using Reply = body::Fields<body::Rec<&Board::header, Header>, body::List<body::Int32, &Board::arrived, Desc>>;
    // Call it once after each read of Reply. Rows with places 21, 22 and 21 leave two map entries,
    // and place 21 holds the third row. Walking the map gives ascending places whatever the order
    // of arrival.
    void index() {
        // A push replaces the rows shown before; pages are not merged.
        rows.clear();
        for (Row& r : arrived) rows[r.place] = std::move(r);
        // The rows were moved from, so what is left in the list must not be used.
        arrived.clear();
    }
};
}  // namespace rankingwire

class PacketRankingInfo : public Message<PacketRankingInfo, Ids<21901>> {
public:
    static constexpr std::string_view kName = "PacketRankingInfo";
    // The pushed header does not repeat this number; the id of the arriving message tells which
    // board it is.
    int32_t board = 1;  // 1 heroes, 2 stages, 3 battle power
    int32_t page = 0;   // from 0
    // The three defaults together ask for the first page of the hero board, 20 rows long.
    int32_t pageSize = 20;
    using Request = body::Fields<body::I32<&PacketRankingInfo::board>, body::I32<&PacketRankingInfo::page>,
                                 body::I32<&PacketRankingInfo::pageSize>>;
};

class PacketResWarriorRanking : public Message<PacketResWarriorRanking, Ids<41901>> {
public:
    static constexpr std::string_view kName = "PacketResWarriorRanking";
    static constexpr bool kHandReader = true;
    rankingwire::Board<S_WarriorRanking, rankingwire::Warrior> board;
    // Reads into board through body::read, because Reply names members of Board and not of this
    // message class.
    int read(SocketInputStream* in) override {
        const int consumed = body::read<decltype(board)::Reply>(board, *in);
        board.index();
        return consumed;
    }
};

class PacketResBattleRanking : public Message<PacketResBattleRanking, Ids<41902>> {
public:
    static constexpr std::string_view kName = "PacketResBattleRanking";
    static constexpr bool kHandReader = true;
    rankingwire::Board<S_BattleRanking, rankingwire::Battle> board;
    // Same two steps as the hero board; only the row type and its wire description differ.
    int read(SocketInputStream* in) override {
        const int consumed = body::read<decltype(board)::Reply>(board, *in);
        board.index();
        return consumed;
    }
};

class PacketResLastWeekRanking : public Message<PacketResLastWeekRanking, Ids<41903>> {
public:
    static constexpr std::string_view kName = "PacketResLastWeekRanking";
    int32_t kept1 = 0;
    int32_t place = 0;  // below 1: not ranked
    // Starts at 0, so nothing counts as claimable before a push has arrived.
    int32_t state = 0;  // 0 nothing to claim, 1 claimable, 2 claimed
    int32_t kept2 = 0;
    int32_t amount = 0;
    using Reply = body::Fields<body::I32<&PacketResLastWeekRanking::kept1>, body::I32<&PacketResLastWeekRanking::place>,
                               body::I32<&PacketResLastWeekRanking::state>, body::I32<&PacketResLastWeekRanking::kept2>,
                               body::I32<&PacketResLastWeekRanking::amount>>;
};

class PacketGetRankingGift : public Message<PacketGetRankingGift, Ids<21902, 41904>> {
public:
    static constexpr std::string_view kName = "PacketGetRankingGift";
    // Stands in both Request and Reply, so the reply overwrites the requested number with the one
    // it names.
    int32_t board = 1;  // 1 to 4
    using Request = body::Fields<body::I32<&PacketGetRankingGift::board>>;
    int32_t kept = 0;
    int32_t amount = 0;
    using Reply = body::Fields<body::I32<&PacketGetRankingGift::board>, body::I32<&PacketGetRankingGift::kept>,
                               body::I32<&PacketGetRankingGift::amount>>;
};

class PacketStrengthRanking : public Message<PacketStrengthRanking, Ids<41905>> {
public:
    static constexpr std::string_view kName = "PacketStrengthRanking";
    static constexpr bool kHandReader = true;
    rankingwire::Board<S_StrengthRanking, rankingwire::Strength> board;
    // The count is taken before index(), which works on memory alone and leaves the stream where
    // it is.
    int read(SocketInputStream* in) override {
        const int consumed = body::read<decltype(board)::Reply>(board, *in);
        board.index();
        return consumed;
    }
};

using RankingMessages = TypeList<
    PacketRankingInfo,
    PacketResWarriorRanking,
    PacketResBattleRanking,
    PacketResLastWeekRanking,
    PacketGetRankingGift,
    PacketStrengthRanking>;
