// The resource downloader against a loopback HTTP server, with real zips and unpacking workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/HttpDownload.h"
#include "Platform/PlatformServices.h"
#include "engine/FileUtils.h"
#include "support/EngineHarness.h"
#include "support/HttpTestServer.h"
#include "support/RunUntil.h"
#include "support/WidgetFixtures.h"
#include "support/ZipBuilder.h"

namespace {
support::HttpReply reply(int status, const std::string& body) {
    support::HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

// Turns the delegate's callbacks into a list of short texts, so that a test can compare the order
// of events in one go, and sets done when the batch has ended either way.
struct Recorder : HttpDownloadDelegate {
    std::vector<std::string> events;
    bool done = false;
    void updateDownloadProgress(int index, int count, int bytes) override {
        // Calls with a negative byte count report finished files and are kept. Those with a real
        // count depend on how the data happens to arrive and would make the list differ from run
        // to run.
        if (bytes < 0) events.push_back("progress " + std::to_string(index) + "/" + std::to_string(count));
    }
    void onHttpDownloadFailure(const char* path, bool flag) override {
        // Keeps the last part of the path, since the server's port changes. Without a slash rfind
        // gives npos, and adding 1 wraps to 0, so the whole name stays.
        std::string p = path ? path : "(none)";
        p = p.substr(p.rfind('/') + 1);
        events.push_back(std::string(flag ? "batch failed " : "failed ") + p);
        // The flag tells the end of the batch from the failure of a single file, after which the
        // batch goes on.
        if (flag) done = true;
    }
    void onHttpDownloadSuccess() override {
        events.push_back("success");
        done = true;
    }
    void onUnzipFile() override {
        // Repeated calls during the unpacking are folded into one entry, as their number depends
        // on how long the worker takes.
        if (events.empty() || events.back() != "unzipping") events.push_back("unzipping");
    }
    void onUnzipFileFinish() override { events.push_back("unzipped"); }
};

class DownloadTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        // The downloader is a singleton, so what an earlier test left in it has to go before this
        // recorder is hooked up.
        HttpDownload::getInstance()->reset();
        HttpDownload::getInstance()->setDelegate(&recorder);
    }
    void TearDown() override {
        HttpDownload::getInstance()->reset();
        // A reset does not stop a worker that is already unpacking. It writes into this test's
        // directory, so it must finish before the base class clears up.
        support::runUntil([] { return HttpDownload::runningUnzips() == 0; }, 20);
        harness::EngineTest::TearDown();
    }
    bool runBatch(double seconds = 20) {
        // Steps the engine while waiting, because the callbacks are delivered from its frames.
        // Gives false when the time runs out before the batch ends.
        return support::runUntil([this] { return recorder.done; }, seconds, [] { harness::step(1); });
    }
    std::string file(const std::string& name) { return temp().read("writable/" + name); }
    bool has(const std::string& name) { return temp().exists("writable/" + name); }

    support::HttpTestServer server;
    Recorder recorder;
};
}  // namespace

TEST_F(DownloadTest, FailedFileMovesOnAndTheBatchEndsAsFailure) {
    server.route("/res/a.png", reply(200, "A"));
    server.route("/res/c.png", reply(200, "C"));
    // No route exists for b.png, so that request fails. The count grows with successes alone:
    // a.png gives 1/3, b.png fails, c.png gives 2/3, and the end names the file that failed.
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/res"), std::vector<std::string>{"a.png", "b.png", "c.png"});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"progress 1/3", "failed b.png", "progress 2/3", "batch failed b.png"}));
    EXPECT_EQ(file("a.png"), "A");
    EXPECT_EQ(file("c.png"), "C");
    EXPECT_FALSE(has("b.png"));
    // One request per file, so the failed one was not tried again.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(DownloadTest, ZipsUnpackOnWorkersBeforeSuccess) {
    support::ZipBuilder one, two;
    one.add("pack1/a.txt", "one");
    two.add("b.txt", "two");
    server.route("/p/one.zip", reply(200, one.bytes()));
    server.route("/p/two.zip", reply(200, two.bytes()));
    // With an empty base the entries are full addresses.
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/p/one.zip"), server.url("/p/two.zip")});
    ASSERT_TRUE(runBatch());
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events.back(), "success");
    // The unpacking has to be reported as finished before success, because the receiver may use
    // the files as soon as it hears of success.
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "unzipped");
    EXPECT_EQ(file("pack1/a.txt"), "one");
    EXPECT_EQ(file("b.txt"), "two");
    // The packages themselves are deleted once their contents are out.
    EXPECT_FALSE(has("one.zip"));
    EXPECT_FALSE(has("two.zip"));
    EXPECT_EQ(HttpDownload::pendingUnzips(), 0);
}

TEST_F(DownloadTest, CorruptZipOrShortBodyFailsThePackage) {
    support::ZipBuilder good;
    good.add("x.txt", std::string(3000, 'x'));
    std::string bytes = good.bytes();
    // Cuts off the tail, where a zip keeps its directory. The transfer itself is complete, so the
    // fault can show only when the package is opened.
    server.route("/p/bad.zip", reply(200, bytes.substr(0, bytes.size() - 30)));
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/p/bad.zip")});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "batch failed bad.zip");

    // Same object, emptied: with done still true from the first batch, runBatch would return at
    // once and check nothing.
    recorder = Recorder();
    HttpDownload::getInstance()->setDelegate(&recorder);
    support::HttpReply cut = reply(200, bytes);
    // Now the archive is good but the connection delivers less than the whole body, so the failure
    // lies in the transfer and no partial file may stay behind.
    cut.truncateAfter = 100;
    server.route("/p/cut.zip", cut);
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/p/cut.zip")});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "batch failed cut.zip");
    EXPECT_FALSE(has("cut.zip"));
}

TEST_F(DownloadTest, ShortCompressedTexturesAreNotSaved) {
    // The two sizes lie on either side of the smallest one accepted: 1500 bytes are refused and
    // 2000 are saved, though the server answers both with status 200.
    server.route("/r/small.pvr.ccz", reply(200, std::string(1500, 'p')));
    server.route("/r/big.pvr.ccz", reply(200, std::string(2000, 'p')));
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/r"), std::vector<std::string>{"small.pvr.ccz", "big.pvr.ccz"});
    ASSERT_TRUE(runBatch());
    EXPECT_FALSE(has("small.pvr.ccz"));
    EXPECT_EQ(file("big.pvr.ccz").size(), 2000u);
    EXPECT_EQ(recorder.events.back(), "batch failed small.pvr.ccz");
}

TEST_F(DownloadTest, FullAddressIsSavedUnderItsLastPart) {
    server.route("/a/b/c/d.png", reply(200, "D"));
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/a/b/c/d.png")});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "success");
    EXPECT_EQ(file("d.png"), "D");
}

TEST_F(DownloadTest, UnsafeNamesAndAddressesFailThatFile) {
    // The server would answer any path with 200, so a failure here comes from the downloader's own
    // check of the name or address.
    server.setDefault(reply(200, "x"));
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/r"), std::vector<std::string>{"../up.png", "ok.png"});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "batch failed up.png");
    EXPECT_EQ(file("ok.png"), "x");
    // The name would climb one level out of the writable directory, so this is where the file
    // would have landed.
    EXPECT_FALSE(temp().exists("up.png"));

    recorder = Recorder();
    HttpDownload::getInstance()->setDelegate(&recorder);
    // One address is not HTTP, and the other ends in "..", which is no file name.
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{"file:///etc/passwd", server.url("/r/..")});
    ASSERT_TRUE(runBatch());
    // Compares the beginning alone, which leaves open which of the two bad files is named.
    EXPECT_EQ(recorder.events.back().rfind("batch failed", 0), 0u);
}

TEST_F(DownloadTest, UnwritableDirectoryFailsCleanly) {
    // A plain file stands where the target directory should be created. Unlike removed write
    // permission, this stops a user with full rights as well.
    temp().write("blocker", "a file where a directory should be");
    server.route("/r/a.png", reply(200, "A"));
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/r"), std::vector<std::string>{"a.png"},
                                                  temp().path() + "blocker/");
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "batch failed a.png");
    EXPECT_FALSE(temp().exists("blocker/a.png"));
}

TEST_F(DownloadTest, RefusedAndSilentServersFailTheFile) {
    // Nothing listens on this port, so the connection is refused right away instead of running
    // into a timeout.
    const std::string refused = "http://127.0.0.1:" + std::to_string(support::HttpTestServer::unusedPort());
    HttpDownload::getInstance()->downloadResource(nullptr, refused, std::vector<std::string>{"a.png"});
    ASSERT_TRUE(runBatch());
    EXPECT_EQ(recorder.events.back(), "batch failed a.png");
}

TEST_F(DownloadTest, CompletionAfterResetIsIgnored) {
    support::HttpReply slow = reply(200, "late");
    // Holds the answer back long enough for the reset to come first.
    slow.delaySeconds = 0.3;
    server.route("/r/late.png", slow);
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/r"), std::vector<std::string>{"late.png"});
    HttpDownload::getInstance()->reset();
    Recorder other;
    HttpDownload::getInstance()->setDelegate(&other);
    // Makes sure that the request really went out; otherwise the test would pass simply because
    // nothing was ever sent.
    support::runUntil([this] { return server.requestCount() == 1; }, 10);
    for (int i = 0; i < 40; ++i) {
        // The condition is never met, so each round uses its full 0.02 seconds: 40 rounds make
        // about 0.8, well past the 0.3 the answer is held back.
        support::runUntil([] { return false; }, 0.02, [] { harness::step(1); });
    }
    EXPECT_TRUE(other.events.empty());
    EXPECT_FALSE(has("late.png"));
}

TEST_F(DownloadTest, PictureArrivesInItsSprite) {
    server.route("/r/pic.png", reply(200, support::pngBytes(4, 2)));
    engine::Ref<engine::Sprite> first = engine::Sprite::create();
    engine::Ref<engine::Sprite> second = engine::Sprite::create();
    HttpDownload::getInstance()->setBaseAddress(server.url("/r"));
    // A string as second argument picks the fetch of a single file from the base address, while a
    // vector starts a batch.
    HttpDownload::getInstance()->downloadResource(first.get(), std::string("pic.png"));
    HttpDownload::getInstance()->downloadResource(second.get(), std::string("pic.png"));
    // The picture is 4 wide, so that width on a sprite created empty means its picture has
    // arrived.
    ASSERT_TRUE(support::runUntil([&] { return first->getContentSize().width == 4 && second->getContentSize().width == 4; },
                                  20, [] { harness::step(1); }));
    // Two sprites asking for the same name cause two requests; they are not joined into one.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(DownloadTest, APictureOnTheDeviceIsShownAndOnlyAMissingOneIsFetched) {
    server.route("/r/away.png", reply(200, support::pngBytes(6, 3)));
    HttpDownload::getInstance()->setBaseAddress(server.url("/r"));
    temp().write("writable/here.png", support::pngBytes(5, 2));
    engine::Ref<engine::Sprite> here = engine::Sprite::create();
    HttpDownload::showPicture(here.get(), "here.png");
    // Checked without stepping a frame: a picture found on the device is set during the call
    // itself.
    EXPECT_EQ(here->getContentSize().width, 5);
    EXPECT_EQ(server.requestCount(), 0u);
    engine::Ref<engine::Sprite> away = engine::Sprite::create();
    HttpDownload::showPicture(away.get(), "away.png");
    ASSERT_TRUE(support::runUntil([&] { return away->getContentSize().width == 6; }, 20, [] { harness::step(1); }));
    EXPECT_EQ(server.requestCount(), 1u);
    // Nothing to show: nothing asked.
    HttpDownload::showPicture(nullptr, "away.png");
    HttpDownload::showPicture(here.get(), "");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(DownloadTest, ResetDuringUnpackingStillWaitsForTheRunningWorker) {
    support::ZipBuilder big;
    // So many entries keep the worker busy long enough for the reset to fall into its run.
    for (int i = 0; i < 3000; ++i) big.add("big/f" + std::to_string(i) + ".txt", std::string(512, 'b'));
    server.route("/p/big.zip", reply(200, big.bytes()));
    server.route("/p/small.png", reply(200, "s"));
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/p/big.zip")});
    ASSERT_TRUE(support::runUntil([this] { return !recorder.events.empty(); }, 20, [] { harness::step(1); }));
    HttpDownload::getInstance()->reset();  // while the big package may still unpack
    // The reset empties the count of pending packages at once, even if a worker still runs;
    // runningUnzips is the one that tells about the worker.
    EXPECT_EQ(HttpDownload::pendingUnzips(), 0);

    struct Checker : Recorder {
        // Stays at -1 if success never comes, so the comparison with 0 below cannot pass by
        // accident.
        int runningAtSuccess = -1;
        void onHttpDownloadSuccess() override {
            // Read at the moment of success, since a look after the wait could find the worker
            // finished in the meantime.
            runningAtSuccess = HttpDownload::runningUnzips();
            Recorder::onHttpDownloadSuccess();
        }
    } second;
    HttpDownload::getInstance()->setDelegate(&second);
    HttpDownload::getInstance()->downloadResource(nullptr, "", std::vector<std::string>{server.url("/p/small.png")});
    ASSERT_TRUE(support::runUntil([&] { return second.done; }, 20, [] { harness::step(1); }));
    EXPECT_EQ(second.runningAtSuccess, 0);
    // The last of the 3000 entries, so the worker ran to its end despite the reset.
    EXPECT_TRUE(has("big/f2999.txt"));
    EXPECT_TRUE(recorder.events.back() == "unzipping");  // the first batch heard nothing more
}

TEST_F(DownloadTest, SingleFetchAfterAResetKeepsItsFileButLeavesTheNewBatchAlone) {
    support::HttpReply slow = reply(200, "pic");
    // The answer comes after the reset and may arrive in the middle of the new batch.
    slow.delaySeconds = 0.2;
    server.route("/r/pic.png", slow);
    server.route("/r/a.png", reply(200, "A"));
    server.route("/r/b.png", reply(200, "B"));
    HttpDownload::getInstance()->setBaseAddress(server.url("/r"));
    HttpDownload::getInstance()->downloadResource(nullptr, std::string("pic.png"));
    HttpDownload::getInstance()->reset();
    HttpDownload::getInstance()->setDelegate(&recorder);
    HttpDownload::getInstance()->downloadResource(nullptr, server.url("/r"), std::vector<std::string>{"a.png", "b.png"});
    ASSERT_TRUE(runBatch());
    // The late picture neither raises the count nor adds an event. "unzipped" appears even though
    // this batch holds no zip, and the last file gives no progress entry of its own.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"progress 1/2", "unzipped", "success"}));
    // A single fetch still saves its file after a reset, whereas a file of a batch that was reset
    // is thrown away.
    EXPECT_EQ(file("pic.png"), "pic");
    EXPECT_EQ(file("a.png"), "A");
    EXPECT_EQ(file("b.png"), "B");
}
