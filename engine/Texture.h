#pragma once
// Pictures. Only PNG is read (libpng): the size comes from the header when the texture is made,
// and the whole picture is decoded then to make sure it is intact; the RGBA8 pixels are kept from
// the first pixels() call. 1 point = 1 pixel.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"

namespace engine {

class Texture : public Object {
public:
    // A texture from PNG bytes; null (with one log line naming `name`) for anything else, a bad
    // header, a side of 0 or above 16384, or damaged picture data (cut short, bad checksum,
    // corrupt compressed rows). `location` is where pixels() reads the file again.
    static Texture* createWithPngData(const std::string& data, const std::string& name, const std::string& location);

    const std::string& name() const { return m_name; }          // as first asked for
    const std::string& location() const { return m_location; }  // resolved file location (the cache key)
    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    // RGBA8, row by row from the top; empty when the file can no longer be decoded.
    const std::vector<uint8_t>& pixels();

    static constexpr int kMaxSide = 16384;

private:
    std::string m_name, m_location;
    int m_width = 0, m_height = 0;
    bool m_decoded = false;
    std::vector<uint8_t> m_pixels;
};

// Order of the caches' handlers in the director's purge.
inline constexpr int kPurgeOrderFrames = 10;
inline constexpr int kPurgeOrderTextures = 20;

class TextureCache {
public:
    static TextureCache* getInstance();

    // Resolves the name (writable directory first, then the application resources) and returns the
    // cached texture of that location, loading it on first use; null for a missing or unreadable
    // picture.
    Texture* addImage(const std::string& name);
    // The cached texture for the name, without loading (null when it is not cached).
    Texture* textureForKey(const std::string& name) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, Ref<Texture>> m_textures;  // by location
};

}  // namespace engine
