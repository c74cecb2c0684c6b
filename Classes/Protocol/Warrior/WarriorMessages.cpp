/*
 * Holds the message bodies that need more than a plain list of fields: the hero list's count, the
 * training seats and the experience push. Seats and Entry plug into their message's Reply as field
 * kinds, each with the same four operations. Their fill produces only data that their write and
 * read can carry, so that equal can compare the result.
 */
#include "Protocol/Warrior/WarriorMessages.h"

#include <algorithm>

int PacketWarriorList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    // Taken from the list after reading, so it matches the blocks held and not the count on the
    // wire.
    count = static_cast<int32_t>(heroes.size());
    return consumed;
}

// ---- training seats

void PacketViewWariorList::Seats::write(const PacketViewWariorList& c, SocketOutputStream& out) {
    // Writes the number of kept seats, not seatCount, which may include dropped ones: three seats
    // sent with one kept are written as 1.
    body::Int32::put(out, static_cast<int32_t>(c.groups.size()));
    for (const auto& [heroId, g] : c.groups) {
        body::Int32::put(out, g.queueId);
        body::Int32::put(out, g.heroId);
        body::Int32::put(out, g.seconds);
    }
}

void PacketViewWariorList::Seats::read(PacketViewWariorList& c, SocketInputStream& in) {
    constexpr uint64_t kSeatSize = 3 * body::Int32::kMin;
    c.groups.clear();
    // The count as sent, empty seats included; a count whose seats the body cannot hold marks the
    // body short and stores nothing.
    c.seatCount = body::Int32::get(in);
    if (in.isShort()) return;
    // A negative count is treated as no seats.
    const uint64_t wanted = c.seatCount > 0 ? static_cast<uint64_t>(c.seatCount) : 0;
    // The product is 64-bit because at 12 bytes a seat a count of 400000000 needs 4800000000
    // bytes, more than 32 bits hold.
    if (wanted * kSeatSize > in.size()) {
        in.markShort(static_cast<uint32_t>(std::min<uint64_t>(wanted * kSeatSize - in.size(), 0x3fffffffu)));
        return;
    }
    for (uint64_t i = 0; i < wanted; ++i) {
        TrainGroup g;
        g.queueId = body::Int32::get(in);
        g.heroId = body::Int32::get(in);
        g.seconds = body::Int32::get(in);
        // All three ints are read before this test, so a dropped seat still leaves the stream at
        // the start of the next one.
        if (g.heroId != 0 && g.seconds > 0) c.groups[g.heroId] = g;
    }
}

void PacketViewWariorList::Seats::fill(PacketViewWariorList& c, body::Sampler& s) {
    c.groups.clear();
    const uint32_t n = s.below(4);
    for (uint32_t i = 0; i < n; ++i) {
        TrainGroup g;
        g.queueId = static_cast<int32_t>(s.below(1000));
        g.heroId = static_cast<int32_t>(10001 + s.below(50));
        // At least 1, because read drops seats without time left.
        g.seconds = static_cast<int32_t>(1 + s.below(86400));
        c.groups[g.heroId] = g;
    }
    // Two draws can hit the same hero id and leave fewer than n entries, so the count comes from
    // the map.
    c.seatCount = static_cast<int32_t>(c.groups.size());
}

bool PacketViewWariorList::Seats::equal(const PacketViewWariorList& a, const PacketViewWariorList& b) {
    return a.groups == b.groups && a.seatCount == b.seatCount;
}

// ---- experience push

void PacketWarriorExp::Entry::write(const PacketWarriorExp& c, SocketOutputStream& out) {
    // Sends the entry of the current heroId; without one, the id is followed by the figures of a
    // default entry.
    auto it = c.heroes.find(c.heroId);
    const S_BattleHeroInfo e = it == c.heroes.end() ? S_BattleHeroInfo{} : it->second;
    body::Int32::put(out, c.heroId);
    body::Int32::put(out, e.levelAfter);
    body::Int32::put(out, e.expAfter);
    body::Int32::put(out, e.nextExpAfter);
}

void PacketWarriorExp::Entry::read(PacketWarriorExp& c, SocketInputStream& in) {
    const int32_t heroId = body::Int32::get(in);
    const int32_t level = body::Int32::get(in);
    const int32_t exp = body::Int32::get(in);
    const int32_t nextExp = body::Int32::get(in);
    // The values wait in locals until here, so a short push changes neither heroId nor the map.
    if (in.isShort()) return;
    c.heroId = heroId;
    S_BattleHeroInfo e;
    e.heroId = heroId;
    e.levelAfter = level;
    e.expAfter = exp;
    e.nextExpAfter = nextExp;
    c.heroes[heroId] = e;
}

void PacketWarriorExp::Entry::fill(PacketWarriorExp& c, body::Sampler& s) {
    // One message carries one hero, so the sample map must hold just that entry.
    c.heroes.clear();
    c.heroId = body::Int32::sample(s);
    S_BattleHeroInfo e;
    e.heroId = c.heroId;
    e.levelAfter = body::Int32::sample(s);
    e.expAfter = body::Int32::sample(s);
    e.nextExpAfter = body::Int32::sample(s);
    c.heroes[c.heroId] = e;
}

bool PacketWarriorExp::Entry::equal(const PacketWarriorExp& a, const PacketWarriorExp& b) {
    if (a.heroId != b.heroId || a.heroes.size() != b.heroes.size()) return false;
    // With equal sizes, finding each id of one map in the other proves that both hold the same
    // heroes.
    for (const auto& [id, e] : a.heroes) {
        auto it = b.heroes.find(id);
        if (it == b.heroes.end() || it->second.heroId != e.heroId || it->second.levelAfter != e.levelAfter ||
            it->second.expAfter != e.expAfter || it->second.nextExpAfter != e.nextExpAfter)
            return false;
    }
    return true;
}
