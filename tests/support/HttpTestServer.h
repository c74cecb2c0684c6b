#pragma once
// A scripted HTTP server on 127.0.0.1 (ephemeral port) for the client's HTTP tests. It records
// every request and answers each path as scripted: status, body, headers, a delay before the
// answer, a body cut short after N bytes, or a connection closed before the body. Refused
// connections: stop() the server, or use unusedPort(). Stops (waking any delayed answer) when
// destroyed.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

struct HttpPart {  // one part of a multipart form
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct HttpRecord {
    std::string method;
    std::string path;      // without the query
    std::string query;     // raw, without "?"
    std::string target;    // the request line's target: path + "?" + query
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string body;      // empty for a multipart form: see parts
    std::vector<HttpPart> parts;
    std::string header(const std::string& name) const;  // first value, case-insensitive name; "" if none
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::map<std::string, std::string> headers;
    double delaySeconds = 0;                // wait before answering (cut short by stop())
    size_t truncateAfter = std::string::npos;  // announce the whole body, send only this many bytes
    bool drop = false;                      // close the connection before any body byte
    size_t chunkSize = 0;                   // > 0: send the body in pieces of this size ...
    double chunkDelaySeconds = 0;           // ... with this pause between them
};

class HttpTestServer {
public:
    // Listening when the constructor returns. With `tls`, it speaks https with a freshly made
    // self-signed certificate for 127.0.0.1 (which no verifying client trusts).
    explicit HttpTestServer(bool tls = false);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const;
    std::string url(const std::string& path = "/") const;  // "http[s]://127.0.0.1:<port><path>"

    void route(const std::string& path, const HttpReply& reply);  // every request of this path
    void setDefault(const HttpReply& reply);                      // other paths (default: 404)

    std::vector<HttpRecord> requests() const;
    size_t requestCount() const;
    void stop();

    // A loopback port on which nothing listens (for refused connections).
    static int unusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace support
