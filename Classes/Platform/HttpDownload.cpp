/*
 * Works through a queue of names: downloadResource sends a request, onHttpRequestCompleted saves
 * the body, checkNextDownload or failFile moves m_index on, and finishBatch reports the result and
 * resets. Zips are unpacked on detached threads that share state with the downloader through
 * static atomics, which finishBatch polls until the counts are zero. Delegate calls may reset the
 * downloader from inside, so m_generation is copied before them and compared afterwards. A sprite
 * waits in ImageNotificationCenter under a name that travels with its request, and gets its
 * texture when that name is posted.
 */
#include "Platform/HttpDownload.h"

#include <unistd.h>

#include <thread>

#include "Config/ConfigTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "Platform/ZipArchive.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Texture.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Texture.h"

// Static and atomic because the unpacking threads change them without holding the downloader. A
// reset zeroes s_pending but leaves s_running, which therefore still counts workers of earlier
// batches.
std::atomic<int> HttpDownload::s_pending{0};
std::atomic<int> HttpDownload::s_running{0};
std::atomic<unsigned> HttpDownload::s_failedGeneration{0};

namespace {
// A ".pvr.ccz" body of 1999 bytes is treated as a failed file, one of 2000 is saved.
constexpr size_t kShortestPvrBody = 2000;

// What travels with a request: the batch it belongs to and the picture's observer name.
class RequestNote : public engine::Object {
public:
    RequestNote(unsigned g, bool single, std::string name) : generation(g), standalone(single), observer(std::move(name)) {}
    unsigned generation;  // of the batch when it was sent
    bool standalone;      // a single fetch: its file and picture still count after a reset
    std::string observer;
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
}  // namespace

// ---------------------------------------------------------------- pictures

void HttpImage::apply() {
    if (!m_sprite) return;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(m_fileName);
    if (!texture) return;
    m_sprite->setTexture(texture);
    engine::Size size = texture->getContentSize();
    m_sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

ImageNotificationCenter* ImageNotificationCenter::sharedNotificationCenter() {
    static ImageNotificationCenter* instance = new ImageNotificationCenter();
    return instance;
}

// Names come from a counter ("0", "1" and so on) and not from the file, so two sprites waiting for
// the same picture are told separately. The map owns the HttpImage; the callback holds a bare
// pointer and relies on that ownership.
std::string ImageNotificationCenter::addObserver(const std::string& fileName, engine::Sprite* sprite) {
    std::string name = std::to_string(m_counter++);
    engine::Ref<HttpImage> image = engine::Ref<HttpImage>::adopt(new HttpImage(fileName, name, sprite));
    HttpImage* raw = image.get();
    m_images[name] = image;
    engine::NotificationCenter::getInstance()->addObserver(
        raw,
        [raw](engine::Object*) {
            engine::Ref<HttpImage> keep = raw;  // removing the observer lets it go
            raw->apply();
            sharedNotificationCenter()->removeObserver(raw->observerName());
        },
        name);
    return name;
}

void ImageNotificationCenter::removeObserver(const std::string& observerName) {
    auto it = m_images.find(observerName);
    if (it == m_images.end()) return;
    // This reference keeps the image alive after the erase, because it is still needed to
    // unregister it. An unknown name returns above, so removing twice does nothing.
    engine::Ref<HttpImage> image = it->second;
    m_images.erase(it);
    engine::NotificationCenter::getInstance()->removeObserver(image.get(), observerName);
}

void ImageNotificationCenter::postNotification(const std::string& observerName) {
    engine::NotificationCenter::getInstance()->postNotification(observerName);
}

// ---------------------------------------------------------------- downloader

const char* HttpDownload::defaultBaseAddress() { return "http://res.yinyue.example:8080/download/res/iphone4"; }

HttpDownload* HttpDownload::getInstance() {
    static HttpDownload* instance = nullptr;
    if (!instance) {
        instance = new HttpDownload();
        if (!instance->init()) {
            instance->release();
            instance = nullptr;
        }
    }
    return instance;
}

bool HttpDownload::init() {
    m_progressOn = true;
    m_names.clear();
    m_base = defaultBaseAddress();
    m_saveDirectory = PlatformServices::getWriteablePath();
    reset();
    return true;
}

// Raising the generation is what cuts off requests and workers already under way: they carry the
// old number. s_failedGeneration needs no clearing, since a failure stored as 6 by generation 5
// does not match generation 6, which looks for 7.
void HttpDownload::reset() {
    m_delegate = nullptr;
    m_names.clear();
    m_index = 0;
    m_total = 0;
    s_pending.store(0);
    scheduler()->unscheduleAll(this);
    engine::HttpClient::resetResponseDataByte();
    ++m_generation;
    m_failed = false;
    m_firstFailure.clear();
}

void HttpDownload::updateProgress(float) {
    if (m_delegate)
        m_delegate->updateDownloadProgress(m_index, m_total, static_cast<int>(engine::HttpClient::getResponseDataByte()));
}

// Ends just the per-frame progress update; the one-second timer on checkNextDownload keeps
// running.
void HttpDownload::stopProgress() {
    scheduler()->unscheduleUpdate(this);
    engine::HttpClient::resetResponseDataByte();
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::string& name) {
    downloadResource(sprite, m_base, name);
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::vector<std::string>& names) {
    downloadResource(sprite, m_base, names, PlatformServices::getWriteablePath());
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::string& base, const std::string& name) {
    // With no list queued m_total stays 0, so completion moves m_index to 1, finds no next name
    // and ends in finishBatch.
    m_names.push_back(name);
    // A single fetch starts at once, beside whatever is in flight, and outlives a reset.
    m_standalone = true;
    downloadResource(sprite, base, name, PlatformServices::getWriteablePath());
    m_standalone = false;
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::string& base,
                                    const std::vector<std::string>& names) {
    downloadResource(sprite, base, names, PlatformServices::getWriteablePath());
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::string& base,
                                    const std::vector<std::string>& names, const std::string& saveDirectory) {
    m_names.insert(m_names.end(), names.begin(), names.end());
    m_total = static_cast<int>(m_names.size());
    // An empty list on an idle downloader compares 0 with 0 and goes straight to finishBatch, so
    // the delegate still gets its final calls.
    if (m_index < m_total) {
        downloadResource(sprite, base, m_names[m_index], saveDirectory);
    } else {
        m_base = base;
        m_saveDirectory = saveDirectory;
        finishBatch();
    }
}

void HttpDownload::downloadResource(engine::Sprite* sprite, const std::string& base, const std::string& name,
                                    const std::string& saveDirectory) {
    m_base = base;
    m_currentName = name;
    m_saveDirectory = saveDirectory;
    // An empty name is passed over as done: it counts in the index but is not reported as a
    // failure.
    if (name.empty()) {
        ++m_index;
        fetchNextOrFinish();
        return;
    }
    std::string url;
    std::string localPath;
    bool safe;
    if (!base.empty()) {
        url = base + "/" + name;
        // The directory and name are joined without a separator, so saveDirectory has to end in a
        // slash: "/d/" and "ui/a.png" give "/d/ui/a.png".
        localPath = saveDirectory + name;
        safe = isPlainRelativePath(name) && isSafeWebAddress(url);
    } else {
        url = name;
        // Without a base the name is the whole address and its last part becomes the file name. If
        // it has no slash, npos + 1 wraps to 0 and the whole name is used.
        std::string file = name.substr(name.rfind('/') + 1);
        localPath = saveDirectory + file;
        safe = isSafeWebAddress(url) && isPlainFileName(file);
    }
    std::string observer;
    // Registered before sending so that the name can travel in the RequestNote. The failure paths
    // have to remove it again, or the map would keep the sprite alive.
    if (sprite) observer = ImageNotificationCenter::sharedNotificationCenter()->addObserver(name, sprite);
    if (!safe) {
        engine::log("refused download name: %s", name.c_str());
        if (!observer.empty()) ImageNotificationCenter::sharedNotificationCenter()->removeObserver(observer);
        failFile(localPath);
        return;
    }

    if (m_progressOn && m_delegate) {
        scheduler()->unscheduleUpdate(this);
        scheduler()->scheduleUpdateFn(this, [this](float dt) { updateProgress(dt); }, 0);
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag(localPath);
    request->setUserObject(engine::Ref<RequestNote>::adopt(new RequestNote(m_generation, m_standalone, observer)).get());
    request->setResponseCallback(this, &HttpDownload::onHttpRequestCompleted);
    if (!engine::HttpClient::getInstance()->send(request)) {
        stopProgress();
        if (!observer.empty()) ImageNotificationCenter::sharedNotificationCenter()->removeObserver(observer);
        failFile(localPath);
    }
}

// The sprite is not passed on, so a sprite given with a list belongs to the name fetched first and
// later names just save their files.
void HttpDownload::fetchNextOrFinish() {
    if (m_index < m_total)
        downloadResource(nullptr, m_base, m_names[m_index], m_saveDirectory);
    else
        finishBatch();
}

// Records the failure and carries on with the batch, whose final report finishBatch makes. A
// refused name comes back here through fetchNextOrFinish, so a run of refused names nests the
// calls.
void HttpDownload::failFile(const std::string& localPath) {
    const unsigned generation = m_generation;
    m_failed = true;
    if (m_firstFailure.empty()) m_firstFailure = localPath;
    if (m_delegate) m_delegate->onHttpDownloadFailure(localPath.c_str(), false);
    if (generation != m_generation) return;  // the delegate reset the downloader
    ++m_index;
    // Progress only while names remain: an index at the total would read as a finished batch.
    if (m_delegate && m_index < m_total) m_delegate->updateDownloadProgress(m_index, m_total, -1);
    if (generation != m_generation) return;
    fetchNextOrFinish();
}

void HttpDownload::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    auto* note = request ? dynamic_cast<RequestNote*>(request->getUserObject()) : nullptr;
    // Sent before a reset: a batch's request is forgotten; a single fetch still saves its file and
    // shows its picture, but no longer moves the (new) batch on.
    const bool stale = note && note->generation != m_generation;
    if (stale && !note->standalone) return;
    // The progress timer belongs to the current batch, so a single fetch from before a reset must
    // leave it running.
    if (!stale) stopProgress();
    const std::string localPath = request ? request->getTag() : m_saveDirectory + m_currentName;
    const std::string observer = note ? note->observer : std::string();
    auto* images = ImageNotificationCenter::sharedNotificationCenter();

    if (!response || !response->isSucceed()) {
        if (!observer.empty()) images->removeObserver(observer);
        if (!stale) failFile(localPath);
        return;
    }
    engine::log("Save file: %s", localPath.c_str());
    const std::string& body = response->getResponseData();
    bool saved = false;
    if (!(contains(localPath, ".pvr.ccz") && body.size() < kShortestPvrBody))
        saved = engine::FileUtils::getInstance()->writeFileAtomically(localPath, body, 0644);
    if (!saved) {
        if (!observer.empty()) images->removeObserver(observer);
        if (!stale) failFile(localPath);
        return;
    }
    // The worker is counted before checkNextDownload runs below; otherwise finishBatch could find
    // both counts at zero and report success too early.
    if (contains(localPath, ".zip")) startUnzip(localPath);
    if (!observer.empty()) images->postNotification(observer);
    if (!stale) checkNextDownload(0);
}

void HttpDownload::startUnzip(const std::string& zipPath) {
    m_zipPath = zipPath;
    s_pending.fetch_add(1);
    s_running.fetch_add(1);
    const unsigned generation = m_generation;
    const std::string destination = PlatformServices::getWriteablePath();
    // Captures copies and not the downloader, so a reset or a new batch cannot change the paths or
    // the generation under the running thread.
    std::thread([zipPath, destination, generation] {
        bool ok = ZipArchive::unzipFile(zipPath, destination, true);
        if (!ok) {
            engine::log("failed to unpack %s", zipPath.c_str());
            // Stored before s_running drops, so that finishBatch sees the failure by the time it
            // finds no worker left.
            s_failedGeneration.store(generation + 1);
        }
        ::unlink(zipPath.c_str());
        // A reset may have zeroed the count while this worker ran, and a plain subtraction would
        // take it to -1. A failed exchange reloads pending, and the loop stops once it is 0.
        int pending = s_pending.load();
        while (pending > 0 && !s_pending.compare_exchange_weak(pending, pending - 1)) {
        }
        s_running.fetch_sub(1);
    }).detach();
}

// Called directly after a saved file and also by the waiting timer. Each timer call raises m_index
// further, to 4, 5 and on for three files, so the test must be a less-than and not an equality.
void HttpDownload::checkNextDownload(float) {
    const unsigned generation = m_generation;
    ++m_index;
    if (m_index < m_total) {
        if (m_delegate) m_delegate->updateDownloadProgress(m_index, m_total, -1);
        if (generation != m_generation) return;
        downloadResource(nullptr, m_base, m_names[m_index], m_saveDirectory);
        return;
    }
    finishBatch();
}

void HttpDownload::finishBatch() {
    const unsigned generation = m_generation;
    if (s_pending.load() > 0 || s_running.load() > 0) {
        // Repeated at each one-second check while workers run, so the delegate must accept this
        // call more than once per batch.
        if (m_delegate) m_delegate->onUnzipFile();
        if (generation != m_generation) return;
        if (!scheduler()->isScheduled(this, &HttpDownload::checkNextDownload))
            scheduler()->schedule(this, &HttpDownload::checkNextDownload, 1.0f);
        return;
    }
    scheduler()->unschedule(this, &HttpDownload::checkNextDownload);
    if (s_failedGeneration.load() == generation + 1) {
        m_failed = true;
        if (m_firstFailure.empty()) m_firstFailure = m_zipPath;
    }
    HttpDownloadDelegate* delegate = m_delegate;
    if (m_failed) {
        // Copied because a delegate that resets from inside the call clears m_firstFailure while
        // it may still be reading the path.
        std::string path = m_firstFailure;
        if (delegate) delegate->onHttpDownloadFailure(path.empty() ? nullptr : path.c_str(), true);
    } else if (delegate) {
        delegate->onUnzipFileFinish();
        if (generation != m_generation) return;
        delegate->onHttpDownloadSuccess();
    }
    // Skipped when a delegate call has already reset the downloader. A delegate that queues new
    // names from its final call has to reset first, or this reset throws them away.
    if (generation == m_generation) reset();
}

// Tries the texture cache, then the file, then a fetch from the stored base address. In the last
// case the sprite keeps its present look until the file is saved.
void HttpDownload::showPicture(engine::Sprite* sprite, const std::string& picture) {
    if (!sprite || picture.empty()) return;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture* texture = cache->textureForKey(picture);
    if (!texture && engine::FileUtils::getInstance()->isFileExist(picture)) texture = cache->addImage(picture);
    if (texture) {
        // As a fetched picture arrives: the whole picture.
        sprite->setTexture(texture);
        const engine::Size size = texture->getContentSize();
        sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
        return;
    }
    getInstance()->downloadResource(sprite, picture);
}
