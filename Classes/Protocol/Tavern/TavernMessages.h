#pragma once
// Tavern, college and forge messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// TavernMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketBPubInfo : public Message<PacketBPubInfo, Ids<20801, 40801>> {
public:
    static constexpr std::string_view kName = "PacketBPubInfo";
};

class PacketBPubEnlist : public Message<PacketBPubEnlist, Ids<20802, 40802>> {
public:
    static constexpr std::string_view kName = "PacketBPubEnlist";
};

class PacketBPubFired : public Message<PacketBPubFired, Ids<20803, 40803>> {
public:
    static constexpr std::string_view kName = "PacketBPubFired";
};

class PacketWarriorAll : public Message<PacketWarriorAll, Ids<40804>> {
public:
    static constexpr std::string_view kName = "PacketWarriorAll";
};

class PacketUnlockWarrior : public Message<PacketUnlockWarrior, Ids<40805>, kRegistryFresh, Ids<40805>> {
public:
    static constexpr std::string_view kName = "PacketUnlockWarrior";
};

class PacketInventSkills : public Message<PacketInventSkills, Ids<21201, 41201>> {
public:
    static constexpr std::string_view kName = "PacketInventSkills";
};

class PacketLearnSkills : public Message<PacketLearnSkills, Ids<21202, 21208, 41202, 41209>> {
public:
    static constexpr std::string_view kName = "PacketLearnSkills";
};

class PacketLearnSkillCount : public Message<PacketLearnSkillCount, Ids<21203, 41203>> {
public:
    static constexpr std::string_view kName = "PacketLearnSkillCount";
};

class PacketInventSkillInfo : public Message<PacketInventSkillInfo, Ids<21204, 41204>> {
public:
    static constexpr std::string_view kName = "PacketInventSkillInfo";
};

class PacketPreDebrisSize : public Message<PacketPreDebrisSize, Ids<21205, 41205>> {
public:
    static constexpr std::string_view kName = "PacketPreDebrisSize";
};

class PacketBuyDebrisSize : public Message<PacketBuyDebrisSize, Ids<21206, 41206>> {
public:
    static constexpr std::string_view kName = "PacketBuyDebrisSize";
};

class PacketDeleteDebris : public Message<PacketDeleteDebris, Ids<21207, 41207>, kRegistryFresh, Ids<41207>> {
public:
    static constexpr std::string_view kName = "PacketDeleteDebris";
};

class PacketResUseSkillDebris : public Message<PacketResUseSkillDebris, Ids<41208>> {
public:
    static constexpr std::string_view kName = "PacketResUseSkillDebris";
};

class PacketStrengthenFromB : public Message<PacketStrengthenFromB, Ids<20701, 40701>, kRegistryFresh, Ids<40701>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenFromB";
    int32_t packageIndex = 0;
    int32_t itemId = 0;
    int32_t mode = 0;  // 0 normal, 1 the 100 % strengthen bought with gold
    using Request = body::Fields<body::I32<&PacketStrengthenFromB::packageIndex>,
                                 body::I32<&PacketStrengthenFromB::itemId>, body::I32<&PacketStrengthenFromB::mode>>;
};

class PacketStrengthenFromW : public Message<PacketStrengthenFromW, Ids<20702, 40702>, kRegistryFresh, Ids<40702>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenFromW";
    int32_t heroId = 0;
    int32_t part = 0;  // equipment part, 1 to 6
    int32_t itemId = 0;
    int32_t mode = 0;
    using Request = body::Fields<body::I32<&PacketStrengthenFromW::heroId>, body::I32<&PacketStrengthenFromW::part>,
                                 body::I32<&PacketStrengthenFromW::itemId>, body::I32<&PacketStrengthenFromW::mode>>;
};

class PacketStrengthenRate : public Message<PacketStrengthenRate, Ids<20703, 40703>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenRate";
};

using TavernMessages = TypeList<
    PacketBPubInfo,
    PacketBPubEnlist,
    PacketBPubFired,
    PacketWarriorAll,
    PacketUnlockWarrior,
    PacketInventSkills,
    PacketLearnSkills,
    PacketLearnSkillCount,
    PacketInventSkillInfo,
    PacketPreDebrisSize,
    PacketBuyDebrisSize,
    PacketDeleteDebris,
    PacketResUseSkillDebris,
    PacketStrengthenFromB,
    PacketStrengthenFromW,
    PacketStrengthenRate>;
