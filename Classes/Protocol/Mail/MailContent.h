#pragma once
#include <cstdint>
#include <string>

// E_EmailType; a list request also takes 0 for every type.
enum E_EmailType : int32_t {
    kEmailAll = 0,
    kEmailBattleReport = 1,
    kEmailSystem = 2,
    kEmailPrivate = 3,
    kEmailAlliance = 4,
};

// One mail.
struct S_EmailDetails {
    int32_t id = 0;
    int32_t type = 0;      // E_EmailType
    int32_t time = 0;      // seconds since the epoch
    int32_t read = 0;      // 0 unread
    int32_t senderId = 0;  // the player a reply goes to
    std::string senderName;
    std::string title;
    std::string content;   // only the details reply carries it
    int32_t extra = 0;     // kept, never read
};

// One attachment of a mail's details.
struct S_AttachmentItems {
    int32_t kept = 0;
    int32_t itemId = 0;  // the battle record for a battle report
    int32_t count = 0;
};
