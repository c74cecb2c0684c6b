/*
 * Draws one hero's figures and worn equipment, and handles taps on the slots. loadWarriorInfo sets
 * heroId, which wornPiece uses to look the piece up in the player's heroes each time, so it must
 * run before tooltips or taps can find anything. A tap selects a slot and starts a timer: when it
 * runs out the tooltip appears, while a second tap in time sends the take-off request. Slots are
 * redrawn from outside through loadWarriorEquipment and updaBadyEquipment, not by the tap.
 */
#include "System/Warrior/WarriorInfo.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerWarrior.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Battle/JActor.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
// Positions in a slot's child list, not tags, so the layout must keep this order. drawSlot also
// walks from kIcon to kSocket, which needs the numbers to stay consecutive.
constexpr size_t kTouchArea = 0, kIcon = 1, kFrame = 2, kQualityFrame = 3, kStrengthen = 4, kSocket = 5;

// Returns null for a missing slot or too few children, so callers can pass getChildByTag results
// straight in.
engine::Node* slotChild(engine::Node* slot, size_t i) {
    if (!slot) return nullptr;
    const auto& children = slot->getChildren();
    return i < children.size() ? children[i] : nullptr;
}

void fitFrame(engine::Node* sprite, const std::string& frame, const std::string& sheet) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(frame.c_str(), sheet.c_str(), false);
}

bool validPart(int part) { return part >= Warrior::kFirstPart && part <= Warrior::kLastPart; }
}  // namespace

float barScale(long long value, long long maximum) {
    // Handles the zero maximum before the division. 150 of 200 gives 0.75, and 250 of 200 is cut
    // to 1.
    if (value <= 0 || maximum <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(std::min(value, maximum)) / static_cast<double>(maximum));
}

WarriorInfo* WarriorInfo::create() { return engine::createAutoreleased<WarriorInfo>(); }

// The dispatcher must not keep a handler that no longer exists.
WarriorInfo::~WarriorInfo() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> WarriorInfo::members() {
    return {{"ttfWarriorName", &ttfWarriorName}, {"ttfWarriorLv", &ttfWarriorLv},
            {"ttfWarriorPotential", &ttfWarriorPotential}, {"ttfWarriorHP", &ttfWarriorHP},
            {"sprWarriorHP", &sprWarriorHP},     {"ttfWarriorEXP", &ttfWarriorEXP},
            {"sprWarriorEXP", &sprWarriorEXP},   {"sprWarriorType", &sprWarriorType},
            {"sprHero", &sprHero},               {"nodeEquiInfo", &nodeEquiInfo},
            {"sprPIcon", &sprPIcon},             {"bmfMaxGem", &bmfMaxGem}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> WarriorInfo::selectors() { return {}; }

void WarriorInfo::setUp() {
    if (auto* name = dynamic_cast<LabelEffects*>(ttfWarriorName)) name->setShadow(true);
    setTouchEnabled(true);
}

void WarriorInfo::loadWarriorInfo(const S_WarriorData& record) {
    // The emblem and the standing figure are rebuilt only for another hero; later records of the
    // same hero just refresh texts and bars. The test needs the old heroId, so the assignment has
    // to stay below this block.
    if (record.heroId != heroId) {
        ConfigHeros* heroes = ConfigHeros::getInstance();
        ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
        if (heroes && heroes->getItem(record.heroId)) {
            if (const BooksItem* book = books ? books->getItem(record.profession) : nullptr)
                fitFrame(sprWarriorType, book->pro, book->plistPro);
            JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), record.heroId, 0, -1);
        }
    }
    heroId = record.heroId;
    setText(ttfWarriorName, record.name);
    if (ttfWarriorName && ConfigHeros::getInstance())
        ttfWarriorName->setColor(ConfigHeros::getInstance()->getHeroColor(record.heroId));
    setNumber(ttfWarriorLv, record.level);
    setText(ttfWarriorPotential, panelText("%.1f", static_cast<double>(record.potential)));
    setText(ttfWarriorHP, panelText("%d/%d", record.health, record.maxHealth));
    setText(ttfWarriorEXP, panelText("%d/%d", record.exp, record.nextExp));
    if (sprWarriorHP) sprWarriorHP->setScaleX(barScale(record.health, record.maxHealth));
    if (sprWarriorEXP) sprWarriorEXP->setScaleX(barScale(record.exp, record.nextExp));
    // The record has arrived, so the wait that the screen may have started when it asked for this
    // hero ends here.
    if (auto* screen = dynamic_cast<WarriorInfoLayer*>(getParent())) screen->hideLoading(0);
}

void WarriorInfo::drawSlot(engine::Node* slot, const Equipment* piece) {
    // Everything except the touch area is hidden first, the selection frame included, and only
    // what the piece has is shown again. This keeps a level or socket icon of the previous piece
    // from staying behind.
    for (size_t i = kIcon; i <= kSocket; ++i)
        if (engine::Node* c = slotChild(slot, i)) c->setVisible(false);
    if (!slot || !piece) return;
    if (engine::Node* icon = slotChild(slot, kIcon)) {
        setFrame(icon, piece->icon, piece->plist);
        icon->setVisible(true);
    }
    if (engine::Node* frame = slotChild(slot, kQualityFrame)) {
        // A colour outside the table falls back to frame 0 and never indexes past the array.
        const int colour = piece->color >= 0 && piece->color < kQualityCount ? piece->color : 0;
        setFrame(frame, kQualityFrames[colour], "current02.plist");
        frame->setVisible(true);
    }
    if (engine::Node* level = slotChild(slot, kStrengthen); level && piece->strengthenLevel >= 1) {
        setNumber(level, piece->strengthenLevel);
        if (auto* effects = dynamic_cast<LabelEffects*>(level)) effects->setBorder(true);
        level->setVisible(true);
    }
    // The picture name carries the count: three gems load "ico-mosaic-3.png", and none leaves the
    // icon hidden.
    if (engine::Node* socket = slotChild(slot, kSocket); socket && piece->gemCount > 0) {
        fitFrame(socket, panelText("ico-mosaic-%d.png", piece->gemCount), "mosaic-lv.plist");
        socket->setVisible(true);
    }
}

void WarriorInfo::loadWarriorEquipment(const std::map<int32_t, Equipment*>& equipment) {
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* slot = getChildByTag(part);
        if (!slot) continue;
        auto it = equipment.find(part);
        // A part missing from the map is drawn as empty, so pieces of the hero shown before
        // disappear.
        drawSlot(slot, it != equipment.end() ? it->second : nullptr);
    }
}

void WarriorInfo::updaBadyEquipment(const Equipment* piece, int part) {
    // With a piece, its own part picks the slot and the part argument is not read; the argument
    // matters only for emptying a slot.
    if (piece) {
        if (validPart(piece->part)) drawSlot(getChildByTag(piece->part), piece);
        return;
    }
    if (!validPart(part)) return;
    drawSlot(getChildByTag(part), nullptr);
    if (auto* screen = dynamic_cast<WarriorInfoLayer*>(getParent()))
        if (PackageLayer* inventory = screen->package()) setEnabled(inventory->btnUse, false);
}

// Null when the hero is not held or has no entry. The pointer is for immediate use only.
const Equipment* WarriorInfo::wornPiece(int part) const {
    Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    auto it = heroes.find(heroId);
    if (it == heroes.end() || !it->second) return nullptr;
    return it->second->getCurrEquipmentWithPart(part);
}

void WarriorInfo::showEquiInfo(int part) {
    const Equipment* piece = wornPiece(part);
    if (!piece) {
        if (nodeEquiInfo) nodeEquiInfo->setVisible(false);
        return;
    }
    InfoTips::showEquiInfo(nodeEquiInfo, piece, sprPIcon, bmfMaxGem);
}

void WarriorInfo::tooltipTimer(float) {
    // No second tap came in time, so the window closes and the slot's tooltip opens, or is hidden
    // if the slot is empty.
    doubleTapWindow = false;
    showEquiInfo(selectedSlot);
}

void WarriorInfo::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

bool WarriorInfo::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void WarriorInfo::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // A tap while the tooltip is open closes it and cannot count as a second tap, but it still
    // goes on below and may select a slot.
    if (nodeEquiInfo && nodeEquiInfo->isVisible()) {
        nodeEquiInfo->setVisible(false);
        doubleTapWindow = false;
    }
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* slot = getChildByTag(part);
        engine::Node* area = slotChild(slot, kTouchArea);
        if (!area || !NodeHelpers::isTouchInside(area, touch, false)) continue;
        // The second tap must hit the icon of the same slot, while the first may land anywhere in
        // its touch area.
        if (doubleTapWindow && part == selectedSlot && NodeHelpers::isTouchInside(slotChild(slot, kIcon), touch, false)) {
            doubleTapWindow = false;
            // Stops the pending tooltip, which would otherwise open for a piece that is being
            // taken off.
            unschedule(&WarriorInfo::tooltipTimer);
            if (const Equipment* piece = wornPiece(part))
                WarriorRequests::get()->sendTakeEquiment(heroId, piece->part, piece->itemId);
            return;
        }
        doubleTapWindow = true;
        // The old frame is hidden before the new one is shown, so tapping the selected slot again
        // leaves its frame visible.
        if (validPart(selectedSlot))
            if (engine::Node* old = slotChild(getChildByTag(selectedSlot), kFrame)) old->setVisible(false);
        if (engine::Node* frame = slotChild(slot, kFrame)) frame->setVisible(true);
        selectedSlot = part;
        // Restarts the wait: a tap on slot 2 at 0 s and on slot 3 at 0.2 s opens only the tooltip
        // of slot 3, at 0.5 s.
        unschedule(&WarriorInfo::tooltipTimer);
        scheduleOnce(&WarriorInfo::tooltipTimer, kDoubleTapSeconds);
        auto* screen = dynamic_cast<WarriorInfoLayer*>(getParent());
        if (PackageLayer* inventory = screen ? screen->package() : nullptr) {
            // The inventory's action button now serves the worn piece: the grid selection is
            // dropped, the title and tag change to taking off, and the button is enabled only if
            // the slot holds something.
            inventory->setCurrGridIndex(-1);
            setTitle(inventory->btnUse, "脱下");
            if (inventory->btnUse) inventory->btnUse->setTag(kTakeOffTag);
            setEnabled(inventory->btnUse, wornPiece(part) != nullptr);
        }
        return;
    }
}
