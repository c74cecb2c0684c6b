#pragma once
// The hand-drawn outlines of the buildings on the city map. A building's picture is much larger than
// the building and neighbours overlap, so a tap counts for a building only inside its outline.
//
// Outlines are not convex and their points come in no fixed winding: the set-up keeps the points as
// given, and the point test is an even-odd crossing count that needs neither normals nor convexity.
#include <array>
#include <cstdint>
#include <span>

struct b2Vec2 {
    float x = 0;
    float y = 0;
};

extern const b2Vec2 b2Vec2_zero;

class b2Shape {
public:
    enum Type { e_circle = 0, e_polygon = 1 };
    virtual ~b2Shape() = default;
    virtual bool TestPoint(const b2Vec2& p) const = 0;
    Type m_type = e_polygon;
    float m_radius = 0;
};

class b2PolygonShape : public b2Shape {
public:
    static constexpr int kMaxVertices = 32;
    // Stores the points in the order given (at most kMaxVertices; more are not stored), their edge
    // normals and the centroid.
    void Set(const b2Vec2* points, int count, const b2Vec2& centroid);
    // Whether the point lies inside by the even-odd rule, in the outline's own coordinates. An
    // outline without points contains nothing.
    bool TestPoint(const b2Vec2& p) const override;

    b2Vec2 m_centroid;
    std::array<b2Vec2, kMaxVertices> m_vertices{};
    std::array<b2Vec2, kMaxVertices> m_normals{};
    int m_vertexCount = 0;
};

namespace buildingshapes {

inline constexpr int kFirstTag = 101;
inline constexpr int kLastTag = 124;
inline constexpr int kStoreSize = 25;  // indexed by node tag - 100; index 0 unused

// The outline of a site in table units (relative to the picture's centre, y upwards); empty for the
// world boss (123) and for tags outside 101 to 124.
std::span<const b2Vec2> outlinePoints(int tag);

// The process-wide outline store, all outlines empty until set.
std::array<b2PolygonShape, kStoreSize>& store();
// The stored outline of a tag; null outside 101 to 124.
b2PolygonShape* shapeForTag(int tag);

// Sets the tag's stored outline: the table points times the scale factor, centred on the picture
// (half its content width and height). Does nothing for a tag outside 101 to 124.
void setOutline(int tag, float contentWidth, float contentHeight, int scale);

// The point the site test checks for a touch at (lx, ly) in the building picture's node space:
// relative to the picture's centre and doubled.
b2Vec2 testPointFor(float lx, float ly, float contentWidth, float contentHeight);

}  // namespace buildingshapes
