#pragma once
// Draws a frame's draw records into a picture a person can look at (Cairo, text through FreeType
// with a CJK font found by fontconfig). It only reads the records and the decoded pictures of the
// texture cache; nothing of the scene changes.
//
// What it draws, in record order: quads with their texture rectangle (rotated frames turned back,
// flips, colour tint, opacity), nine-slices by their insets, gradients, plain fills; texts in their
// box with their alignment, colour and opacity (ink never leaves the box); polygons (plain, strip,
// fan); circles; scissors as clips. A picture that cannot be found or decoded draws as a magenta
// placeholder box with a cross and the picture's name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawRecorder.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture;

class ScreenRenderer {
public:
    // A picture of width × height frame pixels.
    ScreenRenderer(int width, int height);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Where pictures come from (the texture cache by default: cached textures only, nothing is loaded).
    void setTextureLookup(std::function<Texture*(const std::string&)> lookup) { m_lookup = std::move(lookup); }
    // The font family texts are drawn in ("WenQuanYi Micro Hei" by default).
    void setFontFamily(const std::string& family) { m_fontFamily = family; }

    // Clears to opaque black, then draws the records. `viewScale` and `viewOffset` map design
    // points to frame pixels (lower-left origin), as the view does.
    void render(const std::vector<DrawRecord>& records, float viewScale, Point viewOffset);
    // The running scene's last recorded frame at the director's view.
    void renderDirectorFrame();

    // The pixel at (x, y), y from the top, not premultiplied.
    Color4B pixelAt(int x, int y) const;
    // Writes the picture as PNG; false when the file cannot be written.
    bool writePng(const std::string& path) const;

    // Pictures drawn as placeholders in the last render (missing or undecodable).
    const std::vector<std::string>& missingPictures() const { return m_missing; }

private:
    void drawQuad(const QuadRecord& q);
    void drawText(const TextRecord& t);
    void drawPolygon(const PolygonRecord& p);
    void drawCircle(const CircleRecord& c);
    void drawPlaceholder(const QuadRecord& q);
    void setWorldMatrix();
    void setNodeMatrix(const AffineTransform& t);
    // The frame the quad shows, unrotated, tinted; null when the picture is unavailable.
    cairo_surface_t* frameImage(const QuadRecord& q);

    int m_width, m_height;
    float m_scale = 1.f;
    Point m_offset;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::function<Texture*(const std::string&)> m_lookup;
    std::string m_fontFamily = "WenQuanYi Micro Hei";
    std::map<std::string, cairo_surface_t*> m_frames;  // by location, rectangle, rotation and tint
    std::vector<std::string> m_missing;
    int m_clipDepth = 0;
};

}  // namespace engine
