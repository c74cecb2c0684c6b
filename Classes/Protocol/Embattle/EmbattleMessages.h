#pragma once
// Formation messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// EmbattleMessages.cpp of this folder. Seats travel as 1 .. 9 and are kept that way here; the
// formation record numbers them 0 .. 8.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "Protocol/Message.h"
#include "System/Embattle/Embattle.h"

// The player's formations. Each read empties the map; the handler moves the records into the player
// model, which owns them from then on.
class PacketEmbattleList : public Message<PacketEmbattleList, Ids<20301, 40301>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleList";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t count = 0;
    int32_t activeId = -1;  // -1: none active
    std::map<int32_t, std::unique_ptr<Embattle>> embattles;
};

class PacketEmbattleActive : public Message<PacketEmbattleActive, Ids<20302, 40302>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleActive";
    int32_t embattleId = 0;
    using Request = body::Fields<body::I32<&PacketEmbattleActive::embattleId>>;
    using Reply = Request;
};

// A hero from the list onto a seat.
class PacketEmbattleIn : public Message<PacketEmbattleIn, Ids<20303, 40303>, kRegistryFresh, Ids<40303>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleIn";
    int32_t embattleId = 0;
    int32_t seat = 0;  // 1 .. 9
    int32_t heroId = 0;
    int32_t power = 0;  // reply: the formation's power after the change
    using Request = body::Fields<body::I32<&PacketEmbattleIn::embattleId>, body::I32<&PacketEmbattleIn::seat>,
                                 body::I32<&PacketEmbattleIn::heroId>>;
    using Reply = body::Fields<body::I32<&PacketEmbattleIn::embattleId>, body::I32<&PacketEmbattleIn::seat>,
                               body::I32<&PacketEmbattleIn::heroId>, body::I32<&PacketEmbattleIn::power>>;
};

// A seated hero taken off.
class PacketEmbattleOut : public Message<PacketEmbattleOut, Ids<20304, 40304>, kRegistryFresh, Ids<40304>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleOut";
    int32_t embattleId = 0;
    int32_t seat = 0;  // 1 .. 9; the reply's seat becomes empty
    int32_t heroId = 0;
    int32_t power = 0;
    using Request = body::Fields<body::I32<&PacketEmbattleOut::embattleId>, body::I32<&PacketEmbattleOut::seat>,
                                 body::I32<&PacketEmbattleOut::heroId>>;
    using Reply = body::Fields<body::I32<&PacketEmbattleOut::embattleId>, body::I32<&PacketEmbattleOut::seat>,
                               body::I32<&PacketEmbattleOut::heroId>, body::I32<&PacketEmbattleOut::power>>;
};

// A seated hero moved onto another seat, swapping with the hero there.
class PacketEmbattleMove : public Message<PacketEmbattleMove, Ids<20305, 40305>, kRegistryFresh, Ids<40305>> {
public:
    static constexpr std::string_view kName = "PacketEmbattleMove";
    int32_t embattleId = 0;
    int32_t fromSeat = 0;  // request
    int32_t toSeat = 0;    // request
    int32_t heroId = 0;    // request: the moved hero
    int32_t seatA = 0;     // reply: two seats with the heroes now on them (0 = empty)
    int32_t heroA = 0;
    int32_t seatB = 0;
    int32_t heroB = 0;
    int32_t power = 0;
    using Request = body::Fields<body::I32<&PacketEmbattleMove::embattleId>, body::I32<&PacketEmbattleMove::fromSeat>,
                                 body::I32<&PacketEmbattleMove::toSeat>, body::I32<&PacketEmbattleMove::heroId>>;
    using Reply = body::Fields<body::I32<&PacketEmbattleMove::embattleId>, body::I32<&PacketEmbattleMove::seatA>,
                               body::I32<&PacketEmbattleMove::heroA>, body::I32<&PacketEmbattleMove::seatB>,
                               body::I32<&PacketEmbattleMove::heroB>, body::I32<&PacketEmbattleMove::power>>;
};

using EmbattleMessages = TypeList<
    PacketEmbattleList,
    PacketEmbattleActive,
    PacketEmbattleIn,
    PacketEmbattleOut,
    PacketEmbattleMove>;
