/*
 * Draws the mine areas of a reply and turns a tap on one of them into a request for its page 1.
 * setMineListData stores an entry's kind as the tag of its button and its area as the tag of its
 * level label, and onMineInfo reads both back, so these tags are the link between the picture and
 * the request. A delayed tutorial check starts with the layout and is cancelled when the player
 * picks an area or closes the chooser.
 */
#include "System/Area/MineAreaLayer.h"

#include "Network/AppServerBattle.h"
#include "Network/ResponseHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/LabelEffects.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/TextLabel.h"

namespace {
constexpr float kTutorialDelay = 0.3f;
constexpr float kLoadingSeconds = 10.f;
constexpr const char* kTutorialKey = "mine-area-tutorial";

// A null node or an index past the last child gives null, so lookups can be chained through a
// layout that lacks a part.
engine::Node* nthChild(engine::Node* node, size_t i) {
    return node && i < node->getChildren().size() ? node->childAt(i) : nullptr;
}
}  // namespace

MineAreaLayer* MineAreaLayer::create() { return engine::createAutoreleased<MineAreaLayer>(); }

MineAreaLayer* MineAreaLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MineAreaLayer>(kLoaderName);
    return dynamic_cast<MineAreaLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool MineAreaLayer::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateMineArea);
    return true;
}

engine::ControlHandler MineAreaLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MineAreaLayer, onMineInfo, onClose)});
}

void MineAreaLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second load notice must not schedule the tutorial check again.
    if (m_didLoad) return;
    m_didLoad = true;
    if (Player::getInstance()->needTutorial(kTutorialStep) <= 0) return;
    // The key lets onMineInfo and onClose cancel the check, so it cannot start over a chooser that
    // is being left.
    scheduleOnce(kTutorialKey, [this](float) {
        Player::getInstance()->checkForTutorial(this, {kTutorialStep, kTutorialStep + 1});
    }, kTutorialDelay);
}

engine::Node* MineAreaLayer::entry(int i) const { return const_cast<MineAreaLayer*>(this)->getChildByTag(i); }

void MineAreaLayer::setMineListData(const std::map<int32_t, S_MineItem>& entries) {
    hideLoading(0);
    int i = 0;
    for (const auto& [kind, item] : entries) {
        // Entries are matched by position, not by kind: if the map holds kinds 2 and 3, they fill
        // the nodes tagged 0 and 1.
        engine::Node* e = entry(i++);
        if (!e) break;  // more areas than entries in the layout
        auto* button = dynamic_cast<engine::Button*>(nthChild(e, kChildButton));
        engine::Node* level = nthChild(e, kChildLevel);
        if (button) button->setTag(item.kind);
        // Set even when the label is about to be hidden, because onMineInfo takes the area from
        // this tag.
        if (level) level->setTag(item.area);
        // The area number doubles as the level shown on a locked entry: area 20 with open 0
        // disables the button and reads "20级".
        const bool locked = item.open < 1;
        if (button) button->setEnabled(!locked);
        if (level) {
            level->setVisible(locked);
            if (auto* l = dynamic_cast<engine::TextLabel*>(level); l && locked) l->setString(std::to_string(item.area) + "级");
        }
        if (engine::Node* badge = nthChild(e, kChildBadge)) {
            badge->setVisible(item.badge > 0);
            if (item.badge > 0)
                if (auto* l = dynamic_cast<engine::TextLabel*>(nthChild(badge, 0))) {
                    l->setString(std::to_string(item.badge));
                    if (auto* effects = dynamic_cast<LabelEffects*>(l)) effects->setBorder(true);
                }
        }
    }
}

void MineAreaLayer::onMineInfo(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* e = button ? button->getParent() : nullptr;
    engine::Node* level = nthChild(e, kChildLevel);
    // Without the level label the area is unknown, so nothing is sent and the touches stay as they
    // are.
    if (!button || !level) return;
    unschedule(kTutorialKey);
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    // A reply that never comes must not leave the screen dead: the chooser waits under its loading
    // indicator, whose time-out gives the chooser its touches back (its close button included).
    displayLoading(kLoadingSeconds, true, engine::Point());
    BattleRequests::get()->sendMineInfo(button->getTag(), level->getTag(), 1);
}

void MineAreaLayer::onClose(engine::Object*, unsigned) {
    unschedule(kTutorialKey);
    // The parent gets its touches back before the removal, since afterwards this layer no longer
    // has a parent to ask.
    if (engine::Node* below = getParent()) TouchSwitch::setAcceptTouch(below, true, true);
    removeFromParentAndCleanup(true);
}
