#pragma once
// Tavern, college and forge messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// TavernMessages.cpp of this folder.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Warrior/WarriorData.h"
#include "Protocol/Warrior/WarriorMessages.h"

class PacketBPubFired;

namespace tavernwire {

// The dismissed heroes' shortened hero block: 20 fields, the sixth kept in the message (each entry
// overwrites it), the floats truncated into their int slots; no level fix, caps or profession.
using FiredHead = body::Fields<body::I32<&S_WarriorData::heroId>, body::Str<&S_WarriorData::name>,
                               body::I32<&S_WarriorData::level>, body::I32<&S_WarriorData::unreadValue>,
                               body::I32<&S_WarriorData::exp>>;
using FiredTail = body::Fields<
    body::F32<&S_WarriorData::potential>, warriorwire::TF32<&S_WarriorData::health>,
    warriorwire::TF32<&S_WarriorData::attack>, warriorwire::TF32<&S_WarriorData::defense>,
    warriorwire::TF32<&S_WarriorData::spell>, warriorwire::TF32<&S_WarriorData::resistance>,
    warriorwire::TF32<&S_WarriorData::crit>, warriorwire::TF32<&S_WarriorData::hit>,
    warriorwire::TF32<&S_WarriorData::dodge>, warriorwire::TF32<&S_WarriorData::speed>,
    body::I32<&S_WarriorData::distance>, body::F32<&S_WarriorData::power>, body::I32<&S_WarriorData::skillId>,
    body::I32<&S_WarriorData::skillLevel>>;

// The count and the blocks into the message's list (emptied first) and its kept field.
struct FiredList {
    static constexpr uint32_t kMin = body::Int32::kMin;
    static constexpr uint32_t kBlockMin = FiredHead::kMin + body::Int32::kMin + FiredTail::kMin;
    static void write(const PacketBPubFired& c, SocketOutputStream& out);
    static void read(PacketBPubFired& c, SocketInputStream& in);
    static void fill(PacketBPubFired& c, body::Sampler& s);
    static bool equal(const PacketBPubFired& a, const PacketBPubFired& b);
};

}  // namespace tavernwire

// The heroes that can be recruited: request empty; reply a count and the hero ids. An empty body
// keeps every field.
class PacketBPubInfo : public Message<PacketBPubInfo, Ids<20801, 40801>> {
public:
    static constexpr std::string_view kName = "PacketBPubInfo";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t count = 0;
    std::vector<int32_t> heroIds;
    using Reply = body::Fields<body::List<body::Int32, &PacketBPubInfo::heroIds, body::Elem<body::Int32>>>;
    int read(SocketInputStream* in) override;
};

// Recruits a hero: request the mode (1 an unlocked hero, 2 a dismissed one) and the hero id; reply the
// id of the hero now owned, over the request's hero id. An empty body keeps every field.
class PacketBPubEnlist : public Message<PacketBPubEnlist, Ids<20802, 40802>> {
public:
    static constexpr std::string_view kName = "PacketBPubEnlist";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t mode = 0;
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketBPubEnlist::mode>, body::I32<&PacketBPubEnlist::heroId>>;
    using Reply = body::Fields<body::I32<&PacketBPubEnlist::heroId>>;
};

// The dismissed heroes: request empty; reply a count and the shortened hero blocks. An empty body
// keeps every field.
class PacketBPubFired : public Message<PacketBPubFired, Ids<20803, 40803>> {
public:
    static constexpr std::string_view kName = "PacketBPubFired";
    static constexpr bool kKeepOnEmptyBody = true;
    int32_t count = 0;
    std::vector<S_WarriorData> heroes;
    int32_t keptSixth = 0;
    using Reply = body::Fields<tavernwire::FiredList>;
    int read(SocketInputStream* in) override;
};

// Every hero id (nothing in the client uses it).
class PacketWarriorAll : public Message<PacketWarriorAll, Ids<40804>> {
public:
    static constexpr std::string_view kName = "PacketWarriorAll";
    std::vector<int32_t> heroIds;
    using Reply = body::Fields<body::List<body::Int32, &PacketWarriorAll::heroIds, body::Elem<body::Int32>>>;
};

// A hero has just become recruitable.
class PacketUnlockWarrior : public Message<PacketUnlockWarrior, Ids<40805>, kRegistryFresh, Ids<40805>> {
public:
    static constexpr std::string_view kName = "PacketUnlockWarrior";
    int32_t heroId = 0;
    using Reply = body::Fields<body::I32<&PacketUnlockWarrior::heroId>>;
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
