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

// A flag kept as 1 for any non-zero wire value.
struct NonZero {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = static_cast<S>(w != 0 ? 1 : 0);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return static_cast<W>(v);
    }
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

// One invention: request the skill-book kind; reply eight ints. The success flag keeps any non-zero
// value as 1; the fifth value is stored over the request's kind; the seventh is the cool-down in
// seconds (the college model turns it into an end time).
class PacketInventSkills : public Message<PacketInventSkills, Ids<21201, 41201>> {
public:
    static constexpr std::string_view kName = "PacketInventSkills";
    int32_t bookKind = 0;
    uint8_t success = 0;
    int32_t successRate = 0;
    int32_t resultKind = 0;  // 1 to 3 the card won, 0 nothing (refund)
    int32_t amount = 0;
    int32_t combined = 0;    // above 0: the cards made a skill book
    int32_t coolDown = 0;    // seconds
    int32_t keptEighth = 0;
    using Request = body::Fields<body::I32<&PacketInventSkills::bookKind>>;
    using Reply = body::Fields<body::I32<&PacketInventSkills::success, tavernwire::NonZero>,
                               body::I32<&PacketInventSkills::successRate>, body::I32<&PacketInventSkills::resultKind>,
                               body::I32<&PacketInventSkills::amount>, body::I32<&PacketInventSkills::bookKind>,
                               body::I32<&PacketInventSkills::combined>, body::I32<&PacketInventSkills::coolDown>,
                               body::I32<&PacketInventSkills::keptEighth>>;
};

// One learning attempt: request the hero id (21208, or 21202 which no caller sends); reply 41209 a
// kept value, the skill level before and after; reply 41202 has no level before (read as 0).
class PacketLearnSkills : public Message<PacketLearnSkills, Ids<21202, 21208, 41202, 41209>> {
public:
    static constexpr std::string_view kName = "PacketLearnSkills";
    int32_t heroId = 0;
    int32_t kept = 0;
    int32_t oldLevel = 0;
    int32_t newLevel = 0;
    using Request = body::Fields<body::I32<&PacketLearnSkills::heroId>>;
    using Reply = body::Fields<body::I32<&PacketLearnSkills::kept>, body::I32<&PacketLearnSkills::oldLevel>,
                               body::I32<&PacketLearnSkills::newLevel>>;
    using ShortReply = body::Fields<body::I32<&PacketLearnSkills::kept>, body::I32<&PacketLearnSkills::newLevel>>;
    int read(SocketInputStream* in) override;
};

// The skill books a hero's kind has: request the kind; reply the count.
class PacketLearnSkillCount : public Message<PacketLearnSkillCount, Ids<21203, 41203>> {
public:
    static constexpr std::string_view kName = "PacketLearnSkillCount";
    int32_t bookKind = 0;
    int32_t count = 0;
    using Request = body::Fields<body::I32<&PacketLearnSkillCount::bookKind>>;
    using Reply = body::Fields<body::I32<&PacketLearnSkillCount::count>>;
};

// The invention figures of one skill-book kind: rate, cards needed per part, cards A, B, C held.
class PacketInventSkillInfo : public Message<PacketInventSkillInfo, Ids<21204, 41204>> {
public:
    static constexpr std::string_view kName = "PacketInventSkillInfo";
    int32_t bookKind = 0;
    int32_t successRate = 0;
    int32_t needed = 0;
    int32_t countA = 0;
    int32_t countB = 0;
    int32_t countC = 0;
    using Request = body::Fields<body::I32<&PacketInventSkillInfo::bookKind>>;
    using Reply = body::Fields<body::I32<&PacketInventSkillInfo::successRate>, body::I32<&PacketInventSkillInfo::needed>,
                               body::I32<&PacketInventSkillInfo::countA>, body::I32<&PacketInventSkillInfo::countB>,
                               body::I32<&PacketInventSkillInfo::countC>>;
};

// The fragment store: request empty; reply the invention cool-down (seconds), cards held, capacity.
class PacketPreDebrisSize : public Message<PacketPreDebrisSize, Ids<21205, 41205>> {
public:
    static constexpr std::string_view kName = "PacketPreDebrisSize";
    int32_t coolDown = 0;
    int32_t held = 0;
    int32_t capacity = 0;
    using Reply = body::Fields<body::I32<&PacketPreDebrisSize::coolDown>, body::I32<&PacketPreDebrisSize::held>,
                               body::I32<&PacketPreDebrisSize::capacity>>;
};

// One more place in the store for gold: request empty; reply the new capacity.
class PacketBuyDebrisSize : public Message<PacketBuyDebrisSize, Ids<21206, 41206>> {
public:
    static constexpr std::string_view kName = "PacketBuyDebrisSize";
    int32_t capacity = 0;
    using Reply = body::Fields<body::I32<&PacketBuyDebrisSize::capacity>>;
};

// Throws one card away: request the kind and the card (1 to 3); reply a kept value, the card and the
// cards of that card left.
class PacketDeleteDebris : public Message<PacketDeleteDebris, Ids<21207, 41207>, kRegistryFresh, Ids<41207>> {
public:
    static constexpr std::string_view kName = "PacketDeleteDebris";
    int32_t bookKind = 0;
    int32_t cardKind = 0;
    int32_t kept = 0;
    int32_t left = 0;
    using Request = body::Fields<body::I32<&PacketDeleteDebris::bookKind>, body::I32<&PacketDeleteDebris::cardKind>>;
    using Reply = body::Fields<body::I32<&PacketDeleteDebris::kept>, body::I32<&PacketDeleteDebris::cardKind>,
                               body::I32<&PacketDeleteDebris::left>>;
};

// Cards won outside an invention: kind, card, number, and whether they made a book.
class PacketResUseSkillDebris : public Message<PacketResUseSkillDebris, Ids<41208>> {
public:
    static constexpr std::string_view kName = "PacketResUseSkillDebris";
    int32_t bookKind = 0;
    int32_t cardKind = 0;
    int32_t amount = 0;
    int32_t combined = 0;
    using Reply = body::Fields<body::I32<&PacketResUseSkillDebris::bookKind>, body::I32<&PacketResUseSkillDebris::cardKind>,
                               body::I32<&PacketResUseSkillDebris::amount>, body::I32<&PacketResUseSkillDebris::combined>>;
};

// Strengthens a piece in the package: request slot, item, mode; reply slot, item, new level,
// cool-down (seconds) and a kept value.
class PacketStrengthenFromB : public Message<PacketStrengthenFromB, Ids<20701, 40701>, kRegistryFresh, Ids<40701>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenFromB";
    int32_t packageIndex = 0;
    int32_t itemId = 0;
    int32_t mode = 0;  // 0 normal, 1 the 100 % strengthen bought with gold
    int32_t newLevel = 0;
    int32_t coolDown = 0;
    int32_t kept = 0;
    using Request = body::Fields<body::I32<&PacketStrengthenFromB::packageIndex>,
                                 body::I32<&PacketStrengthenFromB::itemId>, body::I32<&PacketStrengthenFromB::mode>>;
    using Reply = body::Fields<body::I32<&PacketStrengthenFromB::packageIndex>, body::I32<&PacketStrengthenFromB::itemId>,
                               body::I32<&PacketStrengthenFromB::newLevel>, body::I32<&PacketStrengthenFromB::coolDown>,
                               body::I32<&PacketStrengthenFromB::kept>>;
};

// Strengthens a piece a hero wears: request hero, part, item, mode; reply hero, a kept value, item,
// new level, cool-down, a kept value and the hero's power after it.
class PacketStrengthenFromW : public Message<PacketStrengthenFromW, Ids<20702, 40702>, kRegistryFresh, Ids<40702>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenFromW";
    int32_t heroId = 0;
    int32_t part = 0;  // equipment part, 1 to 6
    int32_t itemId = 0;
    int32_t mode = 0;
    int32_t newLevel = 0;
    int32_t coolDown = 0;
    int32_t kept = 0;
    float power = 0;
    using Request = body::Fields<body::I32<&PacketStrengthenFromW::heroId>, body::I32<&PacketStrengthenFromW::part>,
                                 body::I32<&PacketStrengthenFromW::itemId>, body::I32<&PacketStrengthenFromW::mode>>;
    using Reply = body::Fields<body::I32<&PacketStrengthenFromW::heroId>, body::I32<&PacketStrengthenFromW::part>,
                               body::I32<&PacketStrengthenFromW::itemId>, body::I32<&PacketStrengthenFromW::newLevel>,
                               body::I32<&PacketStrengthenFromW::coolDown>, body::I32<&PacketStrengthenFromW::kept>,
                               body::F32<&PacketStrengthenFromW::power>>;
};

// The forge's success rate (per cent) and strengthen cool-down (seconds).
class PacketStrengthenRate : public Message<PacketStrengthenRate, Ids<20703, 40703>> {
public:
    static constexpr std::string_view kName = "PacketStrengthenRate";
    int32_t rate = 0;
    int32_t coolDown = 0;
    using Reply = body::Fields<body::I32<&PacketStrengthenRate::rate>, body::I32<&PacketStrengthenRate::coolDown>>;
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
