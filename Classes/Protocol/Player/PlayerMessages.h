/*
 * Declares the messages that take a player into the game and keep profile, tutorial steps, opened
 * functions, countries and activity notices current. A class pairs its data members with Request
 * and Reply lists that name those members in wire order, so the lists, not the order of the
 * members, fix the layout. Ids in the 20000s go with requests and ids in the 40000s with what
 * arrives; a class with both keeps the two sides' data in one object. PacketOpenedFunc and
 * PacketActivityList add their own init and read, as they keep or rework what arrived.
 */
#pragma once
// Game-entry and player-state messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// PlayerMessages.cpp of this folder.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Player/Notice.h"

// A flag kept as a boolean: set for any value but 0.
struct NotZero {
    // The comparison comes before any narrowing: a wire value of 256 is stored as 1 in the uint8_t
    // S_Notice::claimable, where a plain cast would give 0.
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = (w != 0);
    }
    // The original figure is lost on reading, so a 7 that came in would go back out as 1.
    template <class W, class S>
    static W toWire(const S& v) {
        return v ? W(1) : W(0);
    }
};

// Sends the same two fields as PacketEnterGame, a player id and a role name, and differs from it
// on the wire by its id.
class PacketNewPName : public Message<PacketNewPName, Ids<20001>> {
public:
    static constexpr std::string_view kName = "PacketNewPName";
    int32_t playerId = 0;
    std::string roleName;
    using Request = body::Fields<body::I32<&PacketNewPName::playerId>, body::Str<&PacketNewPName::roleName>>;
};

class PacketNewPWarrior : public Message<PacketNewPWarrior, Ids<20002>> {
public:
    static constexpr std::string_view kName = "PacketNewPWarrior";
    int32_t playerId = 0;
    int32_t heroId = 0;
    using Request = body::Fields<body::I32<&PacketNewPWarrior::playerId>, body::I32<&PacketNewPWarrior::heroId>>;
};

class PacketEnterGame : public Message<PacketEnterGame, Ids<20003, 40002>> {
public:
    static constexpr std::string_view kName = "PacketEnterGame";
    // Both members serve the request; no Reply is described for the arriving id 40002.
    int32_t playerId = 0;
    std::string roleName;
    using Request = body::Fields<body::I32<&PacketEnterGame::playerId>, body::Str<&PacketEnterGame::roleName>>;
};

// The profile pushed after entering the game, 31 fields.
class PacketPlayerInfo : public Message<PacketPlayerInfo, Ids<40001>> {
public:
    static constexpr std::string_view kName = "PacketPlayerInfo";
    int32_t playerId = 0;
    std::string roleName;
    int32_t figureA = 0;
    int32_t countryId = 0;
    int32_t worldMapId = 0;
    int32_t figureB = 0;
    int32_t figureC = 0;
    // Described as an I32 in Reply but kept in 16 bits, so the member holds levels up to 32767.
    int16_t level = 0;
    int32_t militaryRank = 0;
    int32_t stamina = 0;
    int32_t gold = 0;
    int32_t silver = 0;
    int32_t reikiStock = 0;
    int32_t prestige = 0;
    int32_t medicine = 0;
    int32_t legion = 0;
    // The array size is part of the wire layout: Reply has 27 entries, and this one stands for
    // five fields, which makes 26 + 5 = 31. Another size would shift every field behind it.
    std::array<int32_t, 5> vip{};  // VIP level, then the four further VIP figures
    int16_t avoidWarState = 0;
    int32_t avoidWarSeconds = 0;
    // The reverse of level: an I16 in Reply, kept in 32 bits. The two skipped Int32 fields before
    // it must stay in the list, or the cap and all that follows would be read from the wrong
    // place.
    int32_t staminaCap = 100;
    int32_t headHeroId = 10002;
    int32_t rechargedTotal = 0;
    int32_t allianceId = 0;
    int32_t force = 0;
    int32_t honor = 0;
    using P = PacketPlayerInfo;
    using Reply = body::Fields<
        body::I32<&P::playerId>, body::Str<&P::roleName>, body::I32<&P::figureA>, body::I32<&P::countryId>,
        body::I32<&P::worldMapId>, body::I32<&P::figureB>, body::I32<&P::figureC>, body::I32<&P::level>,
        body::I32<&P::militaryRank>, body::I32<&P::stamina>, body::I32<&P::gold>, body::I32<&P::silver>,
        body::I32<&P::reikiStock>, body::I32<&P::prestige>, body::I32<&P::medicine>, body::I32<&P::legion>,
        body::Repeat<&P::vip, body::Elem<body::Int32>>, body::I16<&P::avoidWarState>,
        body::I32<&P::avoidWarSeconds>, body::Skip<body::Int32>, body::Skip<body::Int32>,
        body::I16<&P::staminaCap>, body::I32<&P::headHeroId>, body::I32<&P::rechargedTotal>,
        body::I32<&P::allianceId>, body::I32<&P::force>, body::I32<&P::honor>>;
};

// A profile change, 14 figures.
class PacketInfoChange : public Message<PacketInfoChange, Ids<40003>> {
public:
    static constexpr std::string_view kName = "PacketInfoChange";
    int32_t militaryRank = 0;
    int32_t stamina = 0;
    // An I32 in this message, while PacketPlayerInfo describes its cap as an I16, so the two
    // bodies cannot share one description.
    int32_t staminaCap = 0;
    int32_t gold = 0;
    int32_t silver = 0;
    int32_t reikiStock = 0;
    int32_t prestige = 0;
    int32_t medicine = 0;
    int32_t legion = 0;
    // One figure only, where PacketPlayerInfo carries five in its vip array.
    int32_t vipLevel = 0;
    int32_t level = 0;
    int32_t heroSeats = 0;
    int32_t rechargedTotal = 0;
    int32_t honor = 0;
    using P = PacketInfoChange;
    using Reply = body::Fields<body::I32<&P::militaryRank>, body::I32<&P::stamina>, body::I32<&P::staminaCap>,
                               body::I32<&P::gold>, body::I32<&P::silver>, body::I32<&P::reikiStock>,
                               body::I32<&P::prestige>, body::I32<&P::medicine>, body::I32<&P::legion>,
                               body::I32<&P::vipLevel>, body::I32<&P::level>, body::I32<&P::heroSeats>,
                               body::I32<&P::rechargedTotal>, body::I32<&P::honor>>;
};

// Tutorial progress: one finished step out, the list of finished steps back.
class PacketTutorial : public Message<PacketTutorial, Ids<20005, 40005>> {
public:
    static constexpr std::string_view kName = "PacketTutorial";
    int16_t step = 0;
    // The count is an Int32 and the elements are Int16, widened into the vector: three finished
    // steps arrive as one Int32 and three Int16.
    std::vector<int32_t> steps;
    using Request = body::Fields<body::I16<&PacketTutorial::step>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketTutorial::steps, body::Elem<body::Int16>>>;
};

// A newly opened function. Pushes that arrive before the handler runs fill the next empty slot; with
// every slot taken the body is left unread.
class PacketOpenedFunc : public Message<PacketOpenedFunc, Ids<40006>> {
public:
    static constexpr std::string_view kName = "PacketOpenedFunc";
    static constexpr bool kHandReader = true;
    static constexpr size_t kSlots = 29;
    // 0 marks an empty slot, so a handler has to write 0 back once it has applied an id. With 12
    // and 15 waiting in the first two slots, a pushed 18 goes into the third; had the first been
    // freed before, 18 would go there, so slot order need not be arrival order.
    std::array<int16_t, kSlots> functionIds{};
    // Empties every slot, so ids still waiting for the handler are dropped when this runs.
    bool init() override;
    // Takes one id per call and returns how far the read head moved, or 0 when all 29 slots are
    // taken.
    int read(SocketInputStream* in) override;
};

class PacketOFuncList : public Message<PacketOFuncList, Ids<40007>> {
public:
    static constexpr std::string_view kName = "PacketOFuncList";
    // Brings many ids in one message, while a PacketOpenedFunc push brings a single one. Elements
    // are Int16 on the wire, 32 bits here.
    std::vector<int32_t> functionIds;
    using Reply = body::Fields<body::List<body::Int32, &PacketOFuncList::functionIds, body::Elem<body::Int16>>>;
};

struct S_CountryEntry {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    // Two entries are equal when all three members match.
    bool operator==(const S_CountryEntry&) const = default;
};

class PacketCountryInfo : public Message<PacketCountryInfo, Ids<20006, 40008>> {
public:
    static constexpr std::string_view kName = "PacketCountryInfo";
    std::vector<S_CountryEntry> countries;
    using EntryBody = body::Fields<body::I32<&S_CountryEntry::a>, body::I32<&S_CountryEntry::b>,
                                   body::I32<&S_CountryEntry::c>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketCountryInfo::countries, EntryBody>>;
};

// The country choice; the reply is empty and the handler takes the id the request carried.
class PacketCountry : public Message<PacketCountry, Ids<20007, 40009>> {
public:
    static constexpr std::string_view kName = "PacketCountry";
    // Has to stay unchanged from sending until the reply is handled, because the reply names no
    // country itself.
    int32_t countryId = 0;
    using Request = body::Fields<body::I32<&PacketCountry::countryId>>;
};

class PacketPowerTime : public Message<PacketPowerTime, Ids<20008, 40010>> {
public:
    static constexpr std::string_view kName = "PacketPowerTime";
    // No Request is described for 20008, so asking carries no fields; both figures come with the
    // reply.
    int32_t stamina = 0;
    int32_t seconds = 0;
    using Reply = body::Fields<body::I32<&PacketPowerTime::stamina>, body::I32<&PacketPowerTime::seconds>>;
};

class PacketPlayerForce : public Message<PacketPlayerForce, Ids<40011>> {
public:
    static constexpr std::string_view kName = "PacketPlayerForce";
    int32_t force = 0;
    using Reply = body::Fields<body::I32<&PacketPlayerForce::force>>;
};

class PacketActivity : public Message<PacketActivity, Ids<40012>> {
public:
    static constexpr std::string_view kName = "PacketActivity";
    // An I32 on the wire, converted by body::IsOne and not by NotZero as S_Notice::claimable is.
    bool flag = false;
    std::string text;
    using Reply = body::Fields<body::I32<&PacketActivity::flag, body::IsOne>, body::Str<&PacketActivity::text>>;
};

// The activity notices. A notice's body text has every "[n]" turned into a line break; a notice with
// more than eight rewards keeps the first eight and skips the rest on the wire.
class PacketActivityList : public Message<PacketActivityList, Ids<20009, 40013>> {
public:
    static constexpr std::string_view kName = "PacketActivityList";
    static constexpr bool kHandReader = true;
    // Kept apart from noticeId, so a reply does not overwrite the id that was asked for.
    int32_t requestNoticeId = 0;
    int32_t noticeId = 0;
    std::vector<S_Notice> notices;
    using Request = body::Fields<body::I32<&PacketActivityList::requestNoticeId>>;
    // The wire order of one notice (it differs from the stored order of the texts).
    using RewardBody = body::Fields<body::I32<&S_NoticeReward::kind>, body::I32<&S_NoticeReward::id>,
                                    body::I32<&S_NoticeReward::amount>>;
    using NoticeBody = body::Fields<
        body::I32<&S_Notice::noticeId>, body::Str<&S_Notice::firstText>, body::Str<&S_Notice::bodyText>,
        body::Str<&S_Notice::secondText>, body::Str<&S_Notice::fourthText>,
        body::Room<body::Int32, &S_Notice::rewards, &S_Notice::rewardCount, RewardBody>,
        body::I32<&S_Notice::figureA>, body::I32<&S_Notice::figureB>, body::I32<&S_Notice::claimable, NotZero>>;
    using Reply = body::Fields<body::I32<&PacketActivityList::noticeId>,
                               body::List<body::Int32, &PacketActivityList::notices, NoticeBody>>;
    // Drops the notices held so far and reserves room for ten. Ten is no limit, as the vector
    // grows beyond it.
    bool init() override;
    // Returns what the Reply body consumed, measured before the texts are rewritten; turning the
    // three characters "[n]" into one does not change it.
    int read(SocketInputStream* in) override;
    int32_t count() const { return static_cast<int32_t>(notices.size()); }
};

class PacketActivityReward : public Message<PacketActivityReward, Ids<20010, 40014>, kRegistryFresh, Ids<20010, 40014>> {
public:
    static constexpr std::string_view kName = "PacketActivityReward";
    int32_t noticeId = 0;
    using Request = body::Fields<body::I32<&PacketActivityReward::noticeId>>;
};

class PacketUpdatePlayerInfo : public Message<PacketUpdatePlayerInfo, Ids<20013>> {
public:
    // With neither Request nor Reply described, the id is all this message declares.
    static constexpr std::string_view kName = "PacketUpdatePlayerInfo";
};

using PlayerMessages = TypeList<
    PacketNewPName,
    PacketNewPWarrior,
    PacketEnterGame,
    PacketPlayerInfo,
    PacketInfoChange,
    PacketTutorial,
    PacketOpenedFunc,
    PacketOFuncList,
    PacketCountryInfo,
    PacketCountry,
    PacketPowerTime,
    PacketPlayerForce,
    PacketActivity,
    PacketActivityList,
    PacketActivityReward,
    PacketUpdatePlayerInfo>;
