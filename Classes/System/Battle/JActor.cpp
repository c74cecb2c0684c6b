#include "System/Battle/JActor.h"

#include "Config/HeroTables.h"
#include "Platform/SpriteFrameHelpers.h"

engine::Sprite* JActor::addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag) {
    ConfigHeros* heroes = ConfigHeros::getInstance();
    const HerosItem* row = heroes ? heroes->getItem(heroId) : nullptr;
    engine::SpriteFrame* frame = row ? SpriteFrameHelpers::spriteFrameByName(row->preview, row->previewPlist) : nullptr;
    if (!frame) frame = SpriteFrameHelpers::spriteFrameByName("pre_10002.png", "pre_10002.plist");
    if (!sprite) {
        sprite = engine::Sprite::create();
        if (parent) parent->addChild(sprite, zOrder, tag);
    }
    if (frame) sprite->setDisplayFrame(frame);
    return sprite;
}

void JActor::flyUIAnimation(engine::Node*, const std::string&, const engine::Point&, const engine::Point&, float, float,
                            std::function<void()> callback) {
    if (callback) callback();
}
