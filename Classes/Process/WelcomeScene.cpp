/*
 * Runs start-up: check for updates, fetch packages, load the configuration, connect to the server.
 * The one-second tick checkForUpdate sends the request, and its callback starts the download, asks
 * the player first, or schedules onNextScene. The downloader's calls lead on to onNextScene or
 * back to restartCheck. onNextScene starts the configuration thread, and toNextScene polls the
 * shared progress before it calls startServer. s_checkCounter links the check and the download: 0
 * means a check is due, a higher value that one has been sent.
 */
#include "Process/WelcomeScene.h"

#include <cstdio>

#include "Config/ConfigPreload.h"
#include "Config/ConfigTable.h"
#include "Config/TextTables.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "Platform/SelectorTable.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"

int WelcomeScene::s_checkCounter = 0;

namespace {
constexpr const char* kLayoutFile = "Welcome.ccbi";
constexpr const char* kLoaderName = "WelcomeScene";
constexpr int kTagIndicatorPlace = 99;
constexpr int kDeviceCodeAndroid = 10;
constexpr int kPlatformCode = 12;

engine::Settings* settings() { return engine::Settings::getInstance(); }

// Outside addresses are only used when well-formed; an empty field means "not given".
bool usableAddress(const std::string& address) { return !address.empty() && isSafeWebAddress(address); }
}  // namespace

std::atomic<int>& WelcomeScene::loadingProgress() { return gConfigLoadProgress; }

std::string WelcomeScene::defaultStoreLink() {
    return std::string("http://www.yinyue.example/download/") + PlatformServices::appDisplayName();
}

const char* WelcomeScene::placeholderAddress() { return ""; }

WelcomeScene* WelcomeScene::create() { return engine::createAutoreleased<WelcomeScene>(); }

WelcomeScene* WelcomeScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<WelcomeScene>(kLoaderName);
    return dynamic_cast<WelcomeScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* WelcomeScene::scene() {
    // Done before the layout is read, so it acts on what is already running and not on the new
    // layer.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    // If the layout cannot be read, the caller still gets a scene, but an empty one.
    if (WelcomeScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool WelcomeScene::init() {
    if (!PlatformLayer::init()) return false;
    m_resourceNumber = kLowestResourceNumber;
    m_nextResourceNumber = kLowestResourceNumber + 1;
    m_fetchedCount = 0;
    // The counter is static, so a value left by an earlier instance would hold back this one's
    // first check. The loading progress is shared as well and has to start again from 0.
    s_checkCounter = 0;
    m_resourceBase.clear();
    loadingProgress().store(0);
    m_logAddress.clear();
    m_storeLink = defaultStoreLink();
    m_packageNames.clear();
    m_packageSizes.clear();
    Player::getInstance()->setGameState(kGameStateWelcome);
    return true;
}

WelcomeScene::~WelcomeScene() {
    // The downloader is a singleton and must not call a destroyed layer. The delegate test leaves
    // a download alone if it reports to someone else.
    if (HttpDownload::getInstance()->getDelegate() == this) HttpDownload::getInstance()->reset();
    // Destroying a std::thread that is still joinable ends the program, so this may block until
    // the configuration thread returns.
    if (m_loadingWorker.joinable()) m_loadingWorker.join();
}

namespace {

const S_Member<WelcomeScene> kMembers[] = {
    MEMBERS(WelcomeScene, nodeUpdate, ttfUpdate, ttfVersion, ttfDataByte, nodeNewVer, nodeNoWifi)
};

}  // namespace

bool WelcomeScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler WelcomeScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WelcomeScene, onUpdate, onCancel, onUpdateRes)});
}

void WelcomeScene::setText(engine::Node* label, const std::string& text) {
    // The status line is also the trace of the check.
    if (label && label == ttfUpdate) engine::log("WelcomeScene: %s", text.c_str());
    // Every text passes through localizedString, numbers and versions included. A null label or
    // another node type is ignored.
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

void WelcomeScene::versionText(int number) {
    setText(ttfVersion, settings()->getString("version") + " (" + std::to_string(number) + ")");
}

void WelcomeScene::showIndicator() {
    engine::Point place;
    if (engine::Node* marker = getChildByTag(kTagIndicatorPlace)) place = marker->getPosition();
    displayLoading(0, true, place);
}

void WelcomeScene::hideIndicator() { hideLoading(0); }

void WelcomeScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "WelcomeScene");

    const int stored = settings()->getInt("res", 0);
    // A missing "res" reads as 0 and is raised to kLowestResourceNumber, as is any lower stored
    // value.
    m_resourceNumber = stored > kLowestResourceNumber ? stored : kLowestResourceNumber;
    versionText(m_resourceNumber);

    engine::Settings* s = settings();
    if (s->getBool("setted", false)) {
        User::getInstance()->setGameSet(s->getBool("musicOn", true), s->getBool("effectOn", true),
                                        s->getBool("annouceOn", true), s->getBool("join", false),
                                        s->getInt("musicVoice", 0), s->getInt("effeectVoice", 0), false);
    } else {
        User::getInstance()->setGameSet(true, true, true, false, 80, 80, true);
    }
    schedule(&WelcomeScene::checkForUpdate, 1.0f);
    showIndicator();
}

void WelcomeScene::checkForUpdate(float) {
    // Returns before the counter is touched, so ticks without a network do not count towards the
    // time-out.
    if (PlatformServices::networkEnable("checkForUpdate") == 0) {
        setText(ttfUpdate, "请检查您的网络连接");
        return;
    }
    // While a check is outstanding, each tick only adds one. At kCheckTimeoutTicks the counter
    // falls back to 0, and the following tick sends a new request.
    if (s_checkCounter >= 1) {
        if (++s_checkCounter >= kCheckTimeoutTicks) {
            setText(ttfUpdate, "更新超时！正在尝试重检");
            s_checkCounter = 0;
        }
        return;
    }
    setText(ttfUpdate, "正在检测更新");
    m_nextResourceNumber = m_resourceNumber + 1;
    // Until a start-up has completed and saved "fullRes", the server is asked for everything from
    // number 1. The next number is worked out above this line because m_resourceNumber is
    // overwritten here.
    if (!settings()->getBool("fullRes", false)) m_resourceNumber = 1;

    const int device = kDeviceCodeAndroid;
    std::string url = ConfigBIZ::getInstance()->getCheckUpdateURL(kUpdatePlatformType) +
                      "?version=" + std::to_string(m_resourceNumber) +
                      "&appVersion=" + settings()->getString("version") +
                      "&platform=" + std::to_string(kPlatformCode) + "&device=" + std::to_string(device);
    engine::log("%s", url.c_str());

    // Each request's callback keeps its own copy. If request 1 times out and request 2 is sent, a
    // late reply to 1 finds 2 in the member and is dropped.
    const unsigned serial = ++m_requestSerial;
    s_checkCounter = 1;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag("CheckUpdate");
    request->setResponseCallback(this, [this, serial](engine::HttpClient* c, engine::HttpResponse* r) {
        if (serial != m_requestSerial) return;  // a reply to a check that was sent again since
        checkForUpdateCallBack(c, r);
    });
    if (!isSafeWebAddress(url) || !engine::HttpClient::getInstance()->send(request)) {
        // Counted as outstanding again, so that a request the client will not take is tried
        // again only after the check's time-out instead of on every tick.
        onHttpDownloadFailure(nullptr, false);
        s_checkCounter = 1;
    }
}

void WelcomeScene::checkForUpdateCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    m_packageNames.clear();
    S_UpdateReply reply;
    if (!response || !response->isSucceed() || !parseUpdateReply(response->getResponseData(), reply)) {
        onHttpDownloadFailure(nullptr, false);
        return;
    }
    // A valid reply ends the ticking. The counter is not cleared here, because
    // updateDownloadProgress ignores calls while it is 0.
    unschedule(&WelcomeScene::checkForUpdate);
    m_packageSizes.clear();

    if (usableAddress(reply.clientAddress)) m_storeLink = reply.clientAddress;
    // A plain inequality: any difference from the installed version opens the panel, whichever of
    // the two is newer.
    const bool newVersion = reply.newestVersion != settings()->getString("version");
    if (newVersion) {
        hideIndicator();
        if (nodeNewVer) {
            // The panel's children are found by position: the label must be child 0 and the button
            // child 1.
            if (engine::Node* label = nodeNewVer->childAt(0)) setText(label, reply.newestVersion);
            if (auto* button = dynamic_cast<engine::Control*>(nodeNewVer->childAt(1))) button->setEnabled(!reply.forced);
            nodeNewVer->setVisible(true);
        }
        // Start-up stops at the panel: the tick is already unscheduled and nothing else is
        // scheduled. An optional update carries on below with the panel still showing.
        if (reply.forced) return;
    }

    if (usableAddress(reply.resourceBase)) {
        m_resourceBase = reply.resourceBase;
        HttpDownload::getInstance()->setBaseAddress(m_resourceBase);
    }
    if (usableAddress(reply.notifyAddress)) BIZInterface::getInstance()->notifyAddress = reply.notifyAddress;
    m_logAddress = usableAddress(reply.logAddress) ? reply.logAddress : std::string();

    for (int i = 0; i < reply.packageCount; ++i) {
        // Packages fetched before a restarted check keep their slots, so indexes still match the
        // reply. With 5 packages and m_fetchedCount 3, slots 0 to 2 get the placeholder, and 3 and
        // 4 the real addresses. The size of 1 keeps both lists equally long.
        if (i < m_fetchedCount) {
            m_packageNames.push_back(placeholderAddress());
            m_packageSizes.push_back(1);
        } else {
            m_packageNames.push_back(reply.packages[i].address);
            m_packageSizes.push_back(reply.packages[i].sizeKb);
        }
    }

    m_nextResourceNumber = reply.newResourceNumber;
    // Host and port are taken as a pair; without both, the session keeps what it had.
    if (!reply.loginHost.empty() && reply.loginPort > 0) AppConnect::session()->setDetectioned(reply.loginHost, reply.loginPort);
    if (usableAddress(reply.registAddress)) {
        BIZInterface::getInstance()->registAddress = reply.registAddress;
        BIZInterface::getInstance()->gameId = 1;
    }

    if (reply.packageCount > 0) {
        // Only the result 2 starts the download unasked. Otherwise the panel shows the package
        // count, and start-up waits for onUpdateRes.
        if (PlatformServices::networkEnable("downloadResource") == 2) {
            downloadResource("", m_packageNames);
        } else {
            hideIndicator();
            if (nodeNoWifi) {
                if (engine::Node* label = nodeNoWifi->childAt(0)) setText(label, std::to_string(reply.packageCount));
                nodeNoWifi->setVisible(true);
            }
        }
    } else {
        setText(ttfUpdate, "正在加载配置文件");
        // The longer delay leaves time to read the new-version panel when it is open.
        scheduleOnce(&WelcomeScene::onNextScene, nodeNewVer && nodeNewVer->isVisible() ? 3.0f : 0.5f);
    }
}

void WelcomeScene::downloadResource(const std::string& base, const std::vector<std::string>& names) {
    setText(ttfUpdate, "正在更新 (0/" + std::to_string(names.size()) + ")");
    if (ttfDataByte) ttfDataByte->setVisible(true);
    HttpDownload* downloader = HttpDownload::getInstance();
    downloader->setDelegate(this);
    downloader->downloadResource(nullptr, base, names);
    setText(ttfVersion, "请不要锁屏或者断开网络");
}

void WelcomeScene::updateDownloadProgress(int index, int count, int bytes) {
    // restartCheck sets the counter to 0, so progress still arriving from the abandoned download
    // is ignored.
    if (s_checkCounter == 0) return;
    // Only grows, and is kept across restarts so that checkForUpdateCallBack can tell which
    // packages are done.
    if (index > m_fetchedCount) m_fetchedCount = index;
    char text[64];
    std::snprintf(text, sizeof text, "正在更新 (%i/%i)", index, count);
    setText(ttfUpdate, text);
    if (bytes >= 0 && index >= 0 && index < static_cast<int>(m_packageSizes.size()) && m_packageSizes[index] > 0) {
        // Bytes against kilobytes, as a percentage: bytes * 100 / (1024 * size). For 512000 bytes
        // of a 1000 KB package, 512000 / 10.24 / 1000 gives 50.0%. The test above keeps out a zero
        // size and the final call, where index equals count.
        std::snprintf(text, sizeof text, "%.1f%%", bytes / 10.24 / m_packageSizes[index]);
        setText(ttfDataByte, text);
    }
    if (index >= count) onHttpDownloadSuccess();
}

// The tick is removed before it is scheduled again because this can run while it is still active,
// for instance after a failed reply. With the counter at 0, the next tick sends a request.
void WelcomeScene::restartCheck() {
    s_checkCounter = 0;
    HttpDownload::getInstance()->reset();
    unschedule(&WelcomeScene::checkForUpdate);
    schedule(&WelcomeScene::checkForUpdate, 1.0f);
}

void WelcomeScene::onHttpDownloadFailure(const char*, bool) {
    setText(ttfUpdate, "更新失败！正在尝试重检");
    restartCheck();
}

void WelcomeScene::onUnzipFile() {
    if (ttfDataByte) ttfDataByte->setVisible(false);
    setText(ttfUpdate, "正在解压，请耐心等待");
}

void WelcomeScene::onUnzipFileFinish() {
    if (ttfDataByte) ttfDataByte->setVisible(true);
}

void WelcomeScene::onHttpDownloadSuccess() {
    if (ttfDataByte) ttfDataByte->setVisible(false);
    // Stored only once the download has finished, so an interrupted one does not raise the saved
    // number.
    settings()->setInt("res", m_nextResourceNumber);
    settings()->flush();
    versionText(m_nextResourceNumber);
    setText(ttfUpdate, "更新完成！加载配置文件");
    if (!m_resourceBase.empty()) HttpDownload::getInstance()->setBaseAddress(m_resourceBase);
    // Keeps a repeated success call from scheduling the step twice.
    if (!isScheduled(&WelcomeScene::onNextScene))
        scheduleOnce(&WelcomeScene::onNextScene, nodeNewVer && nodeNewVer->isVisible() ? 3.0f : 1.0f);
}

std::string WelcomeScene::localeTime(long seconds) { return PlatformServices::localTimeText(seconds); }

void WelcomeScene::uploadLog() {
    // The copy uploaded last time goes first.
    const std::string previous = settings()->getString("log");
    // The "log" setting holds the name of the last uploaded copy. It is cleared first, so it stays
    // empty when no new copy is made below.
    settings()->setString("log", "");
    // The name comes from stored settings and is joined to a path for deletion, so it must be a
    // plain file name that cannot point outside the folder.
    if (!previous.empty() && isPlainFileName(previous))
        PlatformServices::removeFile(PlatformServices::getWriteablePath() + previous, false);

    const std::string logPath = PlatformServices::getWriteablePath() + "log.txt";
    if (!PlatformServices::fileExist("log.txt", true)) return;
    if (!m_logAddress.empty() && User::getInstance()->gameSet().join &&
        PlatformServices::networkEnable("uploadLog") == 2) {
        const std::string copy = PlatformServices::deviceUDID() + "[" + localeTime(0) + "].txt";
        if (isPlainFileName(copy)) {
            const std::string copyPath = PlatformServices::getWriteablePath() + copy;
            // The upload gets its own copy because log.txt is removed at the end of this method.
            // The copy stays on disk until the next call finds its name in "log".
            PlatformServices::copyFile(logPath.c_str(), copyPath.c_str());
            settings()->setString("log", copy);
            engine::HttpClient::getInstance()->uploadFile(copyPath, m_logAddress, kLogUploadTimeout);
        }
    }
    PlatformServices::removeFile(logPath, false);
}

void WelcomeScene::onNextScene(float) {
    uploadLog();
    settings()->flush();
    // Assigning to a std::thread that is still joinable ends the program, so a second call must
    // not start another worker.
    if (!m_loadingWorker.joinable()) m_loadingWorker = std::thread(configLoadingThread);
    unschedule(&WelcomeScene::toNextScene);
    schedule(&WelcomeScene::toNextScene, 0.5f);
}

void WelcomeScene::toNextScene(float dt) {
    const int progress = loadingProgress().load();
    if (progress < 100) return;
    // At 100 the status text changes and the value moves to 101, so the remaining work waits for
    // the next tick. A call with dt 0 skips this pause.
    if (progress == 100 && dt != 0) {
        setText(ttfUpdate, "连接服务器");
        loadingProgress().store(101);
        return;
    }
    unschedule(&WelcomeScene::toNextScene);
    engine::Director::getInstance()->purgeCachedData();
    // The worker must have ended before the session starts.
    if (m_loadingWorker.joinable()) m_loadingWorker.join();
    // Saved only after the configuration has loaded. From then on a check sends the stored
    // resource number instead of 1.
    settings()->setBool("fullRes", true);
    settings()->flush();
    AppConnect::session()->startServer();
}

void WelcomeScene::nextScene() {
    // LoginScene is built and swapped in while processing is stopped, and it resumes once the
    // replacement has been requested.
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    AppConnect::resumeProcess();
}

void WelcomeScene::onUpdate(engine::Object*, unsigned) {
    if (usableAddress(m_storeLink)) PlatformServices::openURL(m_storeLink);
}

void WelcomeScene::onCancel(engine::Object*, unsigned) {
    if (nodeNewVer) nodeNewVer->setVisible(false);
}

void WelcomeScene::onUpdateRes(engine::Object*, unsigned) {
    if (nodeNoWifi) nodeNoWifi->setVisible(false);
    // Uses the list that checkForUpdateCallBack filled before it showed the panel.
    downloadResource("", m_packageNames);
    showIndicator();
}
