#pragma once
// Hero, training and practice messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). The hero block, the practice vector,
// the training seats and the experience push are field kinds of their own (below), so every reader
// keeps the counting convention of the descriptions.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Campaign/CampaignData.h"
#include "Protocol/Message.h"
#include "Protocol/Warrior/WarriorData.h"

namespace warriorwire {

// A float figure on the wire kept as an int32, truncated toward zero.
struct Truncated {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = truncateFigure(w);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return static_cast<W>(v);
    }
};

template <auto M> using TF32 = body::Field<body::Float32, M, Truncated>;

// The 22 wire fields of one hero record.
using HeroBlockFields = body::Fields<
    body::I32<&S_WarriorData::heroId>, body::Str<&S_WarriorData::name>, body::I32<&S_WarriorData::level>,
    body::I32<&S_WarriorData::rebornNum>, body::I32<&S_WarriorData::unreadValue>, body::I32<&S_WarriorData::exp>,
    body::I32<&S_WarriorData::nextExp>, body::F32<&S_WarriorData::potential>, TF32<&S_WarriorData::health>,
    TF32<&S_WarriorData::maxHealth>, TF32<&S_WarriorData::attack>, TF32<&S_WarriorData::defense>,
    TF32<&S_WarriorData::spell>, TF32<&S_WarriorData::resistance>, TF32<&S_WarriorData::crit>,
    TF32<&S_WarriorData::hit>, TF32<&S_WarriorData::dodge>, TF32<&S_WarriorData::speed>,
    body::I32<&S_WarriorData::distance>, body::F32<&S_WarriorData::power>, body::I32<&S_WarriorData::skillId>,
    body::I32<&S_WarriorData::skillLevel>>;

// The hero block as a record description: the wire fields, then the completion (level fix only where
// the message asks for it, caps and profession from the tables).
template <bool kLevelFix>
struct HeroBlock {
    static constexpr uint32_t kMin = HeroBlockFields::kMin;
    static void write(const S_WarriorData& c, SocketOutputStream& out) { HeroBlockFields::write(c, out); }
    static void read(S_WarriorData& c, SocketInputStream& in) {
        HeroBlockFields::read(c, in);
        completeHeroRecord(c, kLevelFix);
    }
    static void fill(S_WarriorData& c, body::Sampler& s) { HeroBlockFields::fill(c, s); }
    static bool equal(const S_WarriorData& a, const S_WarriorData& b) { return HeroBlockFields::equal(a, b); }
};

// Eight float32 in the wire order hit points, hit, dodge, crit, attack, defense, spell, resistance,
// each truncated into its slot of the practice order.
template <auto M>
struct PracticeVector {
    using Owner = typename body::MemberTraits<decltype(M)>::Owner;
    static constexpr uint32_t kMin = 8 * body::Float32::kMin;
    static void write(const Owner& c, SocketOutputStream& out) {
        for (int slot : kPracticeWireSlots) body::Float32::put(out, static_cast<float>((c.*M)[static_cast<size_t>(slot)]));
    }
    static void read(Owner& c, SocketInputStream& in) {
        for (int slot : kPracticeWireSlots) (c.*M)[static_cast<size_t>(slot)] = truncateFigure(body::Float32::get(in));
    }
    static void fill(Owner& c, body::Sampler& s) {
        for (auto& v : c.*M) v = truncateFigure(body::Float32::sample(s));
    }
    static bool equal(const Owner& a, const Owner& b) { return a.*M == b.*M; }
};

}  // namespace warriorwire

// Hero list: request the player id; reply the hero seats, a count and that many hero blocks (a level
// of 0 becomes 1). Each read empties the list first.
class PacketWarriorList : public Message<PacketWarriorList, Ids<20201, 40201>> {
public:
    static constexpr std::string_view kName = "PacketWarriorList";
    int32_t playerId = 0;
    int32_t seatCount = 0;
    int32_t count = 0;
    std::vector<S_WarriorData> heroes;
    using Request = body::Fields<body::I32<&PacketWarriorList::playerId>>;
    using Reply = body::Fields<body::I32<&PacketWarriorList::seatCount>,
                               body::List<body::Int32, &PacketWarriorList::heroes, warriorwire::HeroBlock<true>>>;
    int read(SocketInputStream* in) override;
};

// Roll a practice: request hero id, practice type (E_PracticeType), practice mode; reply the hero id,
// a flag (value == 1) and the rolled bonuses.
class PacketPractice : public Message<PacketPractice, Ids<20202, 40202>> {
public:
    static constexpr std::string_view kName = "PacketPractice";
    int32_t heroId = 0;
    int32_t practiceType = 0;
    int32_t practiceMode = 0;
    bool flag = false;
    S_PracticeSlots bonuses{};
    using Request = body::Fields<body::I32<&PacketPractice::heroId>, body::I32<&PacketPractice::practiceType>,
                                 body::I32<&PacketPractice::practiceMode>>;
    using Reply = body::Fields<body::I32<&PacketPractice::heroId>, body::I32<&PacketPractice::flag, body::IsOne>,
                               warriorwire::PracticeVector<&PacketPractice::bonuses>>;
};

// A hero's current practice values: request the hero id; reply the hero id and the values.
class PacketPrctInfo : public Message<PacketPrctInfo, Ids<20203, 40214>> {
public:
    static constexpr std::string_view kName = "PacketPrctInfo";
    int32_t heroId = 0;
    S_PracticeSlots values{};
    using Request = body::Fields<body::I32<&PacketPrctInfo::heroId>>;
    using Reply = body::Fields<body::I32<&PacketPrctInfo::heroId>, warriorwire::PracticeVector<&PacketPrctInfo::values>>;
};

// Request empty; reply one int32, kept. The reply is not dispatched.
class PacketAddWarrior : public Message<PacketAddWarrior, Ids<20205, 40205>> {
public:
    static constexpr std::string_view kName = "PacketAddWarrior";
    int32_t value = 0;
    using Reply = body::Fields<body::I32<&PacketAddWarrior::value>>;
};

// Dismiss a hero: request the hero id; reply the dismissed hero's id.
class PacketFiredWarrior : public Message<PacketFiredWarrior, Ids<20206, 40206>> {
public:
    static constexpr std::string_view kName = "PacketFiredWarrior";
    int32_t heroId = 0;
    int32_t firedHeroId = 0;
    using Request = body::Fields<body::I32<&PacketFiredWarrior::heroId>>;
    using Reply = body::Fields<body::I32<&PacketFiredWarrior::firedHeroId>>;
};

// One hero's full record: request empty; reply one hero block (a level of 0 becomes 1).
class PacketReplaceWarrior : public Message<PacketReplaceWarrior, Ids<20207, 40207>, kRegistryFresh, Ids<40207>> {
public:
    static constexpr std::string_view kName = "PacketReplaceWarrior";
    S_WarriorData warrior;
    using Reply = body::Fields<body::Rec<&PacketReplaceWarrior::warrior, warriorwire::HeroBlock<true>>>;
};

// The training ground: six ints, then n seats (queue id, hero id, seconds left). Only seats with a hero
// and time left are kept, by hero id (a later seat of the same hero replaces the earlier one). Each read
// empties the map first.
class PacketViewWariorList : public Message<PacketViewWariorList, Ids<20208, 40208>> {
public:
    static constexpr std::string_view kName = "PacketViewWariorList";
    int32_t renownFactor = 0;
    int32_t durationFactor = 0;
    int32_t mode3Open = 0;
    int32_t mode4Open = 0;
    int32_t mode5Open = 0;
    int32_t seatCount = 0;
    std::map<int32_t, TrainGroup> groups;

    struct Seats {
        static constexpr uint32_t kMin = body::Int32::kMin;
        static void write(const PacketViewWariorList& c, SocketOutputStream& out);
        static void read(PacketViewWariorList& c, SocketInputStream& in);
        static void fill(PacketViewWariorList& c, body::Sampler& s);
        static bool equal(const PacketViewWariorList& a, const PacketViewWariorList& b);
    };
    using Reply = body::Fields<body::I32<&PacketViewWariorList::renownFactor>,
                               body::I32<&PacketViewWariorList::durationFactor>,
                               body::I32<&PacketViewWariorList::mode3Open>, body::I32<&PacketViewWariorList::mode4Open>,
                               body::I32<&PacketViewWariorList::mode5Open>, Seats>;
};

// Start a training: request mode and hero id; reply the two factors, the new queue id and its seconds.
class PacketTaniningWarrior : public Message<PacketTaniningWarrior, Ids<20209, 40209>> {
public:
    static constexpr std::string_view kName = "PacketTaniningWarrior";
    int32_t mode = 0;
    int32_t heroId = 0;
    int32_t renownFactor = 0;
    int32_t durationFactor = 0;
    int32_t queueId = 0;
    int32_t seconds = 0;
    using Request = body::Fields<body::I32<&PacketTaniningWarrior::mode>, body::I32<&PacketTaniningWarrior::heroId>>;
    using Reply = body::Fields<body::I32<&PacketTaniningWarrior::renownFactor>,
                               body::I32<&PacketTaniningWarrior::durationFactor>,
                               body::I32<&PacketTaniningWarrior::queueId>, body::I32<&PacketTaniningWarrior::seconds>>;
};

// Open a special training mode (3, 4 or 5) for gold; the reply is empty.
class PacketBBuySeat : public Message<PacketBBuySeat, Ids<20210, 40211>> {
public:
    static constexpr std::string_view kName = "PacketBBuySeat";
    int32_t mode = 0;
    using Request = body::Fields<body::I32<&PacketBBuySeat::mode>>;
};

// One hero's experience after a training. Every push inserts or replaces its hero's entry; the map is
// never emptied, so pushes that arrive before one execution are all kept.
class PacketWarriorExp : public Message<PacketWarriorExp, Ids<40210>> {
public:
    static constexpr std::string_view kName = "PacketWarriorExp";
    int32_t heroId = 0;
    std::map<int32_t, S_BattleHeroInfo> heroes;

    struct Entry {
        static constexpr uint32_t kMin = 4 * body::Int32::kMin;
        static void write(const PacketWarriorExp& c, SocketOutputStream& out);
        static void read(PacketWarriorExp& c, SocketInputStream& in);
        static void fill(PacketWarriorExp& c, body::Sampler& s);
        static bool equal(const PacketWarriorExp& a, const PacketWarriorExp& b);
    };
    using Reply = body::Fields<Entry>;
};

// Ask for one hero's record (answered by 40207).
class PacketWarriorInfo : public Message<PacketWarriorInfo, Ids<20211>> {
public:
    static constexpr std::string_view kName = "PacketWarriorInfo";
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketWarriorInfo::heroId>>;
};

// Another player's hero: request player id and hero id; reply an int32 and a text (kept) and one hero
// block without the level fix.
class PacketPlayerWarriorInfo : public Message<PacketPlayerWarriorInfo, Ids<20212, 40212>, kRegistryFresh, Ids<40212>> {
public:
    static constexpr std::string_view kName = "PacketPlayerWarriorInfo";
    int32_t playerId = 0;
    int32_t heroId = 0;
    int32_t replyValue = 0;
    std::string replyText;
    S_WarriorData warrior;
    using Request = body::Fields<body::I32<&PacketPlayerWarriorInfo::playerId>,
                                 body::I32<&PacketPlayerWarriorInfo::heroId>>;
    using Reply = body::Fields<body::I32<&PacketPlayerWarriorInfo::replyValue>,
                               body::Str<&PacketPlayerWarriorInfo::replyText>,
                               body::Rec<&PacketPlayerWarriorInfo::warrior, warriorwire::HeroBlock<false>>>;
};

// A hero's practice maxima: request the hero id; reply the hero id and the maxima.
class PacketPrctMax : public Message<PacketPrctMax, Ids<20213, 40213>> {
public:
    static constexpr std::string_view kName = "PacketPrctMax";
    int32_t heroId = 0;
    S_PracticeSlots maxima{};
    using Request = body::Fields<body::I32<&PacketPrctMax::heroId>>;
    using Reply = body::Fields<body::I32<&PacketPrctMax::heroId>, warriorwire::PracticeVector<&PacketPrctMax::maxima>>;
};

// Keep (20214) or discard (20219) the rolled practice; the caller chooses the id. No reply.
class PacketPrctReplace : public Message<PacketPrctReplace, Ids<20214, 20219>> {
public:
    static constexpr std::string_view kName = "PacketPrctReplace";
    int32_t heroId = 0;
    int32_t practiceType = 0;
    using Request = body::Fields<body::I32<&PacketPrctReplace::heroId>, body::I32<&PacketPrctReplace::practiceType>>;
};

// Rebirth info (20215), rebirth (20216), automatic rebirth (20217), demotion (20218); reply 40215 to
// all four: the hero id and the rebirth figures (items 51 .. 65 of the hero record).
class PacketWarriorRebirth : public Message<PacketWarriorRebirth, Ids<20215, 20216, 20217, 20218, 40215>> {
public:
    static constexpr std::string_view kName = "PacketWarriorRebirth";
    int32_t heroId = 0;
    S_WarriorData rebirth;  // hero id and items 51 .. 65
    using RebirthFields = body::Fields<
        body::I32<&S_WarriorData::heroId>, body::I32<&S_WarriorData::rebirthLevel>,
        body::I32<&S_WarriorData::rebirthNeedLevel>, body::I32<&S_WarriorData::rebirthBadgeCost>,
        body::I32<&S_WarriorData::rebirthPrestigeCost>, body::F32<&S_WarriorData::rebirthRate>,
        body::Repeat<&S_WarriorData::rebirthGains, body::Elem<body::Float32, warriorwire::Truncated>>,
        body::I32<&S_WarriorData::demoteBadges>, body::I32<&S_WarriorData::demotePrestige>>;
    using Request = body::Fields<body::I32<&PacketWarriorRebirth::heroId>>;
    using Reply = body::Fields<body::Rec<&PacketWarriorRebirth::rebirth, RebirthFields>>;
};

class PacketBattlePractice : public Message<PacketBattlePractice, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketBattlePractice";
};

class PacketSkillsPractice : public Message<PacketSkillsPractice, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketSkillsPractice";
};

using WarriorMessages = TypeList<
    PacketWarriorList,
    PacketPractice,
    PacketPrctInfo,
    PacketAddWarrior,
    PacketFiredWarrior,
    PacketReplaceWarrior,
    PacketViewWariorList,
    PacketTaniningWarrior,
    PacketBBuySeat,
    PacketWarriorExp,
    PacketWarriorInfo,
    PacketPlayerWarriorInfo,
    PacketPrctMax,
    PacketPrctReplace,
    PacketWarriorRebirth,
    PacketBattlePractice,
    PacketSkillsPractice>;
