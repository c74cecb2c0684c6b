// File lookups while the director runs frames: the watch queue is read once a frame, so what another
// writer adds or removes is seen from the next frame on, a known name costs no system call, and this
// process's own writes are seen at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

using engine::FileUtils;

namespace {

class FileLookupFramesTest : public ::testing::Test {
protected:
    FileUtils* files = FileUtils::getInstance();
    support::TempDir dir;
    std::string res = dir.path() + "res/";
    std::string w = dir.writable();

    void SetUp() override {
        engine::Director::getInstance()->reset();
        support::ZipBuilder().add("assets/p.png", "package").add("assets/z.png", "package z").write(dir.packagePath());
        dir.write("res/p.png", "bundled");
        dir.write("res/r.png", "bundled r");
        files->addSearchPath(res);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    static void frame() { engine::Director::getInstance()->mainLoop(0.042); }

    // The lookup's answer and the system calls it made.
    std::string lookup(const std::string& name, uint64_t& calls) {
        const uint64_t before = files->lookupSystemCalls();
        std::string path = files->fullPath(name);
        calls = files->lookupSystemCalls() - before;
        return path;
    }
};

TEST_F(FileLookupFramesTest, KnownNamesFoundOrNotAreAnsweredWithoutSystemCalls) {
    dir.write("writable/w.png", "downloaded");
    const std::string abs = dir.write("abs/a.txt", "absolute");
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {abs, abs},
        {dir.path() + "abs/none.txt", ""},
        {"w.png", w + "w.png"},
        {"p.png", res + "p.png"},
        {"z.png", "assets/z.png"},
        {"missing.png", ""},
        {"sub/missing.png", ""},
    };
    frame();
    uint64_t calls = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(c.name, calls), c.expected) << c.name;
        EXPECT_GT(calls, 0u) << c.name << ": the first lookup asks the file system";
    }
    // Files written, frames later, in directories the answers do not depend on, or of other names
    // in the same directories: the answers stay known.
    dir.write("res/other.png", "x");
    dir.write("writable/other.txt", "x");
    dir.write("unrelated/file.txt", "x");
    for (int again = 0; again < 2; ++again) {
        frame();
        for (const auto& c : cases) {
            EXPECT_EQ(lookup(c.name, calls), c.expected) << c.name;
            EXPECT_EQ(calls, 0u) << c.name;
        }
    }
}

// Another writer changes files between lookups: within the frame the remembered answer stands, from
// the next frame on every lookup gives what a first lookup in a fresh process would.
TEST_F(FileLookupFramesTest, WhatAnotherWriterChangesIsSeenFromTheNextFrame) {
    const std::string abs = dir.path() + "abs/late.txt";
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string name;
        std::string before;  // still given in the frame of the change
        std::string after;
    } steps[] = {
        {"a download lands in the writable directory", [&] { dir.write("writable/p.png", "new"); }, "p.png",
         res + "p.png", w + "p.png"},
        {"and is removed again", [&] { std::remove((w + "p.png").c_str()); }, "p.png", w + "p.png", res + "p.png"},
        {"a name not found anywhere arrives", [&] { dir.write("res/late.png", "late"); }, "late.png", "",
         res + "late.png"},
        {"the bundled file goes", [&] { std::remove((res + "p.png").c_str()); }, "p.png", res + "p.png",
         "assets/p.png"},
        {"the package is rewritten without the entry",
         [&] { support::ZipBuilder().add("assets/z.png", "z only").write(dir.packagePath()); }, "p.png",
         "assets/p.png", ""},
        {"a nested download", [&] { dir.write("writable/sub/n.png", "nested"); }, "sub/n.png", "", w + "sub/n.png"},
        {"its directory is moved away",
         [&] { ASSERT_EQ(std::rename((w + "sub").c_str(), (dir.path() + "old-sub").c_str()), 0); }, "sub/n.png",
         w + "sub/n.png", ""},
        {"a file at an absolute path arrives", [&] { dir.write("abs/late.txt", "late"); }, abs, "", abs},
        {"and goes", [&] { std::remove(abs.c_str()); }, abs, abs, ""},
        {"the search directory itself is replaced",
         [&] {
             ASSERT_EQ(std::rename(res.substr(0, res.size() - 1).c_str(), (dir.path() + "old-res").c_str()), 0);
             dir.write("res/r.png", "replaced");
         },
         "r.png", res + "r.png", res + "r.png"},
    };
    frame();
    for (const auto& step : steps) {
        EXPECT_EQ(files->fullPath(step.name), step.before) << step.what << ": before the change";
        step.change();
        EXPECT_EQ(files->fullPath(step.name), step.before) << step.what << ": within the frame";
        frame();
        for (int again = 0; again < 2; ++again) EXPECT_EQ(files->fullPath(step.name), step.after) << step.what;
    }
    EXPECT_EQ(files->getData("r.png"), "replaced");
}

TEST_F(FileLookupFramesTest, OwnWritesAndReportedChangesAreSeenAtOnce) {
    frame();
    EXPECT_EQ(files->fullPath("own.png"), "");
    ASSERT_TRUE(files->writeFile(w + "own.png", "own"));
    EXPECT_EQ(files->fullPath("own.png"), w + "own.png");
    ASSERT_TRUE(files->removeFile(w + "own.png"));
    EXPECT_EQ(files->fullPath("own.png"), "");
    ASSERT_TRUE(files->writeFileAtomically(w + "p.png", "atomic"));
    EXPECT_EQ(files->getData("p.png"), "atomic");

    // Written by other code of this process, which says so.
    EXPECT_EQ(files->fullPath("unpacked.png"), "");
    dir.write("writable/unpacked.png", "unpacked");
    files->filesChanged();
    EXPECT_EQ(files->fullPath("unpacked.png"), w + "unpacked.png");
}

// Lookups never wait for a frame that does not come: once the director is reset every lookup reads
// the queue again, and a stopped director's loop still reads it.
TEST_F(FileLookupFramesTest, LookupsNeverWaitForAFrameThatDoesNotCome) {
    engine::Director* director = engine::Director::getInstance();
    const struct {
        const char* what;
        std::function<void()> stop;
        std::function<void()> next;  // what comes before the next lookup
    } cases[] = {
        {"the director is reset", [&] { director->reset(); }, [] {}},
        {"animation is stopped", [&] { director->stopAnimation(); }, [] { frame(); }},
    };
    for (const auto& c : cases) {
        frame();
        EXPECT_EQ(files->fullPath("p.png"), res + "p.png") << c.what;
        c.stop();
        dir.write("writable/p.png", "new");
        c.next();
        EXPECT_EQ(files->fullPath("p.png"), w + "p.png") << c.what;
        std::remove((w + "p.png").c_str());
        c.next();
        EXPECT_EQ(files->fullPath("p.png"), res + "p.png") << c.what;
        director->startAnimation();
    }
}

}  // namespace
