/*
 * Checks the shared helpers that turn seconds and numbers into text, the deadline calculation, and
 * the constant tables indexed by grade, attribute, profession, rank or resource. The C strings
 * from itoa() and ctime() live in the engine's release pool, so they are valid until the pool is
 * drained. Deadlines depend on the engine clock, which the test sets to a known value first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Common/CommonDefine.h"
#include "engine/Clock.h"
#include "engine/Object.h"

namespace {

TEST(CommonDefine, CountdownText) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours appear only when asked for and not
    // zero, are not padded and do not roll over into days, so 360000 gives 100:00:00. Without
    // hours they are dropped rather than added to the minutes: 7199 gives 59:59. Negative time
    // shows as zero.
    struct Case {
        long seconds;
        bool withHours;
        const char* expected;
    } cases[] = {
        {3725, true, "1:02:05"}, {3725, false, "02:05"}, {59, true, "00:59"},  {-5, true, "00:00"},
        {86399, true, "23:59:59"}, {360000, true, "100:00:00"}, {0, false, "00:00"}, {600, true, "10:00"},
        {3600, true, "1:00:00"},  {7199, false, "59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ctime(c.seconds, c.withHours), c.expected) << c.seconds;
        EXPECT_EQ(ctimeString(c.seconds, c.withHours), c.expected) << c.seconds;
    }
}

TEST(CommonDefine, NumberText) {
    EXPECT_STREQ(itoa(0), "0");
    EXPECT_STREQ(itoa(-42), "-42");
    EXPECT_EQ(itoas(2147483647), "2147483647");
    // Several texts used together stay valid for the caller.
    const size_t pooled = engine::AutoreleasePool::pending();
    // All three texts are made before the first is compared, so a single shared buffer would fail
    // here.
    const char* a = itoa(1);
    const char* b = itoa(2);
    const char* c = ctime(61, true);
    EXPECT_STREQ(a, "1");
    EXPECT_STREQ(b, "2");
    EXPECT_STREQ(c, "01:01");
    // The texts belong to the frame's release pool.
    EXPECT_EQ(engine::AutoreleasePool::pending(), pooled + 3);
    // Releases the three texts; a, b and c must not be read after this.
    engine::AutoreleasePool::drainAll();
}

// Zero remaining seconds gives 0, not the current time. Other values are added to the clock, and a
// sum above the range of long stays at its maximum. The maximum less 1000000 just fits, and the
// lowest long plus the clock cannot overflow.
TEST(CommonDefine, DeadlineFromRemainingSeconds) {
    engine::Clock::set(1000000.0);
    EXPECT_EQ(afterTime(0), 0);
    EXPECT_EQ(afterTime(30), 1000030);
    EXPECT_EQ(afterTime(-10), 999990);
    EXPECT_EQ(afterTime(std::numeric_limits<long>::max()), std::numeric_limits<long>::max());
    EXPECT_EQ(afterTime(std::numeric_limits<long>::max() - 1000000), std::numeric_limits<long>::max());
    EXPECT_EQ(afterTime(std::numeric_limits<long>::min()), std::numeric_limits<long>::min() + 1000000);
}

TEST(CommonDefine, ConstantTables) {
    // Grades 0 and 1 are both white, and below they also share the picture nil.png. The loops run
    // to kQualityCount, so these lists need at least that many entries.
    const engine::Color3B colours[] = {{255, 255, 255}, {255, 255, 255}, {42, 222, 35}, {0, 125, 246},
                                  {128, 67, 188},  {240, 119, 26},  {255, 0, 0}};
    for (int i = 0; i < kQualityCount; ++i) EXPECT_EQ(kQualityColors[i], colours[i]) << i;
    const char* frames[] = {"nil.png", "nil.png", "pic-green.png", "pic-blue.png", "pic-purple.png", "pic-golden.png",
                            "pic-red.png"};
    for (int i = 0; i < kQualityCount; ++i) EXPECT_STREQ(kQualityFrames[i], frames[i]) << i;

    // The size is asserted, not just expected, because the loop reads every index and would run
    // past the end of a shorter table.
    ASSERT_EQ(std::size(kAttributeNames), 11u);
    const char* attributes[] = {" ", "生命", "攻击", "防御", "法术", "抗性", "暴击", "命中", "闪避", "速度", "怒气"};
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(kAttributeNames[i], attributes[i]) << i;

    ASSERT_EQ(std::size(kProfessionNames), 4u);
    EXPECT_STREQ(kProfessionNames[0], "无");
    EXPECT_STREQ(kProfessionNames[1], "战士");
    EXPECT_STREQ(kProfessionNames[2], "射手");
    EXPECT_STREQ(kProfessionNames[3], "法师");

    // Entry 0 is a placeholder, so a rank from 1 to 13 can be used directly as the index.
    ASSERT_EQ(std::size(kRankFonts), 14u);
    EXPECT_STREQ(kRankFonts[0], "nil.png");
    for (int i = 1; i <= 13; ++i) {
        char name[32];
        // Ranks are padded to two digits: rank 3 gives font-rank03.png.
        std::snprintf(name, sizeof name, "font-rank%02d.png", i);
        EXPECT_STREQ(kRankFonts[i], name);
    }

    const char* keys[] = {"silver", "legacy", "blood", "prestige", "exp"};
    ASSERT_EQ(std::size(kResourceKeys), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(kResourceKeys[i], keys[i]);
    EXPECT_EQ(kZeroPoint, engine::Point(0, 0));
    EXPECT_EQ(kZeroSize, engine::Size(0, 0));
    EXPECT_EQ(kZeroRect, engine::Rect(0, 0, 0, 0));
    ASSERT_EQ(std::size(kWinPictures), 4u);
    ASSERT_EQ(std::size(kLosePictures), 4u);
    for (int i = 0; i < 4; ++i) {
        // Picture numbers start at 1 while the index starts at 0.
        EXPECT_EQ(std::string(kWinPictures[i]), "pic-win" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(std::string(kLosePictures[i]), "pic-lose" + std::to_string(i + 1) + ".png");
    }
}

// Grades 2 and 6 use their own entry; 7, one past the last, and -1 must not reach the table and
// get white.
TEST(CommonDefine, QualityColourOfOutsideGradesIsWhite) {
    EXPECT_EQ(qualityColor(2), kQualityColors[2]);
    EXPECT_EQ(qualityColor(6), kQualityColors[6]);
    EXPECT_EQ(qualityColor(7), kQualityColors[kQualityWhite]);
    EXPECT_EQ(qualityColor(-1), kQualityColors[kQualityWhite]);
}

}  // namespace
