// The marquee ends the announcement on the Java side with an empty text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/TextView.h"
#include "support/EngineHarness.h"
#include "support/JavaControl.h"
#include "support/JvmEnvironment.h"

using support::JavaControl;

namespace {

class ScrollLabelTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        ASSERT_TRUE(support::JvmEnvironment::vm());
        JavaControl::reset();
    }
    // Keeps the announcement calls in the order they were made, so that other Java calls do not
    // disturb the comparisons.
    static std::vector<std::string> announcements() {
        std::vector<std::string> out;
        for (const std::string& c : JavaControl::calls())
            if (c.rfind("showScrollLabel(", 0) == 0) out.push_back(c);
        return out;
    }
};

// Notes how many announcement calls had been made at the moment the delegate is told. That proves
// the order: 1 means Java heard first, 0 would mean the delegate did.
struct Finished : ScrollLabelDelegate {
    std::vector<size_t> announcedWhenTold;
    void scrollLabelDidFinish(ScrollLabel*) override {
        size_t n = 0;
        for (const std::string& c : JavaControl::calls())
            if (c.rfind("showScrollLabel(", 0) == 0) ++n;
        announcedWhenTold.push_back(n);
    }
};

TEST_F(ScrollLabelTest, TheLastFinishedTextEndsTheJavaAnnouncementOnceBeforeTheDelegateHears) {
    engine::Ref<ScrollLabel> label(ScrollLabel::create());
    Finished delegate;
    label->setDelegate(&delegate);
    // With a count of 2 it takes two finished() calls to use the text up: the first leaves one
    // run, the second empties the queue.
    label->appendTip("维护公告", 2);
    label->finished();
    EXPECT_TRUE(announcements().empty());  // a text remains: nothing ends yet
    label->finished();
    EXPECT_EQ(announcements(), std::vector<std::string>{"showScrollLabel()"});
    EXPECT_EQ(delegate.announcedWhenTold, std::vector<size_t>{1});
}

TEST_F(ScrollLabelTest, StoppingByHandEndsTheAnnouncementAndKeepsTheQueue) {
    engine::Ref<ScrollLabel> label(ScrollLabel::create());
    label->appendTips({"a", "b"}, 1);
    label->stopScroll();
    // Stopping is not remembered: the second stop sends the empty announcement again, hence two
    // equal calls, and both queued texts stay.
    label->stopScroll();
    EXPECT_EQ(announcements(), (std::vector<std::string>{"showScrollLabel()", "showScrollLabel()"}));
    EXPECT_EQ(label->queue().size(), 2u);
}

}  // namespace
