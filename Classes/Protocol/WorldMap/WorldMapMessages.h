#pragma once
// World-map, area, mine and PvP messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WorldMapMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketWorldMapList : public Message<PacketWorldMapList, Ids<20901, 40901>> {
public:
    static constexpr std::string_view kName = "PacketWorldMapList";
};

class PacketWorldMapInfo : public Message<PacketWorldMapInfo, Ids<20902, 40902>> {
public:
    static constexpr std::string_view kName = "PacketWorldMapInfo";
};

class PacketMapRemoval : public Message<PacketMapRemoval, Ids<20903, 40903>> {
public:
    static constexpr std::string_view kName = "PacketMapRemoval";
};

class PacketMapInvest : public Message<PacketMapInvest, Ids<20904, 40904>> {
public:
    static constexpr std::string_view kName = "PacketMapInvest";
    int32_t mapId = 0;
    int32_t amount = 0;
    using Request = body::Fields<body::I32<&PacketMapInvest::mapId>, body::I32<&PacketMapInvest::amount>>;
};

class PacketAreaList : public Message<PacketAreaList, Ids<20905, 40905>> {
public:
    static constexpr std::string_view kName = "PacketAreaList";
};

class PacketSpiritList : public Message<PacketSpiritList, Ids<20907, 40907>> {
public:
    static constexpr std::string_view kName = "PacketSpiritList";
};

class PacketCityInfo : public Message<PacketCityInfo, Ids<20906, 40906>> {
public:
    static constexpr std::string_view kName = "PacketCityInfo";
};

class PacketGiveUp : public Message<PacketGiveUp, Ids<20908, 40908>> {
public:
    static constexpr std::string_view kName = "PacketGiveUp";
};

class PacketHarvest : public Message<PacketHarvest, Ids<20909, 40909>, kRegistryFresh, Ids<40909>> {
public:
    static constexpr std::string_view kName = "PacketHarvest";
};

class PacketAgainst : public Message<PacketAgainst, Ids<20502, 40504>> {
public:
    static constexpr std::string_view kName = "PacketAgainst";
    int32_t targetId = 0;
    int32_t attackKind = 0;
    int32_t confirm = 0;
    using Request = body::Fields<body::I32<&PacketAgainst::targetId>, body::I32<&PacketAgainst::attackKind>,
                                 body::I32<&PacketAgainst::confirm>>;
};

class PacketMineWar : public Message<PacketMineWar, Ids<20503, 40505>> {
public:
    static constexpr std::string_view kName = "PacketMineWar";
};

class PacketSpiritWar : public Message<PacketSpiritWar, Ids<20504, 40506>> {
public:
    static constexpr std::string_view kName = "PacketSpiritWar";
};

class PacketWarinfo : public Message<PacketWarinfo, Ids<20505, 40507>, kRegistryFresh, Ids<40507>> {
public:
    static constexpr std::string_view kName = "PacketWarinfo";
    int32_t first = 0;
    int32_t second = 0;
    using Request = body::Fields<body::I32<&PacketWarinfo::first>, body::I32<&PacketWarinfo::second>>;
};

class PacketAggressionList : public Message<PacketAggressionList, Ids<20508, 40508>> {
public:
    static constexpr std::string_view kName = "PacketAggressionList";
    int32_t request = 0;  // screens send 0
    using Request = body::Fields<body::I32<&PacketAggressionList::request>>;
};

class PacketMineList : public Message<PacketMineList, Ids<20510, 40510>> {
public:
    static constexpr std::string_view kName = "PacketMineList";
};

class PacketMineInfo : public Message<PacketMineInfo, Ids<20511, 40511>> {
public:
    static constexpr std::string_view kName = "PacketMineInfo";
    int32_t kind = 0;  // 2 silver, 3 medicine
    int32_t area = 0;
    int32_t page = 0;
    using Request = body::Fields<body::I32<&PacketMineInfo::kind>, body::I32<&PacketMineInfo::area>,
                                 body::I32<&PacketMineInfo::page>>;
};

class PacketMineFighting : public Message<PacketMineFighting, Ids<20512, 40512>> {
public:
    static constexpr std::string_view kName = "PacketMineFighting";
    int32_t targetId = 0;  // slot, notice or target id
    int32_t source = 0;
    using Request = body::Fields<body::I32<&PacketMineFighting::targetId>, body::I32<&PacketMineFighting::source>>;
};

class PacketDoubleMine : public Message<PacketDoubleMine, Ids<20513, 40513>> {
public:
    static constexpr std::string_view kName = "PacketDoubleMine";
    int32_t slotId = 0;
    using Request = body::Fields<body::I32<&PacketDoubleMine::slotId>>;
};

class PacketGiveUpMine : public Message<PacketGiveUpMine, Ids<20514, 40514>> {
public:
    static constexpr std::string_view kName = "PacketGiveUpMine";
    int32_t slotId = 0;
    using Request = body::Fields<body::I32<&PacketGiveUpMine::slotId>>;
};

class PacketReceiveTip : public Message<PacketReceiveTip, Ids<20515, 40515>> {
public:
    static constexpr std::string_view kName = "PacketReceiveTip";
};

class PacketReceiveOutput : public Message<PacketReceiveOutput, Ids<20516, 40516>> {
public:
    static constexpr std::string_view kName = "PacketReceiveOutput";
    int32_t noticeId = 0;
    using Request = body::Fields<body::I32<&PacketReceiveOutput::noticeId>>;
};

using WorldMapMessages = TypeList<
    PacketWorldMapList,
    PacketWorldMapInfo,
    PacketMapRemoval,
    PacketMapInvest,
    PacketAreaList,
    PacketSpiritList,
    PacketCityInfo,
    PacketGiveUp,
    PacketHarvest,
    PacketAgainst,
    PacketMineWar,
    PacketSpiritWar,
    PacketWarinfo,
    PacketAggressionList,
    PacketMineList,
    PacketMineInfo,
    PacketMineFighting,
    PacketDoubleMine,
    PacketGiveUpMine,
    PacketReceiveTip,
    PacketReceiveOutput>;
