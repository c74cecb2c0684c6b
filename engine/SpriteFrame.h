#pragma once
// Sprite frames (a rectangle of a texture) and the process-wide frame cache fed by frame lists.
//
// Frame-list format: a property list with the texture file under "texture" (relative to the list;
// default: the list's name with ".png") and a "frames" dict of name -> {rect "{{x,y},{w,h}}",
// rotated, offset "{x,y}", originalSize "{w,h}", aliases [names]}. A rotated frame occupies
// (x, y, h, w) in the texture, turned 90° clockwise. A frame without a valid rect is skipped.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Texture.h"
#include "engine/Value.h"

namespace engine {

class SpriteFrame : public Object {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);

    Texture* getTexture() const { return m_texture.get(); }
    // Unrotated width and height.
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Point& getOffset() const { return m_offset; }
    // The untrimmed size.
    const Size& getOriginalSize() const { return m_originalSize; }
    // The first name it was registered under ("" if never).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { if (m_name.empty()) m_name = name; }

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
    std::string m_name;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a frame list once; a missing texture adds nothing (and the list may be tried again);
    // names already present keep their frames. False when nothing could be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isFileLoaded(const std::string& plist) const { return m_files.count(plist) != 0; }
    // Frames loaded from the property-list text itself (the texture given); used by tests and tools.
    bool addSpriteFramesWithData(const std::string& xml, const std::string& plist, Texture* texture);

    SpriteFrame* spriteFrameByName(const std::string& name) const;  // names only
    SpriteFrame* spriteFrameByAlias(const std::string& alias) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // replaces
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames only the cache holds; a list that lost frames is forgotten (read again,
    // its dropped frames restored, when next added).
    void removeUnusedSpriteFrames();
    // Removes that list's frames and forgets the list.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAllSpriteFrames();
    size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    void addFrames(Dictionary* root, const std::string& plist, Texture* texture);
    void removeFrame(const std::string& name);
    void forgetEmptyFiles();

    std::unordered_map<std::string, Ref<SpriteFrame>> m_frames;
    std::unordered_map<std::string, std::string> m_aliases;  // alias -> frame name
    std::map<std::string, std::vector<std::string>> m_files;  // list -> names it added
};

// "dir/a.plist" + "b.png" -> "dir/b.png"; an absolute name stays as it is.
std::string pathRelativeTo(const std::string& file, const std::string& name);

}  // namespace engine
