#pragma once
// VIP, shop and mission messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// VipMessages.cpp of this folder.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"

// One shop offer, twelve ints in wire order.
struct S_ShopItemInfo {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t bundleCount = 0;
    int32_t needCityLevel = 0;
    int32_t needRank = 0;
    int32_t needVip = 0;
    int32_t priceItem1 = 0;
    int32_t price1 = 0;
    int32_t priceItem2 = 0;
    int32_t price2 = 0;
    int32_t bought = 0;
    int32_t limit = 0;  // -1 = unlimited
    using Desc = body::Fields<body::I32<&S_ShopItemInfo::entryId>, body::I32<&S_ShopItemInfo::itemId>,
                              body::I32<&S_ShopItemInfo::bundleCount>, body::I32<&S_ShopItemInfo::needCityLevel>,
                              body::I32<&S_ShopItemInfo::needRank>, body::I32<&S_ShopItemInfo::needVip>,
                              body::I32<&S_ShopItemInfo::priceItem1>, body::I32<&S_ShopItemInfo::price1>,
                              body::I32<&S_ShopItemInfo::priceItem2>, body::I32<&S_ShopItemInfo::price2>,
                              body::I32<&S_ShopItemInfo::bought>, body::I32<&S_ShopItemInfo::limit>>;
};

// The shop-list and black-market replies keep the entry ids in reply order and the records by id
// (a repeated id keeps its last record). Moves the records read into both, emptied first.
void indexShopRecords(std::vector<S_ShopItemInfo>& records, std::vector<int32_t>& order,
                      std::map<int32_t, S_ShopItemInfo>& items);

class PacketVipCheck : public Message<PacketVipCheck, Ids<21401, 41401>> {
public:
    static constexpr std::string_view kName = "PacketVipCheck";
    int32_t level = 0;
    int32_t goldToNext = 0;  // gold still to recharge for the next level
    using Reply = body::Fields<body::I32<&PacketVipCheck::level>, body::I32<&PacketVipCheck::goldToNext>>;
};

class PacketVipShop : public Message<PacketVipShop, Ids<21402, 21403, 21404, 21405, 41402, 41403, 41404, 41405>> {
public:
    static constexpr std::string_view kName = "PacketVipShop";
    static constexpr uint16_t kAddPowerId = 21405;
    static constexpr uint16_t kAddPowerReplyId = 41405;
    static constexpr bool kHandReader = true;
    int32_t powerArgument = 0;  // 0 asks for the price, 1 buys
    int32_t powerPrice = 0;     // gold
    int32_t kept = 0;
    int32_t powerAmount = 0;
    int32_t seatKept = 0;  // the one int of the seat replies, read and not used
    using Request = body::Fields<body::I32<&PacketVipShop::powerArgument>>;
    using Reply = body::Fields<body::I32<&PacketVipShop::powerPrice>, body::I32<&PacketVipShop::kept>,
                               body::I32<&PacketVipShop::powerAmount>>;
    using SeatReply = body::Fields<body::I32<&PacketVipShop::seatKept>>;
    // Only the stamina request has a body; the reply of each id has its own form.
    int write(SocketOutputStream* out) override;
    int read(SocketInputStream* in) override;
};

class PacketVipLvNeed : public Message<PacketVipLvNeed, Ids<41406>> {
public:
    static constexpr std::string_view kName = "PacketVipLvNeed";
    int32_t needLevel = 0;
    using Reply = body::Fields<body::I32<&PacketVipLvNeed::needLevel>>;
};

// Asks whether recharging is open; the reply's text is shown when it is not.
class PacketRecharge : public Message<PacketRecharge, Ids<21407, 41407>> {
public:
    static constexpr std::string_view kName = "PacketRecharge";
    int32_t openFlag = 0;  // 1 = open
    std::string text;
    using Reply = body::Fields<body::I32<&PacketRecharge::openFlag>, body::Str<&PacketRecharge::text>>;
};

// One main task: its id, progress and state (0 in progress, 1 just accepted, 2 done).
struct S_TaskInfo {
    int32_t id = 0;
    int32_t progress = 0;
    int32_t state = 0;
    bool operator==(const S_TaskInfo&) const = default;
};

// One daily task: its id (-1 the day's closing bonus), progress and target.
struct S_DaylyMission {
    int32_t id = 0;
    int32_t progress = 0;
    int32_t target = 0;
    bool operator==(const S_DaylyMission&) const = default;
};

// The main task list: a count, then {task id, progress} pairs, into a map emptied per read (a
// repeated id keeps its first entry; every state starts at 0).
class PacketMissionCheck : public Message<PacketMissionCheck, Ids<21501, 41503>> {
public:
    static constexpr std::string_view kName = "PacketMissionCheck";
    static constexpr bool kHandReader = true;
    struct S_Entry {
        int32_t id = 0;
        int32_t progress = 0;
    };
    std::vector<S_Entry> entries;  // as they came, before the map is built
    std::map<int32_t, S_TaskInfo> tasks;
    using Reply = body::Fields<body::List<
        body::Int32, &PacketMissionCheck::entries,
        body::Fields<body::I32<&S_Entry::id>, body::I32<&S_Entry::progress>>>>;
    int read(SocketInputStream* in) override;
};

// A main task's claim: the task id both ways. Its reader also drops the id from the shared task
// list message.
class PacketMissionReward : public Message<PacketMissionReward, Ids<21502, 41504>, kRegistryFresh, Ids<41504>> {
public:
    static constexpr std::string_view kName = "PacketMissionReward";
    static constexpr bool kHandReader = true;
    int32_t taskId = 0;
    using Request = body::Fields<body::I32<&PacketMissionReward::taskId>>;
    using Reply = body::Fields<body::I32<&PacketMissionReward::taskId>>;
    int read(SocketInputStream* in) override;
};

// The daily list: completions today, a count, then {id, progress, target}, into a map emptied per
// read (a repeated id replaces the earlier entry).
class PacketDaylyMission : public Message<PacketDaylyMission, Ids<21503, 41505>> {
public:
    static constexpr std::string_view kName = "PacketDaylyMission";
    static constexpr bool kHandReader = true;
    int32_t completions = 0;
    std::vector<S_DaylyMission> entries;
    std::map<int32_t, S_DaylyMission> daylies;
    using Reply = body::Fields<
        body::I32<&PacketDaylyMission::completions>,
        body::List<body::Int32, &PacketDaylyMission::entries,
                   body::Fields<body::I32<&S_DaylyMission::id>, body::I32<&S_DaylyMission::progress>,
                                body::I32<&S_DaylyMission::target>>>>;
    int read(SocketInputStream* in) override;
};

// A daily claim: the daily id and the claim mode (0 claim, 1 finish now); the reply is bare.
class PacketDaylyFinished : public Message<PacketDaylyFinished, Ids<21504, 41506>> {
public:
    static constexpr std::string_view kName = "PacketDaylyFinished";
    int32_t daylyId = 0;
    int32_t mode = 0;
    using Request = body::Fields<body::I32<&PacketDaylyFinished::daylyId>, body::I32<&PacketDaylyFinished::mode>>;
};

// A task was accepted: its id, gathered (first kept) until the handler moves the entries out.
class PacketTaskAccept : public Message<PacketTaskAccept, Ids<41501>> {
public:
    static constexpr std::string_view kName = "PacketTaskAccept";
    static constexpr bool kHandReader = true;
    int32_t taskId = 0;
    std::map<int32_t, S_TaskInfo> accepted;
    using Reply = body::Fields<body::I32<&PacketTaskAccept::taskId>>;
    int read(SocketInputStream* in) override;
};

// A main task is done: its id. The ids wait here until a push finds the task panel open; each id
// is held once, and at most kMaxWaiting of them (the oldest go first). `fresh` holds the ids
// reported since the handler last ran, so that two pushes read in one tick count twice.
class PacketMissionTips : public Message<PacketMissionTips, Ids<41502>> {
public:
    static constexpr std::string_view kName = "PacketMissionTips";
    static constexpr bool kHandReader = true;
    static constexpr size_t kMaxWaiting = 256;
    int32_t taskId = 0;
    std::deque<int32_t> doneIds;
    std::vector<int32_t> fresh;
    using Reply = body::Fields<body::I32<&PacketMissionTips::taskId>>;
    int read(SocketInputStream* in) override;
};

class PacketShopList : public Message<PacketShopList, Ids<22501, 42501>> {
public:
    static constexpr std::string_view kName = "PacketShopList";
    static constexpr bool kHandReader = true;
    int32_t shopTab = 0;  // 1 equipment, 2 heroes, 3 props, 4 black market, 5 army
    int32_t kindEcho = 0;
    std::vector<S_ShopItemInfo> records;  // as read; moved into the order and the map
    int32_t refreshSeconds = 0;
    int32_t refreshPrice = 0;
    std::vector<int32_t> order;
    std::map<int32_t, S_ShopItemInfo> items;
    using Request = body::Fields<body::I32<&PacketShopList::shopTab>>;
    using Reply = body::Fields<body::I32<&PacketShopList::kindEcho>,
                               body::List<body::Int32, &PacketShopList::records, S_ShopItemInfo::Desc>,
                               body::I32<&PacketShopList::refreshSeconds>, body::I32<&PacketShopList::refreshPrice>>;
    int read(SocketInputStream* in) override;
};

// A purchase: arguments entry, count, tab, price kind; written tab, entry, price kind, count.
class PacketShopBuy : public Message<PacketShopBuy, Ids<22502, 42502>> {
public:
    static constexpr std::string_view kName = "PacketShopBuy";
    int32_t shopTab = 0;
    int32_t entryId = 0;
    int32_t priceKind = 0;
    int32_t count = 0;
    using Request = body::Fields<body::I32<&PacketShopBuy::shopTab>, body::I32<&PacketShopBuy::entryId>,
                                 body::I32<&PacketShopBuy::priceKind>, body::I32<&PacketShopBuy::count>>;
};

// An immediate black-market rotation for gold; the reply has the shop list's layout.
class PacketShopBlack : public Message<PacketShopBlack, Ids<22503, 42503>> {
public:
    static constexpr std::string_view kName = "PacketShopBlack";
    static constexpr bool kHandReader = true;
    int32_t kindEcho = 0;
    std::vector<S_ShopItemInfo> records;
    int32_t refreshSeconds = 0;
    int32_t refreshPrice = 0;
    std::vector<int32_t> order;
    std::map<int32_t, S_ShopItemInfo> items;
    using Reply = body::Fields<body::I32<&PacketShopBlack::kindEcho>,
                               body::List<body::Int32, &PacketShopBlack::records, S_ShopItemInfo::Desc>,
                               body::I32<&PacketShopBlack::refreshSeconds>, body::I32<&PacketShopBlack::refreshPrice>>;
    int read(SocketInputStream* in) override;
};

using VipMessages = TypeList<
    PacketVipCheck,
    PacketVipShop,
    PacketVipLvNeed,
    PacketRecharge,
    PacketMissionCheck,
    PacketMissionReward,
    PacketDaylyMission,
    PacketDaylyFinished,
    PacketTaskAccept,
    PacketMissionTips,
    PacketShopList,
    PacketShopBuy,
    PacketShopBlack>;
