#pragma once
// Magic-stone and gem messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// MagicStoneMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketMagicOutput : public Message<PacketMagicOutput, Ids<22101, 42101>> {
public:
    static constexpr std::string_view kName = "PacketMagicOutput";
};

class PacketMagicCall : public Message<PacketMagicCall, Ids<22102, 42102>> {
public:
    static constexpr std::string_view kName = "PacketMagicCall";
};

class PacketMagicPickup : public Message<PacketMagicPickup, Ids<22103, 42103>> {
public:
    static constexpr std::string_view kName = "PacketMagicPickup";
};

class PacketMagicSell : public Message<PacketMagicSell, Ids<22104, 42104>> {
public:
    static constexpr std::string_view kName = "PacketMagicSell";
};

class PacketMagicPackage : public Message<PacketMagicPackage, Ids<22105, 42105>> {
public:
    static constexpr std::string_view kName = "PacketMagicPackage";
};

class PacketMagicEquip : public Message<PacketMagicEquip, Ids<22106, 42106>, kRegistryFresh, Ids<42106>> {
public:
    static constexpr std::string_view kName = "PacketMagicEquip";
};

class PacketMagicFusion : public Message<PacketMagicFusion, Ids<22107, 42107>> {
public:
    static constexpr std::string_view kName = "PacketMagicFusion";
};

class PacketGetGemPack : public Message<PacketGetGemPack, Ids<22901, 42901>> {
public:
    static constexpr std::string_view kName = "PacketGetGemPack";
};

class PacketProcessGem : public Message<PacketProcessGem, Ids<22902, 42902>> {
public:
    static constexpr std::string_view kName = "PacketProcessGem";
};

class PacketSettingGem : public Message<PacketSettingGem, Ids<22903, 42903>> {
public:
    static constexpr std::string_view kName = "PacketSettingGem";
};

class PacketRemoveGem : public Message<PacketRemoveGem, Ids<22904, 42904>> {
public:
    static constexpr std::string_view kName = "PacketRemoveGem";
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
