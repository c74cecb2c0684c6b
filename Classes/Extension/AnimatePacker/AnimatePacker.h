#pragma once
// Reader of the animation descriptions: small XML files naming sprite sheets and frame sequences.
// It loads a file's sheets into the sprite-frame cache, registers one animation per described
// sequence in the animation cache, remembers what each file added so the file can be freed, and
// hands out ready-to-run actions by animation name.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/SaxParser.h"
#include "Common/Singleton.h"

namespace engine {
class SpriteFrame;
}

// One described animation.
struct Animate {
    std::string name;
    float delay = 0;
    bool flipX = false;
    bool flipY = false;
    std::vector<std::string> spriteFrames;
};

// Collects the sheets and animation records of one description file.
class AnimateSaxDelegator : public engine::SaxDelegate {
public:
    enum E_State {
        kStateNone = 0,
        kStatePlist = 1,
        kStateAnimation = 2,
        kStateName = 3,
        kStateDelay = 4,
        kStateFlipX = 5,
        kStateFlipY = 6,
        kStateSpriteFrame = 7,
    };

    void startElement(const std::string& name, const engine::SaxAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void textHandler(const std::string& text) override;

    int state = kStateNone;
    std::vector<std::string> plists;
    std::vector<Animate> animates;
};

class AnimatePacker : public Singleton<AnimatePacker> {
public:
    virtual ~AnimatePacker() = default;
    virtual bool init();

    void loadAnimations(const char* path, bool memoryFilter = false);
    void freeAnimations(const char* path);
    // FlipX(record), FlipY(record), then the animation once; null when the name is unknown.
    engine::FiniteTimeAction* getSequence(const char* animationName);
    // The animation once, without flips; null when the name is unknown.
    engine::FiniteTimeAction* getAnimate(const char* animationName);
    // Chains at least two actions; fewer raise the assertion box.
    engine::FiniteTimeAction* createSequence(const std::vector<engine::FiniteTimeAction*>& actions);
    // Null-terminated argument list.
    engine::FiniteTimeAction* createSequence(engine::FiniteTimeAction* first, ...);

    // What was loaded (tests and tools).
    const Animate* animateByName(const std::string& name) const;
    bool isFileLoaded(const std::string& file) const { return m_fileSheets.count(file) != 0; }
    std::vector<std::string> sheetsOf(const std::string& file) const;
    std::set<std::string> animationsOf(const std::string& file) const;

    // Source of a hero's preview picture and sheet; by default the hero table. Tests replace it.
    // The memory filter asks the platform services for the device's memory level.
    using HeroPreviewSource = std::function<bool(int heroId, std::string& picture, std::string& sheet)>;
    void setHeroPreviewSource(HeroPreviewSource source);
    // Forgets everything it loaded, without touching the engine caches (tests).
    void reset();

protected:
    AnimatePacker() = default;
    friend class Singleton<AnimatePacker>;

private:
    engine::SpriteFrame* frameFor(const std::string& frameName, bool filter, int memoryLevel);
    engine::SpriteFrame* fallbackFrame(const std::string& frameName);

    std::map<std::string, Animate> m_animates;
    std::map<std::string, std::vector<std::string>> m_fileSheets;
    std::map<std::string, std::set<std::string>> m_fileAnimations;
    HeroPreviewSource m_heroPreview;
};
