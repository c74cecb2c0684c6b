/*
 * Runs the lobby of a team dungeon: initWithLevel shows the dungeon, updateTeams lists its teams
 * and updateMembers lists the player's own team, the last two through fillRows and one shared
 * scroll list. The progress of creating, joining or leaving is kept in the player's mfbLobbyState.
 * The button handlers set the state that is being asked for, and the member list that follows
 * turns creating or joining into being in a team. A dungeonId of -1 means closed: initWithLevel
 * opens the panel from there and onClose returns to it.
 */
#include "System/Campaign/MFBDetail.h"
#include "Network/AppServerDungeon.h"
#include "Platform/MemberTable.h"
#include "Platform/SelectorTable.h"
#include "System/Warrior/InfoTips.h"

#include <cctype>
#include <cstdlib>

#include "Config/CampaignTables.h"
#include "Config/HeroTables.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/MFBList.h"
#include "System/Campaign/MFBSet.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
// Five digits reach 99999 at most, so the number read in editBoxEditingDidEnd fits an int.
constexpr int kBoxLength = 5;
// The row child that marks the selected team; fillRows hides it and onTouchEnded moves it from row
// to row.
constexpr int kMarkTag = 9;

using dungeon_panels::childOf;
using dungeon_panels::setText;

// The search starts at the parent and gives null when the node is null or has no such list above
// it.
MFBList* owningList(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* list = dynamic_cast<MFBList*>(n)) return list;
    return nullptr;
}

void tipOn(engine::Object* sender, engine::Node* fallback, const std::string& text) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    FloatingTip::flyTip(node ? node : fallback, text, kRed);
}

// The state belongs to the player and not to this panel, so closing the panel leaves it unchanged.
void setState(int state) { Player::getInstance()->mfbLobbyState = state; }
int lobbyState() { return Player::getInstance()->mfbLobbyState; }

}  // namespace

// ---- the power-limit box

void MFBDetailEditBoxDelegate::editBoxEditingDidBegin(engine::EditBox* box) {
    // Removes the placeholder zero so that typing starts with an empty box; a limit entered
    // earlier stays there to be edited.
    if (m_lobby && m_lobby->powerLimit == 0) box->setText("");
}

void MFBDetailEditBoxDelegate::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    if (text.empty()) return;
    // The last character decides: "12a" empties the whole box, not just the letter. A lone "0" is
    // removed too, so a number cannot be typed with a leading zero. The cast is needed because
    // isdigit is undefined for negative char values, which bytes of non-ASCII text can be.
    if (!std::isdigit(static_cast<unsigned char>(text.back())) || text == "0") box->setText("");
}

// The lobby's limit changes when editing ends, not while the player types. An empty box counts as
// 0 and shows it again.
void MFBDetailEditBoxDelegate::editBoxEditingDidEnd(engine::EditBox* box) {
    if (!m_lobby) return;
    const std::string& text = box->getText();
    if (text.empty()) {
        box->setText("0");
        m_lobby->powerLimit = 0;
        return;
    }
    m_lobby->powerLimit = std::atoi(text.c_str());
}

void MFBDetailEditBoxDelegate::editBoxReturn(engine::EditBox*) {}

// ---- the lobby

MFBDetail::~MFBDetail() {
    // The delegate is owned by the lobby and dies with it, while the engine may hold the box
    // longer; the box must not keep a pointer to it.
    if (m_ebForceLimit) m_ebForceLimit->setDelegate(nullptr);
}

namespace {

// Names the layout fields for bindMember and for the missing-member report; a field left out here
// gets neither.
const S_Member<MFBDetail> kMembers[] = {
    MEMBERS(MFBDetail, ttfName, ttfMember, ttfMaxMember, ttfCond, sprIcon, nodeReward, nodeTeams, nodeMyTeam,
        nodeInfo, svList, nodeItem, ttfStartTime, btnCreate, btnJoin, nodeCreate, nodeJoin, nodeCBoard, nodeLimit,
        nodeNoLimit, nodeQBoard)
};

}  // namespace

bool MFBDetail::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MFBDetail::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MFBDetail, onClose, onCreate, onJoin, onStart, onEmbattle, onInvite,
        onDissolution, onViewEmbattle, onQuit, onLimit, onCreateConfirm, onCreateCancel, onQuitConfirm,
        onQuitCancel)});
}

// The guard matters here, since a second pass would add another edit box and replace the delegate
// that the first one still points to.
void MFBDetail::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MFBDetail");
    // The board's first child is a placeholder that lends the edit box its size, position and
    // anchor.
    engine::Node* spot = nodeCBoard && nodeCBoard->childrenCount() > 0 ? nodeCBoard->childAt(0) : nullptr;
    if (spot) {
        engine::NineSliceSprite* background = engine::NineSliceSprite::create("nil.png");
        m_ebForceLimit = engine::EditBox::create(spot->getContentSize(), background);
        if (m_ebForceLimit) {
            m_delegate = std::make_unique<MFBDetailEditBoxDelegate>(this);
            m_ebForceLimit->setPosition(spot->getPosition());
            m_ebForceLimit->setAnchorPoint(spot->getAnchorPoint());
            m_ebForceLimit->setInputMode(engine::kEditBoxInputModeNumeric);
            m_ebForceLimit->setTextHorizontalAlignment(engine::kTextAlignCenter);
            m_ebForceLimit->setMaxLength(kBoxLength);
            m_ebForceLimit->setText("0");
            // Stays hidden until showEditBox, which onCreate schedules shortly after the board
            // appears.
            m_ebForceLimit->setVisible(false);
            m_ebForceLimit->setDelegate(m_delegate.get());
            nodeCBoard->addChild(m_ebForceLimit);
        }
    }
    if (svList) {
        // An empty container of the view's size, so that the list has one before the first rows
        // arrive.
        engine::Node* container = engine::Node::create();
        container->setContentSize(svList->getViewSize());
        svList->setContainer(container);
    }
}

// Looked up by tag on each call, so the result is null while no pick panel is attached, and
// callers have to check it.
MFBSet* MFBDetail::getPick() const {
    return dynamic_cast<MFBSet*>(NodeHelpers::getChildByTag(const_cast<MFBDetail*>(this), kTagMFBSet, true));
}

engine::Node* MFBDetail::rowContainer() const { return svList ? svList->getContainer() : nullptr; }

void MFBDetail::initWithLevel(int dungeon, int openFlag, int members, int maxMembers, int rewardCount,
                              const std::array<int32_t, 2>* rewards) {
    // -1 stands for a closed panel, so this block runs on opening and is skipped when the dungeon
    // that is already shown gets new data.
    if (dungeonId == -1) {
        setPosition(0, getContentSize().height);
        setVisible(true);
        if (MFBList* list = owningList(this)) list->hideLoading(0);
        TouchSwitch::setAcceptTouch(this, true, true);
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        // Removing first keeps the panel from being registered twice.
        touches->removeHandler(this);
        touches->addTargetedHandler(this, kTouchPriority, false);
    }
    dungeonId = dungeon;
    open = openFlag;
    ConfigMFB* table = ConfigMFB::getInstance();
    const MFBItem* row = table ? table->getItem(dungeon) : nullptr;
    if (!row) return;
    warriorId = row->warriorId;
    setText(ttfName, row->name);
    setText(ttfCond, row->condition);
    setText(ttfMember, std::to_string(members));
    setText(ttfMaxMember, std::to_string(maxMembers));
    if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(sprIcon))
        icon->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), false);
    // The caller's count is held between 0 and kRewardRoom before it is used to read the rewards.
    const int count = rewardCount < 0 ? 0 : (rewardCount > kRewardRoom ? kRewardRoom : rewardCount);
    dungeon_panels::fillRewardSlots(nodeReward, count, rewards);
    // A value other than 1 means closed: both buttons are disabled and the rows give way to a
    // notice. updateTeams tests the same flag, so a later team list does not enable the buttons
    // again.
    if (open == 1) {
        if (btnCreate) btnCreate->setEnabled(true);
        if (btnJoin) btnJoin->setEnabled(true);
    } else {
        if (btnCreate) btnCreate->setEnabled(false);
        if (btnJoin) btnJoin->setEnabled(false);
        if (nodeCreate) nodeCreate->setVisible(false);
        if (nodeJoin) nodeJoin->setVisible(false);
        rowCount = 0;
        dungeon_panels::showListNotice(svList, "副本未开启");
    }
    // The opening block has put the panel above its resting place; a panel already at rest is
    // refreshed without moving.
    if (getPosition() != engine::Point(0, 0)) dungeon_panels::dropIn(this);
}

// Builds a new container of count rows, calling fill on each before it is added. Rows serve both
// the team and the member list, so fill has to show its own block, hide the other one and set the
// tag. Gives null without a scroll list.
engine::Node* MFBDetail::fillRows(int count, const std::function<void(engine::Node*, int)>& fill) {
    if (!svList) return nullptr;
    const float rowHeight = PlatformServices::resourceRetina() ? 24.f : 48.f;
    const engine::Size view = svList->getViewSize();
    // The rows of the last fill are used again: a lobby gets a new team or member list with every
    // change, and reading the row layout is the costly part of a long list.
    if (engine::Node* old = svList->getContainer()) {
        // Collected first, because taking a row off its parent changes the child list being
        // walked. The references keep the rows alive between the old container and the pool.
        std::vector<engine::Ref<engine::Node>> rows;
        // The user data set below marks rows made by this lobby; other children of the container
        // are not pooled.
        for (engine::Node* row : old->getChildren())
            if (row->getUserData() == this) rows.emplace_back(row);
        for (auto& row : rows) {
            row->removeFromParentAndCleanup(false);
            m_rowPool.push_back(std::move(row));
        }
    }
    engine::Node* container = engine::Node::create();
    const float height = static_cast<float>(count) * rowHeight;
    container->setContentSize(engine::Size(view.width, height));
    // The index referred to the rows of the old container.
    selectedRow = -1;
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::Node> reused;
        if (!m_rowPool.empty()) {
            reused = std::move(m_rowPool.back());
            m_rowPool.pop_back();
        }
        engine::Node* row = reused ? reused.get() : engine::LayoutReader::read(kRowFile, this);
        // When the row layout cannot be read, the list ends with the rows made so far.
        if (!row) break;
        row->setUserData(this);
        // A pooled row may come from another place in the list, so its stripe and its mark are set
        // afresh.
        if (engine::Node* even = childOf(row, 0)) even->setVisible(i % 2 == 0);
        if (engine::Node* odd = childOf(row, 1)) odd->setVisible(i % 2 == 1);
        if (engine::Node* mark = childOf(row, kMarkTag)) mark->setVisible(false);
        // Heights grow upwards, so the first row gets the highest position: with 3 rows of 48 the
        // container is 144 high and the rows sit at 96, 48 and 0.
        row->setPosition(0, height - static_cast<float>(i + 1) * rowHeight);
        fill(row, i);
        container->addChild(row);
    }
    // Lines up the top edges of list and view. In a view 200 high, 144 of rows start at 56, and
    // 480 of rows start at -280 with the first row in sight.
    container->setPosition(0, view.height - height);
    svList->setContainer(container);
    // A list shorter than the view does not scroll.
    svList->setDirection(height < view.height ? engine::kScrollViewDirectionNone : engine::kScrollViewDirectionVertical);
    svList->updateInset();
    return container;
}

void MFBDetail::updateTeams(int count, const S_MFBTeams* teams) {
    if (btnCreate) btnCreate->setVisible(true);
    if (btnJoin) btnJoin->setVisible(true);
    if (nodeCreate) nodeCreate->setVisible(false);
    if (nodeJoin) nodeJoin->setVisible(false);
    setText(ttfMember, "0");
    const int state = lobbyState();
    // A player already in a team cannot create or join another, and a closed dungeon allows
    // neither.
    const bool enabled = state != kMFBLobbyOwnTeam && state != kMFBLobbyJoinedTeam && open == 1;
    if (btnCreate) btnCreate->setEnabled(enabled);
    if (btnJoin) btnJoin->setEnabled(enabled);
    if (nodeTeams) nodeTeams->setVisible(true);
    if (nodeMyTeam) nodeMyTeam->setVisible(false);
    rowCount = count < 0 ? 0 : count;
    // A missing array is treated as an empty list.
    if (rowCount == 0 || !teams) {
        rowCount = 0;
        dungeon_panels::showListNotice(svList, "该副本暂无战队");
        return;
    }
    // The pointer is captured as it is. That works because fillRows calls the function before it
    // returns, so the teams need to live no longer than this call.
    fillRows(rowCount, [teams](engine::Node* row, int i) {
        const S_MFBTeams& team = teams[i];
        // The row may have shown a member before, so the member block is hidden explicitly.
        if (engine::Node* members = childOf(row, 3)) members->setVisible(false);
        engine::Node* block = childOf(row, 2);
        if (block) {
            block->setVisible(true);
            setText(childOf(block, 0), team.name);
            for (int k = 0; k < 4; ++k) setText(childOf(block, k + 1), std::to_string(team.figures[k]));
            setText(childOf(block, 5), team.limit);
        }
        // onTouchEnded takes the selected team's id from this tag.
        row->setTag(team.teamId);
    });
}

void MFBDetail::updateMembers(int count, const S_MFBMember* members, int seconds) {
    const int state = lobbyState();
    // For a player already in a team the views stay as they are and the rows alone are renewed.
    // Otherwise the team list gives way to the player's own team.
    if (state != kMFBLobbyOwnTeam && state != kMFBLobbyJoinedTeam) {
        if (btnCreate) btnCreate->setVisible(false);
        if (btnJoin) btnJoin->setVisible(false);
        if (nodeTeams) nodeTeams->setVisible(false);
        if (nodeMyTeam) nodeMyTeam->setVisible(true);
        // The first member list after a request is taken as its success: creating becomes owning
        // the team and shows the owner's buttons, joining becomes being a member and shows the
        // member's.
        if (state == kMFBLobbyCreating) {
            if (nodeCreate) nodeCreate->setVisible(true);
            setState(kMFBLobbyOwnTeam);
        } else if (state == kMFBLobbyJoining) {
            if (nodeJoin) nodeJoin->setVisible(true);
            setState(kMFBLobbyJoinedTeam);
        }
    }
    // Held between 0 and kMemberRoom, both for the figure shown and for the reads from the array.
    const int shown = count < 0 ? 0 : (count > kMemberRoom ? kMemberRoom : count);
    setText(ttfMember, std::to_string(shown));
    rowCount = members ? shown : 0;
    fillRows(rowCount, [members](engine::Node* row, int i) {
        const S_MFBMember& member = members[i];
        if (engine::Node* teams = childOf(row, 2)) teams->setVisible(false);
        if (engine::Node* block = childOf(row, 3)) {
            block->setVisible(true);
            setText(childOf(block, 0), member.name);
            setText(childOf(block, 1), std::to_string(member.first));
            setText(childOf(block, 2), std::to_string(member.second));
            setText(childOf(block, 3), member.fullHealth != 0 ? "满血" : "未满血");
        }
        row->setTag(member.memberId);
    });
    // A running countdown stops with each new member list, and a list without seconds does not
    // start another.
    unschedule(&MFBDetail::updateStartTime);
    if (seconds > 0 && ttfStartTime) {
        ttfStartTime->setTag(seconds);
        ttfStartTime->setString(dungeon_panels::minutesSeconds(seconds));
        schedule(&MFBDetail::updateStartTime, 1.0f);
        BattleOverLayer::getInfoHeros();
    }
}

// The label's tag holds the seconds left and is lowered before it is drawn. A start value of 3 is
// followed by 2, 1 and 0, and the timer stops with the third tick.
void MFBDetail::updateStartTime(float) {
    if (!ttfStartTime) return;
    const int left = ttfStartTime->getTag() - 1;
    ttfStartTime->setTag(left);
    ttfStartTime->setString(dungeon_panels::minutesSeconds(left));
    if (left <= 0) unschedule(&MFBDetail::updateStartTime);
}

// When the value changes, 1 shows the mark of nodeLimit, 0 that of nodeNoLimit, and -1 hides both
// because nothing is chosen yet.
void MFBDetail::setAllianceLimit(int limit) {
    if (limit == allianceLimit) return;
    allianceLimit = limit;
    engine::Node* limitMark = nodeLimit && nodeLimit->childrenCount() > 1 ? nodeLimit->childAt(1) : nullptr;
    engine::Node* freeMark = nodeNoLimit && nodeNoLimit->childrenCount() > 1 ? nodeNoLimit->childAt(1) : nullptr;
    if (limitMark) limitMark->setVisible(limit == 1);
    if (freeMark) freeMark->setVisible(limit == 0);
}

void MFBDetail::showItem(int itemId) { dungeon_panels::showItemTip(nodeItem, itemId, shownItemId); }

// The step shared by creating and joining; which of the two is under way can be told from the
// lobby state set before.
void MFBDetail::showPick() {
    MFBSet* pick = getPick();
    if (!pick) return;
    pick->setVisible(true);
    TouchSwitch::setAcceptTouch(pick, true, true);
    pick->updateWarrior(powerLimit);
}

void MFBDetail::showEditBox(float) {
    if (m_ebForceLimit) m_ebForceLimit->setVisible(true);
}

void MFBDetail::onCreate(engine::Object*, unsigned) {
    setState(kMFBLobbyCreating);
    // The panel goes off before the board comes on, since the board is a part of it and has to
    // remain the one taking touches.
    TouchSwitch::setAcceptTouch(this, false, true);
    powerLimit = 0;
    setAllianceLimit(-1);
    if (nodeCBoard) {
        nodeCBoard->setVisible(true);
        TouchSwitch::setAcceptTouch(nodeCBoard, true, true);
    }
    if (m_ebForceLimit) m_ebForceLimit->setText("0");
    // The box appears a moment after the board. onCreateConfirm and onCreateCancel unschedule
    // this, or a quick press would let the box show up once the board is gone.
    scheduleOnce(&MFBDetail::showEditBox, 0.05f);
}

void MFBDetail::onLimit(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // The button's tag is both the choice and the lowest alliance id it needs: with an alliance id
    // of 0, tag 1 is refused and tag 0 is accepted.
    if (Player::getInstance()->allianceId < tag) {
        tipOn(sender, this, "请先加入联盟");
        return;
    }
    setAllianceLimit(tag);
}

// Sends nothing yet. The lobby stays in the creating state and the pick panel takes over with the
// limit entered.
void MFBDetail::onCreateConfirm(engine::Object*, unsigned) {
    unschedule(&MFBDetail::showEditBox);
    if (nodeCBoard) nodeCBoard->setVisible(false);
    if (m_ebForceLimit) m_ebForceLimit->setVisible(false);
    showPick();
}

void MFBDetail::onCreateCancel(engine::Object*, unsigned) {
    // Without this reset, a later member list would be taken for the answer to a creation that was
    // called off.
    setState(kMFBLobbyNone);
    unschedule(&MFBDetail::showEditBox);
    if (nodeCBoard) nodeCBoard->setVisible(false);
    if (m_ebForceLimit) m_ebForceLimit->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void MFBDetail::onJoin(engine::Object* sender, unsigned) {
    // A negative id means no team has been tapped since the panel was opened.
    if (selectedTeamId < 0) {
        tipOn(sender, this, "请选择战队");
        return;
    }
    setState(kMFBLobbyJoining);
    TouchSwitch::setAcceptTouch(this, false, true);
    showPick();
}

void MFBDetail::onInvite(engine::Object* sender, unsigned) {
    DungeonRequests::get()->sendMFBInvite();
    tipOn(sender, this, "邀请已经发出，请耐心等待");
}

void MFBDetail::onStart(engine::Object*, unsigned) {
    BattleOverLayer::getInfoHeros();
    DungeonRequests::get()->sendMFBStart();
}

void MFBDetail::onEmbattle(engine::Object*, unsigned) { DungeonRequests::get()->sendMFBViewEmbattle(); }
void MFBDetail::onViewEmbattle(engine::Object*, unsigned) { DungeonRequests::get()->sendMFBViewEmbattle(); }

// Asks first: this opens the question board, and the request is sent from onQuitConfirm. onQuit
// uses the same board, because the choice between the two is made there.
void MFBDetail::onDissolution(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    if (nodeQBoard) {
        nodeQBoard->setVisible(true);
        TouchSwitch::setAcceptTouch(nodeQBoard, true, true);
    }
}

void MFBDetail::onQuit(engine::Object* sender, unsigned event) { onDissolution(sender, event); }

void MFBDetail::onQuitConfirm(engine::Object*, unsigned) {
    // The owner dissolves the whole team; in other states the player just leaves it.
    if (lobbyState() == kMFBLobbyOwnTeam) {
        setState(kMFBLobbyDissolving);
        DungeonRequests::get()->sendMFBDissolution();
    } else {
        setState(kMFBLobbyQuitting);
        DungeonRequests::get()->sendMFBQuit();
    }
}

void MFBDetail::onQuitCancel(engine::Object*, unsigned) {
    if (nodeQBoard) nodeQBoard->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void MFBDetail::onClose(engine::Object*, unsigned) {
    if (nodeItem) nodeItem->setVisible(false);
    if (nodeInfo) nodeInfo->setVisible(false);
    unschedule(&MFBDetail::updateStartTime);
    // A drop-in still under way would otherwise work against the closing slide.
    stopAllActions();
    setPosition(0, 0);
    // Dips by 10, then rises by the panel's height from there, so a panel 640 high ends at 630,
    // clear of the (0, 0) that stands for open.
    runAction(engine::Sequence::create({engine::MoveTo::create(0.05f, engine::Point(0, -10)),
                                        engine::MoveBy::create(0.2f, engine::Point(0, getContentSize().height))}));
    // The list is switched on before the panel inside it is switched off, so the panel ends up
    // without touches.
    if (MFBList* list = owningList(this)) TouchSwitch::setAcceptTouch(list, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // Marks the panel as closed, so that the next initWithLevel places it, registers its touches
    // and drops it in again.
    dungeonId = -1;
    rowCount = 0;
    selectedRow = -1;
    selectedTeamId = -1;
    shownItemId = -1;
    powerLimit = 0;
    allianceLimit = -1;
}

void MFBDetail::openHeroCard() {
    // The shared hero card with its skill, from the hero table at level 1.
    InfoTips::displayWarriorInfo(nodeInfo, warriorId);
}

bool MFBDetail::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void MFBDetail::onTouchEnded(engine::Touch* touch) {
    // The end of a scroll of the team list selects nothing.
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The tests run from the top layer down, and the first match uses up the tap: an open hero
    // card closes, then come the icon, the reward slots and an open tooltip, and the rows last.
    if (nodeInfo && nodeInfo->isVisible()) {
        nodeInfo->setVisible(false);
        return;
    }
    if (sprIcon && NodeHelpers::isTouchInside(sprIcon, touch, false)) {
        openHeroCard();
        return;
    }
    if (engine::Node* slot = dungeon_panels::rewardSlotAt(nodeReward, touch)) {
        showItem(slot->getTag());
        return;
    }
    if (shownItemId >= 0) {
        showItem(-1);
        return;
    }
    engine::Node* container = rowContainer();
    // Rows scrolled out of sight still have a position beyond the view's edge, so the tap has to
    // be inside the view as well.
    if (!container || !svList || !NodeHelpers::isTouchInside(svList, touch, false)) return;
    // Member rows carry member ids in their tags, which must not end up as the selected team.
    if (!nodeTeams || !nodeTeams->isVisible()) return;
    for (size_t i = 0; i < container->childrenCount(); ++i) {
        engine::Node* row = container->childAt(i);
        if (!NodeHelpers::isTouchInside(row, touch, false)) continue;
        // The index is checked against the current container before the old mark is cleared, as
        // the rows may have been replaced since it was stored.
        if (engine::Node* previous = selectedRow >= 0 && static_cast<size_t>(selectedRow) < container->childrenCount()
                                         ? container->childAt(static_cast<size_t>(selectedRow))
                                         : nullptr)
            if (engine::Node* mark = childOf(previous, kMarkTag)) mark->setVisible(false);
        if (engine::Node* mark = childOf(row, kMarkTag)) mark->setVisible(true);
        // The index serves to move the mark with the next tap; the id on the following line is
        // what onJoin checks.
        selectedRow = static_cast<int>(i);
        selectedTeamId = row->getTag();
        return;
    }
}

MFBDetail* MFBDetail::create() { return engine::createAutoreleased<MFBDetail>(); }
