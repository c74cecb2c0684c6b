#pragma once
// Mail counters and the target of the last attack or revenge request.
#include <array>
#include <cstdint>

#include "System/Player/ModelSingleton.h"

class Email : public ModelSingleton<Email> {
public:
    static constexpr int kCounters = 9;
    enum { kUnreadCounter = 0 };
    Email() = default;
    virtual ~Email() = default;
    virtual bool init() {
        reset();
        revengeTargetId = 0;
        mineFightId = 0;
        return true;
    }
    // Zeroes the nine counters.
    void reset() { counters = {}; }
    int32_t unreadCount() const { return counters[kUnreadCounter]; }

    std::array<int32_t, kCounters> counters{};
    int32_t revengeTargetId = 0;
    // The mine slot of the last mine fight, asked again by the fight-again dialog.
    int32_t mineFightId = 0;
};
