// demo-server: the loopback update and game server for the client's main job.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoServer.h"

// Serves until SIGINT or SIGTERM: the arguments and the environment fill the settings, the stop
// signals are blocked, the server starts, and the main thread waits in sigwait before it calls
// stop(). The mask must be set before the server object creates any thread. The exit code is 2 for
// bad usage, 1 for a failed start and 0 after a stop.
int main(int argc, char** argv) {
    demo::S_DemoSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without a value, fails the i + 1 test and ends in the usage
        // message like an unknown one.
        if ((a == "--game-port" || a == "--update-port" || a == "--account") && i + 1 < argc) {
            const char* v = argv[++i];
            if (a == "--account") settings.account = v;
            else (a == "--game-port" ? settings.gamePort : settings.updatePort) = std::atoi(v);
        } else {
            std::fprintf(stderr,
                         "usage: demo-server [--game-port P] [--update-port P] [--account NAME]\n"
                         "       (the account's password from DEMO_SERVER_PASSWORD; unset: any password)\n");
            return 2;
        }
    }
    if (const char* pw = std::getenv("DEMO_SERVER_PASSWORD")) settings.password = pw;
    // The serving threads inherit a mask without the stop signals; the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // While blocked, a signal stays pending, so one that arrives during start() is picked up by
    // sigwait instead of killing the process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    demo::DemoServer server(settings);
    if (!server.start()) {
        std::fprintf(stderr, "demo-server: cannot listen on 127.0.0.1:%d and 127.0.0.1:%d\n", settings.gamePort,
                     settings.updatePort);
        return 1;
    }
    std::printf("demo-server: game server on 127.0.0.1:%d, update server on http://127.0.0.1:%d, account %s\n",
                server.gamePort(), server.updatePort(), settings.account.c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    std::printf("demo-server: stopped\n");
    return 0;
}
