/*
 * Reads pack, body-part and war-equipment replies and writes the item-use request, where the rules
 * go beyond plain field descriptions. Each reader takes the head mark first and returns the bytes
 * consumed since it. List counts go through readCount, and the loops stop once the stream is
 * marked short. A truncated body leaves the lists empty or, for a single body part, the stored
 * state untouched.
 */
#include "Protocol/Package/PackageMessages.h"

#include <algorithm>

namespace {

// Minimum wire widths, for the count checks of readCount.
template <uint32_t N>
struct Width {
    // readCount multiplies this by the count: a hero needs at least 6 bytes (4 for its id, 2 for
    // its piece count), so 10 heroes with under 60 bytes left read as 0.
    static constexpr uint32_t kMin = N;
};
using ItemWidth = Width<12>;
using PieceWidth = Width<20>;
using HeroWidth = Width<6>;

int consumedSince(SocketInputStream* in, uint32_t head) {
    return static_cast<int>(in->getHead(static_cast<int>(head)) - head);
}

void readPiece(SocketInputStream* in, S_PackPiece& piece) { packbody::Piece::read(piece, *in); }

}  // namespace

int PacketGetPack::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    capacity = in->readShort();
    expansionPrice = in->readInt();
    // A larger announced capacity grows the room; the lists start empty every time.
    if (capacity > 0 && static_cast<size_t>(capacity) > room) room = static_cast<size_t>(capacity);
    items.clear();
    equipments.clear();
    const uint32_t a = body::readCount<body::Int16, ItemWidth>(*in);
    for (uint32_t i = 0; i < a && !in->isShort(); ++i) {
        S_PackItem item;
        item.slot = in->readInt();
        item.itemId = in->readInt();
        item.count = in->readInt();
        // Entries beyond room are still read in full, so the equipment count that follows stays
        // aligned.
        if (items.size() < room) items.push_back(item);
    }
    const uint32_t e = body::readCount<body::Int16, PieceWidth>(*in);
    for (uint32_t i = 0; i < e && !in->isShort(); ++i) {
        S_PackPiece piece;
        readPiece(in, piece);
        if (equipments.size() < room) equipments.push_back(std::move(piece));
    }
    // Only the lists are dropped; capacity, expansionPrice and a grown room keep their new values.
    if (in->isShort()) {
        items.clear();
        equipments.clear();
    }
    return consumedSince(in, head);
}

int PacketUseItem::write(SocketOutputStream* out) {
    int written = writeBody<Request>(out);
    // Only id 20614 carries the count, after the plain fields, so outgoingId must be set before
    // writing.
    if (outgoingId == 20614) written += writeBody<body::Fields<body::I32<&PacketUseItem::count>>>(out);
    return written;
}

int PacketUpdateBody::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    const int32_t hero = in->readInt();
    S_PackPiece piece;
    piece.itemId = in->readInt();
    piece.slot = in->readInt();
    piece.count = in->readInt();
    piece.strengthenLevel = in->readInt();
    packbody::Gems::read(piece, *in);
    if (in->isShort()) return consumedSince(in, head);
    heroId = hero;
    // A slot outside 0 to kParts - 1 drops the piece, though heroId has already changed.
    if (piece.slot >= 0 && piece.slot < kParts) parts[static_cast<size_t>(piece.slot)] = std::move(piece);
    return consumedSince(in, head);
}

int PacketWarEquipment::read(SocketInputStream* in) {
    const uint32_t head = in->getHead(0);
    heroes.clear();
    const uint32_t h = body::readCount<body::Int16, HeroWidth>(*in);
    for (uint32_t i = 0; i < h && !in->isShort(); ++i) {
        const int32_t heroId = in->readInt();
        std::array<S_PackPiece, kPieces> pieces{};
        const uint32_t k = body::readCount<body::Int16, PieceWidth>(*in);
        for (uint32_t j = 0; j < k && !in->isShort(); ++j) {
            S_PackPiece piece;
            readPiece(in, piece);
            // A seventh piece and later are read and dropped.
            if (j < static_cast<uint32_t>(kPieces)) pieces[j] = std::move(piece);
        }
        // A repeated hero id replaces the earlier entry; places without a received piece hold
        // defaults.
        heroes[heroId] = std::move(pieces);
    }
    if (in->isShort()) heroes.clear();
    return consumedSince(in, head);
}
