/*
 * Puts an edit box over the layout's code field, lists the code gifts as cards and shows the
 * contents of the selected one. `layoutDidLoad` builds the box and the cards and selects the first
 * card; later taps reach `selectCard` through the card's tag. The gifts are read from `Reward`'s
 * `giftCodeList` at both points, so the cards rely on that list keeping its order while the panel
 * is open. A typed code goes out through `onCodeReward`, apart from any selection.
 */
#include "System/Reward/GiftCodeLayer.h"

#include "Network/AppServerPeriphery.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "System/Reward/Reward.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
constexpr float kBoxFontSize = 24.f;
constexpr float kBoxFontSizeRetina = 12.f;
constexpr float kItemStep = 90.f;

}  // namespace

// Null when the layout can't be read or its root is of another class.
GiftCodeLayer* GiftCodeLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<GiftCodeLayer>(kLoaderName);
    return dynamic_cast<GiftCodeLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<GiftCodeLayer> kMembers[] = {
    MEMBERS(GiftCodeLayer, btnReward, ttfGetInfo, sprGiftCode, svGiftList, svInfo, nodeGift, nodeWarrior, nodeItem,
        nodeEquip)
};

}  // namespace

bool GiftCodeLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler GiftCodeLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(GiftCodeLayer, onCodeReward)});
}

void GiftCodeLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Cards and item slots are read with this panel passed along, so a call about another node is
    // turned away. The flag keeps a repeat from adding a second box and a second set of cards.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "GiftCodeLayer");
    if (sprGiftCode && sprGiftCode->getParent()) {
        m_box = engine::EditBox::create(sprGiftCode->getContentSize(), engine::NineSliceSprite::create("nil.png"));
        if (m_box) {
            // The box copies the size, position and anchor of `sprGiftCode` and joins the same
            // parent, so the copied coordinates mean the same place.
            m_box->setPosition(sprGiftCode->getPosition());
            m_box->setAnchorPoint(sprGiftCode->getAnchorPoint());
            m_box->setMaxLength(kCodeLength);
            m_box->setFontSize(PlatformServices::resourceRetina() ? kBoxFontSizeRetina : kBoxFontSize);
            sprGiftCode->getParent()->addChild(m_box);
        }
    }
    if (svGiftList) {
        const bool retina = PlatformServices::resourceRetina();
        int i = 0;
        for (const S_GiftState& gift : Reward::getInstance()->giftCodeList) {
            engine::Node* card = engine::LayoutReader::read(kCardFile, this);
            if (!card) continue;
            card->setTag(i);
            const float step = retina ? kCardStep / 2 : kCardStep;
            // Retina resources halve both the step and the left margin: the card with i = 2 sits
            // at 357, or at 178.5 with retina.
            card->setPosition(engine::Point(step * static_cast<float>(i) + (retina ? kCardLeft / 2 : kCardLeft), 0));
            if (auto* title = dynamic_cast<engine::TextLabel*>(card->childAt(1))) title->setString(gift.title);
            svGiftList->getContainer()->addChild(card);
            ++i;
        }
        // Selecting the first card fills the contents at once; with no cards `m_selected` stays
        // -1.
        if (i > 0) selectCard(0);
    }
    setTouchEnabled(true);
}

void GiftCodeLayer::selectCard(int index) {
    const auto& codes = Reward::getInstance()->giftCodeList;
    // An index outside the list changes nothing, so the former selection and its contents stay.
    if (!svGiftList || index < 0 || static_cast<size_t>(index) >= codes.size()) return;
    m_selected = index;
    for (engine::Node* card : svGiftList->getContainer()->getChildren()) card->setScale(card->getTag() == index ? 0.9f : 0.8f);
    // The selection and the card scaling hold even without a contents view, but the gift's text is
    // then not set either.
    if (!svInfo) return;
    engine::Node* contents = svInfo->getContainer();
    // The former gift's slots must go first, or they would remain beneath the new ones.
    contents->removeAllChildren();
    const S_GiftState& gift = codes[static_cast<size_t>(index)];
    // Bounded by the gift's own count and by the size of its item array, whichever is smaller. The
    // third slot (j = 2) sits at 180.
    for (int j = 0; j < gift.itemCount && j < S_GiftState::kMaxItems; ++j) {
        engine::Node* slot = engine::LayoutReader::read("option-item.ccbi", this);
        if (!slot) break;
        slot->setPosition(engine::Point(kItemStep * static_cast<float>(j), 0));
        contents->addChild(slot);
        reward_slot::fill(slot, gift.items[static_cast<size_t>(j)].itemId, gift.items[static_cast<size_t>(j)].count);
    }
    if (auto* info = dynamic_cast<engine::TextLabel*>(ttfGetInfo)) info->setString(gift.text);
}

void GiftCodeLayer::onCodeReward(engine::Object*, unsigned) {
    const std::string code = m_box ? m_box->getText() : std::string();
    // A missing box also gives an empty code, so past this test `m_box` is not null.
    if (code.empty()) {
        FloatingTip::flyTip(this, "请填入礼包码！", kRed, 20.f);
        return;
    }
    PeripheryRequests::get()->sendGetGiftCode(code);
    // Cleared on sending, without waiting for the answer; a refused code has to be typed again.
    m_box->setText("");
}

bool GiftCodeLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// The first card under the touch wins, and a tap that hits none keeps the current selection.
void GiftCodeLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch) || !svGiftList) return;
    for (engine::Node* card : svGiftList->getContainer()->getChildren()) {
        if (NodeHelpers::isTouchInside(card, touch, true)) {
            selectCard(card->getTag());
            return;
        }
    }
}
