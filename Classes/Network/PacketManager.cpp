/*
 * Builds a sorted id table at compile time from the message classes in AllMessages and looks ids
 * up in it by binary search. Each row holds two function pointers, one for the shared object and
 * one for what a received frame gets. getPacket() picks between them, and falls back to the
 * default message when the id has no row or the row has no shared entry.
 */
#include "Network/PacketManager.h"

#include <algorithm>
#include <array>

#include "Network/MessageIds.h"
#include "Network/Packet.h"
#include "Protocol/AllMessages.h"

namespace {

struct S_IdEntry {
    uint16_t id;
    Packet* (*shared)();   // null: unknown when sending
    Packet* (*received)();
};

template <class T>
Packet* sharedOf() {
    return T::getInstance();
}
template <class T>
Packet* freshOf() {
    return T::createFresh();
}

// A receive-only class gets a null shared entry, so asking for its shared object yields the
// default message. Freshness is decided per id, so one class can be fresh under one id and shared
// under another.
template <class T>
constexpr S_IdEntry entryOf(uint16_t id) {
    Packet* (*const shared)() = T::kRegistryMode == kRegistryReceiveOnly ? nullptr : &sharedOf<T>;
    return {id, shared, T::isFreshId(id) ? &freshOf<T> : &sharedOf<T>};
}

template <class T>
constexpr size_t idsOf() {
    return T::kRegistryMode == kRegistryNever ? 0 : T::kIds.size();
}

template <class L>
struct Table;
template <class... T>
struct Table<TypeList<T...>> {
    // Pack expansions into arrays rather than folds: some compilers limit fold nesting below 329.
    static constexpr size_t count() {
        constexpr size_t each[] = {idsOf<T>()...};
        size_t sum = 0;
        for (size_t c : each) sum += c;
        return sum;
    }
    static constexpr size_t kCount = count();
    // Fills exactly kCount rows, because idsOf() and the lambda skip the same kRegistryNever
    // classes. If the two disagreed, rows would be left at id 0 or written past the end.
    static constexpr std::array<S_IdEntry, kCount> build() {
        std::array<S_IdEntry, kCount> out{};
        size_t n = 0;
        auto add = [&]<class C>() {
            if constexpr (C::kRegistryMode != kRegistryNever)
                for (uint16_t id : C::kIds) out[n++] = entryOf<C>(id);
        };
        const int expand[] = {(add.template operator()<T>(), 0)...};
        (void)expand;
        // Both find() and uniqueIds() depend on this order: equal ids end up side by side, and
        // lower_bound needs ascending ids.
        std::sort(out.begin(), out.end(), [](const S_IdEntry& a, const S_IdEntry& b) { return a.id < b.id; });
        return out;
    }
};

constexpr auto kTable = Table<AllMessages>::build();

constexpr bool uniqueIds() {
    for (size_t i = 1; i < kTable.size(); ++i)
        if (kTable[i].id == kTable[i - 1].id) return false;
    return true;
}
static_assert(uniqueIds(), "a message id is declared by two classes");

// The ids dispatched as the default message must stay unknown here, or their rows would never match.
constexpr bool bareRepliesUnknown() {
    for (uint16_t bare : kBareReplyIds)
        for (const S_IdEntry& e : kTable)
            if (e.id == bare) return false;
    return true;
}
static_assert(bareRepliesUnknown(), "an id dispatched as the default message is declared by a class");

// With ids 10, 20 and 30, a search for 25 stops at 30, fails the equality test and returns null.
const S_IdEntry* find(unsigned int id) {
    auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                               [](const S_IdEntry& e, unsigned int v) { return e.id < v; });
    return (it != kTable.end() && it->id == id) ? &*it : nullptr;
}

}  // namespace

PacketManager* PacketManager::getInstance() {
    static PacketManager* instance = nullptr;
    if (!instance) {
        instance = new PacketManager();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

bool PacketManager::init() { return true; }

Packet* PacketManager::getPacket(unsigned int id, bool shared) {
    const S_IdEntry* e = find(id);
    if (!e) return Packet::getInstance();
    if (shared) return e->shared ? e->shared() : Packet::getInstance();
    return e->received();
}

size_t PacketManager::idCount() { return kTable.size(); }
uint16_t PacketManager::idAt(size_t index) { return index < kTable.size() ? kTable[index].id : 0; }
