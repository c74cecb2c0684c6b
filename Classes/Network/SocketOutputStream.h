#pragma once
// Send-side ring buffer: message writers put typed, little-endian values into it, the send thread
// flushes it to the socket.
//
// The ring may hold a secret (a login request's password), so emptying it (cleanUp) zeroes every byte
// written since the last emptying (a frame taken back included, and both ends when a write wrapped),
// and the batch a flush copies out is wiped once it has been sent. Only those bytes are zeroed, so
// emptying costs what was written, not the size of the ring.
//
// A write that does not fit into the free space stores nothing and marks the stream overflowed; the
// frame writer then takes the whole frame back, so a too-large request never corrupts the ring.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Packet;

class SocketOutputStream final {
public:
    static constexpr uint32_t kDefaultCapacity = 819200;

    SocketOutputStream();
    ~SocketOutputStream();
    SocketOutputStream(const SocketOutputStream&) = delete;
    SocketOutputStream& operator=(const SocketOutputStream&) = delete;

    static SocketOutputStream* getInstance();

    virtual int init();
    virtual void outputSocket(int socketFd);
    virtual unsigned int write(const char* bytes, unsigned int n);
    virtual int write(Packet* packet);
    // Sends everything stored. Under `ringLock` (when given) the stored bytes are copied out and
    // the ring emptied; the sending itself runs without it, so the writers are never held up by a
    // slow peer. Returns the count of the last send; -1 without a socket (the bytes stay), 0 when a
    // send failed (the bytes are gone), kFlushStopped when `wakeFd` (an eventfd) was signalled
    // meanwhile, and 0 for an empty ring. A peer that takes no bytes for `limitMs` counts as a
    // failed send; -1 waits without a limit (a wake descriptor always ends the wait).
    virtual int flush(std::mutex* ringLock = nullptr, int wakeFd = -1, int limitMs = -1);
    virtual char* getOutBuffer();
    virtual char* getBuffer();
    virtual bool isEmpty() const;
    // Empty, at index 0, and every byte written since the last emptying zeroed (the rest already is).
    virtual void cleanUp();
    virtual uint32_t size() const;
    virtual uint32_t getHead(int mark) const;
    virtual uint32_t getTail(int mark) const;
    virtual uint32_t getBufferLength() const;
    virtual int encrypt();
    virtual int encrypt(char* buffer, unsigned int offset, unsigned int n);
    virtual void logInfo();

    virtual void writeLong(int32_t v);
    virtual void writeInt(int32_t v);
    virtual void writeUInt(uint32_t v);
    virtual void writeFloat(float v);
    virtual void writeLonglong(int64_t v);
    virtual void writeDouble(double v);
    virtual void writeShort(int16_t v);
    virtual void writeUShort(uint16_t v);
    virtual void writeByte(int v);
    // uint16 count (byte length + 1), the bytes, a zero. Texts longer than 65534 bytes are cut there,
    // so the count always matches what follows.
    virtual void writeString(const std::string& text);
    virtual void writeData(const std::string& text);

    uint32_t freeSpace() const { return m_capacity - size() - 1; }
    int socketFd() const { return m_socket; }
    bool dirty() const { return m_dirty != 0; }
    bool overflowed() const { return m_overflow; }
    void clearOverflow() { m_overflow = false; }
    // Moves the tail to an index taken earlier (frame writer: rewrite a header field, take back a frame).
    uint32_t tail() const { return m_tail; }
    void setTail(uint32_t index) { m_tail = index % m_capacity; }

    // Copies the stored bytes out (head to tail), then empties the ring (cleanUp).
    void takeStored(std::vector<char>& out);

    static constexpr unsigned int kMaxText = 65534;
    static constexpr int kFlushStopped = -2;

private:
    void allocate(uint32_t capacity);
    // Widens the written extent by the ring range [from, to).
    void noteWritten(uint32_t from, uint32_t to);

    int m_socket = -1;
    char* m_ring = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
    // The written extent since the last emptying: [m_head, m_writtenHigh) and, after a wrap,
    // [0, m_writtenLow). The frame writer moves the tail back, so the tail alone does not tell.
    uint32_t m_writtenHigh = 0;
    uint32_t m_writtenLow = 0;
    uint8_t m_dirty = 0;
    bool m_overflow = false;
};
