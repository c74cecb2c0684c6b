/*
 * Runs an HTTP or HTTPS server on a loopback port, answers by path from a table of prepared
 * replies and records the requests. The constructor binds the port and starts the listening
 * thread; GET, POST, PUT and DELETE all end in Impl::handle. That copies what it needs under the
 * mutex and replies without it, so a slow reply does not hold up a test that calls route or
 * requests. Stopping wakes handlers that are waiting out a delay, then joins the thread.
 */
#include "HttpTestServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace support {

// Header names are compared without regard to case and the first match wins. A missing header and
// an empty one both give "".
std::string HttpRecord::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return "";
}

namespace {
// A self-signed certificate for 127.0.0.1 with a fresh P-256 key; false if OpenSSL refuses.
bool makeSelfSigned(X509*& cert, EVP_PKEY*& key) {
    // Both objects are made before the check, and the caller frees both whatever the result.
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    if (!key || !cert) return false;
    // The field counts from zero, so 2 means X.509 version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts a minute in the past, so the certificate is already valid when the first client
    // connects.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients that connect by address look for it in the subject alternative name.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    if (!san) return false;
    // The certificate takes a copy, so the extension is freed here.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signed last, because the signature covers the fields set above.
    return X509_sign(cert, key, EVP_sha256()) > 0;
}

std::unique_ptr<httplib::Server> makeServer(bool tls) {
    if (!tls) return std::make_unique<httplib::Server>();
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    std::unique_ptr<httplib::Server> server;
    if (makeSelfSigned(cert, key)) server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);  // the server's context keeps its own references
    EVP_PKEY_free(key);
    if (!server || !server->is_valid()) throw std::runtime_error("test HTTPS server: no certificate");
    return server;
}
}  // namespace

struct HttpTestServer::Impl {
    explicit Impl(bool useTls) : tls(useTls), serverPtr(makeServer(useTls)), server(*serverPtr) {}
    bool tls;
    std::unique_ptr<httplib::Server> serverPtr;
    // Bound to *serverPtr, so it has to be declared after it: members are initialised in
    // declaration order.
    httplib::Server& server;
    std::thread thread;
    int port = 0;
    // Guards stopping, routes, fallback and records, which test threads and handler threads share.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, HttpReply> routes;
    HttpReply fallback;
    std::vector<HttpRecord> records;

    // Waits `seconds` unless the server stops first; false when it stops.
    bool pause(double seconds) {
        std::unique_lock<std::mutex> lock(mutex);
        // wait_for returns the value of stopping, hence the negation. The predicate covers
        // spurious wake-ups and a stop that came before the wait.
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        HttpReply reply;
        {
            std::lock_guard<std::mutex> lock(mutex);
            HttpRecord rec;
            rec.method = req.method;
            rec.path = req.path;
            rec.target = req.target;
            auto q = req.target.find('?');
            rec.query = q == std::string::npos ? "" : req.target.substr(q + 1);
            for (const auto& [k, v] : req.headers) rec.headers.emplace(k, v);
            rec.body = req.body;
            for (const auto& [name, file] : req.files)
                rec.parts.push_back(HttpPart{file.name, file.filename, file.content_type, file.content});
            // Stored before any delay or drop, so a test can see a request whose reply is still
            // held back or never comes.
            records.push_back(std::move(rec));
            auto it = routes.find(req.path);
            // A copy, so a later route() does not change a reply already under way.
            reply = it != routes.end() ? it->second : fallback;
        }
        // A stop during the delay turns the reply into a dropped connection.
        if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) reply.drop = true;
        if (reply.drop) {
            // A provider that gives up at once closes the connection before any body byte.
            res.set_content_provider(1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        const bool paced = reply.chunkSize > 0 || reply.truncateAfter != std::string::npos;
        if (!paced) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        // The provider runs after this method has returned, so it shares ownership of the body.
        auto body = std::make_shared<std::string>(reply.body);
        const size_t limit = std::min(reply.truncateAfter, body->size());
        // Without a chunk size the whole body fits in one write; the + 1 keeps the chunk above
        // zero for an empty body.
        const size_t chunk = reply.chunkSize > 0 ? reply.chunkSize : body->size() + 1;
        const double gap = reply.chunkDelaySeconds;
        // The full size is announced even when the body will be cut. With 10 bytes, chunks of 4
        // and a cut after 6, it sends 4, waits the gap, sends 2, then fails at offset 6, and the
        // client misses 4 promised bytes.
        res.set_content_provider(body->size(), reply.contentType,
                                 [this, body, limit, chunk, gap](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= limit) return false;  // cut short: drop the connection
                                     if (offset > 0 && gap > 0 && !pause(gap)) return false;
                                     size_t n = std::min(chunk, limit - offset);
                                     return sink.write(body->data() + offset, n);
                                 });
    }
};

HttpTestServer::HttpTestServer(bool tls) : m_impl(std::make_unique<Impl>(tls)) {
    m_impl->fallback.status = 404;
    m_impl->fallback.body = "not found";
    // The handler and the thread hold `this`, so the object must stay at its address while the
    // server runs.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { m_impl->handle(req, res); };
    m_impl->server.Get(".*", handler);
    m_impl->server.Post(".*", handler);
    m_impl->server.Put(".*", handler);
    m_impl->server.Delete(".*", handler);
    // One request per connection, so each new request has to connect again.
    m_impl->server.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port is known and fixed from then on.
    m_impl->port = m_impl->server.bind_to_any_port("127.0.0.1");
    if (m_impl->port <= 0) throw std::runtime_error("test HTTP server: bind failed");
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_impl->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() { stop(); }

// The flag is set under the mutex, so a handler about to wait cannot miss it. Waking comes before
// the join, which would otherwise sit through the remaining delays. A second call, as from the
// destructor, finds no thread to join.
void HttpTestServer::stop() {
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    m_impl->wake.notify_all();
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

int HttpTestServer::port() const { return m_impl->port; }

std::string HttpTestServer::url(const std::string& path) const {
    return (m_impl->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_impl->port) + path;
}

// Matched against the path without its query; a second call for the same path replaces the reply.
void HttpTestServer::route(const std::string& path, const HttpReply& reply) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[path] = reply;
}

void HttpTestServer::setDefault(const HttpReply& reply) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->fallback = reply;
}

std::vector<HttpRecord> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->records;
}

size_t HttpTestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->records.size();
}

int HttpTestServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which one it took.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // The socket never listened, and closing it leaves the number unreserved, so another program
    // may take it later. The result is 0 if a call failed.
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace support
