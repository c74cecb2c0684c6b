/*
 * Turns gift table entries into filled reward cells. A caller gets a step's list from `rewardsOf`
 * and passes it to `fillRow`, which runs `fill` on one cell after another and then has `centre`
 * place the filled ones and hide the rest. The `S_CellLook` passed in decides how heroes, counts,
 * frames and tags are treated; the functions keep no state of their own.
 */
#include "System/Reward/GiftCells.h"

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/LabelEffects.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace giftcells {

namespace {

// A sprite that can't fit a picture falls through to the plain way, which keeps the old picture
// when the frame is not found.
void setPicture(engine::Node* sprite, const std::string& frame, const std::string& sheet, bool fit) {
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

}  // namespace

const GiftStateItem* stepOf(int32_t kind, int32_t order) {
    ConfigGiftState* t = ConfigGiftState::getInstance();
    return t ? t->getItem(kind, order) : nullptr;
}

int stepCount(int32_t kind) {
    ConfigGiftState* t = ConfigGiftState::getInstance();
    return t ? t->getItemCount(kind) : 0;
}

// Two lookups: kind and order give the step, and the step's id is the key of its reward list.
const rewardGroup* rewardsOf(int32_t kind, int32_t order) {
    const GiftStateItem* step = stepOf(kind, order);
    ConfigGiftType* t = ConfigGiftType::getInstance();
    return step && t ? t->getItem(step->id) : nullptr;
}

bool isHero(int32_t id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t && t->getItem(id) != nullptr;
}

// Every refusal comes before the first change to the cell, so `fillRow` can offer the same cell to
// the next entry.
bool fill(engine::Node* cell, const GiftTypeItem& entry, const S_CellLook& look) {
    engine::Node* icon = cell ? cell->childAt(kCellIcon) : nullptr;
    if (!icon) return false;
    const bool hero = entry.type == kHeroRewardType;
    int colour = 0;
    int itemType = 0;
    if (hero) {
        if (!look.heroes) return false;
        const HerosItem* row = ConfigHeros::getInstance() ? ConfigHeros::getInstance()->getItem(entry.gainThing) : nullptr;
        if (!row) return false;
        setPicture(icon, row->head_small, row->plist, look.fitHero);
        colour = row->color;
    } else {
        const S_ItemInfo info = ConfigAll::getItemInfo(entry.gainThing);
        if (!info.valid) return false;
        // A valid item without an icon name still fills the cell, which keeps its earlier picture.
        if (!info.icon.empty()) setPicture(icon, info.icon, info.plist, false);
        colour = info.color;
        itemType = info.type;
    }
    if (look.tagCell) cell->setTag(entry.gainThing);
    if (look.tagIcon) icon->setTag(entry.gainThing);
    // The 1.0 is set explicitly so that a reused cell doesn't stay at 0.6.
    if (look.scaleSmall) icon->setScale(itemType == kSmallIconType || hero ? kSmallIconScale : 1.f);
    if (auto* count = dynamic_cast<engine::TextLabel*>(cell->childAt(kCellCount))) {
        // For a count of 1 the label is left as it was unless the look hides it.
        if (entry.num > 1) {
            count->setString(std::to_string(entry.num));
            if (auto* outlined = dynamic_cast<LabelEffects*>(count)) outlined->setBorder(true);
            count->setVisible(true);
        } else if (look.hideSingleCount) {
            count->setVisible(false);
        }
    }
    if (engine::Node* frame = cell->childAt(kCellFrame)) {
        // A hero of colour 3 gets no frame under `frameEquipOnly`, but does without it. A colour
        // past the frame table shows the frame with the picture it already had.
        const bool shown = look.frameEquipOnly ? (!hero && itemType == kEquipmentType && colour > 1) : colour >= 2;
        if (shown && colour < kQualityCount) setPicture(frame, kQualityFrames[colour], kFrameSheet, false);
        frame->setVisible(shown);
    }
    return true;
}

// The limit counts entries, not cells: with a limit of 4 and the second entry refused, four
// entries are used and cells 0 to 2 are filled.
int fillRow(engine::Node* row, const rewardGroup& rewards, const S_CellLook& look, int maxEntries,
            const std::function<void(const GiftTypeItem&)>& taken) {
    if (!row) return 0;
    int filled = 0;
    int used = 0;
    for (const GiftTypeItem& entry : rewards) {
        if (used >= maxEntries) break;
        ++used;
        engine::Node* cell = row->childAt(static_cast<size_t>(filled));
        if (!cell || !fill(cell, entry, look)) continue;
        if (taken) taken(entry);
        cell->setVisible(true);
        ++filled;
    }
    centre(row, filled);
    return filled;
}

void centre(engine::Node* row, int n) {
    if (!row) return;
    const int step = PlatformServices::resourceRetina() ? 63 : 101;
    const int width = static_cast<int>(row->getContentSize().width);
    // For a width of 500, three cells and a step of 101, x0 is (525 - 303) / 2 = 111, giving cells
    // at 111, 212 and 313. With n = 0 nothing is placed and children 0 to 4 are hidden.
    const int x0 = (width + 25 - step * n) / 2;
    engine::Node* first = row->childAt(0);
    const float y = first ? first->getPositionY() : 0.f;
    for (int j = 0; j < n; ++j)
        if (engine::Node* cell = row->childAt(static_cast<size_t>(j))) cell->setPosition(static_cast<float>(x0 + step * j), y);
    for (int j = n; j <= 4; ++j)
        if (engine::Node* cell = row->childAt(static_cast<size_t>(j))) cell->setVisible(false);
}

}  // namespace giftcells
