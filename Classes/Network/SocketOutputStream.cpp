/*
 * Stores outgoing bytes in a circular buffer under the writers' control and hands them to a socket
 * in batches. The typed writers and the packet writer end in the raw write, which refuses what
 * does not fit and records how far the ring has been filled. A flush takes the stored bytes
 * through takeStored into a private batch, which also empties and zeroes the ring, then sends that
 * batch with poll and non-blocking sends. Head, tail and written extent are plain fields, so
 * threads that share a stream must share the mutex given to flush. init must succeed before the
 * first write, because the constructor allocates nothing.
 */
#include "Network/SocketOutputStream.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Network/NetworkLog.h"
#include "Network/Packet.h"
#include "Network/SecretBytes.h"

SocketOutputStream::SocketOutputStream() = default;

SocketOutputStream::~SocketOutputStream() {
    // Bytes that were never flushed may still be in the ring, so they are zeroed before the memory
    // goes back to the heap.
    wipeBytes(m_ring, m_capacity);
    std::free(m_ring);
}

SocketOutputStream* SocketOutputStream::getInstance() {
    static SocketOutputStream* instance = nullptr;
    if (!instance) {
        instance = new SocketOutputStream();
        // A failed allocation leaves the pointer null, so the caller gets null and the next call
        // tries again.
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

// Replaces the ring and drops whatever it held. The fresh memory is zeroed, which cleanUp depends
// on: it wipes just the written extent and takes the rest to be zero already. If the allocation
// fails, the capacity becomes 0 along with the null ring.
void SocketOutputStream::allocate(uint32_t capacity) {
    wipeBytes(m_ring, m_capacity);
    std::free(m_ring);
    m_ring = static_cast<char*>(std::calloc(capacity, 1));
    m_capacity = m_ring ? capacity : 0;
    m_head = m_tail = 0;
    m_writtenHigh = m_writtenLow = 0;
}

int SocketOutputStream::init() {
    allocate(kDefaultCapacity);
    m_dirty = 0;
    m_overflow = false;
    return m_ring ? 1 : 0;
}

void SocketOutputStream::outputSocket(int socketFd) { m_socket = socketFd; }

// Returns 0 both for an empty request and for a refused one; only the overflow flag tells them
// apart. One index stays free, since a full ring would otherwise have tail equal to head and read
// as empty. With head 0, tail 819190 and capacity 819200, 9 bytes fit and 10 are refused.
unsigned int SocketOutputStream::write(const char* bytes, unsigned int n) {
    if (n == 0) return 0;
    if (n > freeSpace()) {
        m_overflow = true;
        return 0;
    }
    const uint32_t first = std::min<uint32_t>(n, m_capacity - m_tail);
    std::memcpy(m_ring + m_tail, bytes, first);
    noteWritten(m_tail, m_tail + first);
    if (n > first) {
        std::memcpy(m_ring, bytes + first, n - first);
        noteWritten(0, n - first);
    }
    m_tail = (m_tail + n) % m_capacity;
    return n;
}

// Ranges starting at or after the head belong to the upper extent, those before it to the part
// reached after a wrap. Both only grow, so moving the tail back does not hide bytes from the next
// wipe.
void SocketOutputStream::noteWritten(uint32_t from, uint32_t to) {
    if (from >= m_head)
        m_writtenHigh = std::max(m_writtenHigh, to);
    else
        m_writtenLow = std::max(m_writtenLow, to);
}

int SocketOutputStream::write(Packet* packet) {
    if (!packet) return -1;
    const int written = packet->write(this);
    // A negative result from the packet leaves the dirty mark as it was; raw and typed writes do
    // not set it themselves.
    if (written >= 0) m_dirty = 1;
    if (NetworkLog::enabled()) {
        NetworkLog::append((written >= 0 ? "--> Send message " : "*** Failed to send message ") +
                           std::to_string(packet->outgoingId));
    }
    return written;
}

namespace {

// Waits until `fd` can take bytes or `wakeFd` is signalled: 1 ready, kFlushStopped woken, 0 on a
// poll failure or when `limitMs` passed (-1: no limit).
int waitWritable(int fd, int wakeFd, int limitMs) {
    for (;;) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, limitMs);
        if (r < 0) {
            // An interrupted poll starts over with the full limit.
            if (errno == EINTR) continue;
            return 0;
        }
        if (r == 0) return 0;
        // The wake descriptor is tested before the socket, so a stop request wins even when the
        // socket is writable.
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return SocketOutputStream::kFlushStopped;
        // Error and hang-up events count as ready too; the following send then reports the
        // failure.
        if (fds[0].revents) return 1;
    }
}

// Sends every byte, each send continuing from where the last one stopped. Never blocks in send
// itself, so a stalled peer holds the caller only in poll, where the wake descriptor can end it.
int sendAll(int fd, const std::vector<char>& bytes, int wakeFd, int limitMs) {
    // The result is the size of the last send, not the total: 1000 bytes leaving as 600 and then
    // 400 give 400. The time limit applies to each wait, so a peer that keeps taking a little can
    // hold the batch longer than limitMs.
    size_t at = 0;
    int last = 0;
    while (at < bytes.size()) {
        const int ready = waitWritable(fd, wakeFd, limitMs);
        if (ready != 1) return ready;
        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that
        // could end the process.
        const ssize_t sent = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (sent < 1) return 0;
        at += static_cast<size_t>(sent);
        last = static_cast<int>(sent);
    }
    return last;
}

}  // namespace

void SocketOutputStream::takeStored(std::vector<char>& out) {
    out.resize(size());
    if (!out.empty()) {
        const uint32_t first = std::min<uint32_t>(static_cast<uint32_t>(out.size()), m_capacity - m_head);
        std::memcpy(out.data(), m_ring + m_head, first);
        if (out.size() > first) std::memcpy(out.data() + first, m_ring, out.size() - first);
    }
    cleanUp();
}

int SocketOutputStream::flush(std::mutex* ringLock, int wakeFd, int limitMs) {
    std::vector<char> batch;
    int fd = -1;
    {
        std::unique_lock<std::mutex> lock;
        if (ringLock) lock = std::unique_lock<std::mutex>(*ringLock);
        if (isEmpty()) {
            // An empty ring can still hold the bytes of a frame that was taken back, so it is
            // wiped here as well.
            cleanUp();
            return 0;
        }
        fd = m_socket;
        // Checked before the bytes are taken, so they stay stored until a socket is set.
        if (fd < 0) return -1;
        takeStored(batch);
    }
    const int result = sendAll(fd, batch, wakeFd, limitMs);
    // Runs after success, failure and a stop alike, so the copied bytes do not outlive the call.
    releaseSecretBytes(batch, "send batch");
    return result;
}

char* SocketOutputStream::getOutBuffer() { return m_ring; }
char* SocketOutputStream::getBuffer() { return m_ring; }
bool SocketOutputStream::isEmpty() const { return m_head == m_tail; }

void SocketOutputStream::cleanUp() {
    if (!m_ring || m_capacity != kDefaultCapacity) {
        allocate(kDefaultCapacity);
    } else {
        // The wipe must come before the indexes are reset, as it is measured from them. A 300-byte
        // frame taken back to index 0 leaves size() at 0 but m_writtenHigh at 300, so all 300
        // bytes are zeroed.
        if (m_writtenHigh > m_head) wipeBytes(m_ring + m_head, m_writtenHigh - m_head);
        wipeBytes(m_ring, m_writtenLow);
    }
    m_head = m_tail = 0;
    m_writtenHigh = m_writtenLow = 0;
    m_dirty = 0;
    m_overflow = false;
}

uint32_t SocketOutputStream::size() const {
    return m_tail >= m_head ? m_tail - m_head : m_tail + m_capacity - m_head;
}

// Gives the index on an unwrapped scale, so that it can be subtracted from a mark taken earlier.
// getTail does the same: a tail of 15 with mark 819190 becomes 819215, which is 25 bytes on.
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
// Copies the bit pattern, so floats pass through unchanged, then emits the lowest byte first: the
// int16 value 0x1234 becomes 34 12.
template <class T>
void toLittle(T value, unsigned char* b) {
    uint64_t v = 0;
    std::memcpy(&v, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

// The result of write is dropped here, so a value that did not fit shows only in overflowed().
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

// The cut keeps the count, length plus one, within 16 bits. "abc" is stored as 04 00 61 62 63 00.
// The three writes can fail separately, leaving a partial text, so the overflow flag must be
// checked after the whole frame.
void SocketOutputStream::writeString(const std::string& text) {
    const unsigned int n = text.size() > kMaxText ? kMaxText : static_cast<unsigned int>(text.size());
    writeUShort(static_cast<uint16_t>(n + 1));
    write(text.data(), n);
    writeByte(0);
}

// No count and no closing zero are added, so the reader has to learn the length some other way.
void SocketOutputStream::writeData(const std::string& text) {
    write(text.data(), static_cast<unsigned int>(text.size()));
}
