/*
 * Drives a menu bar that shows the function buttons twice: in a scrolling column inside svList and
 * in a grid under nodeAll that slides out. Button tags are function ids; updateOption places the
 * unlocked ones in both views and works out optionSlide, the distance that setOptionOpen then
 * moves the grid. setShineFunc and scrollToMiddlePosition point the player at a button by letting
 * it pulse. onTouchBegan decides for each touch whether the bar or the screen beneath reacts, and
 * the button handlers open a panel or send a request.
 */
#include "Common/MainUINewLayer.h"

#include <cmath>
#include <cstdlib>

#include "Common/CommonDefine.h"
#include "Common/SetupLayer.h"
#include "Common/UnlockInfo.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerLeague.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Mail/Email.h"
#include "System/Mail/EmailLayer.h"
#include "System/Mission/MissionInfo.h"
#include "System/Player/Player.h"
#include "System/Rank/RankLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Warrior/WarriorsBookLayer.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {
constexpr int kTagWorldMapLayer = 1008;
constexpr int kTagCityMap = 1009;
constexpr int kTagAdventureLayer = 1059;
constexpr float kWorldMapLoading = 10.f;
// The grid's frame and close toggle come before its buttons.
constexpr int kGridCloseToggle = 1;
constexpr int kGridFirstButton = 2;

// Where the grid rests, collapsed: d·(c − 1), c = (children + 1) / 4 (integer division).
float gridRest(engine::Node* grid, float d) {
    // Children less the frame and the toggle, rounded up to columns of four: 14 children are 12
    // buttons and give 15 / 4 = 3 columns, so the grid rests at 200 for a pitch of 100. A
    // thirteenth button makes it 4 columns and 300.
    const int c = grid ? (static_cast<int>(grid->childrenCount()) + 1) / 4 : 0;
    return d * static_cast<float>(c - 1);
}

// Runs without end, 0.4 seconds a round, so whoever starts it has to end it with stopPulse or
// stopAllActions.
engine::Action* pulse() {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f)}));
}

// The pulse can be cut off at any size between 0.9 and 1.1, hence the reset of the scale. Other
// actions on the button, such as a delayed Show, end with it.
void stopPulse(engine::Node* button) {
    if (!button) return;
    button->stopAllActions();
    button->setScale(1.f);
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}
}  // namespace

MainUINewLayer* MainUINewLayer::layer() {
    MainUINewLayer* bar = engine::createAutoreleased<MainUINewLayer>();
    // Starts from the present unread count, so that setUnreadEmailCount does not take mail that
    // was already there for new mail.
    if (bar) bar->mailCount = Email::getInstance()->unreadCount();
    return bar;
}

// Unlike layer(), this builds the bar from its layout, and the loader must be registered before
// the read.
MainUINewLayer* MainUINewLayer::read() {
    engine::LoaderLibrary::shared()->registerLoader<MainUINewLayer>(kLoaderName);
    return dynamic_cast<MainUINewLayer*>(engine::LayoutReader::read(kLayoutFile));
}

float MainUINewLayer::pitch() { return PlatformServices::resourceRetina() ? 50.f : 100.f; }

namespace {

const S_Member<MainUINewLayer> kMembers[] = {
    MEMBERS(MainUINewLayer, nodeAll, nodeSigle, svList)
};

}  // namespace

bool MainUINewLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MainUINewLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MainUINewLayer, onSwitchOption, onWarrior, onPackage, onFormation,
        onEmail, onArea, onLeague, onAdventure, onCharts, onRank, onMission, onSet, onWarriorsBook)});
}

// The steps depend on each other: the origin is read before any button moves, the column is built
// before updateOption fills it, and updateOption supplies the slide that setOptionOpen needs.
void MainUINewLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // The column's row is read with this object as its owner while this method is still running;
    // the guard keeps a notice about that other node from starting the set-up again.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MainUINewLayer");
    if (nodeAll) {
        // updateOption moves this very button, so its place in the layout is saved first as the
        // grid's top left cell.
        if (engine::Node* first = nodeAll->childAt(kGridFirstButton)) optionOrigin = first->getPosition();
    }
    if (svList) {
        if (engine::Node* row = engine::LayoutReader::read(kColumnFile, this)) {
            engine::Layer* content = engine::Layer::create();
            content->setContentSize(row->getContentSize());
            content->addChild(row);
            // Lines the top of the content up with the top of the view: a row 700 high in a view
            // of 400 sits at -300.
            content->setPosition(engine::Point(0, svList->getViewSize().height - row->getContentSize().height));
            svList->setContainer(content);
        }
    }
    updateOption();
    setUnreadEmailCount(-1);
    // Passing the opposite of the current state gets past the early return in setOptionOpen, so
    // its work is really done once at the start.
    setOptionOpen(!isOptionOpen, true);
    setTaskIconState();
    setTouchEnabled(true);
}

engine::Node* MainUINewLayer::screen() const { return response::runningLayer(); }

void MainUINewLayer::touchesOff() {
    if (engine::Node* s = screen()) TouchSwitch::setAcceptTouch(s, false, true);
}

engine::Node* MainUINewLayer::columnRow() const {
    engine::Node* content = svList ? svList->getContainer() : nullptr;
    return content ? content->childAt(0) : nullptr;
}

// A negative id stands for no button and gives null, as does a column that was never built.
engine::Node* MainUINewLayer::columnButton(int id) const {
    engine::Node* row = columnRow();
    return row && id >= 0 ? row->getChildByTag(id) : nullptr;
}

// The search begins behind the frame and the close toggle, so their own tags can never be taken
// for a function id.
engine::Node* MainUINewLayer::gridButton(int id) const {
    if (!nodeAll || id < 0) return nullptr;
    for (int i = kGridFirstButton; i < static_cast<int>(nodeAll->childrenCount()); ++i)
        if (engine::Node* b = nodeAll->childAt(i); b && b->getTag() == id) return b;
    return nullptr;
}

// ---------------------------------------------------------------- layout

void MainUINewLayer::updateOption() {
    Player* p = Player::getInstance();
    UnlockInfo* unlock = UnlockInfo::getInstance();
    const float d = pitch();
    engine::Node* row = columnRow();
    int columnChildren = 0;
    if (row && svList) {
        const auto& buttons = row->getChildren();
        columnChildren = static_cast<int>(buttons.size());
        int placed = 0;
        // Walks backwards because places are counted from the bottom: the last child gets y = 50,
        // the one before it 150, and the first child ends up on top.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            engine::Node* b = *it;
            const int id = b->getTag();
            // A locked function is always left out. One that waits for its unlock is left out only
            // while fewer than four buttons are placed; further up it gets its place.
            if (!p->isFuncOpened(id) || (placed < 4 && unlock->isWaitForUnlock(kUnlockFunction, id))) {
                b->setVisible(false);
                continue;
            }
            b->setPosition(engine::Point(d / 2, d / 2 + static_cast<float>(placed) * d));
            b->setVisible(true);
            ++placed;
        }
        engine::Node* content = svList->getContainer();
        // The content shrinks to the placed buttons and is lined up at the top again: six buttons
        // are 600 high, and in a view of 400 the content sits at -200.
        const float height = static_cast<float>(placed) * d;
        content->setContentSize(engine::Size(svList->getViewSize().width, height));
        content->setPosition(engine::Point(0, svList->getViewSize().height - height));
        svList->updateInset();
    }
    int placedGrid = 0;
    if (nodeAll) {
        engine::Point at = optionOrigin;
        const int total = static_cast<int>(nodeAll->childrenCount());
        // Also bounded by the number of column buttons, so without a column the grid is not laid
        // out and the slide becomes 0.
        for (int i = kGridFirstButton; i < total && i - kGridFirstButton < columnChildren; ++i) {
            engine::Node* b = nodeAll->childAt(i);
            const int id = b->getTag();
            if (!p->isFuncOpened(id)) {
                b->setVisible(false);
                continue;
            }
            b->setPosition(at);
            // A function waiting for its unlock keeps its cell but stays invisible, so
            // setShineFunc can show it later without moving the others.
            b->setVisible(!unlock->isWaitForUnlock(kUnlockFunction, id));
            ++placedGrid;
            at.y -= d;
            // Four buttons go down, then the next column starts one pitch to the right at the
            // original height: the fifth button stands beside the first.
            if (placedGrid % 4 == 0) {
                at.x += d;
                at.y = optionOrigin.y;
            }
        }
    }
    // One pitch for each column after the first: 4 buttons give 0, 5 give 100 and 12 give 200.
    optionSlide = placedGrid > 0 ? d * static_cast<float>((placedGrid - 1) / 4) : 0.f;
    // The layout places the close toggle for a grid of four columns; with fewer the grid stops
    // further right and would carry it past the window's edge. It goes where the collapsed toggle
    // stands, so the finger that opened the grid closes it at the same place.
    engine::Node* close = nodeAll ? nodeAll->childAt(kGridCloseToggle) : nullptr;
    engine::Node* open = nodeSigle ? nodeSigle->childAt(0) : nullptr;
    // Subtracts where the opened grid stands. With nodeSigle at 600, its toggle at 50, a rest of
    // 200 and a slide of 100, the grid opens at 100, so the close toggle gets 550 and appears at
    // 650.
    if (close && open)
        close->setPositionX(nodeSigle->getPositionX() + open->getPositionX() - (gridRest(nodeAll, d) - optionSlide));
}

// Switches between column and grid. The collapsed toggle in nodeSigle and the grid replace each
// other, and a call for the state already held does nothing.
void MainUINewLayer::setOptionOpen(bool open, bool animate) {
    if (open == isOptionOpen) return;
    const float d = pitch();
    const float rest = gridRest(nodeAll, d);
    engine::Node* toggle = nodeSigle;
    if (!open) {
        if (svList && svList->getContainer()) {
            engine::Node* content = svList->getContainer();
            // The column is scrolled back to its top, so it does not reappear at an old position.
            svList->setContentOffset(engine::Point(0, svList->getViewSize().height - content->getContentSize().height));
            svList->updateInset();
        }
        if (nodeAll) {
            nodeAll->stopAllActions();
            if (animate && optionSlide > 0) {
                nodeAll->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(0.2f, engine::Point(rest, 0)), engine::Hide::create()}));
                // Waits as long as the grid takes to slide away, so the toggle appears when the
                // grid is hidden.
                if (toggle) toggle->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::Show::create()}));
            } else {
                nodeAll->setVisible(false);
                if (toggle) toggle->setVisible(true);
            }
        }
    } else if (nodeAll) {
        // Ends a closing that is still running, whose Hide would otherwise remove the grid just
        // opened. The toggle's delayed Show is stopped for the same reason below.
        nodeAll->stopAllActions();
        nodeAll->setPosition(engine::Point(rest, 0));
        nodeAll->setVisible(true);
        if (toggle) {
            toggle->stopAllActions();
            toggle->setVisible(false);
        }
        // A grid of one column has no slide: it simply appears at its resting place.
        if (optionSlide > 0) {
            if (animate) {
                // Runs 8 points too far, swings back 12 and then settles: with rest and slide both
                // 200 the grid goes to -8, to 4 and to 0.
                const float x = rest - optionSlide - 8.f;
                nodeAll->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Point(x, 0)),
                                                             engine::MoveTo::create(0.05f, engine::Point(x + 12.f, 0)),
                                                             engine::MoveTo::create(0.05f, engine::Point(rest - optionSlide, 0))}));
            } else {
                nodeAll->setPosition(engine::Point(0, 0));
            }
        }
    }
    // Set at once, while the movement is still running, so touches are judged by the new state
    // from here on.
    isOptionOpen = open;
}

// The id is not used: opening the grid and laying out both views again shows whatever is unlocked
// by now.
void MainUINewLayer::openFunction(int) {
    setOptionOpen(true, true);
    updateOption();
}

// Lets one grid button pulse and ends the pulse of the one before. An id below 0 ends shining
// altogether; an id outside the function range only refreshes the layout.
void MainUINewLayer::setShineFunc(int id, float delay) {
    if (shineId >= 0 && shineId < kFunctionCount) stopPulse(gridButton(shineId));
    shineId = id;
    // lastShineId outlives the shine by a second. onTouchBegan ends the shine before the button's
    // handler runs, and onWarrior still has to know which function was shining.
    if (id < 0)
        scheduleOnce(&MainUINewLayer::resetSavedFund, 1.f);
    else
        lastShineId = id;
    if (id < 0 || id >= kFunctionCount) {
        updateOption();
        return;
    }
    engine::Node* button = gridButton(id);
    if (!button) return;
    if (std::fabs(delay) < 0.001f)
        button->setVisible(true);
    else
        button->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    // Started beside a delayed Show, not after it, so the button is already pulsing when it
    // becomes visible.
    button->runAction(pulse());
}

void MainUINewLayer::resetSavedFund(float) { lastShineId = -1; }

void MainUINewLayer::scrollToMiddlePosition(int id) {
    engine::Node* button = columnButton(id);
    if (!button || !svList || !svList->getContainer()) return;
    const float h = svList->getViewSize().height;
    const int cy = static_cast<int>(svList->getContainer()->getPositionY());
    const int by = static_cast<int>(button->getPositionY());
    // Nothing of the content lies below the view's lower edge, so there is no need to scroll.
    if (cy >= 0) return;
    const float y = static_cast<float>(static_cast<int>(h * 0.5f) + std::abs(by + cy) + cy);
    svList->setContentOffsetInDuration(engine::Point(0, y), 0.3f);
    // Remembers that a column button is pulsing. A touch on the hint button ends it in
    // onTouchBegan, and onSwitchOption carries the hint over to the grid.
    toggleHint = true;
    button->stopAllActions();
    button->runAction(pulse());
}

void MainUINewLayer::setUnreadEmailCount(int count) {
    // A negative count asks the mail model; any other count is shown as given.
    const int shown = count < 0 ? Email::getInstance()->unreadCount() : count;
    engine::Node* badges[] = {columnButton(kButtonMail), gridButton(kButtonMail)};
    // Nothing unread hides both badges and resets the remembered count, so the next mail counts as
    // a change.
    if (shown == 0) {
        for (engine::Node* b : badges)
            if (engine::Node* badge = b ? b->childAt(1) : nullptr) badge->setVisible(false);
        mailCount = 0;
        return;
    }
    for (engine::Node* b : badges) {
        engine::Node* badge = b ? b->childAt(1) : nullptr;
        if (!badge) continue;
        setText(badge->childAt(0), itoas(shown));
        badge->setVisible(true);
    }
    // The badges are already refreshed; only a changed count goes on to the sound.
    if (shown == mailCount) return;
    mailCount = shown;
    if (newMailSound) {
        // Used up by the first change even when effects are off, so the sound plays at most once
        // each time the flag is set.
        newMailSound = false;
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        if (audio->isEffectsOn()) audio->playEffect("new_mail.caf");
    }
}

void MainUINewLayer::setTaskIconState() {
    engine::Node* mission = gridButton(kButtonMission);
    // Begins a check every second, but only while the mission button is in view and a finished
    // task waits.
    if (mission && mission->isVisible() && MissionInfo::getInstance()->hasCompletedTask())
        schedule(&MainUINewLayer::runTaskIconAction, 1.f);
}

// Repeats each second until no finished task is left, then ends its own schedule; setTaskIconState
// has to be called to start it again. Both copies of the button are needed for the pulse.
void MainUINewLayer::runTaskIconAction(float) {
    engine::Node* column = columnButton(kButtonMission);
    engine::Node* grid = gridButton(kButtonMission);
    if (!column || !grid) return;
    if (!MissionInfo::getInstance()->hasCompletedTask()) {
        unschedule(&MainUINewLayer::runTaskIconAction);
        stopPulse(column);
        stopPulse(grid);
        taskPulsing = false;
        return;
    }
    // Without this mark every tick would add another endless pulse to both buttons.
    if (taskPulsing) return;
    taskPulsing = true;
    column->runAction(pulse());
    grid->runAction(pulse());
}

// ---------------------------------------------------------------- operations

void MainUINewLayer::onWorldMap() {
    // Already on the world map: nothing to ask for.
    if (response::findSearched(kTagWorldMapLayer)) return;
    Campaign::getInstance()->reset();
    if (auto* s = dynamic_cast<PlatformLayer*>(screen())) {
        s->displayLoading(kWorldMapLoading, true, engine::Point());
        // Touches go off only together with the loading indicator, that is when the running layer
        // is a PlatformLayer; the request is sent in either case.
        TouchSwitch::setAcceptTouch(s, false, true);
    }
    WorldMapRequests::get()->sendWorldMapList();
}

// Like onWorldMap and onSpirit it takes no sender and is absent from the selector table, so no
// layout button reaches it by name; it has to be called directly.
void MainUINewLayer::onMainCity() {
    if (response::findSearched(kTagCityMap)) return;
    Campaign::getInstance()->reset();
    touchesOff();
    PlatformServices::ignorInteractionEvents(true, 0.f, false);
    response::replaceScene(HometownScene::scene());
}

void MainUINewLayer::onSpirit() {
    engine::Node* s = screen();
    if (!s || s->getChildByTag(kTagMineAreaLayer)) return;
    touchesOff();
    // The panel joins the screen before its list is requested, so the reply finds it there.
    if (MineAreaLayer* mines = MineAreaLayer::layer()) s->addChild(mines, 10, kTagMineAreaLayer);
    BattleRequests::get()->sendMineList();
}

// ---------------------------------------------------------------- buttons

void MainUINewLayer::onSwitchOption(engine::Object* sender, unsigned) {
    auto* toggle = dynamic_cast<engine::Node*>(sender);
    // The two toggles differ by tag: a positive one opens the grid, while any other tag or a
    // sender that is no node closes it.
    setOptionOpen(toggle && toggle->getTag() > 0, true);
    if (toggleHint) setShineFunc(kButtonHint, 0);
}

void MainUINewLayer::onWarrior(engine::Object*, unsigned) {
    // A function that was just shining picks the page: 21 opens page 3, 22 opens page 4, and
    // otherwise page 1 comes up.
    WarriorInfoLayer::open(response::runningLayer(), lastShineId == 21 ? 3 : lastShineId == 22 ? 4 : 1);
}

void MainUINewLayer::onPackage(engine::Object*, unsigned) { WarriorInfoLayer::open(response::runningLayer(), 2); }

void MainUINewLayer::onFormation(engine::Object*, unsigned) {
    touchesOff();
    HomeRequests::get()->sendEmbattleList();
}

void MainUINewLayer::onEmail(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || s->getChildByTag(kTagEmailLayer)) return;
    touchesOff();
    if (EmailLayer* mail = EmailLayer::layer()) s->addChild(mail, 10, kTagEmailLayer);
}

void MainUINewLayer::onArea(engine::Object*, unsigned) {
    Campaign::getInstance()->reset();
    if (auto* s = dynamic_cast<PlatformLayer*>(screen())) s->displayLoading(kLoadingSeconds, true, engine::Point());
    BattleRequests::get()->sendAggressionList(0);
}

void MainUINewLayer::onLeague(engine::Object*, unsigned) {
    touchesOff();
    LeagueRequests::get()->sendLeagueList(1, 12);
    LeagueRequests::get()->sendLeagueOwnerId();
}

void MainUINewLayer::onAdventure(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || NodeHelpers::getChildByTag(s, kTagAdventureLayer, true)) return;
    touchesOff();
    if (AdventureLayer* panel = AdventureLayer::layer()) s->addChild(panel, 10, kTagAdventureLayer);
    HudRequests::get()->sendGetAdventureTime();
}

void MainUINewLayer::onCharts(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s || NodeHelpers::getChildByTag(s, kTagChartsLayer, true)) return;
    touchesOff();
    if (ChartsLayer* charts = ChartsLayer::layer()) {
        s->addChild(charts, 10, kTagChartsLayer);
        charts->switchPanel(1);
    }
}

void MainUINewLayer::onRank(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s) return;
    touchesOff();
    // Added at 11, above the panels that other handlers here put at 10.
    if (RankLayer* rank = RankLayer::layer()) s->addChild(rank, 11, kTagRankLayer);
}

void MainUINewLayer::onMission(engine::Object*, unsigned) {
    Player* p = Player::getInstance();
    // At home the scene is told that a reply is due and shows the loading itself. Elsewhere the
    // loading goes on the top layer if there is one, otherwise on the screen. The request follows
    // in each case.
    if (p->gameState == kGameStateHometown) {
        if (auto* home = response::running<HometownScene>()) {
            home->awaitingReply = true;
            home->displayLoading(kLoadingSeconds, true, engine::Point());
        }
    } else if (auto* s = dynamic_cast<PlatformLayer*>(screen())) {
        if (auto* top = dynamic_cast<PlatformLayer*>(s->getTopLayer(false)))
            top->displayLoading(kLoadingSeconds, true, engine::Point());
        else
            s->displayLoading(kLoadingSeconds, true, engine::Point());
    }
    MissionRequests::get()->sendMissionCheck();
}

void MainUINewLayer::onSet(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s) return;
    touchesOff();
    if (SetupLayer* setup = SetupLayer::layer()) s->addChild(setup, 11, kTagSetupLayer);
}

void MainUINewLayer::onWarriorsBook(engine::Object*, unsigned) {
    engine::Node* s = screen();
    if (!s) return;
    touchesOff();
    if (WarriorsBookLayer* book = WarriorsBookLayer::layer()) s->addChild(book, 13, kTagWarriorsBookLayer);
}

// ---------------------------------------------------------------- touches

void MainUINewLayer::registerWithTouchDispatcher() {
    // The bar does not swallow touches, so one it claims can still reach other handlers. That is
    // why onTouchBegan switches the screen's touches off.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// Claims a touch on the bar and turns away the rest. The side effects come first: an open state
// list is closed and uses up the touch, and a running shine ends wherever the finger lands.
bool MainUINewLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    engine::Node* s = screen();
    if (auto* list = s ? dynamic_cast<StateArrayLayer*>(s->getChildByTag(kTagStateArrayLayer)) : nullptr) {
        list->onClose(nullptr, 0);
        TapRule::clean(touch);
        return false;
    }
    if (shineId >= 0) setShineFunc(-1, 0);
    if (Player::getInstance()->gameState == kGameStateHometown) {
        if (auto* hud = dynamic_cast<HomeUINewLayer*>(getParent()); hud && hud->shineTag() >= 0) hud->setShineFunc(-1, 0);
    }
    if (!isOptionOpen && toggleHint) {
        // The hint in the column ends only when the hint button itself is touched; a touch
        // elsewhere leaves it pulsing.
        engine::Node* hint = columnButton(kButtonHint);
        if (hint && NodeHelpers::isTouchInside(hint, touch, true)) {
            stopPulse(hint);
            toggleHint = false;
        }
    }
    if (isOptionOpen) {
        engine::Node* frame = nodeAll ? nodeAll->childAt(0) : nullptr;
        engine::Node* close = nodeAll ? nodeAll->childAt(1) : nullptr;
        // With the grid open only its frame and the close toggle count as the bar. A touch outside
        // gives the screen its touches back and switches the grid buttons off, so they do not
        // react as well.
        if (!NodeHelpers::isTouchInside(frame, touch, true) && !NodeHelpers::isTouchInside(close, touch, true)) {
            if (s) TouchSwitch::setAcceptTouch(s, true, true);
            if (nodeAll)
                for (int i = static_cast<int>(nodeAll->childrenCount()) - 1; i >= kGridFirstButton; --i)
                    TouchSwitch::setAcceptTouch(nodeAll->childAt(i), false, false);
            return false;
        }
    } else {
        engine::Node* toggle = nodeSigle ? nodeSigle->childAt(0) : nullptr;
        if (!NodeHelpers::isTouchInside(svList, touch, true) && !NodeHelpers::isTouchInside(toggle, touch, true)) {
            // The screen is switched on before the column is switched off. The other order could
            // bring the column back to life if it hangs below the screen.
            if (s) TouchSwitch::setAcceptTouch(s, true, true);
            if (svList && svList->getContainer()) TouchSwitch::setAcceptTouch(svList->getContainer(), false, true);
            return false;
        }
    }
    // The same order with the roles reversed: the screen goes off first, then the bar is switched
    // on again, since it may be part of that screen.
    if (s) TouchSwitch::setAcceptTouch(s, false, true);
    TouchSwitch::setAcceptTouch(this, true, true);
    return true;
}

void MainUINewLayer::onTouchEnded(engine::Touch* touch) {
    // A touch that no longer passes the tap rule is cleaned when it ends, the same call that uses
    // up the touch closing the state list.
    if (!TapRule::isTouchUpEnable(touch)) TapRule::clean(touch);
}
