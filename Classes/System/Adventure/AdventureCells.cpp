/*
 * Turns a prize id into the pictures, colours and tags of a cell, for the ring as well as for the
 * bag. fillPrize asks the item table first and the hero table only when that finds nothing, and
 * hands back the kind and tooltip id that the callers store in tags. showCount is called
 * separately because the count belongs to the entry and not to the prize.
 */
#include "System/Adventure/AdventureCells.h"

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Platform/LabelEffects.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

namespace adventure_cell {

namespace {

constexpr int kMarkedKindA = 7, kMarkedKindB = 8;

void setPicture(engine::Node* node, const std::string& frame, const std::string& sheet) {
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node)) sprite->setDisplayFrame(frame.c_str(), sheet.c_str(), false);
}

// A grade outside the table falls back to entry 0, so bad table data cannot index past the end.
const char* qualityFrame(int grade) { return kQualityFrames[grade >= 0 && grade < kQualityCount ? grade : 0]; }

}  // namespace

// Gives null for a null cell or a missing position, which lets callers chain lookups without
// checks of their own.
engine::Node* child(engine::Node* cell, size_t position) {
    return cell && position < cell->childrenCount() ? cell->childAt(position) : nullptr;
}

Prize fillPrize(engine::Node* cell, int32_t prizeId) {
    Prize prize;
    engine::Node* icon = child(cell, kIcon);
    engine::Node* frame = child(cell, kFrame);
    engine::Node* mark = child(cell, kMark);
    const S_ItemInfo item = ConfigAll::getItemInfo(prizeId);
    if (item.valid) {
        prize.found = true;
        prize.kind = item.type;
        prize.frame = item.icon;
        prize.sheet = item.plist;
        const bool marked = item.type == kMarkedKindA || item.type == kMarkedKindB;
        // Items of kind 7 and 8 stand for another object: the tooltip is opened with their attr
        // and not with the prize id.
        prize.iconTag = marked ? item.attr : prizeId;
        if (frame) {
            if (item.type != 0) setPicture(frame, qualityFrame(item.color), "current02.plist");
            frame->setVisible(item.type != 0);
        }
        if (mark) {
            if (marked) mark->setColor(kQualityColors[item.quality >= 0 && item.quality < kQualityCount ? item.quality : 0]);
            mark->setVisible(marked);
        }
    } else {
        ConfigHeros* heroes = ConfigHeros::getInstance();
        const HerosItem* hero = heroes ? heroes->getItem(prizeId) : nullptr;
        // Returns before a node is touched, so the cell keeps whatever it showed before.
        if (!hero) return prize;
        prize.found = true;
        prize.hero = true;
        prize.kind = kHeroKind;
        prize.iconTag = prizeId;
        prize.frame = hero->head_small;
        prize.sheet = hero->plist;
        if (frame) {
            if (hero->color > 0) setPicture(frame, qualityFrame(hero->color), "current02.plist");
            frame->setVisible(hero->color > 0);
        }
        if (mark) mark->setVisible(false);
    }
    if (icon) {
        setPicture(icon, prize.frame, prize.sheet);
        icon->setVisible(true);
        icon->setTag(prize.iconTag);
        // endRun in the exploration screen splits this text at the bar to build the flying
        // picture.
        icon->setUserObject(engine::String::create(prize.frame + "|" + prize.sheet));
    }
    return prize;
}

void showCount(engine::Node* cell, int32_t count) {
    engine::Node* node = child(cell, kCount);
    if (!node) return;
    // A reused cell may still show an old number, so the label is hidden for counts of 1 and
    // below.
    node->setVisible(count > 1);
    if (count <= 1) return;
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(std::to_string(count));
    if (auto* effects = dynamic_cast<LabelEffects*>(node)) effects->setBorder(true);
}

}  // namespace adventure_cell
