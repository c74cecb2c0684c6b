#pragma once
// Building and city-economy messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// BuildingMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketBuildingList : public Message<PacketBuildingList, Ids<20101, 40101>> {
public:
    static constexpr std::string_view kName = "PacketBuildingList";
};

class PacketBuildingCheck : public Message<PacketBuildingCheck, Ids<20102, 40102>> {
public:
    static constexpr std::string_view kName = "PacketBuildingCheck";
};

class PacketBCityLevy : public Message<PacketBCityLevy, Ids<20103, 40103>> {
public:
    static constexpr std::string_view kName = "PacketBCityLevy";
};

class PacketBuildGetLevy : public Message<PacketBuildGetLevy, Ids<20104, 40104>> {
public:
    static constexpr std::string_view kName = "PacketBuildGetLevy";
};

class PacketBLevyEvent : public Message<PacketBLevyEvent, Ids<20105, 40105>> {
public:
    static constexpr std::string_view kName = "PacketBLevyEvent";
};

class PacketBAvoidWar : public Message<PacketBAvoidWar, Ids<20106, 40106>> {
public:
    static constexpr std::string_view kName = "PacketBAvoidWar";
};

class PacketBuildOrUp : public Message<PacketBuildOrUp, Ids<20107, 40107>> {
public:
    static constexpr std::string_view kName = "PacketBuildOrUp";
};

class PacketBAlchemy : public Message<PacketBAlchemy, Ids<20108, 40108>> {
public:
    static constexpr std::string_view kName = "PacketBAlchemy";
};

class PacketBMarketCheck : public Message<PacketBMarketCheck, Ids<20109, 40109>> {
public:
    static constexpr std::string_view kName = "PacketBMarketCheck";
};

class PacketBMBusiness : public Message<PacketBMBusiness, Ids<20110, 40110>> {
public:
    static constexpr std::string_view kName = "PacketBMBusiness";
};

class PacketBTechnology : public Message<PacketBTechnology, Ids<20111, 40111>> {
public:
    static constexpr std::string_view kName = "PacketBTechnology";
};

class PacketBTechStudy : public Message<PacketBTechStudy, Ids<20112, 40112>> {
public:
    static constexpr std::string_view kName = "PacketBTechStudy";
};

class PacketCompensation : public Message<PacketCompensation, Ids<20113, 40113>> {
public:
    static constexpr std::string_view kName = "PacketCompensation";
};

class PacketBShowUp : public Message<PacketBShowUp, Ids<40114>> {
public:
    static constexpr std::string_view kName = "PacketBShowUp";
};

class PacketGetArray : public Message<PacketGetArray, Ids<20114, 40115>> {
public:
    static constexpr std::string_view kName = "PacketGetArray";
};

class PacketClearArray : public Message<PacketClearArray, Ids<20115, 40116>> {
public:
    static constexpr std::string_view kName = "PacketClearArray";
};

class PacketGetFreeOfWar : public Message<PacketGetFreeOfWar, Ids<20116>> {
public:
    static constexpr std::string_view kName = "PacketGetFreeOfWar";
};

class PacketResBreakID : public Message<PacketResBreakID, Ids<40117>, kRegistryFresh, Ids<40117>> {
public:
    static constexpr std::string_view kName = "PacketResBreakID";
};

class PacketLevyCount : public Message<PacketLevyCount, Ids<20117, 40118>> {
public:
    static constexpr std::string_view kName = "PacketLevyCount";
};

class PacketBuySilver : public Message<PacketBuySilver, Ids<20118, 40119>> {
public:
    static constexpr std::string_view kName = "PacketBuySilver";
};

class PacketHouseEarnList : public Message<PacketHouseEarnList, Ids<20119, 40120>> {
public:
    static constexpr std::string_view kName = "PacketHouseEarnList";
};

class PacketHouseEarn : public Message<PacketHouseEarn, Ids<20120, 40121>> {
public:
    static constexpr std::string_view kName = "PacketHouseEarn";
};

class PacketBTraining : public Message<PacketBTraining, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketBTraining";
};

using BuildingMessages = TypeList<
    PacketBuildingList,
    PacketBuildingCheck,
    PacketBCityLevy,
    PacketBuildGetLevy,
    PacketBLevyEvent,
    PacketBAvoidWar,
    PacketBuildOrUp,
    PacketBAlchemy,
    PacketBMarketCheck,
    PacketBMBusiness,
    PacketBTechnology,
    PacketBTechStudy,
    PacketCompensation,
    PacketBShowUp,
    PacketGetArray,
    PacketClearArray,
    PacketGetFreeOfWar,
    PacketResBreakID,
    PacketLevyCount,
    PacketBuySilver,
    PacketHouseEarnList,
    PacketHouseEarn,
    PacketBTraining>;
