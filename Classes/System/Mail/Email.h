#pragma once
// The mail state that outlives the mail screens: the unread count (the HUD's badge) and the
// context of the last revenge request. Also the element type of the mail box's lists.
#include <cstdint>

#include "System/Mail/EmailBase.h"
#include "System/Player/ModelSingleton.h"

class Email : public EmailBase, public ModelSingleton<Email> {
public:
    static constexpr int kCounters = 9;
    Email() = default;
    explicit Email(const S_EmailDetails& d) : EmailBase(d) {}
    Email(const Email&) = default;
    Email& operator=(const Email&) = default;
    ~Email() override = default;
    bool init() override {
        reset();
        return EmailBase::init();
    }
    // Zeroes the nine counters.
    void reset() {
        countRequest = 0;
        unused2 = 0;
        mailCount = 0;
        unused4 = 0;
        unread = 0;
        revengeReportId = 0;
        revengeMode = 0;
        revengeMineId = 0;
        revengeTargetId = 0;
    }
    int32_t unreadCount() const { return unread; }
    void setUnreadCount(int32_t n) { unread = n; }
    // One mail fewer unread, never below 0.
    void lowerUnread() {
        if (unread > 0) --unread;
    }

    // The nine counters, in order.
    int32_t countRequest = 0;     // 1: the int the mail-count request carried
    int32_t unused2 = 0;          // 2
    int32_t mailCount = 0;        // 3: first value of the mail-count reply
    int32_t unused4 = 0;          // 4
    int32_t unread = 0;           // 5: unread mails
    int32_t revengeReportId = 0;  // 6: report of the last revenge request
    int32_t revengeMode = 0;      // 7: below 2 attack at once, else ask first
    int32_t revengeMineId = 0;    // 8: a mine to fight for, 0 none
    int32_t revengeTargetId = 0;  // 9: a player to attack, 0 none
};
