// Replies and pushes of the package and the worn equipment: they keep the player's package and every
// hero's pieces in step with the server and redraw the inventory, the hero card, the gem screen and
// the forge where they are open.
#include <memory>
#include <string>

#include "Config/ItemTables.h"
#include "Network/AppClientPackage.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Package/PackageMessages.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/GemWarriorInfoLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Node.h"

// Routes the package replies to handlers that write Player's slots or a Warrior's pieces first and
// redraw afterwards. A full list replaces the package, while an update push changes one slot or
// the worn parts of one hero. Worn pieces go through wearPiece, which edits the piece in place or
// inserts a new one, and body updates then go to redrawWorn, which picks the screen to refresh.
// Update entries are marked as used after handling, so the same message object does not apply them
// twice.
void registerPackageResponses(ResponseTable& t) {
    t.add<PacketGetPack, 40601, &PackageResponses::onGetPackageResponse>();
    t.add<PacketUpdatePack, 40602, &PackageResponses::onUpdatePackageResponse>();
    t.add<PacketUpdateBody, 40603, &PackageResponses::onUpdateBodyResponse>();
    t.add<PacketWarEquipment, 40604, &PackageResponses::onWarriorEquipmentResponse>();
    t.add<PacketAddPack, 40605, &PackageResponses::onAddPackageResponse>();
    t.add<PacketUseCard, 40607, &PackageResponses::onUseCardResponse>();
}

namespace {

PackageLayer* inventory() { return response::searched<PackageLayer>(kTagPackageLayer); }

// The gem count is taken from the list's length, so count and ids come from the same source.
std::unique_ptr<Equipment> newPiece(int32_t slot, const S_PackPiece& p) {
    return std::make_unique<Equipment>(slot, p.itemId, p.count, p.strengthenLevel, static_cast<int32_t>(p.gems.size()),
                                       p.gems);
}

// A negative id is turned away before the table is fetched, and a table that is not available
// counts as having no row.
bool hasItemRow(int32_t itemId) {
    ConfigItem* table = itemId >= 0 ? ConfigItem::getInstance() : nullptr;
    return table && table->getItem(itemId);
}

// The piece on `part` (or a new one put on) takes the entry; false, with nothing changed, when the
// item table has no row for it.
bool wearPiece(Warrior* hero, const S_PackPiece& entry, int32_t part) {
    // Checked before any write, which is what lets a false result mean that the hero is unchanged.
    if (!hasItemRow(entry.itemId)) return false;
    Equipment* piece = hero->getCurrEquipmentWithPart(part);
    // Holds a new piece until it is complete; the raw pointer lets one block of code fill either
    // an existing or a new piece.
    std::unique_ptr<Equipment> created;
    if (!piece) {
        created = std::make_unique<Equipment>();
        piece = created.get();
    }
    piece->itemId = entry.itemId;
    piece->strengthenLevel = entry.strengthenLevel;
    piece->count = entry.count;
    piece->gemCount = static_cast<int32_t>(entry.gems.size());
    // Old ids are cleared first, so a piece going from three gems to one does not keep the other
    // two. The loop stops at the shorter of the two lists.
    piece->gemIds = {};
    for (size_t i = 0; i < entry.gems.size() && i < piece->gemIds.size(); ++i) piece->gemIds[i] = entry.gems[i];
    // Runs once the item id and the other figures are in place. The part is written after it, so
    // the requested part stands whatever init() sets, and before the insertion, so the hero
    // receives a piece that knows its part.
    piece->init();
    piece->part = part;
    if (created) hero->insertEquipment(std::move(created));
    return true;
}

// The gem screen's hero card, when the gem screen is open.
GemWarriorInfoLayer* gemHeroCard() {
    // Goes from the gem screen to its socket node to the card. Any missing link, or a child of
    // another type, gives null.
    auto* gems = response::direct<GemLayer>(kTagGemLayer);
    engine::Node* holder = gems ? gems->getChildByTag(GemLayer::kTagSocket) : nullptr;
    return holder ? dynamic_cast<GemWarriorInfoLayer*>(holder->getChildByTag(GemLayer::kTagHeroPanel)) : nullptr;
}

// One worn cell redrawn where this hero is shown: the hero card, else the gem screen's card, else
// the forge.
void redrawWorn(int32_t heroId, const Equipment* piece, int32_t part) {
    // A hero card showing someone else does not end the search; it goes on to the gem screen and
    // the forge.
    if (auto* card = response::searched<WarriorInfo>(kTagWarriorInfo); card && card->heroId == heroId) {
        card->updaBadyEquipment(piece, part);
        return;
    }
    // An open gem screen ends the search even when its card is absent or shows another hero, so
    // the forge is not reached.
    if (response::direct<GemLayer>(kTagGemLayer)) {
        GemWarriorInfoLayer* card = gemHeroCard();
        if (card && piece && card->currentHeroId == heroId) card->updaBodyEquipment(const_cast<Equipment*>(piece));
        return;
    }
    if (auto* forge = response::searched<ForgeLayer>(kTagForgeLayer); forge && forge->selectedHeroId == heroId)
        forge->updaBadyEquipment(const_cast<Equipment*>(piece));
}

}  // namespace

void PackageResponses::onGetPackageResponse(PacketGetPack* m) {
    Player* player = Player::getInstance();
    // The list is complete, so old contents go first; otherwise slots the server no longer
    // mentions would keep their items. Entries with a count of zero or less are not added.
    player->clearPackage();
    player->packageCapacity = m->capacity;
    player->packageExpansionPrice = m->expansionPrice;
    for (const S_PackItem& e : m->items)
        if (e.count > 0) player->pushItem(std::make_unique<Item>(e.slot, e.itemId, e.count, 0), e.slot);
    for (const S_PackPiece& e : m->equipments)
        if (e.count > 0) player->pushItem(newPiece(e.slot, e), e.slot);
    if (PackageLayer* grid = inventory()) grid->updatePackage();
}

void PackageResponses::onUpdatePackageResponse(PacketUpdatePack* m) {
    S_PackPiece& e = m->entry;
    // A negative slot marks an entry that has already been applied; the last line of this handler
    // sets it.
    if (e.slot < 0) return;
    Player* player = Player::getInstance();
    // The slot is emptied before the count is looked at, so an entry with count 0 just removes
    // what was there. A positive count refills the slot only if popItem returned 0.
    if (player->popItem(e.slot) == 0 && e.count > 0) {
        if (isEquipmentId(e.itemId))
            player->pushItem(newPiece(e.slot, e), e.slot);
        else
            player->pushItem(std::make_unique<Item>(e.slot, e.itemId, e.count, e.strengthenLevel), e.slot);
    }
    // Just one view is refreshed: the inventory if open, otherwise the gem screen's bag.
    if (PackageLayer* grid = inventory()) {
        grid->updatePackage(e.slot);
    } else if (auto* gems = response::searched<GemLayer>(kTagGemLayer)) {
        if (auto* bag = dynamic_cast<GemPacketLayer*>(gems->getChildByTag(GemLayer::kTagBag))) bag->updatePackage();
    }
    e.slot = -1;
}

void PackageResponses::onUpdateBodyResponse(PacketUpdateBody* m) {
    Warrior* hero = Player::getInstance()->getCurrWarriorWithID(m->heroId);
    if (!hero) return;
    // The part number is also the index into the message's list. Item id 0 means nothing to do for
    // that part, while an id with count 0 or less takes that piece off.
    for (int32_t part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        S_PackPiece& entry = m->parts[static_cast<size_t>(part)];
        if (entry.itemId == 0) continue;
        if (entry.count > 0) {
            // Without a table row this and the later parts stay for a later push.
            if (!wearPiece(hero, entry, part)) break;
        } else {
            hero->takeCurrEquipmentWithID(entry.itemId);
            if (auto* card = response::searched<WarriorInfo>(kTagWarriorInfo)) card->updaBadyEquipment(nullptr, part);
            // The gem screen's card draws the hero's pieces too: it must not keep the one taken off.
            if (GemWarriorInfoLayer* card = gemHeroCard(); card && card->currentHeroId == m->heroId)
                card->loadWarriorEquipment(hero->getAllEquipment());
        }
        // Looks the piece up again by id, so a part just emptied is not redrawn here if the hero
        // has no such piece left.
        if (const Equipment* worn = hero->getCurrEquipmentWithID(entry.itemId)) redrawWorn(m->heroId, worn, part);
        // Marks the part as handled, so it is skipped if the same object comes through again.
        entry.itemId = 0;
        entry.count = 0;
    }
}

void PackageResponses::onWarriorEquipmentResponse(PacketWarEquipment* m) {
    Player* player = Player::getInstance();
    for (const auto& [heroId, pieces] : m->heroes) {
        Warrior* hero = player->getCurrWarriorWithID(heroId);
        if (!hero) break;
        for (const S_PackPiece& entry : pieces) {
            if (entry.itemId == 0) continue;
            // Here the slot number names the body part, so values outside the wearable range are
            // skipped before they reach wearPiece.
            if (entry.slot < Warrior::kFirstPart || entry.slot > Warrior::kLastPart) continue;
            // A piece without a table row ends the work on this hero only; the next hero is still
            // handled.
            if (!wearPiece(hero, entry, entry.slot)) break;
        }
    }
}

void PackageResponses::onAddPackageResponse(PacketAddPack* m) {
    Player* player = Player::getInstance();
    player->packageCapacity = m->capacity;
    player->packageExpansionPrice = m->expansionPrice;
    if (PackageLayer* grid = inventory()) {
        // The grid is built for the new capacity before the items are drawn into it, since the
        // number of cells may have changed.
        grid->buildGrid();
        grid->updatePackage();
    }
}

// Only shows a tip; the package itself is not changed here. An item named X with amount 3 gives
// "X+3".
void PackageResponses::onUseCardResponse(PacketUseCard* m) {
    const S_ItemInfo info = ConfigAll::getItemInfo(m->itemId);
    if (!info.valid) return;
    if (engine::Node* layer = response::runningLayer())
        FloatingTip::flyTip(layer, info.name + "+" + std::to_string(m->amount), engine::Color3B{0, 255, 0}, 20.f);
}
