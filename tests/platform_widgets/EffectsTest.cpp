// Label effects, sprite frame helpers, edit-box additions and the shake actions.
#include <gtest/gtest.h>

#include <cmath>

#include "support/WidgetFixtures.h"
#include "Config/ConfigTable.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/LabelEffects.h"
#include "Platform/ShakeAction.h"
#include "Platform/SpriteFrameHelpers.h"

using namespace engine;

namespace {

// Picks the text draws out of the mixed draw records and keeps their drawing order, which the
// border and shadow checks index into.
std::vector<TextRecord> texts(const std::vector<DrawRecord>& all) {
    std::vector<TextRecord> out;
    for (const auto& r : all)
        if (auto* t = std::get_if<TextRecord>(&r)) out.push_back(*t);
    return out;
}

}  // namespace

TEST(LabelEffects, TypewriterAdvancesByWholeCharacters) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;  // after each tick
    };
    // The first tick shows nothing and each later one adds a whole UTF-8 character, so the three
    // characters of "ab中" take four ticks though they are five bytes. In the last case the lead
    // byte E4 announces three bytes but only two are there.
    const Case cases[] = {
        {"ab中", {"", "a", "ab", "ab中"}},
        {"é😀z", {"", "é", "é😀", "é😀z"}},
        {"a\xE4\xB8", {"", "a", "a\xE4\xB8"}},  // a character cut at the end is shown whole, never overrun
    };
    for (const auto& c : cases) {
        support::WidgetEnv env;
        LabelEffects* label = LabelEffects::create("", "Sans", 20);
        env.runScene(label);
        label->setString(c.text, kLabelStyleTypewriter, 0.1f);
        EXPECT_EQ(label->getString(), "");
        EXPECT_EQ(label->styleState(), kLabelStyleTypewriter);
        EXPECT_FALSE(label->displayFinish());
        std::vector<std::string> shown;
        // The limit of 10 ticks ends the loop if the label never reaches its finished state.
        for (int tick = 0; tick < 10 && label->styleState() != kLabelStyleFinished; ++tick) {
            env.advance(0.1);
            shown.push_back(label->getString());
        }
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(label->styleState(), kLabelStyleFinished);
        EXPECT_EQ(label->typewriterPosition(), -1);
        EXPECT_TRUE(label->displayFinish());
        // More time after the end must not change the text.
        env.advance(0.5);
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST(LabelEffects, FadesCrossFadeAndStop) {
    support::WidgetEnv env;
    LabelEffects* label = LabelEffects::create("old", "Sans", 20);
    env.runScene(label);

    // A fade-in swaps the text at once and starts from opacity 0; 1.2 s then covers the whole fade
    // of 1 s.
    label->setString("new", kLabelStyleFadeIn, 1.0f);
    EXPECT_EQ(label->getString(), "new");
    EXPECT_EQ(label->getOpacity(), 0);
    env.advance(1.2);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FALSE(label->displayFinish());  // a fade that runs out stays in its state
    label->stopDisplay(0);
    EXPECT_TRUE(label->displayFinish());

    // A fade-out does not take the new text. Stopped halfway, it jumps to its end, which is
    // opacity 0.
    label->setString("ignored", kLabelStyleFadeOut, 1.0f);
    EXPECT_EQ(label->getString(), "new");
    env.advance(0.5);
    label->stopDisplay(0);
    EXPECT_EQ(label->getOpacity(), 0);

    // The fade-out left the label transparent, so it is made opaque again before the next style.
    label->setOpacity(255);
    label->setString("next", kLabelStyleCrossFade, 0.5f);
    // A cross fade keeps the old text until the fade-out of 0.5 s is over, and from then on the
    // label is in the fade-in state.
    EXPECT_EQ(label->getString(), "new");
    env.advance(0.6);  // faded out, then "next" fades in over 1 s
    EXPECT_EQ(label->getString(), "next");
    EXPECT_EQ(label->styleState(), kLabelStyleFadeIn);
    env.advance(1.1);
    EXPECT_EQ(label->getOpacity(), 255);

    label->setString("long text", kLabelStyleTypewriter, 0.1f);
    env.advance(0.2);
    // Stopping a typewriter shows the full text, however far it had got, and the later wait checks
    // that no tick cuts it back.
    label->stopDisplay(0);
    EXPECT_EQ(label->getString(), "long text");
    EXPECT_EQ(label->typewriterPosition(), -1);
    EXPECT_EQ(label->styleState(), kLabelStyleFinished);
    env.advance(0.5);
    EXPECT_EQ(label->getString(), "long text");

    label->setString("x", kLabelStyleCrossFade, 1.0f);
    // Stopped before the swap, a cross fade still ends with the new text at full opacity, so the
    // text is not lost.
    label->stopDisplay(0);
    EXPECT_EQ(label->getString(), "x");
    EXPECT_EQ(label->getOpacity(), 255);

    // An unknown style leaves the text alone but is stored as the state.
    label->setString("unchanged", 99, 1.0f);
    EXPECT_EQ(label->getString(), "x");
    EXPECT_EQ(label->styleState(), 99);
}

TEST(LabelEffects, BorderAndShadowPasses) {
    support::WidgetEnv env;
    LabelEffects* label = LabelEffects::create("tip", "Helvetica-Bold", 24);
    label->setColor(Color3B{0, 255, 0});
    env.runScene(label);
    label->setBorder(true, 2, Color3B{0, 0, 0});
    auto t = texts(env.redraw());
    // The border is drawn as four copies of the text, shifted by the width of 2 towards each
    // corner, and the label itself comes last so that it lies on top: five draws.
    ASSERT_EQ(t.size(), 5u);
    const Point offsets[4] = {{2, -2}, {-2, -2}, {-2, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].offset, offsets[i]);
        EXPECT_EQ(t[i].color, (Color3B{0, 0, 0}));
    }
    EXPECT_EQ(t[4].offset, Point());
    EXPECT_EQ(t[4].color, (Color3B{0, 255, 0}));
    EXPECT_EQ(label->getColor(), (Color3B{0, 255, 0}));  // the label's own colour stays

    label->setShadow(true, 3, Color3B{9, 9, 9});  // the border wins when both are on
    EXPECT_EQ(texts(env.redraw()).size(), 5u);
    label->setBorder(false);
    t = texts(env.redraw());
    // The shadow is a single copy, 3 to the right and 3 down, followed by the label: two draws.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].offset, Point(3, -3));
    EXPECT_EQ(t[0].color, (Color3B{9, 9, 9}));
    EXPECT_EQ(t[1].color, (Color3B{0, 255, 0}));
    EXPECT_EQ(label->getBorderWidth(), 3);
    EXPECT_EQ(label->getShadowColor(), (Color3B{9, 9, 9}));
    configrules::setResourceRetina(true);  // double-size art halves the width
    label->setBorder(true, 3, Color3B{0, 0, 0});
    // The setting is switched back before the check, so the 3 / 2 = 1.5 below shows that the width
    // was halved when it was set and not when it is read.
    configrules::setResourceRetina(false);
    EXPECT_FLOAT_EQ(label->getBorderWidth(), 1.5f);
}

namespace {

// "big.png" is larger than the 100 x 50 picture and of another shape, "same.png" has exactly its
// size; the frame swap test needs both. Each test or case builds its own, so it starts without
// frames from an earlier sheet.
struct SheetEnv {
    support::WidgetEnv env;
    SheetEnv() {
        env.writePng("small.png", 100, 50);
        env.writePng("sheet.png", 512, 512);
        env.writeFile("sheet.plist", support::frameListXml("sheet.png", {{"big.png", Rect(0, 0, 200, 200), false, {}, {}, {"big-alias"}},
                                                                          {"same.png", Rect(200, 0, 100, 50), false, {}, {}, {}}}));
        env.writeFile("small.plist", support::frameListXml("small.png", {{"small-frame.png", Rect(0, 0, 100, 50), false, {}, {}, {}}}));
    }
};

}  // namespace

TEST(SpriteFrameHelpers, FindsFramesThroughSheetsAndAliases) {
    SheetEnv s;
    // Without a sheet name only frames that are already cached can be found, and none are yet.
    // Once the next call has loaded the sheet, the alias works with an empty sheet name and gives
    // the same frame object.
    EXPECT_EQ(SpriteFrameHelpers::spriteFrameByName("big.png", ""), nullptr);
    SpriteFrame* big = SpriteFrameHelpers::spriteFrameByName("big.png", "sheet.plist");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(SpriteFrameHelpers::spriteFrameByName("big-alias", ""), big);
    EXPECT_EQ(SpriteFrameHelpers::spriteFrameByName("none.png", "sheet.plist"), nullptr);
    LogRecorder::clear();
    // A null name gives no sprite and exactly one assert box.
    EXPECT_EQ(SpriteFrameHelpers::createWithSpriteFrameName(nullptr, "sheet.plist"), nullptr);
    ASSERT_EQ(LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(LogRecorder::messageBoxes()[0].title, "Assert error");
    SpriteFrameHelpers* sprite = SpriteFrameHelpers::createWithSpriteFrameName("small-frame.png", "small.plist");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 50));
    NineSliceSprite* nine = SpriteFrameHelpers::createWithSpriteFrameName("big.png", "sheet.plist", Insets{5, 5, 5, 5});
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getInsets(), (Insets{5, 5, 5, 5}));
}

TEST(SpriteFrameHelpers, FrameSwapKeepsTheDisplayedSize) {
    struct Case {
        const char* frame;
        bool changeSize;
        float startScale;
        float scale;
        Size size;
    };
    // Without changeSize the scale makes up for the new frame: from 100 x 50 to 200 x 200 it is
    // multiplied by 50 / 200 = 0.25, the ratio of the heights, on both axes, so a start of 2
    // becomes 0.5. The width's ratio would be 0.5. A missing frame changes neither the size nor
    // the scale.
    const Case cases[] = {
        {"big.png", false, 1.0f, 0.25f, {200, 200}},
        {"big.png", false, 2.0f, 0.5f, {200, 200}},
        {"big.png", true, 1.0f, 1.0f, {200, 200}},
        {"same.png", false, 1.5f, 1.5f, {100, 50}},
        {"missing.png", false, 1.0f, 1.0f, {100, 50}},
    };
    for (const auto& c : cases) {
        SheetEnv s;
        SpriteFrameHelpers* sprite = SpriteFrameHelpers::createWithFile("small.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(c.startScale);
        sprite->setDisplayFrame(c.frame, "sheet.plist", c.changeSize);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale) << c.frame;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale) << c.frame;
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.frame;
    }
}

TEST(SpriteFrameHelpers, ClipScaleLikeAProgressBar) {
    SheetEnv s;
    SpriteFrameHelpers* sprite = SpriteFrameHelpers::createWithFile("small.png");
    s.env.runScene(sprite);
    // The first argument picks what is cut: 1 the width, 2 the height, and 0 shows the whole
    // picture. At 0.5 the 100 x 50 picture keeps 50 x 50, and the content size follows the cut.
    sprite->setClipScale(1, 0.5f, false);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 50));  // the left half
    EXPECT_EQ(sprite->getContentSize(), Size(50, 50));
    // A full scale of 1 needs no frames even with the animated flag on.
    sprite->setClipScale(1, 1.0f, true);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 100, 50));  // at once
    EXPECT_EQ(sprite->clipCurrent(), 1.0f);
    sprite->setClipScale(2, 0.5f, false);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 100, 25));
    // Animated: 0.1 per frame towards the target, landing on it.
    sprite->setClipScale(1, 0.75f, true);
    // The animation starts from the 0.5 set for the height, although the direction has changed:
    // 0.6, 0.7, and then the remaining 0.05, which is shorter than a step, ends exactly at 0.75.
    s.env.step();
    EXPECT_FLOAT_EQ(sprite->clipCurrent(), 0.6f);
    s.env.step();
    EXPECT_FLOAT_EQ(sprite->clipCurrent(), 0.7f);
    s.env.step();
    EXPECT_FLOAT_EQ(sprite->clipCurrent(), 0.75f);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 75);
    s.env.step(3);
    EXPECT_FLOAT_EQ(sprite->clipCurrent(), 0.75f);
    // With 0 the scale of 0.2 has no effect on the rect.
    sprite->setClipScale(0, 0.2f, false);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 100, 50));
}

TEST(SpriteFrameHelpers, Highlight) {
    SheetEnv s;
    SpriteFrameHelpers* sprite = SpriteFrameHelpers::createWithFile("small.png");
    sprite->setScale(2);
    sprite->setColor(Color3B{10, 10, 10});
    // The highlight multiplies the scale the sprite has, 2 * 1.1 = 2.2; switching it off brings
    // back the scale and colour from before.
    sprite->setHighlight(true, false, Color3B{255, 0, 0}, 1.1f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 2.2f);
    EXPECT_EQ(sprite->getColor(), (Color3B{255, 0, 0}));
    sprite->setHighlight(false, false, Color3B{255, 0, 0}, 1.1f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);
    EXPECT_EQ(sprite->getColor(), (Color3B{10, 10, 10}));
    sprite->setHighlight(true, false, kWhite, 1.0f);
    EXPECT_EQ(sprite->getColor(), (Color3B{10, 10, 10}));  // white does not tint

    sprite->setHighlight(true, true, Color3B{255, 255, 0}, 1.0f);
    ASSERT_TRUE(sprite->hasOutline());
    EXPECT_EQ(sprite->childrenCount(), 4u);
    // The centre of the 100 x 50 picture is (50, 25); the copies stand one point to its right,
    // above, left and below. The sprite's scale of 2 does not enter, as these are positions inside
    // the sprite, and z order -1 puts them behind it.
    const Point expected[4] = {{51, 25}, {50, 26}, {49, 25}, {50, 24}};
    for (int i = 0; i < 4; ++i) {
        Sprite* copy = sprite->outlineCopy(i);
        EXPECT_EQ(copy->getPosition(), expected[i]);
        EXPECT_EQ(copy->getZOrder(), -1);
        EXPECT_EQ(copy->getOpacity(), 200);
        EXPECT_EQ(copy->getColor(), (Color3B{255, 255, 0}));
    }
    // Highlighting again must not stack a second set of copies on the first.
    sprite->setHighlight(true, true, Color3B{255, 255, 0}, 1.0f);
    EXPECT_EQ(sprite->childrenCount(), 4u);
    sprite->setHighlight(false, true, Color3B{255, 255, 0}, 1.0f);
    EXPECT_EQ(sprite->childrenCount(), 0u);
    EXPECT_FALSE(sprite->hasOutline());
}

TEST(EditBoxAdditions, DisplayRules) {
    support::WidgetEnv env;
    EditBoxAdditions* box = EditBoxAdditions::create(Size(200, 40), nullptr);
    env.runScene(box);
    box->setFontSize(20);
    EXPECT_EQ(box->getFontSize(), 26);
    box->setPlaceHolder("请输入");
    // The placeholder is what shows while the box has no text.
    EXPECT_EQ(box->shownText(), "请输入");
    box->setInputFlag(kEditBoxInputFlagPassword);
    // Four characters in eight bytes: counting bytes would show eight stars.
    box->setText("密码ab");
    EXPECT_EQ(box->shownText(), "****");  // one star per UTF-8 character
    box->setInputFlag(kEditBoxInputFlagInitialCapsAllCharacters);
    box->setText("a rather long text that is not shortened here");
    EXPECT_EQ(box->shownText(), "a rather long text that is not shortened here");
    box->setTextAlignment(2);
    // After this call the box is multi-line and its text is drawn from the top left inside the
    // given dimensions.
    box->setLabelDimensions(Size(180, 100), true);
    EXPECT_TRUE(box->isMultiLines());
    auto t = texts(env.redraw());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].dimensions, Size(180, 100));
    EXPECT_EQ(t[0].hAlign, kTextAlignLeft);
    EXPECT_EQ(t[0].vAlign, kTextAlignTop);
    box->setMultiLines(false);
    EXPECT_FALSE(box->isMultiLines());
    // Hidden with true as second argument, the box loses its text; with false, as further down,
    // the text stays.
    box->setVisible(false, true);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getText(), "");
    box->setText("kept");
    box->setVisible(true, false);
    EXPECT_EQ(box->getText(), "kept");
}

TEST(ShakeAction, WobblesAndReturns) {
    support::WidgetEnv env;
    Node* n = Node::create();
    env.runScene(n);
    // The 1.2 passed in is the scale, which is checked below at 0.2 s; that the duration is also
    // 1.2 is a coincidence of the numbers.
    Action* once = ShakeAction(1.2f, 10, false);
    auto* timed = dynamic_cast<FiniteTimeAction*>(once);
    ASSERT_NE(timed, nullptr);
    EXPECT_FLOAT_EQ(timed->getDuration(), 1.2f);  // 0.4 s of rotations, then 0.8 s of rest
    n->runAction(once);
    // A first step of zero starts the action, so the times that follow are counted from its
    // beginning.
    env.stepDt(0.0);
    env.stepDt(0.05);
    EXPECT_FLOAT_EQ(n->getRotation(), -10);
    env.stepDt(0.15);
    EXPECT_FLOAT_EQ(n->getScale(), 1.2f);
    // Together the steps reach the 1.2 s, when the rotation and scale must be back and the action
    // gone.
    env.stepDt(1.0);
    EXPECT_FLOAT_EQ(n->getRotation(), 0);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // With true the shake repeats without end: after 5 s it is still running and has to be stopped
    // by hand before the node is used again.
    n->runAction(ShakeAction(1.1f, 5, true));
    env.advance(5);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAllActions();

    n->setPosition(Point(100, 100));
    // A fixed seed makes the random offsets the same in every run.
    Random::seed(7);
    n->runAction(Shake::create(0.5f, 4, 2));
    env.step(3);
    EXPECT_LE(std::fabs(n->getPositionX()), 4.f);
    EXPECT_LE(std::fabs(n->getPositionY()), 2.f);
    // One second outlasts the shake of 0.5 s, after which the node must stand exactly where it was
    // before.
    env.advance(1.0);
    EXPECT_EQ(n->getPosition(), Point(100, 100));
}
