#pragma once
// Exploration, rank and underground-city messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// AdventureMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"

// One reward-bag entry: the bag position a take names (also the cell's tag), the item or hero id,
// the count, and the entry's time value.
struct S_AdventureItems {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t time = 0;
    using Desc = body::Fields<body::I32<&S_AdventureItems::entryId>, body::I32<&S_AdventureItems::itemId>,
                              body::I32<&S_AdventureItems::count>, body::I32<&S_AdventureItems::time>>;
};

// A board node with a second int: a cell {node tag, shown flag}, a walk step {node tag, facing}, an
// item {item id, count}.
struct S_UgCityPair {
    int32_t first = 0;
    int32_t second = 0;
    using Desc = body::Fields<body::I32<&S_UgCityPair::first>, body::I32<&S_UgCityPair::second>>;
};

class PacketAdventureRecord : public Message<PacketAdventureRecord, Ids<21801, 41801>> {
public:
    static constexpr std::string_view kName = "PacketAdventureRecord";
    std::vector<int32_t> ids;
    using Reply = body::Fields<body::List<body::Int32, &PacketAdventureRecord::ids, body::Elem<body::Int32>>>;
};

// A page of the reward bag. The reply's first value lands over the request's start and its entry
// count over the request's count.
class PacketAdventurePackage : public Message<PacketAdventurePackage, Ids<21802, 41802>> {
public:
    static constexpr std::string_view kName = "PacketAdventurePackage";
    static constexpr bool kHandReader = true;
    int32_t start = 0;
    int32_t count = 0;
    int32_t total = 0;
    std::vector<S_AdventureItems> entries;
    using Request = body::Fields<body::I32<&PacketAdventurePackage::start>, body::I32<&PacketAdventurePackage::count>>;
    using Reply = body::Fields<body::I32<&PacketAdventurePackage::start>, body::I32<&PacketAdventurePackage::total>,
                               body::List<body::Int32, &PacketAdventurePackage::entries, S_AdventureItems::Desc>>;
    int read(SocketInputStream* in) override;
};

// A take from the bag. The reply carries only the count taken; the ids sent wait in order, so each
// reply is matched with the request it answers even when a later take has already been written.
class PacketGetPackageItems : public Message<PacketGetPackageItems, Ids<21803, 41803>> {
public:
    static constexpr std::string_view kName = "PacketGetPackageItems";
    int32_t entryId = 0;  // 0: everything
    int32_t taken = 0;
    std::deque<int32_t> sentIds;
    using Request = body::Fields<body::I32<&PacketGetPackageItems::entryId>>;
    using Reply = body::Fields<body::I32<&PacketGetPackageItems::taken>>;
    // The id of the oldest take not yet answered (the last written one when none is waiting).
    int32_t answeredId();
    // Forgets all but the `count` newest takes waiting for their reply.
    void keepNewest(size_t count);
};

class PacketAdventureBegin : public Message<PacketAdventureBegin, Ids<21804, 41804>> {
public:
    static constexpr std::string_view kName = "PacketAdventureBegin";
    int32_t tier = 0;
    int32_t mode = 0;  // 0 the free try, 1 or 30 tries
    std::vector<int32_t> ids;
    int32_t seconds = 0;
    using Request = body::Fields<body::I32<&PacketAdventureBegin::tier>, body::I32<&PacketAdventureBegin::mode>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketAdventureBegin::ids, body::Elem<body::Int32>>,
                               body::I32<&PacketAdventureBegin::seconds>>;
};

class PacketGetAdventureTime : public Message<PacketGetAdventureTime, Ids<21805, 41805>> {
public:
    static constexpr std::string_view kName = "PacketGetAdventureTime";
    int32_t seconds = 0;
    using Reply = body::Fields<body::I32<&PacketGetAdventureTime::seconds>>;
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
    int32_t entriesLeft = 0;
    int32_t entryCost = 0;
    int32_t city = 0;
    using Reply = body::Fields<body::I32<&PacketUgCityInfo::entriesLeft>, body::I32<&PacketUgCityInfo::entryCost>,
                               body::I32<&PacketUgCityInfo::city>>;
};

class PacketUgCityAdd : public Message<PacketUgCityAdd, Ids<23302, 43302>> {
public:
    static constexpr std::string_view kName = "PacketUgCityAdd";
    int32_t entriesLeft = 0;
    int32_t entryCost = 0;
    using Reply = body::Fields<body::I32<&PacketUgCityAdd::entriesLeft>, body::I32<&PacketUgCityAdd::entryCost>>;
};

class PacketUgCityEnter : public Message<PacketUgCityEnter, Ids<23303, 43303>> {
public:
    static constexpr std::string_view kName = "PacketUgCityEnter";
    static constexpr size_t kCellRoom = 500;
    int32_t entrance = 0;  // the level band chosen
    int32_t city = 0;
    int32_t node = 0;
    int32_t facing = 0;
    int32_t event = 0;
    int32_t cellCount = 0;  // the cells kept (at most the room)
    std::array<S_UgCityPair, kCellRoom> cells{};
    using Request = body::Fields<body::I32<&PacketUgCityEnter::entrance>>;
    using Reply = body::Fields<body::I32<&PacketUgCityEnter::city>, body::I32<&PacketUgCityEnter::node>,
                               body::I32<&PacketUgCityEnter::facing>, body::I32<&PacketUgCityEnter::event>,
                               body::Room<body::Int32, &PacketUgCityEnter::cells, &PacketUgCityEnter::cellCount,
                                          S_UgCityPair::Desc>>;
};

class PacketUgCityExit : public Message<PacketUgCityExit, Ids<23304, 43304>> {
public:
    static constexpr std::string_view kName = "PacketUgCityExit";
};

// A throw: the walk, the landing event and its items, then a tail chosen by the event type (an
// extra walk for 4, a teleport for 5, the city for 2).
class PacketUgCityStart : public Message<PacketUgCityStart, Ids<23305, 43305>> {
public:
    static constexpr std::string_view kName = "PacketUgCityStart";
    static constexpr bool kHandReader = true;
    static constexpr size_t kStepRoom = 6, kItemRoom = 4;
    int32_t startTag = 0;
    int32_t stepCount = 0;
    std::array<S_UgCityPair, kStepRoom> steps{};
    int32_t eventType = 0;
    int32_t eventValue = 0;
    int32_t itemCount = 0;
    std::array<S_UgCityPair, kItemRoom> items{};
    int32_t extraCount = 0;
    std::array<S_UgCityPair, kStepRoom> extraSteps{};
    int32_t teleportNode = 0;
    int32_t teleportFacing = 0;
    int32_t cityValue = 0;
    int32_t holderId = 0;
    int32_t cityExtra = 0;
    std::string holderName;
    using Request = body::Fields<body::I32<&PacketUgCityStart::startTag>>;
    using Head = body::Fields<body::Room<body::Int32, &PacketUgCityStart::steps, &PacketUgCityStart::stepCount,
                                         S_UgCityPair::Desc>,
                              body::I32<&PacketUgCityStart::eventType>, body::I32<&PacketUgCityStart::eventValue>,
                              body::Room<body::Int32, &PacketUgCityStart::items, &PacketUgCityStart::itemCount,
                                         S_UgCityPair::Desc>>;
    using ExtraWalk = body::Fields<body::Room<body::Int32, &PacketUgCityStart::extraSteps,
                                              &PacketUgCityStart::extraCount, S_UgCityPair::Desc>>;
    using Teleport = body::Fields<body::I32<&PacketUgCityStart::teleportNode>,
                                  body::I32<&PacketUgCityStart::teleportFacing>>;
    using City = body::Fields<body::I32<&PacketUgCityStart::cityValue>, body::I32<&PacketUgCityStart::holderId>,
                              body::I32<&PacketUgCityStart::cityExtra>, body::Str<&PacketUgCityStart::holderName>>;
    using Reply = Head;  // the tail follows by type (read)
    int read(SocketInputStream* in) override;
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
