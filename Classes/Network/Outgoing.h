#pragma once
// The shared object a request sender fills and sends under the id Id. The id is checked against
// the class when the sender compiles, so a sender can never send one class under another's id:
//
//     Outgoing<PacketTutorial, 20005> message;
//     if (!message) return 0;
//     message->step = step;
//     return message.send();
#include <cstdint>

#include "Network/MessageIds.h"

class Packet;

template <class M, uint16_t Id>
class Outgoing;

// The common steps of every request sender: the outgoing id, then the frame (or the hold); on
// success the send thread is woken, on refusal AppClient::connectFail(true) runs. 1 or 0.
// Reached only through Outgoing, which has checked the id against the message class
// (AppServer.cpp defines it).
class RequestSend {
    template <class M, uint16_t Id>
    friend class Outgoing;
    static int send(Packet* message, unsigned short id);
};

template <class M, uint16_t Id>
class Outgoing {
    static_assert(isRequestIdOf<M>(Id), "the id is not a request id of this message class");

public:
    Outgoing() : m_message(M::getInstance()) {}
    explicit operator bool() const { return m_message != nullptr; }
    M* operator->() const { return m_message; }
    M* get() const { return m_message; }
    // The common sender steps under Id. 0 when the shared object could not be made.
    int send() const { return m_message ? RequestSend::send(m_message, Id) : 0; }

private:
    M* m_message;
};
