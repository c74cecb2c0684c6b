/*
 * Fills a tooltip's child nodes from one item table row, finding the top-level children by tag and
 * the labels inside the two boxes by index. The lookup comes before the first write, so a failed
 * call leaves the tooltip as it was. A child that is missing or of another type is skipped.
 * Showing or hiding the tooltip node itself is left to the caller.
 */
#include "System/Campaign/ItemTooltip.h"

#include <string>

#include "Common/CommonDefine.h"
#include "Config/ItemTables.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/TextLabel.h"

namespace item_tooltip {
namespace {

constexpr int kEquipmentType = 88;

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// Null for a null node or an index past the end, which setText then ignores.
engine::Node* childAt(engine::Node* node, size_t index) {
    return node && index < node->childrenCount() ? node->childAt(index) : nullptr;
}

}  // namespace

bool fill(engine::Node* tooltip, int itemId) {
    ConfigItem* items = ConfigItem::getInstance();
    const CItem* row = items ? items->getItem(itemId) : nullptr;
    if (!tooltip || !row) return false;
    if (engine::Node* name = tooltip->getChildByTag(0)) {
        setText(name, row->name);
        name->setColor(qualityColor(row->color));
    }
    if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(tooltip->getChildByTag(1)))
        icon->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), true);
    setText(tooltip->getChildByTag(2), std::to_string(row->price));
    const bool equipment = row->type == kEquipmentType;
    if (engine::Node* box = tooltip->getChildByTag(3)) {
        box->setVisible(equipment);
        if (equipment) {
            // A value outside 0 to 10 falls back to 0, so the name lookup stays within those
            // indexes: 7 stays 7, while 12 and -1 become 0.
            const int kind = row->strengAttr >= 0 && row->strengAttr <= 10 ? row->strengAttr : 0;
            setText(childAt(box, 0), kAttributeNames[kind]);
            setText(childAt(box, 1), std::to_string(row->getAttribute(true)));
            setText(childAt(box, 3), std::to_string(row->level));
        }
    }
    if (engine::Node* box = tooltip->getChildByTag(4)) {
        box->setVisible(!equipment);
        if (!equipment) setText(childAt(box, 1), std::to_string(row->level));
    }
    setText(tooltip->getChildByTag(5), row->des);
    return true;
}

}  // namespace item_tooltip
