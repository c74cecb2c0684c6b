// Floating tips: size doubling, rise, tag and z, lifetime, the short forms and the delay form.
#include <gtest/gtest.h>

#include <vector>

#include "PlatformFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformServices.h"
#include "engine/Layer.h"

using engine::Color3B;
using engine::Node;
using engine::Point;
using engine::Size;

namespace platformtest {
namespace {

// Gives each test an empty 400 by 300 node in the running scene, so a centred tip belongs at (200,
// 150).
class FloatingTipTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        host = Node::create();
        host->setContentSize(Size(400, 300));
        runScene()->addChild(host);
    }
    void TearDown() override {
        // The translation is shared by all tests. Clearing it here covers a test that an ASSERT
        // ended before its own reset.
        PlatformServices::setTranslation(nullptr);
        PlatformTest::TearDown();
    }
    std::vector<LabelEffects*> tips() {
        std::vector<LabelEffects*> out;
        for (size_t i = 0; i < host->childrenCount(); ++i)
            if (host->childAt(i)->getTag() == kTagFlyTip) out.push_back(dynamic_cast<LabelEffects*>(host->childAt(i)));
        return out;
    }
    // Returns null for no tip and also for several, so one ASSERT_TRUE in a test catches both.
    LabelEffects* onlyTip() {
        auto all = tips();
        return all.size() == 1 ? all[0] : nullptr;
    }
    Node* host = nullptr;
};

// The size passed in, the font size the label must end up with, and how far it must move up.
struct SizeCase {
    float size;
    float shown;
    float rise;
};

TEST_F(FloatingTipTest, SmallSizesAreDoubledAndRiseBySize) {
    // The rows sit on both sides of two limits. Sizes up to 21 are doubled while 22 and 30 stay as
    // given, so 21 shows as 42 but 22 as 22. The rise depends on the size passed in, not the
    // doubled one: 9 and 9.5 rise by 35, 10 and above by 50.
    const SizeCase cases[] = {
        {12, 24, 50}, {9, 18, 35}, {9.5f, 19, 35}, {10, 20, 50}, {18, 36, 50}, {20, 40, 50}, {21, 42, 50}, {22, 22, 50}, {30, 30, 50},
    };
    for (const SizeCase& c : cases) {
        // Drops the tip of the previous row, which would otherwise still be alive and make onlyTip
        // return null.
        host->removeAllChildren();
        FloatingTip::flyTip(host, "好", Color3B{0, 255, 0}, Point(100, 100), c.size, 0);
        LabelEffects* tip = onlyTip();
        ASSERT_TRUE(tip) << c.size;
        EXPECT_FLOAT_EQ(tip->getFontSize(), c.shown) << c.size;
        // Long enough for the rise to finish, yet well before the label removes itself.
        advance(1.3);
        EXPECT_NEAR(tip->getPositionY(), 100 + c.rise, 1e-3) << c.size;
        EXPECT_FLOAT_EQ(tip->getPositionX(), 100);
    }
}

TEST_F(FloatingTipTest, TheLabelHasTheTagZFontBorderAndColour) {
    FloatingTip::flyTip(host, "升级成功", Color3B{0, 0, 255}, Point(40, 60), 20, 0);
    LabelEffects* tip = onlyTip();
    ASSERT_TRUE(tip);
    // The plain number pins the value of kTagFlyTip, which the lookup in tips() would not notice
    // changing.
    EXPECT_EQ(tip->getTag(), 9898);
    EXPECT_EQ(tip->getZOrder(), 99);
    EXPECT_EQ(tip->getString(), "升级成功");
    EXPECT_EQ(tip->getFontName(), "Helvetica-Bold");
    EXPECT_EQ(tip->getColor(), (Color3B{0, 0, 255}));
    EXPECT_TRUE(tip->getBorder());
    EXPECT_FLOAT_EQ(tip->getBorderWidth(), 1.f);
    EXPECT_EQ(tip->getShadowColor(), (Color3B{0, 0, 0}));
    EXPECT_EQ(tip->getPosition(), Point(40, 60));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getOpacity(), 255);
}

TEST_F(FloatingTipTest, WaitsFadesAndRemovesItselfAfterTwoAndAHalfSeconds) {
    FloatingTip::flyTip(host, "x");
    // Holds a reference, because the label is still examined after its parent has dropped it.
    engine::Ref<LabelEffects> tip(onlyTip());
    ASSERT_TRUE(tip);
    // One step is 0.042 s, so 2.1 s is 50 steps. Nine more reach 2.478 s, just short of the 2.5 s
    // life, and the tenth passes it.
    advance(2.1);
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_EQ(tip->getParent(), host);
    step(9);  // 2.478 s: fading
    EXPECT_LT(tip->getOpacity(), 255);
    EXPECT_EQ(tip->getParent(), host);
    step(1);  // 2.52 s: the fade has ended and the label is gone
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(tip->numberOfRunningActions(), 0u);
}

TEST_F(FloatingTipTest, ShortFormsUseTheCentreRedAndSizeTwelve) {
    // A plain function pointer is enough because the lambdas capture nothing. Each one fixes a
    // single overload of flyTip.
    struct Form {
        void (*fly)(Node*);
        Color3B color;
        float shown;
    };
    // Whatever a form leaves out falls back to red and size 12, which shows as 24 after doubling.
    // The suffix in 20.f makes the argument a float, for the form that takes a size without a
    // colour.
    const Form forms[] = {
        {[](Node* n) { FloatingTip::flyTip(n, "t"); }, {255, 0, 0}, 24},
        {[](Node* n) { FloatingTip::flyTip(n, "t", Color3B{0, 255, 0}); }, {0, 255, 0}, 24},
        {[](Node* n) { FloatingTip::flyTip(n, "t", 20.f); }, {255, 0, 0}, 40},
        {[](Node* n) { FloatingTip::flyTip(n, "t", Color3B{0, 0, 255}, 9.f); }, {0, 0, 255}, 18},
    };
    for (const Form& f : forms) {
        host->removeAllChildren();
        f.fly(host);
        LabelEffects* tip = onlyTip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->getPosition(), Point(200, 150));
        EXPECT_EQ(tip->getColor(), f.color);
        EXPECT_FLOAT_EQ(tip->getFontSize(), f.shown);
        EXPECT_TRUE(tip->isVisible());
    }
}

// A scripted translation stands in for the one the platform services would apply.
std::string bracketed(const std::string& text) { return "[" + text + "]"; }

TEST_F(FloatingTipTest, EveryFormShowsTheTextThePlatformServicesTranslate) {
    struct Form {
        void (*fly)(Node*);
    };
    // Covers the full form without and with a delay, createTip, and the four short forms, so a
    // form that skips the translation is named by its index.
    const Form forms[] = {
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功", Color3B{0, 0, 255}, Point(40, 60), 20, 0); }},
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功", Color3B{0, 0, 255}, Point(40, 60), 20, 0.5f); }},
        {[](Node* n) { FloatingTip::createTip(n, "升级成功", Color3B{0, 0, 255}, Point(40, 60), 20, 0); }},
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功"); }},
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功", Color3B{0, 255, 0}); }},
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功", 20.f); }},
        {[](Node* n) { FloatingTip::flyTip(n, "升级成功", Color3B{0, 0, 255}, 9.f); }},
    };
    PlatformServices::setTranslation(&bracketed);
    int form = 0;
    for (const Form& f : forms) {
        host->removeAllChildren();
        f.fly(host);
        LabelEffects* tip = onlyTip();
        ASSERT_TRUE(tip) << form;
        EXPECT_EQ(tip->getString(), "[升级成功]") << form;
        ++form;
    }
    // With the translation cleared, a new tip shows its text unchanged.
    PlatformServices::setTranslation(nullptr);
    host->removeAllChildren();
    FloatingTip::flyTip(host, "升级成功");
    ASSERT_TRUE(onlyTip());
    EXPECT_EQ(onlyTip()->getString(), "升级成功");
}

TEST_F(FloatingTipTest, CreateTipAnswersTheLabelItAdded) {
    LabelEffects* tip = FloatingTip::createTip(host, "later", Color3B{255, 0, 0}, Point(10, 10), 12, 1.0f);
    EXPECT_EQ(tip, onlyTip());
    // Without a node there is no label to answer with, so the result is null.
    EXPECT_EQ(FloatingTip::createTip(nullptr, "none", Color3B{255, 0, 0}, Point(10, 10), 12, 0), nullptr);
}

TEST_F(FloatingTipTest, DelayedTipStaysHiddenThenRises) {
    FloatingTip::flyTip(host, "later", Color3B{255, 0, 0}, Point(10, 10), 12, 1.0f);
    engine::Ref<LabelEffects> tip(onlyTip());
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isVisible());
    // 23 steps end at 0.966 s, just inside the 1 s delay, and the next one crosses it. The height
    // is checked too, since the rise must not begin while the label is hidden.
    step(23);  // 0.966 s
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->getPositionY(), 10);
    step(1);  // 1.008 s
    EXPECT_TRUE(tip->isVisible());
    advance(1.3);
    // Starting at 10 and rising by 50, because size 12 is not below 10.
    EXPECT_NEAR(tip->getPositionY(), 60, 1e-3);
    advance(1.1);  // about 3.4 s in: still fading
    EXPECT_EQ(tip->getParent(), host);
    // The delay comes on top of the usual life, 1 + 2.5 = 3.5 s, and these last three steps go
    // past it.
    advance(0.126);
    EXPECT_EQ(tip->getParent(), nullptr);
}

// Each tip runs on its own clock. After 2.6 s in total the first has passed its 2.5 s while the
// other two are only 1.6 s old. One more second takes those to 2.6 s and they go as well.
TEST_F(FloatingTipTest, ManyTipsLiveTogetherUnderOneNode) {
    FloatingTip::flyTip(host, "a");
    advance(1);
    FloatingTip::flyTip(host, "b");
    FloatingTip::flyTip(host, "c", 9.f);
    EXPECT_EQ(tips().size(), 3u);
    advance(1.6);
    EXPECT_EQ(tips().size(), 2u);
    advance(1.0);
    EXPECT_TRUE(tips().empty());
}

TEST_F(FloatingTipTest, NullNodeIsIgnored) {
    FloatingTip::flyTip(nullptr, "x");
    // The delayed form is tried as well as the immediate one, since both are handed the null node.
    FloatingTip::flyTip(nullptr, "x", Color3B{1, 2, 3}, Point(), 12, 1);
    EXPECT_EQ(boxCount(), 0u);
}

}  // namespace
}  // namespace platformtest
