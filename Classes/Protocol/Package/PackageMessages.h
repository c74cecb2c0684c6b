#pragma once
// Package, equipment and smelting messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// PackageMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Package/PlayerWarriorEquiData.h"

// One piece on the wire besides its place: item id, count (0 = gone), strengthen level and the gems
// in its sockets (at most six kept; the rest are read and dropped).
struct S_PackPiece {
    int32_t slot = 0;  // package slot, or body part
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t strengthenLevel = 0;
    std::vector<int32_t> gems;
};
// A plain package item: slot, item id, count.
struct S_PackItem {
    int32_t slot = 0;
    int32_t itemId = 0;
    int32_t count = 0;
};

// Item ids 200000 .. 299999 name equipment pieces; every other id a plain item.
inline bool isEquipmentId(int32_t itemId) { return static_cast<uint32_t>(itemId) - 200000u <= 99999u; }

namespace packbody {
inline constexpr size_t kMaxGems = 6;
using Gems = body::List<body::Int32, &S_PackPiece::gems, body::Elem<body::Int32>, kMaxGems>;
// slot or part, item id, count, strengthen level, gems
using Piece = body::Fields<body::I32<&S_PackPiece::slot>, body::I32<&S_PackPiece::itemId>,
                           body::I32<&S_PackPiece::count>, body::I32<&S_PackPiece::strengthenLevel>, Gems>;
}  // namespace packbody

// The whole package. The lists have room for 100 entries, grown (and emptied) to a larger announced
// capacity; entries beyond the room are read and dropped.
class PacketGetPack : public Message<PacketGetPack, Ids<20601, 40601>> {
public:
    static constexpr std::string_view kName = "PacketGetPack";
    static constexpr size_t kInitialRoom = 100;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int16_t capacity = 0;
    int32_t expansionPrice = 0;
    size_t room = kInitialRoom;
    std::vector<S_PackItem> items;
    std::vector<S_PackPiece> equipments;
};

// One package slot changed (count 0: emptied). The handler sets the slot to -1 once applied.
class PacketUpdatePack : public Message<PacketUpdatePack, Ids<40602>, kRegistryReceiveOnly, Ids<40602>> {
public:
    static constexpr std::string_view kName = "PacketUpdatePack";
    int32_t serial = 0;  // stored, not used
    S_PackPiece entry;
    using Entry = body::Fields<body::I32<&S_PackPiece::itemId>, body::I32<&S_PackPiece::slot>,
                               body::I32<&S_PackPiece::count>, body::I32<&S_PackPiece::strengthenLevel>,
                               packbody::Gems>;
    using Reply = body::Fields<body::I32<&PacketUpdatePack::serial>, body::Rec<&PacketUpdatePack::entry, Entry>>;
};

class PacketSaleItem : public Message<PacketSaleItem, Ids<20603>> {
public:
    static constexpr std::string_view kName = "PacketSaleItem";
    int32_t slot = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    using Request = body::Fields<body::I32<&PacketSaleItem::slot>, body::I32<&PacketSaleItem::itemId>,
                                 body::I32<&PacketSaleItem::count>>;
};

// Use one (20604) or several (20614, with the count) of a slot's item on a hero; the hero goes first.
class PacketUseItem : public Message<PacketUseItem, Ids<20604, 20614>> {
public:
    static constexpr std::string_view kName = "PacketUseItem";
    int32_t slot = 0;
    int32_t itemId = 0;
    int32_t heroId = 0;
    int32_t count = 0;
    using Request = body::Fields<body::I32<&PacketUseItem::heroId>, body::I32<&PacketUseItem::slot>,
                                 body::I32<&PacketUseItem::itemId>>;
    int write(SocketOutputStream* out) override;
};

// Take a worn piece off into the package: the hero, the part and the piece's item id.
class PacketTakeEquipment : public Message<PacketTakeEquipment, Ids<20605>> {
public:
    static constexpr std::string_view kName = "PacketTakeEquipment";
    int32_t heroId = 0;
    int32_t part = 0;
    int32_t itemId = 0;
    using Request = body::Fields<body::I32<&PacketTakeEquipment::heroId>, body::I32<&PacketTakeEquipment::part>,
                                 body::I32<&PacketTakeEquipment::itemId>>;
};

// One body part of a hero changed. Each push fills the entry of its part (0 .. 6; others are read
// and dropped); the handler empties what it applied, so parts pushed together all apply.
class PacketUpdateBody : public Message<PacketUpdateBody, Ids<40603>> {
public:
    static constexpr std::string_view kName = "PacketUpdateBody";
    static constexpr int kParts = 7;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t heroId = 0;
    std::array<S_PackPiece, kParts> parts{};  // slot = the part
};

// Every own hero's worn pieces: hero id -> six entries (slot = the part), zero behind the last.
class PacketWarEquipment : public Message<PacketWarEquipment, Ids<20606, 40604>> {
public:
    static constexpr std::string_view kName = "PacketWarEquipment";
    static constexpr int kPieces = 6;
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    std::map<int32_t, std::array<S_PackPiece, kPieces>> heroes;
};

class PacketAddPack : public Message<PacketAddPack, Ids<20608, 40605>> {
public:
    static constexpr std::string_view kName = "PacketAddPack";
    int32_t capacity = 0;
    int32_t expansionPrice = 0;
    using Reply = body::Fields<body::I32<&PacketAddPack::capacity>, body::I32<&PacketAddPack::expansionPrice>>;
};

class PacketPlayerWarriorEqui : public Message<PacketPlayerWarriorEqui, Ids<20609, 40606>> {
public:
    static constexpr std::string_view kName = "PacketPlayerWarriorEqui";
    int32_t playerId = 0;
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketPlayerWarriorEqui::playerId>,
                                 body::I32<&PacketPlayerWarriorEqui::heroId>>;
    int32_t keptValue1 = 0;
    std::string keptText;
    int32_t keptValue2 = 0;
    std::vector<S_PlayerWarriorPiece> pieces;
    using Piece = body::Fields<body::I32<&S_PlayerWarriorPiece::part>, body::I32<&S_PlayerWarriorPiece::itemId>,
                               body::I32<&S_PlayerWarriorPiece::count>, body::I32<&S_PlayerWarriorPiece::level>,
                               body::Room<body::Int32, &S_PlayerWarriorPiece::gems, &S_PlayerWarriorPiece::gemCount,
                                          body::Elem<body::Int32>>>;
    using Reply = body::Fields<body::I32<&PacketPlayerWarriorEqui::keptValue1>,
                               body::Str<&PacketPlayerWarriorEqui::keptText>,
                               body::I32<&PacketPlayerWarriorEqui::keptValue2>,
                               body::List<body::Int16, &PacketPlayerWarriorEqui::pieces, Piece>>;
};

// An item gained by using an item.
class PacketUseCard : public Message<PacketUseCard, Ids<40607>, kRegistryFresh, Ids<40607>> {
public:
    static constexpr std::string_view kName = "PacketUseCard";
    int32_t serial = 0;  // stored, not used
    int32_t itemId = 0;
    int32_t amount = 0;
    using Reply = body::Fields<body::I32<&PacketUseCard::serial>, body::I32<&PacketUseCard::itemId>,
                               body::I32<&PacketUseCard::amount>>;
};

class PacketQuickEquip : public Message<PacketQuickEquip, Ids<20610>> {
public:
    static constexpr std::string_view kName = "PacketQuickEquip";
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketQuickEquip::heroId>>;
};

class PacketPackReform : public Message<PacketPackReform, Ids<20611>> {
public:
    static constexpr std::string_view kName = "PacketPackReform";
};

class PacketSmeltList : public Message<PacketSmeltList, Ids<20612, 40608>> {
public:
    static constexpr std::string_view kName = "PacketSmeltList";
    static constexpr bool kHandReader = true;
    struct Entry {
        int32_t kind = 0;  // 1 a hero, anything else an item
        int32_t id = 0;
        bool operator==(const Entry&) const = default;
        using Desc = body::Fields<body::I32<&Entry::kind>, body::I32<&Entry::id>>;
    };
    std::vector<Entry> entries;
    std::vector<int32_t> heroes;
    std::vector<int32_t> items;
    using Reply = body::Fields<body::List<body::Int32, &PacketSmeltList::entries, Entry::Desc>>;
    // Splits the pairs into the hero and the item list, both emptied first.
    int read(SocketInputStream* in) override {
        const int n = readBody<Reply>(in);
        heroes.clear();
        items.clear();
        for (const Entry& e : entries) (e.kind == 1 ? heroes : items).push_back(e.id);
        return n;
    }
};

class PacketSmelt : public Message<PacketSmelt, Ids<20613, 40610>> {
public:
    static constexpr std::string_view kName = "PacketSmelt";
    int32_t recipeId = 0;
    int32_t first = 0;   // kept, not read by the client
    int32_t second = 0;  // kept, not read by the client
    using Request = body::Fields<body::I32<&PacketSmelt::recipeId>>;
    using Reply = body::Fields<body::I32<&PacketSmelt::first>, body::I32<&PacketSmelt::second>>;
};

using PackageMessages = TypeList<
    PacketGetPack,
    PacketUpdatePack,
    PacketSaleItem,
    PacketUseItem,
    PacketTakeEquipment,
    PacketUpdateBody,
    PacketWarEquipment,
    PacketAddPack,
    PacketPlayerWarriorEqui,
    PacketUseCard,
    PacketQuickEquip,
    PacketPackReform,
    PacketSmeltList,
    PacketSmelt>;
