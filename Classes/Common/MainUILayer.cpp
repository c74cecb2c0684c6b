/*
 * Lays out and animates a fold-out menu and turns its buttons into panels, requests or scene
 * changes. A button's tag is its function id, so the player's unlocked functions decide which
 * buttons show, and only shown ones take up a place on their arm. m_open holds the state; it is
 * first taken from the game state and then changed by onSwitchOption and openFunction. The
 * handlers that open a panel look for it on the running screen first, switch the screen's touches
 * off and then add it.
 */
#include "Common/MainUILayer.h"

#include "Common/CommonDefine.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerLeague.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Mail/EmailLayer.h"
#include "System/Player/Player.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Action.h"
#include "engine/TextLabel.h"

namespace {
constexpr int kTagWorldMapLayer = 1008;
constexpr int kTagCityMap = 1009;
constexpr int kTagAdventureLayer = 1059;

engine::Node* screen() { return response::runningLayer(); }
// Nothing in this class switches the touches on again, so a handler that calls this relies on what
// it opens or requests to do so.
void touchesOff() {
    if (engine::Node* s = screen()) TouchSwitch::setAcceptTouch(s, false, true);
}
// Does nothing when the running layer is not a PlatformLayer.
void screenLoading() {
    if (auto* s = dynamic_cast<PlatformLayer*>(screen())) s->displayLoading(10.f, true, engine::Point());
}
}  // namespace

MainUILayer* MainUILayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MainUILayer>(kLoaderName);
    return dynamic_cast<MainUILayer*>(engine::LayoutReader::read(kLayoutFile));
}

float MainUILayer::pitch() { return PlatformServices::resourceRetina() ? 50.f : 100.f; }
// Five points more per step than pitch (same on both resolutions), multiplied by the button's
// place: the third button runs to 315 and settles at 300, or 165 and 150 on retina.
float MainUILayer::overshoot() { return PlatformServices::resourceRetina() ? 55.f : 105.f; }

namespace {

const S_Member<MainUILayer> kMembers[] = {
    MEMBERS(MainUILayer, nodeOptionR, nodeOptionB, sprControl)
};

}  // namespace

bool MainUILayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MainUILayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MainUILayer, onSwitchOption, onWarrior, onPackage, onFormation,
        onEmail, onWorldMap, onMainCity, onArea, onSpirit, onLeague, onAdventure, onCharts)});
}

void MainUILayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Only the end of this node's own loading counts, and only once; otherwise the arms would be
    // placed again and the open state reset.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MainUILayer");
    // The menu starts unfolded in the hometown and folded everywhere else, in both cases without
    // animation.
    m_open = Player::getInstance()->gameState == kGameStateHometown;
    if (m_open)
        placeOpen(false);
    else
        placeClosed(false);
    setUnreadEmailCount();
}

// Opened buttons at k pitches along their arm (k = 1, 2, ...), with an overshoot when animated.
void MainUILayer::placeOpen(bool animate) {
    Player* p = Player::getInstance();
    const float d = pitch();
    const float q = overshoot();
    for (engine::Node* arm : {nodeOptionR, nodeOptionB}) {
        if (!arm) continue;
        const bool up = arm == nodeOptionR;
        int k = 0;
        for (engine::Node* b : arm->getChildren()) {
            // Stops a fold that is still running; its closing Hide would otherwise make a button
            // vanish after it was opened.
            b->stopAllActions();
            if (!p->isFuncOpened(b->getTag())) {
                b->setVisible(false);
                continue;
            }
            // Counts shown buttons only, so a locked one leaves no gap: with the second child
            // locked, the third takes k = 2 and stands at 200, not 300.
            ++k;
            const float x = b->getPositionX(), y = b->getPositionY();
            // Buttons of nodeOptionR keep their x and rise, those of nodeOptionB keep their y and
            // move left: k = 2 gives (x, 200) or (-200, y) at a pitch of 100.
            const engine::Point at = up ? engine::Point(x, static_cast<float>(k) * d) : engine::Point(-static_cast<float>(k) * d, y);
            b->setVisible(true);
            if (!animate) {
                b->setPosition(at);
                continue;
            }
            const engine::Point over = up ? engine::Point(x, static_cast<float>(k) * q) : engine::Point(-static_cast<float>(k) * q, y);
            // An animated button starts from the root of its arm, wherever it stood before.
            b->setPosition(up ? engine::Point(x, 0) : engine::Point(0, y));
            b->runAction(engine::Sequence::create({engine::MoveTo::create(kUnfold, over), engine::MoveTo::create(kSettle, at)}));
        }
    }
    if (sprControl) {
        if (animate)
            sprControl->runAction(engine::RotateTo::create(kUnfold, 0));
        else
            sprControl->setRotation(0);
    }
}

// Brings the buttons of both arms back to the root, the counterpart of placeOpen. Neither method
// touches m_open, so each caller has to keep it in step.
void MainUILayer::placeClosed(bool animate) {
    for (engine::Node* arm : {nodeOptionR, nodeOptionB}) {
        if (!arm) continue;
        const bool up = arm == nodeOptionR;
        for (engine::Node* b : arm->getChildren()) {
            b->stopAllActions();
            const engine::Point root = up ? engine::Point(b->getPositionX(), 0) : engine::Point(0, b->getPositionY());
            // Only buttons in view travel, and Hide comes last so they disappear on arrival.
            // Hidden ones are put at the root at once, ready for the next opening.
            if (animate && b->isVisible()) {
                b->runAction(engine::Sequence::create({engine::MoveTo::create(kUnfold, root), engine::Hide::create()}));
            } else {
                b->setVisible(false);
                b->setPosition(root);
            }
        }
    }
    if (sprControl) {
        if (animate)
            sprControl->runAction(engine::RotateTo::create(kUnfold, kFoldedAngle));
        else
            sprControl->setRotation(kFoldedAngle);
    }
}

void MainUILayer::onSwitchOption(engine::Object*, unsigned) {
    if (m_open)
        placeClosed(true);
    else
        placeOpen(true);
    m_open = !m_open;
}

// Shows the button of a newly opened function. A folded menu is unfolded as a whole, which shows
// every unlocked button, and the tutorial check waits until the movement is over. In an open menu
// only the arm that holds the id is packed again, without animation; nodeOptionR is searched
// first.
void MainUILayer::openFunction(int id) {
    if (!m_open) {
        placeOpen(true);
        m_open = true;
        scheduleOnce(&MainUILayer::checkTutorial, 0.5f);
        return;
    }
    const float d = pitch();
    Player* p = Player::getInstance();
    if (engine::Node* b = nodeOptionR ? nodeOptionR->getChildByTag(id) : nullptr) {
        b->setVisible(true);
        int k = 0;
        // The new button is already visible here, so it is counted and the ones behind it move up
        // by one pitch.
        for (engine::Node* c : nodeOptionR->getChildren())
            if (c->isVisible()) c->setPosition(engine::Point(0, static_cast<float>(++k) * d));
        if (p->gameState == kGameStateHometown) p->checkForTutorial(this, {221, 241, 0});
    } else if (engine::Node* l = nodeOptionB ? nodeOptionB->getChildByTag(id) : nullptr) {
        l->setVisible(true);
        int k = 0;
        for (engine::Node* c : nodeOptionB->getChildren())
            if (c->isVisible()) c->setPosition(engine::Point(-static_cast<float>(++k) * d, 0));
        checkTutorial(0);
    }
}

// Starts the tutorial step that follows the last finished one. At most one branch runs per call,
// and game states other than hometown and campaign start nothing.
void MainUILayer::checkTutorial(float) {
    Player* p = Player::getInstance();
    // A step counts as finished when needTutorial gives a negative number.
    auto done = [p](int step) { return p->needTutorial(step) < 0; };
    if (p->gameState == kGameStateHometown) {
        if (done(22))
            p->checkForTutorial(this, {221, 241, 0});
        else if (done(461))
            p->checkForTutorial(this, {462, 0});
    } else if (p->gameState == kGameStateCampaign) {
        // Tested from the latest step down, 27 before 15 before 5. In rising order a player who
        // has finished step 27 would be sent back to step 6.
        if (done(27))
            p->checkForTutorial(this, {28, 0});
        else if (done(15))
            p->checkForTutorial(this, {16, 0});
        else if (done(5))
            p->checkForTutorial(this, {6, 0});
    }
}

// Shows the unread count on the mail button, whose second and third children are the badge and the
// number. With nothing unread both are hidden and the old text stays in the label.
void MainUILayer::setUnreadEmailCount() {
    engine::Node* mail = nodeOptionB ? nodeOptionB->getChildByTag(kButtonMail) : nullptr;
    if (!mail) return;
    const int unread = Email::getInstance()->unreadCount();
    engine::Node* badge = mail->childAt(1);
    engine::Node* count = mail->childAt(2);
    if (badge) badge->setVisible(unread >= 1);
    if (count) {
        count->setVisible(unread >= 1);
        if (auto* label = dynamic_cast<engine::TextLabel*>(count); label && unread >= 1) label->setString(itoas(unread));
    }
}

namespace {
void openHeroes(int page) {
    engine::Node* s = screen();
    // A hero panel that is already up is left as it is, and the touches stay untouched.
    if (!s || NodeHelpers::getChildByTag(s, kTagWarriorInfoLayer, true)) return;
    touchesOff();
    if (WarriorInfoLayer* heroes = WarriorInfoLayer::layer()) {
        s->addChild(heroes, 10, kTagWarriorInfoLayer);
        // The page is chosen once the panel is in the tree: 1 from onWarrior, 2 from onPackage.
        heroes->setState(page);
    }
}
}  // namespace

void MainUILayer::onWarrior(engine::Object*, unsigned) { openHeroes(1); }
void MainUILayer::onPackage(engine::Object*, unsigned) { openHeroes(2); }

// Only asks for the line-up; no panel is created here.
void MainUILayer::onFormation(engine::Object*, unsigned) {
    touchesOff();
    HomeRequests::get()->sendEmbattleList();
}

void MainUILayer::onEmail(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || s->getChildByTag(kTagEmailLayer)) return;
    touchesOff();
    if (EmailLayer* mail = EmailLayer::layer()) s->addChild(mail, 10, kTagEmailLayer);
}

void MainUILayer::onWorldMap(engine::Object*, unsigned) {
    // With the world map already there, neither the campaign is reset nor a request sent.
    if (response::findSearched(kTagWorldMapLayer)) return;
    Campaign::getInstance()->reset();
    screenLoading();
    touchesOff();
    WorldMapRequests::get()->sendWorldMapList();
}

void MainUILayer::onMainCity(engine::Object*, unsigned) {
    if (response::findSearched(kTagCityMap)) return;
    // The campaign is reset and input is blocked before the scene is replaced, so that no further
    // press starts something in the scene that is leaving.
    Campaign::getInstance()->reset();
    touchesOff();
    PlatformServices::ignorInteractionEvents(true, 0.f, false);
    response::replaceScene(HometownScene::scene());
}

void MainUILayer::onArea(engine::Object*, unsigned) {
    Campaign::getInstance()->reset();
    screenLoading();
    touchesOff();
    BattleRequests::get()->sendAggressionList(0);
}

void MainUILayer::onSpirit(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || s->getChildByTag(kTagMineAreaLayer)) return;
    touchesOff();
    // The panel goes up before its list is requested, so it is in place when the reply arrives.
    if (MineAreaLayer* mines = MineAreaLayer::layer()) s->addChild(mines, 10, kTagMineAreaLayer);
    BattleRequests::get()->sendMineList();
}

void MainUILayer::onLeague(engine::Object*, unsigned) {
    touchesOff();
    LeagueRequests::get()->sendLeagueList(1, 12);
    LeagueRequests::get()->sendLeagueOwnerId();
}

void MainUILayer::onAdventure(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || NodeHelpers::getChildByTag(s, kTagAdventureLayer, true)) return;
    touchesOff();
    if (AdventureLayer* panel = AdventureLayer::layer()) s->addChild(panel, 10, kTagAdventureLayer);
    HudRequests::get()->sendGetAdventureTime();
}

void MainUILayer::onCharts(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || NodeHelpers::getChildByTag(s, kTagChartsLayer, true)) return;
    touchesOff();
    if (ChartsLayer* charts = ChartsLayer::layer()) {
        s->addChild(charts, 10, kTagChartsLayer);
        // Selects the first panel after the layer has joined the screen.
        charts->switchPanel(1);
    }
}
