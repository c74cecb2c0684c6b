/*
 * Shows a description with a strip of reward items, and opens a confirmation dialog when the buy
 * button is tapped. The purchase text arrives with the reply and is kept until the dialog needs
 * it, so buying does nothing before a reply has brought one. This code sends no request itself; it
 * ends with the dialog on screen.
 */
#include "System/Welfare/MouthCard.h"

#include "Common/TipsSmall.h"
#include "Platform/TouchSwitch.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/LayoutReader.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "MouthCard.ccbi";
constexpr const char* kRowFile = "option-item.ccbi";
constexpr const char* kLoaderName = "MouthCard";
}  // namespace

MouthCard* MouthCard::create() { return engine::createAutoreleased<MouthCard>(); }

MouthCard* MouthCard::layer() { return readPanel<MouthCard>(kLoaderName, kLayoutFile); }

std::vector<BuildingPanel::Member> MouthCard::pageMembers() {
    return {{"itemsNode", &itemsNode}, {"svItems", &svItems}, {"ttfDescr", &ttfDescr}, {"btnBuy", &btnBuy}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> MouthCard::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onBuy", [this] { onBuy(); }}};
}

void MouthCard::updateData(PacketMouthCardInfo* message) {
    clearTaps();
    // A null message leaves the description, the items and the purchase text as they were.
    if (!message) return;
    setText(ttfDescr, message->description);
    m_purchaseText = message->purchaseText;
    std::vector<engine::Node*> items;
    for (const S_RewardPair& pair : message->items) {
        engine::Node* item = engine::LayoutReader::read(kRowFile, this);
        // The strip ends at the first item that cannot be read or filled, and the items before it
        // are still shown.
        if (!item || !reward_slot::fill(item, pair.itemId, pair.count)) break;
        addPicture(item->childAt(reward_slot::kSlotPicture));
        items.push_back(item);
    }
    lineUp(svItems, items, kStripX, kStripHeight);
}

void MouthCard::onBuy() {
    // The open dialog is found by its tag, so further taps do not stack a second one.
    if (getChildByTag(kTagConfirm) || m_purchaseText.empty()) return;
    TipsSmall* dialog = TipsSmall::layer();
    if (!dialog) return;
    dialog->setTipType(kTipSmallMonthCard, 0);
    if (engine::Node* question = dialog->getChildByTag(TipsSmall::kQuestionNode)) {
        setText(question->childAt(TipsSmall::kTitleIndex), m_title);
        if (auto* text = dynamic_cast<engine::TextLabel*>(question->childAt(TipsSmall::kTextIndex))) {
            text->setFontSize(20.f);
            text->setString(m_purchaseText);
            // Fixes the width and leaves the height at 0, so the text wraps instead of running on
            // in one line.
            text->setDimensions(engine::Size(kTextWidth, 0));
        }
    }
    // Touch is turned off for the page before the dialog goes on top of it.
    TouchSwitch::setAcceptTouch(this, false, false);
    addChild(dialog, 11, kTagConfirm);
}
