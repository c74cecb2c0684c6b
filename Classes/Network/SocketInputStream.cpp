/*
 * Buffers received bytes in a ring and hands them to the message readers. Bytes enter at m_tail
 * through fill() or receive() and leave at m_head through take(), readData() or skip(), each
 * position wrapping at m_capacity. A take() or readData() past the stored bytes leaves m_head
 * alone and adds to m_shortfall; from then on both fail until init(), initSize(), cleanUp() or
 * reset() clears it. A body reader can thus run to its end on a truncated frame, getting zeros and
 * empty strings, and the shortage shows afterwards in getHead().
 */
#include "Network/SocketInputStream.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cstdlib>
#include <cstring>

#include "Network/Packet.h"

namespace {
constexpr uint32_t kHeaderBytes = 14;
}

SocketInputStream::SocketInputStream() = default;

SocketInputStream::~SocketInputStream() {
    std::free(m_ring);
    std::free(m_receiveArea);
}

SocketInputStream* SocketInputStream::getInstance() {
    static SocketInputStream* instance = nullptr;
    if (!instance) {
        instance = new SocketInputStream();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

// Discards whatever was stored. If calloc fails the capacity becomes 0, and init() reports the
// failure.
void SocketInputStream::allocate(uint32_t capacity) {
    std::free(m_ring);
    m_ring = static_cast<char*>(std::calloc(capacity, 1));
    m_capacity = m_ring ? capacity : 0;
    m_head = m_tail = 0;
}

int SocketInputStream::init() {
    allocate(kDefaultCapacity);
    m_shortfall = 0;
    return m_ring ? 1 : 0;
}

void SocketInputStream::inputSocket(int socketFd) { m_socket = socketFd; }

// Copies without consuming; the caller must have checked n against size(). In a ring of 100 with
// m_head at 95, 8 bytes come as 5 from the end and 3 from the start.
void SocketInputStream::copyOut(char* out, uint32_t n) const {
    const uint32_t first = std::min(n, m_capacity - m_head);
    std::memcpy(out, m_ring + m_head, first);
    if (n > first) std::memcpy(out + first, m_ring, n - first);
}

unsigned int SocketInputStream::read(char* buffer, unsigned int n) {
    if (n == 0 || n > m_capacity) return 0;
    if (!take(buffer, n)) return 0;
    return n;
}

int SocketInputStream::read(Packet* packet) {
    // An incomplete header stays in the ring, so the call can be repeated when more bytes have
    // arrived. A null packet still consumes the header.
    if (size() < kHeaderBytes) return -1;
    skip(kHeaderBytes);
    return packet ? packet->read(this) : 0;
}

int SocketInputStream::peek(char* buffer, unsigned int n) {
    if (n == 0 || n > size()) return 0;
    copyOut(buffer, n);
    return 1;
}

int SocketInputStream::find(char*) { return 0; }

int SocketInputStream::skip(unsigned int n) {
    if (n == 0 || n > size()) return 0;
    m_head = (m_head + n) % m_capacity;
    return 1;
}

int SocketInputStream::fill() { return 0; }

int SocketInputStream::fill(const char* bytes, unsigned int n) {
    if (n == 0) return 0;
    // Asks for the missing bytes only, though resize() may add more.
    if (n > freeSpace() && !resize(static_cast<int>(n - freeSpace()))) return 0;
    return store(bytes, n) ? static_cast<int>(n) : 0;
}

bool SocketInputStream::store(const char* bytes, uint32_t n) {
    if (n > freeSpace()) return false;
    const uint32_t first = std::min(n, m_capacity - m_tail);
    std::memcpy(m_ring + m_tail, bytes, first);
    if (n > first) std::memcpy(m_ring, bytes + first, n - first);
    m_tail = (m_tail + n) % m_capacity;
    return true;
}

void SocketInputStream::initSize() {
    allocate(kDefaultCapacity);
    m_shortfall = 0;
}

int SocketInputStream::resize(int wanted) {
    // Grows by at least half: from 100, a wish for 10 gives 150 and a wish for 80 gives 180. On
    // failure the old ring stays as it was.
    const uint64_t grow = std::max<uint64_t>(wanted > 0 ? static_cast<uint64_t>(wanted) : 0, m_capacity / 2);
    const uint64_t newCapacity = m_capacity + grow;
    if (newCapacity > 0x7fffffffu) return 0;
    char* ring = static_cast<char*>(std::calloc(newCapacity, 1));
    if (!ring) return 0;
    const uint32_t stored = size();
    // Lays the stored bytes out from position 0, so wrapped data becomes contiguous. Pointers
    // taken earlier from getBuffer() are invalid once the old ring is freed.
    copyOut(ring, stored);
    std::free(m_ring);
    m_ring = ring;
    m_capacity = static_cast<uint32_t>(newCapacity);
    m_head = 0;
    m_tail = stored;
    return 1;
}

uint32_t SocketInputStream::capacity() const { return m_capacity; }

bool SocketInputStream::isEmpty() const { return m_head == m_tail; }

// Returns a grown ring to the default capacity and zeroes its bytes, while reset() only rewinds
// the positions.
void SocketInputStream::cleanUp() {
    if (!m_ring || m_capacity != kDefaultCapacity) allocate(kDefaultCapacity);
    if (m_ring) std::memset(m_ring, 0, m_capacity);
    m_head = m_tail = 0;
    m_shortfall = 0;
}

void SocketInputStream::reset() {
    m_head = m_tail = 0;
    m_shortfall = 0;
}

uint32_t SocketInputStream::getHead(int mark) const {
    // The shortfall counts as consumed, so a mark taken on a short stream already includes it.
    uint32_t h = m_head + m_shortfall;
    // Undoes the wrap relative to an earlier mark: with capacity 100, mark 90 and a head now at
    // 10, the result is 110, so 20 bytes were consumed.
    if (static_cast<int64_t>(h) < mark) h += m_capacity;
    return h;
}

uint32_t SocketInputStream::getTail(int mark) const {
    uint32_t t = m_tail;
    if (static_cast<int64_t>(t) < mark) t += m_capacity;
    return t;
}

uint32_t SocketInputStream::getBufferLength() const { return m_capacity; }
char* SocketInputStream::getBuffer() { return m_ring; }

int SocketInputStream::receive(std::mutex* ringLock) {
    if (m_socket <= 0) return 0;
    if (!m_receiveArea) {
        m_receiveArea = static_cast<char*>(std::calloc(kDefaultCapacity, 1));
        if (!m_receiveArea) return 0;
    }
    uint32_t room;
    {
        // The lock covers only the measuring and the storing, not recv(), so a waiting socket does
        // not keep other threads from the ring.
        std::unique_lock<std::mutex> lock;
        if (ringLock) lock = std::unique_lock<std::mutex>(*ringLock);
        room = std::min(freeSpace(), kDefaultCapacity);
    }
    const ssize_t got = ::recv(m_socket, m_receiveArea, room, 0);
    if (got > 0) {
        std::unique_lock<std::mutex> lock;
        if (ringLock) lock = std::unique_lock<std::mutex>(*ringLock);
        store(m_receiveArea, static_cast<uint32_t>(got));
    } else if (got < 0) {
        m_socket = -1;
    }
    return static_cast<int>(got);
}

int SocketInputStream::decrypt() { return 1; }
int SocketInputStream::decrypt(char*, unsigned int, unsigned int) { return 1; }
void SocketInputStream::logInfo() {}

void SocketInputStream::markShort(uint32_t n) {
    // A zero n still counts as 1, so the shortfall is never left at 0. The cap keeps m_head +
    // m_shortfall within 32 bits.
    const uint64_t total = static_cast<uint64_t>(m_shortfall) + (n ? n : 1);
    m_shortfall = total > 0x3fffffffu ? 0x3fffffffu : static_cast<uint32_t>(total);
}

bool SocketInputStream::take(void* out, uint32_t n) {
    // Fails even when enough bytes are stored if an earlier read fell short, since the reader's
    // position in the frame is already lost. The output is zeroed so callers never see
    // uninitialised values.
    if (m_shortfall != 0 || n > size()) {
        std::memset(out, 0, n);
        markShort(n);
        return false;
    }
    copyOut(static_cast<char*>(out), n);
    m_head = (m_head + n) % m_capacity;
    return true;
}

std::string SocketInputStream::readString() {
    const uint16_t count = readUShort();
    if (count == 0) return std::string();
    return readData(count);
}

std::string SocketInputStream::readData(unsigned int n) {
    if (n == 0) return std::string();
    if (m_shortfall != 0 || n > size()) {
        markShort(n);
        return std::string();
    }
    std::string out;
    // The text ends at the first zero among the n bytes; the rest are consumed and dropped.
    const uint32_t first = std::min<uint32_t>(n, m_capacity - m_head);
    // The span may wrap, so each part is searched in turn. For n = 5 over "ab", a zero and "cd",
    // the result is "ab" and m_head still moves by 5.
    const char* a = m_ring + m_head;
    const void* z = std::memchr(a, 0, first);
    if (z) {
        out.assign(a, static_cast<const char*>(z) - a);
    } else {
        out.assign(a, first);
        if (n > first) {
            const void* z2 = std::memchr(m_ring, 0, n - first);
            out.append(m_ring, z2 ? static_cast<const char*>(z2) - m_ring : n - first);
        }
    }
    m_head = (m_head + n) % m_capacity;
    return out;
}
