/*
 * Holds the parts of the building messages that plain field lists cannot express: conversion
 * between remaining seconds and epoch ends, counts set after a list is read, and hand-written body
 * parts. Each hand-written part supplies write, read, fill and equal, and the message's Request or
 * Reply field list names it. In the house income message, the request part picks a slot that the
 * reply part then relies on.
 */
#include "Protocol/Building/BuildingMessages.h"

#include <algorithm>
#include <limits>

#include "engine/Clock.h"

// The sum is formed in 64 bits before clamping: 2,000,000,000 plus 500,000,000 gives
// 2,147,483,647.
int32_t saturatingAdd(int64_t now, int32_t seconds) {
    const int64_t sum = now + seconds;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace buildingwire {

// Without the zero test, a building with no occupation would get the current time as its end.
int32_t occupationEnd(int32_t remaining) {
    return remaining == 0 ? 0 : saturatingAdd(engine::Clock::seconds(), remaining);
}

// An end already past gives a negative figure: end 1000 at clock 1010 gives -10.
int32_t occupationRemaining(int32_t end) {
    if (end == 0) return 0;
    const int64_t left = static_cast<int64_t>(end) - engine::Clock::seconds();
    return static_cast<int32_t>(
        std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace buildingwire

// ---- counted lists: the count follows the list only when a body was read

int PacketBuildingList::read(SocketInputStream* in) {
    // Returning before readBody keeps the earlier list and its count together.
    if (in->size() == 0) return 0;
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(buildings.size());
    return consumed;
}

int PacketBTechnology::read(SocketInputStream* in) {
    if (in->size() == 0) return 0;
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(technologies.size());
    return consumed;
}

// An empty body is not turned away here; the count follows whatever readBody leaves in the list.
int PacketGetArray::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(queues.size());
    return consumed;
}

// ---- show-up pairs

void PacketBShowUp::Pair::write(const PacketBShowUp& c, SocketOutputStream& out) {
    // A body holds one pair, so only the highest build id is sent: {3:5, 7:2} writes 7 and 2. An
    // empty map writes two zeros.
    const auto last = c.levels.empty() ? std::pair<const int32_t, int32_t>{0, 0} : *c.levels.rbegin();
    body::Int32::put(out, last.first);
    body::Int32::put(out, last.second);
}

void PacketBShowUp::Pair::read(PacketBShowUp& c, SocketInputStream& in) {
    const int32_t buildId = body::Int32::get(in);
    const int32_t level = body::Int32::get(in);
    // Checked after both ints, so a truncated pair never enters the map.
    if (in.isShort()) return;
    c.levels[buildId] = level;
}

void PacketBShowUp::Pair::fill(PacketBShowUp& c, body::Sampler& s) {
    // Leaves exactly one pair, because write sends one while equal compares whole maps.
    c.levels.clear();
    c.levels[static_cast<int32_t>(1 + s.below(24))] = static_cast<int32_t>(s.below(20));
}

// ---- house income list

bool PacketHouseEarnList::init() {
    entries.assign(kRoom, S_HouseEarn{});
    count = 0;
    return Message::init();
}

void PacketHouseEarnList::Entries::write(const PacketHouseEarnList& c, SocketOutputStream& out) {
    // A negative count becomes 0 before the unsigned cast, which would otherwise make it huge; a
    // count of 12 over 10 entries writes 10.
    const size_t n = std::min(static_cast<size_t>(std::max(c.count, 0)), c.entries.size());
    body::Int32::put(out, static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) buildingwire::HouseEarnBlock::write(c.entries[i], out);
}

void PacketHouseEarnList::Entries::read(PacketHouseEarnList& c, SocketInputStream& in) {
    const uint32_t n = body::readCount<body::Int32, buildingwire::HouseEarnBlock>(in);
    // Growing replaces all entries with blanks; a shorter list never shrinks the array.
    if (n > c.entries.size()) c.entries.assign(n, S_HouseEarn{});
    for (uint32_t i = 0; i < n; ++i) buildingwire::HouseEarnBlock::read(c.entries[i], in);
    c.count = static_cast<int32_t>(n);
}

void PacketHouseEarnList::Entries::fill(PacketHouseEarnList& c, body::Sampler& s) {
    const uint32_t n = s.below(13);
    if (n > c.entries.size()) c.entries.assign(n, S_HouseEarn{});
    for (uint32_t i = 0; i < n; ++i) buildingwire::HouseEarnBlock::fill(c.entries[i], s);
    c.count = static_cast<int32_t>(n);
}

bool PacketHouseEarnList::Entries::equal(const PacketHouseEarnList& a, const PacketHouseEarnList& b) {
    if (a.count != b.count) return false;
    // Compares only up to the count, since later entries may be leftovers.
    for (int32_t i = 0; i < a.count; ++i)
        if (!(a.entries[static_cast<size_t>(i)] == b.entries[static_cast<size_t>(i)])) return false;
    return true;
}

// ---- house income, one slot per house

void PacketHouseEarn::Asked::write(const PacketHouseEarn& c, SocketOutputStream& out) {
    body::Int32::put(out, c.requestedIds[static_cast<size_t>(c.slot)]);
}

void PacketHouseEarn::Asked::read(PacketHouseEarn& c, SocketInputStream& in) {
    const int32_t buildId = body::Int32::get(in);
    // Guards the array index: build id 2 gives slot 0, 11 gives slot 9, and other ids change
    // nothing.
    if (in.isShort() || !isHouse(buildId)) return;
    c.slot = buildId - kFirstHouse;
    c.requestedIds[static_cast<size_t>(c.slot)] = buildId;
}

void PacketHouseEarn::Asked::fill(PacketHouseEarn& c, body::Sampler& s) {
    c.slot = static_cast<int32_t>(s.below(kSlots));
    c.requestedIds[static_cast<size_t>(c.slot)] = c.slot + kFirstHouse;
}

bool PacketHouseEarn::Asked::equal(const PacketHouseEarn& a, const PacketHouseEarn& b) {
    return a.slot == b.slot && a.requestedIds[static_cast<size_t>(a.slot)] == b.requestedIds[static_cast<size_t>(b.slot)];
}

void PacketHouseEarn::Collected::write(const PacketHouseEarn& c, SocketOutputStream& out) {
    body::Int32::put(out, c.collected[static_cast<size_t>(c.slot)]);
}

void PacketHouseEarn::Collected::read(PacketHouseEarn& c, SocketInputStream& in) {
    const int32_t silver = body::Int32::get(in);
    if (in.isShort()) return;
    // The reply carries no build id, so the current slot alone decides where the silver lands.
    c.collected[static_cast<size_t>(c.slot)] = silver;
}

void PacketHouseEarn::Collected::fill(PacketHouseEarn& c, body::Sampler& s) {
    c.collected[static_cast<size_t>(c.slot)] = body::Int32::sample(s);
}

bool PacketHouseEarn::Collected::equal(const PacketHouseEarn& a, const PacketHouseEarn& b) {
    return a.slot == b.slot && a.collected[static_cast<size_t>(a.slot)] == b.collected[static_cast<size_t>(b.slot)];
}
