#pragma once
#include <array>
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

// One battle report of an attack on the player, 20 fields in wire order.
struct S_PVPEmailInfo {
    int32_t reportId = 0;  // revenge and deletion send it back
    int32_t kept = 0;
    std::string attackerName;
    std::array<int32_t, 9> heroes{};  // the attacker's formation, 0 or less empty
    int32_t kind = 0;  // 1 main city, 2 silver mine, 3 medicine field, 4 revenge, 9 alliance war
    int32_t attackCount = 0;   // shown with the attack picture (kinds other than 4)
    int32_t revengeCount = 0;  // shown with the revenge picture (kind 4); kind 1 with 0 here is unread
    int32_t time = 0;
    int32_t result = 0;  // 2 a win for the player
    int32_t kept2 = 0;
    int32_t silver = 0;
    int32_t recordId = 0;  // the battle record a playback asks for

    bool unread() const { return kind == 1 && revengeCount == 0; }
};
