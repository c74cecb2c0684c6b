/*
 * Provides the pieces dungeon panels share: reward slots, an item tip, grid positions, a notice in
 * place of a list and a short time text. The helpers find the parts of a layout by child index or
 * tag and skip those that are absent. A filled reward slot carries its item id as its tag, so the
 * slot found under a touch yields the id the tip needs. Nothing is remembered here; which tip is
 * open is held by the caller.
 */
#include "System/Campaign/DungeonPanels.h"

#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/ItemTables.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/Action.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace dungeon_panels {

namespace {
constexpr int kEquipmentType = 88;
constexpr float kNoticeSize = 28.f;
}  // namespace

// The cast turns a null node or one that is no label into a no-op, so results of childOf can be
// passed in untested.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

engine::Node* childOf(engine::Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }

// Devices outside both ranges keep GridShape's own columns and margin. Without retina resources
// device 12 gets cells of 145, 7 columns and margin 10, and device 16 gets cells of 138 and margin
// 3.
GridShape gridShape() {
    GridShape shape;
    const float base = PlatformServices::resourceRetina() ? 70.f : 140.f;
    const int device = PlatformServices::deviceType();
    shape.cell = base;
    if (device >= 11 && device <= 14) {
        shape.cell = base + 5;
        shape.columns = 7;
        shape.margin = 10;
    } else if (device >= 15 && device <= 17) {
        shape.cell = base - 2;
        shape.columns = 7;
        shape.margin = 3;
    }
    return shape;
}

// Index 0 lies in the top row and y falls towards 0 in the last one. With 7 columns, cell 145,
// margin 10 and 10 items, top is (9 / 7) * 145 = 145, so index 8 is row 1, column 1 and lands at
// (155, 0).
engine::Point cellPosition(const GridShape& shape, int index, int count) {
    const float top = count > 0 ? static_cast<float>((count - 1) / shape.columns) * shape.cell : 0;
    const int row = index / shape.columns;
    const int column = index % shape.columns;
    return engine::Point(shape.margin + static_cast<float>(column) * shape.cell, top - static_cast<float>(row) * shape.cell);
}

void fillRewardSlots(engine::Node* nodeReward, int count, const std::array<int32_t, 2>* pairs) {
    if (!nodeReward) return;
    // Slots are reused between rewards, so all are hidden first; a shorter list, or null pairs,
    // then leaves no old item showing.
    for (engine::Node* slot : nodeReward->getChildren()) slot->setVisible(false);
    for (int i = 0; i < count && pairs; ++i) {
        if (i >= static_cast<int>(nodeReward->childrenCount())) break;
        const int32_t id = pairs[i][0];
        const int32_t amount = pairs[i][1];
        const S_ItemInfo info = ConfigAll::getItemInfo(id);
        engine::Node* slot = nodeReward->childAt(static_cast<size_t>(i));
        // Slot i always belongs to pair i: an unknown item leaves its slot hidden as a gap and the
        // later ones don't move up.
        if (!info.valid) continue;
        auto nth = [slot](size_t k) { return slot->childrenCount() > k ? slot->childAt(k) : nullptr; };
        if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(nth(1)))
            icon->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), false);
        if (engine::Node* frame = nth(4)) {
            // The color bounds also keep the index into kQualityFrames in range. Visibility is set
            // either way because the slot may have shown a framed item before.
            const bool framed = info.type == kEquipmentType && info.color > 1 && info.color < kQualityCount;
            if (framed)
                if (auto* f = dynamic_cast<SpriteFrameHelpers*>(frame))
                    f->setDisplayFrame(kQualityFrames[info.color], "current02.plist", false);
            frame->setVisible(framed);
        }
        if (engine::Node* label = nth(3)) {
            setText(label, std::to_string(amount));
            // A single item shows no number.
            label->setVisible(amount > 1);
        }
        if (engine::Node* grade = nth(5)) {
            const bool tinted = info.type == 7 || info.type == 8;
            if (tinted) grade->setColor(qualityColor(info.quality));
            grade->setVisible(tinted);
        }
        slot->setTag(id);
        slot->setVisible(true);
    }
}

// Works as a toggle: with 305 on show, another call for 305 hides the tip and sets shownId to -1,
// so a third shows it again. Ids below 100 just hide it.
void showItemTip(engine::Node* nodeItem, int itemId, int& shownId) {
    if (itemId < 100 || itemId == shownId) {
        if (nodeItem) nodeItem->setVisible(false);
        shownId = -1;
        return;
    }
    ConfigItem* table = ConfigItem::getInstance();
    const CItem* row = table ? table->getItem(itemId) : nullptr;
    // An id without a table row leaves the current tip and shownId as they were.
    if (!row || !nodeItem) return;
    if (engine::Node* name = childOf(nodeItem, 0)) {
        setText(name, row->name);
        name->setColor(qualityColor(row->color));
    }
    if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(childOf(nodeItem, 1)))
        icon->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), true);
    setText(childOf(nodeItem, 2), std::to_string(row->price));
    engine::Node* equipment = childOf(nodeItem, 3);
    engine::Node* other = childOf(nodeItem, 4);
    const bool isEquipment = row->type == kEquipmentType;
    if (equipment) {
        equipment->setVisible(isEquipment);
        if (isEquipment) {
            const int kind = row->attr;
            // Only 0 to 10 index the name table; another kind gets an empty text.
            setText(childOf(equipment, 0), kind >= 0 && kind < 11 ? kAttributeNames[kind] : "");
            setText(childOf(equipment, 1), std::to_string(row->getAttribute(true)));
            setText(childOf(equipment, 3), std::to_string(row->level));
        }
    }
    if (other) {
        other->setVisible(!isEquipment);
        if (!isEquipment) setText(childOf(other, 1), std::to_string(row->level));
    }
    setText(childOf(nodeItem, 5), row->des);
    shownId = itemId;
    nodeItem->setVisible(true);
}

// Searches from the last child back, so where slots overlap the later one wins. Hidden slots,
// those without an item, never match.
engine::Node* rewardSlotAt(engine::Node* nodeReward, const engine::Touch* touch) {
    if (!nodeReward) return nullptr;
    const auto& slots = nodeReward->getChildren();
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
        if ((*it)->isVisible() && NodeHelpers::isTouchInside(*it, touch, false)) return *it;
    return nullptr;
}

void dropIn(engine::Node* node) {
    if (!node) return;
    // Ends a drop still under way, so that two sequences don't both set the position. The moves
    // are absolute: wherever the node starts, it settles at (0, 0) after 0.4 s.
    node->stopAllActions();
    node->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Point(0, -20)),
                                              engine::MoveTo::create(0.1f, engine::Point(0, 10)),
                                              engine::MoveTo::create(0.05f, engine::Point(0, -5)),
                                              engine::MoveTo::create(0.05f, engine::Point(0, 0))}));
}

// Swaps the list's whole container for one exactly as large as the view and turns scrolling off.
// The direction stays that way, so it must be set again before the list is to scroll.
void showListNotice(engine::ScrollView* list, const std::string& text) {
    if (!list) return;
    engine::Node* container = engine::Node::create();
    const engine::Size view = list->getViewSize();
    container->setContentSize(view);
    const float size = PlatformServices::resourceRetina() ? kNoticeSize / 2 : kNoticeSize;
    engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", size);
    label->setPosition(view.width / 2, view.height / 2);
    container->addChild(label);
    list->setContainer(container);
    list->setContentOffset(engine::Point(0, 0));
    list->setDirection(engine::kScrollViewDirectionNone);
}

std::string minutesSeconds(int seconds) {
    // Whole hours are dropped and negative input counts as 0: 3725 leaves 125 and gives "02:05",
    // 3600 gives "00:00". The text is thus at most "59:59" and fits the buffer.
    const int s = seconds < 0 ? 0 : seconds % 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace dungeon_panels
