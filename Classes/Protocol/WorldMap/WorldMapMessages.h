#pragma once
// World-map, area, mine and PvP messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WorldMapMessages.cpp of this folder.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"

// One entry of the world-map list.
struct S_WorldMapEntry {
    int32_t mapId = 0;
    int32_t mark = 0;    // non-zero on the map where the player stands
    int32_t figure = 0;  // kept, not read
};

// The ten ints of the map-info reply.
struct S_WorldMapInfo {
    int32_t mapId = 0;
    int32_t busyCount = 0;
    int32_t territoryMax = 0;  // negative: no maximum
    int32_t territoryHeld = 0;
    std::array<int32_t, 3> econo{};      // the investment tip's three cost figures
    std::array<int32_t, 3> conditions{};  // one flag per condition line, 0 = met
};

// One castle, mine or spirit vein of an area page, in wire order. The mode fields a reply does not
// carry stay 0.
struct S_AreaList {
    int32_t placeId = 0;
    int32_t kind = 0;  // 1 castle, otherwise a mine or vein
    int32_t holderId = 0;
    std::string holderName;
    int32_t holderLevel = 0;  // sent first of the two holder figures
    int32_t holderHero = 0;
    int32_t grade = 0;  // the holder's nation: picks the picture
    int32_t hatred = 0;
    int32_t value = 0;
    int32_t outputSeconds = 0;
    int32_t mineState = 0;  // E_MineState
    int32_t truceSeconds = 0;
};

// One rival of the rival list, in wire order.
struct S_AggressionItem {
    int32_t rivalId = 0;  // rows show only rivals above 0
    int32_t heroId = 0;   // head picture
    std::string name;
    int32_t level = 0;
    int32_t hatred = 0;
    int32_t allianceId = 0;
    std::string allianceName;
};

// One mine area of the chooser: five ints.
struct S_MineItem {
    int32_t kind = 0;  // 2 silver mines, 3 medicine fields
    int32_t area = 0;  // also the level the area needs
    int32_t value = 0;  // kept, not shown
    int32_t open = 0;   // below 1: locked
    int32_t badge = 0;
};

// One place of a mine page, in wire order.
struct S_MineInfoItem {
    int32_t placeId = 0;
    int32_t rate = 0;  // shown output = rate x mine state
    int32_t occupantId = 0;
    int32_t countdown = 0;  // seconds of output left
    int32_t mineState = 0;  // E_MineState
    std::string occupantName;
    int32_t occupantLevel = 0;
    int32_t occupantHero = 0;
};

// One owner notice of a harvested or taken mine.
struct S_MineTip {
    int32_t key = 0;  // 0 or less: dropped
    int32_t kind = 0;  // 2 silver mine, 3 medicine field
    int32_t miningSeconds = 0;
    int32_t total = 0;
    std::string takerName;  // empty: the player's own harvest
};

namespace minewire {
using body::I32;
using body::Str;
using Rival = body::Fields<I32<&S_AggressionItem::rivalId>, I32<&S_AggressionItem::heroId>,
                           Str<&S_AggressionItem::name>, I32<&S_AggressionItem::level>,
                           I32<&S_AggressionItem::hatred>, I32<&S_AggressionItem::allianceId>,
                           Str<&S_AggressionItem::allianceName>>;
using Area = body::Fields<I32<&S_MineItem::kind>, I32<&S_MineItem::area>, I32<&S_MineItem::value>,
                          I32<&S_MineItem::open>, I32<&S_MineItem::badge>>;
using Place = body::Fields<I32<&S_MineInfoItem::placeId>, I32<&S_MineInfoItem::rate>,
                           I32<&S_MineInfoItem::occupantId>, I32<&S_MineInfoItem::countdown>,
                           I32<&S_MineInfoItem::mineState>, Str<&S_MineInfoItem::occupantName>,
                           I32<&S_MineInfoItem::occupantLevel>, I32<&S_MineInfoItem::occupantHero>>;
using Tip = body::Fields<I32<&S_MineTip::key>, I32<&S_MineTip::kind>, I32<&S_MineTip::miningSeconds>,
                         I32<&S_MineTip::total>, Str<&S_MineTip::takerName>>;
}  // namespace minewire

// The world-map list. The record room starts at 10 and grows to exactly the count of a longer reply;
// it never shrinks, so `count` tells how many records are current.
class PacketWorldMapList : public Message<PacketWorldMapList, Ids<20901, 40901>> {
public:
    static constexpr std::string_view kName = "PacketWorldMapList";
    static constexpr bool kHandReader = true;
    static constexpr size_t kInitialRoom = 10;
    int32_t count = 0;
    std::vector<S_WorldMapEntry> maps;
    using EntryBody = body::Fields<body::I32<&S_WorldMapEntry::mapId>, body::I32<&S_WorldMapEntry::mark>,
                                   body::I32<&S_WorldMapEntry::figure>>;

    bool init() override;
    int read(SocketInputStream* in) override;
};

class PacketWorldMapInfo : public Message<PacketWorldMapInfo, Ids<20902, 40902>> {
public:
    static constexpr std::string_view kName = "PacketWorldMapInfo";
    int32_t mapId = 0;
    S_WorldMapInfo info;
    using InfoBody = body::Fields<body::I32<&S_WorldMapInfo::mapId>, body::I32<&S_WorldMapInfo::busyCount>,
                                  body::I32<&S_WorldMapInfo::territoryMax>, body::I32<&S_WorldMapInfo::territoryHeld>,
                                  body::Repeat<&S_WorldMapInfo::econo, body::Elem<body::Int32>>,
                                  body::Repeat<&S_WorldMapInfo::conditions, body::Elem<body::Int32>>>;
    using Request = body::Fields<body::I32<&PacketWorldMapInfo::mapId>>;
    using Reply = body::Fields<body::Rec<&PacketWorldMapInfo::info, InfoBody>>;
};

// Migration: the reply's map id overwrites the requested one.
class PacketMapRemoval : public Message<PacketMapRemoval, Ids<20903, 40903>> {
public:
    static constexpr std::string_view kName = "PacketMapRemoval";
    int32_t mapId = 0;
    int32_t castlePage = 0;
    using Request = body::Fields<body::I32<&PacketMapRemoval::mapId>>;
    using Reply = body::Fields<body::I32<&PacketMapRemoval::mapId>, body::I32<&PacketMapRemoval::castlePage>>;
};

// Investment: the reply sends the territory maximum before the busy count.
class PacketMapInvest : public Message<PacketMapInvest, Ids<20904, 40904>> {
public:
    static constexpr std::string_view kName = "PacketMapInvest";
    int32_t mapId = 0;
    int32_t amount = 0;
    int32_t busyCount = 0;
    int32_t territoryMax = 0;
    std::array<int32_t, 3> econo{};
    using Request = body::Fields<body::I32<&PacketMapInvest::mapId>, body::I32<&PacketMapInvest::amount>>;
    using Reply = body::Fields<body::I32<&PacketMapInvest::territoryMax>, body::I32<&PacketMapInvest::busyCount>,
                               body::Repeat<&PacketMapInvest::econo, body::Elem<body::Int32>>>;
};

// The area entry bodies: the common head, then the fields the page's mode carries.
using AreaHeadFields = body::Fields<body::I32<&S_AreaList::placeId>, body::I32<&S_AreaList::kind>,
                                    body::I32<&S_AreaList::holderId>, body::Str<&S_AreaList::holderName>,
                                    body::I32<&S_AreaList::holderLevel>, body::I32<&S_AreaList::holderHero>,
                                    body::I32<&S_AreaList::grade>>;
using AreaCastleFields = body::Fields<body::I32<&S_AreaList::hatred>, body::I32<&S_AreaList::truceSeconds>>;
using AreaMineFields = body::Fields<body::I32<&S_AreaList::value>, body::I32<&S_AreaList::outputSeconds>,
                                    body::I32<&S_AreaList::mineState>>;
using AreaVeinFields = body::Fields<body::I32<&S_AreaList::hatred>, body::I32<&S_AreaList::value>,
                                    body::I32<&S_AreaList::outputSeconds>, body::I32<&S_AreaList::mineState>>;

// The castle and mine pages of a map. The entries' length follows the header's mode.
class PacketAreaList : public Message<PacketAreaList, Ids<20905, 40905>> {
public:
    static constexpr std::string_view kName = "PacketAreaList";
    static constexpr bool kHandReader = true;
    int32_t requestAreaId = 0;
    int32_t requestPage = 0;
    int32_t areaId = 0;
    int32_t page = 0;
    int32_t pageCount = 0;
    int32_t count = 0;
    int32_t mode = 0;  // 1 castles, 2 mines
    std::vector<S_AreaList> areas;
    using Request = body::Fields<body::I32<&PacketAreaList::requestAreaId>, body::I32<&PacketAreaList::requestPage>>;
    using Header = body::Fields<body::I32<&PacketAreaList::areaId>, body::I32<&PacketAreaList::page>,
                                body::I32<&PacketAreaList::pageCount>, body::I32<&PacketAreaList::count>,
                                body::I32<&PacketAreaList::mode>>;

    int read(SocketInputStream* in) override;
};

// The spirit-vein page: its entries always carry the four vein fields.
class PacketSpiritList : public Message<PacketSpiritList, Ids<20907, 40907>> {
public:
    static constexpr std::string_view kName = "PacketSpiritList";
    static constexpr bool kHandReader = true;
    int32_t requestAreaId = 0;
    int32_t requestPage = 0;
    int32_t areaId = 0;
    int32_t page = 0;
    int32_t count = 0;
    std::vector<S_AreaList> areas;
    using Request =
        body::Fields<body::I32<&PacketSpiritList::requestAreaId>, body::I32<&PacketSpiritList::requestPage>>;
    using Header = body::Fields<body::I32<&PacketSpiritList::areaId>, body::I32<&PacketSpiritList::page>,
                                body::I32<&PacketSpiritList::count>>;

    int read(SocketInputStream* in) override;
};

// Kept as it arrives; nothing reads it.
class PacketCityInfo : public Message<PacketCityInfo, Ids<20906, 40906>> {
public:
    static constexpr std::string_view kName = "PacketCityInfo";
    static constexpr bool kHandReader = true;
    int32_t first = 0;
    int32_t second = 0;
    int32_t value = 0;
    int32_t kind = 0;
    std::array<int32_t, 2> extra{};  // two for kind 1, one for kind 2
    using Request = body::Fields<body::I32<&PacketCityInfo::first>, body::I32<&PacketCityInfo::second>>;

    int read(SocketInputStream* in) override;
};

class PacketGiveUp : public Message<PacketGiveUp, Ids<20908, 40908>> {
public:
    static constexpr std::string_view kName = "PacketGiveUp";
    std::array<int32_t, 3> values{};
    using Request = body::Fields<body::Repeat<&PacketGiveUp::values, body::Elem<body::Int32>>>;
};

class PacketHarvest : public Message<PacketHarvest, Ids<20909, 40909>, kRegistryFresh, Ids<40909>> {
public:
    static constexpr std::string_view kName = "PacketHarvest";
    std::array<int32_t, 3> values{};
    using Request = body::Fields<body::Repeat<&PacketHarvest::values, body::Elem<body::Int32>>>;
};

class PacketAgainst : public Message<PacketAgainst, Ids<20502, 40504>> {
public:
    static constexpr std::string_view kName = "PacketAgainst";
    int32_t targetId = 0;
    int32_t attackKind = 0;
    int32_t confirm = 0;  // a field of its own: it survives the reply
    // The reply's ten ints.
    int32_t outcome = 0;  // above 0: the attacker won
    int32_t buildingId = 0;
    int32_t merit = 0;
    int32_t bookId = 0;
    int32_t part = 0;  // 0 none, 1 A, 2 B, 3 C
    int32_t value = 0;  // copied into the result block only
    int32_t outcomeValue = 0;
    int32_t silver = 0;
    int32_t itemId = 0;
    int32_t itemCount = 0;
    using Request = body::Fields<body::I32<&PacketAgainst::targetId>, body::I32<&PacketAgainst::attackKind>,
                                 body::I32<&PacketAgainst::confirm>>;
    using Reply = body::Fields<body::I32<&PacketAgainst::outcome>, body::I32<&PacketAgainst::buildingId>,
                               body::I32<&PacketAgainst::merit>, body::I32<&PacketAgainst::bookId>,
                               body::I32<&PacketAgainst::part>, body::I32<&PacketAgainst::value>,
                               body::I32<&PacketAgainst::outcomeValue>, body::I32<&PacketAgainst::silver>,
                               body::I32<&PacketAgainst::itemId>, body::I32<&PacketAgainst::itemCount>>;
};

// The mine, vein and occupation fights share one reply form: outcome, defender id (0: only
// monsters held the place), defender name, second outcome value.
class PacketMineWar : public Message<PacketMineWar, Ids<20503, 40505>> {
public:
    static constexpr std::string_view kName = "PacketMineWar";
    int32_t outcome = 0;
    int32_t defenderId = 0;
    std::string defenderName;
    int32_t outcomeValue = 0;
    int32_t first = 0;
    int32_t second = 0;
    using Request = body::Fields<body::I32<&PacketMineWar::first>, body::I32<&PacketMineWar::second>>;
    using Reply = body::Fields<body::I32<&PacketMineWar::outcome>, body::I32<&PacketMineWar::defenderId>,
                               body::Str<&PacketMineWar::defenderName>, body::I32<&PacketMineWar::outcomeValue>>;
};

class PacketSpiritWar : public Message<PacketSpiritWar, Ids<20504, 40506>> {
public:
    static constexpr std::string_view kName = "PacketSpiritWar";
    int32_t outcome = 0;
    int32_t defenderId = 0;
    std::string defenderName;
    int32_t outcomeValue = 0;
    int32_t first = 0;
    int32_t second = 0;
    using Request = body::Fields<body::I32<&PacketSpiritWar::first>, body::I32<&PacketSpiritWar::second>>;
    using Reply = body::Fields<body::I32<&PacketSpiritWar::outcome>, body::I32<&PacketSpiritWar::defenderId>,
                               body::Str<&PacketSpiritWar::defenderName>,
                               body::I32<&PacketSpiritWar::outcomeValue>>;
};

// Made fresh for each received frame: the reply's two values go back with the battle-report question.
class PacketWarinfo : public Message<PacketWarinfo, Ids<20505, 40507>, kRegistryFresh, Ids<40507>> {
public:
    static constexpr std::string_view kName = "PacketWarinfo";
    int32_t first = 0;
    int32_t second = 0;
    using Request = body::Fields<body::I32<&PacketWarinfo::first>, body::I32<&PacketWarinfo::second>>;
    using Reply = body::Fields<body::I32<&PacketWarinfo::first>, body::I32<&PacketWarinfo::second>>;
};

// The rival list: the refresh cost and the rivals, emptied before each read.
class PacketAggressionList : public Message<PacketAggressionList, Ids<20508, 40508>> {
public:
    static constexpr std::string_view kName = "PacketAggressionList";
    int32_t request = 0;  // screens send 0, the refresh button 1
    int32_t cost = 0;
    std::vector<S_AggressionItem> rivals;
    using Request = body::Fields<body::I32<&PacketAggressionList::request>>;
    using Reply = body::Fields<body::I32<&PacketAggressionList::cost>,
                               body::List<body::Int32, &PacketAggressionList::rivals, minewire::Rival>>;
};

// The mine areas: a map by kind that later entries overwrite and no read empties.
class PacketMineList : public Message<PacketMineList, Ids<20510, 40510>> {
public:
    static constexpr std::string_view kName = "PacketMineList";
    static constexpr bool kHandReader = true;
    std::map<int32_t, S_MineItem> areas;

    int read(SocketInputStream* in) override;
};

// One page of a mine area: five header ints and the places by id, emptied before each read.
class PacketMineInfo : public Message<PacketMineInfo, Ids<20511, 40511>> {
public:
    static constexpr std::string_view kName = "PacketMineInfo";
    static constexpr bool kHandReader = true;
    int32_t kind = 0;  // 2 silver, 3 medicine
    int32_t area = 0;
    int32_t page = 0;
    int32_t pageCount = 0;
    int32_t count = 0;
    std::map<int32_t, S_MineInfoItem> places;
    using Request = body::Fields<body::I32<&PacketMineInfo::kind>, body::I32<&PacketMineInfo::area>,
                                 body::I32<&PacketMineInfo::page>>;
    using Header = body::Fields<body::I32<&PacketMineInfo::kind>, body::I32<&PacketMineInfo::area>,
                                body::I32<&PacketMineInfo::page>, body::I32<&PacketMineInfo::pageCount>,
                                body::I32<&PacketMineInfo::count>>;

    int read(SocketInputStream* in) override;
};

class PacketMineFighting : public Message<PacketMineFighting, Ids<20512, 40512>> {
public:
    static constexpr std::string_view kName = "PacketMineFighting";
    int32_t outcome = 0;
    int32_t defenderId = 0;
    std::string defenderName;
    int32_t outcomeValue = 0;
    int32_t targetId = 0;  // slot, notice or target id
    int32_t source = 0;
    using Request = body::Fields<body::I32<&PacketMineFighting::targetId>, body::I32<&PacketMineFighting::source>>;
    using Reply = body::Fields<body::I32<&PacketMineFighting::outcome>, body::I32<&PacketMineFighting::defenderId>,
                               body::Str<&PacketMineFighting::defenderName>,
                               body::I32<&PacketMineFighting::outcomeValue>>;
};

class PacketDoubleMine : public Message<PacketDoubleMine, Ids<20513, 40513>> {
public:
    static constexpr std::string_view kName = "PacketDoubleMine";
    int32_t slotId = 0;
    using Request = body::Fields<body::I32<&PacketDoubleMine::slotId>>;
};

class PacketGiveUpMine : public Message<PacketGiveUpMine, Ids<20514, 40514>> {
public:
    static constexpr std::string_view kName = "PacketGiveUpMine";
    int32_t slotId = 0;
    using Request = body::Fields<body::I32<&PacketGiveUpMine::slotId>>;
};

// The queued owner notices: each read appends one; the handler empties the list.
class PacketReceiveTip : public Message<PacketReceiveTip, Ids<20515, 40515>> {
public:
    static constexpr std::string_view kName = "PacketReceiveTip";
    std::vector<S_MineTip> tips;
    bool init() override {
        tips.clear();
        return Message::init();
    }
    using Reply = body::Fields<body::Append<&PacketReceiveTip::tips, minewire::Tip>>;
};

class PacketReceiveOutput : public Message<PacketReceiveOutput, Ids<20516, 40516>> {
public:
    static constexpr std::string_view kName = "PacketReceiveOutput";
    int32_t noticeId = 0;  // the reply's first int replaces the request's
    int32_t second = 0;
    int32_t third = 0;
    using Request = body::Fields<body::I32<&PacketReceiveOutput::noticeId>>;
    using Reply = body::Fields<body::I32<&PacketReceiveOutput::noticeId>, body::I32<&PacketReceiveOutput::second>,
                               body::I32<&PacketReceiveOutput::third>>;
};

using WorldMapMessages = TypeList<
    PacketWorldMapList,
    PacketWorldMapInfo,
    PacketMapRemoval,
    PacketMapInvest,
    PacketAreaList,
    PacketSpiritList,
    PacketCityInfo,
    PacketGiveUp,
    PacketHarvest,
    PacketAgainst,
    PacketMineWar,
    PacketSpiritWar,
    PacketWarinfo,
    PacketAggressionList,
    PacketMineList,
    PacketMineInfo,
    PacketMineFighting,
    PacketDoubleMine,
    PacketGiveUpMine,
    PacketReceiveTip,
    PacketReceiveOutput>;
