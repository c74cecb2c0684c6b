// The transfer rules of the HTTP client against the loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "engine/HttpTransfer.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace http = engine::http;
using support::HttpReply;
using support::HttpTestServer;

namespace {

// Performs one transfer with a new Transferrer, since one that has been aborted runs nothing more.
// `aborted` starts as true so that the check proves that `perform` wrote false to it.
http::Outcome run(const http::Transfer& t) {
    http::Transferrer transferrer;
    bool aborted = true;
    http::Outcome out = transferrer.perform(t, aborted);
    EXPECT_FALSE(aborted);
    return out;
}

HttpReply reply(int status, const std::string& body) {
    HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

// Uses the steady clock, so a change of the system time during a test does not alter the result.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HttpTransfer, GetWithHeadersAndQuery) {
    HttpTestServer server;
    HttpReply r = reply(200, "1.2.3,0,http://x/");
    r.headers["X-Answer"] = "42";
    server.route("/check", r);
    http::Transfer t;
    // The query already holds percent escapes. They must reach the server as written, neither
    // decoded nor escaped a second time.
    t.url = server.url("/check?v=1&zone=%E4%B8%AD");
    t.headers = {"X-Client: game", "Accept: */*"};
    http::Outcome out = run(t);
    EXPECT_TRUE(out.succeeded());
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "1.2.3,0,http://x/");
    EXPECT_EQ(out.error, "");
    bool found = false;
    // Response headers come as whole "Name: value" lines without a line end, so they can be
    // compared directly.
    for (const auto& h : out.headers) found |= h == "X-Answer: 42";
    EXPECT_TRUE(found);
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].path, "/check");
    EXPECT_EQ(reqs[0].query, "v=1&zone=%E4%B8%AD");
    EXPECT_EQ(reqs[0].header("x-client"), "game");
}

TEST(HttpTransfer, PostSendsTheBodyAndAnEmptyPostSendsLengthZero) {
    HttpTestServer server;
    server.setDefault(reply(200, "17"));
    http::Transfer t;
    t.url = server.url("/bill?gameId=1");
    t.post = true;
    // The explicit length of 8 keeps the zero byte and the 'x' after it. Built from the literal
    // alone, the string would end after "a=1&b=", at 6 bytes.
    t.body = std::string("a=1&b=\0x", 8);
    EXPECT_EQ(run(t).body, "17");
    // `post` is still set, so this must remain a POST that announces a length of 0, and not turn
    // into a request without a length.
    t.body.clear();
    EXPECT_TRUE(run(t).succeeded());
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, std::string("a=1&b=\0x", 8));
    EXPECT_EQ(reqs[1].header("Content-Length"), "0");
    EXPECT_EQ(reqs[1].body, "");
}

TEST(HttpTransfer, FailuresAreReportedNotSucceeded) {
    HttpTestServer server;
    server.route("/missing", reply(404, "nope"));
    server.route("/error", reply(500, ""));
    HttpReply cut = reply(200, std::string(10000, 'z'));
    // The reply is cut off after 4000 of its 10000 bytes, so the status has arrived but the body
    // is incomplete.
    cut.truncateAfter = 4000;
    server.route("/cut", cut);
    HttpReply dropped;
    dropped.drop = true;
    server.route("/drop", dropped);
    // `completed` tells whether a whole response arrived, whatever its status. A 404 is therefore
    // completed but not succeeded, while a cut body is not completed even though its status is
    // 200.
    struct Case {
        std::string url;
        bool completed;
        long status;
        const char* error;  // nullptr: any non-empty text
    } cases[] = {
        {server.url("/missing"), true, 404, "HTTP 404"},
        {server.url("/error"), true, 500, "HTTP 500"},
        {server.url("/cut"), false, 200, nullptr},
        {server.url("/drop"), false, 200, nullptr},
        {"http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/", false, 0, nullptr},
        {"ftp://127.0.0.1/file", false, 0, nullptr},
        {"http://", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        http::Transfer t;
        t.url = c.url;
        http::Outcome out = run(t);
        EXPECT_FALSE(out.succeeded()) << c.url;
        EXPECT_EQ(out.completed, c.completed) << c.url;
        EXPECT_EQ(out.status, c.status) << c.url;
        if (c.error) EXPECT_EQ(out.error, c.error) << c.url;
        else EXPECT_FALSE(out.error.empty()) << c.url;
        // A partial body is not handed out: for "/cut" the 4000 bytes that came through are
        // dropped.
        if (!c.completed) {
            EXPECT_EQ(out.body, "") << c.url;
        }
    }
}

TEST(HttpTransfer, BodyOverTheCapFails) {
    HttpTestServer server;
    server.route("/big", reply(200, std::string(5000, 'b')));
    server.route("/fits", reply(200, std::string(1000, 'f')));
    http::Transfer t;
    // The limit is inclusive: a body of exactly 1000 bytes passes, while the one of 5000 fails and
    // leaves no partial body.
    t.maxBodyBytes = 1000;
    t.url = server.url("/big");
    http::Outcome out = run(t);
    EXPECT_FALSE(out.succeeded());
    EXPECT_EQ(out.error, "response larger than 1000 bytes");
    EXPECT_EQ(out.body, "");
    t.url = server.url("/fits");
    EXPECT_TRUE(run(t).succeeded());
    // The default limit is 256 << 20 = 268435456 bytes.
    EXPECT_EQ(http::Transfer().maxBodyBytes, size_t{256} << 20);
}

TEST(HttpTransfer, HttpsPeerIsVerified) {
    HttpTestServer server(true);  // self-signed: no trusted authority vouches for it
    server.setDefault(reply(200, "secret"));
    http::Transfer t;
    t.url = server.url("/");
    // Makes sure that the server really gave an https address. With plain http the checks below
    // would say nothing about certificates.
    ASSERT_EQ(t.url.rfind("https://", 0), 0u);
    http::Outcome out = run(t);
    EXPECT_FALSE(out.succeeded());
    EXPECT_EQ(out.body, "");
    // The error text must name the certificate, so that a failure for another reason, such as a
    // refused connection, does not pass for a verification failure.
    EXPECT_NE(out.error.find("certificate"), std::string::npos) << out.error;
    EXPECT_EQ(server.requestCount(), 0u);  // the request never left the client
}

TEST(HttpTransfer, SchemeCheck) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"http://a/", true}, {"HTTPS://a/", true}, {"https://a", true}, {"ftp://a/", false},
                 {"file:///etc/passwd", false}, {"", false}, {"http:/a", false}, {"a.com/http://", false}};
    for (auto c : cases) EXPECT_EQ(http::isHttpUrl(c.url), c.ok) << c.url;
}

TEST(HttpTransfer, AtMostFiveRedirectsAndOnlyToHttp) {
    HttpTestServer server;
    // Builds a chain in which "/r0" leads to "/r1" and so on up to "/r6". Starting at "/r1" takes
    // 5 redirects to reach the end, starting at "/r0" takes 6, one more than allowed.
    for (int i = 0; i < 6; ++i) {
        HttpReply r = reply(302, "");
        r.headers["Location"] = "/r" + std::to_string(i + 1);
        server.route("/r" + std::to_string(i), r);
    }
    server.route("/r6", reply(200, "end"));
    HttpReply toFtp = reply(302, "");
    // The first URL is plain http and would pass a check made only at the start, so the scheme has
    // to be checked for redirect targets too.
    toFtp.headers["Location"] = "ftp://127.0.0.1/x";
    server.route("/ftp", toFtp);

    http::Transfer t;
    t.url = server.url("/r1");  // five redirects
    http::Outcome out = run(t);
    EXPECT_TRUE(out.succeeded());
    EXPECT_EQ(out.body, "end");
    t.url = server.url("/r0");  // six
    EXPECT_FALSE(run(t).succeeded());
    t.url = server.url("/ftp");
    EXPECT_FALSE(run(t).succeeded());
}

TEST(HttpTransfer, ServerThatNeverAnswersTimesOut) {
    HttpTestServer server;
    HttpReply silent = reply(200, "late");
    silent.delaySeconds = 600;  // cut short when the server stops
    server.route("/silent", silent);
    http::Transfer t;
    t.url = server.url("/silent");
    t.readTimeout = 0.3;
    auto start = std::chrono::steady_clock::now();
    http::Outcome out = run(t);
    double took = secondsSince(start);
    EXPECT_FALSE(out.succeeded());
    EXPECT_EQ(out.error, "no data for 0.3 s");
    // The lower bound shows that the failure came from waiting the time-out through, not from an
    // early error. The upper bound is generous so that a slow machine does not fail the test.
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 10.0);
}

TEST(HttpTransfer, SlowButSteadyBodyIsNotATimeOut) {
    HttpTestServer server;
    HttpReply slow = reply(200, std::string(16, 'x'));
    // 16 bytes sent one at a time, 0.1 s apart. The read time-out limits the silence between data,
    // not the whole transfer, which is why a body that takes longer than the time-out still
    // succeeds.
    slow.chunkSize = 1;
    slow.chunkDelaySeconds = 0.1;
    server.route("/slow", slow);
    http::Transfer t;
    t.url = server.url("/slow");
    t.readTimeout = 1.0;  // the whole body takes about 1.5 s, no gap comes near 1 s
    http::Outcome out = run(t);
    EXPECT_TRUE(out.succeeded()) << out.error;
    EXPECT_EQ(out.body, std::string(16, 'x'));
}

TEST(HttpTransfer, AbortEndsTheTransferInFlightAtOnce) {
    HttpTestServer server;
    HttpReply silent;
    silent.delaySeconds = 600;
    server.route("/silent", silent);
    // Used by two threads: `perform` runs in the async task while `abort` is called from here. It
    // is declared before the future, so it is still there when the future's destructor waits for
    // the task.
    http::Transferrer transferrer;
    http::Transfer t;
    t.url = server.url("/silent");
    auto future = std::async(std::launch::async, [&] {
        bool aborted = false;
        transferrer.perform(t, aborted);
        return aborted;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Aborting before the request is out would test only an early refusal, so wait until the
    // server has seen it, for 10 seconds at most.
    while (server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto start = std::chrono::steady_clock::now();
    transferrer.abort();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(future.get());
    EXPECT_LT(secondsSince(start), 2.0);
    bool aborted = false;
    // The abort is permanent. The second call reports it at once, and the server's count stays at
    // 1.
    transferrer.perform(t, aborted);  // an aborted transferrer runs nothing more
    EXPECT_TRUE(aborted);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpTransfer, LoopbackNeverGoesThroughTheProxy) {
    HttpTestServer server;
    server.setDefault(reply(200, "direct"));
    // Nothing listens on this port, so a request that went through the proxy would fail instead of
    // returning "direct".
    const std::string proxy = "http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort());
    setenv("http_proxy", proxy.c_str(), 1);
    // Lists only an unrelated host, so the loopback addresses are not exempted by the environment
    // and the client itself has to bypass the proxy.
    setenv("no_proxy", "example.invalid", 1);
    http::Transfer t;
    t.url = server.url("/");
    http::Outcome viaIp = run(t);
    t.url = "http://localhost:" + std::to_string(server.port()) + "/";
    http::Outcome viaName = run(t);
    // The environment belongs to the whole process, so both variables are removed before the
    // checks and later tests do not inherit the dead proxy.
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    EXPECT_EQ(viaIp.body, "direct") << viaIp.error;
    EXPECT_EQ(viaName.body, "direct") << viaName.error;
}

TEST(HttpTransfer, UploadFileIsOneMultipartPartNamedFile) {
    support::TempDir dir;
    HttpTestServer server;
    server.setDefault(reply(200, "ok"));
    // The text is 11 bytes with its line break, "binary " adds 7 and the three escapes 3, which
    // makes 21. The length of 22 also takes in the literal's closing zero byte, so the upload must
    // carry control bytes, a high byte and a zero unchanged.
    const std::string content = std::string("log line 1\nbinary \x01\x02\xff", 22);
    const std::string path = dir.write("writable/log.txt", content);
    EXPECT_TRUE(http::uploadFile(path, server.url("/upload")));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    // An empty value here means that the header was not sent.
    EXPECT_EQ(reqs[0].header("Expect"), "");
    EXPECT_NE(reqs[0].header("Content-Type").find("multipart/form-data; boundary="), std::string::npos);
    ASSERT_EQ(reqs[0].parts.size(), 1u);
    EXPECT_EQ(reqs[0].parts[0].name, "file");
    // Only the last part of the path is sent as the file name, not the local directories.
    EXPECT_EQ(reqs[0].parts[0].filename, "log.txt");
    EXPECT_EQ(reqs[0].parts[0].contentType, "application/octet-stream");
    EXPECT_EQ(reqs[0].parts[0].content, content);

    // A missing file and a scheme other than http both fail without reaching the server, so its
    // count remains at 1.
    EXPECT_FALSE(http::uploadFile(dir.path() + "missing.txt", server.url("/upload")));
    EXPECT_FALSE(http::uploadFile(path, "ftp://127.0.0.1/upload"));
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
