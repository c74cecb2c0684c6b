/*
 * Triggers a false ENGINE_ASSERT and checks that execution carries on, with one recorded box whose
 * text names function and line.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, AssertRaisesTheAssertBoxAndContinues) {
    engine::LogRecorder::setEcho(false);
    engine::LogRecorder::clear();
    ENGINE_ASSERT(1 + 1 == 3);
    auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_NE(boxes[0].text.find(" function:"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(" line:"), std::string::npos);
}
