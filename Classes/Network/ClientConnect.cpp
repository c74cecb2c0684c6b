#include "Network/ClientConnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/Packet.h"
#include "Network/SecretBytes.h"
#include "Platform/FloatingTip.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/PlatformServices.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

constexpr uint16_t kHandshakeId = MessageFrame::kHandshakeId;
constexpr int kAbortedBySignal = -2;

// A request held for later: its outgoing id, its declared size and the body bytes its writer
// produced at the moment the request was made. Sending it later frames exactly those bytes. The
// body may carry a password: it is wiped when the request goes (framed or dropped).
class SavedRequest final : public Packet {
public:
    SavedRequest(uint16_t id, int declaredSize, std::vector<char> body)
        : m_declaredSize(declaredSize), m_body(std::move(body)) {
        outgoingId = id;
        shared = 0;
    }
    ~SavedRequest() override { releaseSecretBytes(m_body, "held request"); }
    int getPacketSize() override { return m_declaredSize; }
    int write(SocketOutputStream* out) override {
        const uint32_t mark = out->getTail(0);
        if (!m_body.empty()) out->write(m_body.data(), static_cast<unsigned>(m_body.size()));
        return static_cast<int>(out->getTail(static_cast<int>(mark)) - mark);
    }
    int execute() override { return 0; }

private:
    int m_declaredSize;
    std::vector<char> m_body;
};

// Waits until `fd` has bytes to read or `wakeFd` is signalled. Without a wake descriptor (a call on
// the main thread) the wait is bounded by `limitMs`. 1 ready, kAbortedBySignal woken, 0 on a poll
// failure or when the limit passed.
int waitReadable(int fd, int wakeFd, int limitMs) {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, wakeFd >= 0 ? -1 : limitMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (r == 0) return 0;
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return kAbortedBySignal;
        if (fds[0].revents) return 1;
    }
}

// A connect that gives up after `timeoutMs`, so a peer that never answers cannot hold the caller.
bool connectWithTimeout(int fd, const sockaddr_in& address, int timeoutMs) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (r < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        do {
            r = ::poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) return false;
    } else if (r < 0) {
        return false;
    }
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

// The dotted text of the host's first IPv4 address; the name itself when it cannot be resolved.
std::string resolveHost(const std::string& host) {
    if (!host.empty() && std::isdigit(static_cast<unsigned char>(host[0]))) return host;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return host;
    std::string dotted = host;
    char text[INET_ADDRSTRLEN];
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) dotted = text;
    ::freeaddrinfo(found);
    return dotted;
}

// Where the connection layer's tips go: the top layer of the running scene's first child.
engine::Node* tipHost() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->childrenCount() == 0) return nullptr;
    engine::Node* first = scene->childAt(0);
    if (auto* layer = dynamic_cast<engine::Layer*>(first)) return LoadingIndicator::topLayerOf(layer, false);
    return first;
}

std::thread::id g_mainThread;

}  // namespace

S_Connection::S_Connection(int fd) : socket(fd) {
    input.init();
    output.init();
    input.inputSocket(fd);
    output.outputSocket(fd);
}

S_Connection::~S_Connection() {
    if (socket >= 0) ::close(socket);
}

void S_Connection::shutDown() {
    if (!closed.exchange(true) && socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

ClientConnect::ClientConnect() : m_frame(MessageFrame::getInstance()) {
    m_encodeStream.init();
    g_mainThread = std::this_thread::get_id();
}

ClientConnect::~ClientConnect() {
    for (Packet* p : m_savedPackets) delete p;
}

ClientConnect* ClientConnect::getInstance() {
    static ClientConnect* instance = nullptr;
    if (!instance) {
        instance = new ClientConnect();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

int ClientConnect::init() {
    std::deque<std::shared_ptr<S_Connection>> discarded;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        for (auto& c : m_connections) c->shutDown();
        discarded.swap(m_connections);
        for (Packet* p : m_savedPackets) delete p;
        m_savedPackets.clear();
    }
    m_frame->init();
    reconnectCredits = 0;
    connectStatus = 0;
    loginSocket = -1;
    gateSocket = -1;
    gameSocket = -1;
    setConnected(false, false);
    return 1;
}

bool ClientConnect::connected() const {
    return isConnected.load() && (loginSocket.load() > 1 || gateSocket.load() > 1 || gameSocket.load() > 1);
}

void ClientConnect::setConnected(bool connectedNow, bool reportLossNow) {
    isConnected = connectedNow;
    lostNotified = reportLossNow;
    if (!reportLossNow) return;
    // The box and the Java call belong to the main thread; the send thread hands them over.
    if (std::this_thread::get_id() == g_mainThread)
        reportLoss();
    else
        engine::Director::performInMainThread([this] { reportLoss(); });
}

void ClientConnect::reportLoss() {
    --reconnectCredits;
    PlatformServices::ignorInteractionEvents(false, 0, true);
    engine::messageBox(PlatformServices::localizedString("通讯故障，请稍后重试"),
                       PlatformServices::localizedString("温馨提示"));
}

int ClientConnect::currentSocket(bool countAll) const {
    if (!countAll) return loginSocket;
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    return static_cast<int>(m_connections.size());
}

std::shared_ptr<S_Connection> ClientConnect::newest() {
    return m_connections.empty() ? nullptr : m_connections.front();
}

int ClientConnect::connectServer(const std::string& host, int port, E_ConnetStatus kind) {
    const std::string address = resolveHost(host);
    connectStatus = kind;
    if (kind != kConnectLogin) return 0;
    return connectLogin(address, port);
}

int ClientConnect::connectLogin(const std::string& host, int port) {
    if (createLoginSocket() != 0) return 0;
    const int fd = loginSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = port > 0 && port <= 65535 && ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1 &&
                    connectWithTimeout(fd, address, m_connectTimeoutMs.load());
    if (!ok) {
        ::close(fd);
        loginSocket = -1;
        return 0;
    }
    switchSocket(kConnectLogin);
    return 1;
}

int ClientConnect::createLoginSocket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && fd <= 1) {
        // 0 and 1 are the standard streams' numbers, which the rest of the layer reads as "none":
        // move the socket above them and give the low number back.
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 2);
        ::close(fd);
        fd = moved;
    }
    if (fd < 0) {
        closeSocket(kConnectLogin, false);
        loginSocket = -1;
        return -1;
    }
    loginSocket = fd;
    return 0;
}

void ClientConnect::switchSocket(E_ConnetStatus kind) {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    connectStatus = kind;
    const int fd = kind == kConnectGate ? gateSocket.load() : kind == kConnectGame ? gameSocket.load() : loginSocket.load();
    m_connections.push_front(std::make_shared<S_Connection>(fd));
}

void ClientConnect::closeSocket(E_ConnetStatus kind, bool all) {
    m_frame->clearSession();
    std::deque<std::shared_ptr<S_Connection>> discarded;  // let go of outside the mutex
    std::vector<Packet*> dropped;
    bool closedAll = false;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        const size_t keep = all ? 0 : 1;
        if (m_connections.size() > keep) {
            while (m_connections.size() > keep) {
                m_connections.back()->shutDown();
                discarded.push_back(std::move(m_connections.back()));
                m_connections.pop_back();
            }
            if (!all) return;
            loginSocket = -1;
            gateSocket = -1;
            gameSocket = -1;
            dropped.swap(m_savedPackets);
            closedAll = true;
        } else {
            auto shutKind = [&](std::atomic<int>& descriptor) {
                const int fd = descriptor.exchange(-1);
                if (fd < 0) return;
                for (auto& c : m_connections)
                    if (c->socket == fd) c->shutDown();
            };
            if (kind == kConnectLogin || kind == kConnectAll) shutKind(loginSocket);
            if (kind == kConnectGate || kind == kConnectAll) shutKind(gateSocket);
            if (kind == kConnectGame || kind == kConnectAll) shutKind(gameSocket);
        }
    }
    for (Packet* p : dropped) delete p;
    if (closedAll) m_frame->clearHistory();
    setConnected(false, false);
}

Packet* ClientConnect::holdRequest(Packet* packet) {
    if (dynamic_cast<SavedRequest*>(packet)) return packet;
    m_encodeStream.cleanUp();
    const int written = packet->write(&m_encodeStream);
    if (written < 0 || m_encodeStream.overflowed() ||
        m_encodeStream.size() + S_MessageHeader::kSize > SocketOutputStream::kDefaultCapacity - 1) {
        m_encodeStream.cleanUp();
        return nullptr;
    }
    // The encoding ring is zeroed as the body leaves it, so only the held copy has the bytes.
    std::vector<char> body;
    m_encodeStream.takeStored(body);
    return new SavedRequest(packet->outgoingId, packet->getPacketSize(), std::move(body));
}

int ClientConnect::writeFrameLocked(Packet* packet) {
    std::shared_ptr<S_Connection> c = newest();
    if (!c) return 0;
    return m_frame->writeFrame(&c->output, packet) > 0 ? 1 : 0;
}

int ClientConnect::sendPacket(Packet* packet) {
    if (!packet) return 0;
    if (lostNotified) return 0;
    const bool isHeartbeat = packet->outgoingId == kHeartbeatId;
    if (!isConnected) {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        if (m_savedPackets.size() >= static_cast<size_t>(kMaxHeldWhileDisconnected)) return 0;
        Packet* held = holdRequest(packet);
        if (!held) return 0;
        m_savedPackets.push_back(held);
        return 1;
    }
    const int delay = m_frame->heartbeatDelay;
    if (delay > kDelayRefuseSeconds) {
        if (!isHeartbeat && reconnectCredits == 0) {
            PlatformServices::ignorInteractionEvents(false, 0, true);
            engine::messageBox(PlatformServices::localizedString("请检查您的网络连接"),
                               PlatformServices::localizedString("连接失败"));
        }
        return 0;
    }
    if (delay > kDelayWarnSeconds && !isHeartbeat) {
        if (engine::Node* host = tipHost()) {
            char text[128];
            std::snprintf(text, sizeof text, PlatformServices::localizedString("网络不稳定，延迟 %i 秒").c_str(), delay);
            FloatingTip::flyTip(host, text, engine::Color3B{255, 0, 0}, 20.f);
        }
    }
    reconnectCredits = 0;
    if (m_frame->sessionHandle == -1 && packet->outgoingId != kHandshakeId) {
        AppConnect::server()->sendGetHandle();
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        Packet* held = holdRequest(packet);
        if (!held) return 0;
        m_savedPackets.push_back(held);
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    const int framed = writeFrameLocked(packet);
    // A held request that went out is no longer needed.
    if (framed && dynamic_cast<SavedRequest*>(packet)) delete packet;
    return framed;
}

int ClientConnect::sendSavedPacket() {
    if (!connected()) return 0;
    std::vector<Packet*> pending;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        pending.swap(m_savedPackets);
    }
    bool framed = false;
    for (Packet* p : pending) {
        // sendPacket takes over a held request: it frames and frees it, or holds it again.
        const int r = sendPacket(p);
        if (r) {
            framed = true;
            continue;
        }
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        if (std::find(m_savedPackets.begin(), m_savedPackets.end(), p) == m_savedPackets.end()) delete p;
    }
    if (framed) wakeSendThread();
    return connected() ? 1 : 0;
}

bool ClientConnect::writeDataFinish() {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    std::shared_ptr<S_Connection> c = newest();
    return c && !c->output.isEmpty();
}

int ClientConnect::processSend(int wakeFd) {
    if (loginSocket < 0) return 0;
    std::shared_ptr<S_Connection> c;
    bool dirty = false;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        c = newest();
        if (!c || c->output.isEmpty()) return 0;
        dirty = c->output.dirty();
    }
    int result = 100;
    if (dirty) {
        // The flush copies the bytes out under the mutex and sends them without it. Only this
        // thread empties the ring, so what was stored above is still there.
        result = c->output.flush(&m_frame->mutex(), wakeFd, m_connectTimeoutMs.load());
        if (result == SocketOutputStream::kFlushStopped) return 0;  // the threads are being stopped
        if (result < 0) {
            // The connection was already declared gone: what was written since goes nowhere, and
            // is dropped now rather than reported again on every pass.
            std::lock_guard<std::mutex> lock(m_frame->mutex());
            c->output.cleanUp();
        }
    }
    lostNotified = false;
    if (result <= 0 || !connected()) {
        // A connection closed on purpose meanwhile is not a loss.
        if (c->closed) return result;
        {
            std::lock_guard<std::mutex> lock(m_frame->mutex());
            c->output.outputSocket(-1);
        }
        setConnected(false, true);
    }
    return result;
}

int ClientConnect::processRecv(int& zeroReads, int wakeFd) {
    if (loginSocket < 0) return 0;
    std::shared_ptr<S_Connection> c;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        c = newest();
        if (!c || c->input.socketFd() <= 0) return 0;
        // A full ring is no loss: leave the bytes in the socket until the parser makes room.
        if (c->input.freeSpace() == 0) return 0;
    }
    // On the main thread (no wake descriptor) only bytes already there are read.
    const int ready = waitReadable(c->socket, wakeFd, 0);
    if (ready != 1) return 0;
    const int got = c->input.receive(&m_frame->mutex());
    if (got < 0) {
        zeroReads = 0;
    } else if (got == 0) {
        if (zeroReads > 2) {
            std::lock_guard<std::mutex> lock(m_frame->mutex());
            c->input.inputSocket(-1);
            zeroReads = 0;
        } else {
            ++zeroReads;
        }
    } else {
        zeroReads = 0;
    }
    return got;
}

int ClientConnect::parsePacket() {
    std::shared_ptr<S_Connection> c;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        c = newest();
    }
    if (!c) return -1;
    return m_frame->parsePacket(&c->input);
}

int ClientConnect::processPacket() {
    std::shared_ptr<S_Connection> c;
    {
        std::lock_guard<std::mutex> lock(m_frame->mutex());
        c = newest();
    }
    return m_frame->processPacket(c ? &c->input : nullptr, &AppConnect::processing);
}

int ClientConnect::processCommand() { return processPacket(); }

std::vector<int> ClientConnect::openSockets() {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    std::vector<int> out;
    for (auto& c : m_connections) out.push_back(c->socket);
    return out;
}

size_t ClientConnect::savedCount() {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    return m_savedPackets.size();
}

size_t ClientConnect::savedCount(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    return static_cast<size_t>(std::count_if(m_savedPackets.begin(), m_savedPackets.end(),
                                             [id](const Packet* p) { return p->outgoingId == id; }));
}

uint32_t ClientConnect::inputStored() {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    std::shared_ptr<S_Connection> c = newest();
    return c ? c->input.size() : 0;
}

bool ClientConnect::inputOpen() {
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    std::shared_ptr<S_Connection> c = newest();
    return c && c->input.socketFd() > 0;
}

bool ClientConnect::ringsHold(const std::string& bytes) {
    auto holds = [&](SocketOutputStream& out) {
        const char* ring = out.getBuffer();
        const char* end = ring + out.getBufferLength();
        return ring && std::search(ring, end, bytes.begin(), bytes.end()) != end;
    };
    std::lock_guard<std::mutex> lock(m_frame->mutex());
    std::shared_ptr<S_Connection> c = newest();
    return (c && holds(c->output)) || holds(m_encodeStream);
}
