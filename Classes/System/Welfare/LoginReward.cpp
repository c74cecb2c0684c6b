/*
 * Fills a fixed set of day cards from a reply, then shows the rewards of the card the player taps
 * and claims them on request. Cards and stored records share one index, which links the tap test,
 * the reward list and the highlight frame. Choosing a card also stores the two values the claim
 * request needs, so a choice must come before a claim. A new reply resets that choice and disables
 * the button.
 */
#include "System/Welfare/LoginReward.h"

#include "Config/ItemTables.h"
#include "Network/AppServerGifts.h"
#include "Platform/NodeHelpers.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/LayoutReader.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "LoginReward.ccbi";
constexpr const char* kRowFile = "option-itemLoginReward.ccbi";
constexpr const char* kLoaderName = "LoginReward";

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

LoginReward* LoginReward::create() { return engine::createAutoreleased<LoginReward>(); }

LoginReward* LoginReward::layer() { return readPanel<LoginReward>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> LoginReward::pageMembers() {
    return {{"btnReward", &btnReward}, {"svItems", &svItems}, {"days", &days}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> LoginReward::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onReward", [this] { onReward(); }}};
}

// The lit face counts only while visible; otherwise the dim one takes the touch. So the tap area
// follows whichever face updateData() left showing.
engine::Node* LoginReward::touchArea(engine::Node* card) const {
    if (!card) return nullptr;
    engine::Node* lit = card->childAt(kCardLit);
    return lit && lit->isVisible() ? lit : card->childAt(kCardDim);
}

void LoginReward::updateData(PacketLoginGift* message, engine::Node*) {
    clearClaims();
    setEnabled(btnReward, false);
    m_records.clear();
    m_sprTmp = nullptr;
    // The value -1 means that no card is chosen, and onReward() sends nothing while it stands.
    m_activityId = m_vipLevel = -1;
    // The reset above has already happened, so an empty reply leaves no card selectable.
    if (!days || !message) return;
    for (const S_GiftState& r : message->days) {
        // The number of stored records is also the index of the next card. The loop ends after
        // seven cards, or earlier if the layout has fewer.
        if (m_records.size() >= static_cast<size_t>(kCards)) break;
        engine::Node* card = days->childAt(m_records.size());
        if (!card) break;
        setText(card->childAt(kCardTitle), r.title);
        if (engine::Node* holder = card->childAt(kCardPicture)) {
            if (engine::Node* picture = holder->childAt(1)) {
                setServerPicture(picture, r.picture, r.pictureSheet);
                picture->setTag(r.order);
            }
        }
        setNumber(card->childAt(kCardVip), r.kind);
        // Only a day not yet reached has its faces switched here; for other states both keep the
        // visibility they had.
        if (r.value == kRewardNotReached) {
            show(card->childAt(kCardDim), true);
            show(card->childAt(kCardLit), false);
        }
        if (r.value == kRewardClaimed) show(card->childAt(kCardStamp), true);
        m_records.push_back(r);
    }
}

bool LoginReward::onPageTap(engine::Touch* touch) {
    if (!days) return false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        engine::Node* area = touchArea(days->childAt(i));
        if (area && NodeHelpers::isTouchInside(area, touch, false)) {
            displayItem(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// An index without a stored record is ignored and the earlier choice stays.
void LoginReward::displayItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_records.size() || !days) return;
    const S_GiftState& r = m_records[static_cast<size_t>(index)];
    engine::Node* card = days->childAt(static_cast<size_t>(index));
    // Kept for onReward(), which hands the chosen card's stamp to setBtnTmp() together with the
    // button.
    m_sprTmp = card ? card->childAt(kCardStamp) : nullptr;
    // These two come from the record, not from the card's position, and go out unchanged as the
    // claim's arguments.
    m_activityId = r.order;
    m_vipLevel = r.kind;
    setClaimState(btnReward, r.value);
    if (r.value == kRewardClaimed) show(m_sprTmp, true);
    clearTaps();
    std::vector<engine::Node*> items;
    ConfigItem* table = ConfigItem::getInstance();
    for (int i = 0; i < r.itemCount && i < S_GiftState::kMaxItems; ++i) {
        const S_RewardPair& pair = r.items[static_cast<size_t>(i)];
        // The list needs the item's name: it ends at the first id the item table lacks.
        const CItem* item = table ? table->getItem(pair.itemId) : nullptr;
        if (!item) break;
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) break;
        // The fill must succeed before the next line, which uses the slot node without a check of
        // its own.
        if (!reward_slot::fill(row->childAt(kItemSlot), pair.itemId, pair.count)) break;
        addPicture(row->childAt(kItemSlot)->childAt(reward_slot::kSlotPicture));
        setText(row->childAt(kItemName), item->name);
        setNumber(row->childAt(kItemCount), pair.count);
        items.push_back(row);
    }
    if (auto* sv = svItems) lineUp(sv, items, kItemsX, sv->getContentSize().height);
    // Goes through all seven cards, not just the filled ones, so the frame of an earlier choice is
    // hidden in the same pass: index 2 leaves only the third card framed.
    for (size_t i = 0; i < static_cast<size_t>(kCards); ++i)
        if (engine::Node* c = days->childAt(i)) show(c->childAt(kCardFrame), static_cast<int>(i) == index);
}

void LoginReward::onReward() {
    // A second tap is dropped while this button is still the recorded one, so the same claim is
    // not sent twice in a row.
    if (m_activityId == -1 || !isEnabled(btnReward) || getBtnTmp() == btnReward) return;
    setBtnTmp(btnReward, m_sprTmp);
    GiftsRequests::get()->sendGetLoginGift(m_activityId, m_vipLevel);
}
