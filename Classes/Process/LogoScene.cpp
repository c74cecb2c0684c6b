/*
 * Runs the splash as a chain of steps: init builds the children hidden and calls onGetReady, which
 * either reveals them and schedules onUnzipRes or goes straight to the welcome scene. onUnzipRes
 * compares the stored version and language with the current ones, and a mismatch starts the
 * unpacking and a poll of its progress. The settings are stamped only once that poll reaches 100,
 * so an unpacking cut short leaves the old stamps in place. The progress counter is static and
 * shared by the poll and its public getter.
 */
#include "Process/LogoScene.h"

#include <cstdio>
#include <string>

#include "Network/AppConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformServices.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

int LogoScene::s_shownProgress = 0;

namespace {
// One file stands for the whole set: when it is absent the resources are unpacked again, even if
// the stored version and language match.
constexpr const char* kFirstRunMarker = "35Actor.plist";
// Both ends are included, so the clean-up covers 92 files, 10001.xml to 10092.xml.
constexpr int kFirstStaleDescription = 10001;
constexpr int kLastStaleDescription = 10092;

struct SplashLook {
    const char* picture;
    bool largeFonts;
    float statusY;
    float hintY;
};

// Code 18 and all codes below 11 match no range and end at the last line. largeFonts doubles both
// font sizes (15 to 30, 8 to 16).
SplashLook lookFor(int device) {
    if (device >= 11 && device <= 14) return {"ready-5.png", false, 60, 17};
    if (device >= 15 && device <= 17) return {"ready-pad.png", true, 140, 34};
    if (device >= 19) return {"ready.png", true, 92, 25};
    return {"ready.png", false, 60, 17};
}

// An empty sprite replaces a picture that cannot be loaded, so init can position and add the
// result without a null check.
engine::Sprite* pictureOrBlank(const char* file) {
    engine::Sprite* s = engine::Sprite::createWithFile(file);
    return s ? s : engine::Sprite::create();
}
}  // namespace

LogoScene* LogoScene::create() { return engine::createAutoreleased<LogoScene>(); }

engine::Scene* LogoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LogoScene* layer = create()) scene->addChild(layer);
    return scene;
}

bool LogoScene::init() {
    if (!PlatformLayer::init()) return false;
    Player* player = Player::getInstance();
    // The state is only ever raised here. A player already past the logo state keeps it, and
    // onGetReady then skips the splash.
    if (player->gameState < kGameStateLogo) player->setGameState(kGameStateLogo);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const SplashLook look = lookFor(PlatformServices::deviceType());

    engine::Sprite* picture = pictureOrBlank(look.picture);
    picture->setPosition(engine::Point(cx, win.height / 2));
    m_status = engine::TextLabel::create(PlatformServices::localizedString("正在准备资源"), "Helvetica-Bold",
                                         look.largeFonts ? 30 : 15);
    m_status->setPosition(engine::Point(cx, look.statusY));
    engine::TextLabel* hint = engine::TextLabel::create(
        PlatformServices::localizedString("首次启动或更新需要较长时间(5~10秒)，感谢您的耐心等待！（不会产生流量）"),
        "Helvetica", look.largeFonts ? 16 : 8);
    hint->setColor(engine::Color3B{255, 255, 0});
    hint->setPosition(engine::Point(cx, look.hintY));
    engine::Sprite* backing = pictureOrBlank("bg-alpha.png");
    backing->setPosition(engine::Point(cx, 92));

    // The order must follow the tag constants: index 0 gets tag 1 (kTagPicture), index 3 gets tag
    // 4 (kTagBacking). onGetReady finds the children by these tags.
    engine::Node* children[] = {picture, m_status, hint, backing};
    for (int i = 0; i < 4; ++i) {
        children[i]->setVisible(false);
        addChild(children[i], 0, i + 1);
    }
    onGetReady(0);
    return true;
}

void LogoScene::storageMessage() {
    engine::messageBox(PlatformServices::localizedString("设备空间不足，请清理后重试"),
                       PlatformServices::localizedString("温馨提示"));
}

void LogoScene::toWelcome() {
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(WelcomeScene::scene());
    AppConnect::resumeProcess();
}

void LogoScene::onGetReady(float) {
    // Past the logo state nothing is unpacked, so a storage check of 10 instead of 100 is enough
    // before moving on.
    if (Player::getInstance()->gameState == kGameStateLogo) {
        for (int tag = kTagPicture; tag <= kTagBacking; ++tag)
            if (engine::Node* child = getChildByTag(tag)) child->setVisible(true);
        scheduleOnce(&LogoScene::onUnzipRes, 0.5f);
        return;
    }
    if (PlatformServices::checkForStorageSpace(10))
        toWelcome();
    else
        storageMessage();
}

void LogoScene::onUnzipRes(float) {
    // Checked before any file is removed or copied; on failure no poll is scheduled and the
    // resources stay as they were.
    if (!PlatformServices::checkForStorageSpace(100)) {
        storageMessage();
        return;
    }
    const std::string version = PlatformServices::appVersion(false);
    const int language = engine::Application::currentLanguage();
    engine::log("writable path: %s", PlatformServices::getWriteablePath().c_str());

    engine::Settings* settings = engine::Settings::getInstance();
    // All three conditions must hold. The default of -1 makes a language that was never stored
    // count as changed.
    if (PlatformServices::fileExist(kFirstRunMarker, true) && settings->getString("version") == version &&
        settings->getInt("language", -1) == language) {
        onNextScene(0);
        return;
    }
    // Left at 100 by an earlier run, the counter would make a first report of 100 look unchanged,
    // and checkUnzip would never finish.
    s_shownProgress = 0;
    for (int n = kFirstStaleDescription; n <= kLastStaleDescription; ++n)
        PlatformServices::removeFile(PlatformServices::getWriteablePath() + std::to_string(n) + ".xml", false);
    PlatformServices::copyFile("pingbi.txt", PlatformServices::appResourcePath("pingbi.txt").c_str());
    PlatformServices::unZipAssetsFile("");
    schedule(&LogoScene::checkUnzip, 0.04f);
}

void LogoScene::checkUnzip(float) {
    const float reported = PlatformServices::getUnZipProcess();
    if (reported < 0) {
        // The Java side refused or could not read the package: nothing more will come, so the
        // scene stops waiting and says so the way it does for a lack of storage.
        unschedule(&LogoScene::checkUnzip);
        engine::log("LogoScene: unpacking failed");
        storageMessage();
        return;
    }
    // Truncation to whole percents means that 42.1 and 42.7 both give 42, so the label and the log
    // change only when the number does.
    const int progress = static_cast<int>(reported);
    if (progress == s_shownProgress) return;
    // A report of 99 is already shown as 100 and ends the wait; 98 is shown as it is.
    s_shownProgress = progress > 98 ? 100 : progress;
    char text[64];
    std::snprintf(text, sizeof text, "正在努力加载...%d%%", s_shownProgress);
    engine::log("LogoScene: %s", text);
    if (m_status) m_status->setString(PlatformServices::localizedString(text));
    if (s_shownProgress != 100) return;

    // The poll stops first, then the stamps are written and flushed before the scene is left, so
    // the next start finds them.
    unschedule(&LogoScene::checkUnzip);
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString("version", PlatformServices::appVersion(false));
    settings->setInt("language", engine::Application::currentLanguage());
    settings->setInt("res", kPackagedResourceNumber);
    settings->setBool("join", false);
    settings->flush();
    onNextScene(0);
}

// Reached both after unpacking and when the resources are up to date; the shortcut in onGetReady
// goes to toWelcome without initBIZ.
void LogoScene::onNextScene(float) {
    BIZInterface::getInstance()->initBIZ();
    toWelcome();
}
