/*
 * Turns an XML description into playable animations. AnimateSaxDelegator collects sheet names and
 * animation records while the file is parsed; loadAnimations then puts the sheets into the
 * sprite-frame cache and builds one engine animation per record, in that order, because frames are
 * looked up in the cache by name. A frame that can't be found is replaced through fallbackFrame.
 * What each file added is noted under its name, so that freeAnimations can take it out again, and
 * getSequence and getAnimate wrap a cached animation in new actions.
 */
#include "Extension/AnimatePacker/AnimatePacker.h"

#include <cstdarg>
#include <cstdlib>
#include <fstream>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "Config/ConfigTable.h"
#include "Config/HeroTables.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/PlatformServices.h"

namespace {

const char* const kDefaultDescription = "10002.xml";
const char* const kDefaultStandSheet = "10002_stand.plist";
const char* const kDefaultStandFrame = "10002_stand_0000.png";
const char* const kDefaultPreviewPicture = "pre_10002.png";
const char* const kDefaultPreviewSheet = "pre_10002.plist";
const char* const kEmptyPicture = "nil.png";

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Shared by the sheet filter in loadAnimations and the frame filter in frameFor. The two must
// agree, or frames would be looked up in sheets that were never loaded.
bool keepsOnWeakDevice(const std::string& name) { return contains(name, "_stand") || contains(name, "_attack"); }

// Whether the writable directory holds a readable file of that name.
bool writableFileExists(const std::string& name) {
    // An empty name would make the path the directory itself, which some platforms let a stream
    // open.
    if (name.empty()) return false;
    std::ifstream in(engine::FileUtils::getInstance()->getWritablePath() + name, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

// ---- the element handler

void AnimateSaxDelegator::startElement(const std::string& name, const engine::SaxAttributes&) {
    // The state is a single value, not a stack: each opening tag replaces it, and an unknown tag
    // sets kStateNone so that its text is ignored.
    if (name == "plist") {
        state = kStatePlist;
    } else if (name == "animation") {
        state = kStateAnimation;
        // The record is created at the opening tag, so the child elements that follow can fill
        // animates.back().
        animates.emplace_back();
    } else if (name == "name") {
        state = kStateName;
    } else if (name == "delay") {
        state = kStateDelay;
    } else if (name == "flipX") {
        state = kStateFlipX;
    } else if (name == "flipY") {
        state = kStateFlipY;
    } else if (name == "spriteFrame") {
        state = kStateSpriteFrame;
    } else {
        state = kStateNone;
    }
}

// Falls back to no state, not to the parent's, which drops the white space between sibling
// elements.
void AnimateSaxDelegator::endElement(const std::string&) { state = kStateNone; }

void AnimateSaxDelegator::textHandler(const std::string& text) {
    if (state == kStateNone) return;
    if (state == kStatePlist) {
        // Sheets belong to the file and not to an animation, so they are taken before the check
        // for a current record.
        plists.push_back(text);
        return;
    }
    // Elements of an animation before any <animation> have no record to fill.
    if (animates.empty()) return;
    Animate& a = animates.back();
    switch (state) {
        case kStateName: a.name = text; break;
        // Text that doesn't start with a number gives a delay of 0.
        case kStateDelay: a.delay = static_cast<float>(std::strtod(text.c_str(), nullptr)); break;
        // Only the exact text "true" sets a flip; "1" or "True" leaves it off.
        case kStateFlipX: a.flipX = text == "true"; break;
        case kStateFlipY: a.flipY = text == "true"; break;
        case kStateSpriteFrame: a.spriteFrames.push_back(text); break;
        // Text directly inside <animation>, such as indentation, ends up here and is dropped.
        default: break;
    }
}

// ---- the reader

bool AnimatePacker::init() {
    reset();
    return true;
}

void AnimatePacker::reset() {
    m_animates.clear();
    m_fileSheets.clear();
    m_fileAnimations.clear();
    // Resetting also restores the hero table as preview source, so setHeroPreviewSource must be
    // called after init() or reset(). The table is looked up at each call, not when the lambda is
    // stored.
    m_heroPreview = [](int heroId, std::string& picture, std::string& sheet) {
        ConfigHeros* heroes = ConfigHeros::getInstance();
        HerosItem* hero = heroes ? heroes->getItem(heroId) : nullptr;
        if (!hero) return false;
        picture = hero->preview;
        sheet = hero->previewPlist;
        return true;
    };
}

void AnimatePacker::setHeroPreviewSource(HeroPreviewSource source) { m_heroPreview = std::move(source); }

engine::SpriteFrame* AnimatePacker::fallbackFrame(const std::string& frameName) {
    if (frameName.find('_') == std::string::npos) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kDefaultStandSheet);
        return SpriteFrameHelpers::spriteFrameByName(kDefaultStandFrame, "");
    }
    // The texture that should have held the frame is damaged or outdated: remove it so the resource
    // download fetches it again. The name comes from a downloaded file, so only a plain file name
    // inside the writable directory is ever deleted.
    std::string texture = frameName.substr(0, frameName.rfind('_')) + ".pvr.ccz";
    // The last underscore separates the frame number: "10002_stand_0000.png" leads to
    // "10002_stand.pvr.ccz".
    if (isPlainFileName(texture)) {
        if (writableFileExists(texture))
            engine::FileUtils::getInstance()->removeFile(engine::FileUtils::getInstance()->getWritablePath() + texture);
    } else {
        engine::log("AnimatePacker: refusing to delete %s", texture.c_str());
    }
    std::string picture, sheet;
    size_t firstUnderscore = frameName.find('_');
    // The hero id is the part before the first underscore and needs at least five characters.
    // "10002_stand_0000.png" has it at index 5 and asks for hero 10002; "boss_1.png" has it at
    // index 4 and goes straight to the empty picture.
    if (firstUnderscore >= 5) {
        int heroId = std::atoi(frameName.substr(0, firstUnderscore).c_str());
        if (m_heroPreview && m_heroPreview(heroId, picture, sheet) && !picture.empty()) {
            // A preview sheet that isn't in the writable directory is replaced together with its
            // picture, as the default frame lives in the default sheet.
            if (!writableFileExists(sheet)) {
                picture = kDefaultPreviewPicture;
                sheet = kDefaultPreviewSheet;
            }
        } else {
            // The source may have written a picture before returning false; clearing it keeps that
            // name from being used below.
            picture.clear();
        }
    }
    if (!picture.empty()) {
        if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(picture, sheet)) return f;
    }
    engine::Texture* nil = engine::TextureCache::getInstance()->addImage(kEmptyPicture);
    if (!nil) return nullptr;
    return engine::SpriteFrame::create(nil, engine::Rect(engine::Point(), nil->getContentSize()));
}

// With the filter on and a memory level of 2 or more, a frame other than stand or attack is
// swapped for the first standing frame: "10002_walk_0003.png" becomes "10002_stand_0000.png". The
// fallback gets the swapped name too, so it acts on the stand texture.
engine::SpriteFrame* AnimatePacker::frameFor(const std::string& frameName, bool filter, int memoryLevel) {
    std::string lookup = frameName;
    if (filter && memoryLevel >= 2 && !keepsOnWeakDevice(frameName))
        lookup = frameName.substr(0, frameName.find('_')) + "_stand_0000.png";
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(lookup, "")) return f;
    return fallbackFrame(lookup);
}

void AnimatePacker::loadAnimations(const char* path, bool memoryFilter) {
    std::string file = path ? path : "";
    // The bookkeeping below uses the name of the file really read, so a load that falls back is
    // recorded under the default description's name.
    if (!writableFileExists(file)) file = kDefaultDescription;

    AnimateSaxDelegator delegator;
    if (!engine::SaxParser::parse(file, &delegator)) {
        // An unreadable description registers nothing.
        delegator.plists.clear();
        delegator.animates.clear();
    }

    // Stays 0 without the filter, and the platform is not asked.
    int memoryLevel = 0;
    if (memoryFilter) memoryLevel = PlatformServices::memoryLevel();

    std::vector<std::string> sheets;
    for (const std::string& sheet : delegator.plists) {
        // Frames from a sheet skipped here are redirected to the standing frame by frameFor.
        if (memoryFilter && memoryLevel >= 2 && !keepsOnWeakDevice(sheet)) continue;
        if (!isPlainFileName(sheet)) {
            engine::log("AnimatePacker: %s names the sheet %s outside its directory; skipped", file.c_str(),
                        sheet.c_str());
            continue;
        }
        std::string resolved = engine::pathRelativeTo(file, sheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(resolved);
        // Stores the name as written in the description, not the resolved path, because
        // freeAnimations resolves it against the file again.
        sheets.push_back(sheet);
    }

    std::set<std::string> names;
    for (const Animate& record : delegator.animates) {
        engine::Animation* animation = engine::Animation::create();
        animation->setDelayPerUnit(record.delay);
        for (const std::string& frameName : record.spriteFrames) {
            // A frame that even the fallback can't supply is left out, which shortens the
            // animation.
            if (engine::SpriteFrame* frame = frameFor(frameName, memoryFilter, memoryLevel)) animation->addFrame(frame);
        }
        engine::AnimationCache::getInstance()->addAnimation(animation, record.name);
        names.insert(record.name);
        // m_animates is keyed by name alone, across files, so a later record replaces an earlier
        // one of the same name.
        m_animates[record.name] = record;
    }
    // Loading the same file again replaces its lists instead of extending them.
    m_fileSheets[file] = std::move(sheets);
    m_fileAnimations[file] = std::move(names);
}

// Undoes what loadAnimations recorded for this file: sheets leave the frame cache, animations
// leave the animation cache and m_animates. A file with no record is ignored.
void AnimatePacker::freeAnimations(const char* path) {
    std::string file = path ? path : "";
    auto sheets = m_fileSheets.find(file);
    if (sheets != m_fileSheets.end()) {
        // Must resolve the name just as loadAnimations did, so that the cache is asked for the
        // same path.
        for (const std::string& sheet : sheets->second)
            engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(engine::pathRelativeTo(file, sheet));
        m_fileSheets.erase(sheets);
    }
    auto names = m_fileAnimations.find(file);
    if (names != m_fileAnimations.end()) {
        for (const std::string& name : names->second) {
            engine::AnimationCache::getInstance()->removeAnimationByName(name);
            m_animates.erase(name);
        }
        m_fileAnimations.erase(names);
    }
}

engine::FiniteTimeAction* AnimatePacker::getSequence(const char* animationName) {
    std::string name = animationName ? animationName : "";
    engine::Animation* animation = engine::AnimationCache::getInstance()->animationByName(name);
    if (!animation) return nullptr;
    // The cache can hold an animation with no record here, for example after reset(); both flips
    // are then false.
    auto it = m_animates.find(name);
    bool flipX = it != m_animates.end() && it->second.flipX;
    bool flipY = it != m_animates.end() && it->second.flipY;
    // The flips come first, so the orientation is set before the first frame shows, and they are
    // included even when false.
    return engine::Sequence::create(
        {engine::FlipX::create(flipX), engine::FlipY::create(flipY), engine::Animate::create(animation)});
}

engine::FiniteTimeAction* AnimatePacker::getAnimate(const char* animationName) {
    engine::Animation* animation =
        engine::AnimationCache::getInstance()->animationByName(animationName ? animationName : "");
    return animation ? engine::Animate::create(animation) : nullptr;
}

engine::FiniteTimeAction* AnimatePacker::createSequence(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.size() < 2) {
        engine::assertFailed("AnimatePacker", "createSequence", __LINE__);
        // After the assertion a single action is returned unchanged and an empty list gives null.
        return actions.empty() ? nullptr : actions.front();
    }
    return engine::Sequence::create(actions);
}

// Gathers the arguments up to the first null and passes them to the vector overload. The list must
// end in a null pointer such as nullptr, since a plain 0 is passed as an int; a null in the middle
// cuts off the rest, and a null first argument gives an empty list.
engine::FiniteTimeAction* AnimatePacker::createSequence(engine::FiniteTimeAction* first, ...) {
    std::vector<engine::FiniteTimeAction*> actions;
    if (first) {
        actions.push_back(first);
        va_list args;
        va_start(args, first);
        while (engine::FiniteTimeAction* next = va_arg(args, engine::FiniteTimeAction*)) actions.push_back(next);
        va_end(args);
    }
    return createSequence(actions);
}

// The pointer leads into m_animates and is dead once the name is freed or reset() runs.
const Animate* AnimatePacker::animateByName(const std::string& name) const {
    auto it = m_animates.find(name);
    return it == m_animates.end() ? nullptr : &it->second;
}

// Returns a copy of the names as written in the description. An unknown file and one without
// sheets both give an empty list; isFileLoaded tells them apart.
std::vector<std::string> AnimatePacker::sheetsOf(const std::string& file) const {
    auto it = m_fileSheets.find(file);
    return it == m_fileSheets.end() ? std::vector<std::string>() : it->second;
}

std::set<std::string> AnimatePacker::animationsOf(const std::string& file) const {
    auto it = m_fileAnimations.find(file);
    return it == m_fileAnimations.end() ? std::set<std::string>() : it->second;
}
