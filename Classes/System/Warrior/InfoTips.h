#pragma once
// The pop-ups every panel shows when an icon is tapped: the skill pop-up, the hero card, the item
// tooltip and the two equipment tooltips. The nodes belong to each panel's layout and start hidden;
// these operations fill them from the game tables and show them. Hiding is the panel's business.
#include <cstdint>

#include "engine/Geometry.h"

namespace engine {
class Node;
}
struct S_WarriorData;
struct SkillsItem;
class Equipment;

class InfoTips {
public:
    virtual ~InfoTips() = default;

    // Lit and unlit cells of a skill's range diagram.
    static constexpr engine::Color3B kCellLit{255, 255, 255};
    static constexpr engine::Color3B kCellUnlit{67, 24, 13};
    // Gap between the tapped icon and the item tooltip (half with retina resources).
    static constexpr float kTooltipGap = 76.f;

    // The cells 1 to 9 a skill scope lights, one bit per cell; -1 for a value outside 1 .. 12.
    static int scopeCells(int scope);
    // Colours the cells at child positions 1 to 9 of a range diagram; another scope leaves them.
    static void colourScope(engine::Node* diagram, int scope);

    // The skill pop-up by tags 14 .. 20 from the (skill id, level) row; nothing without a row. The
    // icon takes the picture's own size unless fitIcon asks for the sprite's box.
    static void showSkillInfo(engine::Node* node, int32_t skillId, int32_t level, bool fitIcon = false);
    // The hero screens' skill panel, by child positions, from a row already chosen; shown. Nothing
    // without a row.
    static void showSkillInfo(engine::Node* skillNode, const SkillsItem* row);
    // The hero card (tags 0 .. 13) and its skill part; shown. Without a table row nothing changes.
    static void displayWarriorInfo(engine::Node* node, int32_t heroId, const S_WarriorData* record = nullptr);
    // Any reward id: a hero opens the hero card, anything else the item tooltip placed beside the
    // anchor (the tapped icon's parent) when one is given.
    static void showThingsInfo(engine::Node* panel, engine::Node* heroCard, engine::Node* itemTip,
                               engine::Node* anchor, int32_t id);
    // The item tooltip without placement; nothing for an id without a row.
    static void showItemInfo(engine::Node* node, int32_t itemId);
    // The equipment tooltip of a piece known only by its table row: strengthen level 0.
    static void showEquipmentInfo(engine::Node* node, int32_t itemId);
    // The equipment tooltip of an owned piece, its icon into the panel's sprite and its hole count
    // into the panel's label. Nothing when a main element (tags 0 .. 7) is missing.
    static void showEquiInfo(engine::Node* node, const Equipment* piece, engine::Node* iconSprite,
                             engine::Node* holeLabel);
};
