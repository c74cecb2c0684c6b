/*
 * Opens the connection, runs the two I/O threads that serve it and arms the main-thread timers
 * that execute what arrived. A request goes from a feature's sender to RequestSend::send, which
 * hands it to ClientConnect and wakes the send thread; the receive thread reads replies, and
 * processInMainThread has them processed. The wake flag and the pass counters are shared by the
 * whole process, while the stop flag and the eventfd belong to one pair of threads. Threads must
 * be joined before their pair is destroyed.
 */
#include "Network/AppServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/Outgoing.h"
#include "Network/Packet.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

// The send thread's wake flag with its own mutex and condition variable. The flag is atomic so
// that wakeSendThread may test it without the mutex. The mutex and the condition variable are never
// destroyed: a process may exit while the send thread still waits, and destroying a condition
// variable that has a waiter blocks the exit for good.
std::mutex& g_wakeMutex = *new std::mutex;
std::condition_variable& g_wakeCondition = *new std::condition_variable;
// Set by wakeSendThread and cleared by the send thread once it has run out of work.
std::atomic<bool> g_wakeFlag{false};
std::atomic<unsigned long> g_sendPasses{0};
std::atomic<unsigned long> g_recvPasses{0};

constexpr int kPauseMs = 100;
constexpr unsigned short kHeartbeatId = 29999;

// Waits `ms`, or less when `wakeFd` is signalled.
void pause(int wakeFd, int ms) {
    // Nothing reads the eventfd, so after one write it stays readable and ends this pause and
    // later ones in both threads. If the eventfd could not be created, poll ignores the negative
    // descriptor and the full time passes.
    pollfd p{wakeFd, POLLIN, 0};
    ::poll(&p, 1, ms);
}

}  // namespace

void wakeSendThread() {
    if (g_wakeFlag.load()) return;
    // The send thread tests the flag under this mutex, so the notify cannot fall between its test
    // and its sleep.
    std::lock_guard<std::mutex> lock(g_wakeMutex);
    g_wakeFlag = true;
    g_wakeCondition.notify_all();
}

// One pair of threads with its own stop signal. A stopped pair is not started again: restartThread
// builds a new one, with stop false and a fresh eventfd.
struct AppServer::IoThreads {
    std::atomic<bool> stop{false};
    int wakeFd = -1;
    std::thread send;
    std::thread recv;

    IoThreads() : wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~IoThreads() {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Each pass waits for the flag, pauses, then flushes. Sending something sets idle back to 10,
    // so the flag is cleared on the tenth empty pass in a row, about one second later. Waking does
    // not reset idle: if the first pass after a sleep sends nothing, the thread sleeps again at
    // once.
    void sendMain() {
        int idle = kIdlePasses;
        ClientConnect* connection = ClientConnect::getInstance();
        while (!stop) {
            {
                std::unique_lock<std::mutex> lock(g_wakeMutex);
                // Testing stop here as well lets stopAndJoin end the sleep without setting the
                // wake flag. The lock is released before the flush, so senders do not wait for the
                // socket.
                g_wakeCondition.wait(lock, [&] { return g_wakeFlag.load() || stop.load(); });
            }
            if (stop) break;
            pause(wakeFd, kPauseMs);
            if (stop) break;
            const int result = connection->processSend(wakeFd);
            g_sendPasses.fetch_add(1);
            if (result > 0) {
                idle = kIdlePasses;
            } else if (--idle <= 0) {
                std::lock_guard<std::mutex> lock(g_wakeMutex);
                g_wakeFlag = false;
            }
        }
    }

    void recvMain() {
        // Kept across passes for processRecv, which takes it by reference; a new thread starts
        // again from 0.
        int zeroReads = 0;
        ClientConnect* connection = ClientConnect::getInstance();
        while (!stop) {
            pause(wakeFd, kPauseMs);
            if (stop) break;
            connection->processRecv(zeroReads, wakeFd);
            g_recvPasses.fetch_add(1);
        }
    }

    void start() {
        send = std::thread([this] { sendMain(); });
        recv = std::thread([this] { recvMain(); });
    }

    // Blocks until both threads have left their loops, so it must not be called from either of
    // them. The stop flag is set before the signals, so a thread they wake finds it true.
    void stopAndJoin() {
        stop = true;
        const uint64_t one = 1;
        if (wakeFd >= 0) (void)!::write(wakeFd, &one, sizeof one);
        {
            // The stop flag was set without the mutex. Taking it now means the send thread has
            // either yet to test the flag or is already waiting and gets the notify.
            std::lock_guard<std::mutex> lock(g_wakeMutex);
            g_wakeCondition.notify_all();
        }
        if (send.joinable()) send.join();
        if (recv.joinable()) recv.join();
    }
};

AppServer::AppServer() = default;

AppServer::~AppServer() { stopConnect(true, kConnectLogin, false); }

bool AppServer::init() {
    // Expects no running pair, because reset alone does not join the threads.
    m_threads.reset();
    initConnect(kConnectLogin);
    if (ClientConnect::getInstance()->connected()) sendGetHandle();
    return true;
}

// On failure the session is told and the present threads and timers stay as they were. On success
// a new pair of threads is started before the connection is marked as connected.
void AppServer::initConnect(E_ConnetStatus kind) {
    ClientSession* client = AppConnect::session();
    ClientConnect* connection = ClientConnect::getInstance();
    if (!connection->connectServer(client->host, client->port, kind)) {
        client->connectFail(false);
        return;
    }
    restartThread(true);
    connection->setConnected(true, false);
    client->logLine("*** Connect to " + client->host + ":" + std::to_string(client->port) +
                    " (socket:" + std::to_string(connection->loginSocket.load()) + ") ***");
}

void AppServer::stopThreads() {
    if (m_threads) {
        m_threads->stopAndJoin();
        m_threads.reset();
    }
    unschedule(&AppServer::processInMainThread);
    unschedule(&AppServer::heartbeatInMainThread);
}

// With restart false an existing pair is kept and only the timers are armed afresh.
void AppServer::restartThread(bool restart) {
    if (restart && m_threads) stopThreads();
    if (!m_threads) {
        m_threads = std::make_unique<IoThreads>();
        m_threads->start();
    }
    if (!isRunning()) onEnter();
    // A kept pair may still have its timers, so they are removed first and each ends up scheduled
    // once.
    unschedule(&AppServer::processInMainThread);
    unschedule(&AppServer::heartbeatInMainThread);
    schedule(&AppServer::processInMainThread, kProcessInterval);
    schedule(&AppServer::heartbeatInMainThread, kHeartbeatInterval);
}

void AppServer::stopConnect(bool stopThreadsToo, E_ConnetStatus kind, bool all) {
    wakeSendThread();
    // The threads are joined before the sockets close, so neither is using a descriptor that goes
    // away.
    if (stopThreadsToo) stopThreads();
    ClientConnect::getInstance()->closeSocket(kind, all);
}

bool AppServer::threadsRunning() const { return m_threads != nullptr; }

void AppServer::processInMainThread(float) { ClientConnect::getInstance()->processCommand(); }

void AppServer::heartbeatInMainThread(float) { AppConnect::server()->sendHeartBeat(nullptr); }

void AppServer::sendInMainThread(float) { ClientConnect::getInstance()->processSend(); }

void AppServer::recvInMainThread(float) {
    // Static, so the count carries over between calls; the receive thread keeps its own.
    static int zeroReads = 0;
    ClientConnect::getInstance()->processRecv(zeroReads);
}

// Returns 1 once ClientConnect has accepted the packet, which says nothing about a reply. A
// refused packet is reported to the session as a connection failure and gives 0; a null message
// gives 0 with no report.
int RequestSend::send(Packet* message, unsigned short id) {
    if (!message) return 0;
    message->outgoingId = id;
    if (ClientConnect::getInstance()->sendPacket(message)) {
        wakeSendThread();
        return 1;
    }
    AppConnect::session()->connectFail(true);
    return 0;
}

void AppServer::restartConnect() {
    // Takes that went out on the old connection get no reply any more; only those still held go out
    // on the new one, after every earlier take.
    PacketGetPackageItems::getInstance()->keepNewest(ClientConnect::getInstance()->savedCount(21803));
    initConnect(kConnectLogin);
    ClientConnect* connection = ClientConnect::getInstance();
    // The threads are left running here because they now serve the new connection.
    if (connection->currentSocket(true) > 1) stopConnect(false, kConnectLogin, false);
    if (connection->connected()) sendGetHandle();
}

int AppServer::sendHeartBeat(void*) {
    // AppConnect::stopConnect sets online to 0, which also silences the heartbeat.
    if (!AppConnect::session()->online) return 0;
    return Outgoing<PacketHBeat, kHeartbeatId>().send();
}

int AppServer::sendRequest(unsigned short id, void* data) {
    if (id == kHeartbeatId) sendHeartBeat(data);
    return 1;
}

int AppServer::sendGetHandle() { return Outgoing<PacketGetHandle, 20012>().send(); }

int AppServer::sendTest(const std::string& text) {
    Outgoing<PacketTest, 11023> message;
    if (!message) return 0;
    message->text = text;
    return message.send();
}

bool AppServer::sendThreadAwake() { return g_wakeFlag.load(); }
unsigned long AppServer::sendThreadPasses() { return g_sendPasses.load(); }
unsigned long AppServer::recvThreadPasses() { return g_recvPasses.load(); }

// Each feature's senders are the one sending side.
AdventureRequests* AdventureRequests::get() { return AppConnect::server(); }
// These conversions need the full AppServer type. Each yields the address of the matching base
// part, which can differ from the AppServer address, so the pointers must not be reinterpreted as
// one another.
ArenaRequests* ArenaRequests::get() { return AppConnect::server(); }
BattleRequests* BattleRequests::get() { return AppConnect::server(); }
CampaignRequests* CampaignRequests::get() { return AppConnect::server(); }
ChatRequests* ChatRequests::get() { return AppConnect::server(); }
CollegeRequests* CollegeRequests::get() { return AppConnect::server(); }
DungeonRequests* DungeonRequests::get() { return AppConnect::server(); }
EmbattleRequests* EmbattleRequests::get() { return AppConnect::server(); }
GiftsRequests* GiftsRequests::get() { return AppConnect::server(); }
HomeRequests* HomeRequests::get() { return AppConnect::server(); }
HometownRequests* HometownRequests::get() { return AppConnect::server(); }
HudRequests* HudRequests::get() { return AppConnect::server(); }
LeagueRequests* LeagueRequests::get() { return AppConnect::server(); }
LeagueWarRequests* LeagueWarRequests::get() { return AppConnect::server(); }
LoginRequests* LoginRequests::get() { return AppConnect::server(); }
MailRequests* MailRequests::get() { return AppConnect::server(); }
MinesRequests* MinesRequests::get() { return AppConnect::server(); }
MissionRequests* MissionRequests::get() { return AppConnect::server(); }
PackageRequests* PackageRequests::get() { return AppConnect::server(); }
PeripheryRequests* PeripheryRequests::get() { return AppConnect::server(); }
PlayerRequests* PlayerRequests::get() { return AppConnect::server(); }
PracticeRequests* PracticeRequests::get() { return AppConnect::server(); }
ShopRequests* ShopRequests::get() { return AppConnect::server(); }
TavernRequests* TavernRequests::get() { return AppConnect::server(); }
UpgradesRequests* UpgradesRequests::get() { return AppConnect::server(); }
WarriorRequests* WarriorRequests::get() { return AppConnect::server(); }
WelfareRequests* WelfareRequests::get() { return AppConnect::server(); }
WorldMapRequests* WorldMapRequests::get() { return AppConnect::server(); }
