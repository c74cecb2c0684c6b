/*
 * Turns the bytes of dungeon replies into the fields of their message objects, where a plain field
 * list is not enough. The readers take ints and strings strictly in wire order, so an unwanted
 * value is still read, or whatever follows it would shift. List lengths go through countOf, which
 * hands readCount the smallest size a row can have. Each read answers how much it consumed. Three
 * messages size their rows in init, which has to run before their read.
 */
#include "Protocol/Dungeon/DungeonMessages.h"

#include <algorithm>

#include "Config/CampaignTables.h"
#include "Config/SkillTables.h"

namespace {

constexpr size_t kListRoom = 20;

// Minimum wire widths, for the count checks of readCount.
template <uint32_t N>
struct Width {
    // Least bytes per row: 4 for an int, 2 for a string. A member has five ints and a name, 5 * 4
    // + 2 = 22; a formation has four ints and its seat count, 5 * 4 = 20. A field added to a
    // reader has to be added to its width too.
    static constexpr uint32_t kMin = N;
};
using PairWidth = Width<8>;
using EntryWidth = Width<12>;
using TeamWidth = Width<28>;
using MemberWidth = Width<22>;
using EmbattleWidth = Width<20>;
using SeatWidth = Width<14>;
using CampBlockWidth = Width<12>;

template <class W>
uint32_t countOf(SocketInputStream* in) {
    return body::readCount<body::Int32, W>(*in);
}

int consumedSince(SocketInputStream* in, uint32_t head) {
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}

// n (item id, count) pairs; the first `room` are kept, the rest read and dropped. Answers the kept count.
template <size_t Room>
int32_t readRewards(SocketInputStream* in, std::array<std::array<int32_t, 2>, Room>& pairs) {
    const uint32_t n = countOf<PairWidth>(in);
    // Cleared first, so cells past the new count do not keep values of an earlier reply.
    pairs = {};
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t id = in->readInt();
        const int32_t count = in->readInt();
        // With Room 5 and n 7, the last two pairs are still read to move the stream past them, and
        // 5 is returned.
        if (i < Room) pairs[i] = {id, count};
    }
    return static_cast<int32_t>(std::min<uint32_t>(n, Room));
}

// A growable list: room for `capacity`, replaced by a zeroed array of the count when more arrive.
void makeRoom(std::vector<S_MFBLevelData>& entries, int32_t& capacity, uint32_t n) {
    // With capacity 20, a reply of 25 rows reallocates and sets 25. A following reply of 10 reuses
    // that array, and rows 10 to 24 keep their old values.
    if (n > static_cast<uint32_t>(capacity)) {
        entries.assign(n, S_MFBLevelData{});
        capacity = static_cast<int32_t>(n);
    }
}

}  // namespace

bool PacketMFBList::init() {
    // A new object already says capacity 20 while entries is empty. Without this step a list of up
    // to 20 rows would pass makeRoom and index an empty vector.
    capacity = static_cast<int32_t>(kListRoom);
    entries.assign(kListRoom, S_MFBLevelData{});
    return Message::init();
}

int PacketMFBList::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    for (int32_t& v : values) v = in->readInt();
    const uint32_t n = countOf<EntryWidth>(in);
    makeRoom(entries, capacity, n);
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        S_MFBLevelData& e = entries[i];
        e.id = in->readInt();
        // Exactly 1 means open, so 2 counts as closed here; PacketSFBList tests for 2 instead.
        e.open = in->readInt() == 1;
        e.third = in->readInt();
    }
    return consumedSince(in, head);
}

int PacketMFBDetail::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    dungeonId = in->readInt();
    open = in->readInt() == 1;
    third = in->readInt();
    fourth = in->readInt();
    maxMembers = in->readInt();
    sixth = in->readInt();
    seventh = in->readInt();
    inTeam = in->readInt() == 1;
    rewardCount = readRewards(in, rewards);
    return consumedSince(in, head);
}

int PacketMFBTeam::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    dungeonId = in->readInt();
    const uint32_t n = countOf<TeamWidth>(in);
    // Sized to the count and reset, so no team of an earlier reply survives.
    teams.assign(n, S_MFBTeams{});
    count = static_cast<int32_t>(n);
    for (S_MFBTeams& t : teams) {
        t.teamId = in->readInt();
        t.name = in->readString();
        for (int32_t& f : t.figures) f = in->readInt();
        t.fifth = in->readInt();
        t.limit = in->readString();
        // An empty limit is replaced by the text for "no limit", so the field is not empty after a
        // read.
        if (t.limit.empty()) t.limit = "无限制";
    }
    return consumedSince(in, head);
}

int PacketMFBMemer::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    first = in->readInt();
    second = in->readInt();
    leaderId = in->readInt();
    seconds = in->readInt();
    const uint32_t n = countOf<MemberWidth>(in);
    for (uint32_t i = 0; i < n; ++i) {
        S_MFBMember dropped;
        // Rows past the ninth go into a scratch record: for n = 11 two are read and forgotten, and
        // count becomes 9.
        S_MFBMember& m = i < members.size() ? members[i] : dropped;
        m.memberId = in->readInt();
        m.name = in->readString();
        m.hidden = in->readInt();
        m.first = in->readInt();
        m.fullHealth = in->readInt();
        m.second = in->readInt();
    }
    count = static_cast<int32_t>(std::min<uint32_t>(n, kRoom));
    return consumedSince(in, head);
}

int PacketMFBView::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    embattles.clear();
    activeId = -1;
    const uint32_t n = countOf<EmbattleWidth>(in);
    count = static_cast<int32_t>(n);
    // Fetched just when there is a formation to look up. Without a table or a matching row the
    // texts keep their defaults.
    ConfigEmbattle* table = n ? ConfigEmbattle::getInstance() : nullptr;
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        Embattle e;
        e.embattleId = in->readInt();
        e.level = static_cast<int16_t>(in->readInt());
        e.active = in->readInt() == 1;
        e.power = in->readInt();
        e.powerChange = 0;
        const uint32_t k = countOf<SeatWidth>(in);
        for (uint32_t j = 0; j < k; ++j) {
            // Wire slots count from 1, the grid from 0.
            const int32_t slot = body::zeroBased(in->readInt());
            const int32_t memberId = in->readInt();
            const int32_t heroId = in->readInt();
            const std::string name = in->readString();
            // A slot outside the grid is read and not stored.
            e.setWarrior(slot, heroId);
            e.setMember(slot, memberId, name);
        }
        if (const EmbattleItem* row = table ? table->getEmbattle(e.embattleId, e.level) : nullptr) {
            e.name = row->name;
            e.des = row->des;
            e.resource = row->resource;
            e.plist = row->plist;
        }
        // If several formations are flagged active, the last one read wins.
        if (e.active) activeId = e.embattleId;
        // Assignment lets a repeated id replace the earlier formation, while count stays the
        // number sent.
        embattles[e.embattleId] = std::move(e);
    }
    // A reply that ran short is dropped whole, so no half-read formation stays in the map.
    if (in->isShort()) {
        embattles.clear();
        activeId = -1;
        count = 0;
    }
    return consumedSince(in, head);
}

int PacketMFBInvite::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // The lookup follows readBody because it needs the dungeonId just read; without the table the
    // name is empty.
    ConfigMFB* table = ConfigMFB::getInstance();
    dungeonName = table ? table->getLevelName(dungeonId) : std::string();
    return consumed;
}

bool PacketSFBCamp::init() {
    ConfigSFB* table = ConfigSFB::getInstance();
    // With no table there are no rows, and read then skips every pair.
    entries.assign(table ? static_cast<size_t>(table->campaignAmount()) : 0, S_MFBLevelData{});
    return Message::init();
}

int PacketSFBCamp::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    // Rows are filled by number, not in sequence, so campaigns the reply leaves out must be reset
    // here.
    std::fill(entries.begin(), entries.end(), S_MFBLevelData{});
    const uint32_t n = countOf<PairWidth>(in);
    int32_t highest = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t number = in->readInt();
        const int32_t value = in->readInt();
        // Tested after both ints are read, so a skipped pair does not shift the next one. Number 3
        // lands at index 2; 0 or a number above the table size is passed over.
        if (number < 1 || static_cast<size_t>(number) > entries.size()) continue;
        S_MFBLevelData& e = entries[static_cast<size_t>(number - 1)];
        e.id = number;
        e.open = value > 0;
        e.third = 9;
        highest = std::max(highest, number);
    }
    // Pairs for campaigns 1 and 5 give n = 2 but highest = 5, and count becomes 5 so that it
    // reaches index 4.
    count = std::max(static_cast<int32_t>(n), highest);
    return consumedSince(in, head);
}

bool PacketSFBList::init() {
    capacity = static_cast<int32_t>(kListRoom);
    entries.assign(kListRoom, S_MFBLevelData{});
    return Message::init();
}

int PacketSFBList::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    campaignId = in->readInt();
    flag = in->readInt() == 2;
    const uint32_t n = countOf<PairWidth>(in);
    makeRoom(entries, capacity, n);
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        S_MFBLevelData& e = entries[i];
        e.id = in->readInt();
        e.open = in->readInt() == 2;
        // These rows carry no third value on the wire, so a constant fills it.
        e.third = 9;
    }
    return consumedSince(in, head);
}

int PacketSFBDetail::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    campaignId = in->readInt();
    stageId = in->readInt();
    stamina = in->readInt();
    cleared = in->readInt() == 2;
    fifth = in->readInt();
    sixth = in->readInt();
    rewardCount = readRewards(in, rewards);
    return consumedSince(in, head);
}

int PacketSFBAll::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    campaigns.clear();
    highest = 0;
    const uint32_t n = countOf<CampBlockWidth>(in);
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        S_CampData r;
        r.campaignId = in->readInt();
        r.openState = in->readInt();
        r.rewardState = 0;
        const uint32_t k = countOf<PairWidth>(in);
        // Counts the stages sent, so a repeated stage makes it larger than the map.
        r.stageCount = static_cast<int32_t>(k);
        for (uint32_t j = 0; j < k; ++j) {
            const int32_t stage = in->readInt();
            const int32_t state = in->readInt();
            r.stages.emplace(stage, state);  // a repeated stage keeps its first state
        }
        highest = std::max(highest, r.campaignId);
        // A campaign sent twice keeps its later block, unlike a stage, which keeps its first
        // state.
        campaigns[r.campaignId] = std::move(r);
    }
    if (in->isShort()) {
        campaigns.clear();
        highest = 0;
    }
    return consumedSince(in, head);
}
