/*
 * Drives a frame counter that decides when the game leaves the loading screen. layoutDidLoad
 * schedules step, which raises the counter and, once it is full and the player's state is
 * kGameStateHometown, hands over exactly once. The downloader's callbacks steer the same counter
 * by setting it to 80, from where step carries it to 100.
 */
#include "Process/LoadingScene.h"

#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "HomeLoading.ccbi";
constexpr const char* kLoaderName = "LoadingScene";
}  // namespace

LoadingScene* LoadingScene::create() { return engine::createAutoreleased<LoadingScene>(); }

LoadingScene* LoadingScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<LoadingScene>(kLoaderName);
    return dynamic_cast<LoadingScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* LoadingScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (LoadingScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

LoadingScene::~LoadingScene() {
    // The downloader keeps a plain pointer to its delegate, so a dying scene has to take itself
    // out. The comparison leaves a delegate set by someone else in place.
    if (HttpDownload::getInstance()->getDelegate() == this) HttpDownload::getInstance()->setDelegate(nullptr);
}

bool LoadingScene::init() {
    if (!PlatformLayer::init()) return false;
    sprProgress = ttfTip = ttfDataByte = nullptr;
    m_progress = 0;
    Player::getInstance()->setGameState(kGameStateLoading);
    return true;
}

namespace {

const S_Member<LoadingScene> kMembers[] = {
    MEMBERS(LoadingScene, sprProgress, ttfTip, ttfDataByte)
};

}  // namespace

bool LoadingScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void LoadingScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LoadingScene");
    displayLoading(0, true, engine::Point());
    m_progress = 0;
    schedule(&LoadingScene::step);
}

// Does nothing for a null node or one that is not a TextLabel, so callers need not check their
// labels.
void LoadingScene::setText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

void LoadingScene::step(float) {
    // From 0 the counter goes 5, 10, and at 10 checkResource makes it 100 in the same call. From
    // 80 it takes four frames: 85, 90, 95, 100.
    if (m_progress < 50 || m_progress >= 80) {
        if (m_progress < 100) {
            m_progress = static_cast<uint16_t>(m_progress + 5);
            if (m_progress == 10) checkResource(0);
        }
    }
    // Tested on every frame, so a full counter simply waits here until the player's state arrives.
    if (m_progress >= 100 && !m_handedOver && Player::getInstance()->gameState == kGameStateHometown) {
        m_handedOver = true;
        unschedule(&LoadingScene::step);
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
        Player::getInstance()->tutorialToScene(true);
    }
}

void LoadingScene::downloadResource(const std::string& base, const std::vector<std::string>& names) {
    setText(ttfTip, "准备资源 (0/" + std::to_string(names.size()) + ")");
    if (ttfDataByte) ttfDataByte->setVisible(true);
    HttpDownload* downloader = HttpDownload::getInstance();
    // The delegate is set before the download starts, so that the first reports already reach this
    // scene.
    downloader->setDelegate(this);
    downloader->downloadResource(nullptr, base, names, PlatformServices::getWriteablePath());
}

void LoadingScene::checkResource(float) { m_progress = 100; }
void LoadingScene::onReadyFailure(float) { m_progress = 80; }

// A negative byte count leaves the byte label as it is. Reaching the last package, such as 3 of 3,
// runs the success path from here.
void LoadingScene::updateDownloadProgress(int index, int count, int bytes) {
    setText(ttfTip, "准备资源 (" + std::to_string(index) + "/" + std::to_string(count) + ")");
    if (bytes >= 0) setText(ttfDataByte, std::to_string(bytes) + "B");
    if (index >= count) onHttpDownloadSuccess();
}

void LoadingScene::onHttpDownloadSuccess() {
    if (ttfDataByte) ttfDataByte->setVisible(false);
    setText(ttfTip, "正在加载资源");
    m_progress = 80;
}

// With the flag set, the message stays up for one second before onReadyFailure lets the counter go
// on from 80; without it only the text changes.
void LoadingScene::onHttpDownloadFailure(const char* path, bool flag) {
    setText(ttfTip, std::string("资源下载失败 [") + (path ? path : "") + "]");
    if (flag) {
        if (ttfDataByte) ttfDataByte->setVisible(false);
        scheduleOnce(&LoadingScene::onReadyFailure, 1.0f);
    }
}
