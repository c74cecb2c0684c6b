/*
 * Checks how FileUtils finds, reads and writes files, using real files and zip packages in a
 * temporary directory. The tests put loose files and package entries in place, then compare the
 * path and the data that FileUtils gives for a name. Lookup tests change the files or the search
 * places between calls, because an answer remembered from an earlier call must not outlive the
 * state it came from. All tests share the one FileUtils instance, so settings such as the package
 * path and the search paths belong to the process, not to a test object.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "engine/FileUtils.h"

using engine::FileUtils;

namespace {

// GoogleTest builds a new fixture object for each test, so `dir` is new each time while `files`
// points to the same instance throughout.
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtils* files = FileUtils::getInstance();
    support::TempDir dir;
};

// The provider returns a path without a closing slash and the expected path has one, so FileUtils
// adds it. Three calls need the path, two directly and one through a lookup, yet the counter must
// stay at 1.
TEST_F(FileUtilsTest, WritablePathEndsWithASeparatorAndProviderIsAskedOnce) {
    files->reset();
    int asked = 0;
    files->setWritablePathProvider([&] {
        ++asked;
        return dir.path() + "storage";
    });
    EXPECT_EQ(files->getWritablePath(), dir.path() + "storage/");
    EXPECT_EQ(files->getWritablePath(), dir.path() + "storage/");
    files->isFileExist("a.txt");
    EXPECT_EQ(asked, 1);

    // The second reset has to drop the provider set above, or the fallback below the private root
    // would not be reached.
    files->reset();
    files->setPrivateRoot(dir.privateRoot());
    EXPECT_EQ(files->getWritablePath(), dir.privateRoot() + "tavel.qorvin.vanu/");  // no provider
    EXPECT_EQ(files->privateDirectory(), dir.privateRoot() + "tavel.qorvin.vanu/");
}

// `both.txt` exists in all three places and the writable copy must win. The names held by one
// place only show that a miss in an earlier place passes the search on to the next.
TEST_F(FileUtilsTest, LookupOrderAbsoluteWritableSearchPathPackage) {
    support::ZipBuilder()
        .add("assets/both.txt", "package")
        .add("assets/pkg.txt", "package only")
        .add("assets/sub/deep.xml", "<deep/>")
        .add("assets/Case.txt", "upper")
        .add("other/outside.txt", "not an asset")
        .write(dir.packagePath());
    dir.write("writable/both.txt", "writable");
    dir.write("res/both.txt", "resources");
    dir.write("res/res.txt", "resources only");
    // Added without a closing slash on purpose for the check: the expected path "res/res.txt"
    // shows that the separator is supplied when the name is joined.
    files->addSearchPath(dir.path() + "res");

    struct Case {
        const char* name;
        const char* data;  // nullptr: not found
        std::string path;
    } cases[] = {
        {"both.txt", "writable", dir.writable() + "both.txt"},
        {"res.txt", "resources only", dir.path() + "res/res.txt"},
        {"pkg.txt", "package only", "assets/pkg.txt"},
        {"sub/deep.xml", "<deep/>", "assets/sub/deep.xml"},
        {"Case.txt", "upper", "assets/Case.txt"},
        {"case.txt", nullptr, ""},           // package entries are case-sensitive
        {"outside.txt", nullptr, ""},        // only "assets/" entries count
        {"other/outside.txt", nullptr, ""},
        {"missing.txt", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files->fullPath(c.name), c.path) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), c.data != nullptr) << c.name;
        // Filled beforehand so that a failed read is seen to empty the output. If `getData` merely
        // returned false, "stale" would remain and the next comparison would fail.
        std::string out = "stale";
        EXPECT_EQ(files->getData(c.name, out), c.data != nullptr) << c.name;
        EXPECT_EQ(out, c.data ? c.data : "") << c.name;
    }
    // An absolute path is read directly, although its directory is neither the writable one nor a
    // search path.
    const std::string abs = dir.write("abs.txt", "absolute");
    EXPECT_EQ(files->getData(abs), "absolute");
    EXPECT_FALSE(files->isFileExist(dir.path() + "nope.txt"));
    EXPECT_FALSE(files->isFileExist(dir.path()));  // a directory is not a file
}

// A name is looked up again and again; between lookups files land, go and the places change. Every
// lookup must give what a first lookup in a fresh process would.
TEST_F(FileUtilsTest, RepeatedLookupsFollowFilesAndPlaces) {
    support::ZipBuilder().add("assets/p.png", "package").add("assets/z.png", "package z").write(dir.packagePath());
    // Nothing has been written to "a/" when it is added as a search path. The first file lands
    // there several steps later, and lookups must notice it then.
    const std::string a = dir.path() + "a/", b = dir.path() + "b/";
    const std::string w = dir.writable();
    dir.write("b/p.png", "b");
    dir.write("b/sub/n.png", "bundled");
    // Kept for a later step, which renames this empty directory into the place of "writable/sub".
    ASSERT_TRUE(files->createDirectory(dir.path() + "empty"));
    files->addSearchPath(a);
    files->addSearchPath(b);
    // Both names are looked up before the first change, so that there is an earlier answer which
    // the steps can make out of date.
    EXPECT_EQ(files->fullPath("p.png"), b + "p.png");
    EXPECT_EQ(files->fullPath("z.png"), "assets/z.png");

    // The steps build on each other and must stay in this order. For example `p.png` moves from
    // "b/" to the writable directory, back to "b/", then to "a/", and at last to the package once
    // both loose copies are gone.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* name;
        std::string expected;
        const char* data;
    } steps[] = {
        {"a download lands in the writable directory", [&] { dir.write("writable/p.png", "new"); }, "p.png",
         w + "p.png", "new"},
        {"and is removed again", [&] { std::remove((w + "p.png").c_str()); }, "p.png", b + "p.png", "b"},
        {"the name lands in an earlier search directory", [&] { dir.write("a/p.png", "a first"); }, "p.png",
         a + "p.png", "a first"},
        {"the remembered files go",
         [&] {
             // Both copies go in one step. Removing only the one in "a/" would bring the lookup
             // back to "b/" and not as far as the package.
             std::remove((a + "p.png").c_str());
             std::remove((b + "p.png").c_str());
         },
         "p.png", "assets/p.png", "package"},
        {"an update over a package entry", [&] { dir.write("writable/z.png", "update"); }, "z.png", w + "z.png",
         "update"},
        {"the update goes", [&] { std::remove((w + "z.png").c_str()); }, "z.png", "assets/z.png", "package z"},
        {"the package loses the entry", [&] { support::ZipBuilder().add("assets/p.png", "p2").write(dir.packagePath()); },
         "z.png", "", nullptr},
        {"a nested download", [&] { dir.write("writable/sub/n.png", "nested"); }, "sub/n.png", w + "sub/n.png",
         "nested"},
        {"its directory is swapped for one without it",
         [&] {
             // The path "writable/sub" exists before and after this step, but it names another
             // directory, so watching or remembering the path alone is not enough. A failing
             // ASSERT leaves only the lambda, and the step's lookups still run.
             ASSERT_EQ(std::rename((w + "sub").c_str(), (dir.path() + "old-sub").c_str()), 0);
             ASSERT_EQ(std::rename((dir.path() + "empty").c_str(), (w + "sub").c_str()), 0);
         },
         "sub/n.png", b + "sub/n.png", "bundled"},
        {"a download lands in the swapped-in directory", [&] { dir.write("writable/sub/n.png", "again"); },
         "sub/n.png", w + "sub/n.png", "again"},
        {"and goes again", [&] { std::remove((w + "sub/n.png").c_str()); }, "sub/n.png", b + "sub/n.png", "bundled"},
        {"the bundled one's directory goes", [&] { support::removeTree(b + "sub"); }, "sub/n.png", "", nullptr},
        {"the same name in two search directories", [&] {
             // "a/" was added to the search paths first, so its copy wins while both exist.
             dir.write("a/q.png", "a");
             dir.write("b/q.png", "b");
         },
         "q.png", a + "q.png", "a"},
        {"the search directories in the other order",
         [&] {
             // No file changes here. The order of the search paths alone turns the answer from
             // "a/" to "b/", so changing the paths must also discard remembered answers.
             files->clearSearchPaths();
             files->addSearchPath(b);
             files->addSearchPath(a);
         },
         "q.png", b + "q.png", "b"},
        {"no search directories", [&] { files->clearSearchPaths(); }, "q.png", "", nullptr},
        {"another package", [&] {
             // The search paths are empty by now and the earlier package has no `q.png`, so the
             // entry can come only from the new package.
             support::ZipBuilder().add("assets/q.png", "other").write(dir.path() + "other.apk");
             files->setPackagePath(dir.path() + "other.apk");
         },
         "q.png", "assets/q.png", "other"},
    };
    for (const auto& step : steps) {
        step.change();
        // The first pass looks up right after the change, the second may use what the first one
        // remembered. Both must give the same path and data.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(files->fullPath(step.name), step.expected) << step.what;
            std::string out = "stale";
            EXPECT_EQ(files->getData(step.name, out), step.data != nullptr) << step.what;
            EXPECT_EQ(out, step.data ? step.data : "") << step.what;
        }
    }
}

TEST_F(FileUtilsTest, PackageEntriesLargeEmptyAndBinary) {
    std::string big(300000, '\0');
    // The pattern covers all 256 byte values, since 7 is odd. Byte 0 is 3, byte 1 is 10, and byte
    // 219 is 219 * 7 + 3 = 1536, which is zero as a char, so a reader that stops at a zero byte
    // would return a short result.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
    support::ZipBuilder().add("assets/big.bin", big).add("assets/empty.txt", "").write(dir.packagePath());
    std::string out;
    ASSERT_TRUE(files->readPackageEntry("assets/big.bin", out));
    EXPECT_EQ(out, big);
    // An empty entry counts as found: the read returns true with no data. `out` still holds the
    // 300000 bytes of the read before, so the comparison also shows that they are replaced.
    ASSERT_TRUE(files->readPackageEntry("assets/empty.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(files->packageEntryExists("assets/empty.txt"));
    EXPECT_FALSE(files->packageEntryExists("assets/none"));
}

TEST_F(FileUtilsTest, MissingOrBrokenPackageFindsNothing) {
    std::string out;
    EXPECT_FALSE(files->readPackageEntry("assets/a.txt", out));  // no file at the path
    // Begins with the signature of a zip entry but has no valid structure after it, so looking at
    // the first bytes alone would accept it.
    dir.write("package.apk", "PK\x03\x04 this is not a zip");
    EXPECT_FALSE(files->packageEntryExists("assets/a.txt"));
    EXPECT_FALSE(files->readPackageEntry("assets/a.txt", out));
    // A zip cut in the middle of its data.
    std::string zip = support::ZipBuilder().add("assets/a.txt", std::string(1000, 'x')).bytes();
    // A zip keeps its list of entries at the end, so cutting off the tail removes that list along
    // with part of the data.
    dir.write("package.apk", zip.substr(0, 500));
    EXPECT_FALSE(files->readPackageEntry("assets/a.txt", out));
    EXPECT_EQ(out, "");
    files->setPackagePath("");
    EXPECT_FALSE(files->isFileExist("a.txt"));
}

// The first read gives FileUtils the chance to keep the package's entry list. Rewriting the file
// at the same path, removing it and switching to another path must each make that list invalid.
TEST_F(FileUtilsTest, ReplacedPackageIsReadAfresh) {
    support::ZipBuilder().add("assets/v.txt", "one").write(dir.packagePath());
    EXPECT_EQ(files->getData("v.txt"), "one");
    support::ZipBuilder().add("assets/v.txt", "two, longer").add("assets/new.txt", "n").write(dir.packagePath());
    EXPECT_EQ(files->getData("v.txt"), "two, longer");
    EXPECT_TRUE(files->isFileExist("new.txt"));
    std::remove(dir.packagePath().c_str());
    EXPECT_FALSE(files->isFileExist("v.txt"));
    const std::string other = dir.path() + "other.apk";
    support::ZipBuilder().add("assets/v.txt", "other").write(other);
    files->setPackagePath(other);
    EXPECT_EQ(files->getData("v.txt"), "other");
}

TEST_F(FileUtilsTest, PackageReadsFromManyThreads) {
    support::ZipBuilder b;
    // Length and letter both depend on the number: `f0` is 5000 times 'a', `f19` is 5019 times
    // 't'. Data mixed up between two threads therefore differs from what is expected.
    for (int i = 0; i < 20; ++i) b.add("assets/f" + std::to_string(i) + ".txt", std::string(5000 + i, 'a' + i));
    b.write(dir.packagePath());
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                // The threads start at files 0, 7, 14 and 1 and take 25 rounds over 20 files, so
                // each thread reads all of them and the same entries are read by several threads.
                int i = (t * 7 + round) % 20;
                std::string out;
                if (!files->getData("f" + std::to_string(i) + ".txt", out) || out != std::string(5000 + i, 'a' + i)) ++bad;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST_F(FileUtilsTest, WriteRemoveAndCreateDirectories) {
    const std::string nested = dir.path() + "a/b/c";
    // Missing parents are created on the way. The second call passes no mode, and the `stat` after
    // it shows that an existing directory keeps its 0700.
    EXPECT_TRUE(files->createDirectory(nested, 0700));
    EXPECT_TRUE(files->createDirectory(nested + "/"));  // existing is fine
    struct stat st {};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(files->writeFile(nested + "/f.txt", "data"));
    EXPECT_EQ(files->getData(nested + "/f.txt"), "data");
    EXPECT_TRUE(files->removeFile(nested + "/f.txt"));
    EXPECT_FALSE(files->removeFile(nested + "/f.txt"));
    // Unlike `createDirectory`, writing a file does not create missing parent directories.
    EXPECT_FALSE(files->writeFile(dir.path() + "no/such/dir/f.txt", "x"));
    dir.write("plain", "x");
    EXPECT_FALSE(files->createDirectory(dir.path() + "plain/sub"));  // a file in the way
}

TEST_F(FileUtilsTest, AtomicWriteSetsTheModeAndReplacesWhole) {
    const std::string path = dir.path() + "state.xml";
    ASSERT_TRUE(files->writeFileAtomically(path, "first", 0600));
    // Both the content and the mode come from the latest write, so the 0600 of the first file must
    // not carry over to its replacement.
    ASSERT_TRUE(files->writeFileAtomically(path, "second, longer", 0640));
    EXPECT_EQ(files->getData(path), "second, longer");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The temporary file must be gone after a successful write.
    EXPECT_FALSE(dir.exists("state.xml.tmp"));
    EXPECT_FALSE(files->writeFileAtomically(dir.path() + "missing/dir.xml", "x"));
}

}  // namespace
