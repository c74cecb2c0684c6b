#pragma once
// Magic-stone and gem messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// MagicStoneMessages.cpp of this folder.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"

// One magic stone in one cell (output cell 0-15, bag cell, hero seat 0-5).
struct S_MagicStoneInfo {
    int32_t stoneId = 0;   // ConfigMagicAttr key; 0 = empty cell
    int32_t exp = 0;       // fusion experience; the level follows from it
    int32_t cell = 0;
    int32_t summoner = 0;  // summon results only: the summoner lit after this stone
    bool operator==(const S_MagicStoneInfo&) const = default;
    // The output, bag and seat lists: stone id, exp (the position is the cell).
    using StoneExp = body::Fields<body::I32<&S_MagicStoneInfo::stoneId>, body::I32<&S_MagicStoneInfo::exp>>;
    // A summon result: stone id, cell, summoner.
    using Summoned = body::Fields<body::I32<&S_MagicStoneInfo::stoneId>, body::I32<&S_MagicStoneInfo::cell>,
                                  body::I32<&S_MagicStoneInfo::summoner>>;
    // A fusion change: cell, stone id, exp.
    using Fused = body::Fields<body::I32<&S_MagicStoneInfo::cell>, body::I32<&S_MagicStoneInfo::stoneId>,
                               body::I32<&S_MagicStoneInfo::exp>>;
};

// One summoner of the workshop.
struct S_SummonerInfo {
    int32_t id = 0;      // 1-5
    int32_t active = 0;  // not 0: can summon now
    int32_t cost = 0;
    bool operator==(const S_SummonerInfo&) const = default;
    using Desc = body::Fields<body::I32<&S_SummonerInfo::id>, body::I32<&S_SummonerInfo::active>,
                              body::I32<&S_SummonerInfo::cost>>;
};

// One side of a stone move: the container (1 the bag, a hero id that hero's seats), the cell and
// what the cell holds now.
struct S_StoneSlot {
    int32_t place = 0;
    int32_t cell = 0;
    int32_t stoneId = 0;
    int32_t exp = 0;
    bool operator==(const S_StoneSlot&) const = default;
    // Wire order: place, stone id, cell, exp.
    using Desc = body::Fields<body::I32<&S_StoneSlot::place>, body::I32<&S_StoneSlot::stoneId>,
                              body::I32<&S_StoneSlot::cell>, body::I32<&S_StoneSlot::exp>>;
};

// Stone lists keyed by cell: the k-th stone of a list is cell k.
std::map<int32_t, S_MagicStoneInfo> stonesByPosition(const std::vector<S_MagicStoneInfo>& list);

class PacketMagicOutput : public Message<PacketMagicOutput, Ids<22101, 42101>> {
public:
    static constexpr std::string_view kName = "PacketMagicOutput";
    static constexpr bool kHandReader = true;
    std::vector<S_SummonerInfo> summonerList;
    std::vector<S_MagicStoneInfo> stoneList;
    std::map<int32_t, S_SummonerInfo> summoners;   // by id (a later one replaces an earlier)
    std::map<int32_t, S_MagicStoneInfo> outputs;   // by cell = position
    using Reply = body::Fields<body::List<body::Int32, &PacketMagicOutput::summonerList, S_SummonerInfo::Desc>,
                               body::List<body::Int32, &PacketMagicOutput::stoneList, S_MagicStoneInfo::StoneExp>>;
    int read(SocketInputStream* in) override;
};

class PacketMagicCall : public Message<PacketMagicCall, Ids<22102, 42102>> {
public:
    static constexpr std::string_view kName = "PacketMagicCall";
    static constexpr bool kHandReader = true;
    int32_t summoner = 0;  // 1-5, -1 one-click, -2 special
    int32_t result = 0;
    std::vector<S_MagicStoneInfo> stoneList;
    std::map<int32_t, S_MagicStoneInfo> results;  // by position in the reply
    using Request = body::Fields<body::I32<&PacketMagicCall::summoner>>;
    using Reply = body::Fields<body::I32<&PacketMagicCall::result>,
                               body::List<body::Int32, &PacketMagicCall::stoneList, S_MagicStoneInfo::Summoned>>;
    int read(SocketInputStream* in) override;
};

class PacketMagicPickup : public Message<PacketMagicPickup, Ids<22103, 42103>> {
public:
    static constexpr std::string_view kName = "PacketMagicPickup";
    int32_t cell = 0;  // -1 all
    int32_t result = 0;
    std::vector<int32_t> cells;
    using Request = body::Fields<body::I32<&PacketMagicPickup::cell>>;
    using Reply = body::Fields<body::I32<&PacketMagicPickup::result>,
                               body::List<body::Int32, &PacketMagicPickup::cells, body::Elem<body::Int32>>>;
};

class PacketMagicSell : public Message<PacketMagicSell, Ids<22104, 42104>> {
public:
    static constexpr std::string_view kName = "PacketMagicSell";
    static constexpr bool kHandReader = true;
    struct Sold {
        int32_t cell = 0;
        int32_t silver = 0;
        bool operator==(const Sold&) const = default;
        using Desc = body::Fields<body::I32<&Sold::cell>, body::I32<&Sold::silver>>;
    };
    int32_t cell = 0;        // -1 all
    int32_t sellSource = 0;  // 0 output, 1 bag
    int32_t source = 0;      // the reply's
    std::vector<Sold> soldList;
    std::map<int32_t, int32_t> sold;  // cell -> silver (a later pair replaces an earlier)
    using Request = body::Fields<body::I32<&PacketMagicSell::cell>, body::I32<&PacketMagicSell::sellSource>>;
    using Reply = body::Fields<body::I32<&PacketMagicSell::source>,
                               body::List<body::Int32, &PacketMagicSell::soldList, Sold::Desc>>;
    int read(SocketInputStream* in) override;
};

class PacketMagicPackage : public Message<PacketMagicPackage, Ids<22105, 42105>> {
public:
    static constexpr std::string_view kName = "PacketMagicPackage";
    static constexpr bool kHandReader = true;
    int32_t place = 0;     // 1 the bag, a hero id
    int32_t capacity = 0;  // bag cells or the hero's open seats
    std::vector<S_MagicStoneInfo> stoneList;
    std::map<int32_t, S_MagicStoneInfo> stones;  // by cell = position, refilled by every reply
    using Request = body::Fields<body::I32<&PacketMagicPackage::place>>;
    using Reply = body::Fields<body::I32<&PacketMagicPackage::capacity>,
                               body::List<body::Int32, &PacketMagicPackage::stoneList, S_MagicStoneInfo::StoneExp>>;
    int read(SocketInputStream* in) override;
};

class PacketMagicEquip : public Message<PacketMagicEquip, Ids<22106, 42106>, kRegistryFresh, Ids<42106>> {
public:
    static constexpr std::string_view kName = "PacketMagicEquip";
    int32_t fromPlace = 0;
    int32_t fromCell = 0;
    int32_t toPlace = 0;
    int32_t toCell = 0;  // -1 the first free cell or seat
    S_StoneSlot first;
    S_StoneSlot second;
    float power = 0;
    using Request = body::Fields<body::I32<&PacketMagicEquip::fromPlace>, body::I32<&PacketMagicEquip::fromCell>,
                                 body::I32<&PacketMagicEquip::toPlace>, body::I32<&PacketMagicEquip::toCell>>;
    using Reply = body::Fields<body::Rec<&PacketMagicEquip::first, S_StoneSlot::Desc>,
                               body::Rec<&PacketMagicEquip::second, S_StoneSlot::Desc>,
                               body::F32<&PacketMagicEquip::power>>;
};

// The material cells of a fusion request: as many as the count says (none for a count of 0 or
// below), at most the six of the table.
template <auto CountM, auto CellsM>
struct FusionCells {
    using Owner = typename body::MemberTraits<decltype(CountM)>::Owner;
    static constexpr uint32_t kMin = 0;
    static size_t count(const Owner& c) {
        const int32_t n = c.*CountM;
        return n <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), (c.*CellsM).size());
    }
    static void write(const Owner& c, SocketOutputStream& out) {
        for (size_t i = 0; i < count(c); ++i) out.writeInt((c.*CellsM)[i]);
    }
    static void read(Owner& c, SocketInputStream& in) {
        for (size_t i = 0; i < count(c); ++i) (c.*CellsM)[i] = in.readInt();
    }
    static void fill(Owner& c, body::Sampler& s) {
        for (auto& v : c.*CellsM) v = static_cast<int32_t>(s.below(40));
    }
    static bool equal(const Owner& a, const Owner& b) {
        if (count(a) != count(b)) return false;
        for (size_t i = 0; i < count(a); ++i)
            if ((a.*CellsM)[i] != (b.*CellsM)[i]) return false;
        return true;
    }
};

class PacketMagicFusion : public Message<PacketMagicFusion, Ids<22107, 42107>> {
public:
    static constexpr std::string_view kName = "PacketMagicFusion";
    static constexpr int kMaxMaterials = 6;
    int32_t count = 0;  // -1 fuse all; else the material cells that follow (at most 6)
    int32_t mainCell = 0;
    std::array<int32_t, kMaxMaterials> cells{-1, -1, -1, -1, -1, -1};
    std::vector<S_MagicStoneInfo> changed;  // the reply's cells in reply order
    using Request = body::Fields<body::I32<&PacketMagicFusion::count>, body::I32<&PacketMagicFusion::mainCell>,
                                 FusionCells<&PacketMagicFusion::count, &PacketMagicFusion::cells>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketMagicFusion::changed, S_MagicStoneInfo::Fused>>;
};

// One gem-bag entry.
struct S_GemEntry {
    int32_t gemId = 0;
    int32_t count = 0;
    bool operator==(const S_GemEntry&) const = default;
    using Desc = body::Fields<body::I32<&S_GemEntry::gemId>, body::I32<&S_GemEntry::count>>;
};

class PacketGetGemPack : public Message<PacketGetGemPack, Ids<22901, 42901>> {
public:
    static constexpr std::string_view kName = "PacketGetGemPack";
    static constexpr size_t kRoom = 100;
    int32_t count = 0;  // entries kept (at most the room)
    std::array<S_GemEntry, kRoom> entries{};
    using Reply = body::Fields<body::Room<body::Int32, &PacketGetGemPack::entries, &PacketGetGemPack::count, S_GemEntry::Desc>>;
};

class PacketProcessGem : public Message<PacketProcessGem, Ids<22902, 42902>> {
public:
    static constexpr std::string_view kName = "PacketProcessGem";
    int32_t gemId = 0;
    int32_t mode = 0;  // 0 once, 1 as many as possible
    int32_t made = 0;
    int32_t silver = 0;
    using Request = body::Fields<body::I32<&PacketProcessGem::gemId>, body::I32<&PacketProcessGem::mode>>;
    using Reply = body::Fields<body::I32<&PacketProcessGem::made>, body::I32<&PacketProcessGem::silver>>;
};

class PacketSettingGem : public Message<PacketSettingGem, Ids<22903, 42903>> {
public:
    static constexpr std::string_view kName = "PacketSettingGem";
    int32_t gemId = 0;
    int32_t heroId = 0;
    int32_t part = 0;
    int32_t powerChange = 0;
    using Request = body::Fields<body::I32<&PacketSettingGem::gemId>, body::I32<&PacketSettingGem::heroId>,
                                 body::I32<&PacketSettingGem::part>>;
    using Reply = body::Fields<body::I32<&PacketSettingGem::powerChange>>;
};

class PacketRemoveGem : public Message<PacketRemoveGem, Ids<22904, 42904>> {
public:
    static constexpr std::string_view kName = "PacketRemoveGem";
    int32_t heroId = 0;
    int32_t part = 0;
    int32_t powerChange = 0;
    using Request = body::Fields<body::I32<&PacketRemoveGem::heroId>, body::I32<&PacketRemoveGem::part>>;
    using Reply = body::Fields<body::I32<&PacketRemoveGem::powerChange>>;
};

using MagicStoneMessages = TypeList<
    PacketMagicOutput,
    PacketMagicCall,
    PacketMagicPickup,
    PacketMagicSell,
    PacketMagicPackage,
    PacketMagicEquip,
    PacketMagicFusion,
    PacketGetGemPack,
    PacketProcessGem,
    PacketSettingGem,
    PacketRemoveGem>;
