// Unpacking real zip files, including hostile ones.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/ZipArchive.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {
// Marks every entry of a built archive as a Unix symbolic link (central directory attributes).
std::string markAsSymlinks(std::string zip) {
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        zip[at + 5] = 3;  // version made by: Unix
        const uint32_t attributes = (0120777u << 16);
        for (int i = 0; i < 4; ++i) zip[at + 38 + i] = static_cast<char>((attributes >> (8 * i)) & 0xFF);
    }
    return zip;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    support::TempDir temp;
    std::string zipPath() const { return temp.path() + "p.zip"; }
    std::string dest() const { return temp.path() + "out"; }
    bool unzip(const support::ZipBuilder& zip, bool overwrite = true) {
        EXPECT_TRUE(zip.write(zipPath()));
        return ZipArchive::unzipFile(zipPath(), dest(), overwrite);
    }
};
}  // namespace

TEST_F(ZipArchiveTest, UnpacksFilesAndMakesTheirDirectories) {
    support::ZipBuilder zip;
    zip.add("a.txt", "alpha").add("sub/deeper/b.txt", "beta").add("empty/", "");
    ASSERT_TRUE(unzip(zip));
    EXPECT_EQ(temp.read("out/a.txt"), "alpha");
    EXPECT_EQ(temp.read("out/sub/deeper/b.txt"), "beta");
    struct stat st;
    EXPECT_EQ(::stat((dest() + "/empty").c_str(), &st), 0);
}

TEST_F(ZipArchiveTest, OverwriteOrKeep) {
    temp.write("out/a.txt", "old");
    support::ZipBuilder zip;
    zip.add("a.txt", "new");
    ASSERT_TRUE(unzip(zip, false));
    EXPECT_EQ(temp.read("out/a.txt"), "old");
    ASSERT_TRUE(unzip(zip, true));
    EXPECT_EQ(temp.read("out/a.txt"), "new");
}

TEST_F(ZipArchiveTest, RefusesEntriesThatLeaveTheDestination) {
    const char* names[] = {"../escaped.txt", "sub/../../escaped.txt", "/tmp/escaped-abs.txt", "a\\..\\escaped.txt",
                           "C:escaped.txt"};
    for (const char* name : names) {
        support::ZipBuilder zip;
        zip.add(name, "evil");
        EXPECT_FALSE(unzip(zip)) << name;
        EXPECT_FALSE(temp.exists("escaped.txt")) << name;
    }
    EXPECT_NE(::access("/tmp/escaped-abs.txt", F_OK), 0);
}

TEST_F(ZipArchiveTest, RefusesSymbolicLinkEntries) {
    support::ZipBuilder zip;
    zip.add("link", "/etc/passwd");
    ASSERT_TRUE(temp.write("p.zip", markAsSymlinks(zip.bytes())).size());
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    struct stat st;
    EXPECT_NE(::lstat((dest() + "/link").c_str(), &st), 0);
}

TEST_F(ZipArchiveTest, DoesNotWriteThroughALinkInTheDestination) {
    temp.write("outside.txt", "keep");
    ::mkdir(dest().c_str(), 0775);
    ASSERT_EQ(::symlink((temp.path() + "outside.txt").c_str(), (dest() + "/a.txt").c_str()), 0);
    ASSERT_EQ(::symlink(temp.path().c_str(), (dest() + "/dir").c_str()), 0);
    support::ZipBuilder one;
    one.add("a.txt", "new");
    EXPECT_TRUE(unzip(one));  // the link is replaced by the entry's own file
    EXPECT_EQ(temp.read("out/a.txt"), "new");
    support::ZipBuilder two;
    two.add("dir/outside.txt", "evil");
    EXPECT_FALSE(unzip(two));
    EXPECT_EQ(temp.read("outside.txt"), "keep");
}

TEST_F(ZipArchiveTest, CorruptOrTruncatedArchivesFail) {
    support::ZipBuilder zip;
    zip.add("a.txt", std::string(5000, 'x')).add("b.txt", "second");
    std::string bytes = zip.bytes();

    temp.write("p.zip", "this is not a zip at all");
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));

    temp.write("p.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));

    std::string damaged = bytes;
    damaged[30 + 5 + 100] ^= 0x55;  // a data byte of the first entry: its CRC no longer matches
    temp.write("p.zip", damaged);
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/a.txt"));  // no partial file is left

    EXPECT_FALSE(ZipArchive::unzipFile(temp.path() + "missing.zip", dest(), true));
}

TEST_F(ZipArchiveTest, DestinationThatCannotBeMadeFails) {
    temp.write("file", "x");
    support::ZipBuilder zip;
    zip.add("a.txt", "a");
    ASSERT_TRUE(zip.write(zipPath()));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), temp.path() + "file/out", true));
}

namespace {
// Sets the declared unpacked size of every entry in the central directory.
std::string declareSize(std::string zip, uint32_t size) {
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        for (int i = 0; i < 4; ++i) zip[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return zip;
}
}  // namespace

TEST_F(ZipArchiveTest, LargeArchivesUnpackOnSeveralThreadsAndStillFailOnOneBadEntry) {
    support::ZipBuilder zip;
    for (int i = 0; i < 300; ++i) zip.add("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt", std::to_string(i));
    ASSERT_TRUE(unzip(zip));
    for (int i = 0; i < 300; i += 37)
        EXPECT_EQ(temp.read("out/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt"), std::to_string(i));

    support::ZipBuilder bad;
    for (int i = 0; i < 300; ++i) bad.add(i == 201 ? "../escaped.txt" : "g" + std::to_string(i) + ".txt", "x");
    EXPECT_FALSE(unzip(bad));
    EXPECT_FALSE(temp.exists("escaped.txt"));
}

TEST_F(ZipArchiveTest, CapsOnEntriesSizeAndExpansion) {
    support::ZipBuilder many;
    for (uint64_t i = 0; i <= ZipArchive::kMaxEntries; ++i) many.add("e" + std::to_string(i), "");
    EXPECT_FALSE(unzip(many));
    EXPECT_FALSE(temp.exists("out/e0"));

    support::ZipBuilder one;
    one.add("bomb.txt", std::string(5000, 'b'));
    // Declared far larger than its packed size: refused before anything is written.
    temp.write("p.zip", declareSize(one.bytes(), 50u * 1000 * 1000));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/bomb.txt"));
    // Declared larger than what it really holds: the copy stops, nothing is left.
    temp.write("p.zip", declareSize(one.bytes(), 6000));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/bomb.txt"));
}
