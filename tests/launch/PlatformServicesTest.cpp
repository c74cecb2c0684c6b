// File locations, package look-ups, the log file and the device tables, without a Java VM (every
// Java call is skipped).
#include <gtest/gtest.h>

#include "Platform/PlatformServices.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "support/EngineHarness.h"
#include "support/ZipBuilder.h"

namespace {
class PlatformServicesTest : public harness::EngineTest {
protected:
    // Builds a small package and registers it as the application package. The entries lie under
    // assets/, while the tests look them up without that prefix.
    void writePackage() {
        support::ZipBuilder zip;
        zip.add("assets/hero_c.xml", "<packaged/>").add("assets/pingbi.txt", "bad\nword\n").add("assets/Case.txt", "c");
        ASSERT_TRUE(zip.write(temp().packagePath()));
        engine::FileUtils::getInstance()->setPackagePath(temp().packagePath());
    }
};
}  // namespace

// Maps device numbers to memory levels 0 to 3. A number far outside the listed ones, such as 99,
// gets level 3. The device type reported here is 21, which agrees with the row that gives level 0.
TEST(PlatformDevice, MemoryLevelTable) {
    struct Case {
        int device;
        int level;
    } cases[] = {{10, 0}, {11, 0}, {12, 0}, {16, 0}, {17, 0}, {21, 0}, {23, 0}, {9, 1},  {20, 1},
                 {8, 2},  {15, 2}, {19, 2}, {1, 3},  {13, 3}, {14, 3}, {18, 3}, {22, 3}, {24, 3}, {99, 3}};
    for (const Case& c : cases) EXPECT_EQ(PlatformServices::memoryLevelForDevice(c.device), c.level) << c.device;
    EXPECT_EQ(PlatformServices::deviceType(), 21);
    EXPECT_EQ(PlatformServices::memoryLevel(), 0);
    EXPECT_EQ(PlatformServices::appDisplayName(), "银月远征");
    EXPECT_FALSE(PlatformServices::resourceRetina());
    EXPECT_EQ(PlatformServices::adaptiveScale(3, 4), 1.0f);
    EXPECT_EQ(PlatformServices::localizedString("正在检测更新"), "正在检测更新");
}

TEST(PlatformDevice, NetworkWithoutJavaSide) {
    // A null reason answers Wi-Fi without asking.
    EXPECT_EQ(PlatformServices::networkEnable(nullptr), 2);
    // The failure count belongs to the whole process, so it must start from zero for the 5 below
    // to hold whatever ran earlier.
    PlatformServices::resetNetworkFailureCount();
    // Without a Java VM the state reads as 0: five repetitions, then 0 for the rest of the process.
    EXPECT_EQ(PlatformServices::networkEnable("check"), 0);
    EXPECT_EQ(PlatformServices::networkFailureCount(), 5);
    // The count stays at 5, which shows that the second call gives its answer without trying
    // again.
    EXPECT_EQ(PlatformServices::networkEnable("check"), 0);
    EXPECT_EQ(PlatformServices::networkFailureCount(), 5);
    // Clears the used-up count, because a later test in the same process would otherwise get 0
    // without a look at the network.
    PlatformServices::resetNetworkFailureCount();
}

TEST_F(PlatformServicesTest, PathRules) {
    auto* files = engine::FileUtils::getInstance();
    // At this point the harness's own writable directory is in force. The same call is repeated
    // after installFileLocations to show that the base directory has changed.
    EXPECT_EQ(PlatformServices::appResourcePath("log.txt"), temp().writable() + "log.txt");
    EXPECT_EQ(PlatformServices::updateResourcePath("a.zip"), temp().writable() + "a.zip");
    EXPECT_EQ(PlatformServices::appUserPath("settings.xml"), temp().privateRoot() + "tavel.qorvin.vanu/settings.xml");
    // An empty storage directory falls back to the private directory; no package name, nothing.
    EXPECT_EQ(PlatformServices::writableDirectoryFor("/sdcard/game"), "/sdcard/game/");
    EXPECT_EQ(PlatformServices::writableDirectoryFor(""), temp().privateRoot() + "tavel.qorvin.vanu/");
    // Through the installed rule: without a Java VM the storage directory is empty.
    PlatformServices::installFileLocations();
    EXPECT_EQ(PlatformServices::appResourcePath("log.txt"), temp().privateRoot() + "tavel.qorvin.vanu/log.txt");
    // The private fallback is built from the package name. Without one there is no such directory,
    // and the result is an empty string rather than the bare private root.
    files->setPackageName("");
    EXPECT_EQ(PlatformServices::writableDirectoryFor(""), "");
    // Both values live in the shared FileUtils object. The writable path needs putting back as
    // well, since the installed rule replaced it.
    files->setPackageName("tavel.qorvin.vanu");
    files->setWritablePath(temp().writable());
}

// The flag picks the place to look: true means the writable directory, false the package. There is
// no fall-through from one to the other, so a file present in one place is reported missing in the
// other.
TEST_F(PlatformServicesTest, FileExistInPackageVersusWritable) {
    writePackage();
    temp().write("writable/only-here.xml", "w");
    EXPECT_FALSE(PlatformServices::fileExist(nullptr, true));
    EXPECT_FALSE(PlatformServices::fileExist(nullptr, false));
    EXPECT_TRUE(PlatformServices::fileExist("hero_c.xml", false));
    EXPECT_FALSE(PlatformServices::fileExist("hero_c.xml", true));
    EXPECT_TRUE(PlatformServices::fileExist("only-here.xml", true));
    EXPECT_FALSE(PlatformServices::fileExist("only-here.xml", false));
    EXPECT_TRUE(PlatformServices::fileExist("Case.txt", false));
    EXPECT_FALSE(PlatformServices::fileExist("case.txt", false));  // case-sensitive
    // An absolute path goes to the file system even with the flag at false, so this writable file
    // is found although the package does not hold it.
    const std::string absolute = temp().writable() + "only-here.xml";
    EXPECT_TRUE(PlatformServices::fileExist(absolute.c_str(), false));
}

TEST_F(PlatformServicesTest, CopyFileOutOfThePackage) {
    writePackage();
    // A null target means the writable directory, under the source's own name.
    PlatformServices::copyFile("pingbi.txt", nullptr);
    EXPECT_EQ(temp().read("writable/pingbi.txt"), "bad\nword\n");
    const std::string target = temp().writable() + "copy.txt";
    PlatformServices::copyFile("pingbi.txt", target.c_str());
    EXPECT_EQ(temp().read("writable/copy.txt"), "bad\nword\n");
    // The target still holds the earlier copy. Its unchanged content shows that the source is
    // looked up before the target is opened for writing, which would have emptied it.
    PlatformServices::copyFile("missing.txt", target.c_str());  // nothing happens
    EXPECT_EQ(temp().read("writable/copy.txt"), "bad\nword\n");
    // The directories nowhere/x do not exist and copyFile does not make them, so the copy ends
    // without a file.
    const std::string blocked = temp().path() + "nowhere/x/copy.txt";
    PlatformServices::copyFile("pingbi.txt", blocked.c_str());
    EXPECT_FALSE(temp().exists("nowhere/x/copy.txt"));
    // An absolute source is copied from the file system.
    const std::string source = temp().writable() + "copy.txt";
    const std::string second = temp().writable() + "second.txt";
    PlatformServices::copyFile(source.c_str(), second.c_str());
    EXPECT_EQ(temp().read("writable/second.txt"), "bad\nword\n");
}

TEST_F(PlatformServicesTest, LogFileLines) {
    engine::Clock::set(1700000000.0);  // 2023-11-14 22:13:20 UTC (tests run with TZ=UTC)
    PlatformServices::logFile("first");
    // 61 seconds later, so the stamp moves from 22:13:20 to 22:14:21. Reading both lines back also
    // proves that the log is appended to and not rewritten at each call.
    engine::Clock::set(1700000061.0);
    PlatformServices::logFile("second line");
    EXPECT_EQ(temp().read("writable/log.txt"), "2023-11-14 22:13:20>> first\n2023-11-14 22:14:21>> second line\n");
    EXPECT_EQ(PlatformServices::localTimeText(86400), "1970-01-02 00:00:00");

    // A plain file used as the writable directory makes opening log.txt below it fail, even for a
    // user whom access rights would not stop.
    temp().write("blocker", "file");
    engine::FileUtils::getInstance()->setWritablePath(temp().path() + "blocker/");
    PlatformServices::logFile("lost");  // cannot be opened: nothing happens
    engine::FileUtils::getInstance()->setWritablePath(temp().writable());
}

TEST_F(PlatformServicesTest, AssertionShowsTheBoxAndGoesOn) {
    int after = 0;
    // The condition is false, as after is still 0. The macro has to record a box and return to the
    // next line; the value 2 checked at the end proves that the test body went on.
    GAME_ASSERT(after == 1);
    after = 2;
    auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // TestBody is the method into which googletest puts the body of a test, so that is the
    // function name the macro reports.
    EXPECT_NE(boxes[0].text.find("PlatformServicesTest.cpp function:TestBody line:"), std::string::npos);
    EXPECT_EQ(after, 2);
}
