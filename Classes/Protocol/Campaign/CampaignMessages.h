#pragma once
// Campaign and stage messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// CampaignMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketCampList : public Message<PacketCampList, Ids<21001, 41001>> {
public:
    static constexpr std::string_view kName = "PacketCampList";
};

class PacketCampAll : public Message<PacketCampAll, Ids<21008, 41010>> {
public:
    static constexpr std::string_view kName = "PacketCampAll";
};

class PacketLevelList : public Message<PacketLevelList, Ids<21002, 41002>> {
public:
    static constexpr std::string_view kName = "PacketLevelList";
};

class PacketLevelDetail : public Message<PacketLevelDetail, Ids<21005, 41005>> {
public:
    static constexpr std::string_view kName = "PacketLevelDetail";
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

class PacketLevelClear : public Message<PacketLevelClear, Ids<21004, 41004>> {
public:
    static constexpr std::string_view kName = "PacketLevelClear";
    int32_t campaign = 0;  // campaign id, or the result screen's reward chest id
    using Request = body::Fields<body::I32<&PacketLevelClear::campaign>>;
};

class PacketLBResult : public Message<PacketLBResult, Ids<41003>> {
public:
    static constexpr std::string_view kName = "PacketLBResult";
};

class PacketLBInfo : public Message<PacketLBInfo, Ids<41006>> {
public:
    static constexpr std::string_view kName = "PacketLBInfo";
};

class PacketBattleReward : public Message<PacketBattleReward, Ids<41013>> {
public:
    static constexpr std::string_view kName = "PacketBattleReward";
};

class PacketHpLess : public Message<PacketHpLess, Ids<41008>> {
public:
    static constexpr std::string_view kName = "PacketHpLess";
};

class PacketMopup : public Message<PacketMopup, Ids<21006>> {
public:
    static constexpr std::string_view kName = "PacketMopup";
};

class PacketMopupCancel : public Message<PacketMopupCancel, Ids<21007>> {
public:
    static constexpr std::string_view kName = "PacketMopupCancel";
};

class PacketMopupReward : public Message<PacketMopupReward, Ids<41007, 41012>> {
public:
    static constexpr std::string_view kName = "PacketMopupReward";
};

class PacketUpdateCamp : public Message<PacketUpdateCamp, Ids<41011>, kRegistryFresh, Ids<41011>> {
public:
    static constexpr std::string_view kName = "PacketUpdateCamp";
};

class PacketUpdateCampLevel : public Message<PacketUpdateCampLevel, Ids<41009>, kRegistryFresh, Ids<41009>> {
public:
    static constexpr std::string_view kName = "PacketUpdateCampLevel";
};

class PacketStrategyList : public Message<PacketStrategyList, Ids<22401, 42401>> {
public:
    static constexpr std::string_view kName = "PacketStrategyList";
};

class PacketBattleObserve : public Message<PacketBattleObserve, Ids<22402>> {
public:
    static constexpr std::string_view kName = "PacketBattleObserve";
};

class PacketLevelMopup : public Message<PacketLevelMopup, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketLevelMopup";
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
