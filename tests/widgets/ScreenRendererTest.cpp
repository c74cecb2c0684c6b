// Frames drawn into pictures, checked by their pixels: quads with tint and opacity, rotated and
// flipped sheet frames, nine-slices, gradients, texts in their boxes, clipped scroll views.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <functional>

#include "support/WidgetFixtures.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScreenRenderer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextLabel.h"

using namespace engine;

namespace {

// Draws frames into an in-memory picture and judges them by sampled pixels or by the box around
// all non-black ones. Test pictures are painted pixel by pixel and encoded as PNG, so the expected
// colour at a sampled point follows from the layout. A typical test writes its files, creates and
// places a node, runs it as the scene, renders a redraw and then samples. Most sampling uses
// design coordinates, with y upwards, which are turned into image rows counted from the top.
// Unpainted areas are expected to be black, which is what makes the ink search work.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhitePixel = 0xffffffff;

// PNG bytes of a w × h picture whose pixel (x, y from the top) is pixel(x, y), as opaque ARGB.
std::string pngOf(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    // This format holds each pixel as a native 32-bit value with colour premultiplied by alpha.
    // Premultiplying changes nothing at alpha 0xff, so opaque colours can be stored directly.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are addressed through the stride because cairo may pad them beyond w × 4 bytes.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = pixel(x, y);
    // The pixels were written behind cairo's back, so it has to be told before it reads the
    // surface again.
    cairo_surface_mark_dirty(s);
    std::string out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            // Cairo may deliver the PNG in several pieces, so each call appends to the string
            // passed as the closure.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// The frame as drawn at 960 × 640, scale 1: design (x, y) is pixel (x, 640 − y).
Color4B at(const ScreenRenderer& r, float x, float y) {
    // The casts truncate, so half-pixel offsets pick a definite row: y = 639.5 gives 0.5, row 0,
    // and y = 0.5 gives 639.5, row 639. A y of 0 would give 640, one past the last row.
    return r.pixelAt(static_cast<int>(x), static_cast<int>(640 - y));
}

// Compares red, green and blue but not alpha. The default tolerance of 3 absorbs rounding in
// blending, and the casts make the messages print channels as numbers.
void expectColour(const Color4B& got, int r, int g, int b, const std::string& where, int tolerance = 3) {
    EXPECT_LE(std::abs(got.r - r), tolerance) << where << " r=" << int(got.r);
    EXPECT_LE(std::abs(got.g - g), tolerance) << where << " g=" << int(got.g);
    EXPECT_LE(std::abs(got.b - b), tolerance) << where << " b=" << int(got.b);
}

// The starting values lie beyond any real picture, so the first inked pixel replaces all four
// bounds. With no ink the minima stay huge, the maxima stay −1 and count stays 0.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};
// Non-black pixels of the picture (image rows from the top).
InkBox inkOf(const ScreenRenderer& r) {
    InkBox b;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const Color4B c = r.pixelAt(x, y);
            // The three channels are summed, so near-black traces are ignored: (10, 10, 9) sums to
            // 29 and is skipped, while (10, 10, 10) counts.
            if (c.r + c.g + c.b < 30) continue;
            ++b.count;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    return b;
}

// Every inked pixel lies in columns [left, right] and rows [top, bottom].
void expectInkWithin(const InkBox& ink, int left, int top, int right, int bottom, const std::string& what = "") {
    // An empty box passes all four checks, because its minima are huge and its maxima are −1.
    // Callers therefore have to prove by a count or a sampled pixel that something was drawn.
    EXPECT_GE(ink.minX, left) << what;
    EXPECT_LE(ink.maxX, right) << what;
    EXPECT_GE(ink.minY, top) << what;
    EXPECT_LE(ink.maxY, bottom) << what;
}

// Redraws the running scene at scale 1 with no offset, the mapping that at() relies on. Call it
// after runScene.
ScreenRenderer& render(support::WidgetEnv& env, ScreenRenderer& r) {
    r.render(env.redraw(), 1.f, Point());
    return r;
}

}  // namespace

TEST(ScreenRenderer, TintedQuadAtItsPositionWithHalfOpacity) {
    support::WidgetEnv env;
    env.writeFile("white.png", pngOf(10, 10, [](int, int) { return kWhitePixel; }));
    Sprite* s = Sprite::createWithFile("white.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(Point(100, 100));
    s->setColor(Color3B{255, 0, 0});
    s->setOpacity(128);
    env.runScene(s);
    ScreenRenderer r(960, 640);
    render(env, r);
    // White tinted red is (255, 0, 0), and opacity 128 over black leaves 255 × 128 / 255 = 128.
    // The 10 × 10 quad is centred on (100, 100) and spans 95 to 105, so the last two samples miss
    // it by about 5 points.
    expectColour(at(r, 100, 100), 128, 0, 0, "inside");
    expectColour(at(r, 96, 104), 128, 0, 0, "near the corner");
    expectColour(at(r, 90, 100), 0, 0, 0, "left of it");
    expectColour(at(r, 100, 110), 0, 0, 0, "above it");
    EXPECT_TRUE(r.missingPictures().empty());
}

TEST(ScreenRenderer, RotatedSheetFrameIsTurnedBackAndFlipped) {
    // The frame is 4 × 2: green at its top-left pixel, red in the rest of its left half, blue on the
    // right. In the sheet it lies turned 90° clockwise at (0, 0), 2 wide and 4 high.
    auto sheet = [](int x, int y) -> uint32_t {
        // A clockwise turn sends frame pixel (col, row) to sheet pixel (1 − row, col). Green at
        // (0, 0) therefore lands at (1, 0), and the right half, columns 2 and 3, fills sheet rows
        // 2 and 3. Black around the frame exposes sampling outside it.
        if (x >= 2 || y >= 4) return 0xff000000;
        if (y >= 2) return kBlue;
        return x == 1 && y == 0 ? kGreen : kRed;
    };
    struct Case {
        bool flipX, flipY;
        int greenCol, greenRow;  // the green block among 4 × 2 blocks shown
    };
    // The flips act on the frame as shown, after it is turned back: flipX moves green from column
    // 0 to 3 and flipY from row 0 to 1. Swapping the axes would put green in the wrong block.
    const Case cases[] = {{false, false, 0, 0}, {true, false, 3, 0}, {false, true, 0, 1}, {true, true, 3, 1}};
    for (const Case& c : cases) {
        support::WidgetEnv env;
        env.writeFile("sheet.png", pngOf(8, 8, sheet));
        support::FrameSpec f;
        f.name = "f.png";
        // The rectangle gives the upright size, 4 × 2, although the frame covers 2 × 4 pixels of
        // the sheet.
        f.rect = Rect(0, 0, 4, 2);
        f.rotated = true;
        env.writeFile("sheet.plist", support::frameListXml("sheet.png", {f}));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
        Sprite* s = Sprite::createWithSpriteFrameName("f.png");
        ASSERT_NE(s, nullptr);
        s->setScale(10);
        s->setPosition(Point(480, 320));  // shows 40 × 20 from (460, 310)
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        env.runScene(s);
        ScreenRenderer r(960, 640);
        render(env, r);
        const std::string name = std::string("flipX ") + (c.flipX ? "on" : "off") + ", flipY " + (c.flipY ? "on" : "off");
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 2; ++row) {
                // The centre of a 10 × 10 block, with rows counted down from the top edge at 330:
                // block (3, 1) is sampled at (495, 315).
                const float x = 460 + col * 10 + 5, y = 330 - row * 10 - 5;
                // Only flipX moves the red half; flipY swaps rows, and both rows share the same
                // halves.
                const bool leftHalf = c.flipX ? col >= 2 : col < 2;
                const std::string where = name + " block " + std::to_string(col) + "," + std::to_string(row);
                // Filtering mixes in a little of the neighbouring picture pixel half a pixel away.
                constexpr int kFiltered = 32;
                // Green is tested first because its block lies inside the half that is otherwise
                // red.
                if (col == c.greenCol && row == c.greenRow)
                    expectColour(at(r, x, y), 0, 255, 0, where, kFiltered);
                else if (leftHalf)
                    expectColour(at(r, x, y), 255, 0, 0, where, kFiltered);
                else
                    expectColour(at(r, x, y), 0, 0, 255, where, kFiltered);
            }
    }
}

TEST(ScreenRenderer, NineSliceKeepsItsCornersAtEverySize) {
    // 6 × 6: 2 × 2 red corners, green edges, a blue middle; insets of 2 all round.
    auto picture = [](int x, int y) -> uint32_t {
        const bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
        if (edgeX && edgeY) return kRed;
        if (edgeX || edgeY) return kGreen;
        return kBlue;
    };
    // Both sizes stretch the 2 × 2 middle unevenly: to 56 × 36 in the first and 196 × 8 in the
    // second. The low one leaves little room between the corners, and they must still be 2 pixels
    // each way.
    const Size sizes[] = {Size(60, 40), Size(200, 12)};
    for (const Size& size : sizes) {
        support::WidgetEnv env;
        env.writeFile("box.png", pngOf(6, 6, picture));
        NineSliceSprite* n = NineSliceSprite::create("box.png", Insets{2, 2, 2, 2});
        ASSERT_NE(n, nullptr);
        n->setPreferredSize(size);
        // With the anchor at the lower-left corner, the position is that corner and the edges
        // below are simple sums.
        n->setAnchorPoint(Point(0, 0));
        n->setPosition(Point(100, 100));
        env.runScene(n);
        ScreenRenderer r(960, 640);
        render(env, r);
        const std::string name = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
        const float left = 100, bottom = 100, right = 100 + size.width, top = 100 + size.height;
        expectColour(at(r, left + 0.5f, top - 0.5f), 255, 0, 0, name + " top-left corner");
        expectColour(at(r, right - 1.5f, bottom + 1.5f), 255, 0, 0, name + " bottom-right corner");
        // This is the first column past the 2-pixel corner. If corners grew with the box, a
        // 60-wide one would have a 20-wide corner and this pixel would be red.
        expectColour(at(r, left + 2.5f, top - 0.5f), 0, 255, 0, name + " top edge beside the corner");
        expectColour(at(r, left + size.width / 2, top - 1.5f), 0, 255, 0, name + " top edge");
        expectColour(at(r, left + 0.5f, bottom + size.height / 2), 0, 255, 0, name + " left edge");
        expectColour(at(r, left + size.width / 2, bottom + size.height / 2), 0, 0, 255, name + " middle");
        expectColour(at(r, right + 1.5f, bottom + size.height / 2), 0, 0, 0, name + " beside it");
    }
}

TEST(ScreenRenderer, GradientRunsFromStartToEndAlongItsVector) {
    support::WidgetEnv env;
    GradientLayer* g = GradientLayer::create(Color4B{255, 0, 0, 255}, Color4B{0, 0, 255, 255});  // vector (0, −1)
    ASSERT_NE(g, nullptr);
    env.runScene(g);
    ScreenRenderer r(960, 640);
    render(env, r);
    // Half-point offsets reach the outermost rows, 0 and 639, where the blend is within a fraction
    // of a step of the pure end colours.
    expectColour(at(r, 480, 639.5f), 255, 0, 0, "top", 4);
    expectColour(at(r, 480, 0.5f), 0, 0, 255, "bottom", 4);
    expectColour(at(r, 10, 320), 128, 0, 127, "middle", 4);
    // These points lie a quarter and three quarters of the way down, so red should be near 191 and
    // then 64, with blue the other way round. Comparing them checks the direction without fixing
    // exact values.
    const Color4B upper = at(r, 480, 480), lower = at(r, 480, 160);
    EXPECT_GT(upper.r, lower.r);
    EXPECT_LT(upper.b, lower.b);
}

TEST(ScreenRenderer, TextInkStaysInItsBoxAtEachAlignment) {
    struct Case {
        int hAlign, vAlign;
        const char* name;
    };
    const Case cases[] = {{kTextAlignLeft, kTextAlignMiddle, "left"},   {kTextAlignCenter, kTextAlignMiddle, "centre"},
                          {kTextAlignRight, kTextAlignMiddle, "right"}, {kTextAlignCenter, kTextAlignTop, "top"},
                          {kTextAlignCenter, kTextAlignBottom, "bottom"}};
    // The box: 200 × 80 design points from (300, 200), so image columns 300..499 and rows 360..439.
    const int boxLeft = 300, boxRight = 500, boxTop = 640 - 280, boxBottom = 640 - 200;
    for (const Case& c : cases) {
        support::WidgetEnv env;
        TextLabel* label = TextLabel::create("升级ab", "Sans", 20, Size(200, 80), c.hAlign, c.vAlign);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint(Point(0, 0));
        label->setPosition(Point(300, 200));
        env.runScene(label);
        ScreenRenderer r(960, 640);
        render(env, r);
        const InkBox ink = inkOf(r);
        // This guards the bounds check below, which a blank frame would pass.
        ASSERT_GT(ink.count, 30) << c.name << ": the text drew no ink";
        expectInkWithin(ink, boxLeft, boxTop, boxRight - 1, boxBottom - 1, c.name);
        // The line is 60 points wide by the metrics (two full-width and two half-width characters).
        const float inkMiddleX = (ink.minX + ink.maxX) / 2.f, inkMiddleY = (ink.minY + ink.maxY) / 2.f;
        // Glyphs rarely fill their advance exactly, so the limits leave some slack. A left-aligned
        // line covers columns 300 to 359, and its first ink must come before 306.
        if (c.hAlign == kTextAlignLeft) {
            EXPECT_LT(ink.minX, boxLeft + 6) << c.name;
            EXPECT_LE(ink.maxX, boxLeft + 60) << c.name;
        }
        if (c.hAlign == kTextAlignCenter) {
            EXPECT_NEAR(inkMiddleX, 400, 6) << c.name;
        }
        // A right-aligned line starts at 500 − 60 = 440, and its last ink must lie beyond column
        // 488.
        if (c.hAlign == kTextAlignRight) {
            EXPECT_GT(ink.maxX, boxRight - 12) << c.name;
            EXPECT_GE(ink.minX, boxRight - 60) << c.name;
        }
        // The line is 20 high. At the top it fills rows 360 to 379 and at the bottom rows 420 to
        // 439, and both limits allow one extra row.
        if (c.vAlign == kTextAlignTop) {
            EXPECT_LT(ink.maxY, boxTop + 21) << c.name;
        }
        if (c.vAlign == kTextAlignMiddle) {
            EXPECT_NEAR(inkMiddleY, 400, 6) << c.name;
        }
        if (c.vAlign == kTextAlignBottom) {
            EXPECT_GE(ink.minY, boxBottom - 21) << c.name;
        }
    }
}

TEST(ScreenRenderer, ScrollViewClipsItsContent) {
    support::WidgetEnv env;
    Layer* root = Layer::create();
    // The content is four times the view's size each way, so without clipping it would cover both
    // outside samples.
    ColorLayer* content = ColorLayer::create(Color4B{0, 255, 0, 255}, 400, 400);
    ScrollView* view = ScrollView::create(Size(100, 100), content);
    ASSERT_NE(view, nullptr);
    view->setPosition(Point(200, 200));
    root->addChild(view);
    env.runScene(root);
    ScreenRenderer r(960, 640);
    render(env, r);
    expectColour(at(r, 250, 250), 0, 255, 0, "inside the view");
    expectColour(at(r, 350, 250), 0, 0, 0, "right of the view, on the content");
    expectColour(at(r, 250, 350), 0, 0, 0, "above the view, on the content");
    const InkBox ink = inkOf(r);
    // The count and the bounds work together: 10000 inked pixels inside a 100 × 100 area mean that
    // the area is completely filled and that nothing leaks out.
    EXPECT_EQ(ink.count, 100 * 100);
    expectInkWithin(ink, 200, 640 - 300, 299, 640 - 201);
}

TEST(ScreenRenderer, MissingPictureShowsItsPlaceholderWithItsName) {
    support::WidgetEnv env;
    // The record is built by hand and handed straight to the renderer, so a picture name with no
    // file behind it reaches drawing without a sprite, whose creation would fail first.
    QuadRecord q;
    q.picture = "gone.png";
    q.localRect = Rect(0, 0, 120, 60);
    AffineTransform t;
    t.tx = 100;
    t.ty = 100;
    q.transform = t;
    ScreenRenderer r(960, 640);
    r.render({q}, 1.f, Point());
    ASSERT_EQ(r.missingPictures(), std::vector<std::string>{"gone.png"});
    // Strong red and blue with almost no green tell the placeholder from both the black background
    // and a grey or white fill. The sample sits 10 points in from the quad's top-left corner.
    const Color4B inside = at(r, 110, 150);
    EXPECT_GT(inside.r, 40);
    EXPECT_GT(inside.b, 40);
    EXPECT_LT(inside.g, 10);
    // The 120 × 60 quad at (100, 100) covers columns 100 to 219 and rows 480 to 539, and nothing
    // drawn for the placeholder may spill over.
    expectInkWithin(inkOf(r), 100, 640 - 160, 219, 640 - 101);
}

TEST(ScreenRenderer, LetterboxedFrameFollowsTheView) {
    // 1920 × 1080 shows the design area at 1.6875 from x 150: the design's lower-left pixel is (150, 1079).
    support::WidgetEnv env;
    ColorLayer* layer = ColorLayer::create(Color4B{255, 255, 255, 255}, 960, 640);
    env.runScene(layer);
    ScreenRenderer r(1920, 1080);
    // The scale is 1080 / 640 = 1.6875, which makes the design 960 × 1.6875 = 1620 wide and leaves
    // (1920 − 1620) / 2 = 150 on each side.
    r.render(env.redraw(), 1.6875f, Point(150, 0));
    // Raw pixels are read here because at() assumes a 640-high frame at scale 1. The design fills
    // columns 150 to 1769, so the samples sit on either side of each boundary and an error of one
    // pixel shows.
    expectColour(r.pixelAt(150, 1079), 255, 255, 255, "design origin");
    expectColour(r.pixelAt(149, 500), 0, 0, 0, "left bar");
    expectColour(r.pixelAt(1770, 500), 0, 0, 0, "right bar");
    expectColour(r.pixelAt(1769, 0), 255, 255, 255, "design top right");
    const std::string path = env.dir.path() + "frame.png";
    ASSERT_TRUE(r.writePng(path));
    std::string header(8, '\0');
    // Binary mode keeps the signature's line-ending bytes from being translated on platforms that
    // do so.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(header.data(), 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(header, std::string("\x89PNG\r\n\x1a\n", 8));
}
