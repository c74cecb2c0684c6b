#pragma once
// Campaign and stage messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// CampaignMessages.cpp of this folder. Lists of this group have int32 counts.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Campaign/CampaignData.h"
#include "Protocol/Message.h"

class PacketCampList : public Message<PacketCampList, Ids<21001, 41001>> {
public:
    static constexpr std::string_view kName = "PacketCampList";
    bool init() override;
    std::vector<S_CampaignData> entries;  // room for 40 at start
    using Reply = body::Fields<body::List<
        body::Int32, &PacketCampList::entries,
        body::Fields<body::I32<&S_CampaignData::first>, body::I32<&S_CampaignData::second>>>>;
};

// The whole campaign list. The model copies the records; the next reply rewrites them here.
class PacketCampAll : public Message<PacketCampAll, Ids<21008, 41010>> {
public:
    static constexpr std::string_view kName = "PacketCampAll";
    static constexpr bool kHandReader = true;
    bool init() override;
    int read(SocketInputStream* in) override;
    int32_t capacity = 80;
    int32_t count = 0;
    std::vector<S_CampData> records;  // `count` of them are this reply's
};

class PacketLevelList : public Message<PacketLevelList, Ids<21002, 41002>> {
public:
    static constexpr std::string_view kName = "PacketLevelList";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t campaignId = 0;
    int32_t second = 0;
    int32_t third = 0;  // the star count the stage list shows
    bool flag = false;
    int32_t count = 0;
    std::map<int32_t, std::string> stages;  // stage id -> "{state,stars}"
    using Request = body::Fields<body::I32<&PacketLevelList::campaignId>>;
};

class PacketLevelDetail : public Message<PacketLevelDetail, Ids<21005, 41005>> {
public:
    static constexpr std::string_view kName = "PacketLevelDetail";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t campaignId = 0;
    int32_t stageId = 0;
    std::array<int32_t, 13> values{};  // values[k] is the reply's value k + 1
    int32_t rewardCount = 0;           // 0..6
    std::array<std::array<int32_t, 2>, 6> rewards{};
    bool received = false;  // a reply has been read at least once
    using Request = body::Fields<body::I32<&PacketLevelDetail::campaignId>, body::I32<&PacketLevelDetail::stageId>>;
};

class PacketLevelBattle : public Message<PacketLevelBattle, Ids<21003>> {
public:
    static constexpr std::string_view kName = "PacketLevelBattle";
    int32_t campaign = 0;
    int32_t stage = 0;
    int32_t forced = 0;       // forced attack, 1 or 0
    int32_t lowHpFight = 0;   // fight although the heroes' hit points are low, 1 or 0
    using Request = body::Fields<body::I32<&PacketLevelBattle::campaign>, body::I32<&PacketLevelBattle::stage>,
                                 body::I32<&PacketLevelBattle::forced>, body::I32<&PacketLevelBattle::lowHpFight>>;
};

// The granted campaign reward.
struct S_LevelClearResult {
    int32_t first = 0;
    int32_t unfilled1 = 0;
    int32_t experience = 0;
    int32_t silver = 0;
    int32_t reputation = 0;
    int32_t merit = 0;
    int32_t unfilled2 = 0;
    std::array<std::array<int32_t, 2>, 3> items{};  // (item id, count)
};

class PacketLevelClear : public Message<PacketLevelClear, Ids<21004, 41004>> {
public:
    static constexpr std::string_view kName = "PacketLevelClear";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t campaignId = 0;
    S_LevelClearResult result;
    using Request = body::Fields<body::I32<&PacketLevelClear::campaignId>>;
};

class PacketLBResult : public Message<PacketLBResult, Ids<41003>> {
public:
    static constexpr std::string_view kName = "PacketLBResult";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    std::map<int32_t, S_BattleHeroInfo> heroes;
    int16_t heroCount = 0;
    int32_t pairCount = 0;
    std::map<int32_t, int32_t> items;
};

// The battle result figures; the wire holds the four further figures in the order third, first,
// fourth, second.
class PacketLBInfo : public Message<PacketLBInfo, Ids<41006>> {
public:
    static constexpr std::string_view kName = "PacketLBInfo";
    int32_t resultKind = 0;
    int32_t third = 0;
    int32_t first = 0;
    int32_t fourth = 0;
    int32_t second = 0;
    int32_t picture = 0;
    int32_t firstStrength = 0;
    int32_t secondStrength = 0;
    using Reply = body::Fields<body::I32<&PacketLBInfo::resultKind>, body::I32<&PacketLBInfo::third>,
                               body::I32<&PacketLBInfo::first>, body::I32<&PacketLBInfo::fourth>,
                               body::I32<&PacketLBInfo::second>, body::I32<&PacketLBInfo::picture>,
                               body::I32<&PacketLBInfo::firstStrength>, body::I32<&PacketLBInfo::secondStrength>>;
};

class PacketBattleReward : public Message<PacketBattleReward, Ids<41013>> {
public:
    static constexpr std::string_view kName = "PacketBattleReward";
    int32_t campaignId = 0;
    using Reply = body::Fields<body::I32<&PacketBattleReward::campaignId>>;
};

class PacketHpLess : public Message<PacketHpLess, Ids<41008>> {
public:
    static constexpr std::string_view kName = "PacketHpLess";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    int32_t forced = 0;
    using Reply = body::Fields<body::I32<&PacketHpLess::campaignId>, body::I32<&PacketHpLess::stageId>,
                               body::I32<&PacketHpLess::forced>>;
};

class PacketMopup : public Message<PacketMopup, Ids<21006>> {
public:
    static constexpr std::string_view kName = "PacketMopup";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    int32_t rounds = 0;  // -1 when none was chosen
    using Request = body::Fields<body::I32<&PacketMopup::campaignId>, body::I32<&PacketMopup::stageId>,
                                 body::I32<&PacketMopup::rounds>>;
};

class PacketMopupCancel : public Message<PacketMopupCancel, Ids<21007>> {
public:
    static constexpr std::string_view kName = "PacketMopupCancel";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    using Request = body::Fields<body::I32<&PacketMopupCancel::campaignId>, body::I32<&PacketMopupCancel::stageId>>;
};

// Mop-up results: the whole list (41012) or one finished run (41007), into 150 slots, slot i
// holding run i + 1.
class PacketMopupReward : public Message<PacketMopupReward, Ids<41007, 41012>> {
public:
    static constexpr std::string_view kName = "PacketMopupReward";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    std::array<S_LevelReward, kMopupSlots> slots{};
    int32_t number = 0;  // runs of a list, or the slot number of a single run
};

class PacketUpdateCamp : public Message<PacketUpdateCamp, Ids<41011>, kRegistryFresh, Ids<41011>> {
public:
    static constexpr std::string_view kName = "PacketUpdateCamp";
    int32_t campaignId = 0;
    int32_t openState = 0;
    int32_t rewardState = 0;
    using Reply = body::Fields<body::I32<&PacketUpdateCamp::campaignId>, body::I32<&PacketUpdateCamp::openState>,
                               body::I32<&PacketUpdateCamp::rewardState>>;
};

class PacketUpdateCampLevel : public Message<PacketUpdateCampLevel, Ids<41009>, kRegistryFresh, Ids<41009>> {
public:
    static constexpr std::string_view kName = "PacketUpdateCampLevel";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    int32_t state = 0;
    using Reply = body::Fields<body::I32<&PacketUpdateCampLevel::campaignId>,
                               body::I32<&PacketUpdateCampLevel::stageId>, body::I32<&PacketUpdateCampLevel::state>>;
};

class PacketStrategyList : public Message<PacketStrategyList, Ids<22401, 42401>> {
public:
    static constexpr std::string_view kName = "PacketStrategyList";
    static constexpr bool kHandReader = true;
    int read(SocketInputStream* in) override;
    int32_t kind = 0;
    int32_t stageId = 0;
    int32_t first = 0;
    int32_t sentCount = 0;  // not used
    int32_t count = 0;      // blocks with a positive replay id
    std::array<S_Strategy, 3> strategies{};
    using Request = body::Fields<body::I32<&PacketStrategyList::kind>, body::I32<&PacketStrategyList::stageId>>;
    using Reply = body::Fields<
        body::I32<&PacketStrategyList::first>, body::I32<&PacketStrategyList::sentCount>,
        body::Repeat<&PacketStrategyList::strategies,
                     body::Fields<body::I32<&S_Strategy::replayId>, body::Str<&S_Strategy::name>,
                                  body::I32<&S_Strategy::figure>, body::I32<&S_Strategy::key>>>>;
};

// Kept second key first; the replay id goes out first.
class PacketBattleObserve : public Message<PacketBattleObserve, Ids<22402>> {
public:
    static constexpr std::string_view kName = "PacketBattleObserve";
    int32_t key = 0;
    int32_t replayId = 0;
    using Request = body::Fields<body::I32<&PacketBattleObserve::replayId>, body::I32<&PacketBattleObserve::key>>;
};

class PacketLevelMopup : public Message<PacketLevelMopup, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketLevelMopup";
    int32_t campaignId = 0;
    int32_t stageId = 0;
    int32_t rounds = 0;
    using Request = body::Fields<body::I32<&PacketLevelMopup::campaignId>, body::I32<&PacketLevelMopup::stageId>,
                                 body::I32<&PacketLevelMopup::rounds>>;
};

using CampaignMessages = TypeList<
    PacketCampList,
    PacketCampAll,
    PacketLevelList,
    PacketLevelDetail,
    PacketLevelBattle,
    PacketLevelClear,
    PacketLBResult,
    PacketLBInfo,
    PacketBattleReward,
    PacketHpLess,
    PacketMopup,
    PacketMopupCancel,
    PacketMopupReward,
    PacketUpdateCamp,
    PacketUpdateCampLevel,
    PacketStrategyList,
    PacketBattleObserve,
    PacketLevelMopup>;
