/*
 * Shows a month's sign-in state and lets the player pick a reward tier and claim it. A reply fills
 * the tier nodes and stores a matching record for each one shown; a tap on a tier looks up its
 * record by the same index, lists its rewards and prepares the claim button. Until a tier is
 * picked the claim does nothing. The two methods for successful requests adjust the page in place,
 * without a new reply being read.
 */
#include "System/Welfare/DailySignIn.h"

#include <cstdlib>
#include <string>

#include "Network/AppServerGifts.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/Button.h"
#include "engine/LayoutReader.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kLayoutFile = "DailySignIn.ccbi";
constexpr const char* kRowFile = "option-item.ccbi";
constexpr const char* kLoaderName = "DailySignIn";
constexpr const char* kMonthSheet = "gift.plist";
constexpr const char* kSignedTitle = "已签到";
// The month titles, January first.
constexpr const char* kMonthFrames[12] = {
    "font-1yue.png", "font-2yue.png", "font-3yue.png", "font-4yue.png",  "font-5yue.png",  "font-6yue.png",
    "font-7yue.png", "font-8yue.png", "font-9yue.png", "font-10yue.png", "font-11yue.png", "font-12yue.png",
};

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The title is set for the disabled state because the button has just been put into it; the titles
// of its other states are untouched.
void signedLook(engine::Node* button) {
    if (auto* b = dynamic_cast<engine::Button*>(button)) {
        b->setEnabled(false);
        b->setTitleForState(PlatformServices::localizedString(kSignedTitle), engine::kControlStateDisabled);
    }
}

}  // namespace

DailySignIn* DailySignIn::create() { return engine::createAutoreleased<DailySignIn>(); }

DailySignIn* DailySignIn::layer() { return readPanel<DailySignIn>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> DailySignIn::pageMembers() {
    return {{"btnSignIn", &btnSignIn}, {"btnTake", &btnTake},       {"countNode", &countNode}, {"daysNode", &daysNode},
            {"svItems", &svItems},     {"ttfSignDay", &ttfSignDay}, {"sprMonth", &sprMonth}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> DailySignIn::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onSignIn", [this] { onSignIn(); }}, {"onTake", [this] { onTake(); }}};
}

// No tier is chosen when the page opens, so the claim button starts out as not reached.
void DailySignIn::setUp() { setClaimState(btnTake, kRewardNotReached); }

void DailySignIn::updateData(PacketRegisterInfo* message, engine::Node*) {
    clearClaims();
    clearTaps();
    m_tiers.clear();
    // Tier indices belong to the reply that brought them, so the choice is dropped and onTake()
    // refuses until a tier is tapped again.
    m_selected = -1;
    if (!message) return;
    // The month indexes a table of twelve frames, so a value outside 1 to 12 falls back to
    // January: 12 uses entry 11, while 0 and 13 both use entry 0.
    const int month = message->month >= 1 && message->month <= 12 ? message->month : 1;
    setFrame(sprMonth, kMonthFrames[month - 1], kMonthSheet);
    setNumber(ttfSignDay, message->signedCount);
    if (message->canSign == 0) signedLook(btnSignIn);
    // The month, the day count and the sign button are already set by now; without the tier
    // container only the tiers are left out.
    if (!countNode) return;
    for (size_t i = 0; i < message->tiers.size(); ++i) {
        engine::Node* tier = countNode->childAt(i);
        // Tiers beyond the layout's children are not shown.
        if (!tier) break;
        const S_GiftState& t = message->tiers[i];
        tier->setVisible(true);
        tier->setTag(static_cast<int>(i));
        setNumber(tier->childAt(kTierDays), t.threshold);
        if (t.value == kRewardClaimed) claimedLook(tier);
        // Stored only after its node was found, so entry i of m_tiers belongs to child i of
        // countNode. onPageTap() and tierClaimed() rely on this.
        m_tiers.push_back(t);
    }
}

// The look node holds two alternative children, and a claimed tier swaps the second for the first.
void DailySignIn::claimedLook(engine::Node* tier) {
    engine::Node* look = tier ? tier->childAt(kTierLook) : nullptr;
    if (!look) return;
    show(look->childAt(0), true);
    show(look->childAt(1), false);
}

// Returns true only when a tier took the touch. The first tier whose area contains it wins, and
// only tiers with a stored record are tested.
bool DailySignIn::onPageTap(engine::Touch* touch) {
    if (!countNode) return false;
    for (size_t i = 0; i < m_tiers.size(); ++i) {
        engine::Node* tier = countNode->childAt(i);
        engine::Node* area = tier ? tier->childAt(kTierTouch) : nullptr;
        if (area && NodeHelpers::isTouchInside(area, touch, false)) {
            displayItem(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void DailySignIn::displayItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_tiers.size()) return;
    const S_GiftState& t = m_tiers[static_cast<size_t>(index)];
    m_selected = index;
    // The tag carries the tier's threshold, not its index, since onTake() sends the tag as the
    // request's argument.
    if (btnTake) btnTake->setTag(t.threshold);
    setClaimState(btnTake, t.value);
    // The previous choice's taps go before the new pictures are added, so they do not pile up from
    // one tier to the next.
    clearTaps();
    std::vector<engine::Node*> items;
    for (int i = 0; i < t.itemCount && i < S_GiftState::kMaxItems; ++i) {
        engine::Node* item = engine::LayoutReader::read(kRowFile, this);
        const S_RewardPair& pair = t.items[static_cast<size_t>(i)];
        // An item that cannot be read or filled ends the strip; those gathered before it are still
        // lined up.
        if (!item || !reward_slot::fill(item, pair.itemId, pair.count)) break;
        addPicture(item->childAt(reward_slot::kSlotPicture));
        items.push_back(item);
    }
    lineUp(svItems, items, kStripX, kStripHeight);
}

void DailySignIn::onSignIn() {
    GiftsRequests::get()->sendDoRegister();
}

void DailySignIn::onTake() {
    // Nothing is sent without a chosen tier or with a disabled button. The last test stops a
    // repeated tap while this button is still the one recorded by setBtnTmp().
    if (m_selected < 0 || !btnTake || !isEnabled(btnTake) || getBtnTmp() == btnTake) return;
    setBtnTmp(btnTake);
    GiftsRequests::get()->sendGetRegisterReward(btnTake->getTag());
}

void DailySignIn::signedIn() {
    signedLook(btnSignIn);
    auto* label = dynamic_cast<engine::TextLabel*>(ttfSignDay);
    // The page keeps no count of its own, so the label's text is read back and raised by one: "9"
    // becomes 10.
    if (label) setNumber(label, std::atoi(label->getString().c_str()) + 1);
}

void DailySignIn::tierClaimed() {
    markClaimed();
    // The chosen index is also the child index in countNode, so the tier can be marked without
    // searching for it.
    if (m_selected >= 0 && countNode) claimedLook(countNode->childAt(static_cast<size_t>(m_selected)));
}
