#pragma once
// One demo account's state, which the requests change: the purse, the building levels, the package
// and the mail box. The seed opens every function of the game for the demo player.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DemoMenuState.h"
#include "Protocol/Mail/MailContent.h"
#include "Protocol/Package/PackageMessages.h"

namespace demo {

struct S_DemoAccount {
    static constexpr int kSites = 24;
    int32_t roleId = 80001;
    std::string roleName = "演示玩家";
    int32_t level = 10;
    int32_t militaryRank = 1;
    int32_t stamina = 80;
    int32_t staminaCap = 100;
    int32_t gold = 5000;
    int32_t silver = 50000;
    int32_t reikiStock = 120;
    int32_t prestige = 100;
    int32_t vipLevel = 1;
    int32_t heroSeats = 5;
    int16_t packageCapacity = 40;
    std::array<int32_t, kSites> buildingLevels{};  // by build id - 1
    std::vector<int32_t> recruitable;  // the tavern's heroes, rows of the shipped hero table
    std::vector<S_PackItem> bag;
    std::vector<S_EmailDetails> mails;
    std::vector<std::vector<S_AttachmentItems>> attachments;  // by mail, in the order of `mails`
    S_DemoMenuState menu;

    // The seed data set.
    static S_DemoAccount seed();
    // The building level of a site (1 to kSites); 0 for any other id.
    int32_t buildingLevel(int32_t buildId) const;
    S_PackItem* itemInSlot(int32_t slot);
    S_EmailDetails* mail(int32_t mailId);
};

}  // namespace demo
