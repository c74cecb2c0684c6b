// Labels, sprites, nine-slices and the draw records they produce.
#include <gtest/gtest.h>

#include "support/WidgetFixtures.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace engine;

namespace {

// Checks node measurements, state changes and the records nodes add to a redraw, through a fixture
// that supplies files and a running scene. The node tests write pictures, sheets or fonts where
// needed, create the node, change it and read its size back. Where drawing matters, the node goes
// to runScene first, and this helper then copies the records of one type out of the redraw's mixed
// list, keeping their order. A count is asserted before a record is indexed, so a frame that drew
// nothing fails cleanly.
template <class R>
std::vector<R> recordsOf(const std::vector<DrawRecord>& all) {
    std::vector<R> out;
    for (const auto& r : all)
        if (const R* x = std::get_if<R>(&r)) out.push_back(*x);
    return out;
}

}  // namespace

TEST(TextMetrics, FollowTheDeterministicRule) {
    struct Case {
        std::string text;
        float size;
        Size dims;
        Size expected;
    };
    // A full-width character takes the whole font size and a half-width one half of it. So "a中" at
    // 10 is 5 + 10 = 15 wide and one line, 10, high. A zero in dims means "measure this side",
    // while a non-zero side is reported as given, even when the text is smaller or larger. An
    // empty text has no line height at all, but an empty line between two newlines still counts:
    // "ab\n\ncd" is three lines, 30 high.
    const Case cases[] = {
        {"", 20, {}, {0, 0}},
        {"ab", 20, {}, {20, 20}},
        {"中文", 20, {}, {40, 20}},
        {"a中", 10, {}, {15, 10}},
        {"ab\nabcd", 10, {}, {20, 20}},
        {"\xFF\xFE", 10, {}, {10, 10}},           // invalid bytes are half wide
        {"\xE2\xBA\x80", 10, {}, {10, 10}},       // U+2E80 is the first full-width code point
        {"\xE2\xBA\x7F", 10, {}, {15, 10}},       // a broken sequence: three invalid bytes
        {"abcdef", 10, {20, 0}, {20, 20}},        // wraps after every 4 half-width characters
        {"abcdef", 10, {20, 50}, {20, 50}},
        {"中文字", 10, {25, 0}, {25, 20}},
        {"ab\n\ncd", 10, {100, 0}, {100, 30}},
        {"中", 30, {10, 0}, {10, 30}},            // a character wider than the line still takes one
    };
    for (const auto& c : cases) EXPECT_EQ(textMetrics(c.text, c.size, c.dims), c.expected) << c.text;
    // At size 10 a half-width character is 5 wide, so a 20-wide line takes four and "ef" moves to
    // the next.
    EXPECT_EQ(textLines("abcdef", 10, 20), (std::vector<std::string>{"abcd", "ef"}));
}

TEST(TextLabel, SizeFollowsTextAndDrawsOneTextRecord) {
    support::WidgetEnv env;
    TextLabel* label = TextLabel::create("升级", "Sans", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    label->setString("abc");
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    // Fixed dimensions replace the measured 30 × 20, and the draw record has to carry them too.
    label->setDimensions(Size(120, 24));
    EXPECT_EQ(label->getContentSize(), Size(120, 24));
    label->setColor(Color3B{255, 230, 0});
    label->setPosition(Point(300, 500));
    env.runScene(label);
    auto texts = recordsOf<TextRecord>(env.redraw());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "abc");
    EXPECT_EQ(texts[0].font, "Sans");
    EXPECT_EQ(texts[0].color, (Color3B{255, 230, 0}));
    EXPECT_EQ(texts[0].dimensions, Size(120, 24));
    // The record's transform starts at the lower-left corner, not at the anchor: 300 − 120 / 2 =
    // 240 and 500 − 24 / 2 = 488.
    EXPECT_EQ(texts[0].transform.apply(Point()), Point(240, 488));
    std::string shown;
    EXPECT_TRUE(label->nodeText(shown));
    EXPECT_EQ(shown, "abc");
}

TEST(BitmapLabel, MeasuresAdvancesAndRefusesUnreadableFonts) {
    support::WidgetEnv env;
    // Line height 26 and an advance of 14 for each digit, so "1024" measures 4 × 14 = 56 by 26.
    env.writeFile("num_white.fnt", support::fntText("num_white.png", 26, "0123456789", 14));
    BitmapLabel* label = BitmapLabel::create("1024", "num_white.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(56, 26));
    label->setString("1+2\n3");  // "+" has no glyph
    // The widest line sets the width: "1+2" counts two glyphs, 2 × 14 = 28, since the missing one
    // adds no advance. Two lines give 2 × 26 = 52.
    EXPECT_EQ(label->getContentSize(), Size(28, 52));
    EXPECT_EQ(label->getFont()->pages().at(0), "num_white.png");
    EXPECT_EQ(BitmapLabel::create("1", "missing.fnt"), nullptr);
    env.writeFile("broken.fnt", "nothing useful");
    EXPECT_EQ(BitmapLabel::create("1", "broken.fnt"), nullptr);
}

TEST(Sprite, PicturesFramesRectanglesAndRecords) {
    support::WidgetEnv env;
    env.writePng("hero.png", 100, 50);
    env.writePng("sheet.png", 256, 256);
    // "trim.png" is stored as a rotated 30 × 20 rectangle but declares an untrimmed size of 40 ×
    // 40, so the two sizes can be told apart below.
    env.writeFile("sheet.plist", support::frameListXml("sheet.png", {{"big.png", Rect(0, 0, 200, 200), false, {}, {}, {}},
                                                                      {"trim.png", Rect(0, 200, 30, 20), true, {}, Size(40, 40), {}}}));
    EXPECT_EQ(Sprite::createWithFile("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("big.png"), nullptr);  // not loaded yet
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");

    Sprite* s = Sprite::createWithFile("hero.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    EXPECT_EQ(s->pictureName(), "hero.png");
    EXPECT_EQ(s->displayedFrameName(), "");

    SpriteFrame* big = SpriteFrameCache::getInstance()->spriteFrameByName("big.png");
    s->setDisplayFrame(big);
    EXPECT_EQ(s->getContentSize(), Size(200, 200));
    EXPECT_TRUE(s->isFrameDisplayed(big));
    EXPECT_EQ(s->displayFrame(), big);
    EXPECT_EQ(s->displayedFrameName(), "big.png");

    SpriteFrame* trim = SpriteFrameCache::getInstance()->spriteFrameByName("trim.png");
    s->setDisplayFrame(trim);
    EXPECT_EQ(s->getContentSize(), Size(40, 40));  // the untrimmed size
    EXPECT_TRUE(s->isTextureRectRotated());

    // An explicit rectangle sets the content size and detaches the sprite from its frame, so
    // isFrameDisplayed turns false although the picture is still the sheet.
    s->setTextureRect(Rect(0, 0, 50, 20));
    EXPECT_EQ(s->getContentSize(), Size(50, 20));
    EXPECT_FALSE(s->isFrameDisplayed(trim));

    // Changing the picture resets the texture rectangle to the whole 100 × 50 image but leaves the
    // content size alone, so from here the two differ.
    s->setTexture(TextureCache::getInstance()->addImage("hero.png"));
    EXPECT_EQ(s->getContentSize(), Size(50, 20));  // kept
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 100, 50));

    s->setFlipX(true);
    s->setColor(Color3B{10, 20, 30});
    s->setOpacity(128);
    s->setPosition(Point(480, 320));
    env.runScene(s);
    auto quads = recordsOf<QuadRecord>(env.redraw());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].picture, "hero.png");
    EXPECT_TRUE(quads[0].flipX);
    EXPECT_EQ(quads[0].color, (Color3B{10, 20, 30}));
    EXPECT_EQ(quads[0].opacity, 128);
    // The quad takes its size from the content size, 50 × 20, not from the 100 × 50 texture
    // rectangle. Centred on (480, 320), it starts at (480 − 25, 320 − 10) = (455, 310), and
    // flipping leaves that origin unmoved.
    EXPECT_EQ(quads[0].localRect, Rect(0, 0, 50, 20));
    EXPECT_EQ(quads[0].transform.apply(Point()), Point(455, 310));
}

TEST(Sprite, PlaysAnAnimation) {
    support::WidgetEnv env;
    env.writePng("s.png", 64, 64);
    env.writeFile("s.plist", support::frameListXml("s.png", {{"f0.png", Rect(0, 0, 8, 8), false, {}, {}, {}},
                                                              {"f1.png", Rect(8, 0, 16, 16), false, {}, {}, {}}}));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("f0.png");
    ASSERT_NE(s, nullptr);
    env.runScene(s);
    Animation* anim = Animation::create({SpriteFrameCache::getInstance()->spriteFrameByName("f0.png"),
                                         SpriteFrameCache::getInstance()->spriteFrameByName("f1.png")},
                                        0.1f);
    s->runAction(Animate::create(anim));
    env.stepDt(0.0);
    // With 0.1 s per frame, 0.15 s falls in the second frame's slot, 0.1 to 0.2. The frames differ
    // in size, so the check that follows also proves that playback resizes the sprite.
    env.stepDt(0.15);
    EXPECT_EQ(s->displayedFrameName(), "f1.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
}

TEST(NineSliceSprite, InsetsAndPreferredSize) {
    support::WidgetEnv env;
    env.writePng("board.png", 90, 60);
    NineSliceSprite* n = NineSliceSprite::create("board.png");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getContentSize(), Size(90, 60));
    // Without explicit insets the picture is cut into thirds: 90 / 3 = 30 across and 60 / 3 = 20
    // down.
    EXPECT_EQ(n->getInsets(), (Insets{30, 20, 30, 20}));
    n->setPreferredSize(Size(720, 480));
    n->setInsets(Insets{20, 20, 20, 20});
    EXPECT_EQ(NineSliceSprite::create("none.png"), nullptr);
    env.runScene(n);
    auto quads = recordsOf<QuadRecord>(env.redraw());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].localRect, Rect(0, 0, 720, 480));
    // Insets reach the record as they were set, not scaled up with the 720 × 480 preferred size.
    // One quad stands for all nine parts, so the renderer does the slicing.
    EXPECT_EQ(quads[0].insets, (Insets{20, 20, 20, 20}));
    EXPECT_EQ(n->childrenCount(), 0u);  // slices are not children
}
