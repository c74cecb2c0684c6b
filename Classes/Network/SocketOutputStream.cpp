#include "Network/SocketOutputStream.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cstdlib>
#include <cstring>

#include "Network/NetworkLog.h"
#include "Network/Packet.h"

SocketOutputStream::SocketOutputStream() = default;

SocketOutputStream::~SocketOutputStream() { std::free(m_ring); }

SocketOutputStream* SocketOutputStream::getInstance() {
    static SocketOutputStream* instance = nullptr;
    if (!instance) {
        instance = new SocketOutputStream();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

void SocketOutputStream::allocate(uint32_t capacity) {
    std::free(m_ring);
    m_ring = static_cast<char*>(std::calloc(capacity, 1));
    m_capacity = m_ring ? capacity : 0;
    m_head = m_tail = 0;
}

int SocketOutputStream::init() {
    allocate(kDefaultCapacity);
    m_dirty = 0;
    m_overflow = false;
    return m_ring ? 1 : 0;
}

void SocketOutputStream::outputSocket(int socketFd) { m_socket = socketFd; }

unsigned int SocketOutputStream::write(const char* bytes, unsigned int n) {
    if (n == 0) return 0;
    if (n > freeSpace()) {
        m_overflow = true;
        return 0;
    }
    const uint32_t first = std::min<uint32_t>(n, m_capacity - m_tail);
    std::memcpy(m_ring + m_tail, bytes, first);
    if (n > first) std::memcpy(m_ring, bytes + first, n - first);
    m_tail = (m_tail + n) % m_capacity;
    return n;
}

int SocketOutputStream::write(Packet* packet) {
    if (!packet) return -1;
    const int written = packet->write(this);
    if (written >= 0) m_dirty = 1;
    if (NetworkLog::enabled()) {
        NetworkLog::append((written >= 0 ? "--> Send message " : "*** Failed to send message ") +
                           std::to_string(packet->outgoingId));
    }
    return written;
}

int SocketOutputStream::flush() {
    int lastSent = 0;
    // One piece (head below tail), or two when the stored bytes wrap: head..end, then 0..tail.
    auto sendRange = [&](uint32_t end) -> int {
        while (m_head < end) {
            if (m_socket < 0) return -1;
            const ssize_t sent = ::send(m_socket, m_ring + m_head, end - m_head, MSG_NOSIGNAL);
            if (sent < 1) {
                cleanUp();
                return 0;
            }
            m_head += static_cast<uint32_t>(sent);
            lastSent = static_cast<int>(sent);
        }
        return 1;
    };
    if (m_head != m_tail) {
        if (m_head < m_tail) {
            const int r = sendRange(m_tail);
            if (r <= 0) return r;
        } else {
            const uint32_t tail = m_tail;
            int r = sendRange(m_capacity);
            if (r <= 0) return r;
            m_head = 0;
            r = sendRange(tail);
            if (r <= 0) return r;
        }
    }
    cleanUp();
    m_dirty = 0;
    return lastSent;
}

char* SocketOutputStream::getOutBuffer() { return m_ring; }
char* SocketOutputStream::getBuffer() { return m_ring; }
bool SocketOutputStream::isEmpty() const { return m_head == m_tail; }

void SocketOutputStream::cleanUp() {
    if (!m_ring || m_capacity != kDefaultCapacity) allocate(kDefaultCapacity);
    m_head = m_tail = 0;
    m_dirty = 0;
    m_overflow = false;
    // Bytes before the tail are never read again, so the ring is not zeroed on every flush.
}

uint32_t SocketOutputStream::size() const {
    return m_tail >= m_head ? m_tail - m_head : m_tail + m_capacity - m_head;
}

uint32_t SocketOutputStream::getHead(int mark) const {
    uint32_t h = m_head;
    if (static_cast<int64_t>(h) < mark) h += m_capacity;
    return h;
}

uint32_t SocketOutputStream::getTail(int mark) const {
    uint32_t t = m_tail;
    if (static_cast<int64_t>(t) < mark) t += m_capacity;
    return t;
}

uint32_t SocketOutputStream::getBufferLength() const { return m_capacity; }
int SocketOutputStream::encrypt() { return 1; }
int SocketOutputStream::encrypt(char*, unsigned int, unsigned int) { return 1; }
void SocketOutputStream::logInfo() {}

namespace {
template <class T>
void toLittle(T value, unsigned char* b) {
    uint64_t v = 0;
    std::memcpy(&v, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

#define TYPED_WRITE(Name, T)                                    \
    void SocketOutputStream::Name(T v) {                        \
        unsigned char b[sizeof(T)];                             \
        toLittle<T>(v, b);                                      \
        write(reinterpret_cast<const char*>(b), sizeof(T));     \
    }

TYPED_WRITE(writeLong, int32_t)
TYPED_WRITE(writeInt, int32_t)
TYPED_WRITE(writeUInt, uint32_t)
TYPED_WRITE(writeFloat, float)
TYPED_WRITE(writeLonglong, int64_t)
TYPED_WRITE(writeDouble, double)
TYPED_WRITE(writeShort, int16_t)
TYPED_WRITE(writeUShort, uint16_t)
#undef TYPED_WRITE

void SocketOutputStream::writeByte(int v) {
    const char b = static_cast<char>(v & 0xff);
    write(&b, 1);
}

void SocketOutputStream::writeString(const std::string& text) {
    const unsigned int n = text.size() > kMaxText ? kMaxText : static_cast<unsigned int>(text.size());
    writeUShort(static_cast<uint16_t>(n + 1));
    write(text.data(), n);
    writeByte(0);
}

void SocketOutputStream::writeData(const std::string& text) {
    write(text.data(), static_cast<unsigned int>(text.size()));
}
