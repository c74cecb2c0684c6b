#pragma once
// The session part of the receiving side: the server address, the connection flags, the reactions
// to a refused request or a failed connection, the dispatcher and the reconnection. AppClient
// (AppClient.h) adds every feature's reply handlers to it; code that needs none of them uses this.
#include <cstdint>
#include <deque>
#include <string>

#include "Network/MessageFrame.h"
#include "engine/Object.h"

class AppServer;
class LabelEffects;
class Packet;
class PacketGetHandle;
class PacketReconnect;
class PacketServerTip;
class PacketTest;
namespace engine {
class Node;
}

class ClientSession : public engine::Object {
public:
    static constexpr const char* kDefaultLoginHost = "127.0.0.1";
    static constexpr int kDefaultLoginPort = 7000;

    ClientSession();
    ~ClientSession() override;
    virtual bool init();

    // The sending side; the first call opens the first connection.
    virtual AppServer* startServer();
    // Stores the address, then as startServer().
    virtual AppServer* startServer(const std::string& host, int port);

    // Hands a request by id to the sending side (AppServer::sendRequest: 29999 sends the heartbeat
    // while online, other ids nothing). Returns 1.
    virtual int onRequest(unsigned short id, void* data);

    // A refused request (fromSender true) or a failed connection attempt (false).
    virtual void connectFail(bool fromSender);

    // ---- dispatch (ResponseTable.h holds the table of ids and handlers)
    // Every received message ends here: the reconnect count goes back to 0, then, while dispatching
    // is on, the message's handler runs. The layer is passed to the handlers that take one.
    virtual void onResponse(Packet* message, engine::Node* layer);
    // The server's error push: a tip, or the code's own reaction.
    virtual void onResponseError(Packet* message, int failedRequestId, engine::Node* layer);
    virtual void onResponseServerTip(PacketServerTip* message);
    void resetServerTip(float dt);
    virtual void onTipSuccessResponse(Packet* message);
    virtual void onTestResponse(PacketTest* message);

    // ---- reconnection and session resume
    // The login server reported by the update check; it also becomes the current address.
    virtual void setDetectioned(const std::string& newHost, int newPort);
    // Switches to another address: nothing when unchanged and not forced; at most four attempts in
    // a row without a received message.
    virtual void reconnect(const std::string& newHost, int newPort, bool force);
    // One attempt to the current address (subject to the same limit).
    virtual void reconnect();
    virtual void onGetHandleResponse(PacketGetHandle* message);
    virtual void onReconnectGame();
    void onSendReconnect(float dt);
    virtual void onReconnectResponse(PacketReconnect* message);

    // The frame parser's error texts (installed by init): the error table's text for every result
    // code, 0 included; while the table is absent every code reads as absent ("未知错误: " and
    // the code).
    static MessageFrame::ErrorTextLookup errorTextsFromTable();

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
    // Server tips waiting for their turn are bounded: beyond this many the oldest waiting ones are
    // dropped (counted here, one log line per frame at most) and the newest take their turns.
    static constexpr int kMaxWaitingServerTips = 10;
    int64_t droppedServerTips = 0;
    int32_t lastCheckedBuilding = 0;
    int32_t reconnectCount = 0;

private:
    struct WaitingTip {
        engine::Ref<LabelEffects> label;
        int32_t kind = 0;
        std::string text;
    };
    std::deque<WaitingTip> m_waitingTips;  // oldest (next to show) first
    unsigned long m_tipDropLogFrame = ~0ul;
};

// What the server-error reaction tells the periphery panels (defined with their handlers): a refused
// claim or bag take makes whoever queued it forget its oldest waiting one of that request.
void dropRefusedClaim(int failedRequestId);

// The session of the client whose feature handler runs: every feature's handlers and the session are
// parts of one AppClient.
template <class Feature>
ClientSession& sessionOf(Feature& feature) {
    return dynamic_cast<ClientSession&>(feature);
}
