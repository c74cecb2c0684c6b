/*
 * Runs HttpClient against a loopback server and checks what its callers rely on: delivery,
 * ownership and shutdown. A test sends a request, the client carries it out while the test thread
 * waits, and the finished response is queued in MainQueue. Draining that queue runs the callback
 * on the draining thread, where Receiver records the result. Waits that are given an empty step
 * leave the queue alone, so a test can look at the state between the end of a transfer and its
 * delivery. The client, the queue and the byte counter are shared by the whole process, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "support/HttpTestServer.h"
#include "support/RunUntil.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using support::HttpReply;
using support::HttpTestServer;
using support::runUntil;

namespace {

// Holds copies of what the response said, so that a test can check them after the callback has
// returned and the request has been released. `client` is only a pointer and is compared, not
// used.
struct Completion {
    std::string tag;
    bool succeeded;
    long status;
    std::string body;
    std::string error;
    std::thread::id thread;
    HttpClient* client;
};

// A completion target that counts its own destruction.
class Receiver : public engine::Object {
public:
    // The counter is optional, null means that nobody counts. When given, it must outlive the
    // receiver, because the destructor writes through the pointer.
    explicit Receiver(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Receiver() override {
        if (m_destroyed) ++*m_destroyed;
    }
    // Runs wherever the queue is drained, and records the thread id so that a test can prove which
    // thread that was.
    void onDone(HttpClient* client, HttpResponse* response) {
        done.push_back(Completion{response->getHttpRequest()->getTag(), response->isSucceed(), response->getResponseCode(),
                                  response->getResponseData(), response->getErrorBuffer(), std::this_thread::get_id(),
                                  client});
    }
    std::vector<Completion> done;

private:
    int* m_destroyed;
};

HttpReply reply(int status, const std::string& body) {
    HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

// Each test starts with no client, an empty queue, a byte counter at zero and a new receiver.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        // Leftover completions are discarded here, not run.
        engine::MainQueue::clear();
        HttpClient::destroyInstance();
        HttpClient::resetResponseDataByte();
        receiver = new Receiver();
    }
    void TearDown() override {
        // The client goes first so that it can queue nothing more, then the drain runs what is
        // already waiting. In the other order a late completion could stay in the queue for the
        // next test. The fixture gives up its own reference to the receiver last.
        HttpClient::destroyInstance();
        engine::MainQueue::drain();
        receiver->release();
    }
    // A request owned by the caller (+1), completing into `receiver`.
    HttpRequest* request(const std::string& url, const std::string& tag, bool post = false) {
        auto* r = new HttpRequest();
        r->setUrl(url);
        r->setTag(tag);
        r->setRequestType(post ? HttpRequest::Type::POST : HttpRequest::Type::GET);
        r->setResponseCallback(receiver, &Receiver::onDone);
        return r;
    }
    // The caller's reference is given up whether or not the request was accepted. An accepted
    // request lives on through the reference that the client took in `send`.
    bool sendAndRelease(HttpRequest* r) {
        bool ok = HttpClient::getInstance()->send(r);
        r->release();
        return ok;
    }
    Receiver* receiver = nullptr;
};

// Three requests are sent without waiting in between, and both the completions and the server's
// record must show them in the order they were sent.
TEST_F(HttpClientTest, GetAndPostCompleteOnTheMainThreadInOrder) {
    HttpTestServer server;
    server.route("/check", reply(200, "2.0,1"));
    server.route("/bill", reply(200, "12345"));
    server.route("/missing", reply(404, "no"));
    HttpRequest* get = request(server.url("/check?v=1"), "CheckUpdate");
    get->setHeaders({"X-Test: yes"});
    HttpRequest* post = request(server.url("/bill?gameId=1"), "Tag_BillNo", true);
    post->setRequestData("role=7");
    auto* userObject = new engine::Object();
    post->setUserObject(userObject);
    userObject->release();  // the request keeps it
    HttpRequest* missing = request(server.url("/missing"), "file.png");
    ASSERT_TRUE(sendAndRelease(get));
    ASSERT_TRUE(sendAndRelease(post));
    ASSERT_TRUE(sendAndRelease(missing));

    // Completions wait in the main-thread queue until it is drained.
    ASSERT_TRUE(runUntil([] { return engine::MainQueue::pending() == 3; }, 10, [] {}));
    EXPECT_TRUE(receiver->done.empty());
    engine::MainQueue::drain();
    ASSERT_EQ(receiver->done.size(), 3u);
    // The third request did get a full answer, but status 404 makes it a failure, with the status
    // repeated in the error text.
    const auto& d = receiver->done;
    EXPECT_EQ(d[0].tag, "CheckUpdate");
    EXPECT_TRUE(d[0].succeeded);
    EXPECT_EQ(d[0].body, "2.0,1");
    EXPECT_EQ(d[1].tag, "Tag_BillNo");
    EXPECT_EQ(d[1].body, "12345");
    EXPECT_EQ(d[2].tag, "file.png");
    EXPECT_FALSE(d[2].succeeded);
    EXPECT_EQ(d[2].status, 404);
    EXPECT_EQ(d[2].error, "HTTP 404");
    for (const auto& c : d) {
        EXPECT_EQ(c.thread, std::this_thread::get_id());
        EXPECT_EQ(c.client, HttpClient::getInstance());
    }
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].target, "/check?v=1");
    EXPECT_EQ(reqs[0].header("X-Test"), "yes");
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].body, "role=7");
}

// Follows two reference counts. The target starts at 1, goes to 2 when the request takes it and
// back to 1 at the release below. The request is held by the test throughout, so its count can be
// read after the client is done.
TEST_F(HttpClientTest, RequestAndTargetAreKeptUntilTheCompletionHasRun) {
    HttpTestServer server;
    server.setDefault(reply(200, "x"));
    int destroyed = 0;
    auto* target = new Receiver(&destroyed);
    auto* r = new HttpRequest();
    r->setUrl(server.url("/"));
    r->setResponseCallback(target, &Receiver::onDone);
    target->release();  // only the request holds it now
    r->retain();        // the test watches the request
    ASSERT_TRUE(HttpClient::getInstance()->send(r));
    r->release();
    EXPECT_EQ(destroyed, 0);
    // The target is destroyed although the request is still alive, which means that the request
    // gives up its target once the completion has run. Otherwise this wait would run out of time.
    ASSERT_TRUE(runUntil([&] { return destroyed == 1; }));
    EXPECT_EQ(r->refCount(), 1);  // the client let it go
    EXPECT_EQ(r->getTarget(), nullptr);
    r->release();
}

TEST_F(HttpClientTest, RefusedRequestsGetNoCompletion) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_FALSE(client->send(nullptr));
    // An empty URL, two schemes other than http and an address without a scheme. `send` must
    // refuse them at once and take no reference, so the count stays at 1.
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/no-scheme"}) {
        HttpRequest* r = request(url, "refused");
        EXPECT_FALSE(client->send(r)) << url;
        EXPECT_EQ(r->refCount(), 1) << url;
        r->release();
    }
    // A refusal is told by the return value alone. Draining shows that no failure was queued as
    // well.
    engine::MainQueue::drain();
    EXPECT_TRUE(receiver->done.empty());
}

// Here `send` accepts the request, since the URL is well formed, and the failure arrives as a
// completion. No response came, so the status is 0 and the reason is in the error text.
TEST_F(HttpClientTest, RefusedConnectionIsReportedAsFailure) {
    const std::string url = "http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/CheckUpdate";
    ASSERT_TRUE(sendAndRelease(request(url, "CheckUpdate")));
    ASSERT_TRUE(runUntil([&] { return receiver->done.size() == 1; }));
    EXPECT_FALSE(receiver->done[0].succeeded);
    EXPECT_EQ(receiver->done[0].status, 0);
    EXPECT_FALSE(receiver->done[0].error.empty());
}

TEST_F(HttpClientTest, ServerThatNeverAnswersGivesAFailureAfterTheReadTimeOut) {
    HttpTestServer server;
    HttpReply silent;
    silent.delaySeconds = 600;
    server.route("/silent", silent);
    server.route("/next", reply(200, "next"));
    // Set before the first send, and only for reading: the connect time-out must keep its 10
    // seconds.
    HttpClient::getInstance()->setTimeoutForRead(0.3);
    EXPECT_DOUBLE_EQ(HttpClient::getInstance()->getTimeoutForRead(), 0.3);
    EXPECT_DOUBLE_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 10.0);
    ASSERT_TRUE(sendAndRelease(request(server.url("/silent"), "silent")));
    ASSERT_TRUE(sendAndRelease(request(server.url("/next"), "next")));  // served after the time-out
    // Waiting for both completions shows that one request running into the time-out does not block
    // those behind it.
    ASSERT_TRUE(runUntil([&] { return receiver->done.size() == 2; }, 15));
    EXPECT_EQ(receiver->done[0].tag, "silent");
    EXPECT_FALSE(receiver->done[0].succeeded);
    EXPECT_EQ(receiver->done[0].error, "no data for 0.3 s");
    EXPECT_TRUE(receiver->done[1].succeeded);
}

TEST_F(HttpClientTest, ByteCounterRisesDuringALargeDownload) {
    HttpTestServer server;
    // 2 << 20 is 2097152 bytes. In chunks of 64 << 10 = 65536 bytes that makes 32 chunks, and 32 *
    // 0.02 s is 0.64 s, long enough for the polling below to see the count partway.
    const size_t total = 2 << 20;
    HttpReply big = reply(200, std::string(total, 'p'));
    big.chunkSize = 64 << 10;
    big.chunkDelaySeconds = 0.02;  // about 0.6 s in all
    server.route("/res.zip", big);
    ASSERT_TRUE(sendAndRelease(request(server.url("/res.zip"), "/tmp/res.zip")));
    std::vector<long long> seen;
    ASSERT_TRUE(runUntil([&] {
        // Read on each poll while the transfer runs, so the samples show the progress and not just
        // the final number.
        seen.push_back(HttpClient::getResponseDataByte());
        return !receiver->done.empty();
    }, 30));
    bool partway = false;
    // The count may stay the same between two samples but must not fall, and at least one sample
    // has to lie strictly between 0 and the total.
    for (size_t i = 0; i < seen.size(); ++i) {
        partway |= seen[i] > 0 && seen[i] < static_cast<long long>(total);
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_TRUE(partway) << "never observed a partial count";
    EXPECT_TRUE(receiver->done[0].succeeded);
    EXPECT_EQ(receiver->done[0].body.size(), total);
    EXPECT_EQ(HttpClient::getResponseDataByte(), static_cast<long long>(total));
    HttpClient::resetResponseDataByte();
    EXPECT_EQ(HttpClient::getResponseDataByte(), 0);
}

TEST_F(HttpClientTest, DestroyInstanceDropsWaitingAndAbortsInFlightUndelivered) {
    HttpTestServer server;
    HttpReply silent;
    silent.delaySeconds = 600;
    server.route("/silent", silent);
    server.route("/fast", reply(200, "fast"));
    HttpRequest* inFlight = request(server.url("/silent"), "inFlight");
    HttpRequest* waiting = request(server.url("/fast"), "waiting");
    HttpClient* old = HttpClient::getInstance();
    ASSERT_TRUE(old->send(inFlight));
    ASSERT_TRUE(old->send(waiting));
    // Once the server has seen one request, `inFlight` is being served and `waiting` is still
    // queued in the client. The empty step keeps the main queue untouched.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }, 10, [] {}));
    auto start = std::chrono::steady_clock::now();
    // The server would answer only after 600 seconds, so returning within 2 shows that the
    // transfer was cut off and not waited for.
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    engine::MainQueue::drain();
    EXPECT_TRUE(receiver->done.empty());
    EXPECT_EQ(inFlight->refCount(), 1);  // both released by the client
    EXPECT_EQ(waiting->refCount(), 1);
    // Still one request: the waiting one was dropped before it reached the server.
    EXPECT_EQ(server.requestCount(), 1u);

    // A fresh client serves again.
    EXPECT_NE(HttpClient::getInstance(), nullptr);
    // A request dropped by one client can be sent again through the next.
    ASSERT_TRUE(HttpClient::getInstance()->send(waiting));
    ASSERT_TRUE(runUntil([&] { return receiver->done.size() == 1; }));
    EXPECT_EQ(receiver->done[0].body, "fast");
    inFlight->release();
    waiting->release();
}

TEST_F(HttpClientTest, QueuedCompletionStillRunsAfterDestroyAndTheOldClientRefusesSends) {
    HttpTestServer server;
    server.setDefault(reply(200, "ok"));
    HttpClient* old = HttpClient::getInstance();
    // Starts as true, the opposite of what is expected, so a callback that did not run would fail
    // the check at the end.
    bool resent = true;
    HttpClient* seenClient = nullptr;
    auto* r = new HttpRequest();
    r->setUrl(server.url("/a"));
    r->setResponseCallback(receiver, [&](HttpClient* client, HttpResponse* response) {
        seenClient = client;
        resent = client->send(response->getHttpRequest());  // the old client is shutting down
    });
    ASSERT_TRUE(old->send(r));
    ASSERT_TRUE(runUntil([] { return engine::MainQueue::pending() == 1; }, 10, [] {}));
    // Called after the transfer has finished but before its completion has run. What is already
    // queued survives the shutdown, and the callback still receives the old client and calls it,
    // so that client must stay usable until then.
    HttpClient::destroyInstance();
    engine::MainQueue::drain();
    EXPECT_EQ(seenClient, old);
    EXPECT_FALSE(resent);
    EXPECT_EQ(r->refCount(), 1);
    r->release();
}

TEST_F(HttpClientTest, CompletionCanSendTheNextRequest) {
    HttpTestServer server;
    server.setDefault(reply(200, "part"));
    int remaining = 3;
    std::vector<std::string> order;
    // Held in a named std::function so that the callback can hand itself to the next request. It
    // captures local variables by reference, so the test must not return before the chain has
    // ended.
    std::function<void(HttpClient*, HttpResponse*)> next = [&](HttpClient* client, HttpResponse* response) {
        order.push_back(response->getHttpRequest()->getTag());
        // With `remaining` at 3, "first" lowers it to 2 and sends "n2", which lowers it to 1 and
        // sends "n1", which reaches 0 and sends nothing.
        if (--remaining == 0) return;
        auto* r = HttpRequest::create();
        r->setUrl(server.url("/n" + std::to_string(remaining)));
        r->setTag("n" + std::to_string(remaining));
        r->setResponseCallback(receiver, next);
        EXPECT_TRUE(client->send(r));
    };
    auto* first = HttpRequest::create();
    first->setUrl(server.url("/first"));
    first->setTag("first");
    first->setResponseCallback(receiver, next);
    ASSERT_TRUE(HttpClient::getInstance()->send(first));
    engine::AutoreleasePool::drain();  // the client keeps what it sends
    ASSERT_TRUE(runUntil([&] {
        // Requests made in the callback come from `create` and are left to the autorelease pool.
        // Draining on each poll takes the pool's references away while the transfers are still
        // running.
        engine::AutoreleasePool::drain();
        return remaining == 0;
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "n2", "n1"}));
}

}  // namespace
