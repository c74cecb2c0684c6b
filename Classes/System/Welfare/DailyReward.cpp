/*
 * Turns a reply into a list of claimable rows in which a row's position decides which request its
 * button sends. Each row is read from the layout, filled with texts, claim state and rewards, and
 * given a claim that passes its position to a static dispatcher. The list is stacked and
 * remembered only once every row has been built.
 */
#include "System/Welfare/DailyReward.h"

#include "Network/AppServerGifts.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/LayoutReader.h"

namespace {
constexpr const char* kLayoutFile = "DailyReward.ccbi";
constexpr const char* kRowFile = "option-dailyReward.ccbi";
constexpr const char* kLoaderName = "DailyReward";
}  // namespace

DailyReward* DailyReward::create() { return engine::createAutoreleased<DailyReward>(); }

DailyReward* DailyReward::layer() { return readPanel<DailyReward>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> DailyReward::pageMembers() { return {{"svItems", &svItems}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> DailyReward::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

// The cases follow the order of the rows in the reply, so a change of order on either side would
// claim the wrong reward. A request result of 0 is reported as false, like an index without a
// case.
bool DailyReward::claim(int index) {
    switch (index) {
        case 0: return GiftsRequests::get()->sendGetDailyRewardMouthCard() != 0;
        case 1: return GiftsRequests::get()->sendGetDailyRewardGuanqia() != 0;
        case 2: return GiftsRequests::get()->sendGetDailyRewardLeague() != 0;
        case 3: return GiftsRequests::get()->sendGetDailyRewardVip() != 0;
        default: return false;
    }
}

void DailyReward::updateData(PacketDailyRewardInfo* message, engine::Node*) {
    clearClaims();
    clearTaps();
    m_rows.clear();
    if (!message) return;
    std::vector<engine::Node*> rows;
    bool whole = true;
    for (size_t k = 0; k < message->rows.size(); ++k) {
        const S_GiftState& r = message->rows[k];
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        engine::Node* button = row ? row->childAt(kRowButton) : nullptr;
        engine::Node* slots = row ? row->childAt(kRowSlots) : nullptr;
        if (!button || !slots || !row->childAt(kRowTitle) || !row->childAt(kRowText)) {
            whole = false;
            break;
        }
        setText(row->childAt(kRowTitle), r.title);
        setText(row->childAt(kRowText), r.text);
        // The position is both the button's tag and the claim's argument. It is copied into the
        // lambda, which outlives the loop.
        const int index = static_cast<int>(k);
        button->setTag(index);
        setClaimState(button, r.value);
        addClaim(button, [index] { claim(index); });
        // Shows at most five rewards and ends at the first slot that cannot be filled.
        for (int i = 0; i < r.itemCount && i < kMaxSlots; ++i) {
            engine::Node* slot = slots->childAt(static_cast<size_t>(i));
            if (!reward_slot::fill(slot, r.items[static_cast<size_t>(i)].itemId, r.items[static_cast<size_t>(i)].count)) break;
            addPicture(slot->childAt(reward_slot::kSlotPicture));
        }
        rows.push_back(row);
    }
    // A row the layout made without its children leaves the list unshown.
    if (!whole) return;
    stackRows(svItems, rows, kRowGap);
    m_rows = rows;
}
