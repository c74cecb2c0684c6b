/*
 * Decides whether a point lies within an irregular outline instead of a plain rectangle.
 * setOutline takes the constant table of a tag, scales it and writes it into that tag's slot of
 * one shared store. testPointFor then moves a point from content coordinates into the same centred
 * frame, and TestPoint on the shape from shapeForTag gives the answer. setOutline therefore has to
 * run for a tag before its shape is tested, and again when the scale or content size changes.
 */
#include "System/Hometown/BuildingShapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

const b2Vec2 b2Vec2_zero{0.0f, 0.0f};

// Copies the vertices and derives one normal for each edge. The centroid is stored as given, not
// computed from the points. TestPoint reads neither normals nor centroid, so a hit depends on the
// vertices alone.
void b2PolygonShape::Set(const b2Vec2* points, int count, const b2Vec2& centroid) {
    // Extra points are dropped, and a negative count becomes 0. With n at 0 the loops below don't
    // run, so the modulo by n is never reached.
    const int n = std::clamp(count, 0, kMaxVertices);
    m_vertexCount = n;
    for (int i = 0; i < n; ++i) m_vertices[static_cast<size_t>(i)] = points[i];
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = m_vertices[static_cast<size_t>(i)];
        const b2Vec2& b = m_vertices[static_cast<size_t>((i + 1) % n)];
        // The edge turned by a quarter to its right: from (0,0) to (3,4) this is (4,-3), and after
        // division by the length 5 it is (0.8,-0.6). It points outward when the vertices run
        // counterclockwise with y up, as in k102, and inward when they run clockwise, as in k109
        // and k122.
        b2Vec2 normal{b.y - a.y, -(b.x - a.x)};
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
        // Two coinciding vertices give a length of 0, and the normal then stays unscaled rather
        // than being divided by zero.
        if (length >= FLT_EPSILON) {
            const float inv = 1.0f / length;
            normal.x *= inv;
            normal.y *= inv;
        }
        m_normals[static_cast<size_t>(i)] = normal;
    }
    m_centroid = centroid;
}

// Counts the edges crossed by a ray from p toward larger x; an odd count means inside. This works
// for concave outlines and either winding, and a shape without vertices gives false.
bool b2PolygonShape::TestPoint(const b2Vec2& p) const {
    int crossings = 0;
    const int n = m_vertexCount;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = m_vertices[static_cast<size_t>(i)];
        const b2Vec2& b = m_vertices[static_cast<size_t>((i + 1) % n)];
        // The skip also keeps ey from being zero in the division below. k102 has such an edge,
        // from (-22,-65.4) to (4.9,-65.4).
        if (a.y == b.y) continue;  // horizontal edges never count
        const double py = p.y;
        const double lower = std::min<double>(a.y, b.y);
        const double upper = std::max<double>(a.y, b.y);
        // The half-open range counts a vertex once where the outline passes through it. At scale 1
        // and y -28.7, the k102 edge ending at (135.5,-28.7) from below is skipped and the one
        // leaving it upward is counted, so the ray gets one crossing, not two.
        if (py < lower || py >= upper) continue;  // each edge covers [lower y, upper y)
        const double dy = static_cast<float>(p.y - a.y);
        const double ex = static_cast<float>(b.x - a.x);
        const double ey = static_cast<float>(b.y - a.y);
        // Where the edge meets the ray's height. For k102 at scale 1 and p (20,-20), the edge from
        // (135.5,-28.7) to (101.4,29.2) gives about 130.4, which lies right of p. The other edge
        // at that height lies left of it, so the count is 1 and p is inside.
        const double x = dy * ex / ey + static_cast<double>(a.x);
        if (x > static_cast<double>(p.x)) ++crossings;
    }
    return (crossings & 1) != 0;
}

namespace buildingshapes {
namespace {

// Vertices are offsets from the centre of the content, listed in order around the outline. The
// first point isn't repeated at the end, because Set and TestPoint join the last vertex to the
// first.
constexpr b2Vec2 k102[] = {{-107.5f, -64.5f}, {-64.4f, -98}, {-26.9f, -99.3f}, {-22, -65.4f}, {4.9f, -65.4f},
                           {17.1f, -98}, {132.7f, -95.6f}, {135.5f, -28.7f}, {101.4f, 29.2f}, {93.4f, 98.4f},
                           {28, 16.2f}, {-62.3f, 12.7f}, {-85.5f, 73.8f}, {-114.9f, 36.8f}, {-108.7f, -35.2f}};
constexpr b2Vec2 k103[] = {{-92.7f, -72.2f}, {-27.8f, -74}, {-3.2f, -60.8f}, {26.1f, -62.3f}, {25.1f, -78.4f},
                           {58.1f, -79.8f}, {108.6f, -51.2f}, {98.1f, 7.8f}, {13.2f, 9.1f}, {-29, 41.1f},
                           {-42.5f, 75.5f}, {-49.1f, 55.2f}, {-49, 29.5f}, {-86.3f, 12.8f}, {-93.1f, -40.9f}};
constexpr b2Vec2 k104[] = {{-125.1f, -17.5f}, {-97.4f, -43.1f}, {-98.4f, -92.4f}, {-7.2f, -102.2f},
                           {74.4f, -68.9f}, {89.7f, 41.9f}, {45.7f, 110.4f}, {-8.3f, 100.2f},
                           {-56.2f, 113.6f}, {-80.1f, 59.5f}, {-75.9f, 43}, {-104.2f, 3.5f}};
constexpr b2Vec2 k105[] = {{-104.4f, -32.1f}, {-77.3f, -32.2f}, {-77.6f, -61}, {-21.6f, -61}, {-6.7f, -34.3f},
                           {38.7f, -35.4f}, {37, -68.3f}, {69.1f, -68.3f}, {104.4f, -16.2f}, {106.8f, 33.3f},
                           {12.6f, 31.2f}, {-28.8f, 64.8f}, {-44.9f, 100.2f}, {-64.4f, 29.8f}, {-86, 62.4f},
                           {-104.8f, 8.6f}};
constexpr b2Vec2 k106[] = {{-88.9f, -27.3f}, {-54.8f, -82.6f}, {-21.1f, -82.3f}, {-20.1f, -50.4f}, {0.6f, -50.4f},
                           {10.6f, -79.3f}, {107.2f, -74.3f}, {109.2f, -21.2f}, {83.8f, 28.2f}, {75.3f, 81.4f},
                           {25.8f, 20.4f}, {-52.9f, 16.2f}, {-71.9f, 60.8f}, {-93, 34.2f}, {-92.9f, 0.4f}};
constexpr b2Vec2 k107[] = {{-105.1f, -27.7f}, {-58.7f, -78.1f}, {68.3f, -77}, {19.1f, -18.9f}, {20.1f, 25.2f},
                           {-2.6f, 34.9f}, {27.9f, 51.8f}, {-30.7f, 100.5f}, {-83.8f, 53.6f}, {-46.5f, 35},
                           {-72.6f, 26}, {-64.5f, -15.5f}, {-104.5f, -27.5f}};
constexpr b2Vec2 k108[] = {{-70.4f, -56.2f}, {-8, -93.3f}, {67.6f, -90.7f}, {71.4f, -27.1f}, {18.7f, 65},
                           {31.9f, 81.2f}, {-7.1f, 115.4f}, {-38.5f, 88.3f}, {-24.7f, 63.2f}, {-69.8f, 24},
                           {-68.5f, -31.2f}};
// With 18 points this is the longest table. kMaxVertices must not fall below that, or setOutline
// would cut the outline short and close it with a wrong edge.
constexpr b2Vec2 k109[] = {{-182.8f, -116.6f}, {-178.2f, -33}, {-162.4f, 4.3f}, {-161, 33.9f}, {-140.4f, -25},
                           {-103.3f, 15.8f}, {-108.9f, 68.4f}, {-83.7f, 130.6f}, {-55.8f, 83.8f}, {-42.6f, 112.1f},
                           {-29.2f, 57.5f}, {-14.2f, 59.5f}, {9.1f, 41.1f}, {26.7f, 113.6f}, {44.3f, 46.7f},
                           {46.2f, -78.6f}, {-52.7f, -122.7f}, {-120.2f, -129.8f}};
constexpr b2Vec2 k110[] = {{-72.2f, -59.1f}, {-22.6f, -60.9f}, {-3.4f, -45.1f}, {17.2f, -48.7f}, {16.1f, -62.2f},
                           {47.1f, -62.9f}, {86.5f, -42.2f}, {77.5f, 5.7f}, {34.7f, 12.9f}, {3.4f, 7.7f},
                           {-31.6f, 55.7f}, {-38.2f, 46.6f}, {-38.9f, 24.5f}, {-66.5f, 5.2f}, {-73.4f, -30}};
constexpr b2Vec2 k111[] = {{-72, -48.6f}, {22.5f, -57.4f}, {49.2f, -30}, {50.2f, 4.3f}, {6.1f, 56},
                           {-16.6f, 34.5f}, {-28.6f, -0.5f}, {-58.8f, 24.5f}, {-74, -13.1f}};
constexpr b2Vec2 k112[] = {{-67.2f, -56.6f}, {-0.1f, -56.8f}, {13.1f, -37.6f}, {69.4f, -39}, {73.2f, 7.1f},
                           {31.4f, 9.2f}, {9.9f, 41.3f}, {-0.4f, 9}, {-45.4f, 55.8f}, {-72.2f, -17.1f},
                           {-70.9f, -36.3f}};
constexpr b2Vec2 k113[] = {{-48.1f, -57.7f}, {62.7f, -56}, {63.7f, -7.9f}, {39.2f, 57.5f}, {5.6f, 12.6f},
                           {-1.7f, 34.6f}, {-16.2f, 11.9f}, {-36.6f, 20.8f}, {-54, 4.2f}, {-54, -37.4f}};
constexpr b2Vec2 k114[] = {{-81.5f, -7}, {-42.2f, -54.1f}, {-14.5f, -55.4f}, {-16.9f, -30.9f}, {40, -32.3f},
                           {54.5f, -52.1f}, {81.7f, -53.1f}, {85.9f, -17.3f}, {66.8f, 27.5f}, {-30.9f, 22.5f},
                           {-44.4f, 10.4f}, {-61.1f, 53.3f}, {-83.6f, 25.8f}};
constexpr b2Vec2 k115[] = {{-101.9f, -82.8f}, {-5.5f, -115.5f}, {85.6f, -120.7f}, {110.9f, -111.1f}, {97.5f, 10.1f},
                           {34, 36.9f}, {39.4f, 87.1f}, {62.5f, 119.8f}, {-14.4f, 106.1f}, {-38.3f, 68},
                           {-61.6f, -4.6f}, {-81.2f, 37}, {-94.7f, 9.2f}, {-95.4f, -60.1f}};
constexpr b2Vec2 k116[] = {{-126.1f, -100.8f}, {-30.9f, -102.9f}, {10.5f, -83.8f}, {111.9f, -81.5f},
                           {105.1f, -28.1f}, {43.6f, 34.5f}, {12.8f, 0.9f}, {-15.2f, 70.8f}, {-91.7f, 54.1f},
                           {-101, -1.6f}, {-124.7f, -27.4f}, {-124.5f, -69.5f}};
constexpr b2Vec2 k117[] = {{-76.7f, -84.4f}, {-15.9f, -83.8f}, {8.3f, -70}, {49.9f, -74.1f}, {77.8f, -64.8f},
                           {62.3f, 50.9f}, {33.6f, 55.2f}, {18.7f, 86.9f}, {3.6f, 86.2f}, {-17.2f, 46.1f},
                           {-35.8f, 45.8f}, {-36.8f, 15.4f}, {-55.2f, 9.7f}, {-79.8f, -35.2f}};
constexpr b2Vec2 k118[] = {{-201.3f, -133.1f}, {-112.7f, -163.6f}, {-2.7f, -163.6f}, {82.9f, -133.3f},
                           {52.5f, -16.6f}, {30.8f, -55.6f}, {-30.2f, 31.6f}, {-59.9f, 135.5f}, {-93, 28.9f},
                           {-151.7f, -54.2f}, {-170, -16.3f}, {-184.2f, -38.4f}, {-201.4f, -102.7f}};
constexpr b2Vec2 k119[] = {{-62.5f, -99.2f}, {91.8f, -101.3f}, {75.9f, -29.3f}, {64.9f, -52.9f}, {49.5f, -41.8f},
                           {52.4f, -5.7f}, {21.5f, 88.3f}, {1.8f, 38.7f}, {-28.7f, 39.8f}, {-41.8f, 20.5f},
                           {-48.5f, -32.2f}, {-67.5f, -32.9f}, {-79.2f, -8.3f}, {-90.2f, -46.5f}, {-91.3f, -71}};
constexpr b2Vec2 k120[] = {{-84.4f, -61.8f}, {-5.3f, -97.5f}, {85.3f, -95.8f}, {75.3f, 21.5f}, {58.2f, 11.3f},
                           {17.8f, 43}, {-7.1f, 95.8f}, {-29.1f, 44.1f}, {-62.8f, 13.6f}, {-77, 34.2f},
                           {-90.6f, -0.2f}, {-88.5f, -31.6f}};
constexpr b2Vec2 k121[] = {{-162, -59.5f}, {-85, -108.3f}, {4.7f, -111}, {77, -89.5f}, {117.2f, -54.6f},
                           {110.6f, 57.7f}, {63.3f, 115.9f}, {9.4f, 78.5f}, {-81.7f, 79.8f}, {-126.8f, 95.6f},
                           {-159, 62.7f}};
constexpr b2Vec2 k122[] = {{-154.8f, -23.3f}, {-129.2f, 32.6f}, {-81.6f, 27.3f}, {-52.1f, 65.8f}, {-3.4f, 161.7f},
                           {34.7f, 123.1f}, {80.8f, 48.5f}, {140.8f, -4.5f}, {138.1f, -103.7f}, {116.1f, -128.4f},
                           {-0.1f, -150}, {-55, -148.9f}, {-128.9f, -130}, {-153.5f, -22}};

// By tag - 101; 101 shares the main city's outline and 124 the arena's; 123 has none.
constexpr std::span<const b2Vec2> kOutlines[] = {
    k118, k102, k103, k104, k105, k106, k107, k108, k109, k110, k111, k112,
    k113, k114, k115, k116, k117, k118, k119, k120, k121, k122, {},   k121};
// A new tag needs an entry above as well as a higher kLastTag. Only the number of entries is
// checked here, not their order, so an entry in the wrong place would still build.
static_assert(std::size(kOutlines) == kLastTag - kFirstTag + 1);

}  // namespace

// An empty span comes back both for a tag out of range and for 123. The points are constants, so
// the span stays valid for the whole run.
std::span<const b2Vec2> outlinePoints(int tag) {
    if (tag < kFirstTag || tag > kLastTag) return {};
    return kOutlines[tag - kFirstTag];
}

// One array for the whole program, created on the first call. Shapes are handed out by reference
// or pointer, so a change through one caller is seen by all others.
std::array<b2PolygonShape, kStoreSize>& store() {
    static std::array<b2PolygonShape, kStoreSize> shapes{};
    return shapes;
}

b2PolygonShape* shapeForTag(int tag) {
    if (tag < kFirstTag || tag > kLastTag) return nullptr;
    // The store counts from 100 while the outline table counts from kFirstTag, so tag 101 uses
    // slot 1 here but entry 0 there. kStoreSize has to stay above kLastTag - 100.
    return &store()[static_cast<size_t>(tag - 100)];
}

// Does nothing for a tag out of range. Tag 123 gets a shape with no vertices, which no point can
// hit.
void setOutline(int tag, float contentWidth, float contentHeight, int scale) {
    b2PolygonShape* shape = shapeForTag(tag);
    if (!shape) return;
    const std::span<const b2Vec2> table = outlinePoints(tag);
    std::array<b2Vec2, b2PolygonShape::kMaxVertices> points{};
    const size_t n = std::min(table.size(), points.size());
    const float k = static_cast<float>(scale);
    // Scaling starts from the constant table, not from the stored shape, so repeated calls replace
    // the outline and don't multiply the scale.
    for (size_t i = 0; i < n; ++i) points[i] = {table[i].x * k, table[i].y * k};
    shape->Set(points.data(), static_cast<int>(n), b2Vec2{contentWidth * 0.5f, contentHeight * 0.5f});
}

// Expects the point relative to the lower left corner of the content, the origin from which half
// the size leads to the centre.
b2Vec2 testPointFor(float lx, float ly, float contentWidth, float contentHeight) {
    const float x = lx - contentWidth * 0.5f;
    const float y = ly - contentHeight * 0.5f;
    // The offset from the centre is doubled whatever scale setOutline was given, so the two must
    // be chosen together. In content of 200 x 160, the point (110,70) is (10,-10) from the centre
    // and is tested as (20,-20). At scale 1 an outline thus covers half its table size in content
    // units, and at scale 2 its full size.
    return {x + x, y + y};
}

}  // namespace buildingshapes
