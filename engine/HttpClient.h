#pragma once
// The HTTP client: GET and POST requests served one at a time, in order, by one worker thread
// (started at the first send); each completion is posted to the main-thread queue and so runs
// on the main thread. Transfer rules and time-outs: engine/HttpTransfer.h.
//
// Ownership: send() keeps the request (and through it its target and user object) until its
// completion has run, or until destroyInstance() drops it. The worker never touches a reference
// count: it works on plain copies of what it sends. send() itself is thread-safe; a thread other
// than the main thread that sends a request hands it over and must not touch it again (reference
// counts are not atomic, and the completion releases it on the main thread).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpTransfer.h"
#include "engine/Object.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

class HttpRequest : public Object {
public:
    enum class Type { GET, POST };

    static HttpRequest* create();  // autoreleased
    HttpRequest() = default;

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setRequestData(const char* data, size_t size) { m_data.assign(data ? data : "", data ? size : 0); }
    void setRequestData(const std::string& data) { m_data = data; }
    const std::string& getRequestData() const { return m_data; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }  // "Name: value"
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setUserObject(Object* object) { m_userObject = object; }  // retained
    Object* getUserObject() const { return m_userObject.get(); }

    // The completion: `callback` runs on the main thread; `target` is retained until then.
    void setResponseCallback(Object* target, HttpResponseCallback callback);
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(target, [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); });
    }
    Object* getTarget() const { return m_target.get(); }

private:
    friend class HttpClient;
    // Runs the callback once, then lets the target and callback go.
    void deliver(HttpClient* client, HttpResponse* response);

    std::string m_url;
    Type m_type = Type::GET;
    std::string m_data;
    std::vector<std::string> m_headers;
    std::string m_tag;
    Ref<Object> m_userObject;
    Ref<Object> m_target;
    HttpResponseCallback m_callback;
};

class HttpResponse : public Object {
public:
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    bool isSucceed() const { return m_succeeded; }              // completed with status 200..299
    long getResponseCode() const { return m_status; }           // 0 if there was no answer
    const std::string& getResponseData() const { return m_body; }
    const std::vector<std::string>& getResponseHeaders() const { return m_headers; }
    const std::string& getErrorBuffer() const { return m_error; }  // libcurl's text or "HTTP <code>"

private:
    friend class HttpClient;
    Ref<HttpRequest> m_request;
    bool m_succeeded = false;
    long m_status = 0;
    std::string m_body;
    std::vector<std::string> m_headers;
    std::string m_error;
};

class HttpClient : public Object {
public:
    static HttpClient* getInstance();
    // Drops the waiting requests without completion and aborts the one in flight undelivered;
    // completions already queued still run. The next getInstance makes a fresh client.
    static void destroyInstance();

    // False, with no completion, for a null request, an empty URL, a scheme other than http or
    // https, or any request once the client is shutting down.
    bool send(HttpRequest* request);

    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    void setTimeoutForRead(double seconds);  // abort after this long without a byte
    double getTimeoutForRead() const;

    // The bytes received so far by the transfer in flight (process-wide, any thread).
    static void resetResponseDataByte();
    static long long getResponseDataByte();

    // Blocking multipart upload of one file on the caller's thread (see engine/HttpTransfer.h).
    bool uploadFile(const std::string& path, const std::string& url);
    bool uploadFile(const std::string& path, const std::string& url, double totalTimeout);

private:
    HttpClient() = default;
    ~HttpClient() override;
    void shutdown();
    void workerLoop();

    struct Job {
        HttpRequest* request = nullptr;  // retained by send, released on the main thread
        http::Transfer transfer;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_waiting;
    HttpRequest* m_inFlight = nullptr;
    bool m_stopping = false;
    std::thread m_worker;
    http::Transferrer m_transferrer;
    double m_connectTimeout = http::kDefaultConnectTimeout;
    double m_readTimeout = http::kDefaultReadTimeout;
};

}  // namespace engine
