/*
 * Carries out HTTP transfers with libcurl, both the client's queued requests and a separate
 * blocking file upload. Both paths take their common options from applyRules. perform drives one
 * easy handle on the Transferrer's multi handle in a loop that ends on completion, abort or a read
 * time-out. Meanwhile onBody and onHeader fill the Outcome through a Progress, which also carries
 * the activity time that the loop checks. abort is meant for another thread: it sets a flag that
 * perform reads before starting and again on each round.
 */
#include "engine/HttpTransfer.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine::http {
namespace {

using SteadyClock = std::chrono::steady_clock;

void ensureCurl() {
    // Global initialisation must finish before a handle is made; call_once also makes a second
    // thread wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero and negative values give 1, because
// libcurl reads 0 as its default or as no limit.
long toMillis(double seconds) { return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000 + 0.5); }

// The environment's proxy exceptions plus the loopback addresses, which never go through a proxy.
std::string noProxyList() {
    // Setting CURLOPT_NOPROXY overrides the environment's list, so that list is carried over here;
    // the first variable that is not empty wins.
    std::string list;
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            list = v;
            break;
        }
    }
    // The asterisk means every host only when it is the whole list, so nothing may be appended to
    // it.
    if (list == "*") return list;
    if (!list.empty()) list += ",";
    return list + "127.0.0.1,localhost,::1";
}

// The rules every transfer follows.
void applyRules(CURL* e, const std::string& url, double connectTimeout, char* errorBuffer, const std::string& noProxy) {
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own limit, so an http answer cannot lead to a file: or ftp: address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(connectTimeout));
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    // libcurl keeps this pointer, so the buffer must live until the handle is cleaned up.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
}

// Shared by the callbacks and perform's loop without a lock, since libcurl calls them on the
// thread that drives the transfer.
struct Progress {
    Outcome* out;
    size_t maxBody;
    SteadyClock::time_point lastActivity;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    const size_t n = size * count;
    // Checked before appending: with a limit of 10 and 8 bytes stored, 2 more fit and 3 more end
    // the transfer.
    if (p->out->body.size() + n > p->maxBody) {
        p->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    p->out->body.append(data, n);
    p->lastActivity = SteadyClock::now();
    // Stores the running total instead of adding to it, so the first chunk of a new transfer
    // replaces the previous count.
    receivedBytes().store(static_cast<long long>(p->out->body.size()));
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    const size_t n = size * count;
    // The data is not zero-terminated, so its length must be passed.
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) p->out->headers.clear();  // a redirect's or 100's answer ends
    // The status line is kept too, as the first entry of its block; the blank line that ends the
    // block is dropped.
    if (!line.empty()) p->out->headers.push_back(line);
    p->lastActivity = SteadyClock::now();
    return n;
}

std::string errorText(CURLcode code, const char* buffer) {
    // libcurl may leave the buffer empty, in which case the code's general text is used.
    return buffer && buffer[0] ? std::string(buffer) : std::string(curl_easy_strerror(code));
}

}  // namespace

bool isHttpUrl(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::atomic<long long>& receivedBytes() {
    static std::atomic<long long> count{0};
    return count;
}

Transferrer::Transferrer() {
    ensureCurl();
    m_multi = curl_multi_init();
}

Transferrer::~Transferrer() { curl_multi_cleanup(static_cast<CURLM*>(m_multi)); }

void Transferrer::abort() {
    // The flag is set before the wake-up, so the loop sees it when its poll returns.
    // curl_multi_wakeup may be called from another thread.
    m_abort.store(true);
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

Outcome Transferrer::perform(const Transfer& t, bool& aborted) {
    Outcome out;
    aborted = m_abort.load();
    if (aborted) return out;
    CURLM* multi = static_cast<CURLM*>(m_multi);
    CURL* e = curl_easy_init();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const std::string noProxy = noProxyList();
    Progress progress{&out, t.maxBodyBytes, SteadyClock::now()};
    applyRules(e, t.url, t.connectTimeout, errorBuffer, noProxy);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &progress);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &progress);
    if (t.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        // libcurl does not copy this data, so t.body must stay unchanged until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());  // an empty body sends Content-Length: 0
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_slist* headers = nullptr;
    for (const auto& h : t.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);

    // The multi handle outlives the call and keeps its connections, so a later request to the same
    // host can reuse one.
    curl_multi_add_handle(multi, e);
    bool done = false, idle = false, connected = false;
    CURLcode result = CURLE_OK;
    const auto readTimeout = std::chrono::duration<double>(t.readTimeout);
    while (true) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // Read before the abort check, so a transfer that finishes in the same round as an abort
        // still counts as done.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done) break;
        if (m_abort.load()) {
            aborted = true;
            break;
        }
        // The read time-out counts from the connection and from each byte after it; before the
        // connection the connect time-out applies.
        if (!connected) {
            // Stays 0 until the connection is made.
            curl_off_t connectTime = 0;
            if (curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0) {
                connected = true;
                progress.lastActivity = SteadyClock::now();
            }
        } else if (SteadyClock::now() - progress.lastActivity > readTimeout) {
            // With a limit of 30 s and the last byte at 12 s, the first round after 42 s ends
            // here.
            idle = true;
            break;
        }
        // Waits at most 50 ms, which bounds how late the idle check can run; socket activity or
        // abort ends the wait sooner.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    out.status = status;
    if (done && result == CURLE_OK) {
        // Completed means that a whole answer arrived, whatever its status: a 404 keeps its body
        // and gets the error "HTTP 404".
        out.completed = true;
        if (!out.succeeded()) out.error = "HTTP " + std::to_string(status);
    } else {
        // A partial body is not handed on, though the status may already be set.
        out.body.clear();
        // Tested first because libcurl reports the refused chunk only as a write error, which
        // would hide the cause.
        if (progress.tooLarge) out.error = "response larger than " + std::to_string(t.maxBodyBytes) + " bytes";
        else if (idle) {
            char text[96];
            std::snprintf(text, sizeof text, "no data for %g s", t.readTimeout);
            out.error = text;
        } else if (aborted) out.error = "aborted";
        else out.error = errorText(result, errorBuffer);
    }
    // The handle leaves the multi handle before its cleanup, and the header list is freed last
    // because the handle points to it.
    curl_multi_remove_handle(multi, e);
    curl_easy_cleanup(e);
    curl_slist_free_all(headers);
    return out;
}

bool uploadFile(const std::string& path, const std::string& url, double connectTimeout, double totalTimeout) {
    if (!isHttpUrl(url)) return false;
    // Opened only to fail early when the file cannot be read; libcurl opens it again by its path.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    ensureCurl();
    CURL* e = curl_easy_init();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const std::string noProxy = noProxyList();
    applyRules(e, url, connectTimeout, errorBuffer, noProxy);
    // Limits the whole upload, connecting included.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(totalTimeout));
    curl_mime* mime = curl_mime_init(e);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "file");
    curl_mime_filedata(part, path.c_str());
    curl_mime_type(part, "application/octet-stream");
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime);
    // A header name without a value removes that header, so the upload does not wait for a "100
    // Continue" answer.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    // The answer's body is not wanted.
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    CURLcode result = curl_easy_perform(e);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(e);
    // Freed after the easy handle, which refers to it until its cleanup.
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    // An upload that was sent in full but answered with 404 still returns false.
    return result == CURLE_OK && status >= 200 && status <= 299;
}

}  // namespace engine::http
