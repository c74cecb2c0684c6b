/*
 * Gives messages their default behaviour: body readers and writers that touch no stream, and an
 * execute() that passes the message through dispatch() to the one process-wide handler.
 */
#include "Network/Packet.h"

#include "engine/Log.h"

namespace {
Packet::ResponseHandler g_handler = nullptr;
}

Packet::Packet() = default;
Packet::~Packet() = default;

// A failed init deletes the object and clears the pointer, so this call returns null and the next
// one tries again.
Packet* Packet::getInstance() {
    static Packet* instance = nullptr;
    if (!instance) {
        instance = new Packet();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

bool Packet::init() {
    shared = 1;
    return true;
}

Packet* Packet::packetData() { return this; }
int Packet::setData(const std::string&, int, bool) { return 1; }
int Packet::write(SocketOutputStream*) { return 0; }
int Packet::writeJSON(SocketOutputStream*) { return 0; }
int Packet::getPacketSize() { return 0; }
int Packet::read(SocketInputStream*) { return 0; }
int Packet::readJSON(SocketInputStream*) { return 0; }
int Packet::execute() { return dispatch(this); }

void Packet::setResponseHandler(ResponseHandler handler) { g_handler = handler; }
Packet::ResponseHandler Packet::responseHandler() { return g_handler; }

// Returns 1 whether the message was handled or dropped, so the result does not tell the two apart.
int Packet::dispatch(Packet* message) {
    if (g_handler) {
        g_handler(message);
    } else {
        engine::log("message %u dropped: no response dispatcher", static_cast<unsigned>(message->receivedId));
    }
    return 1;
}
