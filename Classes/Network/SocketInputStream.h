#pragma once
// Receive-side ring buffer: the receive thread fills it from a socket, message readers take typed,
// little-endian values out of it.
//
// Reads are bounded by the stored bytes: a read that wants more than is stored yields zero (or the
// empty text), consumes nothing and counts the missing bytes as a shortfall. From then on the stream
// is short and every further read yields zero as well. getHead() adds the shortfall, so a reader that
// runs past its body reports more consumed bytes than the body holds, and the frame parser drops the
// message. No typed read ever touches bytes outside the stored ones.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <string>

class Packet;

class SocketInputStream final {
public:
    static constexpr uint32_t kDefaultCapacity = 819200;

    SocketInputStream();
    ~SocketInputStream();
    SocketInputStream(const SocketInputStream&) = delete;
    SocketInputStream& operator=(const SocketInputStream&) = delete;

    // A process-wide stream; the connection never uses it (every stream in use belongs to one connection).
    static SocketInputStream* getInstance();

    virtual int init();
    virtual void inputSocket(int socketFd);
    virtual unsigned int read(char* buffer, unsigned int n);
    virtual int read(Packet* packet);
    virtual int peek(char* buffer, unsigned int n);
    virtual int find(char* text);
    virtual int skip(unsigned int n);
    virtual int fill();
    virtual int fill(const char* bytes, unsigned int n);
    virtual void initSize();
    virtual int resize(int wanted);
    virtual uint32_t capacity() const;
    virtual uint32_t size() const { return m_tail >= m_head ? m_tail - m_head : m_tail + m_capacity - m_head; }
    virtual bool isEmpty() const;
    virtual void cleanUp();
    virtual uint32_t getHead(int mark) const;
    virtual uint32_t getTail(int mark) const;
    virtual uint32_t getBufferLength() const;
    virtual char* getBuffer();
    // One socket read into the ring. With ringLock, the free space is taken and the received bytes are
    // stored while holding it; the blocking recv itself runs without it.
    virtual int receive(std::mutex* ringLock = nullptr);
    virtual int decrypt();
    virtual int decrypt(char* buffer, unsigned int offset, unsigned int n);
    virtual void logInfo();

    // Typed reads, little-endian. The common case (enough bytes, not at the end of the ring) is
    // inline; the rest goes through take().
    virtual int32_t readLong() { return typed<int32_t>(); }
    virtual int32_t readInt() { return typed<int32_t>(); }
    virtual uint32_t readUInt() { return typed<uint32_t>(); }
    virtual float readFloat() { return typed<float>(); }
    virtual int64_t readLonglong() { return typed<int64_t>(); }
    virtual double readDouble() { return typed<double>(); }
    virtual int16_t readShort() { return typed<int16_t>(); }
    virtual uint16_t readUShort() { return typed<uint16_t>(); }
    virtual uint8_t readByte() { return typed<uint8_t>(); }
    virtual std::string readString();
    virtual std::string readData(unsigned int n);

    // Free space: capacity - size - 1 (one byte always stays empty).
    uint32_t freeSpace() const { return m_capacity - size() - 1; }
    int socketFd() const { return m_socket; }

    // Bounded reads (see the file comment).
    bool isShort() const { return m_shortfall != 0; }
    uint32_t shortfall() const { return m_shortfall; }
    // Marks n bytes as wanted but missing (used by list readers whose count cannot fit).
    void markShort(uint32_t n);

    // Bulk reads of fixed-width lists: the stored bytes that lie in one piece from the head (up to the
    // tail or the ring's end; none while the stream is short), and taking n of them at once.
    uint32_t contiguous() const {
        if (m_shortfall != 0) return 0;
        return m_tail >= m_head ? m_tail - m_head : m_capacity - m_head;
    }
    // The first of n contiguous stored bytes, the head moved past them; null (nothing consumed) when
    // fewer than n lie in one piece.
    const char* takeContiguous(uint32_t n) {
        if (n > contiguous()) return nullptr;
        const char* p = m_ring + m_head;
        m_head += n;
        if (m_head == m_capacity) m_head = 0;
        return p;
    }

    // Empties the ring without zeroing it (the per-frame reset of the scratch stream).
    void reset();
    // Declares the first n bytes of the ring as stored (after they were copied into getBuffer()).
    void setStored(uint32_t n) { m_head = 0; m_tail = n < m_capacity ? n : 0; m_shortfall = 0; }
    // Appends n bytes when they fit into the free space; false (nothing stored) otherwise.
    bool store(const char* bytes, uint32_t n);

private:
    template <class T>
    T typed() {
        unsigned char b[sizeof(T)];
        if (m_shortfall == 0 && m_head + sizeof(T) <= m_capacity && sizeof(T) <= size()) {
            std::memcpy(b, m_ring + m_head, sizeof(T));
            m_head += static_cast<uint32_t>(sizeof(T));
            if (m_head == m_capacity) m_head = 0;
        } else {
            take(b, sizeof(T));
        }
        return fromLittleEndian<T>(b);
    }
    template <class T>
    static T fromLittleEndian(const unsigned char* b) {
        using U = std::conditional_t<sizeof(T) == 8, uint64_t,
                                     std::conditional_t<sizeof(T) == 4, uint32_t,
                                                        std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        U v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | (static_cast<U>(b[i]) << (8 * i)));
        T out;
        std::memcpy(&out, &v, sizeof(T));
        return out;
    }
    bool take(void* out, uint32_t n);
    void copyOut(char* out, uint32_t n) const;
    void allocate(uint32_t capacity);

    int m_socket = -1;
    char* m_ring = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
    char* m_receiveArea = nullptr;
    uint32_t m_shortfall = 0;
};
