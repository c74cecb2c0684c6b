#pragma once
// The update-check scene (game state 2): applies the stored player settings, asks the update
// server whether client and resources are current, shows the new-version box, downloads and
// unpacks the listed resource packages, uploads the previous run's log when allowed, loads every
// game-data table on a worker thread while polling its progress every 0.5 s, and finally starts
// the game-server connection. The handshake reply calls nextScene, which opens the login scene.
//
//   checking (1 s ticks; time-out at 30) -> reply -> [new-version box] -> [forced: stays]
//   -> downloading (or waiting for "onUpdateRes") -> unpacking -> done -> table loading
//   -> "连接服务器" -> connecting -> handshake reply -> LoginScene
//   Any failure of the check or of a package returns to checking.
//
// Only the reply to the newest check request is used; addresses from the reply are used only when
// they are well-formed http or https addresses.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/HttpDownload.h"
#include "Platform/PlatformLayer.h"
#include "Process/UpdateReply.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
}  // namespace engine

class WelcomeScene : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener,
                     public HttpDownloadDelegate {
public:
    static constexpr int kLowestResourceNumber = 76;
    static constexpr int kCheckTimeoutTicks = 30;
    static constexpr double kLogUploadTimeout = 10;  // seconds
    static constexpr int kUpdatePlatformType = 2;    // the platform-table row of the update address

    static WelcomeScene* create();
    static engine::Scene* scene();
    static WelcomeScene* layer();
    ~WelcomeScene() override;
    bool init() override;

    // Layout roles.
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void checkForUpdate(float dt);
    void checkForUpdateCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    void downloadResource(const std::string& base, const std::vector<std::string>& names);
    void onNextScene(float dt);
    void toNextScene(float dt);
    // Called by the handshake reply: the login scene replaces this one.
    void nextScene();

    // Downloader reports.
    void updateDownloadProgress(int index, int count, int bytes) override;
    void onHttpDownloadFailure(const char* path, bool flag) override;
    void onHttpDownloadSuccess() override;
    void onUnzipFile() override;
    void onUnzipFileFinish() override;

    // Buttons.
    void onUpdate(engine::Object* sender, unsigned event);
    void onCancel(engine::Object* sender, unsigned event);
    void onUpdateRes(engine::Object* sender, unsigned event);

    // Seconds since the epoch (0 = now) as local "%Y-%m-%d %T".
    static std::string localeTime(long seconds);

    // State, for the screens and tests that follow this one.
    static int checkCounter() { return s_checkCounter; }
    static std::atomic<int>& loadingProgress();
    int resourceNumber() const { return m_resourceNumber; }
    int nextResourceNumber() const { return m_nextResourceNumber; }
    int fetchedCount() const { return m_fetchedCount; }
    const std::string& storeLink() const { return m_storeLink; }
    const std::string& logUploadAddress() const { return m_logAddress; }
    const std::vector<std::string>& packageNames() const { return m_packageNames; }
    const std::vector<int>& packageSizes() const { return m_packageSizes; }

    // Configuration values.
    static std::string defaultStoreLink();
    static const char* placeholderAddress();  // an already fetched package: skipped by the downloader

    engine::Node* nodeUpdate = nullptr;
    engine::Node* ttfUpdate = nullptr;
    engine::Node* ttfVersion = nullptr;
    engine::Node* ttfDataByte = nullptr;
    engine::Node* nodeNewVer = nullptr;
    engine::Node* nodeNoWifi = nullptr;

private:
    void setText(engine::Node* label, const std::string& text);
    void showIndicator();
    void hideIndicator();
    void restartCheck();
    void uploadLog();
    void versionText(int number);

    int m_resourceNumber = kLowestResourceNumber;
    int m_nextResourceNumber = kLowestResourceNumber + 1;
    std::string m_storeLink;
    std::string m_resourceBase;
    std::string m_logAddress;
    int m_fetchedCount = 0;
    std::vector<std::string> m_packageNames;
    std::vector<int> m_packageSizes;
    std::thread m_loadingWorker;
    unsigned m_requestSerial = 0;  // the newest check request; older replies are ignored
    bool m_didLoad = false;

    static int s_checkCounter;
};
