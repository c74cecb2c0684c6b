/*
 * Runs queued HTTP requests on one worker thread and hands each result back through the
 * main-thread queue. send copies what the transfer needs into a Job, takes one reference on the
 * request and one on the client, and wakes the worker. workerLoop performs the transfer and posts
 * a Delivery, whose destructor gives both references back. shutdown stops and joins the worker,
 * then releases the references of jobs that did not become a Delivery. m_mutex guards the queue,
 * the request in flight, the stop flag and the time-outs.
 */
#include "engine/HttpClient.h"

#include <memory>

#include "engine/Log.h"
#include "engine/MainQueue.h"

namespace engine {
namespace {
HttpClient* g_instance = nullptr;
std::mutex g_instanceMutex;

// A completion on its way to the main thread. Whoever drops it last (the queue's drain or its
// clearing, both on the main thread) releases the request and the client.
struct Delivery {
    // Takes over the two references made in send; it does not retain again.
    Delivery(HttpClient* c, HttpRequest* r, http::Outcome o) : client(c), request(r), outcome(std::move(o)) {}
    // A copy would release the same two references twice.
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    HttpClient* client;
    HttpRequest* request;
    http::Outcome outcome;
    ~Delivery() {
        request->release();
        client->release();
    }
};
}  // namespace

// ---- HttpRequest ----

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

void HttpRequest::setResponseCallback(Object* target, HttpResponseCallback callback) {
    m_target = target;
    m_callback = std::move(callback);
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // Held here for the call: the callback may set a new callback or send this request again.
    Ref<Object> target = std::move(m_target);
    HttpResponseCallback callback = std::move(m_callback);
    // Cleared before the call, so a callback set from inside the callback survives. A request sent
    // again without a new callback completes silently.
    m_target = nullptr;
    m_callback = nullptr;
    if (callback) callback(client, response);
}

// ---- HttpClient ----

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client;
    {
        // The pointer is detached under the lock but the shutdown runs outside it, so getInstance
        // need not wait for the worker to be joined.
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        client = g_instance;
        g_instance = nullptr;
    }
    if (!client) return;
    // Must come before the release: each outstanding job holds a client reference, so the release
    // alone would not end the client.
    client->shutdown();
    client->release();
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::shutdown() {
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A repeated call, such as the destructor's after destroyInstance, finds the worker
        // already joined and has nothing left to do.
        if (m_stopping && !m_worker.joinable()) return;
        m_stopping = true;
        // Only taken out here; releasing a request can destroy what it holds, so that waits until
        // the lock is gone.
        dropped.swap(m_waiting);
    }
    // The stop flag is already set, so an idle worker leaves its wait and a busy one leaves after
    // the aborted transfer; the join relies on both.
    m_wake.notify_all();
    m_transferrer.abort();
    if (m_worker.joinable()) m_worker.join();
    // The worker has ended: what it held undelivered is released here, on the main thread.
    HttpRequest* inFlight = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        inFlight = m_inFlight;
        m_inFlight = nullptr;
    }
    // With 3 jobs waiting and 1 in flight, 4 client references are given back.
    int releases = static_cast<int>(dropped.size()) + (inFlight ? 1 : 0);
    if (inFlight) inFlight->release();
    for (auto& job : dropped) job.request->release();
    // One client reference per dropped request; never the last one while running this.
    for (int i = 0; i < releases; ++i) release();
}

bool HttpClient::send(HttpRequest* request) {
    if (!request) return false;
    const std::string& url = request->getUrl();
    if (url.empty() || !http::isHttpUrl(url)) {
        log("HttpClient: refused request \"%s\" (tag %s)", url.c_str(), request->getTag().c_str());
        return false;
    }
    // Copied at send time, so later changes to the URL, body or headers affect only a later send.
    // The target and callback are not copied; they are read from the request at delivery.
    Job job;
    job.request = request;
    job.transfer.url = url;
    job.transfer.post = request->getRequestType() == HttpRequest::Type::POST;
    job.transfer.body = request->getRequestData();
    job.transfer.headers = request->getHeaders();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            log("HttpClient: refused request \"%s\" during shutdown", url.c_str());
            return false;
        }
        // Changing a time-out does not touch requests already queued.
        job.transfer.connectTimeout = m_connectTimeout;
        job.transfer.readTimeout = m_readTimeout;
        // Both references are taken before the worker can see the job, so its completion cannot
        // release them first.
        request->retain();
        retain();
        m_waiting.push_back(std::move(job));
        // A new worker blocks on m_mutex until this send unlocks it, and then finds the job
        // waiting.
        if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    }
    m_wake.notify_one();
    return true;
}

void HttpClient::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers spurious wake-ups and a notify that came before the wait began.
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
            // Set under the same lock as the pop, so shutdown finds each request either in
            // m_waiting or here.
            m_inFlight = job.request;
        }
        bool aborted = false;
        // Runs without the lock, so send and the time-out setters do not wait for the network.
        http::Outcome outcome = m_transferrer.perform(job.transfer, aborted);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked under the same lock that clears m_inFlight, so either shutdown or the Delivery
        // releases the request, not both.
        if (m_stopping || aborted) return;  // shutdown releases the request in flight
        m_inFlight = nullptr;
        // The closure may be copied although a Delivery may not; its copies share one Delivery and
        // so one release.
        auto delivery = std::make_shared<Delivery>(this, job.request, std::move(outcome));
        MainQueue::post([delivery = std::move(delivery)] {
            auto* response = new HttpResponse(delivery->request);
            response->m_succeeded = delivery->outcome.succeeded();
            response->m_status = delivery->outcome.status;
            response->m_body = std::move(delivery->outcome.body);
            response->m_headers = std::move(delivery->outcome.headers);
            response->m_error = std::move(delivery->outcome.error);
            delivery->request->deliver(delivery->client, response);
            // Ends this function's own hold on the response; a callback that needs it later must
            // retain it.
            response->release();
        });
    }
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectTimeout = seconds;
}
double HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectTimeout;
}
void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readTimeout = seconds;
}
double HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readTimeout;
}

void HttpClient::resetResponseDataByte() { http::receivedBytes().store(0); }
long long HttpClient::getResponseDataByte() { return http::receivedBytes().load(); }

bool HttpClient::uploadFile(const std::string& path, const std::string& url) {
    // Holds m_mutex only while reading the time-out; the upload then runs beside the worker's
    // queue, not in it.
    return http::uploadFile(path, url, getTimeoutForConnect());
}

bool HttpClient::uploadFile(const std::string& path, const std::string& url, double totalTimeout) {
    return http::uploadFile(path, url, getTimeoutForConnect(), totalTimeout);
}

}  // namespace engine
