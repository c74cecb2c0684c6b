#pragma once
// First form of the battle actor: what the loading, story and result screens call. Creation from
// the hero's description file, the animation name it last ran, facing and a walk, the standing
// picture and the flying icon.
#include <functional>
#include <set>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class JCombat;

class JActor : public engine::Sprite {
public:
    // Null when the hero table does not name the hero (the resource read as a number).
    static JActor* create(JCombat* combat, const std::string& name, bool shadow, bool ui, bool preloadEffects,
                          std::set<std::string>* loaded);
    static JActor* create(JCombat* combat, const std::string& name);
    virtual bool init(JCombat* combat, const std::string& name, bool flip, bool shadow, bool ui, bool preloadEffects,
                      std::set<std::string>* loaded);

    // "move" walks from the current position to the stop position (or the start position when
    // walking back) in the walk duration, then stands.
    virtual void runAnimation(const std::string& name);
    const std::string& currentAnimation() const { return m_animation; }

    virtual bool getNeedFlipX() const { return m_flip; }
    virtual void setNeedFlipX(bool flip) { m_flip = flip; }
    virtual bool getMoveBack() const { return m_moveBack; }
    virtual void setMoveBack(bool back) { m_moveBack = back; }
    virtual engine::Point getStartPos() const { return m_start; }
    virtual void setStartPos(const engine::Point& p) { m_start = p; }
    virtual engine::Point getStopPos() const { return m_stop; }
    virtual void setStopPos(const engine::Point& p) { m_stop = p; }
    float walkDuration = 0.2f;

    // The effect descriptions of a hero; nothing in this form.
    static void loadEffectFile(const std::string& resource, std::set<std::string>* loaded);
    // The hero's standing picture ("pre_10002.png" when the hero has none) in `sprite` or a new
    // sprite added to the parent.
    static engine::Sprite* addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag);
    // A flying effect; this form runs the callback after delay + duration.
    static void flyUIAnimation(engine::Node* parent, const std::string& name, const engine::Point& from,
                               const engine::Point& to, float duration, float delay, std::function<void()> callback);

private:
    std::string m_resource;
    std::string m_animation;
    bool m_flip = false;
    bool m_moveBack = false;
    engine::Point m_start, m_stop;
};
