#pragma once
// The base of every protocol message: the header values of a received frame, the outgoing id, and the
// virtual body writer, reader and execute.
//
// Received messages reach the response dispatcher through one hook (setResponseHandler). Until the
// dispatcher installs itself, execute() logs the message id and drops the message.
#include <cstdint>
#include <string>

#include "engine/Object.h"

class SocketInputStream;
class SocketOutputStream;

// Reference counted like every engine object: the registry's shared objects keep their first
// reference for the whole process; a message made fresh on receipt is released by its last owner
// (the received queue, then the history of executed messages).
class Packet : public engine::Object {
public:
    using ResponseHandler = void (*)(Packet* message);

    Packet();
    ~Packet() override;

    // The default message: the bare object for ids the registry does not know.
    static Packet* getInstance();

    virtual bool init();
    virtual Packet* packetData();
    virtual int setData(const std::string& text, int value, bool flag);
    virtual int write(SocketOutputStream* out);
    virtual int writeJSON(SocketOutputStream* out);
    virtual int getPacketSize();
    virtual int read(SocketInputStream* in);
    virtual int readJSON(SocketInputStream* in);
    virtual int execute();

    // The response dispatcher's entry; nullptr restores the default (log and drop).
    static void setResponseHandler(ResponseHandler handler);
    static ResponseHandler responseHandler();
    // Hands the message to the response dispatcher (the base execute).
    static int dispatch(Packet* message);

    int32_t errorCode = 0;
    std::string errorText;
    uint16_t receivedId = 0;
    uint16_t outgoingId = 0;
    uint8_t shared = 0;
};
