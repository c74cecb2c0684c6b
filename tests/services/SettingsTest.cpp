/*
 * Checks the key-value settings store through its file on disk: defaults, exact round trips, typed
 * reads, damaged files and interrupted writes. Setters change the instance in memory, flush writes
 * the file, and reopening drops the instance so that the next one reads the file again. A test of
 * persistence therefore goes set, flush, reopen, get, and leaving out the flush loses the change.
 * The log recorder is shared state, cleared before each test so that line counts belong to that
 * test's own loads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Settings;

namespace {

// GoogleTest builds a new fixture object for each test, so dir is new each time as well. Paths
// given to dir are relative, while system calls such as mkdir need dir.path() in front.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        engine::LogRecorder::clear();
    }
    // The settings file relative to the temporary directory.
    std::string relFile() const { return "private/tavel.qorvin.vanu/settings.xml"; }
    // The temporary file a write goes through before it replaces the settings file.
    std::string relTempFile() const { return "private/tavel.qorvin.vanu/settings.xml.tmp"; }
    // Destroys the instance, so pointers fetched earlier must be replaced by the one returned
    // here. Changes that were not flushed are gone afterwards.
    Settings* reopen() {
        Settings::destroyInstance();
        return Settings::getInstance();
    }
    support::TempDir dir;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndALogLine) {
    Settings* s = Settings::getInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getBool("musicOn", true));
    EXPECT_FALSE(s->getBool("join", false));
    EXPECT_EQ(s->getInt("res", 76), 76);
    EXPECT_EQ(s->getString("version", "1.0"), "1.0");
    // The one line comes from the load; the four reads above add none.
    EXPECT_EQ(engine::LogRecorder::logLines().size(), 1u);
}

TEST_F(SettingsTest, RoundTripKeepsTextExactly) {
    // Mixes what XML escapes or trims: markup characters, both kinds of quotes, outer spaces, a
    // line break, a tab, and characters of three and four bytes.
    const std::string tricky = "  <a & \"b\"> 'c' \n second line\t 中文 😀  ";
    Settings* s = Settings::getInstance();
    s->setBool("musicOn", false);
    s->setBool("setted", true);
    s->setInt("musicVoice", -30);
    s->setString("account", tricky);
    s->setString("empty", "");
    s->setString("key with \"quotes\" & <>", "v");
    ASSERT_TRUE(s->flush());

    s = reopen();
    EXPECT_FALSE(s->getBool("musicOn", true));
    EXPECT_TRUE(s->getBool("setted", false));
    EXPECT_EQ(s->getInt("musicVoice", 0), -30);
    // Typed values are stored as text, so they can be read back as strings: -30 as "-30", booleans
    // as "true" and "false".
    EXPECT_EQ(s->getString("musicVoice"), "-30");
    EXPECT_EQ(s->getString("setted"), "true");
    EXPECT_EQ(s->getString("musicOn"), "false");
    EXPECT_EQ(s->getString("account"), tricky);
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(s->getString("empty", "default"), "");
    EXPECT_EQ(s->getString("key with \"quotes\" & <>"), "v");
}

// Text the XML reader would otherwise change: whitespace alone, carriage returns, and keys with
// tabs or line breaks in them.
TEST_F(SettingsTest, RoundTripKeepsWhitespaceAndCarriageReturns) {
    // The last value is split into two literals because \x01 followed directly by b would be read
    // as one longer hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"spaces only", "   "},
        {"line break only", "\n"},
        {"tab and line break", "\t\n"},
        {"carriage return only", "\r"},
        {"crlf inside", "a\r\nb"},
        {"carriage return at the end", "ab\r"},
        {"key with\na line break", "v1"},
        {"key with\ta tab", "v2"},
        {"key with\ra carriage return", "v3"},
        {"control byte", std::string("a\x01" "b")},
    };
    Settings* s = Settings::getInstance();
    for (const auto& [key, value] : cases) s->setString(key, value);
    ASSERT_TRUE(s->flush());
    s = reopen();
    // The default "<absent>" tells a lost key from a value that came back empty.
    for (const auto& [key, value] : cases) EXPECT_EQ(s->getString(key, "<absent>"), value) << key;
}

TEST_F(SettingsTest, TypedReadsOfText) {
    // Integers are read from the front up to the first character that doesn't fit, so "-7abc"
    // gives -7 and "3.9" gives 3, and values out of range stop at the limits of int. A boolean is
    // true only for the exact text "true"; "TRUE" and "1" are false.
    struct Case {
        const char* text;
        int asInt;
        bool asBool;
    } cases[] = {
        {"42", 42, false},       {"-7abc", -7, false},    {"+5", 5, false},     {"abc", 0, false},
        {"", 0, false},          {"true", 0, true},       {"TRUE", 0, false},   {"1", 1, false},
        {"99999999999", 2147483647, false},               {"-99999999999", -2147483647 - 1, false},
        {" 12", 12, false},      {"3.9", 3, false},
    };
    Settings* s = Settings::getInstance();
    for (const auto& c : cases) {
        s->setString("k", c.text);
        // The defaults 1234 and true must not show up for unreadable text: a key that is present
        // gives 0 or false instead.
        EXPECT_EQ(s->getInt("k", 1234), c.asInt) << c.text;
        EXPECT_EQ(s->getBool("k", true), c.asBool) << c.text;
    }
}

TEST_F(SettingsTest, RemoveAndUnflushedChangesAreLost) {
    Settings* s = Settings::getInstance();
    s->setString("password", "old");
    s->setString("account", "abc");
    ASSERT_TRUE(s->flush());
    // Removal shows at once in memory, but the file keeps the old password until a flush.
    s->remove("password");
    EXPECT_EQ(s->getString("password", "none"), "none");
    s->setString("account", "changed");
    s = reopen();  // nothing flushed since
    EXPECT_EQ(s->getString("password"), "old");
    EXPECT_EQ(s->getString("account"), "abc");
    s->remove("password");
    ASSERT_TRUE(s->flush());
    s = reopen();
    EXPECT_EQ(s->getString("password", "none"), "none");
}

TEST_F(SettingsTest, BadFilesGiveAnEmptyStoreAndALogLine) {
    // In order: no markup, an unclosed root, a wrong root name, an empty file, and a mismatched
    // closing tag.
    const char* bad[] = {"this is not xml", "<settings><entry key=\"a\">1</entry>", "<other><entry key=\"a\">1</entry></other>",
                         "", "<settings><entry key=\"a\">1</entr></settings>"};
    for (const char* text : bad) {
        dir.write(relFile(), text);
        // Cleared after the file is written and before the reopen, so the single line counted
        // below is that of this load.
        engine::LogRecorder::clear();
        Settings* s = reopen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getString("a", "default"), "default") << text;
        EXPECT_EQ(engine::LogRecorder::logLines().size(), 1u) << text;
        s->setInt("a", 2);  // the store still works and can replace the file
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(reopen()->getInt("a", 0), 2);
    }
}

TEST_F(SettingsTest, PreSeededFileIsRead) {
    // The file has to be in place before the first getInstance, which loads it. The entry without
    // a key is skipped without spoiling the others, and the spaces around zh are kept.
    dir.write(relFile(),
              "<?xml version=\"1.0\"?>\n<settings>\n  <entry key=\"res\">76</entry>\n  <entry key=\"language\"> zh </entry>\n"
              "  <entry>no key</entry>\n</settings>\n");
    Settings* s = Settings::getInstance();
    EXPECT_EQ(s->getInt("res", 0), 76);
    EXPECT_EQ(s->getString("language"), " zh ");
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFileIntact) {
    Settings* s = Settings::getInstance();
    s->setString("version", "1.0");
    ASSERT_TRUE(s->flush());
    const std::string before = dir.read(relFile());

    // A directory where the temporary file has to go makes the write fail before the rename.
    ASSERT_EQ(mkdir((dir.path() + relTempFile()).c_str(), 0700), 0);
    // The new value exists only in memory once the flush fails, so the reopen below finds 1.0
    // again.
    s->setString("version", "2.0");
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(dir.read(relFile()), before);
    EXPECT_EQ(reopen()->getString("version"), "1.0");
    rmdir((dir.path() + relTempFile()).c_str());
}

TEST_F(SettingsTest, StrayTempFileOfACrashIsIgnoredAndReplaced) {
    Settings* s = Settings::getInstance();
    s->setString("version", "1.0");
    ASSERT_TRUE(s->flush());
    // A crash in the middle of the next write leaves half a temporary file behind.
    dir.write(relTempFile(), "<settings><entry key=\"version\">2.");
    s = reopen();
    EXPECT_EQ(s->getString("version"), "1.0");
    s->setString("version", "3.0");
    ASSERT_TRUE(s->flush());
    // The flush has renamed its own temporary file over the settings file, so neither it nor the
    // half-written one remains.
    EXPECT_FALSE(dir.exists(relTempFile()));
    EXPECT_EQ(reopen()->getString("version"), "3.0");
}

TEST_F(SettingsTest, TempFileLinkIsNotFollowed) {
    Settings* s = Settings::getInstance();
    s->setString("a", "1");
    ASSERT_TRUE(s->flush());
    const std::string victim = dir.write("victim.txt", "keep me");
    // The link sits where the flush puts its temporary file. Writing through it would overwrite
    // victim.txt, so the flush has to replace the link itself.
    ASSERT_EQ(symlink(victim.c_str(), (dir.path() + relTempFile()).c_str()), 0);
    s->setString("a", "2");
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
    EXPECT_EQ(reopen()->getString("a"), "2");
}

}  // namespace
