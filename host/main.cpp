// Desktop host: runs the client headless, stepping the engine's frame loop in real time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "HostApplication.h"
#include "HostBattleDemo.h"
#include "HostCampaignRoad.h"
#include "HostLoginRoad.h"
#include "HostScreens.h"
#include "HostTap.h"
#include "Common/RobotLogins.h"
#include "Platform/JniBridge.h"
#include "Platform/PlatformServices.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Jni.h"
#include "engine/Log.h"

namespace {

struct Options {
    int frameWidth = 1920;
    int frameHeight = 1080;
    std::string writable;
    std::string resources = GAME_RESOURCES_DIR;
    std::string package = GAME_PACKAGE_PATH;
    // The stand-in Java part: started when its jar is there unless --no-jvm; --jvm or --jar insist on it.
    enum E_Jvm { kJvmWhenThere, kJvmRequired, kJvmOff } jvm = kJvmWhenThere;
    std::string jar = GAME_JAR_PATH;
    double runSeconds = -1;  // < 0: until the application ends
    std::string loginHost;   // --login: straight to the login road against this server
    int loginPort = 0;
    std::vector<S_HostTap> taps;  // --tap: home city taps once the building list is drawn
    std::string account = "guest";
    bool accountGiven = false;
    std::string roleName;  // --role-name: the name a new role gets in the role-name scene
    bool battleDemo = false;  // --battle-demo: the demonstration battle, no server
    bool campaign = false;  // --campaign: once home, the campaign road
    std::string screenshots;  // --screenshots: pictures of the frames into this directory
};

void usage() {
    std::printf(
        "usage: game-client [--frame WxH] [--writable DIR] [--resources DIR] [--package ZIP] [--jvm | --no-jvm] [--jar JAR]\n"
        "                   [--run-seconds S]\n"
        "                   [--login HOST:PORT] [--account NAME]  (password from GAME_CLIENT_PASSWORD)\n"
        "                   [--role-name NAME] [--tap LIST] [--battle-demo] [--campaign]  (home city touches: site tags, coinN, press:SELECTOR, drag:X1,Y1,X2,Y2, call:onWorldMap; comma-separated)\n"
        "                   [--screenshots DIR]  (a PNG per tap step, scene change and the end, with DIR/index.html)\n"
        "  --login: straight to the login road; --account alone: log in once the launch road reaches the login scene;\n"
        "  neither: tap the start screen there (the stand-in SDK logs in the demo user)\n"
        "  --role-name: a new player (the demo user without a role) names the role NAME\n"
        "  --campaign: once home, open the campaigns, fight the first open stage of campaign 1, then the first open stage of elite campaign 1, and log each step\n"
        "  --robot-logins FILE: the test player's relogin accounts, \"account password\" a line (or GAME_ROBOT_LOGINS=FILE)\n"
        "  the stand-in Java part starts when its jar is there; --jvm or --jar: it must, --no-jvm: it does not\n"
        "  --battle-demo: play the demonstration battle through the test picker (no server), then end\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--frame") {
            const char* v = value("--frame");
            if (!v || std::sscanf(v, "%dx%d", &o.frameWidth, &o.frameHeight) != 2 || o.frameWidth <= 0 ||
                o.frameHeight <= 0)
                return false;
        } else if (a == "--writable") {
            const char* v = value("--writable");
            if (!v) return false;
            o.writable = v;
        } else if (a == "--resources") {
            const char* v = value("--resources");
            if (!v) return false;
            o.resources = v;
        } else if (a == "--package") {
            const char* v = value("--package");
            if (!v) return false;
            o.package = v;
        } else if (a == "--jvm") {
            o.jvm = Options::kJvmRequired;
        } else if (a == "--no-jvm") {
            o.jvm = Options::kJvmOff;
        } else if (a == "--jar") {
            const char* v = value("--jar");
            if (!v || !*v) return false;
            o.jar = v;
            if (o.jvm == Options::kJvmWhenThere) o.jvm = Options::kJvmRequired;
        } else if (a == "--run-seconds") {
            const char* v = value("--run-seconds");
            if (!v) return false;
            o.runSeconds = std::atof(v);
        } else if (a == "--login") {
            const char* v = value("--login");
            if (!v || !parseHostPort(v, o.loginHost, o.loginPort)) return false;
        } else if (a == "--account") {
            const char* v = value("--account");
            if (!v || !*v) return false;
            o.account = v;
            o.accountGiven = true;
        } else if (a == "--role-name") {
            const char* v = value("--role-name");
            if (!v || !*v) return false;
            o.roleName = v;
        } else if (a == "--tap") {
            const char* v = value("--tap");
            if (!v || !parseTapList(v, o.taps)) return false;
        } else if (a == "--battle-demo") {
            o.battleDemo = true;
            o.jvm = Options::kJvmRequired;  // the loading asks the phone for storage before it unpacks the battle archives
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--screenshots") {
            const char* v = value("--screenshots");
            if (!v || !*v) return false;
            o.screenshots = v;
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

void configureStandIn(const std::string& storage, const std::string& package) {
    const char* cls = "standin/Control";
    engine::jni::callVoid(engine::jni::staticMethod(cls, "setStorageDirectory", "(Ljava/lang/String;)V"), nullptr, storage);
    engine::jni::callVoid(engine::jni::staticMethod(cls, "setPackagePath", "(Ljava/lang/String;)V"), nullptr, package);
}

std::string defaultWritable() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base = xdg && *xdg ? xdg : std::string(home && *home ? home : "/tmp") + "/.local/share";
    return base + "/game-client/";
}

}  // namespace

int main(int argc, char** argv) {
    argc = RobotLogins::takeHostOption(argc, argv);  // the test player's logins file, never compiled in
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (o.writable.empty()) o.writable = defaultWritable();
    auto* files = engine::FileUtils::getInstance();
    if (!files->createDirectory(o.writable, 0700)) {
        std::fprintf(stderr, "cannot create writable directory %s\n", o.writable.c_str());
        return 1;
    }
    files->setPrivateRoot(o.writable + "private/");
    files->createDirectory(files->privateDirectory(), 0700);
    files->setWritablePath(o.writable);
    files->addSearchPath(o.resources);
    // Stand-in pictures for what the layouts and the code name; real art in the resources wins.
    files->addSearchPath(GAME_PICTURES_DIR);
    // The application package: a zip whose "assets/..." entries the first run unpacks.
    files->setPackagePath(o.package);
    engine::Clock::startFromSystemClock();

    engine::log("game-client: frame %dx%d, writable %s, resources %s", o.frameWidth, o.frameHeight,
                o.writable.c_str(), o.resources.c_str());

    std::error_code jarError;
    const bool jarThere = std::filesystem::is_regular_file(o.jar, jarError);
    if (o.jvm == Options::kJvmWhenThere && !jarThere)
        engine::log("game-client: no stand-in Java part at %s, running without it", o.jar.c_str());
    if (o.jvm == Options::kJvmRequired || (o.jvm == Options::kJvmWhenThere && jarThere)) {
        // The stand-in Java part. A VM starts with a class path that does not exist, and every Java
        // call would then be skipped as on a device lacking the class: the run would go on against a
        // phone without storage. A missing jar asked for is the host's own fault, so it stops here.
        if (!jarThere) {
            std::fprintf(stderr, "game-client: the Java part %s is missing (build the standin-java target)\n",
                         o.jar.c_str());
            return 1;
        }
        if (!engine::jni::createJavaVM(o.jar)) {
            std::fprintf(stderr, "cannot start a Java VM with %s\n", o.jar.c_str());
            return 1;
        }
        engine::log("game-client: Java VM started with %s", o.jar.c_str());
        registerBridgeNatives();
        // The stand-in Java part plays the phone: its storage directory is the host's writable
        // directory and its application package the host's package.
        configureStandIn(o.writable, o.package);
        PlatformServices::installFileLocations();
    }

    engine::Director* director = engine::Director::getInstance();
    director->setView(engine::View::create(static_cast<float>(o.frameWidth), static_cast<float>(o.frameHeight)));
    std::unique_ptr<engine::Application> app = createApplication();
    if (!app || !app->didFinishLaunching()) {
        engine::log("game-client: the application did not start");
        director->shutdown();
        return 1;
    }

    if (o.campaign) startCampaignRoad();
    if (o.battleDemo) startBattleDemo(o.resources);
    else if (!o.loginHost.empty()) {
        loadTablesForLogin(o.resources);
        startLoginRoad(o.loginHost, o.loginPort, o.account);
    }
    else if (o.accountGiven) loginAtLoginScene(o.account);
    else sdkLoginAtLoginScene(o.roleName.empty() ? kDemoSdkUserId : kDemoNewPlayerSdkUserId);
    if (!o.roleName.empty()) nameRoleAtNewName(o.roleName);
    if (!o.taps.empty()) startTaps(o.taps);
    if (!o.screenshots.empty() && !startScreenshots(o.screenshots, o.frameWidth, o.frameHeight)) {
        std::fprintf(stderr, "cannot create the pictures' directory %s\n", o.screenshots.c_str());
        director->shutdown();
        return 1;
    }

    // Each frame gets the real time elapsed since the previous one; frames start at the director's
    // interval (which the application may change while running).
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    auto nextFrame = start;
    while (!director->hasEnded()) {
        const auto now = clock::now();
        if (o.runSeconds >= 0 && std::chrono::duration<double>(now - start).count() >= o.runSeconds) break;
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        director->mainLoop(dt);
        traceLoginRoad();
        traceTaps();
        if (!o.taps.empty() && tapRoadDone()) break;
        traceBattleDemo();
        traceCampaignRoad();
        traceScreenshots();
        nextFrame += std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        if (nextFrame < clock::now()) nextFrame = clock::now();  // fell behind: no burst of catch-up frames
        std::this_thread::sleep_until(nextFrame);
    }
    const std::string index = finishScreenshots();
    if (!index.empty()) std::printf("game-client: pictures of this run: %s\n", index.c_str());
    // No transfer may post to the main-thread queue once the loop has stopped.
    engine::HttpClient::destroyInstance();
    director->shutdown();
    app.reset();
    engine::log("game-client: exit after %lu frames", director->getFrameCount());
    return 0;
}
