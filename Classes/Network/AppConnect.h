#pragma once
// The process-wide entry points of the connection layer: the receiving side (client()), the
// sending side (server()), and the switch that pauses message dispatch around scene changes.
class AppClient;
class AppServer;
class ClientSession;

class AppConnect {
public:
    // Created on the first call.
    static AppClient* client();
    // The same object as its session part (ClientSession.h), for code that needs no feature's handlers.
    static ClientSession* session();
    // Created on the first call; creating it connects to the current server address and, once
    // connected, sends the handshake.
    static AppServer* server();
    // Whether the sending side exists yet (it is never created as a side effect of asking).
    static bool hasServer();

    // Clears the client's online flag and reconnect count; stops both I/O threads and both timers,
    // closes every connection and drops the held requests and the history.
    static void stopConnect();

    static bool processing();
    static void stopProcess();
    static void resumeProcess();

    // Destroys both halves (process shut-down and tests); the next call creates them afresh.
    static void purge();
};
