#include "System/Battle/JActor.h"

#include "Config/HeroTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/Action.h"

#include <cmath>
#include <cstdlib>

JActor* JActor::create(JCombat* combat, const std::string& name, bool shadow, bool ui, bool preloadEffects,
                       std::set<std::string>* loaded) {
    auto* actor = new JActor();
    if (actor->init(combat, name, false, shadow, ui, preloadEffects, loaded)) {
        actor->autorelease();
        return actor;
    }
    delete actor;
    return nullptr;
}

JActor* JActor::create(JCombat* combat, const std::string& name) {
    return create(combat, name, false, false, false, nullptr);
}

bool JActor::init(JCombat*, const std::string& name, bool flip, bool, bool, bool preloadEffects,
                  std::set<std::string>* loaded) {
    ConfigHeros* heroes = ConfigHeros::getInstance();
    char* end = nullptr;
    const long heroId = std::strtol(name.c_str(), &end, 10);
    if (name.empty() || *end != '\0') return false;
    if (!heroes || heroes->getHeroName(static_cast<int32_t>(heroId)).empty()) return false;
    m_resource = name;
    m_flip = flip;
    const std::string file = name + ".xml";
    if (!loaded || !loaded->count(file)) {
        AnimatePacker::getInstance()->loadAnimations(file.c_str(), PlatformServices::memoryLevel() > 1);
        if (loaded) loaded->insert(file);
    }
    initWithFile("nil.png");
    if (preloadEffects) loadEffectFile(name, nullptr);
    return true;
}

void JActor::runAnimation(const std::string& name) {
    m_animation = name;
    stopAllActions();
    setScaleX((m_flip == m_moveBack ? 1.f : -1.f) * std::abs(getScaleX()));
    if (name == "move") {
        const engine::Point target = m_moveBack ? m_start : m_stop;
        runAction(engine::Sequence::create({engine::MoveTo::create(walkDuration, target),
                                            engine::CallFunc::create([this](engine::Node*) {
                                                m_stop = engine::Point();
                                                runAnimation("stand");
                                            })}));
    }
}

void JActor::loadEffectFile(const std::string&, std::set<std::string>*) {}

engine::Sprite* JActor::addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag) {
    std::string picture;
    std::string sheet;
    if (ConfigHeros* heroes = ConfigHeros::getInstance()) {
        if (const HerosItem* row = heroes->getItem(heroId)) {
            picture = row->preview;
            sheet = row->previewPlist;
        }
    }
    if (picture.empty()) {
        picture = "pre_10002.png";
        sheet = "pre_10002.plist";
    }
    if (!sprite) {
        sprite = SpriteFrameHelpers::createWithSpriteFrameName(picture.c_str(), sheet.c_str());
        if (!sprite) sprite = engine::Sprite::create();
        if (parent) parent->addChild(sprite, zOrder, tag);
    } else if (auto* helper = dynamic_cast<SpriteFrameHelpers*>(sprite)) {
        helper->setDisplayFrame(picture.c_str(), sheet.c_str(), true);
    }
    return sprite;
}

void JActor::flyUIAnimation(engine::Node* parent, const std::string& name, const engine::Point& from,
                            const engine::Point& to, float duration, float delay, std::function<void()> callback) {
    if (!parent) {
        if (callback) callback();
        return;
    }
    engine::Node* fly = engine::Node::create();
    fly->setLayoutName("fly:" + name);
    fly->setPosition(from);
    parent->addChild(fly, 100);
    fly->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::MoveTo::create(duration, to),
         engine::CallFunc::create([callback](engine::Node*) {
             if (callback) callback();
         }),
         engine::RemoveSelf::create(true)}));
}
