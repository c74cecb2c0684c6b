/*
 * Unpacks the three alliance replies that need more than a plain field read. The applicant and
 * member readers decode into a vector first and then rebuild lookup maps from it. The technology
 * reader checks the count itself and fills its map straight from the stream.
 */
#include "Protocol/League/LeagueMessages.h"

#include <algorithm>

int PacketLeagueApply::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    applicants.clear();
    count = static_cast<int32_t>(entries.size());
    for (const S_LeagueApplyer& a : entries) applicants[a.id] = a;
    return consumed;
}

int PacketLeagueMember::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    members.clear();
    jobGroups.clear();
    count = static_cast<int32_t>(entries.size());
    for (const S_LeagueMember& m : entries) {
        members[m.id] = m;
        // A member id sent twice has only its last record in members, but is listed here once per
        // block, perhaps under two jobs.
        jobGroups[m.job].push_back(m.id);
    }
    return consumed;
}

// The count comes before the default technology, so the blocks are read here against that count,
// bounded by the body like every list.
int PacketLeagueTechList::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    techs.clear();
    body::read<Head>(*this, *in);
    if (!in->isShort() && count > 0) {
        using Tech = leaguewire::Tech;
        // Multiplied in 64 bits, as a large count times kMin could wrap in 32 and pass the size
        // check.
        const uint64_t need = static_cast<uint64_t>(count) * Tech::kMin;
        if (need > in->size()) {
            in->markShort(static_cast<uint32_t>(std::min<uint64_t>(need, 0x3fffffffu)));
        } else {
            for (int32_t i = 0; i < count; ++i) {
                S_LeagueTechInfo t;
                body::read<Tech>(t, *in);
                techs[t.id] = t;
            }
        }
    }
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}
