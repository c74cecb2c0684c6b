// Reading rules of the world-map group beyond plain fields.
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

// The entries of an area page whose count came in the header: a count of 0 or less reads nothing, a
// count whose entries cannot fit into the rest of the body marks it short and reads nothing.
template <class Tail>
void readAreaEntries(std::vector<S_AreaList>& areas, int32_t count, SocketInputStream& in) {
    areas.clear();
    if (in.isShort() || count <= 0) return;
    using Entry = body::Fields<AreaHeadFields, Tail>;
    const uint64_t need = static_cast<uint64_t>(count) * Entry::kMin;
    if (need > in.size()) {
        in.markShort(static_cast<uint32_t>(std::min<uint64_t>(need, 0x3fffffffu)));
        return;
    }
    areas.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && !in.isShort(); ++i) {
        S_AreaList entry;
        AreaHeadFields::read(entry, in);
        Tail::read(entry, in);
        if (!in.isShort()) areas.push_back(std::move(entry));
    }
}

}  // namespace

bool PacketWorldMapList::init() {
    count = 0;
    maps.assign(kInitialRoom, S_WorldMapEntry{});
    return Message::init();
}

int PacketWorldMapList::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    const uint32_t n = body::readCount<body::Int32, EntryBody>(*in);
    if (n > maps.size()) maps.assign(n, S_WorldMapEntry{});
    for (uint32_t i = 0; i < n; ++i) EntryBody::read(maps[i], *in);
    count = static_cast<int32_t>(n);
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketAreaList::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    readBody<Header>(in);
    // The mode of the header, never the body's length, decides how long an entry is.
    if (mode == 1)
        readAreaEntries<AreaCastleFields>(areas, count, *in);
    else if (mode == 2)
        readAreaEntries<AreaMineFields>(areas, count, *in);
    else
        readAreaEntries<body::Fields<>>(areas, count, *in);
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketSpiritList::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    readBody<Header>(in);
    readAreaEntries<AreaVeinFields>(areas, count, *in);
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketCityInfo::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    value = in->readInt();
    kind = in->readInt();
    extra = {};
    if (kind == 1) {
        extra[0] = in->readInt();
        extra[1] = in->readInt();
    } else if (kind == 2) {
        extra[0] = in->readInt();
    }
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketMineList::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    // Later entries of the same kind overwrite earlier ones; kinds of earlier replies stay.
    const uint32_t n = body::readCount<body::Int32, minewire::Area>(*in);
    for (uint32_t i = 0; i < n && !in->isShort(); ++i) {
        S_MineItem entry;
        minewire::Area::read(entry, *in);
        if (!in->isShort()) areas[entry.kind] = entry;
    }
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketMineInfo::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    places.clear();
    readBody<Header>(in);
    if (!in->isShort() && count > 0) {
        const uint64_t need = static_cast<uint64_t>(count) * minewire::Place::kMin;
        if (need > in->size()) {
            in->markShort(static_cast<uint32_t>(std::min<uint64_t>(need, 0x3fffffffu)));
        } else {
            for (int32_t i = 0; i < count && !in->isShort(); ++i) {
                S_MineInfoItem place;
                minewire::Place::read(place, *in);
                if (!in->isShort()) places[place.placeId] = place;
            }
        }
    }
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}
