#pragma once
// The receiving side of the client: the server address, the connection flags, and the reactions
// to a refused request or a failed connection. The response dispatcher and its handlers join it.
#include <cstdint>
#include <string>

#include "engine/Object.h"

class AppServer;

class AppClient : public engine::Object {
public:
    static constexpr const char* kDefaultLoginHost = "127.0.0.1";
    static constexpr int kDefaultLoginPort = 7000;

    AppClient();
    virtual bool init();

    // The sending side; the first call opens the first connection.
    virtual AppServer* startServer();
    // Stores the address, then as startServer().
    virtual AppServer* startServer(const std::string& host, int port);

    // A refused request (fromSender true) or a failed connection attempt (false).
    virtual void connectFail(bool fromSender);
    // Scheduled 0.5 s after the application returns to the foreground: resumes the session or
    // returns to the login flow.
    virtual void resumeConnect(float dt);

    // Logging to "log.txt": also routes the connection's own lines (sends, receipts) there.
    void setLogToFile(bool on);
    // Appends the line to the log file while logToFile is set.
    void logLine(const std::string& line) const;

    uint8_t logToFile = 0;
    uint8_t online = 0;
    std::string host = kDefaultLoginHost;
    std::string detectedHost;
    int32_t port = kDefaultLoginPort;
    int32_t detectedPort = 0;
    float tipDelay = 0.5f;
    int32_t lastCheckedBuilding = 0;
    int32_t reconnectCount = 0;
};
