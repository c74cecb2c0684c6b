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

// A hero the player owns (a row of the shipped hero table).
struct S_DemoHero {
    int32_t id = 0;
    std::string name;
    int32_t level = 1;
    float power = 0;
    int32_t skill = 0;
};

// A hero the tavern offers.
struct S_DemoRecruit {
    int32_t id = 0;
    std::string name;
};

struct S_DemoAccount {
    static constexpr int kSites = 24;
    int32_t roleId = 80001;
    std::string roleName = "演示玩家";
    int32_t level = 10;
    // The second rank: the first has no salary to claim, the second's card shows the claim the
    // rank state offers.
    int32_t militaryRank = 2;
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
    std::array<int32_t, 10> houseIncome{};   // silver waiting, by house build id - 2
    int32_t buildingQueueSeconds = 300;
    int32_t marketTraded = 0;                // reiki traded at the market      // the building queue's cool-down; 0: free
    std::vector<S_DemoHero> heroes;          // the last is the role's head hero
    std::vector<S_DemoRecruit> recruitable;  // the tavern's heroes
    std::vector<S_PackItem> bag;
    std::vector<S_EmailDetails> mails;
    std::vector<std::vector<S_AttachmentItems>> attachments;  // by mail, in the order of `mails`
    S_DemoMenuState menu;

    // The seed data set.
    static S_DemoAccount seed();
    // The building level of a site (1 to kSites); 0 for any other id.
    int32_t buildingLevel(int32_t buildId) const;
    S_PackItem* itemInSlot(int32_t slot);
    const S_DemoHero* hero(int32_t heroId) const;
    S_EmailDetails* mail(int32_t mailId);
};

}  // namespace demo
