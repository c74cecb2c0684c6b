#pragma once
// The message registry: maps a message id to the object that carries it.
#include <cstddef>
#include <cstdint>

class Packet;

class PacketManager {
public:
    static PacketManager* getInstance();
    bool init();

    // shared true: the class's shared object (senders, and most received frames).
    // shared false (the frame parser): a new object for the classes made fresh on receipt, owned by
    // the caller; the shared object otherwise. An unknown id gives the default message in both modes.
    // Null only when a class's init fails.
    Packet* getPacket(unsigned int id, bool shared);

    // The ids the registry knows, ascending.
    static size_t idCount();
    static uint16_t idAt(size_t index);
};
