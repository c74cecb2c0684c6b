#pragma once
// Building and city-economy messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// BuildingMessages.cpp of this folder.
//
// One shared object serves a request and its reply, so a request field that the reply does not
// carry (the levy kind, the market action, the ransomed building's node tag) is still there when the
// reply handler runs. Most readers of the group keep every field when the body is empty.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Building/BuildingData.h"
#include "Protocol/Building/QueueState.h"
#include "Protocol/Message.h"

namespace buildingwire {

// The occupation's remaining seconds on the wire, its end as epoch seconds in the record: 0 stays 0.
int32_t occupationEnd(int32_t remaining);
int32_t occupationRemaining(int32_t end);
struct EndTime {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = occupationEnd(w);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return occupationRemaining(v);
    }
};

// The building block: nine wire fields, the node tag stays off the wire.
using BuildingBlock =
    body::Fields<body::I32<&S_BuildingInfo::buildId>, body::I32<&S_BuildingInfo::buildingType>,
                 body::I32<&S_BuildingInfo::level>, body::I32<&S_BuildingInfo::occupyState>,
                 body::I32<&S_BuildingInfo::occupyEndTime, EndTime>, body::I32<&S_BuildingInfo::ransomSilver>,
                 body::Str<&S_BuildingInfo::occupierName>, body::I32<&S_BuildingInfo::occupierLevel>,
                 body::I32<&S_BuildingInfo::unreadValue>>;

using LevyBlock = body::Fields<body::I32<&S_LevyFigures::ownerId>, body::I32<&S_LevyFigures::residents>,
                               body::I32<&S_LevyFigures::support>, body::I32<&S_LevyFigures::tax>,
                               body::I32<&S_LevyFigures::levyCount>, body::I32<&S_LevyFigures::levyMax>,
                               body::I32<&S_LevyFigures::levySeconds>, body::I32<&S_LevyFigures::forcedPrice>,
                               body::I32<&S_LevyFigures::eventId>, body::I32<&S_LevyFigures::secondTax>>;

using TechnologyBlock = body::Fields<body::I32<&S_Technology::technologyId>, body::I32<&S_Technology::level>,
                                     body::I32<&S_Technology::studySeconds>>;

using QueueBlock = body::Fields<body::I32<&S_QueueState::queueId>, body::I32<&S_QueueState::queueType>,
                                body::I32<&S_QueueState::busy>, body::I32<&S_QueueState::price>,
                                body::I32<&S_QueueState::seconds>>;

// One house's income: build id and silver on the wire; the fixed figure is set by the reader.
struct HouseEarnBlock {
    using Wire = body::Fields<body::I32<&S_HouseEarn::buildId>, body::I32<&S_HouseEarn::silver>>;
    static constexpr uint32_t kMin = Wire::kMin;
    static void write(const S_HouseEarn& c, SocketOutputStream& out) { Wire::write(c, out); }
    static void read(S_HouseEarn& c, SocketInputStream& in) {
        Wire::read(c, in);
        c.fixedFigure = S_HouseEarn::kFixedFigure;
    }
    static void fill(S_HouseEarn& c, body::Sampler& s) {
        Wire::fill(c, s);
        c.fixedFigure = S_HouseEarn::kFixedFigure;
    }
    static bool equal(const S_HouseEarn& a, const S_HouseEarn& b) { return a == b; }
};

}  // namespace buildingwire

// The player's buildings: request the player id; reply the owner id, a count and the building blocks.
// Each read that has a body empties the list first.
class PacketBuildingList : public Message<PacketBuildingList, Ids<20101, 40101>> {
public:
    static constexpr std::string_view kName = "PacketBuildingList";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t playerId = 0;
    int32_t ownerId = 0;
    int32_t count = 0;
    std::vector<S_BuildingInfo> buildings;
    using Request = body::Fields<body::I32<&PacketBuildingList::playerId>>;
    using Reply = body::Fields<body::I32<&PacketBuildingList::ownerId>,
                               body::List<body::Int32, &PacketBuildingList::buildings, buildingwire::BuildingBlock>>;
    int read(SocketInputStream* in) override;
};

// One building's figures: request owner id, build id, building type.
class PacketBuildingCheck : public Message<PacketBuildingCheck, Ids<20102, 40102>> {
public:
    static constexpr std::string_view kName = "PacketBuildingCheck";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int32_t buildId = 0;
    int32_t buildingType = 0;
    int32_t level = 0;
    int32_t upgradeCost = 0;  // silver
    int32_t upgradeTime = 0;  // seconds
    int32_t keptFirst = 0;
    int32_t keptSecond = 0;
    std::string keptText;
    int32_t keptThird = 0;
    using Request = body::Fields<body::I32<&PacketBuildingCheck::ownerId>, body::I32<&PacketBuildingCheck::buildId>,
                                 body::I32<&PacketBuildingCheck::buildingType>>;
    using Reply = body::Fields<body::I32<&PacketBuildingCheck::ownerId>, body::I32<&PacketBuildingCheck::buildId>,
                               body::I32<&PacketBuildingCheck::keptFirst>, body::I32<&PacketBuildingCheck::level>,
                               body::I32<&PacketBuildingCheck::upgradeCost>, body::I32<&PacketBuildingCheck::upgradeTime>,
                               body::I32<&PacketBuildingCheck::keptSecond>, body::Str<&PacketBuildingCheck::keptText>,
                               body::I32<&PacketBuildingCheck::keptThird>>;
};

// The main city's levy page: request the player id; reply the owner id and the nine levy figures.
class PacketBCityLevy : public Message<PacketBCityLevy, Ids<20103, 40103>> {
public:
    static constexpr std::string_view kName = "PacketBCityLevy";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t playerId = 0;
    S_LevyFigures figures;
    using Request = body::Fields<body::I32<&PacketBCityLevy::playerId>>;
    using Reply = body::Fields<body::Rec<&PacketBCityLevy::figures, buildingwire::LevyBlock>>;
};

// Collects a levy: request the city owner id and the levy kind (0 normal, 1 forced); reply as the levy
// page. The levy kind stays.
class PacketBuildGetLevy : public Message<PacketBuildGetLevy, Ids<20104, 40104>> {
public:
    static constexpr std::string_view kName = "PacketBuildGetLevy";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int16_t levyKind = 0;
    S_LevyFigures figures;
    using Request = body::Fields<body::I32<&PacketBuildGetLevy::ownerId>, body::I16<&PacketBuildGetLevy::levyKind>>;
    using Reply = body::Fields<body::Rec<&PacketBuildGetLevy::figures, buildingwire::LevyBlock>>;
};

// Answers a levy event: request the city owner id and the choice (1 A, 2 B); reply a kept int, the
// reward type and amount.
class PacketBLevyEvent : public Message<PacketBLevyEvent, Ids<20105, 40105>> {
public:
    static constexpr std::string_view kName = "PacketBLevyEvent";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int16_t choice = 0;
    int32_t kept = 0;
    int32_t rewardType = 0;
    int32_t rewardAmount = 0;
    using Request = body::Fields<body::I32<&PacketBLevyEvent::ownerId>, body::I16<&PacketBLevyEvent::choice>>;
    using Reply = body::Fields<body::I32<&PacketBLevyEvent::kept>, body::I32<&PacketBLevyEvent::rewardType>,
                               body::I32<&PacketBLevyEvent::rewardAmount>>;
};

// The war-avoidance shield: request an owner id and two options; reply a kept int, the remaining shield
// seconds and the shield state.
class PacketBAvoidWar : public Message<PacketBAvoidWar, Ids<20106, 40106>> {
public:
    static constexpr std::string_view kName = "PacketBAvoidWar";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int16_t firstOption = 0;
    int16_t secondOption = 0;
    int32_t kept = 0;
    int32_t remainingSeconds = 0;
    int32_t state = 0;
    using Request = body::Fields<body::I32<&PacketBAvoidWar::ownerId>, body::I16<&PacketBAvoidWar::firstOption>,
                                 body::I16<&PacketBAvoidWar::secondOption>>;
    using Reply = body::Fields<body::I32<&PacketBAvoidWar::kept>, body::I32<&PacketBAvoidWar::remainingSeconds>,
                               body::I32<&PacketBAvoidWar::state>>;
};

// Builds or upgrades: request owner id, build id, building type; reply owner id, build id, the new
// level and the next level's cost and time. The building type stays.
class PacketBuildOrUp : public Message<PacketBuildOrUp, Ids<20107, 40107>> {
public:
    static constexpr std::string_view kName = "PacketBuildOrUp";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int32_t buildId = 0;
    int32_t buildingType = 0;
    int32_t level = 0;
    int32_t upgradeCost = 0;
    int32_t upgradeTime = 0;
    using Request = body::Fields<body::I32<&PacketBuildOrUp::ownerId>, body::I32<&PacketBuildOrUp::buildId>,
                                 body::I32<&PacketBuildOrUp::buildingType>>;
    using Reply = body::Fields<body::I32<&PacketBuildOrUp::ownerId>, body::I32<&PacketBuildOrUp::buildId>,
                               body::I32<&PacketBuildOrUp::level>, body::I32<&PacketBuildOrUp::upgradeCost>,
                               body::I32<&PacketBuildOrUp::upgradeTime>>;
};

// The legacy alchemy building's free conversion: three ints out; two kept ints, the free uses left and
// the player's medicine back.
class PacketBAlchemy : public Message<PacketBAlchemy, Ids<20108, 40108>> {
public:
    static constexpr std::string_view kName = "PacketBAlchemy";
    static constexpr bool kKeepOnEmptyBody = true;
    std::array<int32_t, 3> arguments{};
    int32_t keptFirst = 0;
    int32_t keptSecond = 0;
    int32_t freeUses = 0;
    int32_t medicine = 0;
    using Request = body::Fields<body::Repeat<&PacketBAlchemy::arguments, body::Elem<body::Int32>>>;
    using Reply = body::Fields<body::I32<&PacketBAlchemy::keptFirst>, body::I32<&PacketBAlchemy::keptSecond>,
                               body::I32<&PacketBAlchemy::freeUses>, body::I32<&PacketBAlchemy::medicine>>;
};

// The market's prices: request the market owner id; reply owner id, reiki unit price, traded volume,
// seconds to the next price change.
class PacketBMarketCheck : public Message<PacketBMarketCheck, Ids<20109, 40109>> {
public:
    static constexpr std::string_view kName = "PacketBMarketCheck";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    float unitPrice = 0;
    int32_t tradedVolume = 0;
    int32_t secondsToNextPrice = 0;
    using Request = body::Fields<body::I32<&PacketBMarketCheck::ownerId>>;
    using Reply = body::Fields<body::I32<&PacketBMarketCheck::ownerId>, body::F32<&PacketBMarketCheck::unitPrice>,
                               body::I32<&PacketBMarketCheck::tradedVolume>,
                               body::I32<&PacketBMarketCheck::secondsToNextPrice>>;
};

// A market trade: request owner id, action (0 buy, 1 black-market buy, 2 sell), amount; reply owner id,
// traded volume (over the amount), the player's silver and reiki. The action stays.
class PacketBMBusiness : public Message<PacketBMBusiness, Ids<20110, 40110>> {
public:
    static constexpr std::string_view kName = "PacketBMBusiness";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t ownerId = 0;
    int16_t action = 0;
    int32_t amount = 0;  // the reply's traded volume after a reply
    int32_t silver = 0;
    int32_t reiki = 0;
    using Request = body::Fields<body::I32<&PacketBMBusiness::ownerId>, body::I16<&PacketBMBusiness::action>,
                                 body::I32<&PacketBMBusiness::amount>>;
    using Reply = body::Fields<body::I32<&PacketBMBusiness::ownerId>, body::I32<&PacketBMBusiness::amount>,
                               body::I32<&PacketBMBusiness::silver>, body::I32<&PacketBMBusiness::reiki>>;
};

// The laboratory's technologies: request empty; reply the study cool-down, a one-byte count and the
// technologies. Each read that has a body empties the list first.
class PacketBTechnology : public Message<PacketBTechnology, Ids<20111, 40111>> {
public:
    static constexpr std::string_view kName = "PacketBTechnology";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t coolSeconds = 0;
    int32_t count = 0;
    std::vector<S_Technology> technologies;
    using Reply = body::Fields<body::I32<&PacketBTechnology::coolSeconds>,
                               body::List<body::UInt8, &PacketBTechnology::technologies, buildingwire::TechnologyBlock>>;
    int read(SocketInputStream* in) override;
};

// Studies a technology: request its id; reply six ints.
class PacketBTechStudy : public Message<PacketBTechStudy, Ids<20112, 40112>> {
public:
    static constexpr std::string_view kName = "PacketBTechStudy";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t technologyId = 0;
    int32_t level = 0;
    int32_t kept = 0;
    int32_t coolSeconds = 0;
    int32_t studySeconds = 0;
    int32_t factor = 0;  // study-time factor k
    using Request = body::Fields<body::I32<&PacketBTechStudy::technologyId>>;
    using Reply = body::Fields<body::I32<&PacketBTechStudy::technologyId>, body::I32<&PacketBTechStudy::level>,
                               body::I32<&PacketBTechStudy::kept>, body::I32<&PacketBTechStudy::coolSeconds>,
                               body::I32<&PacketBTechStudy::studySeconds>, body::I32<&PacketBTechStudy::factor>>;
};

// Pays an occupied building's ransom: request build id and building type. The node tag is kept here
// for the reply's handler and never sent. Reply empty.
class PacketCompensation : public Message<PacketCompensation, Ids<20113, 40113>> {
public:
    static constexpr std::string_view kName = "PacketCompensation";
    int32_t buildId = 0;
    int32_t buildingType = 0;
    int32_t nodeTag = 0;
    using Request = body::Fields<body::I32<&PacketCompensation::buildId>, body::I32<&PacketCompensation::buildingType>>;
};

// A new building shows up: build id and level, added to (or overwriting in) the map until the handler
// empties it.
class PacketBShowUp : public Message<PacketBShowUp, Ids<40114>> {
public:
    static constexpr std::string_view kName = "PacketBShowUp";
    static constexpr bool kKeepOnEmptyBody = true;
    std::map<int32_t, int32_t> levels;  // build id -> level
    // One pair per body.
    struct Pair {
        static constexpr uint32_t kMin = 2 * body::Int32::kMin;
        static void write(const PacketBShowUp& c, SocketOutputStream& out);
        static void read(PacketBShowUp& c, SocketInputStream& in);
        static void fill(PacketBShowUp& c, body::Sampler& s);
        static bool equal(const PacketBShowUp& a, const PacketBShowUp& b) { return a.levels == b.levels; }
    };
    using Reply = body::Fields<Pair>;
};

// The cool-down queues: request empty; reply the building-queue figure, the training-queue figure, a
// count and the queues (replaced on each reply).
class PacketGetArray : public Message<PacketGetArray, Ids<20114, 40115>> {
public:
    static constexpr std::string_view kName = "PacketGetArray";
    int32_t buildingQueueFigure = 0;
    int32_t trainingQueueFigure = 0;
    int32_t count = 0;
    std::vector<S_QueueState> queues;
    using Reply = body::Fields<body::I32<&PacketGetArray::buildingQueueFigure>,
                               body::I32<&PacketGetArray::trainingQueueFigure>,
                               body::List<body::Int32, &PacketGetArray::queues, buildingwire::QueueBlock>>;
    int read(SocketInputStream* in) override;
};

// Clears one queue's cool-down for gold: request queue id and type; reply empty.
class PacketClearArray : public Message<PacketClearArray, Ids<20115, 40116>> {
public:
    static constexpr std::string_view kName = "PacketClearArray";
    int32_t queueId = 0;
    int32_t queueType = 0;
    using Request = body::Fields<body::I32<&PacketClearArray::queueId>, body::I32<&PacketClearArray::queueType>>;
};

class PacketGetFreeOfWar : public Message<PacketGetFreeOfWar, Ids<20116>> {
public:
    static constexpr std::string_view kName = "PacketGetFreeOfWar";
};

// An invader occupied a building: its build id.
class PacketResBreakID : public Message<PacketResBreakID, Ids<40117>, kRegistryFresh, Ids<40117>> {
public:
    static constexpr std::string_view kName = "PacketResBreakID";
    int32_t buildId = 0;
    using Reply = body::Fields<body::I32<&PacketResBreakID::buildId>>;
};

// Silver bought per gold: request empty; reply the rate.
class PacketLevyCount : public Message<PacketLevyCount, Ids<20117, 40118>> {
public:
    static constexpr std::string_view kName = "PacketLevyCount";
    int32_t silverPerGold = 0;
    using Reply = body::Fields<body::I32<&PacketLevyCount::silverPerGold>>;
};

// Buys silver: request the gold amount; reply the player's silver and a kept int.
class PacketBuySilver : public Message<PacketBuySilver, Ids<20118, 40119>> {
public:
    static constexpr std::string_view kName = "PacketBuySilver";
    int32_t gold = 0;
    int32_t silver = 0;
    int32_t kept = 0;
    using Request = body::Fields<body::I32<&PacketBuySilver::gold>>;
    using Reply = body::Fields<body::I32<&PacketBuySilver::silver>, body::I32<&PacketBuySilver::kept>>;
};

// The income waiting in the houses: request empty; reply a count and (build id, silver) pairs. The
// array has room for ten from the start and grows for a longer list; entries past the count keep
// what they held.
class PacketHouseEarnList : public Message<PacketHouseEarnList, Ids<20119, 40120>> {
public:
    static constexpr std::string_view kName = "PacketHouseEarnList";
    static constexpr size_t kRoom = 10;
    int32_t count = 0;
    std::vector<S_HouseEarn> entries;
    struct Entries {
        static constexpr uint32_t kMin = body::Int32::kMin;
        static void write(const PacketHouseEarnList& c, SocketOutputStream& out);
        static void read(PacketHouseEarnList& c, SocketInputStream& in);
        static void fill(PacketHouseEarnList& c, body::Sampler& s);
        static bool equal(const PacketHouseEarnList& a, const PacketHouseEarnList& b);
    };
    using Reply = body::Fields<Entries>;
    bool init() override;
};

// Collects one house's income. One slot per house (slot = build id - 2, houses 2 to 11): the request
// sends the slot's build id, the reply's silver lands in the same slot, and the handler walks all
// slots, so several collections in flight are each shown once.
class PacketHouseEarn : public Message<PacketHouseEarn, Ids<20120, 40121>> {
public:
    static constexpr std::string_view kName = "PacketHouseEarn";
    static constexpr int32_t kFirstHouse = 2;
    static constexpr int32_t kSlots = 10;
    static constexpr bool isHouse(int32_t buildId) { return buildId >= kFirstHouse && buildId < kFirstHouse + kSlots; }
    int32_t slot = 0;
    std::array<int32_t, kSlots> requestedIds{};
    std::array<int32_t, kSlots> collected{};
    struct Asked {
        static constexpr uint32_t kMin = body::Int32::kMin;
        static void write(const PacketHouseEarn& c, SocketOutputStream& out);
        static void read(PacketHouseEarn& c, SocketInputStream& in);
        static void fill(PacketHouseEarn& c, body::Sampler& s);
        static bool equal(const PacketHouseEarn& a, const PacketHouseEarn& b);
    };
    struct Collected {
        static constexpr uint32_t kMin = body::Int32::kMin;
        static void write(const PacketHouseEarn& c, SocketOutputStream& out);
        static void read(PacketHouseEarn& c, SocketInputStream& in);
        static void fill(PacketHouseEarn& c, body::Sampler& s);
        static bool equal(const PacketHouseEarn& a, const PacketHouseEarn& b);
    };
    using Request = body::Fields<Asked>;
    using Reply = body::Fields<Collected>;
};

class PacketBTraining : public Message<PacketBTraining, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketBTraining";
    static constexpr bool kKeepOnEmptyBody = true;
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
