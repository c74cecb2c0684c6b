/*
 * Fills pop-up nodes that a panel already owns from rows of the game tables, or from the live
 * record of a hero or an owned piece of equipment. The row or record is checked first, so an
 * unknown id leaves the pop-up as it was. Values then go through small helpers that accept a null
 * child, which lets a layout lack some elements. Elements are found by tag or by child position,
 * so renumbering or reordering a layout breaks the match. No state is kept between calls.
 */
#include "System/Warrior/InfoTips.h"

#include <cstdio>
#include <string>

#include "Common/CommonDefine.h"
#include "Config/ConfigTable.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Player/Item.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/TextLabel.h"

namespace {

// Every text goes through the localized lookup here, table names and printed numbers included, so
// callers pass raw keys. A null node or one that is not a text label is skipped, because the cast
// then gives null.
void setText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}
std::string oneDecimal(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}
void setNumber(engine::Node* label, long long value) { setText(label, std::to_string(value)); }
// A table float shown as its integer part.
void setWhole(engine::Node* label, float value) { setNumber(label, static_cast<long long>(value)); }

// A frame of a sheet at the picture's own size, or fitted into the sprite's present box.
void setPicture(engine::Node* sprite, const std::string& frame, const std::string& sheet, bool fit) {
    // Fitting needs the SpriteFrameHelpers type. A sprite of another type falls through to the
    // plain path and still gets the picture, only at the picture's own size.
    if (fit) {
        if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) {
            s->setDisplayFrame(frame.c_str(), sheet.c_str(), false);
            return;
        }
    }
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    if (!s) return;
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, sheet)) s->setDisplayFrame(f);
}

// A null parent and a position past the end both give null, so calls can be chained into the
// setters without checks.
engine::Node* childAt(engine::Node* node, size_t i) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return i < children.size() ? children[i] : nullptr;
}

// Guards the index into kAttributeNames: kinds 0 to 10 are read from the array, and any other
// gives a single space.
const char* attributeName(int kind) { return kind >= 0 && kind <= 10 ? kAttributeNames[kind] : " "; }

void setColour(engine::Node* node, int grade) {
    if (node) node->setColor(qualityColor(grade));
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A value and its name, shown with the number when the value is at least 1, else both hidden.
void showPair(engine::Node* name, engine::Node* value, const char* title, int32_t amount, bool present) {
    const bool shown = present && amount >= 1;
    setVisible(name, shown);
    setVisible(value, shown);
    if (!shown) return;
    setText(name, title);
    setNumber(value, amount);
}

// Socket rows carry tags 10 to 15, so a tooltip shows at most six sockets whatever the hole count
// says.
constexpr int kFirstSocketRow = 10;
constexpr int kLastSocketRow = 15;

void writeSocketRow(engine::Node* row, const char* a, const char* b, const char* c) {
    if (!row) return;
    setText(childAt(row, 0), a);
    setText(childAt(row, 1), b);
    setText(childAt(row, 2), c);
}
void openSocketRow(engine::Node* row) { writeSocketRow(row, "OOOOO", "OOO", "OOOOO"); }
void unusedSocketRow(engine::Node* row) { writeSocketRow(row, "------------", "------", "--------"); }

const HerosItem* heroRow(int32_t id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t ? t->getItem(id) : nullptr;
}
const CItem* itemRow(int32_t id) {
    ConfigItem* t = ConfigItem::getInstance();
    return t ? t->getItem(id) : nullptr;
}
// An id or level of 0 or less counts as no skill and never reaches the table.
const SkillsItem* skillRow(int32_t id, int32_t level) {
    if (id <= 0 || level <= 0) return nullptr;
    ConfigSkills* t = ConfigSkills::getInstance();
    return t ? t->getItemWithID(id, level) : nullptr;
}

// Careers 1 and 2 share one text and 3 has the other. Any other career leaves the label with what
// it showed before.
void writeDamageKind(engine::Node* label, int career) {
    if (career == 1 || career == 2) setText(label, "物理");
    else if (career == 3) setText(label, "魔法");
}

}  // namespace

// Cell n is stored as bit n, so bit 0 stays clear and the bit number equals the child position
// used by colourScope. Scope 3 lights cells 4 and 5, which gives 16 + 32 = 48. Every real mask is
// positive, so -1 cannot be mistaken for one.
int InfoTips::scopeCells(int scope) {
    auto bits = [](std::initializer_list<int> cells) {
        int b = 0;
        for (int c : cells) b |= 1 << c;
        return b;
    };
    switch (scope) {
        case 1: return bits({4});
        case 2: return bits({4, 5, 6});
        case 3: return bits({4, 5});
        case 4: return bits({1, 4, 7});
        case 5: return bits({2, 5, 8});
        case 6: return bits({3, 6, 9});
        case 7: return bits({2, 4, 5, 8});
        case 8: return bits({2, 4, 5, 6, 8});
        case 9: return bits({1, 2, 3, 4, 5, 6, 7, 8, 9});
        case 10: return bits({1, 3, 5, 7, 9});
        case 11: return bits({2, 4, 6, 8});
        case 12: return bits({1, 4, 5, 7});
        default: return -1;
    }
}

// Child 0 is not a cell and keeps its colour. With scope 3 the mask is 48: cell 5 gives (48 >> 5)
// & 1 = 1 and is lit, while cell 6 gives 0 and is unlit. Unlit cells are coloured too, which
// clears the pattern of the skill shown before.
void InfoTips::colourScope(engine::Node* diagram, int scope) {
    const int lit = scopeCells(scope);
    if (!diagram || lit < 0) return;
    for (size_t cell = 1; cell <= 9; ++cell) {
        if (engine::Node* n = childAt(diagram, cell)) n->setColor((lit >> cell) & 1 ? kCellLit : kCellUnlit);
    }
}

// Unlike the overload below, this one does not make the node visible. displayWarriorInfo passes
// its own card here, where tags 14 to 20 follow the hero's tags 0 to 13, and shows the card
// itself. Without a row the skill part keeps its earlier contents.
void InfoTips::showSkillInfo(engine::Node* node, int32_t skillId, int32_t level, bool fitIcon) {
    const SkillsItem* row = skillRow(skillId, level);
    if (!node || !row) return;
    setPicture(node->getChildByTag(14), row->icon, row->plist, fitIcon);
    setText(node->getChildByTag(15), row->name);
    setNumber(node->getChildByTag(16), row->level);
    setText(node->getChildByTag(17), row->des);
    writeDamageKind(node->getChildByTag(18), row->career);
    setNumber(node->getChildByTag(19), row->anger);
    colourScope(node->getChildByTag(20), row->scope);
}

// Elements are addressed by their order among the children, so inserting a child into this layout
// shifts every position after it.
void InfoTips::showSkillInfo(engine::Node* skillNode, const SkillsItem* row) {
    if (!skillNode || !row) return;
    setText(childAt(skillNode, 13), row->name);
    setPicture(childAt(skillNode, 18), row->icon, row->plist, false);
    writeDamageKind(childAt(skillNode, 19), row->career);
    setNumber(childAt(skillNode, 20), row->level);
    setText(childAt(skillNode, 21), row->des);
    setNumber(childAt(skillNode, 23), row->anger);
    colourScope(childAt(skillNode, 25), row->scope);
    skillNode->setVisible(true);
}

// Without a record the card shows the hero's table values at level 1 with the skill at level 1;
// with one it shows the record's own name, level, figures and skill. Portrait, quality and name
// colour come from the tables in both cases.
void InfoTips::displayWarriorInfo(engine::Node* node, int32_t heroId, const S_WarriorData* record) {
    const HerosItem* h = heroRow(heroId);
    if (!node || !h) return;
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    if (const BooksItem* book = books ? books->getItem(h->career) : nullptr)
        setPicture(node->getChildByTag(0), book->pro, book->plistPro, true);
    engine::Node* name = node->getChildByTag(1);
    setText(node->getChildByTag(5), oneDecimal(h->heroQuality));
    if (!record) {
        setText(name, h->name);
        setText(node->getChildByTag(2), "1");
        setWhole(node->getChildByTag(3), h->health);
        setNumber(node->getChildByTag(4), h->power);
        // The array order is the tag order: attack goes to tag 6 and speed to tag 13. The record's
        // array below must keep the same order, with spell in the place of magic and resistance in
        // that of ductility. Table floats lose their fraction, so 12.9 is shown as 12.
        const float figures[8] = {h->attack, h->defense, h->magic, h->ductility, h->crit, h->hit, h->dodge, h->speed};
        for (int i = 0; i < 8; ++i) setWhole(node->getChildByTag(6 + i), figures[i]);
        showSkillInfo(node, h->skill, 1);
    } else {
        setText(name, record->name);
        setNumber(node->getChildByTag(2), record->level);
        setNumber(node->getChildByTag(3), record->health);
        setWhole(node->getChildByTag(4), record->power);
        const int32_t figures[8] = {record->attack, record->defense, record->spell, record->resistance,
                                    record->crit,   record->hit,     record->dodge, record->speed};
        for (int i = 0; i < 8; ++i) setNumber(node->getChildByTag(6 + i), figures[i]);
        showSkillInfo(node, record->skillId, record->skillLevel);
    }
    setColour(name, h->color);
    node->setVisible(true);
}

void InfoTips::showItemInfo(engine::Node* node, int32_t itemId) {
    const CItem* row = itemRow(itemId);
    if (!node || !row) return;
    engine::Node* name = node->getChildByTag(0);
    setText(name, row->name);
    setColour(name, row->color);
    setPicture(node->getChildByTag(1), row->icon, row->plist, false);
    setNumber(node->getChildByTag(2), row->level);
    setNumber(node->getChildByTag(3), row->price);
    setText(node->getChildByTag(4), row->des);
    node->setVisible(true);
}

// The hero table is asked first, so an id present in both tables opens the hero card. That card is
// not moved; only the item tooltip is placed, and without an anchor or a panel it is shown where
// it already stands.
void InfoTips::showThingsInfo(engine::Node* panel, engine::Node* heroCard, engine::Node* itemTip,
                              engine::Node* anchor, int32_t id) {
    if (heroRow(id)) {
        displayWarriorInfo(heroCard, id);
        return;
    }
    if (!itemTip || !itemRow(id)) return;
    showItemInfo(itemTip, id);
    if (!anchor || !panel) return;
    const float gap = configrules::resourceRetina() ? kTooltipGap / 2 : kTooltipGap;
    // The anchor's position is read as a point in the panel's space, which holds when the anchor
    // is a direct child of the panel.
    const engine::Point at = panel->convertToWorldSpace(anchor->getPosition());
    engine::Node* backdrop = childAt(itemTip, 0);
    const float width = backdrop ? backdrop->getContentSize().width : 0.f;
    float x = at.x + gap;
    // A tip that would cross the right screen edge moves to the left of the anchor. With a gap of
    // 76, a width of 300 and a screen 960 wide, an anchor at 700 gives 776, and 776 + 300 is over
    // 960, so x becomes 776 - 76 - 300 = 400.
    if (x + width > engine::Director::getInstance()->getWinSize().width) x = x - gap - width;
    itemTip->setPosition(x, at.y);
}

void InfoTips::showEquipmentInfo(engine::Node* node, int32_t itemId) {
    const CItem* row = itemRow(itemId);
    if (!node || !row) return;
    engine::Node* name = node->getChildByTag(0);
    setText(name, row->name);
    setColour(name, row->color);
    setText(node->getChildByTag(1), "0");
    setText(node->getChildByTag(2), attributeName(row->strengAttr));
    setText(node->getChildByTag(6), attributeName(row->auxiliaryAttr));
    setNumber(node->getChildByTag(4), row->level);
    showPair(node->getChildByTag(2), node->getChildByTag(3), attributeName(row->strengAttr), row->getAttribute(true), true);
    // An auxiliary kind below 1 means there is no second attribute, so the pair is hidden whatever
    // its amount.
    showPair(node->getChildByTag(6), node->getChildByTag(7), attributeName(row->auxiliaryAttr), row->getAttribute(false),
             row->auxiliaryAttr >= 1);
    setNumber(node->getChildByTag(5), row->price);
    setPicture(node->getChildByTag(8), row->icon, row->plist, true);
    for (int tag = kFirstSocketRow; tag <= kLastSocketRow; ++tag) {
        engine::Node* socket = node->getChildByTag(tag);
        // With a hole count of 2, tags 10 and 11 are written as open and 12 to 15 as unused.
        if (tag - kFirstSocketRow < row->holeCount) openSocketRow(socket);
        else unusedSocketRow(socket);
    }
    node->setVisible(true);
}

void InfoTips::showEquiInfo(engine::Node* node, const Equipment* piece, engine::Node* iconSprite,
                            engine::Node* holeLabel) {
    if (!node || !piece) return;
    // All eight elements are fetched before the first write, so a missing one leaves the tooltip
    // wholly untouched instead of half filled.
    engine::Node* e[8];
    for (int tag = 0; tag < 8; ++tag) {
        e[tag] = node->getChildByTag(tag);
        if (!e[tag]) return;
    }
    setText(e[0], piece->name);
    setColour(e[0], piece->color);
    setNumber(e[1], piece->strengthenLevel);
    setNumber(e[4], piece->level);
    showPair(e[2], e[3], attributeName(piece->mainKind), piece->getAttribute(piece->mainKind, true, true), true);
    showPair(e[6], e[7], attributeName(piece->auxiliaryKind), piece->getAttribute(piece->auxiliaryKind, false, true),
             piece->auxiliaryKind >= 1);
    // The cast widens the price before the addition, so the sum is not limited to the range of an
    // int.
    setNumber(e[5], static_cast<long long>(piece->price) + piece->getPrice());
    setPicture(iconSprite, piece->icon, piece->plist, true);
    setNumber(holeLabel, piece->holeCount);
    // The three loops share this counter, and each goes on where the last stopped, so every socket
    // row is visited once. Two gems in four holes give gems at tags 10 and 11, open rows at 12 and
    // 13, and unused rows at 14 and 15. When the gems already match the holes, the middle loop
    // does nothing.
    int row = 0;
    ConfigGem* gems = ConfigGem::getInstance();
    // The count is limited to 0 .. kMaxGems because it bounds the index into gemIds.
    const int held = piece->gemCount < 0 ? 0 : (piece->gemCount > Equipment::kMaxGems ? Equipment::kMaxGems : piece->gemCount);
    for (; row < held && kFirstSocketRow + row <= kLastSocketRow; ++row) {
        engine::Node* socket = node->getChildByTag(kFirstSocketRow + row);
        GemItem* gem = gems ? gems->getGemItem(piece->gemIds[static_cast<size_t>(row)]) : nullptr;
        if (socket && gem) writeSocketRow(socket, gem->name.c_str(), gem->lv.c_str(), gem->des.c_str());
    }
    for (; row < piece->holeCount && kFirstSocketRow + row <= kLastSocketRow; ++row)
        openSocketRow(node->getChildByTag(kFirstSocketRow + row));
    for (; kFirstSocketRow + row <= kLastSocketRow; ++row) unusedSocketRow(node->getChildByTag(kFirstSocketRow + row));
    node->setVisible(true);
}
