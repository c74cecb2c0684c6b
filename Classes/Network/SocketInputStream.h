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
#include <mutex>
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
    virtual uint32_t size() const;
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

    virtual int32_t readLong();
    virtual int32_t readInt();
    virtual uint32_t readUInt();
    virtual float readFloat();
    virtual int64_t readLonglong();
    virtual double readDouble();
    virtual int16_t readShort();
    virtual uint16_t readUShort();
    virtual uint8_t readByte();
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

    // Empties the ring without zeroing it (the per-frame reset of the scratch stream).
    void reset();
    // Declares the first n bytes of the ring as stored (after they were copied into getBuffer()).
    void setStored(uint32_t n) { m_head = 0; m_tail = n < m_capacity ? n : 0; m_shortfall = 0; }
    // Appends n bytes when they fit into the free space; false (nothing stored) otherwise.
    bool store(const char* bytes, uint32_t n);

private:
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
