/*
 * Checks that secrets are kept in a file of their own, readable by the owner only, and come back
 * unchanged. Most checks write through the store, destroy the instance and read again, so that the
 * answer comes from disk and not from memory. The others prepare the file by hand, with wide
 * permissions, a link or broken content, before the store opens it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "engine/CredentialStore.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::CredentialStore;

namespace {

// Uses lstat, so a link is reported as itself and not as its target. The mask keeps the permission
// bits and drops the file type; 0 means the path could not be examined.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        engine::LogRecorder::clear();
    }
    // Destroys the instance, so a pointer obtained earlier must not be used afterwards. Callers
    // take the returned one.
    CredentialStore* reopen() {
        CredentialStore::destroyInstance();
        return CredentialStore::getInstance();
    }
    std::string file() const { return CredentialStore::filePath(); }
    support::TempDir dir;
};

TEST_F(CredentialStoreTest, SecretsSurviveAReopenInAnOwnerOnlyFile) {
    const mode_t old = umask(0);  // a permissive umask must not widen the modes
    CredentialStore* c = CredentialStore::getInstance();
    EXPECT_EQ(c->get("password"), "");
    // The characters & < > have a meaning in XML, so this secret survives only if it is escaped on
    // writing.
    ASSERT_TRUE(c->set("password", "s3cr3t&<pw>"));
    ASSERT_TRUE(c->set("abcdef", "12345"));
    umask(old);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(modeOf(engine::FileUtils::getInstance()->privateDirectory()), 0700u);

    c = reopen();
    EXPECT_EQ(c->get("password"), "s3cr3t&<pw>");
    EXPECT_EQ(c->get("abcdef"), "12345");
    EXPECT_TRUE(c->remove("abcdef"));
    // The removal has to reach the file too, and must leave the other entry in place.
    EXPECT_EQ(reopen()->get("abcdef"), "");
    EXPECT_EQ(CredentialStore::getInstance()->get("password"), "s3cr3t&<pw>");
}

TEST_F(CredentialStoreTest, SecretsOfWhitespaceOrCarriageReturnsSurviveAReopen) {
    // An XML reader turns a carriage return into a line feed and may drop text made of blanks.
    // Written as it stands, "a\r\nb" would come back as "a\nb".
    const std::pair<const char*, const char*> cases[] = {
        {"spaces", "  "}, {"cr", "pw\r"}, {"crlf", "a\r\nb"}, {"tab", "\t"}};
    for (const auto& [name, secret] : cases) ASSERT_TRUE(CredentialStore::getInstance()->set(name, secret)) << name;
    CredentialStore* c = reopen();
    for (const auto& [name, secret] : cases) EXPECT_EQ(c->get(name), secret) << name;
}

TEST_F(CredentialStoreTest, SecretNeverInTheSettingsFileNorTheLogs) {
    const std::string secret = "Tr0ub4dor-unique-7781";
    engine::Settings* s = engine::Settings::getInstance();
    s->setString("account", "player1");
    ASSERT_TRUE(CredentialStore::getInstance()->set("password", secret));
    ASSERT_TRUE(s->flush());
    reopen();
    std::string settings = dir.read("private/tavel.qorvin.vanu/settings.xml");
    // Without this check, a missing settings file would pass the search below.
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(settings.find(secret), std::string::npos);
    // The counterpart to the search above: the secret did reach the disk, and in a form this
    // search can find.
    EXPECT_NE(dir.read("private/tavel.qorvin.vanu/credentials.xml").find(secret), std::string::npos);
    EXPECT_NE(engine::Settings::filePath(), CredentialStore::filePath());
    for (const auto& line : engine::LogRecorder::logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    for (const auto& line : engine::LogRecorder::platformLines()) EXPECT_EQ(line.find(secret), std::string::npos);
}

TEST_F(CredentialStoreTest, ReadableFileIsRestrictedBeforeReading) {
    ASSERT_TRUE(CredentialStore::getInstance()->set("password", "pw"));
    // Widens the file behind the store's back; opening it again must both read the secret and
    // bring the mode back to 0600.
    ASSERT_EQ(chmod(file().c_str(), 0644), 0);
    EXPECT_EQ(reopen()->get("password"), "pw");
    EXPECT_EQ(modeOf(file()), 0600u);
}

TEST_F(CredentialStoreTest, LinkInPlaceOfTheFileIsNotRead) {
    // The content follows the store's own format, so an empty answer means that the link was
    // refused and not that parsing failed.
    const std::string decoy = dir.write("decoy.xml", "<credentials><entry key=\"password\">stolen</entry></credentials>");
    // The store has written nothing yet, so its directory has to be made before a link can be
    // placed in it.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(engine::FileUtils::getInstance()->privateDirectory()));
    ASSERT_EQ(chmod(decoy.c_str(), 0644), 0);
    ASSERT_EQ(symlink(decoy.c_str(), file().c_str()), 0);
    EXPECT_EQ(reopen()->get("password"), "");
    EXPECT_EQ(modeOf(decoy), 0644u);  // neither read nor touched
}

TEST_F(CredentialStoreTest, BadFileGivesAnEmptyStore) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(engine::FileUtils::getInstance()->privateDirectory()));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeFile(file(), "garbage"));
    CredentialStore* c = reopen();
    EXPECT_EQ(c->get("password"), "");
    // A file that cannot be parsed must not block later writes: the new entry replaces the garbage
    // and survives a reopen.
    EXPECT_TRUE(c->set("password", "new"));
    EXPECT_EQ(reopen()->get("password"), "new");
}

}  // namespace
