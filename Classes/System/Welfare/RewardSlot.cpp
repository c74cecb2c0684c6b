/*
 * Fills one reward slot, trying the id as a hero first and as an item second. A missing count
 * label is passed over, while a missing picture ends the work.
 */
#include "System/Welfare/RewardSlot.h"

#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/TextLabel.h"

namespace reward_slot {

void fill(engine::Node* slot, int32_t itemId, int32_t count) {
    if (!slot) return;
    if (auto* label = dynamic_cast<engine::TextLabel*>(slot->childAt(3))) {
        label->setString(std::to_string(count));
        label->setVisible(true);
    }
    engine::Node* picture = slot->childAt(1);
    if (!picture) return;
    // WelfarePage::onTouchEnded reads this tag back as the id for the item pop-up.
    picture->setTag(itemId);
    picture->setVisible(true);
    auto* sprite = dynamic_cast<SpriteFrameHelpers*>(picture);
    if (!sprite) return;
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (const HerosItem* hero = heroes ? heroes->getItem(itemId) : nullptr) {
        if (!hero->head_small.empty()) sprite->setDisplayFrame(hero->head_small.c_str(), hero->plist.c_str(), false);
        // A hero without a small head also ends here, so its id is not looked up among the items.
        return;
    }
    ConfigItem* items = ConfigItem::getInstance();
    if (const CItem* item = items ? items->getItem(itemId) : nullptr)
        sprite->setDisplayFrame(item->icon.c_str(), item->plist.c_str(), false);
}

}  // namespace reward_slot
