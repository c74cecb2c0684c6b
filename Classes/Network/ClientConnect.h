#pragma once
// The connection manager: the socket descriptors, the stream pair of every listed connection, the
// requests held while no session is open, the connection flags and the decision whether a request
// goes out now, waits or is refused.
//
// The receive-side state (session handle, received queue, history, check parameters, heartbeat
// delay) and the one connection mutex live in MessageFrame; this class reaches them through
// frame().
//
// Threads: the main thread connects, closes, frames and parses; the receive thread reads the
// newest connection's socket into its input ring (processRecv); the send thread flushes the newest
// connection's output ring (processSend). Each listed connection is shared: a thread holds its own
// reference while it reads or writes, so a connection closed meanwhile is only shut down (which
// ends any blocking read or write on it) and its descriptor is released when the last user lets go;
// a descriptor number is therefore never reused under a thread that still works on it. Neither
// blocking call runs with the connection mutex held.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Network/MessageFrame.h"
#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"

class Packet;

enum E_ConnetStatus {
    kConnectLogin = 1,
    kConnectGate = 2,
    kConnectGame = 3,
    kConnectAll = 4,
};

// One listed connection: its descriptor and its stream pair.
struct S_Connection {
    explicit S_Connection(int fd);
    ~S_Connection();
    S_Connection(const S_Connection&) = delete;
    S_Connection& operator=(const S_Connection&) = delete;

    // Ends the connection for every user at once (shutdown); the descriptor itself is closed when
    // the last reference goes.
    void shutDown();

    const int socket;
    SocketInputStream input;
    SocketOutputStream output;
    std::atomic<bool> closed{false};
};

class ClientConnect {
public:
    static constexpr int kMaxHeldWhileDisconnected = 3;
    static constexpr int kDelayRefuseSeconds = 15;
    static constexpr int kDelayWarnSeconds = 3;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kHeartbeatId = 29999;

    static ClientConnect* getInstance();
    virtual ~ClientConnect();
    ClientConnect(const ClientConnect&) = delete;
    ClientConnect& operator=(const ClientConnect&) = delete;

    // Start values: nothing listed, not connected, handles and descriptors -1, delay 0, credits 0,
    // no held request. Returns 1.
    int init();

    // Connected and at least one descriptor above 1.
    bool connected() const;
    void setConnected(bool connected, bool reportLoss);
    // false: the login descriptor; true: the number of listed connections.
    int currentSocket(bool countAll) const;

    // Opens a TCP connection of the kind (only kConnectLogin is handled). 1 on success, 0 on failure.
    int connectServer(const std::string& host, int port, E_ConnetStatus kind);
    int connectLogin(const std::string& host, int port);
    // Obtains the login descriptor: 0 on success, -1 on failure.
    int createLoginSocket();
    // Lists the kind's descriptor as the newest connection with a new stream pair.
    void switchSocket(E_ConnetStatus kind);
    void closeSocket(E_ConnetStatus kind, bool all);

    // 1 when the request was framed or held, 0 when refused.
    int sendPacket(Packet* packet);
    // Sends the held requests, oldest first; returns connected().
    int sendSavedPacket();
    // The newest output ring still holds unsent bytes.
    bool writeDataFinish();

    // One flush of the newest connection (send thread): the count of the last send, 0 or below on
    // failure. `wakeFd` (an eventfd) ends a wait for a slow peer when it becomes readable; without
    // one (main thread) a slow peer is given the connect time-out.
    int processSend(int wakeFd = -1);
    // One socket read of the newest connection (receive thread), waiting until data, the end of
    // the stream or `wakeFd`; without a wake descriptor (main thread) it does not wait. `zeroReads`
    // is the caller's own count of reads that found the end.
    int processRecv(int& zeroReads, int wakeFd = -1);

    int parsePacket();
    int processPacket();
    int processCommand();

    MessageFrame& frame() { return *m_frame; }
    int32_t sessionHandle() const { return m_frame->sessionHandle; }
    int32_t previousHandle() const { return m_frame->previousHandle; }
    int32_t heartbeatDelay() const { return m_frame->heartbeatDelay; }
    // Listed descriptors, newest first.
    std::vector<int> openSockets();
    size_t savedCount();
    // Held requests with that outgoing id.
    size_t savedCount(uint16_t id);
    // The newest connection's input ring: bytes stored, and whether its reader still counts it as open.
    uint32_t inputStored();
    bool inputOpen();

    // Whether the byte sequence lies anywhere in the newest output ring or in the ring that encodes
    // held requests, stored or not (tests: no secret is left behind).
    bool ringsHold(const std::string& bytes);

    // Time-out of one connect attempt (tests shorten it).
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

    std::atomic<bool> isConnected{false};
    std::atomic<bool> lostNotified{false};
    int32_t reconnectCredits = 0;
    std::atomic<int> connectStatus{0};
    std::atomic<int> loginSocket{-1};
    std::atomic<int> gateSocket{-1};
    std::atomic<int> gameSocket{-1};

private:
    ClientConnect();
    std::shared_ptr<S_Connection> newest();
    // Main thread: the loss report (credits, touches, box).
    void reportLoss();
    // Keeps a request's body as it is now, for sending later. Null when it cannot be encoded.
    Packet* holdRequest(Packet* packet);
    // Writes one frame into the newest output ring; the caller holds the mutex. 0 when refused.
    int writeFrameLocked(Packet* packet);

    MessageFrame* m_frame;
    std::deque<std::shared_ptr<S_Connection>> m_connections;  // newest first
    std::vector<Packet*> m_savedPackets;                       // oldest first, owned
    SocketOutputStream m_encodeStream;                         // encodes held request bodies
    std::atomic<int> m_connectTimeoutMs{kConnectTimeoutMs};
};
