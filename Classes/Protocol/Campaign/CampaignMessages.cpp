/*
 * Reads the campaign replies that need more than a plain field list: nested stage lists, formatted
 * text, items in reverse order and mop-up runs stored by number. A reader clears or overwrites its
 * containers first, because the object still holds the previous reply's data. Counted lists mostly
 * take their length from countOf, so an impossible count leaves their loops nothing to do. Each
 * read returns how far the stream moved.
 */
#include "Protocol/Campaign/CampaignMessages.h"

#include <algorithm>
#include <cstdio>

namespace {

// The first is reserved capacity, so entries starts empty; the second is a real size, so records
// starts with 80 blank blocks.
constexpr size_t kCampListRoom = 40;
constexpr size_t kCampAllRoom = 80;

// Minimum wire widths, for the count checks of readCount.
struct PairWidth {
    // Two int32 values of 4 bytes each.
    static constexpr uint32_t kMin = 8;
};
// A block without stages is the smallest: three int32 values and the stage count, 4 * 4 = 16.
struct CampBlockWidth {
    static constexpr uint32_t kMin = 16;
};
struct EntryWidth {
    static constexpr uint32_t kMin = 12;
};
// Seven int32 values per hero, 7 * 4 = 28.
struct HeroBlockWidth {
    static constexpr uint32_t kMin = 28;
};

// Reads a counted int32 list's count: negative gives 0, a count the body cannot hold marks it short
// and gives 0.
template <class Width, class Count = body::Int32>
uint32_t countOf(SocketInputStream* in) {
    return body::readCount<Count, Width>(*in);
}

int consumedSince(SocketInputStream* in, uint32_t head) {
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}

// Reads n (item id, count) pairs, keeping the first `room` of them in `pairs` and dropping the rest.
template <class Pairs>
void readPairs(SocketInputStream* in, uint32_t n, Pairs& pairs) {
    // Pairs beyond the room are still read, so that the stream ends behind the list: n = 8 with
    // room for 6 takes 64 bytes and keeps the first 48.
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t id = in->readInt();
        const int32_t count = in->readInt();
        if (i < pairs.size()) pairs[i] = {id, count};
    }
}

}  // namespace

bool PacketCampList::init() {
    entries.reserve(kCampListRoom);
    return Message::init();
}

bool PacketCampAll::init() {
    capacity = static_cast<int32_t>(kCampAllRoom);
    records.resize(kCampAllRoom);
    return Message::init();
}

int PacketCampAll::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    const uint32_t n = countOf<CampBlockWidth>(in);
    // The vector only grows. After a reply of 100 campaigns, one of 30 rewrites the first 30 and
    // leaves old data behind them, so users must stop at count.
    if (n > static_cast<uint32_t>(capacity)) {
        records.assign(n, S_CampData{});
        capacity = static_cast<int32_t>(n);
    }
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        S_CampData& r = records[i];
        r.campaignId = in->readInt();
        r.openState = in->readInt();
        r.rewardState = in->readInt();
        // The record is reused, and emplace does not overwrite; without this, stage states of an
        // earlier reply would win over the new ones.
        r.stages.clear();
        const uint32_t k = countOf<PairWidth>(in);
        // Counts wire pairs, so it exceeds stages.size() when a stage is repeated.
        r.stageCount = static_cast<int32_t>(k);
        for (uint32_t j = 0; j < k; ++j) {
            const int32_t stage = in->readInt();
            const int32_t state = in->readInt();
            r.stages.emplace(stage, state);  // a repeated stage keeps its first state
        }
    }
    // A body that ended early may have left half-read records; a count of 0 hides them.
    if (in->isShort()) count = 0;
    return consumedSince(in, head);
}

int PacketLevelList::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    stages.clear();
    campaignId = in->readInt();
    second = in->readInt();
    third = in->readInt();
    flag = in->readInt() == 1;
    const uint32_t n = countOf<EntryWidth>(in);
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t stage = in->readInt();
        const int32_t a = in->readInt();
        const int32_t b = in->readInt();
        // The longest text, two times -2147483648, takes 25 characters and the terminator, so 32
        // is enough.
        char text[32];
        std::snprintf(text, sizeof text, "{%i,%i}", a, b);
        // A repeated stage takes the later text, unlike in PacketCampAll. State 2 with 3 stars
        // gives "{2,3}".
        stages[stage] = text;
    }
    return consumedSince(in, head);
}

int PacketLevelDetail::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    for (int32_t& v : values) v = in->readInt();
    // These are also the request's fields, so the reply overwrites the ids that were asked for.
    campaignId = values[0];
    stageId = values[1];
    const uint32_t n = countOf<PairWidth>(in);
    rewards = {};
    // Capped at the room: 9 sent pairs give 6 here, although readPairs goes through all 9.
    rewardCount = static_cast<int32_t>(std::min<uint32_t>(n, rewards.size()));
    readPairs(in, n, rewards);
    // Set anew by each reply, so a short one turns it false again.
    received = !in->isShort();
    return consumedSince(in, head);
}

int PacketLevelClear::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    result = S_LevelClearResult{};
    result.first = in->readInt();
    result.experience = in->readInt();
    result.silver = in->readInt();
    result.reputation = in->readInt();
    result.merit = in->readInt();
    // Only 1 to 3 reads items; with another value all three slots stay zero from the reset above.
    const int32_t k = in->readInt();
    // The items come last one first.
    if (k >= 1 && k <= 3)
        for (int32_t slot = k - 1; slot >= 0; --slot) {
            // With k = 3 the first pair on the wire lands in items[2] and the last in items[0].
            result.items[slot][0] = in->readInt();
            result.items[slot][1] = in->readInt();
        }
    return consumedSince(in, head);
}

int PacketLBResult::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    heroes.clear();
    items.clear();
    const uint32_t n = countOf<HeroBlockWidth, body::Int16>(in);
    heroCount = static_cast<int16_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        S_BattleHeroInfo h;
        // The wire sends the values before the battle first, which is not the order of the
        // struct's members.
        h.heroId = in->readInt();
        h.expBefore = in->readInt();
        h.levelBefore = in->readInt();
        h.nextExpBefore = in->readInt();
        h.expAfter = in->readInt();
        h.levelAfter = in->readInt();
        h.nextExpAfter = in->readInt();
        heroes[h.heroId] = h;  // a later block of the same hero replaces the earlier one
    }
    const uint32_t m = countOf<PairWidth>(in);
    pairCount = static_cast<int32_t>(m);
    for (uint32_t i = 0; i < m; ++i) {
        // The id needs its own variable: in a single assignment C++17 evaluates the right side
        // first, which would swap id and count.
        const int32_t id = in->readInt();
        items[id] = in->readInt();
    }
    return consumedSince(in, head);
}

int PacketMopupReward::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    // Run numbers start at 1: 1 gives slots[0], 150 gives slots[149], and 0 or 151 gives null.
    auto slotAt = [this](int32_t number) -> S_LevelReward* {
        return number >= 1 && number <= kMopupSlots ? &slots[static_cast<size_t>(number - 1)] : nullptr;
    };
    // receivedId selects the layout, so it must be set before read is called.
    if (receivedId == 41012) {
        slots.fill(S_LevelReward{});
        const int32_t raw = in->readInt();
        std::array<int32_t, 6> shared{};
        for (int32_t& v : shared) v = in->readInt();
        // The count comes before the shared values; check it against what follows them.
        uint32_t n = 0;
        if (raw > 0 && !in->isShort()) {
            // Each run needs at least its number and its pair count, 8 bytes. The product is
            // 64-bit because 536870912 * 8 would wrap to 0 in 32 bits.
            const uint64_t need = static_cast<uint64_t>(raw) * PairWidth::kMin;
            if (need > in->size())
                in->markShort(static_cast<uint32_t>(std::min<uint64_t>(need, 0x3fffffffu)));
            else
                n = static_cast<uint32_t>(raw);
        }
        number = static_cast<int32_t>(n);
        for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
            S_LevelReward* slot = slotAt(in->readInt());
            const uint32_t m = countOf<PairWidth>(in);
            // A run with a number out of range is read into this spare, so the next run still
            // starts at the right place.
            S_LevelReward dropped;
            S_LevelReward& into = slot ? *slot : dropped;
            std::copy(shared.begin(), shared.end(), into.values.begin());
            into.values[6] = 0;
            into.pairs = {};
            readPairs(in, m, into.pairs);
        }
        return consumedSince(in, head);
    }
    const int32_t s = in->readInt();
    S_LevelReward dropped;
    S_LevelReward* slot = slotAt(s);
    S_LevelReward& into = slot ? *slot : dropped;
    for (int32_t& v : into.values) v = in->readInt();
    const uint32_t m = countOf<PairWidth>(in);
    into.pairs = {};
    readPairs(in, m, into.pairs);
    // A finished run makes later slots stale: s = 3 fills slots[2] and clears slots[3] to
    // slots[149], while earlier runs stay.
    if (slot)
        for (int32_t later = s; later < kMopupSlots; ++later) slots[static_cast<size_t>(later)] = S_LevelReward{};
    number = s;
    return consumedSince(in, head);
}

int PacketStrategyList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // Replay ids 5, 0 and 9 give 2, so the counted blocks need not be the first ones.
    count = static_cast<int32_t>(std::count_if(strategies.begin(), strategies.end(),
                                               [](const S_Strategy& s) { return s.replayId > 0; }));
    return consumed;
}
