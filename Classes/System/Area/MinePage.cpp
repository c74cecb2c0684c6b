/*
 * Runs a page of 16 places for both kinds of mine, asking the derived class for pictures, tutorial
 * steps and the pop-up node. loadPlaces copies the AreaNew model into the slots and leaves the
 * place id as the button's tag, and updateMine and onMineInfo use that tag to find the record
 * again. Slots are therefore tied to places by id, not by position, and a changed model shows up
 * after loadPlaces has run again. Another player's doubled place is treated as free in the drawing
 * and in the pop-up's wording.
 */
#include "System/Area/MinePage.h"

#include "Common/Tips.h"
#include "Config/HeroTables.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/ResponseHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNew.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextLabel.h"

using areapage::setText;

namespace {
constexpr float kTutorialDelay = 0.3f;

// The test against 0 keeps a free place from counting as the player's own while the player id is
// still 0.
bool isOwnPlace(const S_MineInfoItem& place) {
    return place.occupantId != 0 && place.occupantId == Player::getInstance()->playerId;
}
}  // namespace

bool MinePage::init() {
    if (!PlatformLayer::init()) return false;
    // The virtual gameState() reaches the derived class here because init runs after construction;
    // in a constructor it would not.
    Player::getInstance()->setGameState(static_cast<E_GameState>(gameState()));
    return true;
}

engine::ControlHandler MinePage::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MinePage, onMineInfo)});
}

void MinePage::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    GAME_ASSERT(slotHolder());
    const std::vector<int> steps = tutorialSteps();
    // The first step alone decides whether the check is scheduled; a page without steps is
    // skipped.
    if (steps.empty() || Player::getInstance()->needTutorial(steps.front()) <= 0) return;
    scheduleOnce("mine-page-tutorial", [this](float) {
        if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
        Player* p = Player::getInstance();
        const std::vector<int> s = tutorialSteps();
        // One or two steps are passed on, and further entries of the list would be ignored.
        if (s.size() == 1)
            p->checkForTutorial(this, {s[0]});
        else if (s.size() >= 2)
            p->checkForTutorial(this, {s[0], s[1]});
    }, kTutorialDelay);
}

// Gives the button a separate background for the normal and the pressed state. The normal frame's
// name is remembered in m_pictures even if the slot has no button, and a frame that cannot be
// found leaves that state's background as it was.
void MinePage::setPictures(int i, engine::Button* button, const std::string& normal, const std::string& selected) {
    m_pictures[i] = normal;
    if (!button) return;
    const std::pair<unsigned, const std::string*> states[] = {{engine::kControlStateNormal, &normal},
                                                              {engine::kControlStateHighlighted, &selected}};
    for (const auto& [state, frame] : states) {
        engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(*frame, kSheet);
        if (engine::NineSliceSprite* bg = f ? engine::NineSliceSprite::createWithSpriteFrame(f) : nullptr)
            button->setBackgroundForState(bg, state);
    }
}

void MinePage::loadPlaces() {
    // Rebuilt on each load, so that entry i of m_shown is the place id in slot i.
    m_shown.clear();
    const auto& places = AreaNew::getInstance()->getMapMineInfo();  // ascending place id
    int i = 0;
    // Places fill the slots by order, not by number: ids 17 to 32 would land in slots 0 to 15.
    for (const auto& [id, place] : places) {
        if (i >= kSlots) break;  // a page holds 16 places
        engine::Node* s = slot(i);
        if (!s) break;
        m_shown.push_back(id);
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        engine::Node* backdrop = areapage::childAt(s, kChildBackdrop);
        engine::Node* name = areapage::childAt(s, kChildName);
        auto* time = dynamic_cast<engine::TextLabel*>(areapage::childAt(s, kChildTime));
        if (button) button->setTag(place.placeId);
        // Each slot is first drawn as free and then drawn over if occupied, so nothing of the
        // place it showed before a reload stays behind.
        setPictures(i, button, freeFrame(), freeFrame());
        if (backdrop) backdrop->setVisible(false);
        if (name) {
            name->setVisible(true);
            name->setTag(nameTagOf(place));
            setText(name, place.occupantName);
        }
        if (time) time->setVisible(false);
        // What counts as occupied is up to the derived class, so this test can differ from the one
        // in isOwnPlace.
        if (isOccupied(place)) {
            setPictures(i, button, occupiedFrame(), occupiedSelectedFrame());
            const bool own = isOwnPlace(place);
            if (own)
                showLabelTTFTime(time, place.countdown);
            else if (time)
                time->setVisible(false);
            // The occupied picture set just above is replaced again; the owner does not enter this
            // branch and keeps picture, backdrop and countdown.
            if (!own && place.mineState == kMineStateDoubled) {
                // Another player's doubled place is drawn free.
                setPictures(i, button, freeFrame(), freeFrame());
                if (backdrop) backdrop->setVisible(false);
                if (time) time->setVisible(false);
            } else if (backdrop) {
                backdrop->setVisible(true);
            }
        }
        ++i;
    }
}

// updateMine stops the countdown of the first counting slot whose place belongs to the player. If
// slot i still counts afterwards, its place was not the one handled, and the base class takes
// over.
void MinePage::countdownEnded(int i, engine::TextLabel* label) {
    updateMine(true);
    if (isCounting(i)) AreaPage::countdownEnded(i, label);
}

void MinePage::updateMine(bool giveUp) {
    AreaNew* model = AreaNew::getInstance();
    const int32_t self = Player::getInstance()->playerId;
    // A copy is walked because stopCountdown may change m_counting during the loop.
    const auto running = m_counting;
    for (const auto& entry : running) {
        engine::Node* s = slot(entry.first);
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        if (!button) continue;
        // This is a copy of the model's map, so a change to it has no effect until setMapMineInfo
        // puts it back, as the doubling branch does.
        auto places = model->getMapMineInfo();
        const auto it = places.find(button->getTag());
        // The place may have left the model or changed hands since the countdown began; such slots
        // are passed over, as is any slot while the player id is 0.
        if (it == places.end() || it->second.occupantId != self || self == 0) continue;
        // Giving up stops the countdown and asks the server for the notices, but leaves the record
        // in the model as it is, unlike MineLayer::updateMine, which empties its record.
        if (giveUp) {
            stopCountdown(entry.first);
            HomeRequests::get()->sendReceieTip();
        } else {
            it->second.mineState = kMineStateDoubled;
            model->setMapMineInfo(places);
        }
        return;
    }
}

// MineScene passes the result of its hit test when a touch begins, and true when the touch ends or
// is cancelled.
void MinePage::slotsTakeTouches(bool on) {
    // A slot drawn disabled looks as it does enabled: it has no picture of its own for that state.
    for (int i = 0; i < kSlots; ++i)
        if (auto* button = dynamic_cast<engine::Button*>(areapage::childAt(slot(i), kChildButton))) button->setEnabled(on);
}

void MinePage::onMineInfo(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* s = button ? button->getParent() : nullptr;
    if (!button || !s) return;
    engine::Node* screen = response::runningLayer();
    if (screen) TouchSwitch::setAcceptTouch(screen, false, true);
    // Looked up by the place id that loadPlaces left in the button's tag.
    const S_MineInfoItem place = AreaNew::getInstance()->getCurrMineInfo(button->getTag());
    Tips* tips = Tips::layer();
    if (!tips) return;
    engine::Node* name = areapage::childAt(s, kChildName);
    tips->placeId = place.placeId;
    tips->targetId = name ? name->getTag() : place.occupantId;
    tips->viewTipsNode(tipsNode());
    engine::Node* node = tips->getChildByTag(tipsNode());
    // The pop-up is first filled as a free place; the occupied case further down overwrites what
    // differs. Child numbers mean the same as in fillMinePopup.
    auto* head = dynamic_cast<SpriteFrameHelpers*>(areapage::childAt(node, 1));
    if (head) head->setDisplayFrame(freeFrame().c_str(), kSheet, false);
    setText(areapage::childAt(node, 3), PlatformServices::localizedString("无人占领"));
    setText(areapage::childAt(node, 5), place.occupantName);
    // The state is the multiplier: rate 30 in state 2 shows 60.
    setText(areapage::childAt(node, 7), std::to_string(place.rate * place.mineState));
    if (engine::Node* occupy = areapage::childAt(node, 9)) occupy->setVisible(true);
    if (engine::Node* twice = areapage::childAt(node, 10)) twice->setVisible(false);
    if (engine::Node* giveUp = areapage::childAt(node, 11)) giveUp->setVisible(false);
    const bool own = isOwnPlace(place);
    // Another player's doubled place keeps the free wording, to match how loadPlaces draws it.
    if (place.occupantId > 0 && (own || place.mineState != kMineStateDoubled)) {
        setText(areapage::childAt(node, 3), place.occupantName);
        setText(areapage::childAt(node, 5), std::to_string(place.occupantLevel));
        ConfigHeros* heroes = ConfigHeros::getInstance();
        if (head && heroes) head->setDisplayFrame(heroes->getHeroSmall(place.occupantHero).c_str(), "", false);
        if (own) {
            if (engine::Node* occupy = areapage::childAt(node, 9)) occupy->setVisible(false);
            if (engine::Node* twice = areapage::childAt(node, 10)) twice->setVisible(true);
            if (engine::Node* giveUp = areapage::childAt(node, 11)) giveUp->setVisible(true);
            // The owner of a place that is already doubled sees the button but cannot press it.
            if (auto* twice = dynamic_cast<engine::Button*>(areapage::childAt(node, 10)))
                twice->setEnabled(place.mineState != kMineStateDoubled);
        }
    }
    // Added last, when the texts and buttons are already set.
    if (screen) screen->addChild(tips);
}
