// The back key of the system's layers asks the Java side for its exit dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/JniBridge.h"
#include "Platform/PlatformLayer.h"
#include "support/EngineHarness.h"
#include "support/JavaControl.h"
#include "support/JvmEnvironment.h"

using support::JavaControl;

namespace {

// Each test starts with a running Java VM and an emptied call record, so calls() holds just what
// that test caused.
class BackKeyTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        ASSERT_TRUE(support::JvmEnvironment::vm());
        JavaControl::reset();
    }
};

TEST_F(BackKeyTest, AKeypadLayerShowsTheExitDialog) {
    PlatformLayer* layer = PlatformLayer::create();
    layer->setKeypadEnabled(true);
    harness::runScene(layer);
    harness::pressBack();
    EXPECT_EQ(JavaControl::calls(), (std::vector<std::string>{"showTipDialog()"}));
    // A second press asks again, which gives two recorded calls: the layer does not hold back
    // because a dialog was already requested, and the director keeps running.
    harness::pressBack();
    EXPECT_EQ(JavaControl::calls().size(), 2u);
    EXPECT_FALSE(harness::director()->hasEnded());
}

TEST_F(BackKeyTest, OnlyLayersWithTheKeypadAnswer) {
    PlatformLayer* quiet = PlatformLayer::create();
    // The keypad was not enabled on this layer, so the press must not lead to a Java call.
    harness::runScene(quiet);
    harness::pressBack();
    EXPECT_TRUE(JavaControl::calls().empty());
}

// A screen that handles the key itself replaces the dialog.
class OwnBackLayer : public PlatformLayer {
public:
    static OwnBackLayer* create() { return engine::createAutoreleased<OwnBackLayer>(); }
    // The base version is not called, so no dialog is requested; the counter shows that the key
    // did arrive.
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

TEST_F(BackKeyTest, AScreenMayAnswerTheKeyItself) {
    OwnBackLayer* layer = OwnBackLayer::create();
    layer->setKeypadEnabled(true);
    harness::runScene(layer);
    harness::pressBack();
    EXPECT_EQ(layer->presses, 1);
    EXPECT_TRUE(JavaControl::calls().empty());
}

TEST_F(BackKeyTest, TheDirectCallUsesTheExitDialogClass) {
    // Goes straight to the bridge function, without a layer or a scene, and must record the same
    // call as the key does.
    showBackDialogJNI();
    EXPECT_EQ(JavaControl::calls(), (std::vector<std::string>{"showTipDialog()"}));
}

}  // namespace
