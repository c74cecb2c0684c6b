/*
 * Reads the player's formation list into heap-allocated records keyed by id. Each formation is
 * four ints and a counted list of seat and hero pairs, completed with texts from the formation
 * table. A reply that runs short leaves no formations at all.
 */
#include "Protocol/Embattle/EmbattleMessages.h"

#include "Config/SkillTables.h"

namespace {

// Minimum wire widths, for the count checks of readCount.
template <uint32_t N>
struct Width {
    // Four ints and the seat count make 20 bytes for a formation without seats; a seat is two
    // ints, 8 bytes.
    static constexpr uint32_t kMin = N;
};
using FormationWidth = Width<20>;
using SeatWidth = Width<8>;

template <class W>
uint32_t countOf(SocketInputStream* in) {
    return body::readCount<body::Int32, W>(*in);
}

}  // namespace

int PacketEmbattleList::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    embattles.clear();
    activeId = -1;
    const uint32_t n = countOf<FormationWidth>(in);
    count = static_cast<int32_t>(n);
    ConfigEmbattle* table = n ? ConfigEmbattle::getInstance() : nullptr;
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        auto e = std::make_unique<Embattle>();
        e->embattleId = in->readInt();
        // The level is narrowed to 16 bits before it serves as part of the table key.
        e->level = static_cast<int16_t>(in->readInt());
        e->active = in->readInt() == 1;
        e->power = in->readInt();
        const uint32_t k = countOf<SeatWidth>(in);
        for (uint32_t j = 0; j < k; ++j) {
            const int32_t seat = in->readInt();
            const int32_t heroId = in->readInt();
            // A seat outside 1 .. 9 is read and not stored.
            e->setWarrior(body::zeroBased(seat), heroId);
        }
        if (const EmbattleItem* row = table ? table->getEmbattle(e->embattleId, e->level) : nullptr) {
            e->name = row->name;
            e->des = row->des;
            e->plist = row->plist;
            e->resource = row->resource;
        }
        if (e->active) activeId = e->embattleId;
        // A repeated id keeps the first record.
        embattles.emplace(e->embattleId, std::move(e));
    }
    // Also resets activeId, which would otherwise name a formation no longer in the map.
    if (in->isShort()) {
        embattles.clear();
        activeId = -1;
        count = 0;
    }
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}
