/*
 * Reads the tavern replies that need more than their field lists and codes the dismissed heroes'
 * blocks by hand. PacketBPubFired::read calls readBody, whose Reply is FiredList alone, so heroes
 * is filled before count is taken from it. FiredList's write and read must keep one order: head,
 * sixth int, tail.
 */
#include "Protocol/Tavern/TavernMessages.h"

// ---- counted lists: the count follows the list only when a body was read

int PacketBPubInfo::read(SocketInputStream* in) {
    if (in->size() == 0) return 0;
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(heroIds.size());
    return consumed;
}

int PacketBPubFired::read(SocketInputStream* in) {
    if (in->size() == 0) return 0;
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(heroes.size());
    return consumed;
}

// ---- the learning reply: 41202 carries no level before the attempt

int PacketLearnSkills::read(SocketInputStream* in) {
    if (receivedId == 41202) {
        // ShortReply does not set oldLevel, so a value read earlier from 41209 would stay without
        // this reset.
        oldLevel = 0;
        return readBody<ShortReply>(in);
    }
    return readBody<Reply>(in);
}

// ---- the dismissed heroes' blocks

namespace tavernwire {

namespace {
struct FiredItem {
    // The smallest size of a whole block, since FiredList::kMin covers the count alone.
    static constexpr uint32_t kMin = FiredList::kBlockMin;
};
}  // namespace

void FiredList::write(const PacketBPubFired& c, SocketOutputStream& out) {
    body::Int32::put(out, static_cast<int32_t>(c.heroes.size()));
    for (const S_WarriorData& h : c.heroes) {
        FiredHead::write(h, out);
        // One field serves all blocks: sixths 3 and 7 are read as 7 and written back as 7, 7.
        body::Int32::put(out, c.keptSixth);
        FiredTail::write(h, out);
    }
}

void FiredList::read(PacketBPubFired& c, SocketInputStream& in) {
    c.heroes.clear();
    const uint32_t n = body::readCount<body::Int32, FiredItem>(in);
    if (!n) return;
    c.heroes.resize(n);
    for (S_WarriorData& h : c.heroes) {
        FiredHead::read(h, in);
        c.keptSixth = body::Int32::get(in);
        FiredTail::read(h, in);
    }
}

void FiredList::fill(PacketBPubFired& c, body::Sampler& s) {
    c.heroes.assign(s.below(4), S_WarriorData{});
    for (S_WarriorData& h : c.heroes) {
        FiredHead::fill(h, s);
        FiredTail::fill(h, s);
    }
    c.keptSixth = static_cast<int32_t>(s.next());
}

bool FiredList::equal(const PacketBPubFired& a, const PacketBPubFired& b) {
    if (a.heroes.size() != b.heroes.size()) return false;
    for (size_t i = 0; i < a.heroes.size(); ++i)
        if (!FiredHead::equal(a.heroes[i], b.heroes[i]) || !FiredTail::equal(a.heroes[i], b.heroes[i])) return false;
    // Reading an empty list leaves keptSixth untouched, so it is compared only when there are
    // blocks.
    return a.heroes.empty() || a.keptSixth == b.keptSixth;
}

}  // namespace tavernwire
