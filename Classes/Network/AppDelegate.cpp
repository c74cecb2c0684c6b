/*
 * Ties the life of the application to the connection layer, the director and the music. Launch
 * prepares the view and the widget factories and then runs the first scene. Going to the
 * background stops drawing and the connection; coming back restarts drawing at once and the
 * connection after a short delay.
 */
#include "Network/AppDelegate.h"

#include "Common/Robot.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/PlatformServices.h"
#include "Platform/WidgetKinds.h"
#include "Process/LogoScene.h"
#include "engine/AudioPlayer.h"

AppDelegate::AppDelegate() = default;

// The I/O threads must not outlive the application object.
AppDelegate::~AppDelegate() { AppConnect::stopConnect(); }

// Half of what the scaled design area leaves free on each axis, cut to whole pixels. A 1136 x 640
// frame at scale 1 gives (1136 - 960) / 2 = 88 and 0. Without a view the result is a default
// point.
engine::Point AppDelegate::letterboxOffsets() {
    engine::View* view = engine::Director::getInstance()->getView();
    if (!view) return engine::Point();
    const engine::Size& frame = view->getFrameSize();
    const float scale = view->getScaleX();
    const int x = static_cast<int>((frame.width - scale * engine::kDesignWidth) * 0.5f);
    const int y = static_cast<int>((frame.height - scale * engine::kDesignHeight) * 0.5f);
    return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

void AppDelegate::passLetterbox() {
    const engine::Point offsets = letterboxOffsets();
    PlatformServices::setBackground(static_cast<int>(offsets.x), static_cast<int>(offsets.y));
}

bool AppDelegate::didFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The platform's view; the engine's view shows the 960 x 640 design area whole, letterboxed.
    if (!director->getView()) director->setView(engine::View::create());
    // Needs the view set just above, since letterboxOffsets has no frame to measure without one.
    passLetterbox();
    director->setProjection2D();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // Layout-made layers and widgets get the system's touch rules, loading indicator and effects.
    installWidgetKindFactories();
    director->runWithScene(LogoScene::scene());
    return true;
}

void AppDelegate::didEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    PlatformServices::ignorInteractionEvents(false, 0, true);
    // Joins both I/O threads before returning, so neither runs on in the background.
    AppConnect::stopConnect();
    if (Robot* robot = Robot::getInstance()) robot->stopTest();
    engine::AudioPlayer::getInstance()->pauseBackgroundMusic();
    if (engine::View* view = director->getView()) view->finishPendingWork();
}

void AppDelegate::willEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->resume();
    director->startAnimation();
    AppClient* client = AppConnect::client();
    engine::Scheduler* scheduler = director->getScheduler();
    // Drops a resume still pending from an earlier return, so quick switches leave one
    // resumeConnect call. Other timers on the client go with it.
    scheduler->unscheduleAll(client);
    scheduler->scheduleOnce(client, &AppClient::resumeConnect, kResumeDelay);
    engine::AudioPlayer::getInstance()->resumeBackgroundMusic();
    passLetterbox();
}
