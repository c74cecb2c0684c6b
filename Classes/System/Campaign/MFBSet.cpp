/*
 * Shows the player's heroes as a strip, keeps the one that is tapped and sends the request that
 * takes this hero into a team dungeon. updateWarrior builds the strip and registers for touches,
 * onTouchEnded moves the choice, and onConfirm sends it. The invite flag, or else the lobby state
 * held by Player, decides between accepting, creating and joining. chosenIndex and chosenHeroId
 * describe the same choice and must change together; onClose resets both along with the
 * invitation's values.
 */
#include "System/Campaign/MFBSet.h"

#include "Config/HeroTables.h"
#include "Network/AppServerDungeon.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {

constexpr float kLoadingTimeout = 10.f;
const engine::Color3B kRed{255, 0, 0};

// Gives null for a null node or a position past the end, so callers can chain lookups. In a hero
// cell, child 0 is the touch area, 1 the head picture and 2 the mark of the chosen hero.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && node->childrenCount() > i ? node->childAt(i) : nullptr;
}

}  // namespace

// Registers the class itself, so the pick can also be read where MFBScene has not registered it.
MFBSet* MFBSet::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MFBSet>("MFBSet");
    return dynamic_cast<MFBSet*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<MFBSet> kMembers[] = {
    MEMBERS(MFBSet, svList)
};

}  // namespace

bool MFBSet::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MFBSet::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MFBSet, onConfirm, onClose)});
}

void MFBSet::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MFBSet");
}

// Must be called before onConfirm to have an effect there; onClose clears all three values again.
void MFBSet::setInvite(bool inviteMode, int dungeon, int team) {
    invite = inviteMode;
    dungeonId = dungeon;
    teamId = team;
}

engine::Node* MFBSet::cellContainer() const { return svList ? svList->getContainer() : nullptr; }

void MFBSet::updateWarrior(int powerLimit) {
    built = false;
    Player* player = Player::getInstance();
    const float cellWidth = PlatformServices::resourceRetina() ? 50.f : 100.f;
    const int heroes = player->getWarriorMapSize();
    const engine::Size view = svList ? svList->getViewSize() : engine::Size();
    const float needed = static_cast<float>(heroes) * cellWidth;
    engine::Node* container = engine::Node::create();
    // The container is never narrower than the view: 3 heroes at 100 in a view of 480 give 480 and
    // no scrolling, 8 heroes give 800.
    container->setContentSize(engine::Size(needed > view.width ? needed : view.width, view.height));
    ConfigHeros* table = ConfigHeros::getInstance();
    for (int i = 0; i < heroes; ++i) {
        Warrior* hero = player->getCurrWarriorWithIndex(i);
        engine::Node* cell = hero ? engine::LayoutReader::read(kCellFile, this) : nullptr;
        // Stopping at the first gap, instead of skipping it, keeps a cell's position in the
        // container equal to the hero's index, which chosenIndex relies on.
        if (!cell) break;
        cell->setPosition(static_cast<float>(i) * cellWidth, 0);
        const int heroId = hero->data.heroId;
        engine::Node* head = nth(cell, 1);
        if (const HerosItem* row = table ? table->getItem(heroId) : nullptr)
            if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(head))
                sprite->setDisplayFrame(row->head_small.c_str(), row->plist.c_str(), false);
        if (engine::Node* mark = nth(cell, 2)) mark->setVisible(false);
        // The limit itself is enough: with a limit of 5000, a hero of 4999 is shown red and cannot
        // be tapped, one of 5000 can.
        if (hero->data.power < static_cast<float>(powerLimit)) {
            if (head) head->setColor(kRed);
            TouchSwitch::setAcceptTouch(cell, false, true);
        } else if (heroId == chosenHeroId) {
            // A choice made before the rebuild is marked again, and its index is taken anew
            // because the hero may now stand elsewhere in the strip.
            if (engine::Node* mark = nth(cell, 2)) mark->setVisible(true);
            TouchSwitch::setAcceptTouch(cell, false, true);
            chosenIndex = i;
        }
        cell->setTag(heroId);
        container->addChild(cell);
    }
    if (svList) {
        container->setPosition(0, 0);
        svList->setContainer(container);
        svList->setContentOffset(engine::Point(0, 0));
        svList->setDirection(view.width >= needed ? engine::kScrollViewDirectionNone
                                                  : engine::kScrollViewDirectionHorizontal);
    }
    built = true;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Removing first leaves a single registration however often the strip is rebuilt.
    touches->removeHandler(this);
    touches->addTargetedHandler(this, kTouchPriority, false);
}

bool MFBSet::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void MFBSet::onTouchEnded(engine::Touch* touch) {
    // The end of a scroll of the hero strip chooses nothing.
    if (!TapRule::isTouchUpEnable(touch)) return;
    engine::Node* container = cellContainer();
    if (!container) return;
    for (size_t i = 0; i < container->childrenCount(); ++i) {
        engine::Node* cell = container->childAt(i);
        engine::Node* area = nth(cell, 0);
        // Heroes below the limit and the one already chosen have their touches off, so a tap on
        // them changes nothing.
        if (!area || !area->isAcceptTouch() || !NodeHelpers::isTouchInside(area, touch, false)) continue;
        // Frees the former choice before the new one is set; -1 means there was none. Its area
        // must take touches again, or that hero could not be picked a second time.
        if (engine::Node* old = chosenIndex >= 0 ? nth(container, static_cast<size_t>(chosenIndex)) : nullptr) {
            if (engine::Node* mark = nth(old, 2)) mark->setVisible(false);
            if (engine::Node* oldArea = nth(old, 0)) TouchSwitch::setAcceptTouch(oldArea, true, true);
        }
        if (engine::Node* mark = nth(cell, 2)) mark->setVisible(true);
        TouchSwitch::setAcceptTouch(area, false, true);
        chosenIndex = static_cast<int>(i);
        chosenHeroId = cell->getTag();
        return;
    }
}

void MFBSet::onConfirm(engine::Object* sender, unsigned) {
    // In invite mode onClose removes this layer from its parent, which could destroy it in the
    // middle of the call; the reference holds it until the end.
    engine::Ref<MFBSet> keep(this);
    if (chosenHeroId < 0) {
        auto* button = dynamic_cast<engine::Node*>(sender);
        FloatingTip::flyTip(button ? button : this, "请选择出战勇者", kRed);
        return;
    }
    displayLoading(kLoadingTimeout, true, engine::Point());
    if (invite) {
        // Has to be sent before onClose, which sets the ids and the chosen hero back to -1. The
        // null sender leaves the lobby state alone.
        DungeonRequests::get()->sendMFBInviteAccept(dungeonId, teamId, chosenHeroId, false);
        onClose(nullptr, 0);
        return;
    }
    MFBDetail* lobby = dynamic_cast<MFBDetail*>(getParent());
    // The lobby need not be the direct parent, so the search climbs until it finds one or runs out
    // of parents.
    for (engine::Node* n = getParent(); n && !lobby; n = n->getParent()) lobby = dynamic_cast<MFBDetail*>(n);
    if (!lobby) return;
    const int state = Player::getInstance()->mfbLobbyState;
    if (state == kMFBLobbyCreating)
        // The wire knows members only (1) or no limit (0); a leader who chose neither sets no limit.
        DungeonRequests::get()->sendMFBCreate(lobby->dungeonId, lobby->powerLimit, lobby->allianceLimit == 1 ? 1 : 0, chosenHeroId);
    else if (state == kMFBLobbyJoining)
        DungeonRequests::get()->sendMFBJoin(lobby->dungeonId, lobby->selectedTeamId, chosenHeroId);
}

void MFBSet::onClose(engine::Object* sender, unsigned) {
    engine::Ref<MFBSet> keep(this);
    PlatformLayer::hideLoading(0);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (sender) Player::getInstance()->mfbLobbyState = kMFBLobbyNone;
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    setVisible(false);
    TouchSwitch::setAcceptTouch(this, false, true);
    chosenIndex = -1;
    chosenHeroId = -1;
    // The flag is copied before it is reset, and the removal waits until the parent's touches and
    // all fields have been restored.
    const bool removeSelf = invite;
    invite = false;
    dungeonId = -1;
    teamId = -1;
    if (removeSelf) removeFromParent();
}

MFBSet* MFBSet::create() { return engine::createAutoreleased<MFBSet>(); }
