#pragma once
// VIP, shop and mission messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// VipMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketVipCheck : public Message<PacketVipCheck, Ids<21401, 41401>> {
public:
    static constexpr std::string_view kName = "PacketVipCheck";
};

class PacketVipShop : public Message<PacketVipShop, Ids<21402, 21403, 21404, 21405, 41402, 41403, 41404, 41405>> {
public:
    static constexpr std::string_view kName = "PacketVipShop";
    static constexpr uint16_t kAddPowerId = 21405;
    static constexpr uint16_t kAddPowerReplyId = 41405;
    static constexpr bool kHandReader = true;
    int32_t powerArgument = 0;  // 0 asks for the price, 1 buys
    int32_t powerPrice = 0;     // gold
    int32_t kept = 0;
    int32_t powerAmount = 0;
    int32_t seatKept = 0;  // the one int of the seat replies, read and not used
    using Request = body::Fields<body::I32<&PacketVipShop::powerArgument>>;
    using Reply = body::Fields<body::I32<&PacketVipShop::powerPrice>, body::I32<&PacketVipShop::kept>,
                               body::I32<&PacketVipShop::powerAmount>>;
    using SeatReply = body::Fields<body::I32<&PacketVipShop::seatKept>>;
    // Only the stamina request has a body; the reply of each id has its own form.
    int write(SocketOutputStream* out) override;
    int read(SocketInputStream* in) override;
};

class PacketVipLvNeed : public Message<PacketVipLvNeed, Ids<41406>> {
public:
    static constexpr std::string_view kName = "PacketVipLvNeed";
};

class PacketRecharge : public Message<PacketRecharge, Ids<21407, 41407>> {
public:
    static constexpr std::string_view kName = "PacketRecharge";
};

class PacketMissionCheck : public Message<PacketMissionCheck, Ids<21501, 41503>> {
public:
    static constexpr std::string_view kName = "PacketMissionCheck";
};

class PacketMissionReward : public Message<PacketMissionReward, Ids<21502, 41504>, kRegistryFresh, Ids<41504>> {
public:
    static constexpr std::string_view kName = "PacketMissionReward";
};

class PacketDaylyMission : public Message<PacketDaylyMission, Ids<21503, 41505>> {
public:
    static constexpr std::string_view kName = "PacketDaylyMission";
};

class PacketDaylyFinished : public Message<PacketDaylyFinished, Ids<21504, 41506>> {
public:
    static constexpr std::string_view kName = "PacketDaylyFinished";
};

class PacketTaskAccept : public Message<PacketTaskAccept, Ids<41501>> {
public:
    static constexpr std::string_view kName = "PacketTaskAccept";
};

class PacketMissionTips : public Message<PacketMissionTips, Ids<41502>> {
public:
    static constexpr std::string_view kName = "PacketMissionTips";
};

class PacketShopList : public Message<PacketShopList, Ids<22501, 42501>> {
public:
    static constexpr std::string_view kName = "PacketShopList";
    int32_t shopTab = 0;  // 1 equipment, 2 heroes, 3 props, 4 black market, 5 army
    using Request = body::Fields<body::I32<&PacketShopList::shopTab>>;
};

class PacketShopBuy : public Message<PacketShopBuy, Ids<22502, 42502>> {
public:
    static constexpr std::string_view kName = "PacketShopBuy";
};

class PacketShopBlack : public Message<PacketShopBlack, Ids<22503, 42503>> {
public:
    static constexpr std::string_view kName = "PacketShopBlack";
};

using VipMessages = TypeList<
    PacketVipCheck,
    PacketVipShop,
    PacketVipLvNeed,
    PacketRecharge,
    PacketMissionCheck,
    PacketMissionReward,
    PacketDaylyMission,
    PacketDaylyFinished,
    PacketTaskAccept,
    PacketMissionTips,
    PacketShopList,
    PacketShopBuy,
    PacketShopBlack>;
