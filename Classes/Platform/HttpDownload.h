#pragma once
// The process-wide resource downloader. A caller hands it one file name or a list of names; it
// fetches them over HTTP into the writable directory (a list one request at a time), reports
// progress to one delegate, unpacks every saved ".zip" on its own worker thread, and tells the
// delegate when everything is fetched and unpacked.
//
//   idle --list--> fetching (one request in flight) --last name--> unpacking pending (1 s checks)
//        --workers done--> done: onUnzipFileFinish, onHttpDownloadSuccess, reset
//
// A file that fails (HTTP error, no answer, an unsafe name, a body that cannot be saved, a zip that
// does not unpack) is told to the delegate at once (flag false) and remembered: a batch with any
// failure ends with onHttpDownloadFailure (flag true) instead of success, so that the caller fetches
// what is missing next time. Completions of requests sent before a reset are ignored. The count of
// running unpackers survives a reset, and success waits for it.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class HttpDownloadDelegate {
public:
    virtual ~HttpDownloadDelegate() = default;
    // bytes = -1 when no byte count applies.
    virtual void updateDownloadProgress(int index, int count, int bytes) = 0;
    // path: the local path of the failed file, or null.
    virtual void onHttpDownloadFailure(const char* path, bool flag) = 0;
    virtual void onHttpDownloadSuccess() = 0;
    // Everything fetched; zips still unpacking.
    virtual void onUnzipFile() = 0;
    virtual void onUnzipFileFinish() = 0;
};

// A picture waiting for its file: the sprite shows it once the file has arrived.
class HttpImage : public engine::Object {
public:
    HttpImage(const std::string& fileName, const std::string& observerName, engine::Sprite* sprite)
        : m_fileName(fileName), m_observerName(observerName), m_sprite(sprite) {}
    const std::string& fileName() const { return m_fileName; }
    const std::string& observerName() const { return m_observerName; }
    engine::Sprite* sprite() const { return m_sprite.get(); }
    // Loads the picture into the texture cache and gives the sprite a frame of the whole texture.
    void apply();

private:
    std::string m_fileName;
    std::string m_observerName;
    engine::Ref<engine::Sprite> m_sprite;  // kept alive until the picture arrives or the fetch fails
};

class ImageNotificationCenter : public engine::Object {
public:
    static ImageNotificationCenter* sharedNotificationCenter();
    // Registers an HttpImage for the file and sprite; returns its observer name ("%d" of a counter).
    std::string addObserver(const std::string& fileName, engine::Sprite* sprite);
    void removeObserver(const std::string& observerName);
    void postNotification(const std::string& observerName);

private:
    int m_counter = 0;
    std::map<std::string, engine::Ref<HttpImage>> m_images;
};

class HttpDownload : public engine::Object {
public:
    static HttpDownload* getInstance();
    // Puts the picture on the sprite: from the texture cache, else from the device; a picture the
    // device does not hold yet is fetched into the sprite by the downloader.
    static void showPicture(engine::Sprite* sprite, const std::string& picture);

    virtual void updateProgress(float dt);
    virtual bool init();
    // Delegate null, names emptied, index and total 0, timers stopped, the byte count 0; requests
    // still in flight are forgotten. Running unpackers keep running (and are still waited for).
    virtual void reset();
    virtual HttpDownloadDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(HttpDownloadDelegate* delegate) { m_delegate = delegate; }
    virtual const std::vector<std::string>& getResArray() const { return m_names; }
    virtual void setResArray(const std::vector<std::string>& names) { m_names = names; }

    // One name, fetched at once from the stored base into the writable directory.
    virtual void downloadResource(engine::Sprite* sprite, const std::string& name);
    // A list, queued into the writable directory from the stored base.
    virtual void downloadResource(engine::Sprite* sprite, const std::vector<std::string>& names);
    virtual void downloadResource(engine::Sprite* sprite, const std::string& base, const std::string& name);
    virtual void downloadResource(engine::Sprite* sprite, const std::string& base, const std::vector<std::string>& names);
    // The list form the others end in: appends the names, sets total, fetches the one at the index.
    virtual void downloadResource(engine::Sprite* sprite, const std::string& base, const std::vector<std::string>& names,
                                  const std::string& saveDirectory);
    virtual void checkNextDownload(float dt);
    virtual void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // The fetch step of one name.
    virtual void downloadResource(engine::Sprite* sprite, const std::string& base, const std::string& name,
                                  const std::string& saveDirectory);

    const std::string& getBaseAddress() const { return m_base; }
    void setBaseAddress(const std::string& base) { m_base = base; }
    int currentIndex() const { return m_index; }
    int total() const { return m_total; }
    bool hasFailures() const { return !m_firstFailure.empty() || m_failed; }

    // Zips saved and not yet unpacked, and unpacking workers still running (any thread).
    static int pendingUnzips() { return s_pending.load(); }
    static int runningUnzips() { return s_running.load(); }

    // The default resource address (resource server, port 8080, "/download/res/iphone4").
    static const char* defaultBaseAddress();

private:
    HttpDownload() = default;
    void fetchNextOrFinish();
    void failFile(const std::string& localPath);
    void stopProgress();
    void startUnzip(const std::string& zipPath);
    void finishBatch();

    HttpDownloadDelegate* m_delegate = nullptr;
    std::vector<std::string> m_names;
    std::string m_base;
    std::string m_currentName;
    std::string m_saveDirectory;
    int m_index = 0;
    int m_total = 0;
    bool m_progressOn = false;
    std::string m_zipPath;
    // Batch bookkeeping: the generation of the current batch (requests and workers of older ones
    // are ignored), whether one of its files failed, and the first such file.
    unsigned m_generation = 0;
    bool m_standalone = false;
    bool m_failed = false;
    std::string m_firstFailure;

    static std::atomic<int> s_pending;
    static std::atomic<int> s_running;
    static std::atomic<unsigned> s_failedGeneration;  // generation + 1 of a failed unpack, or 0
};
