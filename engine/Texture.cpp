#include "engine/Texture.h"

#include <png.h>

#include <cstring>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Decodes a whole PNG to RGBA8 rows from the top; false (with libpng's message) when any part of
// it is damaged: a cut stream, a bad chunk checksum, corrupt compressed data.
bool decodePng(const std::string& data, std::vector<uint8_t>& out, int expectWidth, int expectHeight,
               std::string& message) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        message = image.message;
        png_image_free(&image);
        return false;
    }
    if (static_cast<int>(image.width) != expectWidth || static_cast<int>(image.height) != expectHeight) {
        png_image_free(&image);
        message = "size changed";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) {
        message = image.message;
        png_image_free(&image);
        return false;
    }
    out.swap(buf);
    return true;
}
}  // namespace

Texture* Texture::createWithPngData(const std::string& data, const std::string& name, const std::string& location) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0) {
        log("Texture: %s is not a PNG picture", name.c_str());
        return nullptr;
    }
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        log("Texture: %s has a bad PNG header (%s)", name.c_str(), image.message);
        png_image_free(&image);
        return nullptr;
    }
    int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    png_image_free(&image);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log("Texture: %s has an unsupported size %dx%d", name.c_str(), w, h);
        return nullptr;
    }
    // A download cut after the header, or damaged on the way, must count as missing rather than
    // load as a picture whose pixels are gone. The decoded rows are dropped again: pixels() reads
    // them when they are wanted, so the cache holds no pixel memory for pictures never drawn.
    {
        std::vector<uint8_t> rows;
        std::string message;
        if (!decodePng(data, rows, w, h, message)) {
            log("Texture: %s has damaged picture data (%s)", name.c_str(), message.c_str());
            return nullptr;
        }
    }
    auto* t = new Texture();
    t->m_name = name;
    t->m_location = location;
    t->m_width = w;
    t->m_height = h;
    t->autorelease();
    return t;
}

const std::vector<uint8_t>& Texture::pixels() {
    if (m_decoded) return m_pixels;
    m_decoded = true;
    std::string data;
    // The location is an absolute path, or an entry of the application package.
    FileUtils* files = FileUtils::getInstance();
    bool read = !m_location.empty() && m_location[0] == '/' ? files->getData(m_location, data)
                                                             : files->readPackageEntry(m_location, data);
    if (!read) {
        log("Texture: cannot read %s again", m_location.c_str());
        return m_pixels;
    }
    std::string message;
    if (!decodePng(data, m_pixels, m_width, m_height, message))
        log("Texture: %s has bad pixel data (%s)", m_location.c_str(), message.c_str());
    return m_pixels;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = [] {
        auto* c = new TextureCache();
        Director::getInstance()->addPurgeHandler(kPurgeOrderTextures, [c] { c->removeUnusedTextures(); });
        return c;
    }();
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string location = FileUtils::getInstance()->fullPath(name);
    if (location.empty()) {
        log("TextureCache: picture %s not found", name.c_str());
        return nullptr;
    }
    auto it = m_textures.find(location);
    if (it != m_textures.end()) return it->second.get();
    // Read what was resolved: the file the texture is kept under, not a second lookup's.
    std::string data;
    FileUtils* files = FileUtils::getInstance();
    const bool read = location[0] == '/' ? files->getData(location, data) : files->readPackageEntry(location, data);
    if (!read) {
        log("TextureCache: cannot read %s", name.c_str());
        return nullptr;
    }
    Texture* t = Texture::createWithPngData(data, name, location);
    if (!t) return nullptr;
    m_textures.emplace(location, Ref<Texture>(t));
    return t;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second.get();
    std::string location = FileUtils::getInstance()->fullPath(name);
    if (location.empty()) return nullptr;
    it = m_textures.find(location);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) { removeTexture(textureForKey(name)); }

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->refCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace engine
