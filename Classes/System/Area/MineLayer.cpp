/*
 * Draws a page of mines from the player's area records and keeps those records in step when the
 * player's own mine is given up, runs out or is doubled. loadMines ties slot i to record i and
 * leaves the place id and holder id as tags on the slot's children; updateMine checks the place id
 * before it touches a record, and openInfo hands the holder id to the pop-up. Another player's
 * doubled mine is presented as free both on the page and in the pop-up, so the two rules must
 * change together.
 */
#include "System/Area/MineLayer.h"

#include "Common/Tips.h"
#include "Config/HeroTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using areapage::setText;

namespace {
constexpr int kTutorialStep = 242;
constexpr float kStartDelay = 0.3f;
}  // namespace

// Addresses the pop-up's parts by child index: 1 is the head picture, 3 the name, 5 the holder's
// figure, 7 the output, and 9, 10 and 11 the occupy, double and give-up buttons. Changing the
// order in the layout breaks this mapping.
void fillMinePopup(engine::Node* node, const Area* a, const std::string& freeFrame, const std::string& freeSheet) {
    if (!node || !a) return;
    const bool own = areapage::isOwn(a);
    // The state itself is the multiplier, applied to the player's own mine alone: value 50 in
    // state 2 shows 100 for the owner, while somebody else's mine with the same record shows 50.
    const int output = own && a->mineState > 1 ? a->value * a->mineState : a->value;
    setText(areapage::childAt(node, 7), std::to_string(output));
    // An output that is already doubled cannot be doubled again, so the button stays visible to
    // the owner but is disabled.
    if (auto* twice = dynamic_cast<engine::Button*>(areapage::childAt(node, 10))) twice->setEnabled(!(own && a->mineState > 1));
    const bool describedFree = !own && a->mineState == kMineStateDoubled;
    // A holder is named only if the record has a name and the mine is either the player's own or
    // in the normal state; the remaining cases fall through to the free description.
    if (!describedFree && !a->holderName.empty() && (own || a->mineState == kMineStateNormal)) {
        setText(areapage::childAt(node, 3), a->holderName);
        setText(areapage::childAt(node, 5), std::to_string(a->holderFigure2));
        ConfigHeros* heroes = ConfigHeros::getInstance();
        if (auto* head = dynamic_cast<SpriteFrameHelpers*>(areapage::childAt(node, 1)); head && heroes)
            head->setDisplayFrame(heroes->getHeroSmall(a->holderFigure1).c_str(), "", false);
    } else {
        setText(areapage::childAt(node, 3), PlatformServices::localizedString("无人占领"));
        setText(areapage::childAt(node, 5), "0");
        if (auto* head = dynamic_cast<SpriteFrameHelpers*>(areapage::childAt(node, 1)))
            head->setDisplayFrame(freeFrame.c_str(), freeSheet.c_str(), false);
    }
    // Occupying and the pair of double and give up exclude each other: the first is for mines of
    // others and free ones, the pair for the player's own.
    if (engine::Node* occupy = areapage::childAt(node, 9)) occupy->setVisible(!own);
    if (engine::Node* twice = areapage::childAt(node, 10)) twice->setVisible(own);
    if (engine::Node* giveUp = areapage::childAt(node, 11)) giveUp->setVisible(own);
}

MineLayer* MineLayer::create() { return engine::createAutoreleased<MineLayer>(); }

MineLayer* MineLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MineLayer>(kLoaderName);
    return dynamic_cast<MineLayer*>(engine::LayoutReader::read(kLayoutFile));
}

engine::ControlHandler MineLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MineLayer, onMineInfo)});
}

void MineLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    scheduleOnce(&MineLayer::checkTutorial, kStartDelay);
}

void MineLayer::checkTutorial(float) {
    // Touches are switched on before the tutorial check, so the page becomes usable whether or not
    // a tutorial starts.
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
    Player::getInstance()->checkForTutorial(this, {kTutorialStep});
}

engine::Node* MineLayer::slotHolder() { return getChildByTag(0); }

// updateMine clears the first counting slot that still matches the player's record and stops its
// countdown. If slot i is still counting after that, its record did not match or another slot was
// handled, and the base class deals with it.
void MineLayer::countdownEnded(int i, engine::TextLabel* label) {
    updateMine(true);
    if (isCounting(i)) AreaPage::countdownEnded(i, label);
}

void MineLayer::onMineInfo(engine::Object* sender, unsigned) { openInfo(sender, 2, kTipsNodeMine); }

void MineLayer::loadMines() {
    Player* p = Player::getInstance();
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* s = slot(i);
        // Slot and record share the index i, and both updateMine and openInfo rely on that.
        const Area* a = p->currAreaData(i);
        if (!s || !a) break;  // the remaining slots stay as laid out
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        engine::Node* backdrop = areapage::childAt(s, kChildBackdrop);
        engine::Node* name = areapage::childAt(s, kChildName);
        auto* time = dynamic_cast<engine::TextLabel*>(areapage::childAt(s, kChildTime));
        // updateMine compares this tag with the record's place id to notice a slot that no longer
        // shows that record.
        if (button) button->setTag(a->placeId);
        if (a->holderId == 0) {
            setPicture(i, button, "pic-mine.png", "");
            if (backdrop) backdrop->setVisible(false);
            if (name) {
                name->setVisible(true);
                setText(name, a->holderName);
            }
            if (time) time->setVisible(false);
            continue;
        }
        const bool own = areapage::isOwn(a);
        // The grade picks the picture, so grade 2 gives pic-mine2.png.
        setPicture(i, button, "pic-mine" + std::to_string(a->grade) + ".png", "");
        if (own)
            showLabelTTFTime(time, a->outputSeconds);
        else if (time)
            time->setVisible(false);
        // The owner sees a doubled mine as occupied, while for anybody else it falls into the
        // branch that draws it free.
        if (own || a->mineState != kMineStateDoubled) {
            if (backdrop) backdrop->setVisible(true);
            if (name) {
                name->setVisible(true);
                // openInfo passes this tag on as the pop-up's target id.
                name->setTag(a->holderId);
                setText(name, a->holderName);
            }
        } else {
            // Another player's doubled mine is drawn free.
            setPicture(i, button, "pic-mine.png", "");
            if (backdrop) backdrop->setVisible(false);
            if (name) name->setVisible(true);
            if (time) time->setVisible(false);
        }
    }
}

void MineLayer::updateMine(bool giveUp) {
    Player* p = Player::getInstance();
    // The loop walks a copy, because stopCountdown may change m_counting while the loop is
    // running.
    const auto running = m_counting;
    for (const auto& entry : running) {
        const int i = entry.first;
        Area* a = p->currAreaData(i);
        engine::Node* s = slot(i);
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        // Record, slot and button must agree on index, place id and ownership. A countdown left
        // from another page or another holder fails one of these tests and leaves the record
        // alone.
        if (!a || !s || !button || a->holderId != p->playerId || s->getTag() != i || button->getTag() != a->placeId)
            continue;
        if (giveUp) {
            // The record itself is emptied through the pointer, not just the picture, so a later
            // tap on this slot describes a free mine.
            a->holderId = 0;
            a->holderName.clear();
            a->holderFigure1 = a->holderFigure2 = 0;
            a->hatred = 0;
            a->outputSeconds = 0;
            a->mineState = kMineStateNormal;
            setPicture(i, button, clearedFrame(), clearedSheet());
            // Children 1 to 3 are the backdrop, the name and the time; the button at 0 stays
            // visible so that the freed mine can still be tapped.
            for (size_t c = 1; c <= 3; ++c)
                if (engine::Node* n = areapage::childAt(s, c)) n->setVisible(false);
            stopCountdown(i);
        } else {
            a->mineState = kMineStateDoubled;
        }
        // One call changes at most one mine: the first counting slot that passes the tests.
        return;
    }
}

void MineLayer::openInfo(engine::Object* sender, int placeKind, int tipsNode) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* s = button ? button->getParent() : nullptr;
    // The slot's tag is the index of its record, whereas the button's tag holds the place id.
    const Area* a = s ? Player::getInstance()->currAreaData(s->getTag()) : nullptr;
    if (!a) return;
    engine::Node* screen = response::runningLayer();
    if (screen) TouchSwitch::setAcceptTouch(screen, false, true);
    Tips* tips = Tips::layer();
    if (!tips) return;
    engine::Node* name = areapage::childAt(s, kChildName);
    tips->mapId = Player::getInstance()->currentMapIndex;
    (void)placeKind;  // the pop-up tells castles, mines and veins apart by its sub-node
    tips->placeId = a->placeId;
    tips->targetId = name ? name->getTag() : a->holderId;
    tips->viewTipsNode(tipsNode);
    // The pictures come from the virtual getters, so a derived page shows its own free picture in
    // the same pop-up.
    fillMinePopup(tips->getChildByTag(tipsNode), a, freeFrame(), freeSheet());
    if (screen) screen->addChild(tips);
}
