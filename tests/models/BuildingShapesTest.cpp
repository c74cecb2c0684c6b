// The buildings' hit outlines: the even-odd point test and the outline table as the city map sets it
// up (scale factor 2).
#include <gtest/gtest.h>

#include <vector>

#include "System/Hometown/BuildingShapes.h"

namespace {

// Hands the points to Set in the given order, with zero as the centroid.
b2PolygonShape shapeOf(const std::vector<b2Vec2>& points) {
    b2PolygonShape s;
    s.Set(points.data(), static_cast<int>(points.size()), b2Vec2_zero);
    return s;
}

TEST(BuildingShapes, PointTest) {
    // A square 0..10 and a diamond whose corners lie on x = 5 and y = 5.
    const b2PolygonShape square = shapeOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const b2PolygonShape diamond = shapeOf({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    const b2PolygonShape empty;
    struct Case {
        const char* what;
        const b2PolygonShape* shape;
        b2Vec2 p;
        bool inside;
    };
    // The rows follow from one rule: an edge counts when p.y is at or above its lower y and below
    // its upper y, and it crosses that height strictly to the right of p.x; an odd count is
    // inside. For the diamond at (4, 5), the upper right edge crosses at x = 10 and counts, the
    // upper left one crosses at 0 and does not, and the two lower edges end at y = 5 and drop out.
    // That leaves one crossing, so inside.
    const Case cases[] = {
        {"no points contain nothing", &empty, {0, 0}, false},
        {"inside", &square, {5, 5}, true},
        {"outside", &square, {11, 5}, false},
        {"on the lower horizontal edge: decided by the sides (lower y counts)", &square, {5, 0}, true},
        {"on the upper horizontal edge: the sides' upper y does not count", &square, {5, 10}, false},
        {"a crossing exactly at p.x does not count (left side)", &square, {0, 5}, true},
        {"a crossing exactly at p.x does not count (right side)", &square, {10, 5}, false},
        {"at a corner's y, lower ends count once", &diamond, {4, 5}, true},
        {"the bottom corner: two edges start there, both cross to the right", &diamond, {4.9f, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shape->TestPoint(c.p), c.inside) << c.what;
}

TEST(BuildingShapes, SetKeepsOrderAndNormalisesEdges) {
    // Edge i runs from vertex i to the next, and the last one closes back to vertex 0. The normal
    // of (dx, dy) is (dy, -dx) divided by its length. These points run clockwise with y up, so the
    // normals point inwards.
    const b2PolygonShape s = shapeOf({{0, 0}, {0, 4}, {3, 4}});
    EXPECT_EQ(s.m_vertexCount, 3);
    EXPECT_FLOAT_EQ(s.m_vertices[1].y, 4);
    EXPECT_FLOAT_EQ(s.m_normals[0].x, 1);  // edge (0, 4) -> normal (4, 0) normalised
    EXPECT_FLOAT_EQ(s.m_normals[0].y, 0);
    EXPECT_FLOAT_EQ(s.m_normals[2].x, -0.8f);  // edge (-3, -4) -> (-4, 3) / 5
    EXPECT_FLOAT_EQ(s.m_normals[2].y, 0.6f);
    // More than the record holds: only the first 32 are kept.
    std::vector<b2Vec2> many(40, b2Vec2{1, 1});
    b2PolygonShape big;
    big.Set(many.data(), 40, b2Vec2_zero);
    EXPECT_EQ(big.m_vertexCount, b2PolygonShape::kMaxVertices);
}

TEST(BuildingShapes, OutlineTable) {
    for (int tag = buildingshapes::kFirstTag; tag <= buildingshapes::kLastTag; ++tag)
        buildingshapes::setOutline(tag, 403, 328, 2);
    // Tags just outside the table give nullptr, whereas 123 is in the table without an outline and
    // gives a shape with no points. Callers have to handle both cases.
    EXPECT_EQ(buildingshapes::shapeForTag(100), nullptr);
    EXPECT_EQ(buildingshapes::shapeForTag(125), nullptr);
    EXPECT_EQ(buildingshapes::store()[0].m_vertexCount, 0);
    EXPECT_EQ(buildingshapes::shapeForTag(123)->m_vertexCount, 0);
    EXPECT_EQ(buildingshapes::shapeForTag(118)->m_vertexCount, 13);
    EXPECT_EQ(buildingshapes::shapeForTag(109)->m_vertexCount, 18);
    // The stored coordinate is the table value times the scale factor: -201.3 * 2 = -402.6. The
    // centroid's x is half the picture width, 403 / 2 = 201.5.
    EXPECT_FLOAT_EQ(buildingshapes::shapeForTag(118)->m_vertices[0].x, -402.6f);
    EXPECT_FLOAT_EQ(buildingshapes::shapeForTag(118)->m_centroid.x, 201.5f);

    // Dereferences the lookup unchecked, so it may be used just for tags inside the table.
    const auto hits = [](int tag, float x, float y) { return buildingshapes::shapeForTag(tag)->TestPoint({x, y}); };
    // The main-city picture is 403 x 328: 50 right of its centre tests (100, 0) and misses; 100 left and
    // 50 down hits.
    const b2Vec2 right = buildingshapes::testPointFor(201.5f + 50, 164, 403, 328);
    EXPECT_FLOAT_EQ(right.x, 100);
    EXPECT_FLOAT_EQ(right.y, 0);
    EXPECT_FALSE(hits(118, right.x, right.y));
    // The offset from the centre is doubled, like the outline: (-100, -50) becomes (-200, -100).
    const b2Vec2 leftDown = buildingshapes::testPointFor(201.5f - 100, 164 - 50, 403, 328);
    EXPECT_TRUE(hits(118, leftDown.x, leftDown.y));
    // The notch of 102 (between -22,-65.4 and 4.9,-65.4, table units) is outside; above it inside.
    EXPECT_FALSE(hits(102, -10 * 2, -80 * 2));
    // Multiplying by 2 turns table units into the scaled ones that the stored outline uses.
    EXPECT_TRUE(hits(102, -10 * 2, -40 * 2));
    // Shared outlines.
    for (const auto& [a, b] : {std::pair{101, 118}, std::pair{121, 124}}) {
        const b2PolygonShape* x = buildingshapes::shapeForTag(a);
        const b2PolygonShape* y = buildingshapes::shapeForTag(b);
        // Stops the test on different counts, before the loop reads points that one of the shapes
        // does not have.
        ASSERT_EQ(x->m_vertexCount, y->m_vertexCount);
        for (int i = 0; i < x->m_vertexCount; ++i) {
            EXPECT_EQ(x->m_vertices[static_cast<size_t>(i)].x, y->m_vertices[static_cast<size_t>(i)].x);
            EXPECT_EQ(x->m_vertices[static_cast<size_t>(i)].y, y->m_vertices[static_cast<size_t>(i)].y);
        }
        EXPECT_EQ(hits(a, -150, -100), hits(b, -150, -100));
    }
    // Without points there are no edges to cross, so even the origin misses.
    EXPECT_FALSE(hits(123, 0, 0));
}

}  // namespace
