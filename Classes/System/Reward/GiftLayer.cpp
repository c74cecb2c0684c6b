/*
 * Builds a horizontal row of gift cards from the reward model's giftStateList and keeps the
 * claimed card up to date. layer() registers the loaders and reads the layout, and layoutDidLoad()
 * then makes the cards, tagging them with their gift kind so that card() can find them again.
 * After a claim, updateGiftFirst() takes the new state from the model's last-claim fields,
 * announces the reward, refreshes the card and writes the new state back to the list. In a state,
 * order picks the step and value says whether it must still be waited for.
 */
#include "System/Reward/GiftLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Network/AppServerHomeRequests.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/Reward/GiftOptionLayer.h"
#include "System/Reward/Reward.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kBlue{0, 0, 255};
const engine::Color3B kGreen{0, 255, 0};

}  // namespace

GiftLayer* GiftLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<GiftLayer>(kLoaderName);
    // The cards are read from their own layout in layoutDidLoad() and cast to GiftOptionLayer, so
    // this loader has to be registered before the panel is read.
    engine::LoaderLibrary::shared()->registerLoader<GiftOptionLayer>(GiftOptionLayer::kLoaderName);
    return dynamic_cast<GiftLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<GiftLayer> kMembers[] = {
    MEMBERS(GiftLayer, svGift, ttfGold)
};

}  // namespace

bool GiftLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler GiftLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(GiftLayer, onClose)});
}

void GiftLayer::showGold() {
    if (auto* gold = dynamic_cast<engine::TextLabel*>(ttfGold)) gold->setString(itoas(Player::getInstance()->gold));
}

void GiftLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Callbacks for other nodes are ignored, and the flag stops a second call from adding the
    // whole row of cards again.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "GiftLayer");
    // The panel starts at 1.1 times its own height, for example y = 352 for a height of 320.
    // onClose() slides it back to the same spot.
    setPosition(engine::Point(0, getContentSize().height * 1.1f));
    showGold();
    if (!svGift) return;
    ConfigGiftState* steps = ConfigGiftState::getInstance();
    float x = 0;
    float cardWidth = 0;
    for (const S_GiftState& state : Reward::getInstance()->giftStateList) {
        auto* card = dynamic_cast<GiftOptionLayer*>(engine::LayoutReader::read(kCardFile));
        if (!card) continue;
        card->setTag(state.kind);
        cardWidth = card->getContentSize().width;
        card->setPosition(engine::Point(x, 0));
        x += cardWidth + kCardGap;
        const GiftStateItem* step = steps ? steps->getItem(state.kind, state.order) : nullptr;
        // A positive value is the wait handed to the countdown; zero means the gift can be claimed
        // now.
        if (step) {
            card->showStep(step->giftName, step->describe);
            if (state.value > 0)
                card->startCountdown(state.value);
            else if (state.value == 0)
                card->enableClaim();
        } else {
            // No row at this order means the chain has run out, so the card keeps the texts of the
            // last step without a claim. With steps up to 5 and order 6, step 5 is shown.
            if (const GiftStateItem* previous = steps ? steps->getItem(state.kind, state.order - 1) : nullptr)
                card->showStep(previous->giftName, previous->describe);
            card->hideClaim();
        }
        svGift->getContainer()->addChild(card);
    }
    // x includes a gap after the last card, which is taken off here. Three cards of 200 bring x to
    // 645 and the row to 630; in a window of 800 the cards are then shifted by (800 - 630) / 2 =
    // 85.
    const float width = x > 0 ? x - kCardGap : 0;
    const engine::Size view = svGift->getViewSize();
    svGift->setContainerSize(engine::Size(std::max(width, view.width), view.height));
    // A row narrower than the window stands in its middle.
    if (width < view.width)
        for (engine::Node* card : svGift->getContainer()->getChildren())
            card->setPosition(card->getPosition() + engine::Point((view.width - width) / 2, 0));
}

GiftOptionLayer* GiftLayer::card(int kind) const {
    // The result is null without a scroll view, for a negative kind, or when no card has that tag,
    // so callers must check it.
    return svGift && kind >= 0 ? dynamic_cast<GiftOptionLayer*>(svGift->getContainer()->getChildByTag(kind)) : nullptr;
}

void GiftLayer::updateGiftFirst() {
    Reward* reward = Reward::getInstance();
    S_GiftState claim;
    claim.kind = reward->lastClaimKind;
    claim.order = reward->lastClaimOrder;
    claim.value = reward->lastClaimValue;
    GiftOptionLayer* option = card(claim.kind);
    ConfigGiftState* steps = ConfigGiftState::getInstance();
    // The list entry still holds the step that was just claimed, while claim already holds the one
    // that follows. The tip below needs the old order to look up the rewards, so the entry must
    // not be overwritten before that.
    auto state = std::find_if(reward->giftStateList.begin(), reward->giftStateList.end(),
                              [&](const S_GiftState& s) { return s.kind == claim.kind; });
    if (state != reward->giftStateList.end()) {
        std::string hero;
        bool heroReward = false;
        if (const GiftStateItem* step = steps ? steps->getItem(state->kind, state->order) : nullptr) {
            ConfigGiftType* types = ConfigGiftType::getInstance();
            if (const rewardGroup* rewards = types ? types->getItem(step->id) : nullptr) {
                for (const GiftTypeItem& r : *rewards) {
                    // The first hero among the rewards decides the tip; any further ones are not
                    // named.
                    if (r.type != kRewardHero) continue;
                    ConfigHeros* heroes = ConfigHeros::getInstance();
                    hero = heroes ? heroes->getHeroName(r.gainThing) : std::string();
                    heroReward = true;
                    break;
                }
            }
        }
        if (heroReward)
            FloatingTip::flyTip(this, "领取成功!\n可招募勇者: " + hero + "。请到酒馆中招募!", kBlue, 18.f);
        else
            FloatingTip::flyTip(this, "领取成功!", kGreen, 20.f);
    }
    const GiftStateItem* next = steps ? steps->getItem(claim.kind, claim.order) : nullptr;
    // With no row at the new order there is no further gift of this kind, so the card loses its
    // claim.
    if (!next) {
        if (option) option->hideClaim();
        return;
    }
    if (option) {
        option->showStep(next->giftName, next->describe);
        if (claim.value < 0)
            option->hideClaim();
        else if (claim.value > 0)
            option->startCountdown(claim.value);
        else
            option->enableClaim();
    }
    showGold();
    // Now that the tip has used the old order, the entry can move on to the next step.
    if (state != reward->giftStateList.end()) {
        state->order = claim.order;
        state->value = claim.value;
    }
}

void GiftLayer::onClose(engine::Object*, unsigned) {
    HomeRequests::get()->sendGiftCheck(1, -1);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // The callback captures the parent pointer and not the panel, so it does not depend on the
    // panel's own state when it runs.
    engine::Node* parent = getParent();
    stopAllActions();
    // The panel dips by 20 for 0.1 s and then leaves in 0.2 s, and the parent gets its touches
    // back only after that. RemoveSelf is last because it may destroy the panel that is running
    // the sequence.
    runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, {0, -20}),
                                        engine::MoveTo::create(0.2f, {0, getContentSize().height * 1.1f}),
                                        engine::CallFunc::create([parent](engine::Node*) {
                                            if (parent) TouchSwitch::setAcceptTouch(parent, true, true);
                                        }),
                                        engine::RemoveSelf::create(true)}));
}
