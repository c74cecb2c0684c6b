/*
 * Lets the player create a role in the current zone or pick an existing one before entering the
 * game. Once the layout is loaded, the name box is built, the form slides in and an open current
 * zone is connected to and asked for its roles. showPlayerInfo turns the answer into a name box or
 * a list of rows, and onConfirm continues with either. Picking another zone comes back through
 * zoneChosen, which repeats the query. The zone is read from User and the role from Player at the
 * moment each request is sent, so both must be up to date before a step runs.
 */
#include "Process/NewName.h"

#include <algorithm>

#include "Network/AppServerLogin.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Process/ChooseZone.h"
#include "Process/LoginScene.h"
#include "Process/PlaceholderBox.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kInputFlagText = 2;

engine::Node* asNode(engine::Object* sender) { return dynamic_cast<engine::Node*>(sender); }

// A null node or one that is not a text label is ignored, as the cast then gives null.
void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

std::string labelText(engine::Node* node) {
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    return label ? label->getString() : std::string();
}

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

NewName* NewName::create() { return engine::createAutoreleased<NewName>(); }

NewName* NewName::layer() {
    // Both loaders have to be registered before the read, because the layout refers to its classes
    // by loader name.
    engine::LoaderLibrary::shared()->registerLoader<NewName>(kLoaderName);
    // The file embeds the zone chooser.
    ChooseZone::registerLoader();
    return dynamic_cast<NewName*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* NewName::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    // An unreadable layout gives an empty scene, not a null one.
    if (NewName* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool NewName::init() {
    if (!PlatformLayer::init()) return false;
    // These resets wipe bound members, so init has to run before the layout reader binds them.
    nodeName = nullptr;
    btnZone = nullptr;
    svList = nullptr;
    btnClose = nullptr;
    m_ebName = nullptr;
    m_selectedZone = -1;
    ChooseZone::registerLoader();
    Player::getInstance()->setGameState(kGameStateNewName);
    return true;
}

namespace {

// Serves both bindMember and the report of missing members, so a new layout member has to be
// listed here as well as declared.
const S_Member<NewName> kMembers[] = {
    MEMBERS(NewName, nodeName, btnZone, svList, btnClose)
};

}  // namespace

bool NewName::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler NewName::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(NewName, onConfirm, onClose, onChooseZone)});
}

ChooseZone* NewName::chooser() { return dynamic_cast<ChooseZone*>(getChildByTag(kTagChooseZone)); }

void NewName::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second pass would create another name box over the first and restart the slide-in.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "NewName");

    engine::Node* placeholder = nodeName ? nodeName->childAt(0) : nullptr;
    GAME_ASSERT(placeholder);
    m_ebName = createBoxAtPlaceholder(placeholder, kInputFlagText, kMaxName, true);
    // The box stays locked until showPlayerInfo learns that the zone holds no role for the
    // account.
    if (m_ebName) m_ebName->setEnabled(false);

    const engine::Size size = getContentSize();
    if (nodeName) {
        // The form starts one layer height up and drops to -20, then swings to 10, -5 and finally
        // 0, settling in 0.4 s altogether.
        nodeName->setPosition(engine::Point(0, size.height));
        runMoves(nodeName, {{0.2f, engine::Point(0, -20)},
                            {0.1f, engine::Point(0, 10)},
                            {0.05f, engine::Point(0, -5)},
                            {0.05f, engine::Point(0, 0)}});
    }
    if (btnZone) {
        // The button starts at y -25, below the bottom edge, and rises to 50 or 100 depending on
        // the resource set.
        btnZone->setPosition(engine::Point(size.width / 2, -25));
        runMoves(btnZone, {{0.3f, engine::Point(size.width / 2, PlatformServices::resourceRetina() ? 50.f : 100.f)}});
    }
    const S_GameZone* current = User::getInstance()->currentZone();
    if (current && !current->zoneName.empty()) {
        if (btnZone) btnZone->setTitleForState(current->zoneName, engine::kControlStateNormal);
        // A closed zone gets a tip and no query, so the name box stays locked until another zone
        // is picked.
        if (current->state == S_GameZone::kStateClosed) {
            FloatingTip::flyTip(this, "服务器未开放", 20.f);
        } else {
            displayLoading(kZoneTimeout, true, engine::Point());
            // The role query is scheduled only if the connection went over to the zone; otherwise
            // the loading indicator runs until its time-out.
            if (reconnectToZone(*current)) scheduleOnce(&NewName::checkPlayer, 1.0f);
        }
    }
    playLoginMusic();
}

void NewName::checkPlayer(float) {
    const User* user = User::getInstance();
    LoginRequests::get()->sendGetPlayer(user->accountId, user->currentZoneId, 30101);
}

// The name is read from the box at this moment, not when the button was pressed, which is why
// onConfirm locks the box first.
void NewName::createConfirm(float) {
    if (Player::getInstance()->hasRole) {
        LoginRequests::get()->sendGSInfo();
        return;
    }
    const User* user = User::getInstance();
    const std::string name = m_ebName ? m_ebName->getText() : std::string();
    LoginRequests::get()->sendCreatePlayer(user->accountId, user->accountName, name, 0, user->currentZoneId);
}

// Sends the id and name held by Player, not the text in the box, so both must have been stored
// there beforehand.
void NewName::createNewPlayer(float) {
    const Player* player = Player::getInstance();
    LoginRequests::get()->sendNewPName(player->playerId, player->name);
}

void NewName::enterGame(float) { enterGameStep(); }

void NewName::postLastGZone(float) {
    const User* user = User::getInstance();
    LoginRequests::get()->sendLastGZone(user->accountName, user->currentZoneId);
}

// The count picks the view: above 1 the list of rows, exactly 1 the locked box with the role's
// name, 0 the box open for typing.
void NewName::showPlayerInfo(int roleCount, const std::string& roleName, const std::vector<S_RoleInfo>& roles) {
    Player* player = Player::getInstance();
    if (roleCount > 1) {
        setShown(m_ebName, false);
        // A count above the roles the reply holds gets rows for those held.
        const int rows = std::min<int>(roleCount, static_cast<int>(roles.size()));
        if (svList) {
            const engine::Size view = svList->getViewSize();
            const float step = PlatformServices::resourceRetina() ? kRowHeightRetina : kRowHeight;
            engine::Node* container = engine::Node::create();
            container->setContentSize(engine::Size(view.width, rows * step));
            // Row i sits at (rows - 1 - i) * step, which puts the first role on top: with 3 rows
            // of 82, role 0 is at 164 and role 2 at 0.
            for (int i = rows - 1; i >= 0; --i) {
                engine::Node* row = engine::LayoutReader::read(kRowFile, this);
                if (!row) continue;
                row->setPosition(engine::Point(0, (rows - 1 - i) * step));
                // The role id as tag links a row to its role: onSelectRole reads the player id
                // from it, and rowTagged finds the row again by it.
                row->setTag(roles[i].roleId);
                const bool odd = i % 2 == 1;
                // Child 0 is the choice mark, which starts on the first row. Children 1 and 2 take
                // turns on even and odd rows.
                setShown(row->childAt(0), i == 0);
                setShown(row->childAt(1), !odd);
                setShown(row->childAt(2), odd);
                setLabel(row->childAt(3), roles[i].secondText);
                setLabel(row->childAt(4), roles[i].roleName);
                container->addChild(row);
            }
            svList->setContainer(container);
            const float height = container->getContentSize().height;
            // Aligns the top of the content with the top of the view: 246 of content in a view of
            // 200 gives y -46. Only content taller than the view may scroll.
            container->setPosition(engine::Point(0, view.height - height));
            svList->setDirection(height > view.height ? engine::kScrollViewDirectionVertical
                                                      : engine::kScrollViewDirectionNone);
            svList->updateInset();
        }
        hideLoading(0);
        if (nodeName) TouchSwitch::setAcceptTouch(nodeName, false, true);
        return;
    }
    // Undoes the touch block that the list branch sets, since an earlier zone may have shown
    // several roles.
    if (nodeName) TouchSwitch::setAcceptTouch(nodeName, true, true);
    setShown(m_ebName, true);
    hideLoading(0);
    if (m_ebName) {
        m_ebName->setText(roleName);
        m_ebName->setEnabled(roleCount < 1);
    }
    // Opens the chooser by itself for a player without a role who comes from the login state or an
    // earlier one. Overwriting the previous state keeps the next answer from opening it again.
    if (!player->hasRole && player->previousGameState <= kGameStateLogin) {
        player->previousGameState = kGameStateNewName;
        onChooseZone(nullptr, 0);
    }
}

// Climbs from the node to the ancestor lying directly in the list's container. A button outside
// the list, such as the form's own, reaches the root and gives null.
engine::Node* NewName::rowOf(engine::Node* node) {
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    if (!container) return nullptr;
    for (engine::Node* n = node; n; n = n->getParent())
        if (n->getParent() == container) return n;
    return nullptr;
}

engine::Node* NewName::rowTagged(int tag) {
    engine::Node* container = svList ? svList->getContainer() : nullptr;
    return container ? container->getChildByTag(tag) : nullptr;
}

void NewName::onSelectRole(engine::Node* row) {
    if (!row) return;
    Player* player = Player::getInstance();
    // The old mark has to be hidden before playerId is overwritten, because that id is the key to
    // the old row. Picking the same row again hides its mark and then shows it.
    if (player->playerId > 0)
        if (engine::Node* previous = rowTagged(player->playerId)) setShown(previous->childAt(0), false);
    player->playerId = row->getTag();
    player->name = labelText(row->childAt(4));
    setShown(row->childAt(0), true);
}

void NewName::zoneChosen(int index, const std::string& title, bool switched) {
    m_selectedZone = index;
    if (btnZone) btnZone->setTitleForState(title, engine::kControlStateNormal);
    if (m_ebName) {
        // The box is visible but locked until the new zone's answer decides whether a name may be
        // typed.
        m_ebName->setVisible(true);
        m_ebName->setEnabled(false);
    }
    displayLoading(kZoneTimeout, true, engine::Point());
    if (switched) scheduleOnce(&NewName::checkPlayer, 1.0f);
}

void NewName::showNameBox() { setShown(m_ebName, true); }

void NewName::onConfirm(engine::Object* sender, unsigned) {
    engine::Node* button = asNode(sender);
    // A role row's own button picks that row before the game is entered with it.
    if (engine::Node* row = rowOf(button)) onSelectRole(row);
    // A negative tag means that none was set. Only such a button, or a missing sender, needs a
    // typed name; a tagged one goes on with an empty box.
    const bool untagged = !button || button->getTag() < 0;
    if (untagged && (!m_ebName || m_ebName->getText().empty())) {
        FloatingTip::flyTip(button ? button : this, "名字不能为空");
        return;
    }
    displayLoading(kConfirmTimeout, true, engine::Point());
    // Locked so that the name cannot change while the request is under way; onLoadingTimeout
    // unlocks it.
    if (m_ebName) m_ebName->setEnabled(false);
    User* user = User::getInstance();
    const S_GameZone* last = user->lastZone();
    // With no last zone, or the same one, the role step follows at once. If the last zone is 3 and
    // the current one 5, the new zone must first be reported.
    if (!last || user->currentZoneId == last->zoneId) {
        createConfirm(0);
        return;
    }
    // The last-zone request is meant for the login server, so the connection leaves the zone's
    // server before it is sent.
    AppConnect::session()->reconnect(BIZInterface::getInstance()->defaultLoginServer, ClientSession::kDefaultLoginPort,
                                    false);
    postLastGZone(0);
}

void NewName::onClose(engine::Object*, unsigned) { BIZInterface::getInstance()->logOffPlatform(); }

void NewName::onChooseZone(engine::Object*, unsigned) {
    // The layer's touches are off and the name box hidden while the chooser is open; showNameBox
    // brings the box back.
    TouchSwitch::setAcceptTouch(this, false, true);
    setShown(m_ebName, false);
    ChooseZone* zones = chooser();
    if (!zones) {
        zones = ChooseZone::layer();
        if (!zones) return;
        addChild(zones, 0, kTagChooseZone);
    }
    zones->display(true);
}

void NewName::onLoadingTimeout(float dt) {
    if (m_ebName) m_ebName->setEnabled(true);
    // A short wait only unlocks the box for another try. One longer than kLoadingTimeoutWarnAfter
    // also shows the message and gives up the login.
    if (dt <= kLoadingTimeoutWarnAfter) return;
    PlatformServices::ignorInteractionEvents(false, 0, false);
    engine::messageBox("数据异常，请重新登录", "温馨提示");
    Player::getInstance()->failToLogin(0);
}
