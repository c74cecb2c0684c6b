#pragma once
// Package, equipment and smelting messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// PackageMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketGetPack : public Message<PacketGetPack, Ids<20601, 40601>> {
public:
    static constexpr std::string_view kName = "PacketGetPack";
};

class PacketUpdatePack : public Message<PacketUpdatePack, Ids<40602>, kRegistryReceiveOnly, Ids<40602>> {
public:
    static constexpr std::string_view kName = "PacketUpdatePack";
};

class PacketSaleItem : public Message<PacketSaleItem, Ids<20603>> {
public:
    static constexpr std::string_view kName = "PacketSaleItem";
};

class PacketUseItem : public Message<PacketUseItem, Ids<20604, 20614>> {
public:
    static constexpr std::string_view kName = "PacketUseItem";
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

class PacketUpdateBody : public Message<PacketUpdateBody, Ids<40603>> {
public:
    static constexpr std::string_view kName = "PacketUpdateBody";
};

class PacketWarEquipment : public Message<PacketWarEquipment, Ids<20606, 40604>> {
public:
    static constexpr std::string_view kName = "PacketWarEquipment";
};

class PacketAddPack : public Message<PacketAddPack, Ids<20608, 40605>> {
public:
    static constexpr std::string_view kName = "PacketAddPack";
};

class PacketPlayerWarriorEqui : public Message<PacketPlayerWarriorEqui, Ids<20609, 40606>> {
public:
    static constexpr std::string_view kName = "PacketPlayerWarriorEqui";
};

class PacketUseCard : public Message<PacketUseCard, Ids<40607>, kRegistryFresh, Ids<40607>> {
public:
    static constexpr std::string_view kName = "PacketUseCard";
};

class PacketQuickEquip : public Message<PacketQuickEquip, Ids<20610>> {
public:
    static constexpr std::string_view kName = "PacketQuickEquip";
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
