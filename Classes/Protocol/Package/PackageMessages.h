#pragma once
// Package, equipment and smelting messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// PackageMessages.cpp of this folder.
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Package/PlayerWarriorEquiData.h"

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
};

class PacketSmelt : public Message<PacketSmelt, Ids<20613, 40610>> {
public:
    static constexpr std::string_view kName = "PacketSmelt";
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
