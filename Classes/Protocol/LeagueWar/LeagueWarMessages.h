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

class PacketLeagueWarInfo : public Message<PacketLeagueWarInfo, Ids<22601, 42601>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarInfo";
};

class PacketLWMines : public Message<PacketLWMines, Ids<22602, 42602>> {
public:
    static constexpr std::string_view kName = "PacketLWMines";
};

class PacketLeagueWarINReward : public Message<PacketLeagueWarINReward, Ids<22603, 42603>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarINReward";
};

class PacketLeagueWarGetINReward : public Message<PacketLeagueWarGetINReward, Ids<22604, 42604>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarGetINReward";
};

class PacketLWMove : public Message<PacketLWMove, Ids<22605, 42605>> {
public:
    static constexpr std::string_view kName = "PacketLWMove";
};

class PacketLWCheck : public Message<PacketLWCheck, Ids<22606, 42606>> {
public:
    static constexpr std::string_view kName = "PacketLWCheck";
};

class PacketLWArmy : public Message<PacketLWArmy, Ids<22607, 42607>> {
public:
    static constexpr std::string_view kName = "PacketLWArmy";
};

class PacketLeagueWarRank : public Message<PacketLeagueWarRank, Ids<22608, 42608>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarRank";
    int32_t page = 1;
    int32_t pageSize = 10;
    using Request = body::Fields<body::I32<&PacketLeagueWarRank::page>, body::I32<&PacketLeagueWarRank::pageSize>>;
};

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
    std::array<int32_t, 3> kept{};
    std::string keptText1;
    int32_t keptValue = 0;
    std::string keptText2;
    int32_t honourReward = 0;  // 0: none
    int32_t total = 0;
    std::vector<S_LeagueWinCountRanking> arrived;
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
        rows.clear();
        for (S_LeagueWinCountRanking& r : arrived) rows[r.place] = std::move(r);
        arrived.clear();
        return consumed;
    }
};

class PacketLeagueWarRankRewardGet : public Message<PacketLeagueWarRankRewardGet, Ids<22610, 42610>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarRankRewardGet";
};

class PacketLeagueWarGetSilver : public Message<PacketLeagueWarGetSilver, Ids<22611, 42611>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarGetSilver";
};

class PacketLWSummu : public Message<PacketLWSummu, Ids<22612, 42612>> {
public:
    static constexpr std::string_view kName = "PacketLWSummu";
};

class PacketLWOrder : public Message<PacketLWOrder, Ids<22613, 42613>> {
public:
    static constexpr std::string_view kName = "PacketLWOrder";
};

class PacketLeagueWarHelpInfo : public Message<PacketLeagueWarHelpInfo, Ids<22614, 42614>> {
public:
    static constexpr std::string_view kName = "PacketLeagueWarHelpInfo";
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
};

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
