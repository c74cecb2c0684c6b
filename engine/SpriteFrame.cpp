/*
 * Turns frame lists into named rectangles of a texture and keeps them in one shared cache. Loading
 * runs from list text to parsed dictionary to texture to addFrames; nothing is registered until
 * the list is parsed and its texture is at hand, so a failed load leaves the cache as it was.
 * Three maps have to agree: frames by name, aliases that point at names, and the names each list
 * brought in. Code that drops a frame must therefore also settle its aliases and its list.
 */
#include "engine/SpriteFrame.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    // Nothing was trimmed here, so the offset is zero and the original size is the rectangle's
    // own.
    return create(texture, rect, false, kPointZero, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->m_texture = texture;
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    f->m_originalSize = originalSize;
    // The result is handed out autoreleased; a caller that wants to keep it must hold its own
    // reference.
    f->autorelease();
    return f;
}

std::string pathRelativeTo(const std::string& file, const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return name;
    // The slash is kept by the + 1. A list without a directory part leaves the name unchanged, as
    // handled above.
    return file.substr(0, slash + 1) + name;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The initialiser runs once, so the purge handler is added once; the cache is never deleted,
    // which keeps the captured pointer valid.
    static SpriteFrameCache* cache = [] {
        auto* c = new SpriteFrameCache();
        // Unused frames go before unused textures, so the textures they held can go too.
        Director::getInstance()->addPurgeHandler(kPurgeOrderFrames, [c] { c->removeUnusedSpriteFrames(); });
        return c;
    }();
    return cache;
}

namespace {

// A null dictionary and a null string both come back as "", so callers need to test for empty text
// only.
std::string textOf(Dictionary* d, const std::string& key) {
    String* s = d ? d->stringForKey(key) : nullptr;
    return s ? s->getString() : std::string();
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (plist.empty()) return false;
    // The entry in m_files is the mark of a loaded list, and it exists even when the list brought
    // in no names.
    if (m_files.count(plist)) return true;
    std::string xml;
    if (!FileUtils::getInstance()->getData(plist, xml)) {
        log("SpriteFrameCache: frame list %s not found", plist.c_str());
        return false;
    }
    auto* root = dynamic_cast<Dictionary*>(PropertyList::parse(xml, plist));
    if (!root) return false;
    std::string textureName = textOf(root, "texture");
    if (textureName.empty()) {
        textureName = plist;
        size_t dot = textureName.rfind('.');
        size_t slash = textureName.rfind('/');
        // The dot counts only after the last slash. "ui/hero.plist" loses its ending and gives
        // "ui/hero.png", while "ui.v2/hero" has its dot at 2 and its slash at 5, so nothing is cut
        // and the result is "ui.v2/hero.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) textureName.erase(dot);
        textureName += ".png";
    } else {
        textureName = pathRelativeTo(plist, textureName);
    }
    Texture* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: texture %s of %s is missing; no frames added", textureName.c_str(), plist.c_str());
        return false;
    }
    addFrames(root, plist, texture);
    return true;
}

// There is no check for an already loaded list here: the text is parsed on each call, and
// addFrames leaves the names already present alone.
bool SpriteFrameCache::addSpriteFramesWithData(const std::string& xml, const std::string& plist, Texture* texture) {
    if (!texture) return false;
    auto* root = dynamic_cast<Dictionary*>(PropertyList::parse(xml, plist));
    if (!root) return false;
    addFrames(root, plist, texture);
    return true;
}

void SpriteFrameCache::addFrames(Dictionary* root, const std::string& plist, Texture* texture) {
    // Indexing creates the entry before the frames are looked at, so a list without a "frames"
    // dictionary also counts as loaded.
    auto& added = m_files[plist];
    auto* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
    if (!frames) return;
    for (const auto& [name, value] : frames->entries()) {
        auto* fd = dynamic_cast<Dictionary*>(value);
        if (!fd) continue;
        Rect rect;
        // A width or height of 0 passes; only negative sides are refused.
        if (!parseRect(textOf(fd, "rect"), rect) || rect.size.width < 0 || rect.size.height < 0) {
            log("SpriteFrameCache: frame %s of %s has no valid rect; skipped", name.c_str(), plist.c_str());
            continue;
        }
        // The first holder of a name wins. A frame from another texture is not noted under this
        // list, so removing the list will not take it away.
        if (auto kept = m_frames.find(name); kept != m_frames.end()) {
            // A frame of this list that outlived a purge is still the list's own.
            if (kept->second->getTexture() == texture && std::find(added.begin(), added.end(), name) == added.end())
                added.push_back(name);
            continue;
        }
        bool rotated = textOf(fd, "rotated") == "true";
        Point offset = pointFromString(textOf(fd, "offset"));
        // Without an "originalSize" key the frame counts as untrimmed and keeps the rectangle's
        // size.
        Size original = rect.size;
        if (fd->objectForKey("originalSize")) parseSize(textOf(fd, "originalSize"), original);
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        frame->setName(name);
        m_frames.emplace(name, Ref<SpriteFrame>(frame));
        added.push_back(name);
        if (auto* aliases = dynamic_cast<Array*>(fd->objectForKey("aliases"))) {
            for (Object* a : *aliases) {
                // Assignment overwrites, so when two frames claim one alias, the one added last
                // gets it.
                if (auto* s = dynamic_cast<String*>(a)) m_aliases[s->getString()] = name;
            }
        }
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::spriteFrameByAlias(const std::string& alias) const {
    auto it = m_aliases.find(alias);
    // The alias leads to a name and not to a frame object, so it follows along when addSpriteFrame
    // puts another frame under that name.
    return it == m_aliases.end() ? nullptr : spriteFrameByName(it->second);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // This has an effect only on a frame without a name; one registered a second time keeps its
    // first name.
    frame->setName(name);
    m_frames[name] = frame;
}

// Drops the frame and the aliases leading to it but leaves m_files untouched; each caller brings
// the lists up to date in its own way.
void SpriteFrameCache::removeFrame(const std::string& name) {
    m_frames.erase(name);
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        if (it->second == name)
            it = m_aliases.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    removeFrame(name);
    forgetEmptyFiles();
}

void SpriteFrameCache::forgetEmptyFiles() {
    for (auto it = m_files.begin(); it != m_files.end();) {
        auto& names = it->second;
        // Names whose frames are gone are struck from each list first. A list is forgotten only
        // when no name is left, so one remaining frame keeps it marked as loaded.
        names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return !m_frames.count(n); }),
                    names.end());
        if (names.empty())
            it = m_files.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    // A count of 1 means the cache's own reference is the last one. Names are collected first
    // because removeFrame erases from the map being walked.
    for (const auto& [name, frame] : m_frames)
        if (frame->refCount() == 1) unused.push_back(name);
    if (unused.empty()) return;
    for (const auto& n : unused) removeFrame(n);
    // A list that lost frames is read again when next asked for, so that its dropped frames come
    // back; the frames still in use keep their objects.
    for (auto it = m_files.begin(); it != m_files.end();) {
        const auto& names = it->second;
        // One lost name is enough here, unlike in forgetEmptyFiles. With frames a and b, where
        // only b is in use, a is dropped and the list forgotten; reading it again creates a anew
        // and keeps the existing b.
        const bool lost = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return !m_frames.count(n); });
        if (lost)
            it = m_files.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_files.find(plist);
    if (it == m_files.end()) return;
    // The names are moved out first, since erasing the entry destroys the vector it holds.
    std::vector<std::string> names = std::move(it->second);
    m_files.erase(it);
    for (const auto& n : names) removeFrame(n);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    m_frames.clear();
    m_aliases.clear();
    m_files.clear();
}

}  // namespace engine
