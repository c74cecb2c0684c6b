// Unpacking real zip files, including hostile ones.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/ZipArchive.h"
#include "engine/Log.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {
// Marks every entry of a built archive as a Unix symbolic link (central directory attributes).
std::string markAsSymlinks(std::string zip) {
    // Walks the central directory records by their signature; adding 4 steps past the one just
    // found. This is a plain byte search, so entry data that held the same four bytes would be
    // taken for a record.
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        zip[at + 5] = 3;  // version made by: Unix
        // Octal 0120000 is the Unix file type for a symbolic link and 0777 its access bits. A Unix
        // writer keeps the mode in the upper 16 bits of the external attributes, which are stored
        // low byte first at offset 38 of the record.
        const uint32_t attributes = (0120777u << 16);
        for (int i = 0; i < 4; ++i) zip[at + 38 + i] = static_cast<char>((attributes >> (8 * i)) & 0xFF);
    }
    return zip;
}

// The archive and the destination "out" lie side by side in a temporary directory of the test's
// own. An entry that climbs one level out of the destination would therefore land in that
// directory, where the tests can look for it.
class ZipArchiveTest : public ::testing::Test {
protected:
    support::TempDir temp;
    std::string zipPath() const { return temp.path() + "p.zip"; }
    std::string dest() const { return temp.path() + "out"; }
    // Writes the archive to the same path each time, so a test can call this repeatedly against
    // one destination and see how a later archive meets the files of an earlier one.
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
    // Without overwriting, a file that already exists is kept and the call still succeeds:
    // skipping an entry is not a failure.
    ASSERT_TRUE(unzip(zip, false));
    EXPECT_EQ(temp.read("out/a.txt"), "old");
    ASSERT_TRUE(unzip(zip, true));
    EXPECT_EQ(temp.read("out/a.txt"), "new");
}

TEST_F(ZipArchiveTest, RefusesEntriesThatLeaveTheDestination) {
    // The names cover climbing at the start and in the middle, an absolute path, backslashes as
    // separators and a drive letter. Each one makes the whole archive fail.
    const char* names[] = {"../escaped.txt", "sub/../../escaped.txt", "/tmp/escaped-abs.txt", "a\\..\\escaped.txt",
                           "C:escaped.txt"};
    for (const char* name : names) {
        support::ZipBuilder zip;
        zip.add(name, "evil");
        EXPECT_FALSE(unzip(zip)) << name;
        EXPECT_FALSE(temp.exists("escaped.txt")) << name;
    }
    // The absolute name would not land in the temporary directory, so it needs a check of its own.
    EXPECT_NE(::access("/tmp/escaped-abs.txt", F_OK), 0);
}

TEST_F(ZipArchiveTest, RefusesSymbolicLinkEntries) {
    support::ZipBuilder zip;
    // For a link entry the content is the path the link points to.
    zip.add("link", "/etc/passwd");
    ASSERT_TRUE(temp.write("p.zip", markAsSymlinks(zip.bytes())).size());
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    struct stat st;
    // lstat looks at the link itself. stat would follow it and so report on the target instead.
    EXPECT_NE(::lstat((dest() + "/link").c_str(), &st), 0);
}

TEST_F(ZipArchiveTest, DoesNotWriteThroughALinkInTheDestination) {
    temp.write("outside.txt", "keep");
    ::mkdir(dest().c_str(), 0775);
    ASSERT_EQ(::symlink((temp.path() + "outside.txt").c_str(), (dest() + "/a.txt").c_str()), 0);
    // This link stands in the place of a directory and leads out of the destination, so following
    // it for "dir/outside.txt" would overwrite the file kept outside. A link in a file's own place
    // can be replaced, but one on the way to a file makes the archive fail.
    ASSERT_EQ(::symlink(temp.path().c_str(), (dest() + "/dir").c_str()), 0);
    support::ZipBuilder one;
    one.add("a.txt", "new");
    EXPECT_TRUE(unzip(one));  // the link is replaced by the entry's own file
    EXPECT_EQ(temp.read("out/a.txt"), "new");
    support::ZipBuilder two;
    two.add("dir/outside.txt", "evil");
    EXPECT_FALSE(unzip(two));
    // Covers both archives, since the first link also pointed at this file.
    EXPECT_EQ(temp.read("outside.txt"), "keep");
}

TEST_F(ZipArchiveTest, CorruptOrTruncatedArchivesFail) {
    support::ZipBuilder zip;
    zip.add("a.txt", std::string(5000, 'x')).add("b.txt", "second");
    std::string bytes = zip.bytes();

    temp.write("p.zip", "this is not a zip at all");
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));

    // A zip file keeps its central directory at the end, so the first half of the bytes has lost
    // the list of entries.
    temp.write("p.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));

    std::string damaged = bytes;
    // 30 is the fixed length of a local header and 5 the length of the name "a.txt", so this hits
    // byte 100 of the data. It relies on the builder storing data uncompressed and writing no
    // extra field in the local header.
    damaged[30 + 5 + 100] ^= 0x55;  // a data byte of the first entry: its CRC no longer matches
    temp.write("p.zip", damaged);
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/a.txt"));  // no partial file is left

    EXPECT_FALSE(ZipArchive::unzipFile(temp.path() + "missing.zip", dest(), true));
}

TEST_F(ZipArchiveTest, DestinationThatCannotBeMadeFails) {
    // "file" is a plain file, so no directory can be made below it.
    temp.write("file", "x");
    support::ZipBuilder zip;
    zip.add("a.txt", "a");
    ASSERT_TRUE(zip.write(zipPath()));
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), temp.path() + "file/out", true));
}

namespace {
// Sets the declared unpacked size of every entry in the central directory.
std::string declareSize(std::string zip, uint32_t size) {
    // The unpacked size is at offset 24 of a central record, low byte first. The local headers and
    // the data keep their true values, so the archive contradicts itself.
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        for (int i = 0; i < 4; ++i) zip[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return zip;
}
}  // namespace

TEST_F(ZipArchiveTest, LargeArchivesUnpackOnSeveralThreadsAndStillFailOnOneBadEntry) {
    support::ZipBuilder zip;
    // The files share seven directories, so several threads may need the same one at the same
    // time. Each file holds its own number, which would expose mixed-up contents: entry 37 goes to
    // d2/f37.txt and reads "37".
    for (int i = 0; i < 300; ++i) zip.add("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt", std::to_string(i));
    ASSERT_TRUE(unzip(zip));
    for (int i = 0; i < 300; i += 37)
        EXPECT_EQ(temp.read("out/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt"), std::to_string(i));

    support::ZipBuilder bad;
    // The bad entry is well inside the list, with good entries on both sides of it, and still has
    // to fail the whole call.
    for (int i = 0; i < 300; ++i) bad.add(i == 201 ? "../escaped.txt" : "g" + std::to_string(i) + ".txt", "x");
    EXPECT_FALSE(unzip(bad));
    EXPECT_FALSE(temp.exists("escaped.txt"));
}

TEST_F(ZipArchiveTest, CapsOnEntriesSizeAndExpansion) {
    support::ZipBuilder many;
    // The loop runs up to and including the limit, which makes one entry more than is allowed.
    for (uint64_t i = 0; i <= ZipArchive::kMaxEntries; ++i) many.add("e" + std::to_string(i), "");
    EXPECT_FALSE(unzip(many));
    EXPECT_FALSE(temp.exists("out/e0"));

    support::ZipBuilder one;
    one.add("bomb.txt", std::string(5000, 'b'));
    // Declared far larger than its packed size: refused before anything is written.
    temp.write("p.zip", declareSize(one.bytes(), 50u * 1000 * 1000));
    // 5000 stored bytes declared as 50,000,000 come to 10,000 times the packed size, which is over
    // the limit on expansion.
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/bomb.txt"));
    // Declared larger than what it really holds: the copy stops, nothing is left.
    temp.write("p.zip", declareSize(one.bytes(), 6000));
    // 6000 against 5000 stored bytes is well within the limits on size and expansion, so the
    // mismatch shows up only once the data has been read.
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/bomb.txt"));
}

namespace {
// Reads a ready-made archive from the source tree. A missing file gives an empty string and no
// error, so callers first assert that there is something in it.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/launch/zips/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The second file of the producer archives (make.sh: seq -f 'line %05g' 1 500).
std::string lines() {
    // One line takes 11 bytes with its line break, so 500 lines make 5500 bytes. The Zip64 size
    // test counts on that number.
    std::string text;
    char line[32];
    for (int i = 1; i <= 500; ++i) {
        std::snprintf(line, sizeof line, "line %05d\n", i);
        text += line;
    }
    return text;
}

// The lines of the log naming a refused archive.
std::vector<std::string> refusals() {
    // Sees what the recorder has gathered since it was last cleared, so a test clears it right
    // before the call under test. Searching backwards from position 0 matches at the very start of
    // the line or not at all.
    std::vector<std::string> out;
    for (const std::string& line : engine::LogRecorder::logLines())
        if (line.rfind("refused zip file ", 0) == 0) out.push_back(line);
    return out;
}

// Overwrites the 8-byte unpacked size in the Zip64 extra field of the central record of `entry`.
std::string setZip64Size(std::string zip, const std::string& entry, uint64_t size) {
    // Reads two bytes, low byte first. The casts to uint8_t stop a byte of 0x80 or above from
    // being sign-extended where char is signed.
    auto get16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(zip[at]) | (static_cast<uint8_t>(zip[at + 1]) << 8)); };
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        // A central record has 46 fixed bytes, with the name length at offset 28 and the extra
        // length at 30. The name follows the fixed part, and the extra fields follow the name.
        const size_t nameLength = get16(at + 28), extraLength = get16(at + 30);
        if (zip.compare(at + 46, nameLength, entry) != 0) continue;
        // An extra field is a 2-byte id, a 2-byte length and then that many bytes. The bound makes
        // sure that id and length lie inside the record before they are read, and the step moves
        // past header and data together.
        for (size_t x = at + 46 + nameLength; x + 4 <= at + 46 + nameLength + extraLength; x += 4 + get16(x + 2)) {
            // Id 1 marks the Zip64 field. If the unpacked size is kept there, it comes first,
            // directly behind the 4 bytes of id and length.
            if (get16(x) != 1) continue;
            for (int i = 0; i < 8; ++i) zip[x + 4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            return zip;
        }
    }
    // Marks the running test as failed but lets the function return, so an unsuitable fixture
    // cannot pass unnoticed as an unchanged archive.
    ADD_FAILURE() << "no Zip64 field for " << entry;
    return zip;
}
}  // namespace

TEST_F(ZipArchiveTest, ArchivesOfTheUsualWritersUnpackByteForByte) {
    struct Case {
        const char* file;
        const char* linesName;  // the second file's name; the streamed archive holds only it
        bool withHello;
    } cases[] = {
        {"info-zip-deflated.zip", "sub/lines.txt", true}, {"info-zip-stored.zip", "sub/lines.txt", true},
        {"info-zip-streamed.zip", "-", false},             {"info-zip-zip64.zip", "sub/lines.txt", true},
        {"python-zipfile.zip", "sub/lines.txt", true},     {"jar.jar", "sub/lines.txt", true},
        {"cmake-tar.zip", "sub/lines.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        // Each archive gets a destination of its own. With a shared one, files left by the
        // previous archive could satisfy the checks for the next.
        const std::string out = std::string("out-") + c.file;
        temp.write("p.zip", bytes);
        engine::LogRecorder::clear();
        ASSERT_TRUE(ZipArchive::unzipFile(zipPath(), temp.path() + out, true));
        EXPECT_TRUE(refusals().empty());
        EXPECT_EQ(temp.read(out + "/" + c.linesName), lines());
        if (c.withHello) {
            EXPECT_EQ(temp.read(out + "/a.txt"), "hello\n");
        }
    }
}

TEST_F(ZipArchiveTest, Zip64SizesAreHeldToTheLimitsAndToTheData) {
    const std::string zip64 = fixture("info-zip-zip64.zip");
    ASSERT_FALSE(zip64.empty());
    // The file really holds 5500 bytes. The first two sizes break a limit by declaration alone:
    // 2,000,000 is more than 1000 times the packed data, which is thus under 2000 bytes. The other
    // two pass the limits and fail against the data, 100 because more bytes arrive and 6000
    // because the data ends at 5500.
    struct Case {
        const char* name;
        uint64_t declared;
        const char* reason;
    } cases[] = {
        {"over the archive's total", ZipArchive::kMaxTotalBytes + 1, "would take the archive over"},
        {"expands too far", 2000000, "more than 1000 times"},
        {"smaller than the data", 100, "more than its declared 100 bytes"},
        {"larger than the data", 6000, "5500 bytes instead of its declared 6000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write("p.zip", setZip64Size(zip64, "sub/lines.txt", c.declared));
        // Drops the lines of the previous case, so that the count of exactly one refusal below
        // belongs to this archive.
        engine::LogRecorder::clear();
        EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
        EXPECT_FALSE(temp.exists("out/sub/lines.txt"));
        EXPECT_FALSE(temp.exists("out/a.txt"));  // what the archive wrote before is taken back
        const auto lines = refusals();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("sub/lines.txt"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    // minizip cannot check the CRC of an entry whose size it did not know: the unpacker does.
    std::string damaged = zip64;
    // The text is found in the raw bytes because this entry is stored uncompressed; a deflated
    // fixture would not contain it. Changing one letter keeps the length, so the size check passes
    // and the CRC is what has to catch it.
    damaged[damaged.find("hello\n")] = 'j';
    temp.write("p.zip", damaged);
    engine::LogRecorder::clear();
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_FALSE(temp.exists("out/a.txt"));
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_NE(refusals()[0].find("entry \"a.txt\": CRC mismatch"), std::string::npos) << refusals()[0];
}

TEST_F(ZipArchiveTest, FailedArchiveTakesBackOnlyWhatItWroteAndLogsWhyInOneLine) {
    std::string crcBytes;
    {
        support::ZipBuilder base;
        base.add("new.txt", "n").add("made/deeper/inner.txt", "i").add("there.txt", "new").add("old/added.txt", "a");
        // The damaged entry comes last, so the four good ones before it have their chance to be
        // written and must then be taken back.
        crcBytes = base.add("zz-last.txt", std::string(100, 'c')).bytes();
        // The run of 100 equal letters can be searched for because the builder stores data as it
        // is; 50 lands in the middle of it.
        crcBytes[crcBytes.rfind(std::string(100, 'c')) + 50] = 'X';  // its CRC no longer matches
    }
    // Puts one bad entry behind four good ones that differ in what has to be undone: a new file, a
    // file in new nested directories, a file that replaces an existing one, and a new file in a
    // directory that was already there.
    auto withLast = [](const std::string& name, bool symlink) {
        support::ZipBuilder z;
        z.add("new.txt", "n").add("made/deeper/inner.txt", "i").add("there.txt", "new").add("old/added.txt", "a");
        if (symlink)
            z.addSymlink(name, "/etc/passwd");
        else
            z.add(name, "x");
        return z.bytes();
    };
    support::ZipBuilder many;
    // Enough entries for unpacking on several threads. The bad one is number 250, so other files
    // may be finished or still in progress when it is met, and those must go as well.
    for (int i = 0; i < 300; ++i) many.add(i == 250 ? "../escaped.txt" : "m/f" + std::to_string(i) + ".txt", "x");
    many.add("there.txt", "new");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"name outside", withLast("sub/../../escaped.txt", false), "entry \"sub/../../escaped.txt\": name leaves the destination"},
        {"link", withLast("zz-link", true), "entry \"zz-link\": symbolic link"},
        {"CRC", crcBytes, "entry \"zz-last.txt\": CRC mismatch"},
        {"several threads", many.bytes(), "entry \"../escaped.txt\": name leaves the destination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new directory holding there.txt and old/kept.txt, so the remains
        // of one case cannot hide or cause a failure in the next.
        support::TempDir fresh;
        const std::string out = fresh.path() + "out";
        fresh.write("out/there.txt", "old");
        fresh.write("out/old/kept.txt", "kept");
        fresh.write("p.zip", c.bytes);
        engine::LogRecorder::clear();
        EXPECT_FALSE(ZipArchive::unzipFile(fresh.path() + "p.zip", out, true));
        const auto lines = refusals();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(fresh.path() + "p.zip"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        // Gone: what the archive created. Kept: what was there, the file it replaced included.
        for (const char* gone : {"out/new.txt", "out/made", "out/old/added.txt", "out/m", "escaped.txt"})
            EXPECT_FALSE(fresh.exists(gone)) << gone;
        EXPECT_EQ(fresh.read("out/old/kept.txt"), "kept");
        // The check is for presence and leaves open which of the two contents the file holds.
        EXPECT_TRUE(fresh.exists("out/there.txt"));
        // Listing the whole tree also finds things the named checks would miss, such as leftover
        // working files or emptied directories. The list is sorted because a directory iterator
        // promises no order.
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::recursive_directory_iterator(out)) left.push_back(e.path().filename());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"kept.txt", "old", "there.txt"}));
    }
}

// Overwriting is switched on here, yet the old file has to survive. A CRC can be judged only after
// the last byte, so the new content must not go straight over the old file while it is being
// unpacked.
TEST_F(ZipArchiveTest, AnEntryThatFailsLeavesTheFileThatWasInItsPlace) {
    temp.write("out/a.txt", "old");
    support::ZipBuilder zip;
    zip.add("a.txt", std::string(5000, 'n'));
    std::string bytes = zip.bytes();
    // Same position as in the corrupt archive test: 30 header bytes, 5 for the name, then byte 100
    // of the stored data.
    bytes[30 + 5 + 100] ^= 0x55;  // its CRC no longer matches
    temp.write("p.zip", bytes);
    EXPECT_FALSE(ZipArchive::unzipFile(zipPath(), dest(), true));
    EXPECT_EQ(temp.read("out/a.txt"), "old");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dest())) left.push_back(e.path().filename());
    EXPECT_EQ(left, (std::vector<std::string>{"a.txt"}));  // no piece of the new one beside it
}
