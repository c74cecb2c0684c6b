/*
 * Paints a frame's draw records into one in-memory Cairo image, which pixelAt then reads and
 * writePng saves. render stores the view's scale and offset, blacks out the image and handles the
 * records in order, so later ones cover earlier ones. Each drawing method sets its own matrix from
 * that scale and offset: quads and text add their node's transform, polygons and circles use
 * design points directly. Textured quads get their pixels from frameImage, which converts and
 * tints part of a texture and caches it; without an image a placeholder is drawn. Scissor records
 * nest through Cairo's save and restore, counted in m_clipDepth.
 */
#include "engine/ScreenRenderer.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"

namespace engine {
namespace {

constexpr size_t kMaxCachedFrames = 4096;

double unit(uint8_t v) { return v / 255.0; }

// Cairo's argument order is xx, yx, xy, yy, x0, y0, so this gives x' = a·x + c·y + tx and y' = b·x
// + d·y + ty.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// The rectangle `src` (frame pixels, top-left origin) of a frame image shown on `dst` (node space,
// y up), optionally mirrored inside `whole`.
void paintPatch(cairo_t* cr, cairo_surface_t* image, const Rect& src, const Rect& dst, const Rect& whole, bool flipX,
                bool flipY, double alpha) {
    // Empty slices end here, which also keeps the divisions by the target's size below valid.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    cairo_save(cr);
    if (flipX) {
        cairo_matrix_t m;
        // x becomes 2·left + width − x: for a whole from 10 to 110, 10 goes to 110. Mirroring
        // inside whole rather than dst makes the slices of one quad change sides too.
        cairo_matrix_init(&m, -1, 0, 0, 1, 2 * whole.origin.x + whole.size.width, 0);
        cairo_transform(cr, &m);
    }
    if (flipY) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, 2 * whole.origin.y + whole.size.height);
        cairo_transform(cr, &m);
    }
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    // Only the patch's own pixels are sampled, so neighbouring slices do not bleed into it.
    cairo_surface_t* patch =
        cairo_surface_create_for_rectangle(image, src.origin.x, src.origin.y, src.size.width, src.size.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(patch);
    // Node space to patch pixels: u = (x - dst.x) · sw / dw, v = (dst.top - y) · sh / dh.
    const double sx = src.size.width / dst.size.width, sy = src.size.height / dst.size.height;
    cairo_matrix_t m;
    // A pattern matrix goes from node space to pixels. For 20 rows shown on y 0 to 40, sy is 0.5,
    // so y = 40 gives row 0 and y = 0 gives 20, the bottom edge.
    cairo_matrix_init(&m, sx, 0, 0, -sy, -dst.origin.x * sx, (dst.origin.y + dst.size.height) * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(patch);
    cairo_restore(cr);
}

// Splits [0, whole] at the two insets; when the insets do not fit they shrink in proportion.
void sliceAxis(float whole, float lo, float hi, float out[4]) {
    // A whole of 100 with insets 10 and 20 gives 0, 10, 80, 100. A whole of 30 with 20 and 40 is
    // scaled by 0.5 to 0, 10, 10, 30; the empty middle is then skipped by paintPatch.
    if (lo + hi > whole && lo + hi > 0) {
        const float k = whole / (lo + hi);
        lo *= k;
        hi *= k;
    }
    out[0] = 0;
    out[1] = lo;
    out[2] = whole - hi;
    out[3] = whole;
}

}  // namespace

ScreenRenderer::ScreenRenderer(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height)) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    m_cr = cairo_create(m_surface);
    m_lookup = [](const std::string& name) { return TextureCache::getInstance()->textureForKey(name); };
}

ScreenRenderer::~ScreenRenderer() {
    for (auto& [key, image] : m_frames) cairo_surface_destroy(image);
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void ScreenRenderer::setWorldMatrix() {
    // Design points to image pixels: x = ox + s·x, y = height − (oy + s·y).
    cairo_matrix_t m;
    // With height 640, scale 2 and no offset, the point (10, 20) lands on pixel (20, 600). The
    // matrix is replaced, not multiplied, so nothing carries over from the record before.
    cairo_matrix_init(&m, m_scale, 0, 0, -m_scale, m_offset.x, m_height - m_offset.y);
    cairo_set_matrix(m_cr, &m);
}

void ScreenRenderer::setNodeMatrix(const AffineTransform& t) {
    setWorldMatrix();
    cairo_matrix_t m = toCairo(t);
    cairo_transform(m_cr, &m);
}

void ScreenRenderer::renderDirectorFrame() {
    Director* director = Director::getInstance();
    View* view = director->getView();
    render(director->drawRecords(), view ? view->getScale() : 1.f, view ? view->getOffset() : Point());
}

void ScreenRenderer::render(const std::vector<DrawRecord>& records, float viewScale, Point viewOffset) {
    m_scale = viewScale;
    m_offset = viewOffset;
    m_missing.clear();
    while (m_clipDepth > 0) {
        cairo_restore(m_cr);
        --m_clipDepth;
    }
    cairo_identity_matrix(m_cr);
    cairo_reset_clip(m_cr);
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_paint(m_cr);
    for (const DrawRecord& record : records) {
        if (auto* q = std::get_if<QuadRecord>(&record)) {
            drawQuad(*q);
        } else if (auto* t = std::get_if<TextRecord>(&record)) {
            drawText(*t);
        } else if (auto* p = std::get_if<PolygonRecord>(&record)) {
            drawPolygon(*p);
        } else if (auto* c = std::get_if<CircleRecord>(&record)) {
            drawCircle(*c);
        } else if (auto* s = std::get_if<ScissorBeginRecord>(&record)) {
            cairo_save(m_cr);
            ++m_clipDepth;
            cairo_identity_matrix(m_cr);
            const Rect& r = s->pixelRect;  // frame pixels, lower-left origin, already nested
            // The y axis is turned over: with an image height of 640, a rectangle at y 100 and 50
            // high has its top edge at 490.
            cairo_rectangle(m_cr, r.origin.x, m_height - r.origin.y - r.size.height, r.size.width, r.size.height);
            cairo_clip(m_cr);
        } else if (std::holds_alternative<ScissorEndRecord>(record)) {
            // An end without a begin is ignored, because an unmatched restore puts the Cairo
            // context into an error state.
            if (m_clipDepth > 0) {
                cairo_restore(m_cr);
                --m_clipDepth;
            }
        }
    }
    while (m_clipDepth > 0) {
        cairo_restore(m_cr);
        --m_clipDepth;
    }
    // pixelAt and writePng read the memory directly, so pending drawing must be in it first.
    cairo_surface_flush(m_surface);
}

// Returns the quad's part of the texture as a tinted Cairo image, or null when there is no texture
// or its pixel buffer is too short. The cache owns the image: callers must not destroy it, and a
// later call may do so when the cache is full.
cairo_surface_t* ScreenRenderer::frameImage(const QuadRecord& q) {
    Texture* texture = m_lookup ? m_lookup(q.picture) : nullptr;
    if (!texture) return nullptr;
    const Rect& r = q.textureRect;
    const bool tinted = !(q.color == kWhite);
    char key[160];
    // With the texture's location, the key holds what shapes the pixels: place, size, rotation and
    // tint. Opacity, mirroring and insets are left out since they are applied while painting, so
    // quads differing just in those share an image.
    std::snprintf(key, sizeof key, "|%g,%g,%g,%g|%d|%d,%d,%d", r.origin.x, r.origin.y, r.size.width, r.size.height,
                  q.rotated ? 1 : 0, tinted ? q.color.r : 255, tinted ? q.color.g : 255, tinted ? q.color.b : 255);
    const std::string cacheKey = texture->location() + key;
    auto found = m_frames.find(cacheKey);
    if (found != m_frames.end()) return found->second;

    const std::vector<uint8_t>& rgba = texture->pixels();
    const int tw = texture->pixelsWide(), th = texture->pixelsHigh();
    if (rgba.size() < static_cast<size_t>(tw) * th * 4) return nullptr;
    // The frame's unrotated size; a rotated frame lies turned 90° clockwise as (x, y, h, w).
    Rect frame = r;
    if (frame.size.width <= 0 || frame.size.height <= 0) frame = Rect(0, 0, static_cast<float>(tw), static_cast<float>(th));
    const int fw = std::max(1, static_cast<int>(std::lround(frame.size.width)));
    const int fh = std::max(1, static_cast<int>(std::lround(frame.size.height)));
    const int x0 = static_cast<int>(std::lround(frame.origin.x)), y0 = static_cast<int>(std::lround(frame.origin.y));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw, fh);
    const int stride = cairo_image_surface_get_stride(image);
    unsigned char* out = cairo_image_surface_get_data(image);
    for (int y = 0; y < fh; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
        for (int x = 0; x < fw; ++x) {
            // Pixel (x, y) of the frame; for a rotated frame it is stored at (x0 + fh − 1 − y, y0 + x).
            const int u = q.rotated ? x0 + fh - 1 - y : x0 + x;
            // A 3 by 2 frame at (10, 5) stored rotated: pixel (0, 0) comes from (11, 5) and pixel
            // (2, 1) from (10, 7), so it takes 2 columns and 3 rows of the texture.
            const int v = q.rotated ? y0 + x : y0 + y;
            uint32_t pixel = 0;
            if (u >= 0 && v >= 0 && u < tw && v < th) {
                const uint8_t* p = &rgba[(static_cast<size_t>(v) * tw + u) * 4];
                const uint32_t a = p[3];
                uint32_t cr = p[0], cg = p[1], cb = p[2];
                if (tinted) {
                    cr = cr * q.color.r / 255;
                    cg = cg * q.color.g / 255;
                    cb = cb * q.color.b / 255;
                }
                // ARGB32 wants colours already multiplied by alpha: red 200 with alpha 128 is
                // stored as 200·128/255 = 100.
                pixel = (a << 24) | ((cr * a / 255) << 16) | ((cg * a / 255) << 8) | (cb * a / 255);
            }
            row[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(image);
    if (m_frames.size() >= kMaxCachedFrames) {
        for (auto& [k, cached] : m_frames) cairo_surface_destroy(cached);
        m_frames.clear();
    }
    m_frames.emplace(cacheKey, image);
    return image;
}

// Shows the quad as a magenta box with its picture's name, and notes the name in m_missing, once
// for each quad drawn.
void ScreenRenderer::drawPlaceholder(const QuadRecord& q) {
    m_missing.push_back(q.picture);
    const Rect& r = q.localRect;
    setNodeMatrix(q.transform);
    cairo_save(m_cr);
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(m_cr);  // the box's lines stay inside the quad
    cairo_set_source_rgba(m_cr, 1, 0, 1, 0.25);
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill_preserve(m_cr);
    cairo_set_source_rgba(m_cr, 1, 0, 1, 0.9);
    // Line widths are in node units; dividing by the view scale gives 2 image pixels when the node
    // itself is unscaled. The floor prevents a division by zero.
    cairo_set_line_width(m_cr, 2.0 / std::max(0.01f, m_scale));
    cairo_move_to(m_cr, r.origin.x, r.origin.y);
    cairo_line_to(m_cr, r.origin.x + r.size.width, r.origin.y + r.size.height);
    cairo_move_to(m_cr, r.origin.x + r.size.width, r.origin.y);
    cairo_line_to(m_cr, r.origin.x, r.origin.y + r.size.height);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
    TextRecord label;
    label.text = q.picture;
    label.fontSize = std::clamp(r.size.height / 4, 6.f, 12.f);
    label.color = Color3B{255, 0, 255};
    label.dimensions = Size(r.size.width, 0);
    label.hAlign = kTextAlignCenter;
    label.transform = q.transform;
    label.offset = Point(r.origin.x, r.origin.y + r.size.height / 2 - label.fontSize / 2);
    drawText(label);
}

void ScreenRenderer::drawQuad(const QuadRecord& q) {
    const Rect& r = q.localRect;
    if (r.size.width <= 0 || r.size.height <= 0 || q.opacity == 0) return;
    const double alpha = unit(q.opacity);
    if (q.picture.empty()) {
        setNodeMatrix(q.transform);
        cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        if (q.gradient) {
            // From the start colour to the end colour along the vector, across the whole rectangle.
            float vx = q.gradientVector.x, vy = q.gradientVector.y;
            const float len = std::sqrt(vx * vx + vy * vy);
            if (len > 0) {
                vx /= len;
                vy /= len;
            }
            const double cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
            // For a 100 by 50 quad and the vector (0, -1), hy is -25, so the gradient runs from
            // the middle of the top edge to the middle of the bottom one.
            const double hx = vx * r.size.width / 2, hy = vy * r.size.height / 2;
            cairo_pattern_t* g = cairo_pattern_create_linear(cx - hx, cy - hy, cx + hx, cy + hy);
            cairo_pattern_add_color_stop_rgba(g, 0, unit(q.color.r), unit(q.color.g), unit(q.color.b),
                                              unit(q.opacity));
            cairo_pattern_add_color_stop_rgba(g, 1, unit(q.endColor.r), unit(q.endColor.g), unit(q.endColor.b),
                                              unit(q.endOpacity));
            cairo_set_source(m_cr, g);
            cairo_fill(m_cr);
            cairo_pattern_destroy(g);
        } else {
            cairo_set_source_rgba(m_cr, unit(q.color.r), unit(q.color.g), unit(q.color.b), alpha);
            cairo_fill(m_cr);
        }
        return;
    }
    cairo_surface_t* image = frameImage(q);
    if (!image) {
        drawPlaceholder(q);
        return;
    }
    setNodeMatrix(q.transform);
    const float fw = static_cast<float>(cairo_image_surface_get_width(image));
    const float fh = static_cast<float>(cairo_image_surface_get_height(image));
    const Insets& in = q.insets;
    if (in.left <= 0 && in.top <= 0 && in.right <= 0 && in.bottom <= 0) {
        paintPatch(m_cr, image, Rect(0, 0, fw, fh), r, r, q.flipX, q.flipY, alpha);
        return;
    }
    // Nine slices: the corners keep their size, the edges stretch along one axis, the middle both.
    float sx[4], sy[4], dx[4], dy[4];
    // With a frame 30 wide, insets of 10 and a quad 100 wide, the columns 0, 10, 20, 30 land on 0,
    // 10, 90, 100. On a quad 15 wide the side columns shrink to 7.5 while the frame's cuts stay
    // put.
    sliceAxis(fw, in.left, in.right, sx);
    sliceAxis(fh, in.top, in.bottom, sy);  // frame rows from the top
    sliceAxis(r.size.width, in.left, in.right, dx);
    sliceAxis(r.size.height, in.top, in.bottom, dy);  // from the top as well, flipped below
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const float top = r.origin.y + r.size.height - dy[row];
            const Rect dst(r.origin.x + dx[col], top - (dy[row + 1] - dy[row]), dx[col + 1] - dx[col],
                           dy[row + 1] - dy[row]);
            paintPatch(m_cr, image, src, dst, r, q.flipX, q.flipY, alpha);
        }
    }
}

// Lays out with textMetrics and textLines and uses Cairo for the glyphs, so the drawn text is
// forced into the sizes those functions report. A line is as high as the font size.
void ScreenRenderer::drawText(const TextRecord& t) {
    if (t.text.empty() || t.fontSize <= 0 || t.opacity == 0) return;
    const float size = t.fontSize;
    const Size box = textMetrics(t.text, size, t.dimensions);
    const std::vector<std::string> lines = textLines(t.text, size, t.dimensions.width);
    if (lines.empty() || box.width <= 0 || box.height <= 0) return;
    const float block = static_cast<float>(lines.size()) * size;
    float top = t.offset.y + box.height;  // node space, y up
    // A box 100 high with two lines of 20 leaves 60 spare: middle lowers the first line by 30,
    // bottom by 60. A block taller than the box starts at the top and is cut off below.
    if (block < box.height) {
        if (t.vAlign == kTextAlignMiddle) top -= (box.height - block) / 2;
        else if (t.vAlign == kTextAlignBottom) top -= box.height - block;
    }
    setNodeMatrix(t.transform);
    cairo_save(m_cr);
    cairo_rectangle(m_cr, t.offset.x, t.offset.y, box.width, box.height);
    cairo_clip(m_cr);
    cairo_select_font_face(m_cr, m_fontFamily.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(m_cr, &fe);
    // The font's ascent and descent fit the line's height.
    const double fit = fe.ascent + fe.descent > 0 ? size / (fe.ascent + fe.descent) : 1.0;
    // Shrinks but never enlarges: size 20 with ascent and descent adding up to 24 becomes about
    // 16.7. The extents are read again because the baseline below uses the new ascent.
    cairo_set_font_size(m_cr, size * std::min(1.0, fit));
    cairo_font_extents(m_cr, &fe);
    cairo_set_source_rgba(m_cr, unit(t.color.r), unit(t.color.g), unit(t.color.b), unit(t.opacity));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const float width = std::min(textWidth(line, size), box.width);
        float x = t.offset.x;
        if (t.hAlign == kTextAlignCenter) x += (box.width - width) / 2;
        else if (t.hAlign == kTextAlignRight) x += box.width - width;
        const float lineTop = top - static_cast<float>(i) * size;
        cairo_text_extents_t te;
        cairo_text_extents(m_cr, line.c_str(), &te);
        // The line's own box: its measured width squeezed into the width the metrics give it.
        const double squeeze = te.x_advance > width && te.x_advance > 0 ? width / te.x_advance : 1.0;
        // The clip and the squeeze belong to one line. An advance of 120 in a width of 100 is
        // scaled by 0.83; a narrower line is not stretched.
        cairo_save(m_cr);
        cairo_rectangle(m_cr, x, lineTop - size, width, size);
        cairo_clip(m_cr);
        cairo_translate(m_cr, x, lineTop);
        cairo_scale(m_cr, squeeze, -1);  // glyphs are drawn with y down
        cairo_move_to(m_cr, 0, fe.ascent);
        cairo_show_text(m_cr, line.c_str());
        cairo_restore(m_cr);
    }
    cairo_restore(m_cr);
}

void ScreenRenderer::drawPolygon(const PolygonRecord& p) {
    if (p.points.size() < 2) return;
    setWorldMatrix();
    cairo_new_path(m_cr);
    const auto& pts = p.points;
    if (p.mode == kPolygonPlain || pts.size() < 3) {
        cairo_move_to(m_cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(m_cr, pts[i].x, pts[i].y);
        cairo_close_path(m_cr);
    } else {
        for (size_t i = 2; i < pts.size(); ++i) {
            // Points 0 to 3 give the triangles 0 1 2 and 0 2 3 as a fan, and 0 1 2 and 1 2 3
            // otherwise.
            const Point& a = p.mode == kPolygonFan ? pts[0] : pts[i - 2];
            cairo_move_to(m_cr, a.x, a.y);
            cairo_line_to(m_cr, pts[i - 1].x, pts[i - 1].y);
            cairo_line_to(m_cr, pts[i].x, pts[i].y);
            cairo_close_path(m_cr);
        }
    }
    cairo_set_source_rgba(m_cr, p.color.r, p.color.g, p.color.b, p.color.a);
    if (p.filled) {
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        // The triangles form one path filled once, so a translucent colour is not laid on twice
        // where they overlap.
        cairo_fill(m_cr);
    } else {
        // One image pixel at any view scale from 0.01 up: at scale 2 the width is 0.5 design
        // points.
        cairo_set_line_width(m_cr, 1.0 / std::max(0.01f, m_scale));
        cairo_stroke(m_cr);
    }
}

void ScreenRenderer::drawCircle(const CircleRecord& c) {
    if (c.radius <= 0) return;
    setWorldMatrix();
    // An arc is joined by a line to a point left in the path, so the path must start empty.
    cairo_new_path(m_cr);
    cairo_arc(m_cr, c.center.x, c.center.y, c.radius, 0, 2 * M_PI);
    cairo_set_source_rgba(m_cr, c.color.r, c.color.g, c.color.b, c.color.a);
    if (c.filled) {
        cairo_fill(m_cr);
    } else {
        cairo_set_line_width(m_cr, 1.0 / std::max(0.01f, m_scale));
        cairo_stroke(m_cr);
    }
}

Color4B ScreenRenderer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B{0, 0, 0, 0};
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
    const uint32_t a = p >> 24;
    // Undoes the multiplication by alpha, rounded to nearest: 64 at alpha 128 gives (64·255 + 64)
    // / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
    auto un = [a](uint32_t v) { return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
    return Color4B{un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<uint8_t>(a)};
}

bool ScreenRenderer::writePng(const std::string& path) const {
    // libpng at its fastest setting: a picture per step must not hold up the frames around it.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // Made before setjmp: a jump back from libpng skips destructors, and this way the vector is
    // still destroyed on return.
    std::vector<uint8_t> row(static_cast<size_t>(m_width) * 3);
    // libpng reports an error by jumping back here, so this must come before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The frame is opaque (every render starts from opaque black), so its colours need no
    // un-premultiplying and the file no alpha.
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    for (int y = 0; y < m_height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* p = row.data();
        for (int x = 0; x < m_width; ++x, p += 3) {
            // Pixels are 0xAARRGGBB and the casts keep the low byte: 0xFF204060 gives 0x20, 0x40,
            // 0x60.
            p[0] = static_cast<uint8_t>(in[x] >> 16);
            p[1] = static_cast<uint8_t>(in[x] >> 8);
            p[2] = static_cast<uint8_t>(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a full disk can still show up as a failure
    // here.
    return std::fclose(file) == 0;
}

}  // namespace engine
