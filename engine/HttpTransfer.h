#pragma once
// The libcurl side of the HTTP client, on plain data so that the worker thread never touches a
// reference-counted engine object: one transfer, its rules (http/https only, verified TLS, at most
// 5 redirects, no proxy for loopback, a body cap, connect and read time-outs) and the blocking
// file upload.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::http {

constexpr double kDefaultConnectTimeout = 10;   // seconds
constexpr double kDefaultReadTimeout = 30;      // seconds without a byte
constexpr double kUploadTotalTimeout = 60;      // seconds
constexpr long kMaxRedirects = 5;
constexpr size_t kMaxBodyBytes = 256u << 20;    // 256 MiB

struct Transfer {
    std::string url;
    bool post = false;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    double connectTimeout = kDefaultConnectTimeout;
    double readTimeout = kDefaultReadTimeout;
    size_t maxBodyBytes = kMaxBodyBytes;  // a longer answer fails
};

struct Outcome {
    bool completed = false;  // an HTTP answer arrived in full
    long status = 0;         // 0 when there was no answer
    std::string body;
    std::vector<std::string> headers;  // header lines of the final answer, without line ends
    std::string error;       // libcurl's text, or "HTTP <code>"
    bool succeeded() const { return completed && status >= 200 && status <= 299; }
};

// True for a URL whose scheme is http or https (any case).
bool isHttpUrl(const std::string& url);

// The received-bytes count of the transfer in flight, process-wide.
std::atomic<long long>& receivedBytes();

// Runs transfers one at a time; abort() (from any thread) ends the one in flight at once.
class Transferrer {
public:
    Transferrer();
    ~Transferrer();
    Transferrer(const Transferrer&) = delete;
    Transferrer& operator=(const Transferrer&) = delete;

    // Blocks until the transfer ends; `aborted` tells whether abort() ended it.
    Outcome perform(const Transfer& transfer, bool& aborted);
    void abort();

private:
    void* m_multi;
    std::atomic<bool> m_abort{false};
};

// One blocking multipart POST of the file as the part "file" (application/octet-stream), with
// an empty "Expect:" header, bounded by the connect time-out and `totalTimeout` in all. False when
// the file cannot be read or the transfer fails.
bool uploadFile(const std::string& path, const std::string& url, double connectTimeout = kDefaultConnectTimeout,
                double totalTimeout = kUploadTotalTimeout);

}  // namespace engine::http
