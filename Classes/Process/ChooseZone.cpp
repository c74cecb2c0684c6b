/*
 * Fills a two-column list of zones from the User singleton and acts on the zone the player taps.
 * Loading the layout binds the members, then buildRows creates one row per zone and stores the
 * zone's index as the button's tag. onServer turns that tag back into a zone, so the order of
 * User's zone list must not change while rows are up. What happens next depends on owner(): a
 * NewName scene gets zoneChosen and the chooser slides away, while any other owner means logging
 * off and replacing the scene.
 */
#include "Process/ChooseZone.h"

#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/ClientConnect.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Process/NewName.h"
#include "Process/PlaceholderBox.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {

bool closed(const S_GameZone& zone) { return zone.state == S_GameZone::kStateClosed; }

// The button has to be the row layout's first child; with anything else there, the row is still
// added but gets no title, tag or closed state.
engine::Button* zoneButtonOf(engine::Node* row) { return row ? dynamic_cast<engine::Button*>(row->childAt(0)) : nullptr; }

}  // namespace

// The port is checked before the session is touched, so a false result leaves the present
// connection as it was.
bool reconnectToZone(const S_GameZone& zone) {
    if (zone.port < 1 || zone.port > 65535) return false;
    AppConnect::session()->reconnect(zone.host, zone.port, false);
    return true;
}

ChooseZone* ChooseZone::create() { return engine::createAutoreleased<ChooseZone>(); }

void ChooseZone::registerLoader() { engine::LoaderLibrary::shared()->registerLoader<ChooseZone>(kLoaderName); }

ChooseZone* ChooseZone::layer() {
    registerLoader();
    return dynamic_cast<ChooseZone*>(engine::LayoutReader::read(kLayoutFile));
}

// When the layout cannot be read, the scene comes back empty rather than null. m_sceneForm is set
// here because the chooser's parent is then the scene itself, which owner() has to step over.
engine::Scene* ChooseZone::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (ChooseZone* content = layer()) {
        content->m_sceneForm = true;
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool ChooseZone::init() {
    if (!PlatformLayer::init()) return false;
    btnCurrServer = nullptr;
    svList = nullptr;
    m_sceneForm = false;
    return true;
}

namespace {

// One table serves both bindMember and reportMissingMembers, so a member added here is bound and
// checked alike.
const S_Member<ChooseZone> kMembers[] = {
    MEMBERS(ChooseZone, btnCurrServer, svList)
};

}  // namespace

bool ChooseZone::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler ChooseZone::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(ChooseZone, onServer, onDefaultServer, onClose)});
}

void ChooseZone::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The flag is set before any work, so a repeated call cannot build a second set of rows.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "ChooseZone");
    const S_GameZone* current = User::getInstance()->currentZone();
    // Without a current zone, or with an unnamed one, the button keeps the title and state the
    // layout gave it.
    if (btnCurrServer && current && !current->zoneName.empty()) {
        btnCurrServer->setTitleForState(current->zoneName, engine::kControlStateNormal);
        btnCurrServer->setEnabled(!closed(*current));
    }
    buildRows();
}

void ChooseZone::buildRows() {
    if (!svList) return;
    const std::vector<S_GameZone>& zones = User::getInstance()->zones();
    const int count = static_cast<int>(zones.size());
    // Rounds up so that an odd last zone gets its own line: 5 zones make 3 lines, and none make 0.
    const int lines = (count + 1) / 2;
    const engine::Size view = svList->getViewSize();
    const bool retina = PlatformServices::resourceRetina();
    const float rowWidth = retina ? kRowWidthRetina : kRowWidth;
    const float rowHeight = retina ? kRowHeightRetina : kRowHeight;
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(view.width, lines * rowHeight));
    for (int i = 0; i < count; ++i) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) continue;
        // y grows upwards, so the first line gets the largest y. With 5 zones and the non-retina
        // sizes, zone 0 sits at (10, 160), zone 3 at (340, 80) and zone 4 at (10, 0). A row that
        // could not be read leaves a gap, since positions and tags both come from i.
        row->setPosition(engine::Point((i % 2) * rowWidth + kRowLeft, (lines - i / 2 - 1) * rowHeight));
        if (engine::Button* button = zoneButtonOf(row)) {
            button->setTitleForState(zones[i].zoneName, engine::kControlStateNormal);
            button->setTag(i);
            button->setEnabled(!closed(zones[i]));
        }
        container->addChild(row);
    }
    svList->setContainer(container);
    const float height = container->getContentSize().height;
    // Lines the container's top edge up with the view's: a 240-high list in a 300-high view sits
    // at y = 60, and a 400-high one at y = -100. Scrolling is turned on only when the list is
    // taller than the view.
    container->setPosition(engine::Point(0, view.height - height));
    svList->setDirection(height > view.height ? engine::kScrollViewDirectionVertical : engine::kScrollViewDirectionNone);
    svList->updateInset();
}

// Null when the chooser has no parent, or no grandparent in the scene form, so callers test the
// result.
engine::Node* ChooseZone::owner() {
    engine::Node* parent = getParent();
    if (m_sceneForm && parent) return parent->getParent();
    return parent;
}

// Showing starts at (0, height), the same point where hiding ends, so the two can alternate.
// Touches are switched right away instead of when the slide ends, which keeps a leaving chooser
// from taking another tap.
void ChooseZone::display(bool show) {
    const float height = getContentSize().height;
    if (show) {
        setPosition(engine::Point(0, height));
        runMoves(this, {{0.2f, engine::Point(0, -30)},
                        {0.1f, engine::Point(0, 20)},
                        {0.05f, engine::Point(0, -5)},
                        {0.05f, engine::Point(0, 0)}});
    } else {
        runMoves(this, {{0.1f, engine::Point(0, -20)}, {0.2f, engine::Point(0, height)}});
    }
    TouchSwitch::setAcceptTouch(this, show, true);
}

void ChooseZone::onServer(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button || !svList) return;
    // Rows scrolled out of the view are not there for the player.
    if (!svList->viewRectInWorld().containsPoint(button->convertToWorldSpaceAR(engine::Point()))) return;
    User* user = User::getInstance();
    // The tag was stored when the rows were built, so it is checked against the zone list as it is
    // now.
    const int index = button->getTag();
    if (index < 0 || index >= static_cast<int>(user->zones().size())) return;
    // A copy, so that Player::reset and setCurrentZone below cannot alter the zone through the
    // user's list while it is still being used.
    const S_GameZone zone = user->zones()[index];
    if (zone.zoneId == user->currentZoneId) {
        onClose(sender, 0);
        return;
    }
    user->currentZoneId = zone.zoneId;
    if (NewName* naming = dynamic_cast<NewName*>(owner())) {
        const bool switched = reconnectToZone(zone);
        naming->zoneChosen(index, button->titleForState(engine::kControlStateNormal), switched);
        display(false);
        return;
    }
    // Inside the game: start over in the role-name scene with the new zone.
    AppConnect::session()->online = 0;
    // The role-name scene connects to the new zone at once: the log-off must be out before. Held
    // while disconnected it would log off the next session instead, so only a live one gets it.
    if (ClientConnect::getInstance()->connected()) sendLogoffAndWait(BIZInterface::kLogoffWriteLimit);
    Player::getInstance()->reset();
    // Must come before NewName::scene(), which connects at once and needs the new zone in place.
    user->setCurrentZone(&zone);
    engine::AudioPlayer::getInstance()->stopBackgroundMusic();
    response::replaceScene(NewName::scene());
}

// Goes back to the zone User holds as current. If the session already points at its host and port,
// or there is no NewName owner or current zone, it merely closes. The index -1 tells zoneChosen
// that no list row was picked.
void ChooseZone::onDefaultServer(engine::Object* sender, unsigned) {
    NewName* naming = dynamic_cast<NewName*>(owner());
    User* user = User::getInstance();
    const S_GameZone* current = user->currentZone();
    const ClientSession* client = AppConnect::session();
    if (!naming || !current || (client->host == current->host && client->port == current->port)) {
        onClose(sender, 0);
        return;
    }
    const S_GameZone zone = *current;
    user->currentZoneId = zone.zoneId;
    const bool switched = reconnectToZone(zone);
    naming->zoneChosen(-1, btnCurrServer ? btnCurrServer->titleForState(engine::kControlStateNormal) : zone.zoneName,
                       switched);
    display(false);
}

// The opener's touches come back first and the chooser's go off last, in display(false). As the
// chooser is a child of the opener, this order leaves it off even if switching the opener reaches
// its children.
void ChooseZone::onClose(engine::Object*, unsigned) {
    engine::Node* opener = owner();
    if (NewName* naming = dynamic_cast<NewName*>(opener)) naming->showNameBox();
    if (opener) TouchSwitch::setAcceptTouch(opener, true, true);
    display(false);
}
