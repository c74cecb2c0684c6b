#include "DemoServerPackage.h"

#include <iterator>

#include "DemoProtocol.h"
#include "DemoRequests.h"

namespace demo {
namespace {

constexpr int32_t kExpansionPrice = 50;
constexpr int32_t kDemoHero = 10003;

// Selling pays this much silver per piece.
constexpr int32_t kSilverPerSoldPiece = 10;
// The slot of the armour piece strengthened twice that the package always holds.
constexpr int32_t kArmourSlot = 3;

// The 40602 push of one slot as it now stands (count 0: emptied).
std::vector<uint8_t> slotPush(int32_t slot, int32_t itemId, int32_t count) {
    PacketUpdatePack update;
    update.init();
    update.entry.slot = slot;
    update.entry.itemId = itemId;
    update.entry.count = count;
    return replyBody(update);
}

}  // namespace

bool answerPackage(uint16_t id, const std::vector<uint8_t>&, const PackageReply& reply) {
    switch (id) {
    case 20606: {  // the worn pieces: the demo hero holds the sword on part 1
        BodyWriter b;
        b.i16(1).i32(kDemoHero).i16(1).i32(1).i32(200001).i32(1).i32(0).i32(0);
        reply(40604, b);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo

namespace demo {

// The package: the account's items and an armour piece strengthened twice.
void answerPackageList(DemoCall& call) {
    std::vector<const S_PackItem*> items;
    for (const S_PackItem& item : call.account.bag)
        if (item.count > 0) items.push_back(&item);
    BodyWriter b;
    b.i16(call.account.packageCapacity).i32(kExpansionPrice).i16(static_cast<int16_t>(items.size()));
    for (const S_PackItem* item : items) b.i32(item->slot).i32(item->itemId).i32(item->count);
    b.i16(1).i32(kArmourSlot).i32(200002).i32(1).i32(2).i32(0);
    call.reply(40601, b);
}

// A sale empties the slot and pays for every piece; a slot that does not hold the item is refused.
void answerSaleItem(DemoCall& call) {
    const int32_t slot = call.intAt(0);
    S_PackItem* item = call.account.itemInSlot(slot);
    if (!item || item->itemId != call.intAt(4)) return call.refuse(kErrorBadParameter);
    call.account.silver += item->count * kSilverPerSoldPiece;
    item->count = 0;
    call.reply(40602, slotPush(slot, item->itemId, 0));
    call.pushFigures();
}

// Using takes one piece (20604) or the count (20614) from the slot and tells what it gave.
void answerUseItem(DemoCall& call) {
    const int32_t slot = call.intAt(4);
    S_PackItem* item = call.account.itemInSlot(slot);
    const int32_t count = call.id == 20614 ? call.intAt(12) : 1;
    if (!item || item->itemId != call.intAt(8) || count < 1 || count > item->count)
        return call.refuse(kErrorBadParameter);
    item->count -= count;
    call.reply(40602, slotPush(slot, item->itemId, item->count));
    PacketUseCard used;
    used.init();
    used.itemId = item->itemId;
    used.amount = count;
    call.reply(40607, replyBody(used));
}

// Taking a worn piece off empties its part on the hero and puts it into the first free slot.
void answerTakeEquipment(DemoCall& call) {
    const int32_t heroId = call.intAt(0);
    const int32_t part = call.intAt(4);
    const int32_t itemId = call.intAt(8);
    if (!isEquipmentId(itemId) || part < 1 || part > 6) return call.refuse(kErrorBadParameter);
    int32_t slot = 0;
    while (slot == kArmourSlot || call.account.itemInSlot(slot)) ++slot;
    if (slot >= call.account.packageCapacity) return call.refuse(kErrorBadParameter, "背包已满");
    call.account.bag.push_back({slot, itemId, 1});
    call.reply(40603, BodyWriter().i32(heroId).i32(0).i32(part).i32(0).i32(0).i32(0));
    call.reply(40602, slotPush(slot, itemId, 1));
}

}  // namespace demo
