/*
 * Runs the panel where the player enters an underground city or buys one more entry. Once the
 * layout is read, layoutDidLoad fills in the figures, enables entrances by player level and parks
 * the panel above its resting place, where it stays until display(true) slides it in. The button
 * handlers send requests, toggle the confirm node or slide the panel out. None of them writes to
 * UgCityInfo, so the labels change only when showFigures() runs again.
 */
#include "System/UgCity/UgCityEntrance.h"

#include "Common/CommonDefine.h"
#include "Network/AppServerAdventure.h"
#include "Network/AppServerBattle.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityInfo.h"
#include "engine/Action.h"
#include "engine/Control.h"
#include "engine/TextLabel.h"

namespace {

// With a content height of 640 the panel waits at y = 704, a tenth of its height beyond a full
// panel.
constexpr float kAbove = 1.1f;  // the panel waits this many heights up
constexpr size_t kNamePosition = 2;

// Gives null for a null node or an index past the last child, so a layout with fewer children
// skips the step instead of reading out of range.
engine::Node* at(engine::Node* node, size_t i) { return node && i < node->childrenCount() ? node->childAt(i) : nullptr; }

}  // namespace

UgCityEntrance* UgCityEntrance::create() { return engine::createAutoreleased<UgCityEntrance>(); }

UgCityEntrance* UgCityEntrance::layer() {
    engine::LoaderLibrary::shared()->registerLoader<UgCityEntrance>(kLoaderName);
    return dynamic_cast<UgCityEntrance*>(engine::LayoutReader::read(kLayoutFile));
}

bool UgCityEntrance::init() { return PlatformLayer::init(); }

namespace {

const S_Member<UgCityEntrance> kMembers[] = {
    MEMBERS(UgCityEntrance, ttfCount, ttfCostGold, nodeEntrance, nodeAdd)
};

}  // namespace

bool UgCityEntrance::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler UgCityEntrance::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(UgCityEntrance, onEnter, onAdd, onAddConfirm, onAddCancel, onClose)});
}

void UgCityEntrance::showFigures() {
    const UgCityInfo* city = UgCityInfo::getInstance();
    if (ttfCount) ttfCount->setString(std::to_string(city->slots[UgCityInfo::kEntriesLeft]));
    if (ttfCostGold) ttfCostGold->setString(std::to_string(city->slots[UgCityInfo::kEntryCost]));
}

void UgCityEntrance::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A repeated call must not reach setPosition below, which would throw an already displayed
    // panel back above its resting place.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "UgCityEntrance");
    showFigures();
    const int level = static_cast<int>(Player::getInstance()->level);
    const int inProgress = UgCityInfo::getInstance()->slots[UgCityInfo::kCity];
    if (nodeEntrance) {
        const auto& entrances = nodeEntrance->getChildren();
        for (size_t i = entrances.size(); i-- > 0;) {
            engine::Node* entrance = entrances[i];
            auto* enter = dynamic_cast<engine::Control*>(at(entrance, 0));
            // At level 35 an entrance tagged 30 is enabled and one tagged 40 is not.
            if (enter) enter->setEnabled(level >= entrance->getTag());
            // The refusal tip in onEnter tells the player about the green city, so this colour and
            // that text belong together.
            if (entrance->getTag() == inProgress)
                if (engine::Node* name = at(entrance, kNamePosition)) name->setColor(engine::Color3B{0, 255, 0});
        }
    }
    setPosition(0, kAbove * getContentSize().height);
}

void UgCityEntrance::display(bool in) {
    // Ends a slide still under way, so two sequences never move the panel at once and a call to
    // show it cancels the removal pending from an exit.
    stopAllActions();
    if (in) {
        // Drops past the resting place to -30, rebounds to 20, then -5, and settles at 0 after 0.4
        // seconds.
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {0, -30}), engine::MoveTo::create(0.1f, {0, 20}),
                                            engine::MoveTo::create(0.05f, {0, -5}), engine::MoveTo::create(0.05f, {0, 0})}));
        return;
    }
    // The screen beneath takes touches again once the panel has gone, not while it slides out.
    runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, {0, -20}),
                                        engine::MoveTo::create(0.2f, {0, kAbove * getContentSize().height}),
                                        engine::CallFunc::create([](engine::Node* self) {
                                            // Removal may release the last other reference to the
                                            // panel, so it is held until the callback ends. The
                                            // parent is fetched first because a removed node no
                                            // longer has one.
                                            engine::Ref<engine::Node> keep(self);
                                            engine::Ref<engine::Node> beneath(self->getParent());
                                            self->removeFromParent();
                                            if (beneath) TouchSwitch::setAcceptTouch(beneath.get(), true, true);
                                        })}));
}

void UgCityEntrance::onEnter(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int city = UgCityInfo::getInstance()->slots[UgCityInfo::kCity];
    // Zero or less means no city is in progress and any entrance may be requested. With city 30 in
    // progress, button 30 goes through while button 40 only shows the tip.
    if (city > 0 && button->getTag() != city) {
        FloatingTip::flyTip(this, PlatformServices::localizedString("绿色等级段地下城尚未完成"),
                            engine::Color3B{255, 0, 0}, 12.f);
        return;
    }
    BattleRequests::get()->sendUgCityEnter(button->getTag());
}

void UgCityEntrance::onAdd(engine::Object*, unsigned) {
    // The panel is switched off before the confirm node is switched on, so the later call decides
    // for nodeAdd.
    TouchSwitch::setAcceptTouch(this, false, true);
    if (!nodeAdd) return;
    nodeAdd->setVisible(true);
    TouchSwitch::setAcceptTouch(nodeAdd, true, true);
}

void UgCityEntrance::onAddConfirm(engine::Object*, unsigned) {
    AdventureRequests::get()->sendUgCityAdd();
    // The confirm closes without waiting for a reply, and the count shown is not raised here.
    onAddCancel();
}

void UgCityEntrance::onAddCancel(engine::Object*, unsigned) {
    if (nodeAdd) nodeAdd->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void UgCityEntrance::onClose(engine::Object*, unsigned) { display(false); }
