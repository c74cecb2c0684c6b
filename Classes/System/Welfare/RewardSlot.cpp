#include "System/Welfare/RewardSlot.h"

#include <string>

#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/TextLabel.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace reward_slot {

namespace {

void showFrame(engine::Node* picture, const std::string& frame, const std::string& sheet) {
    auto* sprite = dynamic_cast<engine::Sprite*>(picture);
    if (!sprite || frame.empty()) return;
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, sheet)) sprite->setDisplayFrame(f);
}

}  // namespace

bool fill(engine::Node* slot, int32_t itemId, int32_t count) {
    engine::Node* picture = slot ? slot->childAt(kSlotPicture) : nullptr;
    if (!picture) return false;
    if (auto* label = dynamic_cast<engine::TextLabel*>(slot->childAt(kSlotCount))) {
        label->setString(std::to_string(count));
        label->setVisible(true);
    }
    picture->setTag(itemId);
    picture->setVisible(true);
    const HerosItem* hero = ConfigHeros::getInstance() ? ConfigHeros::getInstance()->getItem(itemId) : nullptr;
    if (hero && !hero->head_small.empty()) {
        showFrame(picture, hero->head_small, hero->plist);
    } else if (const CItem* item = ConfigItem::getInstance() ? ConfigItem::getInstance()->getItem(itemId) : nullptr) {
        showFrame(picture, item->icon, item->plist);
    }
    return true;
}

}  // namespace reward_slot
