#pragma once
// Headless drawing: visiting the running scene produces draw records that tests read.
#include <string>
#include <variant>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

// A textured or filled quad (sprites, nine-slices, colour layers, control backgrounds).
struct QuadRecord {
    const Node* node = nullptr;
    std::string picture;    // texture file ("" for a plain fill)
    std::string frameName;  // sprite frame shown ("" if none)
    Rect textureRect;
    bool rotated = false;
    bool flipX = false, flipY = false;
    Rect localRect;  // in node space
    Insets insets;   // nine-slice insets (0 for plain quads)
    AffineTransform transform;  // node to world
    Color3B color;
    uint8_t opacity = 255;
    // Gradient fills: the colour at the far end of `gradientVector`.
    bool gradient = false;
    Color3B endColor;
    uint8_t endOpacity = 255;
    Point gradientVector;
};

enum E_TextAlignH { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
enum E_TextAlignV { kTextAlignTop = 0, kTextAlignMiddle = 1, kTextAlignBottom = 2 };

struct TextRecord {
    const Node* node = nullptr;
    std::string text;
    std::string font;  // font name, or the .fnt file of a bitmap label
    float fontSize = 0;
    Color3B color;
    uint8_t opacity = 255;
    Size dimensions;
    int hAlign = kTextAlignLeft;
    int vAlign = kTextAlignMiddle;
    AffineTransform transform;
    Point offset;  // extra displacement in node space (shadows, borders)
};

enum E_PolygonMode { kPolygonPlain = 0, kPolygonStrip = 1, kPolygonFan = 2 };

struct PolygonRecord {
    std::vector<Point> points;  // world points in order
    Color4F color;
    bool filled = true;
    int mode = kPolygonPlain;
};

struct CircleRecord {
    Point center;  // world
    float radius = 0;
    Color4F color;
    bool filled = true;
};

struct ScissorBeginRecord {
    Rect worldRect;  // intersected with the enclosing scissor
    Rect pixelRect;  // in frame pixels, lower-left origin
};
struct ScissorEndRecord {};

using DrawRecord =
    std::variant<QuadRecord, TextRecord, PolygonRecord, CircleRecord, ScissorBeginRecord, ScissorEndRecord>;

class DrawRecorder {
public:
    DrawRecorder() { m_transforms.reserve(32); }

    // Clears the records and the stacks; the scale and offsets map world to frame pixels.
    void begin(float viewScale = 1.f, Point viewOffset = Point());

    // The current node-to-world transform.
    const AffineTransform& currentTransform() const { return m_current; }
    // Multiplies the current transform by a node-to-parent transform.
    void pushTransform(const AffineTransform& local);
    void popTransform();

    // Records. Quads and texts take the current transform.
    void quad(QuadRecord record);
    void text(TextRecord record);
    void polygon(PolygonRecord record);
    void circle(CircleRecord record);
    // Clips to `worldRect` (intersected with the enclosing scissor) until popScissor.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    // Rectangle in world space of the innermost scissor, or false when none.
    bool currentScissor(Rect& out) const;

    const std::vector<DrawRecord>& records() const { return m_records; }
    std::vector<DrawRecord> takeRecords() { return std::move(m_records); }

private:
    std::vector<DrawRecord> m_records;
    std::vector<AffineTransform> m_transforms;
    AffineTransform m_current;
    std::vector<Rect> m_scissors;
    float m_scale = 1.f;
    Point m_offset;
};

}  // namespace engine
