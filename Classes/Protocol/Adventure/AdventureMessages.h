#pragma once
// Exploration, rank and underground-city messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// AdventureMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketAdventureRecord : public Message<PacketAdventureRecord, Ids<21801, 41801>> {
public:
    static constexpr std::string_view kName = "PacketAdventureRecord";
};

class PacketAdventurePackage : public Message<PacketAdventurePackage, Ids<21802, 41802>> {
public:
    static constexpr std::string_view kName = "PacketAdventurePackage";
};

class PacketGetPackageItems : public Message<PacketGetPackageItems, Ids<21803, 41803>> {
public:
    static constexpr std::string_view kName = "PacketGetPackageItems";
};

class PacketAdventureBegin : public Message<PacketAdventureBegin, Ids<21804, 41804>> {
public:
    static constexpr std::string_view kName = "PacketAdventureBegin";
};

class PacketGetAdventureTime : public Message<PacketGetAdventureTime, Ids<21805, 41805>> {
public:
    static constexpr std::string_view kName = "PacketGetAdventureTime";
};

class PacketTipAdventure : public Message<PacketTipAdventure, Ids<21806, 41806>> {
public:
    static constexpr std::string_view kName = "PacketTipAdventure";
    // Set exactly when the reply's int is 1: a free exploration is ready.
    uint8_t tipFlag = 0;
    using Reply = body::Fields<body::I32<&PacketTipAdventure::tipFlag, body::IsOne>>;
};

class PacketGetReward : public Message<PacketGetReward, Ids<21101, 41101>> {
public:
    static constexpr std::string_view kName = "PacketGetReward";
    int32_t result = 0;  // kept; the handler does not read it
    using Reply = body::Fields<body::I32<&PacketGetReward::result>>;
};

class PacketRankState : public Message<PacketRankState, Ids<21102, 41102>> {
public:
    static constexpr std::string_view kName = "PacketRankState";
    int32_t claimable = 0;  // non-zero: the current rank's reward can be claimed
    int32_t seconds = 0;    // cool-down until the next claim
    using Reply = body::Fields<body::I32<&PacketRankState::claimable>, body::I32<&PacketRankState::seconds>>;
};

class PacketUgCityInfo : public Message<PacketUgCityInfo, Ids<23301, 43301>> {
public:
    static constexpr std::string_view kName = "PacketUgCityInfo";
};

class PacketUgCityAdd : public Message<PacketUgCityAdd, Ids<23302, 43302>> {
public:
    static constexpr std::string_view kName = "PacketUgCityAdd";
};

class PacketUgCityEnter : public Message<PacketUgCityEnter, Ids<23303, 43303>> {
public:
    static constexpr std::string_view kName = "PacketUgCityEnter";
    int32_t entrance = 0;  // the level band chosen
    using Request = body::Fields<body::I32<&PacketUgCityEnter::entrance>>;
};

class PacketUgCityExit : public Message<PacketUgCityExit, Ids<23304, 43304>> {
public:
    static constexpr std::string_view kName = "PacketUgCityExit";
};

class PacketUgCityStart : public Message<PacketUgCityStart, Ids<23305, 43305>> {
public:
    static constexpr std::string_view kName = "PacketUgCityStart";
};

class PacketUgCityEvent : public Message<PacketUgCityEvent, Ids<23306, 23307, 43306, 43307>> {
public:
    static constexpr std::string_view kName = "PacketUgCityEvent";
};

using AdventureMessages = TypeList<
    PacketAdventureRecord,
    PacketAdventurePackage,
    PacketGetPackageItems,
    PacketAdventureBegin,
    PacketGetAdventureTime,
    PacketTipAdventure,
    PacketGetReward,
    PacketRankState,
    PacketUgCityInfo,
    PacketUgCityAdd,
    PacketUgCityEnter,
    PacketUgCityExit,
    PacketUgCityStart,
    PacketUgCityEvent>;
