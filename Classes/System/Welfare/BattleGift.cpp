/*
 * Rebuilds the gift page from one reply: old claims, taps and rows are dropped, the hero stand and
 * power in the head are refreshed, and a fresh row is read from the row layout for each tier.
 * Every finished row ties its button to a request carrying that tier's threshold. The rows are
 * gathered in a local list and reach the scroll view and m_rows together at the end.
 */
#include "System/Welfare/BattleGift.h"

#include "Network/AppServerGifts.h"
#include "System/Battle/JActor.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/LayoutReader.h"

namespace {
constexpr const char* kLayoutFile = "BattleGift.ccbi";
constexpr const char* kRowFile = "option-battleGift.ccbi";
constexpr const char* kLoaderName = "BattleGift";
constexpr int kStandTag = 1;
}  // namespace

BattleGift* BattleGift::create() { return engine::createAutoreleased<BattleGift>(); }

BattleGift* BattleGift::layer() { return readPanel<BattleGift>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> BattleGift::pageMembers() { return {{"headNode", &headNode}, {"svItems", &svItems}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> BattleGift::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

// The clearing comes before the null check, so a null message still leaves the page without claims
// or rows.
void BattleGift::updateData(PacketGiftPowerInfo* message, engine::Node*) {
    clearClaims();
    clearTaps();
    m_rows.clear();
    if (!message) return;
    if (headNode) {
        if (engine::Node* holder = headNode->childAt(kHeadHero)) {
            // A further reply would otherwise add a second stand beside the first one.
            holder->removeAllChildren();
            JActor::addHeroStand(holder, nullptr, message->heroId, 0, kStandTag);
        }
        setNumber(headNode->childAt(kHeadPower), message->power);
    }
    std::vector<engine::Node*> rows;
    for (const S_GiftState& t : message->tiers) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        engine::Node* button = row ? row->childAt(kRowButton) : nullptr;
        engine::Node* slots = row ? row->childAt(kRowSlots) : nullptr;
        // A row the layout made without its children leaves the list unshown.
        if (!button || !slots || !row->childAt(kRowThreshold)) return;
        setNumber(row->childAt(kRowThreshold), t.threshold);
        button->setTag(t.threshold);
        setClaimState(button, t.value);
        // The lambda keeps its own copy because t refers into the message, while the tap comes
        // later.
        const int threshold = t.threshold;
        addClaim(button, [threshold] {
            GiftsRequests::get()->sendGiftPowerReward(threshold);
        });
        // Stops at the fourth slot even if the tier holds more items, and at the first slot that
        // cannot be filled.
        for (int i = 0; i < t.itemCount && i < kMaxSlots; ++i) {
            engine::Node* slot = slots->childAt(static_cast<size_t>(i));
            if (!reward_slot::fill(slot, t.items[static_cast<size_t>(i)].itemId, t.items[static_cast<size_t>(i)].count)) break;
            addPicture(slot->childAt(reward_slot::kSlotPicture));
        }
        rows.push_back(row);
    }
    stackRows(svItems, rows, kRowGap);
    m_rows = rows;
}
